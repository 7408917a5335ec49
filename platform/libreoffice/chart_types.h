// A chart's type in the application's numbering (xlColumnClustered 51, xlLine 4, ...), read
// from and written to the office's diagram: its kind and its stacked, percent, 3-D, direction,
// marker, line and spline settings.
#pragma once

#include <com/sun/star/chart/XChartDocument.hpp>

#include "platform/libreoffice/uno.h"

namespace lo {

// The application's type of the chart; a look it has no number for reads as a clustered column.
long ChartTypeOf(const Reference<css::chart::XChartDocument>& chart);
// Gives the chart the look of type; false (and nothing changes) for a type the office cannot draw.
bool SetChartType(const Reference<css::chart::XChartDocument>& chart, long type);

}  // namespace lo
