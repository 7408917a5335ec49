// Reading the variant of a chart type from a chart part's plot element and first series.
#include "platform/excel/xlsx/chart_variant.h"

#include <cstdlib>

#include "platform/excel/xlsx/xml_read.h"

namespace tabrix::excel {
namespace {

// A boolean element: fallback when absent; an element without val means true.
bool Flag(const pugi::xml_node& node, std::string_view name, bool fallback) {
  pugi::xml_node flag = Child(node, name);
  if (!flag) return fallback;
  std::string val = AttrText(flag, "val");
  // An empty val counts as true like a missing one; "0", "false" and any other text are false.
  return val.empty() || val == "1" || val == "true";
}

// The "ToMax" forms fold into the plain shape, so BarShapeToken later gives "cone" for a
// "coneToMax". Unknown tokens become boxes.
BarShape BarShapeFromToken(std::string_view token) {
  if (token == "cylinder") return BarShape::kCylinder;
  if (token == "cone" || token == "coneToMax") return BarShape::kCone;
  if (token == "pyramid" || token == "pyramidToMax") return BarShape::kPyramid;
  return BarShape::kBox;
}

// Markers of a line, scatter or radar series: its own symbol, else the plot's marker flag
// (line charts), else the style.
bool ReadMarkers(const pugi::xml_node& plot, const pugi::xml_node& ser, bool byStyle) {
  std::string symbol = ChildVal(Child(ser, "marker"), "symbol");
  if (!symbol.empty()) return symbol != "none";
  // The plot's own marker element is a flag, unlike the series' marker, which holds a symbol. It
  // counts only when the series names no symbol, and its absence means markers are on.
  if (LocalName(plot) == "lineChart") return Flag(plot, "marker", true);
  return byStyle;
}

void ReadScatter(const pugi::xml_node& ser, Chart& chart, const StyleLook& look) {
  pugi::xml_node line = Child(Child(ser, "spPr"), "ln");
  // An outline on the series overrides the style: lines are off only if it has noFill. Without an
  // outline, the style decides.
  chart.lines = line ? !Child(line, "noFill") : look.lines;
  chart.smooth = Flag(ser, "smooth", look.smooth);
}

}  // namespace

// The values are markers, lines and smooth, in that order. For scatter, "line" gives lines alone,
// "smoothMarker" all three, and an empty or unknown style markers with straight lines. Radar has
// markers for "marker" or no style. Other kinds get the defaults.
StyleLook LookOfStyle(ChartKind kind, std::string_view style) {
  if (kind == ChartKind::kScatter) {
    if (style == "marker") return {true, false, false};
    if (style == "line" || style == "none") return {false, style == "line", false};
    if (style == "smooth") return {false, true, true};
    return {true, true, style == "smoothMarker"};
  }
  if (kind == ChartKind::kRadar) return {style == "marker" || style.empty(), true, false};
  return {};
}

// The first series speaks for the whole chart. The caller must already have set kind, threeD and
// the scatter or radar style, since these choose what is read.
void ReadChartVariant(const pugi::xml_node& plot, Chart& chart) {
  pugi::xml_node ser = Child(plot, "ser");
  const std::string& style =
      chart.kind == ChartKind::kScatter ? chart.scatterStyle : chart.radarStyle;
  StyleLook look = LookOfStyle(chart.kind, style);
  switch (chart.kind) {
    case ChartKind::kLine:
      if (!chart.threeD) chart.markers = ReadMarkers(plot, ser, true);
      break;
    case ChartKind::kRadar:
      chart.markers = ReadMarkers(plot, ser, look.markers);
      break;
    case ChartKind::kScatter:
      chart.markers = ReadMarkers(plot, ser, look.markers);
      ReadScatter(ser, chart, look);
      break;
    case ChartKind::kPie:
    case ChartKind::kDoughnut:
      // A missing explosion reads as 0, so only a positive value such as 25 marks the chart as
      // exploded.
      chart.exploded = std::strtol(ChildVal(ser, "explosion", "0").c_str(), nullptr, 10) > 0;
      break;
    case ChartKind::kOfPie:
      chart.barOfPie = ChildVal(plot, "ofPieType") == "bar";
      break;
    case ChartKind::kBubble:
      // The series' flag wins over the plot's, and with neither the answer is false.
      chart.bubble3D = Flag(ser, "bubble3D", Flag(plot, "bubble3D", false));
      break;
    case ChartKind::kSurface:
      chart.wireframe = Flag(plot, "wireframe", false);
      break;
    case ChartKind::kStock:
      // The element's presence is enough; its content is not looked at.
      chart.upDownBars = bool(Child(plot, "upDownBars"));
      break;
    case ChartKind::kBar:
      // The series' shape goes before the plot's, then box. Flat bars leave barShape as it was.
      if (chart.threeD)
        chart.barShape = BarShapeFromToken(ChildVal(ser, "shape", ChildVal(plot, "shape", "box")));
      break;
    case ChartKind::kArea:
      break;
  }
}

std::string_view BarShapeToken(BarShape shape) {
  switch (shape) {
    case BarShape::kCylinder:
      return "cylinder";
    case BarShape::kCone:
      return "cone";
    case BarShape::kPyramid:
      return "pyramid";
    case BarShape::kBox:
      break;
  }
  return "box";
}

}  // namespace tabrix::excel
