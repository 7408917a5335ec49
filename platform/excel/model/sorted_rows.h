// A sheet's rows in row order, held in blocks of consecutive rows: a row after the last is
// appended to the last block, a row between others costs a shift within one block, and a row
// is found by two binary searches. Read as a sorted sequence of (row number, cells) pairs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/excel/model/cell.h"

namespace tabrix::excel {

using StoredRow = std::vector<std::pair<uint32_t, Cell>>;  // (column, cell), sorted by column

class SortedRows {
 public:
  using value_type = std::pair<uint32_t, StoredRow>;  // (row number, its cells)

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = SortedRows::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    reference operator*() const { return (*blocks_)[block_][index_]; }
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
      if (++index_ == (*blocks_)[block_].size()) {
        ++block_;
        index_ = 0;
      }
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& other) const { return block_ == other.block_ && index_ == other.index_; }

   private:
    friend class SortedRows;
    using Blocks = std::vector<std::vector<value_type>>;
    const_iterator(const Blocks* blocks, size_t block, size_t index) : blocks_(blocks), block_(block), index_(index) {}

    const Blocks* blocks_ = nullptr;
    size_t block_ = 0;
    size_t index_ = 0;
  };

  const_iterator begin() const { return {&blocks_, 0, 0}; }
  const_iterator end() const { return {&blocks_, blocks_.size(), 0}; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const value_type& front() const { return blocks_.front().front(); }
  const value_type& back() const { return blocks_.back().back(); }
  // The row numbered row, or end().
  const_iterator find(uint32_t row) const;
  // The first row numbered row or later, or end().
  const_iterator lower_bound(uint32_t row) const;
  size_t count(uint32_t row) const { return find(row) == end() ? 0 : 1; }
  bool operator==(const SortedRows& other) const;

  // The cells of row, created empty in its place when missing.
  StoredRow& Ensure(uint32_t row);
  StoredRow* Find(uint32_t row);
  // Removes the row numbered row, if there is one.
  void Erase(uint32_t row);

 private:
  using Block = std::vector<value_type>;
  // A block that rows are appended to is started with room for this many; a block that grows
  // to twice as many by insertions is split in two.
  static constexpr size_t kBlockRows = 256;

  // The first block whose last row is row or later; blocks_.size() when there is none.
  size_t BlockOf(uint32_t row) const;
  StoredRow& Append(uint32_t row);
  StoredRow& Insert(size_t block, uint32_t row);

  std::vector<Block> blocks_;  // none empty, each after the one before
  size_t size_ = 0;
};

}  // namespace tabrix::excel
