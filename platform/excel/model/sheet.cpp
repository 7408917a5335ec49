// Queries and edits of a sheet that involve defaults or several of its members.
#include "platform/excel/model/sheet.h"

#include <algorithm>

#include "platform/excel/model/units.h"

namespace tabrix::excel {

// Answers size, visibility and merge questions for a sheet, falling back on its defaults where a
// row or column has no entry. A stored width or height of 0 counts as unset, so an entry that only
// hides a column still reports the default width. Merge refuses overlaps, and Unmerge and MergeAt
// rely on that when they stop at the first area containing the cell.
double Sheet::ColumnWidth(uint32_t col) const {
  auto it = columns.find(col);
  if (it != columns.end() && it->second.width > 0) return it->second.width;
  if (defaultColumnWidth > 0) return defaultColumnWidth;
  return DefaultWidthFromBase(baseColumnWidth);
}

bool Sheet::ColumnHidden(uint32_t col) const {
  auto it = columns.find(col);
  return it != columns.end() && it->second.hidden;
}

double Sheet::RowHeight(uint32_t row) const {
  auto it = rows.find(row);
  if (it != rows.end() && it->second.height > 0) return it->second.height;
  return defaultRowHeight;
}

bool Sheet::RowHidden(uint32_t row) const {
  auto it = rows.find(row);
  // An existing entry decides alone, so a row stored as not hidden stays visible even when
  // defaultRowsHidden is set.
  return it != rows.end() ? it->second.hidden : defaultRowsHidden;
}

bool Sheet::Merge(const Area& area) {
  if (area.first == area.last) return false;
  for (const Area& existing : merges) {
    if (existing.Intersects(area)) return false;
  }
  merges.push_back(area);
  return true;
}

bool Sheet::Unmerge(CellRef ref) {
  auto it = std::find_if(merges.begin(), merges.end(), [&](const Area& a) { return a.Contains(ref); });
  if (it == merges.end()) return false;
  merges.erase(it);
  return true;
}

std::optional<Area> Sheet::MergeAt(CellRef ref) const {
  for (const Area& area : merges) {
    if (area.Contains(ref)) return area;
  }
  return std::nullopt;
}

}  // namespace tabrix::excel
