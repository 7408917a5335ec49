// Sparse cell storage.
#include "platform/excel/model/cell_store.h"

#include <algorithm>
#include <tuple>

namespace tabrix::excel {
namespace {

// Gives the first entry at or after col, or end, so callers must check the column. In columns 1,
// 3, 7 a search for 4 gives 7, which is also where 4 would be inserted.
template <typename RowT>
auto FindInRow(RowT& row, uint32_t col) {
  return std::lower_bound(row.begin(), row.end(), col,
                          [](const auto& entry, uint32_t c) { return entry.first < c; });
}

}  // namespace

const Cell* CellStore::Find(CellRef ref) const {
  auto row = rows_.find(ref.row);
  if (row == rows_.end()) return nullptr;
  auto it = FindInRow(row->second, ref.col);
  return it != row->second.end() && it->first == ref.col ? &it->second : nullptr;
}

Cell* CellStore::Find(CellRef ref) {
  return const_cast<Cell*>(static_cast<const CellStore*>(this)->Find(ref));
}

CellStore::Row& CellStore::RowAt(uint32_t row) {
  if (!lastRow_ || lastRowNumber_ != row) {
    lastRow_ = &rows_.Ensure(row);
    lastRowNumber_ = row;
    // Reserving here, before the row's first cell goes in, spares the row from growing step by
    // step.
    if (row == reservedRow_) lastRow_->reserve(reservedCount_);
  }
  return *lastRow_;
}

// The returned reference lasts only until the row's cells move, which adding or erasing another
// cell can cause.
Cell& CellStore::Ensure(CellRef ref) {
  Row& row = RowAt(ref.row);
  // Files list cells in column order, so appending is the common case.
  if (row.empty() || row.back().first < ref.col) {
    ++size_;
    // Built in place: moving a temporary Cell in costs more than the cell's own setup.
    return row.emplace_back(std::piecewise_construct, std::forward_as_tuple(ref.col), std::forward_as_tuple()).second;
  }
  auto it = FindInRow(row, ref.col);
  if (it != row.end() && it->first == ref.col) return it->second;
  ++size_;
  return row.emplace(it, ref.col, Cell{})->second;
}

bool CellStore::Erase(CellRef ref) {
  Row* row = rows_.Find(ref.row);
  if (!row) return false;
  auto it = FindInRow(*row, ref.col);
  if (it == row->end() || it->first != ref.col) return false;
  row->erase(it);
  if (row->empty()) {
    // Erasing a row may move the others, so the cached pointer is dropped. Empty rows must not
    // stay, because Bounds reads the front and back of each row.
    lastRow_ = nullptr;
    rows_.Erase(ref.row);
  }
  --size_;
  return true;
}

std::optional<Area> CellStore::Bounds() const {
  if (rows_.empty()) return std::nullopt;
  // The limits start reversed so that the first row replaces both. Cells C2, E2 and A7 give A2:E7.
  uint32_t minCol = kMaxColumns, maxCol = 1;
  for (const auto& [r, row] : rows_) {
    minCol = std::min(minCol, row.front().first);
    maxCol = std::max(maxCol, row.back().first);
  }
  return Area{{rows_.front().first, minCol}, {rows_.back().first, maxCol}};
}

}  // namespace tabrix::excel
