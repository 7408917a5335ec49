// A chart of the office as the application's Chart: its type, the orientation of its data
// (PlotBy), its title and legend, and its series (SeriesCollection, Series with the name, the
// SERIES formula in A1 and R1C1 form and the values), through the office's chart document.
#pragma once

#include <com/sun/star/chart/XChartDocument.hpp>

#include <functional>
#include <memory>
#include <string>

#include "platform/com/com_object.h"
#include "platform/libreoffice/uno.h"

namespace lo {

class Office;

// name gives the chart's own name ("" when it has none) for Chart.Name, when asked.
CComPtr<IDispatch> NewCalcChart(const std::shared_ptr<Office>& office,
                                const Reference<css::chart::XChartDocument>& chart,
                                std::function<std::string()> name);

}  // namespace lo
