// A sheet of the workbook model: a worksheet (cells, column widths, row heights, merged areas,
// comments, hyperlinks, embedded charts, page setup) or a chart sheet (one chart). Widths are
// kept in the file's character units and heights in points; units.h converts them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/excel/model/cell_store.h"
#include "platform/excel/model/chart.h"
#include "platform/excel/model/page_setup.h"
#include "platform/excel/model/preserved.h"

namespace tabrix::excel {

enum class SheetKind { kWorksheet, kChartSheet };
enum class SheetVisibility { kVisible, kHidden, kVeryHidden };

struct ColumnInfo {
  double width = 0;          // file width in characters; 0 when the default width applies
  bool customWidth = false;
  bool hidden = false;
  uint32_t style = 0;        // format of empty cells in the column
  int outlineLevel = 0;
  bool operator==(const ColumnInfo&) const = default;
};

struct RowInfo {
  double height = 0;         // points; 0 when the default height applies
  bool customHeight = false;
  bool hidden = false;
  std::optional<uint32_t> style;  // format of empty cells in the row, when the row has one
  int outlineLevel = 0;
  bool operator==(const RowInfo&) const = default;
};

struct Comment {
  std::string author;
  std::string text;  // UTF-8, lines separated by '\n'
  bool visible = false;
  bool operator==(const Comment&) const = default;
};

struct Hyperlink {
  Area ref;
  std::string target;    // external address (URL, file, mailto); empty for in-book links
  std::string location;  // in-book location ("Sheet2!A1") or the address's sub-address
  std::string tooltip;
  std::string display;
  bool operator==(const Hyperlink&) const = default;
};

class Sheet {
 public:
  Sheet(uint32_t id, std::string name, SheetKind kind) : id_(id), name_(std::move(name)), kind_(kind) {}

  uint32_t Id() const { return id_; }  // stable within its workbook, survives moves and renames
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  SheetKind Kind() const { return kind_; }
  SheetVisibility visibility = SheetVisibility::kVisible;

  CellStore cells;
  std::map<uint32_t, ColumnInfo> columns;  // by 1-based column; columns without entry use defaults
  std::map<uint32_t, RowInfo> rows;        // by 1-based row
  double defaultColumnWidth = 0;  // characters incl. padding; 0 when derived from baseColumnWidth
  int baseColumnWidth = 8;        // characters of the default font, without padding
  double defaultRowHeight = 15;   // points
  bool defaultRowsHidden = false;
  std::vector<Area> merges;
  std::map<CellRef, Comment> comments;
  std::vector<Hyperlink> hyperlinks;
  std::vector<Chart> charts;  // embedded charts; a chart sheet holds exactly one, unanchored
  PageSetup pageSetup;
  std::string tabColour;  // the sheet tab's <tabColor> element as text, empty when none
  std::string codeName;   // the sheet's name in the workbook's macro project; empty when none
  PreservedXml preserved;  // unknown elements of the sheet part and their relationships
  PreservedXml preservedDrawing;  // pictures and shapes of the drawing that are not charts

  // Column width in the file's characters, the default when the column has none.
  double ColumnWidth(uint32_t col) const;
  bool ColumnHidden(uint32_t col) const;
  // Row height in points, the default when the row has none.
  double RowHeight(uint32_t row) const;
  bool RowHidden(uint32_t row) const;
  // Merges an area; false (and nothing changes) when it overlaps an existing merge or is one cell.
  bool Merge(const Area& area);
  // Removes the merge that contains ref; false when there is none.
  bool Unmerge(CellRef ref);
  std::optional<Area> MergeAt(CellRef ref) const;
  bool operator==(const Sheet&) const = default;

 private:
  uint32_t id_;
  std::string name_;
  SheetKind kind_;
};

}  // namespace tabrix::excel
