// Cell formats of binary workbooks: the colour palette, FONT records and XF records, decoded to
// the model's fonts and formats and encoded back. Colours there are palette indices; the model
// holds RGB, so the writer builds a palette of the colours the workbook uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/excel/model/style.h"
#include "platform/excel/xls/biff_record.h"

namespace tabrix::excel::xls {

inline constexpr uint16_t kAutoFontColour = 0x7FFF;
inline constexpr uint16_t kAutoForeground = 64;  // the system's text colour
inline constexpr uint16_t kAutoBackground = 65;  // the system's window colour

class Palette {
 public:
  Palette();  // the standard 56 colours at indices 8-63
  // The colour of an index: fixed colours at 0-7, the palette at 8-63, automatic otherwise.
  Colour At(uint16_t index) const;
  // Applies a PALETTE record.
  void Read(RecordCursor& in);
  // The index of a colour, claiming a palette slot for a new one (the nearest colour when all
  // are taken); autoIndex for an automatic colour.
  uint16_t IndexOf(const Colour& colour, uint16_t autoIndex);
  // The PALETTE record's data.
  std::string Write() const;

 private:
  std::array<uint32_t, 56> rgb_;
  std::array<bool, 56> claimed_{};
};

// A FONT record as read, before the palette that resolves its colour is known.
struct RawFont {
  Font font;  // colour not yet set
  uint16_t colourIndex = kAutoFontColour;
};

RawFont ReadFontRecord(RecordCursor& in);
std::string WriteFontRecord(const Font& font, Palette& palette);

// An XF record as read; colours are resolved once the palette is known.
struct RawXf {
  uint16_t font = 0, format = 0;
  bool style = false;  // a style XF rather than a cell XF
  CellFormat cell;     // everything but the font, the number format and the colours
  uint16_t leftColour = 0, rightColour = 0, topColour = 0, bottomColour = 0, diagonalColour = 0;
  uint16_t foreColour = kAutoForeground, backColour = kAutoBackground;
};

RawXf ReadXfRecord(RecordCursor& in);
// The finished format of a raw XF.
CellFormat ResolveXf(const RawXf& xf, const std::vector<Font>& fonts,
                     const std::string& numberFormat, const Palette& palette);
// The XF record of a format; fontIndex and formatIndex are the record numbers to name.
std::string WriteXfRecord(const CellFormat& format, uint16_t fontIndex, uint16_t formatIndex,
                          bool style, Palette& palette);

}  // namespace tabrix::excel::xls
