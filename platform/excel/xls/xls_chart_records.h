// Record types of a chart substream, shared by its reader and writer.
#pragma once

#include <cstdint>

namespace tabrix::excel::xls::ct {

inline constexpr uint16_t kUnits = 0x1001, kChart = 0x1002, kSeries = 0x1003, kDataFormat = 0x1006;
inline constexpr uint16_t kLineFormat = 0x1007, kMarkerFormat = 0x1009, kAreaFormat = 0x100A,
                          kPieFormat = 0x100B;
inline constexpr uint16_t kSeriesText = 0x100D, kChartFormat = 0x1014, kLegend = 0x1015;
inline constexpr uint16_t kBar = 0x1017, kLine = 0x1018, kPie = 0x1019, kArea = 0x101A,
                          kScatter = 0x101B;
inline constexpr uint16_t kAxis = 0x101D, kTick = 0x101E, kValueRange = 0x101F,
                          kCatSerRange = 0x1020;
inline constexpr uint16_t kAxisLine = 0x1021, kText = 0x1025, kFontX = 0x1026, kObjectLink = 0x1027;
inline constexpr uint16_t kFrame = 0x1032, kBegin = 0x1033, kEnd = 0x1034, kPlotArea = 0x1035;
inline constexpr uint16_t kChart3d = 0x103A, kDropBar = 0x103D, kRadar = 0x103E, kSurface = 0x103F;
inline constexpr uint16_t kRadarArea = 0x1040, kAxisParent = 0x1041, kShtProps = 0x1044,
                          kSerToCrt = 0x1045;
inline constexpr uint16_t kAxesUsed = 0x1046, kPos = 0x104F, kAi = 0x1051, kSerFmt = 0x105D;
inline constexpr uint16_t kBopPop = 0x1061, kAxcExt = 0x1062, kSiIndex = 0x1065;

// What a SIINDEX record's cells after it hold: the values, the categories of the series.
inline constexpr uint16_t kValuesData = 1, kCategoriesData = 2;

}  // namespace tabrix::excel::xls::ct
