// Tables between the model's enumerations and the application's constants.
#include "platform/excel/object_model/enums.h"

#include <array>
#include <utility>

namespace tabrix::excel::om {
namespace {

// Translates model values into application constants and back by linear search over small
// constexpr tables, which hold no state and need no order of calls. A model value without a row
// gets the caller's fallback, while an application value without a row gives nullopt, or false
// from ApplyChartType, so bad input can be told apart. Rotation, borders and chart types do not
// pair off one to one and have their own functions, which settle the special values before any
// table search or arithmetic.
template <class E, size_t N>
long Lookup(const std::array<std::pair<E, long>, N>& table, E key, long fallback) {
  for (const auto& [model, value] : table) {
    if (model == key) return value;
  }
  return fallback;
}

// The first row with the value wins, so a constant listed twice in one table would read back as
// its earlier entry. Numbers may repeat across tables: -4108 is a centre in both alignment tables,
// which is why each property searches its own.
template <class E, size_t N>
std::optional<E> Reverse(const std::array<std::pair<E, long>, N>& table, long value) {
  for (const auto& [model, v] : table) {
    if (v == value) return model;
  }
  return std::nullopt;
}

constexpr std::array<std::pair<HorizontalAlignment, long>, 8> kHorizontal{{
    {HorizontalAlignment::kGeneral, 1},
    {HorizontalAlignment::kLeft, -4131},
    {HorizontalAlignment::kCenter, -4108},
    {HorizontalAlignment::kRight, -4152},
    {HorizontalAlignment::kFill, 5},
    {HorizontalAlignment::kJustify, -4130},
    {HorizontalAlignment::kCenterContinuous, 7},
    {HorizontalAlignment::kDistributed, -4117},
}};

constexpr std::array<std::pair<VerticalAlignment, long>, 5> kVertical{{
    {VerticalAlignment::kTop, -4160},
    {VerticalAlignment::kCenter, -4108},
    {VerticalAlignment::kBottom, -4107},
    {VerticalAlignment::kJustify, -4130},
    {VerticalAlignment::kDistributed, -4117},
}};

constexpr std::array<std::pair<Underline, long>, 5> kUnderline{{
    {Underline::kNone, -4142},
    {Underline::kSingle, 2},
    {Underline::kDouble, -4119},
    {Underline::kSingleAccounting, 4},
    {Underline::kDoubleAccounting, 5},
}};

constexpr std::array<std::pair<Pattern, long>, 19> kPattern{{
    {Pattern::kNone, -4142},         {Pattern::kSolid, 1},
    {Pattern::kMediumGray, -4125},   {Pattern::kDarkGray, -4126},
    {Pattern::kLightGray, -4124},    {Pattern::kDarkHorizontal, -4128},
    {Pattern::kDarkVertical, -4166}, {Pattern::kDarkDown, -4121},
    {Pattern::kDarkUp, -4162},       {Pattern::kDarkGrid, 9},
    {Pattern::kDarkTrellis, 10},     {Pattern::kLightHorizontal, 11},
    {Pattern::kLightVertical, 12},   {Pattern::kLightDown, 13},
    {Pattern::kLightUp, 14},         {Pattern::kLightGrid, 15},
    {Pattern::kLightTrellis, 16},    {Pattern::kGray125, 17},
    {Pattern::kGray0625, 18},
}};

// A model edge style corresponds to two application values, so a border row carries the LineStyle
// and the Weight together instead of a simple pair.
struct BorderLook {
  BorderStyle style;
  long lineStyle;
  long weight;
};

// LineStyle alone does not identify a row: 1 stands in four of them and only the weight separates
// thin, medium, thick and hair. BorderStyle::kNone has no row, so the functions that search here
// must deal with it themselves.
constexpr std::array<BorderLook, 13> kBorderLooks{{
    {BorderStyle::kThin, 1, xlThin},
    {BorderStyle::kMedium, 1, xlMedium},
    {BorderStyle::kThick, 1, xlThick},
    {BorderStyle::kHair, 1, xlHairline},
    {BorderStyle::kDashed, -4115, xlThin},
    {BorderStyle::kMediumDashed, -4115, xlMedium},
    {BorderStyle::kDotted, -4118, xlThin},
    {BorderStyle::kDouble, -4119, xlThick},
    {BorderStyle::kDashDot, 4, xlThin},
    {BorderStyle::kMediumDashDot, 4, xlMedium},
    {BorderStyle::kDashDotDot, 5, xlThin},
    {BorderStyle::kMediumDashDotDot, 5, xlMedium},
    {BorderStyle::kSlantDashDot, 13, xlMedium},
}};

constexpr std::array<std::pair<SheetVisibility, long>, 3> kVisibility{{
    {SheetVisibility::kVisible, -1},
    {SheetVisibility::kHidden, 0},
    {SheetVisibility::kVeryHidden, 2},
}};

}  // namespace

// Swaps the outer bytes and leaves green in place, so 0x112233 becomes 0x332211. Anything above
// the low 24 bits is dropped.
uint32_t ToBgr(uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
// Swapping the same two bytes again restores the order, so one function serves both directions.
uint32_t FromBgr(uint32_t bgr) { return ToBgr(bgr); }

double FontColourValue(const Colour& colour) { return colour.automatic ? 0 : ToBgr(colour.rgb); }

long HorizontalValue(HorizontalAlignment h) { return Lookup(kHorizontal, h, 1); }
std::optional<HorizontalAlignment> HorizontalFrom(long value) { return Reverse(kHorizontal, value); }
long VerticalValue(VerticalAlignment v) { return Lookup(kVertical, v, -4107); }
std::optional<VerticalAlignment> VerticalFrom(long value) { return Reverse(kVertical, value); }

// The quarter turns come back as named constants and not as degrees. Stacked text has to be caught
// as well, since its 255 is no angle and would otherwise leave through the last return unchanged.
long OrientationValue(int rotation) {
  if (rotation == kStackedRotation) return xlVertical;
  if (rotation == 0) return xlHorizontal;
  if (rotation == 90) return xlUpward;
  if (rotation == 180) return xlDownward;
  // Downward angles count from 91 in the model but are negative in the application: 120 becomes
  // -30. Upward ones such as 45 are the same number on both sides.
  if (rotation > 90 && rotation <= 180) return -(rotation - 90);
  return rotation;
}

// The named constants lie far outside -90 to 90, so they must be matched before the range check,
// which would refuse them.
std::optional<int> RotationFrom(long orientation) {
  switch (orientation) {
    case xlVertical: return kStackedRotation;
    case xlHorizontal: return 0;
    case xlUpward: return 90;
    case xlDownward: return 180;
    default: break;
  }
  if (orientation < -90 || orientation > 90) return std::nullopt;
  // Undoes the downward mapping, -30 giving 90 + 30 = 120. Plain 90 and -90 are accepted too and
  // give 90 and 180, which OrientationValue later reports as xlUpward and xlDownward.
  return orientation >= 0 ? int(orientation) : int(90 - orientation);
}

long UnderlineValue(Underline u) { return Lookup(kUnderline, u, -4142); }
std::optional<Underline> UnderlineFrom(long value) {
  if (value == 1) return Underline::kSingle;  // True, as Basic callers write it
  if (value == 0) return Underline::kNone;
  return Reverse(kUnderline, value);
}
long PatternValue(Pattern p) { return Lookup(kPattern, p, -4142); }
std::optional<Pattern> PatternFrom(long value) {
  // One-way: automatic is stored as a solid pattern, so it reads back as 1 and not as xlAutomatic.
  if (value == xlAutomatic) return Pattern::kSolid;
  return Reverse(kPattern, value);
}

long LineStyleValue(BorderStyle style) {
  for (const BorderLook& look : kBorderLooks) {
    if (look.style == style) return look.lineStyle;
  }
  // Reached for BorderStyle::kNone, which has no row. WeightValue answers xlThin in the same case,
  // so an absent edge still reports a weight.
  return xlNone;
}

long WeightValue(BorderStyle style) {
  for (const BorderLook& look : kBorderLooks) {
    if (look.style == style) return look.weight;
  }
  return xlThin;
}

// The weight counts only where a line style comes in several weights. Double and slanted dash-dot
// have a single row each, neither of them thin, so they are settled before the searches; otherwise
// a double line asked for with xlThin would match no row in either pass.
std::optional<BorderStyle> BorderStyleFrom(long lineStyle, long weight) {
  if (lineStyle == xlNone) return BorderStyle::kNone;
  if (lineStyle == -4119) return BorderStyle::kDouble;
  if (lineStyle == 13) return BorderStyle::kSlantDashDot;
  for (const BorderLook& look : kBorderLooks) {
    if (look.lineStyle == lineStyle && look.weight == weight) return look.style;
  }
  // A weight the line style has no variant for keeps the line style at its thin weight.
  for (const BorderLook& look : kBorderLooks) {
    // For example, -4115 with xlThick has no row of its own and becomes kDashed, while a line
    // style absent from the table falls through to nullopt.
    if (look.lineStyle == lineStyle && look.weight == xlThin) return look.style;
  }
  return std::nullopt;
}

long VisibilityValue(SheetVisibility v) { return Lookup(kVisibility, v, -1); }
std::optional<SheetVisibility> VisibilityFrom(long value) {
  if (value == 1) return SheetVisibility::kVisible;  // True
  return Reverse(kVisibility, value);
}

namespace {

// One row per chart type constant, used in both directions: ChartTypeValue searches by the model
// fields and ApplyChartType by the constant. Kinds without a direction or grouping of their own
// carry kCol and kStd as fillers.
struct ChartLook {
  long type;
  ChartKind kind;
  BarDirection direction;
  ChartGrouping grouping;
  bool threeD;
  const char* style;  // scatter or radar style; "" when it does not matter
};

constexpr ChartGrouping kStd = ChartGrouping::kStandard;
constexpr ChartGrouping kClu = ChartGrouping::kClustered;
constexpr ChartGrouping kSta = ChartGrouping::kStacked;
constexpr ChartGrouping kPct = ChartGrouping::kPercentStacked;
constexpr BarDirection kCol = BarDirection::kColumn;
constexpr BarDirection kBarD = BarDirection::kBar;

// The first entry of a (kind, direction, grouping, 3-D, style) wins when reading a model chart.
constexpr std::array<ChartLook, 33> kChartLooks{{
    {51, ChartKind::kBar, kCol, kClu, false, ""},   {52, ChartKind::kBar, kCol, kSta, false, ""},
    {53, ChartKind::kBar, kCol, kPct, false, ""},   {54, ChartKind::kBar, kCol, kClu, true, ""},
    {55, ChartKind::kBar, kCol, kSta, true, ""},    {56, ChartKind::kBar, kCol, kPct, true, ""},
    {-4100, ChartKind::kBar, kCol, kStd, true, ""}, {57, ChartKind::kBar, kBarD, kClu, false, ""},
    {58, ChartKind::kBar, kBarD, kSta, false, ""},  {59, ChartKind::kBar, kBarD, kPct, false, ""},
    {60, ChartKind::kBar, kBarD, kClu, true, ""},   {61, ChartKind::kBar, kBarD, kSta, true, ""},
    {62, ChartKind::kBar, kBarD, kPct, true, ""},   {4, ChartKind::kLine, kCol, kStd, false, ""},
    {63, ChartKind::kLine, kCol, kSta, false, ""},  {64, ChartKind::kLine, kCol, kPct, false, ""},
    {-4101, ChartKind::kLine, kCol, kStd, true, ""}, {5, ChartKind::kPie, kCol, kStd, false, ""},
    {-4102, ChartKind::kPie, kCol, kStd, true, ""}, {68, ChartKind::kOfPie, kCol, kStd, false, ""},
    {1, ChartKind::kArea, kCol, kStd, false, ""},   {76, ChartKind::kArea, kCol, kSta, false, ""},
    {77, ChartKind::kArea, kCol, kPct, false, ""},  {-4098, ChartKind::kArea, kCol, kStd, true, ""},
    {-4169, ChartKind::kScatter, kCol, kStd, false, "lineMarker"},
    {72, ChartKind::kScatter, kCol, kStd, false, "smoothMarker"},
    {75, ChartKind::kScatter, kCol, kStd, false, "line"},
    {-4120, ChartKind::kDoughnut, kCol, kStd, false, ""},
    {-4151, ChartKind::kRadar, kCol, kStd, false, "standard"},
    {81, ChartKind::kRadar, kCol, kStd, false, "marker"},
    {82, ChartKind::kRadar, kCol, kStd, false, "filled"},
    {15, ChartKind::kBubble, kCol, kStd, false, ""},
    {88, ChartKind::kStock, kCol, kStd, false, ""},
}};

bool Matches(const ChartLook& look, const Chart& chart, bool exactGrouping) {
  if (look.kind != chart.kind || look.threeD != chart.threeD) return false;
  // Direction is compared for bar charts only. Other rows hold the filler kCol, and a leftover
  // kBar in a line or pie chart must not stop them from matching.
  if (chart.kind == ChartKind::kBar && look.direction != chart.barDirection) return false;
  if (exactGrouping && look.grouping != chart.grouping) return false;
  const std::string& style = chart.kind == ChartKind::kScatter ? chart.scatterStyle : chart.radarStyle;
  // A row with an empty style accepts any, so it does not matter that style refers to radarStyle
  // for kinds other than scatter and radar.
  if (*look.style != '\0' && exactGrouping && style != look.style) return false;
  return true;
}

}  // namespace

// Combinations without a row of their own are answered first: surface charts, the scatter styles
// "smooth" and "marker", and flat bars with standard grouping, which report the clustered type 51
// or 57.
long ChartTypeValue(const Chart& chart) {
  if (chart.kind == ChartKind::kSurface) return chart.threeD ? 83 : 85;
  if (chart.kind == ChartKind::kScatter && chart.scatterStyle == "smooth") return 73;
  if (chart.kind == ChartKind::kScatter && chart.scatterStyle == "marker") return -4169;
  if (chart.kind == ChartKind::kBar && chart.grouping == ChartGrouping::kStandard && !chart.threeD)
    return chart.barDirection == kCol ? 51 : 57;
  for (const ChartLook& look : kChartLooks) {
    if (Matches(look, chart, true)) return look.type;
  }
  // The second pass ignores grouping and style, so a flat pie left with stacked grouping still
  // yields 5, and a scatter chart with an unlisted style yields -4169, the first scatter row.
  for (const ChartLook& look : kChartLooks) {
    if (Matches(look, chart, false)) return look.type;
  }
  // Left for kinds that have no row with the chart's 3-D flag, such as a doughnut with threeD set.
  return 51;
}

// Returns false for an unknown constant before anything is written, so the chart keeps its old
// type.
bool ApplyChartType(Chart& chart, long type) {
  if (type == 83 || type == 85) {
    chart.kind = ChartKind::kSurface;
    chart.threeD = type == 83;
    return true;
  }
  if (type == 73 || type == 74) {
    chart.kind = ChartKind::kScatter;
    chart.scatterStyle = type == 73 ? "smooth" : "lineMarker";
    chart.threeD = false;
    return true;
  }
  for (const ChartLook& look : kChartLooks) {
    if (look.type != type) continue;
    // The whole row is copied, fillers included, so turning a stacked bar chart into a pie also
    // resets its direction to column and its grouping to standard.
    chart.kind = look.kind;
    chart.barDirection = look.direction;
    chart.grouping = look.grouping;
    chart.threeD = look.threeD;
    // Each style string is written only for its own kind, so a chart that moves from scatter to
    // radar keeps its scatterStyle.
    if (look.kind == ChartKind::kScatter) chart.scatterStyle = look.style;
    if (look.kind == ChartKind::kRadar) chart.radarStyle = look.style;
    chart.varyColors = look.kind == ChartKind::kPie || look.kind == ChartKind::kDoughnut;
    return true;
  }
  return false;
}

}  // namespace tabrix::excel::om
