// Rows in blocks of consecutive rows.
#include "platform/excel/model/sorted_rows.h"

#include <algorithm>

namespace tabrix::excel {
namespace {

// Finds, adds and removes rows in two steps: BlockOf picks a block by its last row, then RowIn
// searches inside it. Both rely on blocks being non-empty and in ascending order, which Append,
// Insert and Erase maintain. Ensure chooses between Append and Insert; the reference it returns
// should not be held across another row's insertion or removal, because the vectors may move their
// rows.
template <typename BlockT>
auto RowIn(BlockT& block, uint32_t row) {
  return std::lower_bound(block.begin(), block.end(), row,
                          [](const auto& entry, uint32_t r) { return entry.first < r; });
}

}  // namespace

// With blocks ending at rows 256 and 600, row 300 gives block 1, and row 601 gives 2, meaning
// none.
size_t SortedRows::BlockOf(uint32_t row) const {
  auto it = std::lower_bound(blocks_.begin(), blocks_.end(), row,
                             [](const Block& block, uint32_t r) { return block.back().first < r; });
  return size_t(it - blocks_.begin());
}

SortedRows::const_iterator SortedRows::lower_bound(uint32_t row) const {
  const size_t block = BlockOf(row);
  if (block == blocks_.size()) return end();
  return {&blocks_, block, size_t(RowIn(blocks_[block], row) - blocks_[block].begin())};
}

SortedRows::const_iterator SortedRows::find(uint32_t row) const {
  const_iterator it = lower_bound(row);
  return it != end() && it->first == row ? it : end();
}

StoredRow* SortedRows::Find(uint32_t row) {
  const_iterator it = find(row);
  return it == end() ? nullptr : &blocks_[it.block_][it.index_].second;
}

StoredRow& SortedRows::Ensure(uint32_t row) {
  // Files list rows in order: a row after the last goes to the end without a search.
  if (blocks_.empty() || blocks_.back().back().first < row) return Append(row);
  const size_t block = BlockOf(row);
  auto it = RowIn(blocks_[block], row);
  // The iterator can be read without an end check, as BlockOf chose a block whose last row is not
  // before row.
  if (it->first == row) return it->second;
  return Insert(block, row);
}

StoredRow& SortedRows::Append(uint32_t row) {
  if (blocks_.empty() || blocks_.back().size() >= kBlockRows) {
    blocks_.emplace_back().reserve(kBlockRows);
  }
  ++size_;
  return blocks_.back().emplace_back(row, StoredRow()).second;
}

// Into the block that holds the first row after it; a block grown to twice its size is split.
StoredRow& SortedRows::Insert(size_t block, uint32_t row) {
  ++size_;
  Block* target = &blocks_[block];
  if (target->size() >= 2 * kBlockRows) {
    Block second(std::make_move_iterator(target->begin() + kBlockRows), std::make_move_iterator(target->end()));
    target->erase(target->begin() + kBlockRows, target->end());
    blocks_.insert(blocks_.begin() + block + 1, std::move(second));
    // Inserting the second half may have reallocated blocks_, so the pointer has to be taken
    // again.
    target = &blocks_[block];
    // If the first half now ends at row 2560, row 2565 goes to the start of the second half.
    if (target->back().first < row) target = &blocks_[block + 1];
  }
  return target->emplace(RowIn(*target, row), row, StoredRow())->second;
}

void SortedRows::Erase(uint32_t row) {
  const_iterator it = find(row);
  if (it == end()) return;
  Block& block = blocks_[it.block_];
  block.erase(block.begin() + std::ptrdiff_t(it.index_));
  // An empty block would break the back() call in BlockOf and the iterator's stepping.
  if (block.empty()) blocks_.erase(blocks_.begin() + std::ptrdiff_t(it.block_));
  --size_;
}

bool SortedRows::operator==(const SortedRows& other) const {
  // Sizes are compared first because std::equal does not check where other ends. Different block
  // boundaries do not matter.
  return size_ == other.size_ && std::equal(begin(), end(), other.begin());
}

}  // namespace tabrix::excel
