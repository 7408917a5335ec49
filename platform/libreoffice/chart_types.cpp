// One table of looks: the office's diagram service with the settings it differs in, and the
// application's type. Reading finds the first look the diagram matches; writing makes the
// look's diagram.
#include "platform/libreoffice/chart_types.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/chart/ChartSymbolType.hpp>
#include <com/sun/star/chart/XDiagram.hpp>
#include <com/sun/star/chart2/XChartDocument.hpp>
#include <com/sun/star/chart2/XChartTypeContainer.hpp>
#include <com/sun/star/chart2/XCoordinateSystemContainer.hpp>
#include <com/sun/star/chart2/XDataSeriesContainer.hpp>
#include <com/sun/star/drawing/LineStyle.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>

#include <string_view>
#include <vector>

namespace lo {
namespace {

// The arrangement of the series a look asks for. kAny accepts every arrangement when reading and
// makes SetLook leave the diagram's own.
enum class Group { kAny, kPlain, kStacked, kPercent };
// One on/off setting of a look. kAny matches both values when reading and leaves the property
// untouched when writing.
enum class Flag { kAny, kNo, kYes };

// A row pairs a type number with a diagram service and the settings that tell it from the other
// rows of that service. Members left out take the defaults given here. threeD defaults to kNo and
// not to kAny, so {5, "PieDiagram"} matches flat pies only and the 3-D pie needs its own row.
struct Look {
  long type;
  const char* diagram;     // the service name after "com.sun.star.chart."
  Group group = Group::kAny;
  Flag threeD = Flag::kNo;
  Flag horizontal = Flag::kAny;  // bars rather than columns
  Flag markers = Flag::kAny;
  Flag lines = Flag::kAny;       // scatter charts: the points are joined
  Flag smooth = Flag::kAny;      // scatter charts: the lines are splines
  Flag deep = Flag::kAny;        // 3-D bar charts: series one behind the other
};

constexpr Group kPln = Group::kPlain, kSta = Group::kStacked, kPct = Group::kPercent;
constexpr Flag kNo = Flag::kNo, kYes = Flag::kYes;

// The order counts, because ChartTypeOf takes the first match. -4100 stands before 54: the row of
// 54 leaves deep open and would also match a deep diagram if it came first. The values are
// positional, so a member added in the middle of Look shifts the meaning of the rows.
constexpr Look kLooks[] = {
    {51, "BarDiagram", kPln, kNo, kNo},
    {52, "BarDiagram", kSta, kNo, kNo},
    {53, "BarDiagram", kPct, kNo, kNo},
    {57, "BarDiagram", kPln, kNo, kYes},
    {58, "BarDiagram", kSta, kNo, kYes},
    {59, "BarDiagram", kPct, kNo, kYes},
    {-4100, "BarDiagram", kPln, kYes, kNo, Flag::kAny, Flag::kAny, Flag::kAny, kYes},
    {54, "BarDiagram", kPln, kYes, kNo},
    {55, "BarDiagram", kSta, kYes, kNo},
    {56, "BarDiagram", kPct, kYes, kNo},
    {60, "BarDiagram", kPln, kYes, kYes},
    {61, "BarDiagram", kSta, kYes, kYes},
    {62, "BarDiagram", kPct, kYes, kYes},
    {4, "LineDiagram", kPln, kNo, Flag::kAny, kNo},
    {63, "LineDiagram", kSta, kNo, Flag::kAny, kNo},
    {64, "LineDiagram", kPct, kNo, Flag::kAny, kNo},
    {65, "LineDiagram", kPln, kNo, Flag::kAny, kYes},
    {66, "LineDiagram", kSta, kNo, Flag::kAny, kYes},
    {67, "LineDiagram", kPct, kNo, Flag::kAny, kYes},
    {-4101, "LineDiagram", Group::kAny, kYes},
    {5, "PieDiagram"},
    {-4102, "PieDiagram", Group::kAny, kYes},
    {-4120, "DonutDiagram"},
    {1, "AreaDiagram", kPln},
    {76, "AreaDiagram", kSta},
    {77, "AreaDiagram", kPct},
    {-4098, "AreaDiagram", kPln, kYes},
    {78, "AreaDiagram", kSta, kYes},
    {79, "AreaDiagram", kPct, kYes},
    {-4169, "XYDiagram", Group::kAny, kNo, Flag::kAny, Flag::kAny, kNo},
    {74, "XYDiagram", Group::kAny, kNo, Flag::kAny, kYes, kYes, kNo},
    {75, "XYDiagram", Group::kAny, kNo, Flag::kAny, kNo, kYes, kNo},
    {72, "XYDiagram", Group::kAny, kNo, Flag::kAny, kYes, kYes, kYes},
    {73, "XYDiagram", Group::kAny, kNo, Flag::kAny, kNo, kYes, kYes},
    {-4151, "NetDiagram", Group::kAny, kNo, Flag::kAny, kNo},
    {81, "NetDiagram", Group::kAny, kNo, Flag::kAny, kYes},
    {82, "FilledNetDiagram"},
    {15, "BubbleDiagram"},
    {88, "StockDiagram"},
};

constexpr long kColumnClustered = 51;
constexpr std::string_view kPrefix = "com.sun.star.chart.";

// The value stays false when the property holds no boolean. The property has to exist, as
// getPropertyValue throws for an unknown name; ShownBy checks that first.
bool BoolOf(const Reference<css::beans::XPropertySet>& diagram, const char* name) {
  bool value = false;
  diagram->getPropertyValue(OUString::createFromAscii(name)) >>= value;
  return value;
}

// What the diagram shows of the settings a look may state.
struct Shown {
  Group group;
  bool threeD, horizontal, markers, lines, smooth, deep;
};

// Each data series of the chart, as property sets.
std::vector<Reference<css::beans::XPropertySet>> SeriesOf(const Reference<css::chart::XChartDocument>& chart) {
  // The walk goes from the diagram through its coordinate systems and their chart types to the
  // series. The list is empty when the chart has no chart2 interface or no diagram yet, so callers
  // have to cope with none.
  std::vector<Reference<css::beans::XPropertySet>> all;
  Reference<css::chart2::XChartDocument> document(chart, css::uno::UNO_QUERY);
  if (!document.is()) return all;
  Reference<css::chart2::XCoordinateSystemContainer> systems(document->getFirstDiagram(), css::uno::UNO_QUERY);
  if (!systems.is()) return all;
  for (const auto& system : systems->getCoordinateSystems()) {
    Reference<css::chart2::XChartTypeContainer> types(system, css::uno::UNO_QUERY_THROW);
    for (const auto& type : types->getChartTypes()) {
      Reference<css::chart2::XDataSeriesContainer> container(type, css::uno::UNO_QUERY);
      if (!container.is()) continue;
      for (const auto& series : container->getDataSeries()) {
        Reference<css::beans::XPropertySet> properties(series, css::uno::UNO_QUERY);
        if (properties.is()) all.push_back(properties);
      }
    }
  }
  return all;
}

// Whether any series of the chart draws its line: the diagram's own setting stays on when a
// file's scatter series have none.
bool AnySeriesLine(const Reference<css::chart::XChartDocument>& chart) {
  const auto series = SeriesOf(chart);
  // With no series to ask, the diagram's own setting stands; ChartTypeOf comes here only when that
  // setting is on.
  if (series.empty()) return true;
  for (const auto& each : series) {
    // SOLID remains when the value cannot be extracted, so such a series counts as drawn. A dashed
    // line counts too: only NONE means no line.
    css::drawing::LineStyle line = css::drawing::LineStyle_SOLID;
    each->getPropertyValue("LineStyle") >>= line;
    if (line != css::drawing::LineStyle_NONE) return true;
  }
  return false;
}

// Writes the same series property that AnySeriesLine reads, so that the lines of a scatter look
// are found again by ChartTypeOf.
void SetSeriesLines(const Reference<css::chart::XChartDocument>& chart, bool lines) {
  for (const auto& each : SeriesOf(chart)) {
    each->setPropertyValue("LineStyle", Any(lines ? css::drawing::LineStyle_SOLID : css::drawing::LineStyle_NONE));
  }
}

// Diagram kinds differ in the properties they have, so each is looked up before it is read. A
// missing one counts as off: no markers, no spline, plain grouping.
Shown ShownBy(const Reference<css::beans::XPropertySet>& diagram) {
  auto has = [&](const char* name) { return diagram->getPropertySetInfo()->hasPropertyByName(OUString::createFromAscii(name)); };
  auto flag = [&](const char* name) { return has(name) && BoolOf(diagram, name); };
  Shown shown{};
  // Percent is asked first, because SetLook turns Stacked on for a percent look as well; the other
  // order would read 53 as 52.
  shown.group = flag("Percent") ? kPct : flag("Stacked") ? kSta : kPln;
  shown.threeD = flag("Dim3D");
  shown.horizontal = flag("Vertical");  // the office's "vertical" x axis draws horizontal bars
  shown.lines = flag("Lines");
  shown.deep = flag("Deep");
  sal_Int32 symbol = css::chart::ChartSymbolType::NONE;
  if (has("SymbolType")) diagram->getPropertyValue("SymbolType") >>= symbol;
  shown.markers = symbol != css::chart::ChartSymbolType::NONE;
  sal_Int32 spline = 0;
  if (has("SplineType")) diagram->getPropertyValue("SplineType") >>= spline;
  // Every spline kind other than 0 counts as smooth; SetLook itself writes 1.
  shown.smooth = spline != 0;
  return shown;
}

// For a stated flag both sides must be equal: kNo with false gives false == false, a match, and
// kNo with true does not match.
bool Matches(Flag flag, bool value) { return flag == Flag::kAny || (flag == kYes) == value; }

// Each stated setting has to agree. A flat, plain bar diagram with horizontal bars fails 51 on
// direction and 52 and 53 on grouping, and matches 57.
bool Matches(const Look& look, const Shown& shown) {
  return (look.group == Group::kAny || look.group == shown.group) &&
         Matches(look.threeD, shown.threeD) && Matches(look.horizontal, shown.horizontal) &&
         Matches(look.markers, shown.markers) && Matches(look.lines, shown.lines) &&
         Matches(look.smooth, shown.smooth) && Matches(look.deep, shown.deep);
}

// Does nothing for an open flag or for a diagram without the property, so a look can be applied to
// each kind of diagram without setting an unknown name, which would throw.
void SetFlag(const Reference<css::beans::XPropertySet>& diagram, const char* name, Flag flag) {
  const OUString property = OUString::createFromAscii(name);
  if (flag == Flag::kAny || !diagram->getPropertySetInfo()->hasPropertyByName(property)) return;
  diagram->setPropertyValue(property, Any(flag == kYes));
}

void SetLook(const Reference<css::beans::XPropertySet>& diagram, const Look& look) {
  auto has = [&](const char* name) { return diagram->getPropertySetInfo()->hasPropertyByName(OUString::createFromAscii(name)); };
  if (look.group != Group::kAny && has("Stacked")) {
    // Both properties are written each time, so that an earlier grouping is cleared: plain gives
    // false and false, stacked true and false, percent true and true.
    diagram->setPropertyValue("Stacked", Any(look.group != kPln));
    diagram->setPropertyValue("Percent", Any(look.group == kPct));
  }
  SetFlag(diagram, "Dim3D", look.threeD);
  SetFlag(diagram, "Vertical", look.horizontal);
  SetFlag(diagram, "Lines", look.lines);
  SetFlag(diagram, "Deep", look.deep);
  // AUTO leaves the choice of symbol to the office; ShownBy counts everything but NONE as markers.
  if (look.markers != Flag::kAny && has("SymbolType")) {
    diagram->setPropertyValue("SymbolType", Any(look.markers == kYes ? css::chart::ChartSymbolType::AUTO
                                                                      : css::chart::ChartSymbolType::NONE));
  }
  if (look.smooth != Flag::kAny && has("SplineType")) {
    diagram->setPropertyValue("SplineType", Any(sal_Int32(look.smooth == kYes ? 1 : 0)));
  }
}

}  // namespace

long ChartTypeOf(const Reference<css::chart::XChartDocument>& chart) {
  Reference<css::chart::XDiagram> diagram = chart->getDiagram();
  if (!diagram.is()) return kColumnClustered;
  const std::string service = Utf8(diagram->getDiagramType());
  Reference<css::beans::XPropertySet> properties(diagram, css::uno::UNO_QUERY_THROW);
  Shown shown = ShownBy(properties);
  // A scatter chart with the diagram's lines on but NONE on each series becomes lines = false here
  // and reads as -4169 instead of one of 72 to 75.
  if (shown.lines && service == "com.sun.star.chart.XYDiagram") shown.lines = AnySeriesLine(chart);
  // Service and settings must both fit. A scatter diagram with lines and markers but no spline
  // passes over -4169, which wants no lines, and stops at 74.
  for (const Look& look : kLooks) {
    if (service == std::string(kPrefix) + look.diagram && Matches(look, shown)) return look.type;
  }
  return kColumnClustered;
}

// The chart is touched only after a row with this type is found, so an unknown number returns
// false with the chart as it was.
bool SetChartType(const Reference<css::chart::XChartDocument>& chart, long type) {
  for (const Look& look : kLooks) {
    if (look.type != type) continue;
    const OUString service = OuUtf8(std::string(kPrefix) + look.diagram);
    Reference<css::chart::XDiagram> diagram = chart->getDiagram();
    // The diagram is replaced only when its service differs. Going from 4 to 65 keeps the
    // LineDiagram and just turns the markers on; going from 4 to 5 creates a PieDiagram.
    if (!diagram.is() || diagram->getDiagramType() != service) {
      Reference<css::lang::XMultiServiceFactory> factory(chart, css::uno::UNO_QUERY_THROW);
      diagram.set(factory->createInstance(service), css::uno::UNO_QUERY_THROW);
      chart->setDiagram(diagram);
    }
    // The diagram is fetched again from the chart, so the settings go to the one the chart now
    // holds, whether replaced or kept.
    SetLook(Reference<css::beans::XPropertySet>(chart->getDiagram(), css::uno::UNO_QUERY_THROW), look);
    // This follows the diagram's settings because a series carries its own line style, which
    // AnySeriesLine goes by. Looks that leave lines open keep the series' styles.
    if (look.lines != Flag::kAny) SetSeriesLines(chart, look.lines == kYes);
    return true;
  }
  return false;
}

}  // namespace lo
