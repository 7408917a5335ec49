// Sparse storage of a sheet's cells: rows in row order, each row's cells in a vector sorted by
// column, so that reading a file in order appends and lookups stay logarithmic.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/excel/model/cell.h"
#include "platform/excel/model/cell_ref.h"
#include "platform/excel/model/sorted_rows.h"

namespace tabrix::excel {

class CellStore {
 public:
  using Row = StoredRow;  // (column, cell), sorted by column

  const Cell* Find(CellRef ref) const;
  Cell* Find(CellRef ref);
  // The cell at ref, created empty with format 0 when missing.
  Cell& Ensure(CellRef ref);
  bool Erase(CellRef ref);
  // Makes room for count cells in a row before they are added (a reader knows the count). The
  // room is taken when the row's first cell is added, so a row that gets none is not created.
  void ReserveRow(uint32_t row, size_t count) {
    reservedRow_ = row;
    reservedCount_ = count;
  }
  size_t Size() const { return size_; }
  // The smallest area holding every stored cell; nullopt when there is none.
  std::optional<Area> Bounds() const;
  const SortedRows& Rows() const { return rows_; }
  bool operator==(const CellStore& other) const { return rows_ == other.rows_; }
  CellStore() = default;
  CellStore(const CellStore& other) : rows_(other.rows_), size_(other.size_) {}
  CellStore& operator=(const CellStore& other) {
    rows_ = other.rows_;
    size_ = other.size_;
    lastRow_ = nullptr;
    return *this;
  }

 private:
  Row& RowAt(uint32_t row);

  SortedRows rows_;
  size_t size_ = 0;
  // The row used last: readers add a row's cells one after another. Adding or erasing a row
  // may move the others, so the pointer is set again whenever a row is added or erased.
  Row* lastRow_ = nullptr;
  uint32_t lastRowNumber_ = 0;
  uint32_t reservedRow_ = 0;  // the row ReserveRow named last; 0 when none
  size_t reservedCount_ = 0;
};

}  // namespace tabrix::excel
