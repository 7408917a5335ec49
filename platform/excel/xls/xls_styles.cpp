// Palette, FONT and XF records of binary workbooks.
#include "platform/excel/xls/xls_styles.h"

#include <algorithm>
#include <climits>

#include "platform/excel/xls/byte_cursor.h"
#include "platform/excel/xls/utf16.h"

namespace tabrix::excel::xls {
namespace {

// Translates fonts, cell formats and colours between the model and the bytes of PALETTE, FONT and
// XF records. On reading, records become raw structures that keep colours as palette indexes, and
// ResolveXf later turns them into formats once fonts and palette are at hand. On writing, the font
// and XF functions ask the Palette for an index, and that call may replace one of its colours. The
// palette must therefore be written out after the last font and format has been encoded.
constexpr std::array<uint32_t, 56> kStandardPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
// Indexes 8 to 63 are the 56 palette entries. Indexes 0 to 7 stand for the first eight standard
// colours, whatever a custom palette holds.
constexpr uint16_t kFirstPaletteIndex = 8;

// Squared distance is enough for comparing. Its largest value, 3 * 255 * 255 = 195075, fits an
// int.
int Distance(uint32_t a, uint32_t b) {
  int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
  int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
  int db = int(a & 0xFF) - int(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

// The model's vertical alignments against the file's codes (top, centre, bottom, justify,
// distributed).
constexpr VerticalAlignment kVertical[] = {VerticalAlignment::kTop, VerticalAlignment::kCenter,
                                           VerticalAlignment::kBottom, VerticalAlignment::kJustify,
                                           VerticalAlignment::kDistributed};

// The position in kVertical is the file's code; an alignment not in the table is written as
// bottom, 2.
uint32_t VerticalCode(VerticalAlignment v) {
  for (uint32_t i = 0; i < 5; ++i) {
    if (kVertical[i] == v) return i;
  }
  return 2;
}

Underline UnderlineOf(uint8_t code) {
  switch (code) {
    case 0x01:
      return Underline::kSingle;
    case 0x02:
      return Underline::kDouble;
    case 0x21:
      return Underline::kSingleAccounting;
    case 0x22:
      return Underline::kDoubleAccounting;
    default:
      return Underline::kNone;
  }
}

uint8_t UnderlineCode(Underline u) {
  switch (u) {
    case Underline::kSingle:
      return 0x01;
    case Underline::kDouble:
      return 0x02;
    case Underline::kSingleAccounting:
      return 0x21;
    case Underline::kDoubleAccounting:
      return 0x22;
    case Underline::kNone:
      break;
  }
  return 0;
}

BorderStyle BorderOf(uint32_t code) {
  // The range is checked before the cast, so a code past the last known style becomes no border
  // instead of an invalid enum value.
  return code <= uint32_t(BorderStyle::kSlantDashDot) ? BorderStyle(code) : BorderStyle::kNone;
}

// A string with an 8-bit count, in UTF-16 when any character needs it.
std::string ShortString(const std::string& utf8) {
  // Cut to 255 characters, the most the one-byte count can state.
  std::string utf16 = Utf16FromUtf8(utf8).substr(0, 255 * 2);
  bool wide = false;
  // The odd positions hold the high bytes. One that is not zero makes the whole string wide;
  // "Arial" has none and takes 2 + 5 bytes.
  for (size_t i = 1; i < utf16.size(); i += 2) wide = wide || utf16[i] != 0;
  ByteWriter out;
  out.U8(uint32_t(utf16.size() / 2)).U8(wide ? 1 : 0);
  if (wide) {
    out.Bytes(utf16);
  } else {
    for (size_t i = 0; i < utf16.size(); i += 2) out.U8(uint8_t(utf16[i]));
  }
  return out.Take();
}

}  // namespace

Palette::Palette() : rgb_(kStandardPalette) {}

Colour Palette::At(uint16_t index) const {
  if (index < kFirstPaletteIndex) return Colour::Rgb(kStandardPalette[index]);
  if (index < kFirstPaletteIndex + rgb_.size())
    return Colour::Rgb(rgb_[index - kFirstPaletteIndex]);
  // From 64 on there is no palette entry, so the automatic colour is returned.
  return Colour::Auto();
}

void Palette::Read(RecordCursor& in) {
  uint16_t count = in.U16();
  for (uint16_t i = 0; i < count; ++i) {
    uint32_t r = in.U8(), g = in.U8(), b = in.U8();
    in.U8();
    // Entries past the 56th are read but dropped. A shorter record leaves the remaining standard
    // colours in place.
    if (i < rgb_.size()) rgb_[i] = r << 16 | g << 8 | b;
  }
}

// Finds an index for a colour in three steps: an exact match, then an unclaimed entry to
// overwrite, then the nearest colour. Entries handed out are marked as claimed and are not
// overwritten later, so indexes already written keep their colour.
uint16_t Palette::IndexOf(const Colour& colour, uint16_t autoIndex) {
  if (colour.automatic) return autoIndex;
  for (size_t i = 0; i < rgb_.size(); ++i) {
    if (rgb_[i] == colour.rgb) {
      claimed_[i] = true;
      return uint16_t(kFirstPaletteIndex + i);
    }
  }
  // Taken from the end: the first colour without a match gets index 63, the next one 62 if that is
  // still unclaimed.
  for (size_t i = rgb_.size(); i-- > 0;) {
    if (!claimed_[i]) {
      rgb_[i] = colour.rgb;
      claimed_[i] = true;
      return uint16_t(kFirstPaletteIndex + i);
    }
  }
  size_t best = 0;
  for (size_t i = 1; i < rgb_.size(); ++i) {
    // The strict comparison keeps the lower index on a tie.
    if (Distance(rgb_[i], colour.rgb) < Distance(rgb_[best], colour.rgb)) best = i;
  }
  return uint16_t(kFirstPaletteIndex + best);
}

std::string Palette::Write() const {
  ByteWriter out;
  out.U16(uint32_t(rgb_.size()));
  // Each entry is red, green, blue and a zero byte, so the record takes 2 + 56 * 4 = 226 bytes.
  // The shifts rely on U8 writing just the low byte.
  for (uint32_t rgb : rgb_) out.U8(rgb >> 16).U8(rgb >> 8).U8(rgb).U8(0);
  return out.Take();
}

RawFont ReadFontRecord(RecordCursor& in) {
  RawFont raw;
  Font& f = raw.font;
  f.size = in.U16() / 20.0;
  uint16_t flags = in.U16();
  f.italic = (flags & 0x02) != 0;
  f.strike = (flags & 0x08) != 0;
  // Kept as an index, because no palette is passed in to look it up.
  raw.colourIndex = in.U16();
  // The file holds a weight, not a flag; 699 still reads as regular.
  f.bold = in.U16() >= 700;
  uint16_t script = in.U16();
  f.position = script == 1   ? VerticalPosition::kSuperscript
               : script == 2 ? VerticalPosition::kSubscript
                             : VerticalPosition::kBaseline;
  f.underline = UnderlineOf(in.U8());
  f.family = in.U8();
  f.charset = in.U8();
  in.U8();
  f.name = in.String8();
  return raw;
}

std::string WriteFontRecord(const Font& font, Palette& palette) {
  ByteWriter out;
  // Twentieths of a point, held between 1 and 409 points; adding 0.5 rounds when the fraction is
  // cut off, so 11 gives 220.
  out.U16(uint32_t(std::clamp(font.size * 20, 20.0, 8180.0) + 0.5));
  out.U16((font.italic ? 0x02 : 0) | (font.strike ? 0x08 : 0));
  out.U16(palette.IndexOf(font.colour, kAutoFontColour));
  out.U16(font.bold ? 700 : 400);
  out.U16(font.position == VerticalPosition::kSuperscript ? 1
          : font.position == VerticalPosition::kSubscript ? 2
                                                          : 0);
  out.U8(UnderlineCode(font.underline))
      .U8(uint32_t(font.family))
      .U8(uint32_t(std::max(font.charset, 0)))
      .U8(0);
  out.Bytes(ShortString(font.name));
  return out.Take();
}

RawXf ReadXfRecord(RecordCursor& in) {
  RawXf xf;
  xf.font = in.U16();
  xf.format = in.U16();
  uint16_t type = in.U16();
  xf.cell.protection.locked = (type & 0x01) != 0;
  xf.cell.protection.hidden = (type & 0x02) != 0;
  xf.style = (type & 0x04) != 0;
  uint8_t align = in.U8();
  Alignment& a = xf.cell.alignment;
  a.horizontal =
      HorizontalAlignment(std::min(align & 0x07, int(HorizontalAlignment::kDistributed)));
  a.wrap = (align & 0x08) != 0;
  // The field has 3 bits and the table 5 entries, so codes 5 to 7 are read as the last one,
  // distributed.
  a.vertical = kVertical[std::min((align >> 4) & 0x07, 4)];
  uint8_t rotation = in.U8();
  // Angles run from 0 to 180 and 255 means stacked text; values in between are read as no
  // rotation.
  a.rotation = rotation <= 180 || rotation == 255 ? rotation : 0;
  uint8_t indent = in.U8();
  a.indent = indent & 0x0F;
  a.shrink = (indent & 0x10) != 0;
  // Skipped, but it must be read to bring the cursor to the border fields.
  in.U8();
  // From the low end: four 4-bit styles, two 7-bit colour indexes at bits 16 and 23, then one bit
  // for each diagonal. A low byte of 0x21 means style 1 on the left and 2 on the right.
  uint32_t edges = in.U32();
  Borders& b = xf.cell.borders;
  b.left.style = BorderOf(edges & 0x0F);
  b.right.style = BorderOf((edges >> 4) & 0x0F);
  b.top.style = BorderOf((edges >> 8) & 0x0F);
  b.bottom.style = BorderOf((edges >> 12) & 0x0F);
  xf.leftColour = (edges >> 16) & 0x7F;
  xf.rightColour = (edges >> 23) & 0x7F;
  b.diagonalDown = (edges >> 30) & 0x01;
  b.diagonalUp = (edges >> 31) & 0x01;
  uint32_t more = in.U32();
  xf.topColour = more & 0x7F;
  xf.bottomColour = (more >> 7) & 0x7F;
  xf.diagonalColour = (more >> 14) & 0x7F;
  b.diagonal.style = BorderOf((more >> 21) & 0x0F);
  uint32_t pattern = (more >> 26) & 0x3F;
  xf.cell.fill.pattern =
      pattern <= uint32_t(Pattern::kGray0625) ? Pattern(pattern) : Pattern::kNone;
  uint16_t colours = in.U16();
  xf.foreColour = colours & 0x7F;
  xf.backColour = (colours >> 7) & 0x7F;
  return xf;
}

CellFormat ResolveXf(const RawXf& xf, const std::vector<Font>& fonts,
                     const std::string& numberFormat, const Palette& palette) {
  CellFormat f = xf.cell;
  f.numberFormat = numberFormat;
  // Font index 4 does not exist in the file: indices past it are one higher.
  size_t font = xf.font >= 4 ? xf.font - 1u : xf.font;
  if (font < fonts.size()) f.font = fonts[font];
  auto edge = [&palette](BorderEdge& e, uint16_t index) {
    // The index of an edge without a line is ignored, so that edge keeps its initial colour.
    if (e.style != BorderStyle::kNone) e.colour = palette.At(index);
  };
  edge(f.borders.left, xf.leftColour);
  edge(f.borders.right, xf.rightColour);
  edge(f.borders.top, xf.topColour);
  edge(f.borders.bottom, xf.bottomColour);
  edge(f.borders.diagonal, xf.diagonalColour);
  if (f.fill.pattern != Pattern::kNone) {
    f.fill.foreground = palette.At(xf.foreColour);
    f.fill.background = palette.At(xf.backColour);
  }
  return f;
}

std::string WriteXfRecord(const CellFormat& format, uint16_t fontIndex, uint16_t formatIndex,
                          bool style, Palette& palette) {
  const Alignment& a = format.alignment;
  const Borders& b = format.borders;
  auto colourOf = [&palette](const BorderEdge& e) {
    // An edge without a line writes 0 and does not ask the palette, so it cannot claim an entry.
    return e.style == BorderStyle::kNone ? 0u
                                         : uint32_t(palette.IndexOf(e.colour, kAutoForeground));
  };
  ByteWriter out;
  out.U16(fontIndex).U16(formatIndex);
  // For a style, 0xFFF4 sets the style bit 0x04 and fills the upper 12 bits, which means no
  // parent; a cell format gets parent 0.
  out.U16((format.protection.locked ? 0x01 : 0) | (format.protection.hidden ? 0x02 : 0) |
          (style ? 0xFFF4 : 0x0000));
  out.U8(uint32_t(a.horizontal) | (a.wrap ? 0x08 : 0) | VerticalCode(a.vertical) << 4);
  out.U8(uint32_t(a.rotation));
  // The indent has 4 bits; a larger number would run into the shrink bit, 0x10.
  out.U8(uint32_t(std::min(a.indent, 15)) | (a.shrink ? 0x10 : 0));
  out.U8(style ? 0 : 0xFC);  // a cell format states every attribute itself
  // Must mirror the bit positions in ReadXfRecord. The casts to uint32_t keep the shift by 31 out
  // of signed arithmetic.
  out.U32(uint32_t(b.left.style) | uint32_t(b.right.style) << 4 | uint32_t(b.top.style) << 8 |
          uint32_t(b.bottom.style) << 12 | colourOf(b.left) << 16 | colourOf(b.right) << 23 |
          uint32_t(b.diagonalDown) << 30 | uint32_t(b.diagonalUp) << 31);
  out.U32(colourOf(b.top) | colourOf(b.bottom) << 7 | colourOf(b.diagonal) << 14 |
          uint32_t(b.diagonal.style) << 21 | uint32_t(format.fill.pattern) << 26);
  bool filled = format.fill.pattern != Pattern::kNone;
  uint32_t fore =
      filled ? palette.IndexOf(format.fill.foreground, kAutoForeground) : kAutoForeground;
  uint32_t back =
      filled ? palette.IndexOf(format.fill.background, kAutoBackground) : kAutoBackground;
  // Two 7-bit indexes side by side: fore 10 and back 9 give 10 + 9 * 128 = 1162.
  out.U16(fore | back << 7);
  return out.Take();
}

}  // namespace tabrix::excel::xls
