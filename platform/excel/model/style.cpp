// The workbook's table of cell formats, with a hash index so that interning a format (once per
// formatted cell write) does not search the whole table.
#include "platform/excel/model/style.h"

#include <bit>
#include <functional>

namespace tabrix::excel {
namespace {

// Packs the small fields into a few words and mixes those, so that hashing costs about as much
// as comparing two formats; the strings that tell formats apart most (number format, font name)
// are hashed whole, the rarely differing scheme only by its length.
uint64_t Mix(uint64_t seed, uint64_t word) {
  seed ^= word + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
  return seed;
}

uint64_t ColourWord(const Colour& colour) { return (uint64_t(colour.automatic) << 32) | colour.rgb; }

uint64_t FontWord(const Font& font) {
  return uint64_t(font.bold) | uint64_t(font.italic) << 1 | uint64_t(font.strike) << 2 |
         uint64_t(font.underline) << 3 | uint64_t(font.position) << 6 | uint64_t(uint8_t(font.family)) << 8 |
         uint64_t(uint16_t(font.charset)) << 16 | uint64_t(font.scheme.size()) << 32;
}

uint64_t BordersWord(const Borders& borders) {
  uint64_t word = uint64_t(borders.diagonalUp) | uint64_t(borders.diagonalDown) << 1;
  int shift = 2;
  for (const BorderEdge* edge : {&borders.left, &borders.right, &borders.top, &borders.bottom, &borders.diagonal}) {
    word |= uint64_t(edge->style) << shift;
    shift += 4;
  }
  return word;
}

uint64_t BorderColoursWord(const Borders& borders) {
  uint64_t word = 0;
  for (const BorderEdge* edge : {&borders.left, &borders.right, &borders.top, &borders.bottom, &borders.diagonal}) {
    word = word * 31 + ColourWord(edge->colour);
  }
  return word;
}

uint64_t AlignmentWord(const Alignment& alignment, const Protection& protection) {
  return uint64_t(alignment.horizontal) | uint64_t(alignment.vertical) << 4 | uint64_t(alignment.wrap) << 8 |
         uint64_t(alignment.shrink) << 9 | uint64_t(protection.locked) << 10 | uint64_t(protection.hidden) << 11 |
         uint64_t(uint16_t(alignment.rotation)) << 16 | uint64_t(uint32_t(alignment.indent)) << 32;
}

}  // namespace

size_t HashCellFormat(const CellFormat& format) {
  const Font& font = format.font;
  uint64_t seed = std::hash<std::string>{}(format.numberFormat);
  seed = Mix(seed, std::hash<std::string>{}(font.name));
  seed = Mix(seed, font.size == 0 ? 0 : std::bit_cast<uint64_t>(font.size));  // -0 equals 0
  seed = Mix(seed, FontWord(font));
  seed = Mix(seed, ColourWord(font.colour));
  seed = Mix(seed, uint64_t(format.fill.pattern) << 40 ^ ColourWord(format.fill.foreground));
  seed = Mix(seed, ColourWord(format.fill.background));
  seed = Mix(seed, BordersWord(format.borders));
  seed = Mix(seed, BorderColoursWord(format.borders));
  seed = Mix(seed, AlignmentWord(format.alignment, format.protection));
  return size_t(seed);
}

const CellFormat& StyleTable::At(size_t index) const {
  return index < formats_.size() ? formats_[index] : formats_[0];
}

uint32_t StyleTable::Add(const CellFormat& format) {
  const auto index = uint32_t(formats_.size());
  formats_.push_back(format);
  byHash_[HashCellFormat(format)].push_back(index);
  return index;
}

uint32_t StyleTable::Intern(const CellFormat& format) {
  // The default comes first in the table, so an equal default wins over any later copy.
  if (format == formats_[0]) return 0;
  auto bucket = byHash_.find(HashCellFormat(format));
  if (bucket != byHash_.end()) {
    for (uint32_t index : bucket->second) {
      if (formats_[index] == format) return index;
    }
  }
  return Add(format);
}

void StyleTable::Clear() {
  formats_.assign(1, CellFormat{});
  byHash_.clear();
}

}  // namespace tabrix::excel
