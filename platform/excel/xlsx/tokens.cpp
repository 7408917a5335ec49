// Token tables of the file format.
#include "platform/excel/xlsx/tokens.h"

#include <array>
#include <utility>

namespace tabrix::excel {
namespace {

// Translates between enumeration values and their spellings in the file by a linear search through
// small constant tables, where each row pairs one value with one token. One table serves both
// directions, so a row added once is written and read alike. A miss when writing gives the first
// row's token; a miss when reading gives the fallback the caller passes in. Page order,
// orientation and printed comments are spelled by conditionals and only for writing. Built-in
// number formats are looked up by id or by code, and a miss there is reported as nullopt, not
// covered by a default.
template <typename E, size_t N>
std::string_view ToToken(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
  for (const auto& [e, token] : table) {
    if (e == value) return token;
  }
  // A value without a row is written as the first row's token, so the order of rows matters: the
  // neutral default has to stay in front.
  return table[0].second;
}

// The comparison is exact and case-sensitive: "Solid" does not match "solid" and yields the
// fallback. No error is raised, so a caller cannot tell an unknown token from the one that names
// the fallback.
template <typename E, size_t N>
E FromToken(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view token, E fallback) {
  for (const auto& [e, t] : table) {
    if (t == token) return e;
  }
  return fallback;
}

// The row count is part of the type. A row too many fails to compile, but a row too few leaves a
// last entry of value zero with an empty token, which an empty string would then match. Change the
// count together with the rows.
constexpr std::array<std::pair<Pattern, std::string_view>, 19> kPatterns{{
    {Pattern::kNone, "none"}, {Pattern::kSolid, "solid"}, {Pattern::kMediumGray, "mediumGray"},
    {Pattern::kDarkGray, "darkGray"}, {Pattern::kLightGray, "lightGray"}, {Pattern::kDarkHorizontal, "darkHorizontal"},
    {Pattern::kDarkVertical, "darkVertical"}, {Pattern::kDarkDown, "darkDown"}, {Pattern::kDarkUp, "darkUp"},
    {Pattern::kDarkGrid, "darkGrid"}, {Pattern::kDarkTrellis, "darkTrellis"}, {Pattern::kLightHorizontal, "lightHorizontal"},
    {Pattern::kLightVertical, "lightVertical"}, {Pattern::kLightDown, "lightDown"}, {Pattern::kLightUp, "lightUp"},
    {Pattern::kLightGrid, "lightGrid"}, {Pattern::kLightTrellis, "lightTrellis"}, {Pattern::kGray125, "gray125"},
    {Pattern::kGray0625, "gray0625"}}};

constexpr std::array<std::pair<BorderStyle, std::string_view>, 14> kBorderStyles{{
    {BorderStyle::kNone, "none"}, {BorderStyle::kThin, "thin"}, {BorderStyle::kMedium, "medium"},
    {BorderStyle::kDashed, "dashed"}, {BorderStyle::kDotted, "dotted"}, {BorderStyle::kThick, "thick"},
    {BorderStyle::kDouble, "double"}, {BorderStyle::kHair, "hair"}, {BorderStyle::kMediumDashed, "mediumDashed"},
    {BorderStyle::kDashDot, "dashDot"}, {BorderStyle::kMediumDashDot, "mediumDashDot"},
    {BorderStyle::kDashDotDot, "dashDotDot"}, {BorderStyle::kMediumDashDotDot, "mediumDashDotDot"},
    {BorderStyle::kSlantDashDot, "slantDashDot"}}};

constexpr std::array<std::pair<HorizontalAlignment, std::string_view>, 8> kHorizontal{{
    {HorizontalAlignment::kGeneral, "general"}, {HorizontalAlignment::kLeft, "left"},
    {HorizontalAlignment::kCenter, "center"}, {HorizontalAlignment::kRight, "right"},
    {HorizontalAlignment::kFill, "fill"}, {HorizontalAlignment::kJustify, "justify"},
    {HorizontalAlignment::kCenterContinuous, "centerContinuous"}, {HorizontalAlignment::kDistributed, "distributed"}}};

constexpr std::array<std::pair<VerticalAlignment, std::string_view>, 5> kVertical{{
    {VerticalAlignment::kBottom, "bottom"}, {VerticalAlignment::kTop, "top"}, {VerticalAlignment::kCenter, "center"},
    {VerticalAlignment::kJustify, "justify"}, {VerticalAlignment::kDistributed, "distributed"}}};

constexpr std::array<std::pair<Underline, std::string_view>, 5> kUnderlines{{
    {Underline::kNone, "none"}, {Underline::kSingle, "single"}, {Underline::kDouble, "double"},
    {Underline::kSingleAccounting, "singleAccounting"}, {Underline::kDoubleAccounting, "doubleAccounting"}}};

constexpr std::array<std::pair<ChartGrouping, std::string_view>, 4> kGroupings{{
    {ChartGrouping::kStandard, "standard"}, {ChartGrouping::kClustered, "clustered"},
    {ChartGrouping::kStacked, "stacked"}, {ChartGrouping::kPercentStacked, "percentStacked"}}};

// Built-in number formats with a fixed code (ids 14-22 follow the en-US locale).
constexpr std::array<std::pair<int, std::string_view>, 28> kBuiltinFormats{{
    {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"}, {10, "0.00%"},
    {11, "0.00E+00"}, {12, "# ?/?"}, {13, "# ?\?/??"}, {14, "m/d/yyyy"}, {15, "d-mmm-yy"}, {16, "d-mmm"},
    {17, "mmm-yy"}, {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"}, {20, "h:mm"}, {21, "h:mm:ss"},
    {22, "m/d/yyyy h:mm"}, {37, "#,##0 ;(#,##0)"}, {38, "#,##0 ;[Red](#,##0)"}, {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"}, {45, "mm:ss"}, {46, "[h]:mm:ss"}, {47, "mmss.0"}, {48, "##0.0E+0"},
    {49, "@"}}};

}  // namespace

std::string_view PatternToken(Pattern value) { return ToToken(kPatterns, value); }
Pattern PatternFromToken(std::string_view token) { return FromToken(kPatterns, token, Pattern::kNone); }
std::string_view BorderStyleToken(BorderStyle value) { return ToToken(kBorderStyles, value); }
BorderStyle BorderStyleFromToken(std::string_view token) { return FromToken(kBorderStyles, token, BorderStyle::kNone); }
std::string_view HorizontalToken(HorizontalAlignment value) { return ToToken(kHorizontal, value); }
HorizontalAlignment HorizontalFromToken(std::string_view token) {
  return FromToken(kHorizontal, token, HorizontalAlignment::kGeneral);
}
std::string_view VerticalToken(VerticalAlignment value) { return ToToken(kVertical, value); }
// Bottom is the file format's default for vertical alignment, so an empty or unknown token ends
// there.
VerticalAlignment VerticalFromToken(std::string_view token) { return FromToken(kVertical, token, VerticalAlignment::kBottom); }
std::string_view UnderlineToken(Underline value) { return ToToken(kUnderlines, value); }
Underline UnderlineFromToken(std::string_view token) {
  // A <u/> element without a val attribute means a single underline. The fallback below is also
  // kSingle, so a kind not in the table still shows as underlined; only the token "none" gives
  // kNone.
  if (token.empty()) return Underline::kSingle;
  return FromToken(kUnderlines, token, Underline::kSingle);
}
std::string_view GroupingToken(ChartGrouping value) { return ToToken(kGroupings, value); }
ChartGrouping GroupingFromToken(std::string_view token) { return FromToken(kGroupings, token, ChartGrouping::kStandard); }

std::string_view PageOrderToken(PageOrder value) {
  return value == PageOrder::kOverThenDown ? "overThenDown" : "downThenOver";
}
// A value other than the two named here is written as "default".
std::string_view OrientationToken(Orientation value) {
  return value == Orientation::kLandscape ? "landscape" : value == Orientation::kPortrait ? "portrait" : "default";
}
std::string_view PrintCommentsToken(PrintComments value) {
  return value == PrintComments::kAtEnd ? "atEnd" : value == PrintComments::kAsDisplayed ? "asDisplayed" : "none";
}

// Id 14 gives "m/d/yyyy"; id 5 has no row and gives nullopt.
std::optional<std::string> BuiltinNumberFormat(int id) {
  for (const auto& [builtin, code] : kBuiltinFormats) {
    if (builtin == id) return std::string(code);
  }
  return std::nullopt;
}

// The text must match to the character: "0.00" gives 2, "0.000" gives nullopt. Id 0 ("General") is
// a valid result, so test the optional itself, not whether the number is zero. No code occurs
// twice in the table, so the first hit is the only one.
std::optional<int> BuiltinNumberFormatId(const std::string& code) {
  for (const auto& [builtin, c] : kBuiltinFormats) {
    if (c == code) return builtin;
  }
  return std::nullopt;
}

}  // namespace tabrix::excel
