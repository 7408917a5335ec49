// Tables between the model's enumerations and the application's constants.
#include "platform/excel/object_model/enums.h"

#include <array>
#include <utility>
#include <vector>

namespace tabrix::excel::om {
namespace {

// Translates the model's enumeration values to the application's numbers and back. Plain
// properties use tables of pairs: Lookup scans by model value and takes a fallback, Reverse scans
// by number and yields nullopt when no row fits. A border style needs two numbers and a chart type
// a whole set of fields, so these have row types and searches of their own. ChartTypeValue reduces
// a chart to a ChartLook and seeks an equal row; ApplyChartType finds the row by number and copies
// it into the chart.
template <class E, size_t N>
long Lookup(const std::array<std::pair<E, long>, N>& table, E key, long fallback) {
  for (const auto& [model, value] : table) {
    if (model == key) return value;
  }
  return fallback;
}

// The first row holding the number wins, so a table must list each number once for a model value
// to survive the trip out and back.
template <class E, size_t N>
std::optional<E> Reverse(const std::array<std::pair<E, long>, N>& table, long value) {
  for (const auto& [model, v] : table) {
    if (v == value) return model;
  }
  return std::nullopt;
}

// The count in the type has to match the rows. A count too large would leave zero-filled rows at
// the end, and Reverse would then accept 0 as a valid number.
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

// Shares -4108, -4130 and -4117 with kHorizontal but maps them to another enumeration, so the two
// axes need separate tables.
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

// One model border style as the pair of numbers that names it. Neither number is enough alone:
// line style 1 covers four weights, and xlMedium occurs under five line styles.
struct BorderLook {
  BorderStyle style;
  long lineStyle;
  long weight;
};

// Each pair of line style and weight occurs once, so an exact match in BorderStyleFrom is
// unambiguous. BorderStyle::kNone has no row and is handled by the functions themselves.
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

// Swaps the outer two bytes, keeps the middle one and drops anything above 24 bits: 0xFF8000
// becomes 0x0080FF.
uint32_t ToBgr(uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
// The swap is its own inverse, so one function serves both directions.
uint32_t FromBgr(uint32_t bgr) { return ToBgr(bgr); }

// The rgb stored in an automatic colour is ignored, whatever it holds.
double FontColourValue(const Colour& colour) { return colour.automatic ? 0 : ToBgr(colour.rgb); }

long HorizontalValue(HorizontalAlignment h) { return Lookup(kHorizontal, h, 1); }
std::optional<HorizontalAlignment> HorizontalFrom(long value) { return Reverse(kHorizontal, value); }
// A value without a row reads as -4107, the number of bottom alignment.
long VerticalValue(VerticalAlignment v) { return Lookup(kVertical, v, -4107); }
std::optional<VerticalAlignment> VerticalFrom(long value) { return Reverse(kVertical, value); }

long OrientationValue(int rotation) {
  // The named cases come before the arithmetic: without them 90 would come out as 90 and 180 as
  // -90 instead of their constants.
  if (rotation == kStackedRotation) return xlVertical;
  if (rotation == 0) return xlHorizontal;
  if (rotation == 90) return xlUpward;
  if (rotation == 180) return xlDownward;
  // Downward angles are stored above 90 and reported as negative: 135 gives -(135 - 90) = -45.
  if (rotation > 90 && rotation <= 180) return -(rotation - 90);
  return rotation;
}

std::optional<int> RotationFrom(long orientation) {
  switch (orientation) {
    case xlVertical: return kStackedRotation;
    case xlHorizontal: return 0;
    case xlUpward: return 90;
    case xlDownward: return 180;
    default: break;
  }
  // The four constants lie outside -90 to 90, so they must be matched before this range check
  // rejects them.
  if (orientation < -90 || orientation > 90) return std::nullopt;
  // Undoes OrientationValue: -45 gives 90 + 45 = 135. Plain 90 and -90 are accepted too and give
  // the same rotations as xlUpward and xlDownward.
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
  // xlAutomatic has no row in kPattern, so it is caught before the scan. It reads back as 1, the
  // number of a solid pattern.
  if (value == xlAutomatic) return Pattern::kSolid;
  return Reverse(kPattern, value);
}

long LineStyleValue(BorderStyle style) {
  for (const BorderLook& look : kBorderLooks) {
    if (look.style == style) return look.lineStyle;
  }
  // Reached by BorderStyle::kNone, which has no row.
  return xlNone;
}

long WeightValue(BorderStyle style) {
  for (const BorderLook& look : kBorderLooks) {
    if (look.style == style) return look.weight;
  }
  return xlThin;
}

std::optional<BorderStyle> BorderStyleFrom(long lineStyle, long weight) {
  // The weight is ignored when there is no line.
  if (lineStyle == xlNone) return BorderStyle::kNone;
  // Double and slanted lines exist in one weight each, neither of them xlThin. Matching them by
  // line style alone lets other weights through, which both searches below would miss.
  if (lineStyle == -4119) return BorderStyle::kDouble;
  if (lineStyle == 13) return BorderStyle::kSlantDashDot;
  for (const BorderLook& look : kBorderLooks) {
    if (look.lineStyle == lineStyle && look.weight == weight) return look.style;
  }
  // A weight the line style has no variant for keeps the line style at its thin weight.
  for (const BorderLook& look : kBorderLooks) {
    // For example, line style 4 with xlThick has no exact row and ends as kDashDot.
    if (look.lineStyle == lineStyle && look.weight == xlThin) return look.style;
  }
  // Only a line style that no row knows gets here; an odd weight alone is not refused.
  return std::nullopt;
}

long VisibilityValue(SheetVisibility v) { return Lookup(kVisibility, v, -1); }
std::optional<SheetVisibility> VisibilityFrom(long value) {
  // The table holds -1 for visible, so a caller's 1 needs this case of its own.
  if (value == 1) return SheetVisibility::kVisible;  // True
  return Reverse(kVisibility, value);
}

namespace {

// What tells the chart types apart. Fields that do not matter for a kind keep their defaults.
struct ChartLook {
  // Not part of the look itself: ChartTypeValue sets it to 0 before comparing, as LookOf leaves it
  // 0.
  long type = 0;
  ChartKind kind = ChartKind::kBar;
  BarDirection direction = BarDirection::kColumn;
  ChartGrouping grouping = ChartGrouping::kStandard;
  bool threeD = false;
  bool markers = true;  // line and radar charts; scatter charts with lines
  bool lines = true;    // scatter charts
  bool smooth = false;  // scatter charts with lines
  bool filled = false;  // radar charts
  bool exploded = false;
  bool barOfPie = false;
  bool bubble3D = false;
  bool wireframe = false;
  bool upDownBars = false;
  BarShape shape = BarShape::kBox;
  // Compares every field, so a field that has no meaning for a kind must hold the same default in
  // the table row and in the result of LookOf.
  bool operator==(const ChartLook&) const = default;
};

constexpr ChartGrouping kStd = ChartGrouping::kStandard;
constexpr ChartGrouping kClu = ChartGrouping::kClustered;
constexpr ChartGrouping kSta = ChartGrouping::kStacked;
constexpr ChartGrouping kPct = ChartGrouping::kPercentStacked;
constexpr BarDirection kCol = BarDirection::kColumn;
constexpr BarDirection kBarD = BarDirection::kBar;

void AddBarLooks(std::vector<ChartLook>& looks) {
  using K = ChartKind;
  for (BarDirection d : {kCol, kBarD}) {
    // Each base number is the clustered type, with stacked and 100% following it: flat columns
    // take 51 to 53, deep columns 54 to 56, flat bars 57 to 59 and deep bars 60 to 62.
    long flat = d == kCol ? 51 : 57, deep = d == kCol ? 54 : 60;
    for (ChartGrouping g : {kClu, kSta, kPct}) {
      long step = g == kClu ? 0 : g == kSta ? 1 : 2;
      looks.push_back({.type = flat + step, .kind = K::kBar, .direction = d, .grouping = g});
      looks.push_back(
          {.type = deep + step, .kind = K::kBar, .direction = d, .grouping = g, .threeD = true});
    }
  }
  looks.push_back({.type = -4100, .kind = K::kBar, .grouping = kStd, .threeD = true});
  // Cylinders from 92, cones from 99, pyramids from 106: columns clustered, stacked and 100%,
  // bars the same, then the 3-D column.
  const std::pair<BarShape, long> kShaped[] = {
      {BarShape::kCylinder, 92}, {BarShape::kCone, 99}, {BarShape::kPyramid, 106}};
  for (auto [shape, first] : kShaped) {
    for (long step = 0; step < 6; ++step) {
      // The remainder picks the grouping and the half picks the direction. For cones, step 4 is
      // type 103: 4 % 3 = 1 gives stacked, and 4 >= 3 gives bars.
      ChartGrouping g = step % 3 == 0 ? kClu : step % 3 == 1 ? kSta : kPct;
      BarDirection d = step < 3 ? kCol : kBarD;
      looks.push_back({.type = first + step,
                       .kind = K::kBar,
                       .direction = d,
                       .grouping = g,
                       .threeD = true,
                       .shape = shape});
    }
    looks.push_back(
        {.type = first + 6, .kind = K::kBar, .grouping = kStd, .threeD = true, .shape = shape});
  }
}

const std::vector<ChartLook>& ChartLooks() {
  using K = ChartKind;
  // Built on the first call and shared by later ones, so callers must copy a row before changing
  // it.
  static const std::vector<ChartLook> looks = [] {
    std::vector<ChartLook> v;
    AddBarLooks(v);
    v.insert(v.end(), {
        {.type = 4, .kind = K::kLine, .markers = false},
        {.type = 63, .kind = K::kLine, .grouping = kSta, .markers = false},
        {.type = 64, .kind = K::kLine, .grouping = kPct, .markers = false},
        {.type = 65, .kind = K::kLine},
        {.type = 66, .kind = K::kLine, .grouping = kSta},
        {.type = 67, .kind = K::kLine, .grouping = kPct},
        {.type = -4101, .kind = K::kLine, .threeD = true},
        {.type = 5, .kind = K::kPie},
        {.type = 69, .kind = K::kPie, .exploded = true},
        {.type = -4102, .kind = K::kPie, .threeD = true},
        {.type = 70, .kind = K::kPie, .threeD = true, .exploded = true},
        {.type = 68, .kind = K::kOfPie},
        {.type = 71, .kind = K::kOfPie, .barOfPie = true},
        {.type = -4120, .kind = K::kDoughnut},
        {.type = 80, .kind = K::kDoughnut, .exploded = true},
        {.type = 1, .kind = K::kArea},
        {.type = 76, .kind = K::kArea, .grouping = kSta},
        {.type = 77, .kind = K::kArea, .grouping = kPct},
        {.type = -4098, .kind = K::kArea, .threeD = true},
        {.type = 78, .kind = K::kArea, .grouping = kSta, .threeD = true},
        {.type = 79, .kind = K::kArea, .grouping = kPct, .threeD = true},
        {.type = -4169, .kind = K::kScatter, .lines = false},
        {.type = 74, .kind = K::kScatter},
        {.type = 75, .kind = K::kScatter, .markers = false},
        {.type = 72, .kind = K::kScatter, .smooth = true},
        {.type = 73, .kind = K::kScatter, .markers = false, .smooth = true},
        {.type = -4151, .kind = K::kRadar, .markers = false},
        {.type = 81, .kind = K::kRadar},
        {.type = 82, .kind = K::kRadar, .filled = true},
        {.type = 15, .kind = K::kBubble},
        {.type = 87, .kind = K::kBubble, .bubble3D = true},
        {.type = 88, .kind = K::kStock},
        {.type = 89, .kind = K::kStock, .upDownBars = true},
        {.type = 83, .kind = K::kSurface, .threeD = true},
        {.type = 84, .kind = K::kSurface, .threeD = true, .wireframe = true},
        {.type = 85, .kind = K::kSurface},
        {.type = 86, .kind = K::kSurface, .wireframe = true},
    });
    return v;
  }();
  return looks;
}

// Maps a grouping that the chart's kind does not distinguish to the one its table rows use, so
// that equality can succeed.
ChartGrouping GroupingOfLook(const Chart& chart) {
  if (chart.kind == ChartKind::kBar) {
    bool column3D = chart.threeD && chart.barDirection == kCol;
    // Only 3-D columns have a standard type; flat columns and all horizontal bars with that
    // grouping count as clustered.
    return chart.grouping == kStd && !column3D ? kClu : chart.grouping;
  }
  bool grouped = chart.kind == ChartKind::kLine || chart.kind == ChartKind::kArea;
  // The single 3-D line row is standard, so a stacked 3-D line also reads as -4101.
  if (!grouped || (chart.kind == ChartKind::kLine && chart.threeD)) return kStd;
  return chart.grouping == kClu ? kStd : chart.grouping;
}

// The look of a model chart, with only what its kind distinguishes.
ChartLook LookOf(const Chart& chart) {
  using K = ChartKind;
  ChartLook look{.kind = chart.kind, .grouping = GroupingOfLook(chart)};
  K kind = chart.kind;
  bool canBe3D = kind == K::kBar || kind == K::kLine || kind == K::kPie || kind == K::kArea ||
                 kind == K::kSurface;
  look.threeD = chart.threeD && canBe3D;
  if (kind == K::kBar) look.direction = chart.barDirection;
  if (kind == K::kBar && chart.threeD) look.shape = chart.barShape;
  look.filled = kind == K::kRadar && chart.radarStyle == "filled";
  // Elsewhere the flag stays at its default of true, as in the rows for 3-D lines and filled
  // radars.
  bool marked = (kind == K::kLine && !chart.threeD) || (kind == K::kRadar && !look.filled);
  if (marked) look.markers = chart.markers;
  if (kind == K::kScatter) {
    look.lines = chart.lines;
    // A scatter chart without lines counts as having markers, whatever its flag says, since its
    // one row is -4169 with markers on.
    look.markers = chart.markers || !chart.lines;
    look.smooth = chart.smooth && chart.lines;
  }
  look.exploded = (kind == K::kPie || kind == K::kDoughnut) && chart.exploded;
  look.barOfPie = kind == K::kOfPie && chart.barOfPie;
  look.bubble3D = kind == K::kBubble && chart.bubble3D;
  look.wireframe = kind == K::kSurface && chart.wireframe;
  look.upDownBars = kind == K::kStock && chart.upDownBars;
  return look;
}

}  // namespace

long ChartTypeValue(const Chart& chart) {
  ChartLook look = LookOf(chart);
  for (ChartLook candidate : ChartLooks()) {
    long type = candidate.type;
    // The candidate is a copy, so clearing its number leaves the shared table intact.
    candidate.type = 0;
    if (candidate == look) return type;
  }
  // A grouping the kind has no type for reads as the kind's first type of that form.
  for (ChartLook candidate : ChartLooks()) {
    long type = candidate.type;
    candidate.type = 0;
    // Copying the grouping over takes it out of the comparison; the order of the table then
    // decides which row wins.
    candidate.grouping = look.grouping;
    if (candidate == look) return type;
  }
  // The number of the flat clustered column, for a look that neither pass matches.
  return 51;
}

// Returns false and leaves the chart untouched when no row has the number. Otherwise it writes
// every look field, defaults included, so nothing from the former type lingers.
bool ApplyChartType(Chart& chart, long type) {
  for (const ChartLook& look : ChartLooks()) {
    if (look.type != type) continue;
    chart.kind = look.kind;
    chart.barDirection = look.direction;
    chart.grouping = look.grouping;
    chart.threeD = look.threeD;
    chart.markers = look.markers;
    chart.lines = look.lines;
    chart.smooth = look.smooth;
    chart.exploded = look.exploded;
    chart.barOfPie = look.barOfPie;
    chart.bubble3D = look.bubble3D;
    chart.wireframe = look.wireframe;
    chart.upDownBars = look.upDownBars;
    chart.barShape = look.shape;
    if (look.kind == ChartKind::kScatter) {
      chart.scatterStyle = look.smooth ? "smoothMarker" : "lineMarker";
    }
    // LookOf tells a filled radar by this string alone, so it has to follow the look. Both
    // unfilled radars get "marker" and differ in chart.markers.
    if (look.kind == ChartKind::kRadar) chart.radarStyle = look.filled ? "filled" : "marker";
    // Assigned for every kind, so a pie turned into a column chart loses the flag.
    chart.varyColors = look.kind == ChartKind::kPie || look.kind == ChartKind::kDoughnut;
    return true;
  }
  return false;
}

}  // namespace tabrix::excel::om
