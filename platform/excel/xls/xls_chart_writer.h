// The chart substream of a chart: what the chart reader takes (type and variant, series with
// their references, title, legend, the frame's size) and the axes and frames a reader expects
// to draw it.
#pragma once

#include <string>

#include "platform/excel/model/chart.h"
#include "platform/excel/xls/xls_write_state.h"

namespace tabrix::excel::xls {

// The substream from its BOF to its EOF, for a chart sheet or a chart embedded in a worksheet.
std::string WriteChartStream(WriteState& state, const Chart& chart);

}  // namespace tabrix::excel::xls
