// A cell of the workbook model: its value (empty, number, text with optional rich-text runs,
// Boolean or error), its formula as the file writes it (A1 style, without the leading '='),
// and the index of its format in the workbook's style table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/excel/model/style.h"

namespace tabrix::excel {

enum class ValueKind { kEmpty, kNumber, kString, kBool, kError };

// A piece of rich text with its own font; font is empty when the run uses the cell's font.
struct RichRun {
  std::string text;         // UTF-8
  std::optional<Font> font;
  bool operator==(const RichRun&) const = default;
};

// Values are small (a number or a pointer) so that a sheet of many cells stays compact; the
// text of a string or error is immutable and shared between copies, so copying a value (or
// giving many cells the same shared string) does not copy the text.
class CellValue {
 public:
  CellValue() = default;
  static CellValue Number(double number);
  static CellValue String(std::string text, std::vector<RichRun> runs = {});
  static CellValue Bool(bool value);
  static CellValue Error(std::string text);  // "#DIV/0!", "#N/A", ...

  ValueKind Kind() const { return kind_; }
  bool IsEmpty() const { return kind_ == ValueKind::kEmpty; }
  // Checked getters: each returns its zero value when the kind is another.
  double AsNumber() const { return kind_ == ValueKind::kNumber ? number_ : 0; }
  bool AsBool() const { return kind_ == ValueKind::kBool && number_ != 0; }
  const std::string& AsText() const;  // string or error text; empty otherwise
  const std::vector<RichRun>& Runs() const;  // empty unless rich text
  bool operator==(const CellValue& other) const;

 private:
  struct Text {
    std::string text;            // string or error text
    std::vector<RichRun> runs;   // rich-text runs of a string; their texts join to text
  };

  ValueKind kind_ = ValueKind::kEmpty;
  double number_ = 0;                 // number, or 1/0 for a Boolean
  std::shared_ptr<const Text> text_;  // set for a string or error
};

// The formula part of a cell, held out of line because most cells have none.
struct FormulaData {
  std::string formula;   // A1 formula without '='; empty when the cell holds a constant
  std::string arrayRef;  // area of an array formula entered here ("A1:A3"); empty otherwise
};

// A cell stays small (value, style and one pointer) so that a sheet of many cells is compact;
// copies are deep, and a cell with neither formula nor array area holds no FormulaData.
struct Cell {
  CellValue value;     // for a formula cell, the cached result
  uint32_t style = 0;  // index into the workbook's StyleTable

  Cell() = default;
  Cell(const Cell& other);
  Cell& operator=(const Cell& other);
  Cell(Cell&&) noexcept = default;
  Cell& operator=(Cell&&) noexcept = default;

  const std::string& Formula() const;   // empty when the cell holds a constant
  const std::string& ArrayRef() const;  // empty unless an array formula was entered here
  bool HasFormula() const { return !Formula().empty(); }
  void SetFormula(std::string formula);
  void SetArrayRef(std::string area);
  bool operator==(const Cell& other) const;

 private:
  void DropEmptyFormulaData();

  std::unique_ptr<FormulaData> formulaData_;  // null when formula and arrayRef are both empty
};

}  // namespace tabrix::excel
