// The chart substream of a binary workbook: the chart type of its first chart group with its
// direction, stacking and variant, the series with their name, category and value references
// as SERIES formulas state them, the title and the legend.
#pragma once

#include "platform/excel/model/chart.h"
#include "platform/excel/xls/biff_record.h"
#include "platform/excel/xls/xls_read_state.h"

namespace tabrix::excel::xls {

// Reads the records of a chart substream whose BOF the reader has just passed, up to and
// including its EOF. The chart's frame size (in EMU) is the one the substream states.
Chart ReadChartStream(RecordReader& records, ReadState& state);

}  // namespace tabrix::excel::xls
