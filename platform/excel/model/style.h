// Cell format records of the workbook model: number format code, font, fill, borders,
// alignment and protection, held in one table per workbook that cells point into by index.
// Colours are already resolved (theme and palette colours turned into RGB).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/excel/model/colour.h"

namespace tabrix::excel {

enum class Underline { kNone, kSingle, kDouble, kSingleAccounting, kDoubleAccounting };
enum class VerticalPosition { kBaseline, kSuperscript, kSubscript };

struct Font {
  std::string name = "Calibri";
  double size = 11;  // points
  bool bold = false;
  bool italic = false;
  bool strike = false;
  Underline underline = Underline::kNone;
  VerticalPosition position = VerticalPosition::kBaseline;
  Colour colour;       // automatic when the file gives none
  int family = 0;      // font family class of the file; 0 when absent
  int charset = -1;    // character set of the file; -1 when absent
  std::string scheme;  // "major"/"minor" theme font, empty when none
  bool operator==(const Font&) const = default;
};

enum class Pattern {
  kNone, kSolid, kMediumGray, kDarkGray, kLightGray, kDarkHorizontal, kDarkVertical, kDarkDown,
  kDarkUp, kDarkGrid, kDarkTrellis, kLightHorizontal, kLightVertical, kLightDown, kLightUp,
  kLightGrid, kLightTrellis, kGray125, kGray0625
};

struct Fill {
  Pattern pattern = Pattern::kNone;
  Colour foreground;  // the pattern colour; the cell colour of a solid fill
  Colour background;  // the colour behind the pattern
  bool operator==(const Fill&) const = default;
};

enum class BorderStyle {
  kNone, kThin, kMedium, kDashed, kDotted, kThick, kDouble, kHair, kMediumDashed, kDashDot,
  kMediumDashDot, kDashDotDot, kMediumDashDotDot, kSlantDashDot
};

struct BorderEdge {
  BorderStyle style = BorderStyle::kNone;
  Colour colour;  // meaningful only when style != kNone
  bool operator==(const BorderEdge&) const = default;
};

struct Borders {
  BorderEdge left, right, top, bottom;
  BorderEdge diagonal;        // drawn in the directions flagged below
  bool diagonalUp = false;    // bottom-left to top-right
  bool diagonalDown = false;  // top-left to bottom-right
  bool operator==(const Borders&) const = default;
};

enum class HorizontalAlignment {
  kGeneral, kLeft, kCenter, kRight, kFill, kJustify, kCenterContinuous, kDistributed
};
enum class VerticalAlignment { kBottom, kTop, kCenter, kJustify, kDistributed };

inline constexpr int kStackedRotation = 255;  // text stacked letter over letter

struct Alignment {
  HorizontalAlignment horizontal = HorizontalAlignment::kGeneral;
  VerticalAlignment vertical = VerticalAlignment::kBottom;
  int indent = 0;    // indent levels
  int rotation = 0;  // 0-90 counter-clockwise, 91-180 clockwise (90 + degrees), 255 stacked
  bool wrap = false;
  bool shrink = false;
  bool operator==(const Alignment&) const = default;
};

struct Protection {
  bool locked = true;
  bool hidden = false;
  bool operator==(const Protection&) const = default;
};

struct CellFormat {
  std::string numberFormat = "General";  // the format code as the file spells it
  Font font;
  Fill fill;
  Borders borders;
  Alignment alignment;
  Protection protection;
  bool operator==(const CellFormat&) const = default;
};

// A hash of every field of a format, so that equal formats hash alike.
size_t HashCellFormat(const CellFormat& format);

// The workbook's cell formats. Index 0 always exists and is the default format. Formats past
// index 0 never change once added, so Intern finds them through a hash index; the default may be
// changed through Default() at any time and is compared directly.
class StyleTable {
 public:
  StyleTable() : formats_(1) {}
  size_t Size() const { return formats_.size(); }
  const CellFormat& At(size_t index) const;  // index 0 when out of range
  CellFormat& Default() { return formats_[0]; }
  // Appends a format (even when an equal one exists) and returns its index.
  uint32_t Add(const CellFormat& format);
  // Returns the index of an equal format, adding it when there is none.
  uint32_t Intern(const CellFormat& format);
  void Clear();
  const std::vector<CellFormat>& All() const { return formats_; }

 private:
  std::vector<CellFormat> formats_;
  // Hash of a format to the indices (1 and up, ascending) of the formats with that hash.
  std::unordered_map<size_t, std::vector<uint32_t>> byHash_;
};

}  // namespace tabrix::excel
