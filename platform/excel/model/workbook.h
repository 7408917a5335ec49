// The workbook model behind the embedded spreadsheet application: sheets in tab order, the
// cell format table, defined names (print areas and titles among them) and what the file held
// that the model does not interpret. It must not include anything of the xlsx codec, the
// object model or COM; those build on it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/excel/model/sheet.h"
#include "platform/excel/model/style.h"

namespace tabrix::excel {

struct DefinedName {
  std::string name;                // "_xlnm.Print_Area" for the built-in print area
  std::optional<uint32_t> sheetId;  // the sheet the name belongs to; nullopt for the workbook
  std::string formula;             // as the file writes it, without '=': "Sheet1!$A$1:$E$20"
  bool hidden = false;
  bool operator==(const DefinedName&) const = default;
};

// The kind of document a workbook is saved as: a workbook or a template, with or without the
// macro project the file carries.
enum class DocumentKind { kWorkbook, kMacroWorkbook, kTemplate, kMacroTemplate };

inline constexpr const char* kPrintAreaName = "_xlnm.Print_Area";
inline constexpr const char* kPrintTitlesName = "_xlnm.Print_Titles";

class Workbook {
 public:
  Workbook() = default;
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  size_t SheetCount() const { return sheets_.size(); }
  Sheet& SheetAt(size_t index) { return *sheets_.at(index); }
  const Sheet& SheetAt(size_t index) const { return *sheets_.at(index); }
  // The sheet of that name, compared as the application does (ASCII case ignored).
  Sheet* FindSheet(const std::string& name);
  const Sheet* FindSheet(const std::string& name) const;
  Sheet* FindSheetById(uint32_t id);
  std::optional<size_t> IndexOf(const Sheet& sheet) const;
  // Inserts a new sheet before position index (at the end when index >= SheetCount()).
  Sheet& InsertSheet(size_t index, std::string name, SheetKind kind = SheetKind::kWorksheet);
  // Removes a sheet and the names that belong to it; false when index is out of range.
  bool RemoveSheet(size_t index);
  // Moves the sheet at from so that it ends up at position to.
  bool MoveSheet(size_t from, size_t to);
  // Whether name is usable for a new or renamed sheet: 1-31 characters, none of []:*?/\,
  // not beginning or ending with an apostrophe, and not taken by another sheet.
  bool IsValidSheetName(const std::string& name, const Sheet* except = nullptr) const;

  StyleTable styles;
  std::vector<DefinedName> names;
  bool date1904 = false;
  DocumentKind documentKind = DocumentKind::kWorkbook;
  std::string codeName;  // the workbook's name in its macro project; empty when it has none
  size_t activeSheet = 0;
  PreservedXml preserved;                 // unknown elements of the workbook part
  // Elements of the styles part kept as they are: differential formats that conditional
  // formats and tables point into, table styles, the colour palette, extensions.
  std::vector<PreservedElement> preservedStyles;
  std::vector<PreservedRelationship> packageRelationships;  // document properties and the like
  std::vector<PreservedPart> parts;       // parts kept byte for byte

  // The built-in name of a sheet ("_xlnm.Print_Area"), or nullptr.
  const DefinedName* FindName(const std::string& name, uint32_t sheetId) const;
  // Sets or (with an empty formula) removes a sheet's built-in or local name.
  void SetName(const std::string& name, uint32_t sheetId, const std::string& formula);

  bool operator==(const Workbook& other) const;

 private:
  std::vector<std::unique_ptr<Sheet>> sheets_;
  uint32_t nextSheetId_ = 1;
};

// Print area of a sheet as Excel's PageSetup.PrintArea reports it ("$A$1:$E$20"); empty when none.
std::string PrintArea(const Workbook& book, const Sheet& sheet);
// Print title rows ("$2:$2") and columns ("$A:$A") of a sheet; empty when none.
std::string PrintTitleRows(const Workbook& book, const Sheet& sheet);
std::string PrintTitleColumns(const Workbook& book, const Sheet& sheet);
// Quotes a sheet name for a formula when it needs quotes: 'My Sheet'!A1.
std::string QuoteSheetName(const std::string& name);

}  // namespace tabrix::excel
