// Format lookups and changes over ranges of any size. An area is walked row by row; a row
// without a row format and without stored cells in the area shows the column formats, which
// are gathered once per area, so whole columns cost 65536 quick steps, not 65536 lookups each.
#include "platform/excel/object_model/range_cells.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/excel/object_model/instance.h"

namespace tabrix::excel::om {
namespace {

uint32_t ColumnStyle(const Sheet& sheet, uint32_t col) {
  auto found = sheet.columns.find(col);
  return found == sheet.columns.end() ? 0 : found->second.style;
}

bool RowHasStyle(const Sheet& sheet, uint32_t row, uint32_t* style) {
  auto found = sheet.rows.find(row);
  if (found == sheet.rows.end() || !found->second.style) return false;
  *style = *found->second.style;
  return true;
}

bool IsWholeColumns(const Area& a) { return a.first.row == 1 && a.last.row >= kGridRows; }
bool IsWholeRows(const Area& a) { return a.first.col == 1 && a.last.col >= kGridColumns; }

// The module reads and writes formats one cell at a time, several times per graded cell: a
// single cell goes straight to its format, without the sets and maps a big area needs.
bool IsSingleCell(const std::vector<Area>& areas) {
  return areas.size() == 1 && areas[0].first.row == areas[0].last.row &&
         areas[0].first.col == areas[0].last.col;
}

}  // namespace

uint32_t EffectiveStyle(const Sheet& sheet, CellRef ref) {
  if (const Cell* cell = sheet.cells.Find(ref)) return cell->style;
  uint32_t style = 0;
  if (RowHasStyle(sheet, ref.row, &style)) return style;
  return ColumnStyle(sheet, ref.col);
}

namespace {

// Walks the formats of areas as VisitFormats describes; a stored cell goes to storedCell, the
// formats that empty cells show to offer. Stops when either returns false.
template <class OfferStyle, class StoredCell>
void WalkFormats(const Sheet& sheet, const std::vector<Area>& areas, OfferStyle&& offerStyle,
                 StoredCell&& storedCell) {
  const auto& rows = sheet.cells.Rows();
  for (const Area& area : areas) {
    std::set<uint32_t> columnStyles;
    for (uint32_t col = area.first.col; col <= area.last.col; ++col) columnStyles.insert(ColumnStyle(sheet, col));
    uint64_t width = area.last.col - area.first.col + 1;
    for (uint32_t row = area.first.row; row <= area.last.row; ++row) {
      uint64_t stored = 0;
      auto found = rows.find(row);
      if (found != rows.end()) {
        // A row's cells are sorted by column: the area's start from the first one inside it.
        const auto& cells = found->second;
        auto it = std::lower_bound(cells.begin(), cells.end(), area.first.col,
                                   [](const auto& entry, uint32_t col) { return entry.first < col; });
        for (; it != cells.end() && it->first <= area.last.col; ++it) {
          ++stored;
          if (!storedCell(it->second)) return;
        }
      }
      if (stored == width) continue;
      uint32_t rowStyle = 0;
      if (RowHasStyle(sheet, row, &rowStyle)) {
        if (!offerStyle(rowStyle)) return;
      } else if (stored == 0) {
        for (uint32_t style : columnStyles) {
          if (!offerStyle(style)) return;
        }
      } else {
        for (uint32_t col = area.first.col; col <= area.last.col; ++col) {
          if (sheet.cells.Find({row, col}) == nullptr && !offerStyle(ColumnStyle(sheet, col))) return;
        }
      }
    }
  }
}

// Calls visit with the fonts the characters of a rich-text cell show; false when visit stopped.
bool VisitRunFonts(const Font& cellFont, const std::vector<RichRun>& runs,
                   const std::function<bool(const Font&)>& visit) {
  for (const RichRun& run : runs) {
    if (run.text.empty()) continue;
    if (!visit(run.font ? *run.font : cellFont)) return false;
  }
  return true;
}

// Offers each format index once: a big area shows the same few formats cell after cell.
// Indices past the table show its first format, as StyleTable::At does.
class FormatOffer {
 public:
  FormatOffer(const Workbook& book, std::function<bool(const CellFormat&)> visit)
      : book_(book), seen_(book.styles.Size()), visit_(std::move(visit)) {}
  bool operator()(uint32_t style) {
    const size_t index = style < seen_.size() ? style : 0;
    if (seen_[index]) return true;
    seen_[index] = true;
    return visit_(book_.styles.At(index));
  }

 private:
  const Workbook& book_;
  std::vector<bool> seen_;
  std::function<bool(const CellFormat&)> visit_;
};

// The property of everything walk offers: one value when they all agree, VT_NULL otherwise (the
// walk stops at the first disagreement).
template <class T>
VARIANT Agreed(const std::function<void(const std::function<bool(const T&)>&)>& walk,
               const std::function<VARIANT(const T&)>& property) {
  VARIANT result;
  bool first = true;
  walk([&](const T& item) {
    VARIANT value = property(item);
    if (first) {
      result = std::move(value);
      first = false;
      return true;
    }
    if (SameValue(result, value)) return true;
    result = VARIANT::Null();
    return false;
  });
  return result;
}

}  // namespace

void VisitFormats(const Workbook& book, const Sheet& sheet, const std::vector<Area>& areas,
                  const std::function<bool(const CellFormat&)>& visit) {
  if (IsSingleCell(areas)) {
    visit(book.styles.At(EffectiveStyle(sheet, areas[0].first)));
    return;
  }
  FormatOffer offer(book, visit);
  WalkFormats(sheet, areas, offer, [&](const Cell& cell) { return offer(cell.style); });
}

void VisitFonts(const Workbook& book, const Sheet& sheet, const std::vector<Area>& areas,
                const std::function<bool(const Font&)>& visit) {
  if (IsSingleCell(areas)) {
    const CellRef ref = areas[0].first;
    const Cell* cell = sheet.cells.Find(ref);
    const Font& font = book.styles.At(cell != nullptr ? cell->style : EffectiveStyle(sheet, ref)).font;
    if (cell != nullptr && cell->value.HasRuns()) VisitRunFonts(font, cell->value.Runs(), visit);
    else visit(font);
    return;
  }
  FormatOffer offer(book, [&](const CellFormat& format) { return visit(format.font); });
  WalkFormats(sheet, areas, offer, [&](const Cell& cell) {
    if (!cell.value.HasRuns()) return offer(cell.style);
    return VisitRunFonts(book.styles.At(cell.style).font, cell.value.Runs(), visit);
  });
}

VARIANT CommonFontValue(const Workbook& book, const Sheet& sheet, const std::vector<Area>& areas,
                        const std::function<VARIANT(const Font&)>& property) {
  return Agreed<Font>([&](const auto& visit) { VisitFonts(book, sheet, areas, visit); }, property);
}

void UpdateRunFonts(Sheet& sheet, const std::vector<Area>& areas, const std::function<void(Font&)>& change) {
  for (const Area& area : areas) {
    const auto& rows = sheet.cells.Rows();
    for (auto it = rows.lower_bound(area.first.row); it != rows.end() && it->first <= area.last.row; ++it) {
      for (const auto& [col, stored] : it->second) {
        if (col < area.first.col || col > area.last.col || !stored.value.HasRuns()) continue;
        std::vector<RichRun> runs = stored.value.Runs();
        for (RichRun& run : runs) {
          if (run.font) change(*run.font);
        }
        Cell& cell = *sheet.cells.Find({it->first, col});
        cell.value = CellValue::String(cell.value.AsText(), std::move(runs));
      }
    }
  }
}

VARIANT CommonValue(const Workbook& book, const Sheet& sheet, const std::vector<Area>& areas,
                    const std::function<VARIANT(const CellFormat&)>& property) {
  if (IsSingleCell(areas)) return property(book.styles.At(EffectiveStyle(sheet, areas[0].first)));
  return Agreed<CellFormat>([&](const auto& visit) { VisitFormats(book, sheet, areas, visit); }, property);
}

void UpdateFormats(Workbook& book, Sheet& sheet, const std::vector<Area>& areas,
                   const std::function<void(CellFormat&)>& change) {
  if (IsSingleCell(areas)) {
    // A stored cell is looked up once, for the format it shows and for the new one.
    const CellRef ref = areas[0].first;
    Cell* cell = sheet.cells.Find(ref);
    CellFormat format = book.styles.At(cell != nullptr ? cell->style : EffectiveStyle(sheet, ref));
    change(format);
    const uint32_t style = book.styles.Intern(format);
    (cell != nullptr ? *cell : sheet.cells.Ensure(ref)).style = style;
    return;
  }
  std::map<uint32_t, uint32_t> changed;  // old format index -> new one
  // Neighbouring cells mostly share a format: the last conversion is kept at hand.
  uint32_t lastFrom = 0;
  uint32_t lastTo = 0;
  bool converted = false;
  auto convert = [&](uint32_t style) {
    if (converted && style == lastFrom) return lastTo;
    auto found = changed.find(style);
    uint32_t result = 0;
    if (found != changed.end()) {
      result = found->second;
    } else {
      CellFormat format = book.styles.At(style);
      change(format);
      result = book.styles.Intern(format);
      changed[style] = result;
    }
    lastFrom = style;
    lastTo = result;
    converted = true;
    return result;
  };
  for (const Area& area : areas) {
    if (IsWholeColumns(area)) {
      for (uint32_t col = area.first.col; col <= area.last.col; ++col) {
        ColumnInfo& info = sheet.columns[col];
        info.style = convert(info.style);
      }
      // Rows with a format of their own would hide the column format: give their cells one.
      for (auto& [row, info] : sheet.rows) {
        if (!info.style) continue;
        for (uint32_t col = area.first.col; col <= area.last.col; ++col) {
          if (sheet.cells.Find({row, col}) == nullptr) sheet.cells.Ensure({row, col}).style = *info.style;
        }
      }
      for (const auto& [row, cells] : sheet.cells.Rows()) {
        for (const auto& [col, cell] : cells) {
          if (col >= area.first.col && col <= area.last.col) sheet.cells.Find({row, col})->style = convert(cell.style);
        }
      }
      continue;
    }
    if (IsWholeRows(area)) {
      for (uint32_t row = area.first.row; row <= area.last.row; ++row) {
        RowInfo& info = sheet.rows[row];
        // Columns with a format would show through: fill those cells first.
        for (const auto& [col, colInfo] : sheet.columns) {
          if (colInfo.style != 0 && sheet.cells.Find({row, col}) == nullptr)
            sheet.cells.Ensure({row, col}).style = info.style.value_or(colInfo.style);
        }
        info.style = convert(info.style.value_or(0));
        auto found = sheet.cells.Rows().find(row);
        if (found == sheet.cells.Rows().end()) continue;
        for (const auto& [col, cell] : found->second) sheet.cells.Find({row, col})->style = convert(cell.style);
      }
      continue;
    }
    for (uint32_t row = area.first.row; row <= area.last.row; ++row) {
      for (uint32_t col = area.first.col; col <= area.last.col; ++col) {
        // A stored cell is looked up once, for the format it shows and for the new one.
        const CellRef ref{row, col};
        Cell* cell = sheet.cells.Find(ref);
        const uint32_t style = convert(cell != nullptr ? cell->style : EffectiveStyle(sheet, ref));
        (cell != nullptr ? *cell : sheet.cells.Ensure(ref)).style = style;
      }
    }
  }
}

void SetNumberFormats(Workbook& book, Sheet& sheet, const std::vector<Area>& areas,
                      const std::string& code, FormatChanges& changes) {
  auto change = [&](CellFormat& f) { f.numberFormat = code; };
  if (!IsSingleCell(areas)) {
    UpdateFormats(book, sheet, areas, change);
    return;
  }
  const CellRef ref = areas[0].first;
  Cell* cell = sheet.cells.Find(ref);
  const uint32_t from = cell != nullptr ? cell->style : EffectiveStyle(sheet, ref);
  std::optional<uint32_t> to = changes.Find(book.styles, from, code);
  if (!to) {
    CellFormat format = book.styles.At(from);
    change(format);
    to = book.styles.Intern(format);
    changes.Keep(book.styles, from, code, *to);
  }
  (cell != nullptr ? *cell : sheet.cells.Ensure(ref)).style = *to;
}

bool SameValue(const VARIANT& a, const VARIANT& b) {
  if (a.Type() != b.Type()) return false;
  switch (a.Type()) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_I4: return a.GetI4() == b.GetI4();
    case VT_I2: return a.GetI2() == b.GetI2();
    case VT_R8: return a.GetR8() == b.GetR8();
    case VT_DATE: return a.GetDate() == b.GetDate();
    case VT_CY: return a.GetCy() == b.GetCy();
    case VT_BOOL: return a.GetBool() == b.GetBool();
    case VT_ERROR: return a.GetError() == b.GetError();
    case VT_BSTR: return a.GetBstrView() == b.GetBstrView();
    default: return false;
  }
}

void ForEachCell(const std::vector<Area>& areas, const std::function<void(CellRef)>& visit) {
  for (const Area& area : areas) {
    for (uint32_t row = area.first.row; row <= area.last.row; ++row) {
      for (uint32_t col = area.first.col; col <= area.last.col; ++col) visit({row, col});
    }
  }
}

}  // namespace tabrix::excel::om
