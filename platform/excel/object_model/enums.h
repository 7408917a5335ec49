// The application's enumeration values and units beside the model's own: alignment,
// orientation, underline, patterns, border styles and weights, sheet visibility, colours in
// 0x00BBGGRR, chart types, page-setup codes. Each From function is the inverse of its To
// function; an unknown application value yields nullopt so the caller can refuse it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/excel/model/chart.h"
#include "platform/excel/model/page_setup.h"
#include "platform/excel/model/sheet.h"
#include "platform/excel/model/style.h"

namespace tabrix::excel::om {

inline constexpr long xlNone = -4142;
// SpecialCells: the kinds of cell, and the kinds of value (added together) of a constant or a
// formula's result.
inline constexpr long xlCellTypeConstants = 2;
inline constexpr long xlCellTypeFormulas = -4123;
inline constexpr long xlNumbers = 1;
inline constexpr long xlTextValues = 2;
inline constexpr long xlLogical = 4;
inline constexpr long xlErrors = 16;
inline constexpr long xlAutomatic = -4105;
inline constexpr long xlHorizontal = -4128;
inline constexpr long xlVertical = -4166;
inline constexpr long xlDownward = -4170;
inline constexpr long xlUpward = -4171;
inline constexpr long xlSheetVisible = -1;
inline constexpr long xlSheetHidden = 0;
inline constexpr long xlSheetVeryHidden = 2;
inline constexpr long xlRows = 1;
inline constexpr long xlColumns = 2;
inline constexpr long xlContinuous = 1;
inline constexpr long xlThin = 2;
inline constexpr long xlMedium = -4138;
inline constexpr long xlThick = 4;
inline constexpr long xlHairline = 1;
inline constexpr long xlPortrait = 1;
inline constexpr long xlLandscape = 2;
inline constexpr long xlDownThenOver = 1;
inline constexpr long xlOverThenDown = 2;
inline constexpr long xlPrintNoComments = -4142;
inline constexpr long xlPrintSheetEnd = 1;
inline constexpr long xlPrintInPlace = 16;

// Colours: the model's 0xRRGGBB against the application's 0x00BBGGRR.
uint32_t ToBgr(uint32_t rgb);
uint32_t FromBgr(uint32_t bgr);
// Font and border colours: automatic reads as black; fills read white when there is none.
double FontColourValue(const Colour& colour);

long HorizontalValue(HorizontalAlignment h);
std::optional<HorizontalAlignment> HorizontalFrom(long value);
long VerticalValue(VerticalAlignment v);
std::optional<VerticalAlignment> VerticalFrom(long value);
// The model's rotation (0-90 up, 91-180 down, 255 stacked) as Orientation, and back.
long OrientationValue(int rotation);
std::optional<int> RotationFrom(long orientation);
long UnderlineValue(Underline u);
std::optional<Underline> UnderlineFrom(long value);
long PatternValue(Pattern p);
std::optional<Pattern> PatternFrom(long value);
// Border LineStyle and Weight of a model edge style, and the style for a LineStyle and Weight.
long LineStyleValue(BorderStyle style);
long WeightValue(BorderStyle style);
std::optional<BorderStyle> BorderStyleFrom(long lineStyle, long weight);
long VisibilityValue(SheetVisibility v);
std::optional<SheetVisibility> VisibilityFrom(long value);
// The chart type constant of a model chart, and a chart set to the type of a constant.
long ChartTypeValue(const Chart& chart);
bool ApplyChartType(Chart& chart, long type);

}  // namespace tabrix::excel::om
