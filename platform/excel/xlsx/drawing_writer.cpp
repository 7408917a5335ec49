// Writing drawings and charts: a drawing part with one anchor per chart (and the kept
// pictures and shapes), a chart part per chart, and chart sheets.
#include "platform/excel/xlsx/chart_merge.h"
#include "platform/excel/xlsx/chart_variant.h"
#include "platform/excel/xlsx/tokens.h"
#include "platform/excel/xlsx/write_context.h"
#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel {
namespace {

// Writes the charts of a sheet as a drawing part with one anchor and one chart part each.
// WriteDrawingPart names each chart part, has WriteChartPart fill it, and ties it to its anchor by
// a relationship id; kept elements follow as stored text. ChartXml renders a Chart from its fields
// alone, so WriteChartPart can render a chart twice, as read and as it is now, and merge the
// result into the XML it came from. WriteChartsheetPart writes its drawing first and then the
// sheet that points to it. Elements are written in the order the file format's schema demands, so
// calls cannot be moved freely.
constexpr const char* kDrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kChartNs = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

struct KindNames {
  const char* element;    // plot element of the chart type
  const char* element3D;  // its 3-D form, or nullptr
  int axes;               // 0 (pie-like), 2 (category + value) or -2 (two value axes)
};

// The switch names every kind and has no default, so a compiler can warn about one added later;
// the return after it serves a value outside the enum and treats it as bars.
KindNames NamesOf(ChartKind kind) {
  switch (kind) {
    case ChartKind::kBar: return {"c:barChart", "c:bar3DChart", 2};
    case ChartKind::kLine: return {"c:lineChart", "c:line3DChart", 2};
    case ChartKind::kPie: return {"c:pieChart", "c:pie3DChart", 0};
    case ChartKind::kOfPie: return {"c:ofPieChart", nullptr, 0};
    case ChartKind::kArea: return {"c:areaChart", "c:area3DChart", 2};
    case ChartKind::kScatter: return {"c:scatterChart", nullptr, -2};
    case ChartKind::kDoughnut: return {"c:doughnutChart", nullptr, 0};
    case ChartKind::kRadar: return {"c:radarChart", nullptr, 2};
    case ChartKind::kBubble: return {"c:bubbleChart", nullptr, -2};
    case ChartKind::kStock: return {"c:stockChart", nullptr, 2};
    case ChartKind::kSurface: return {"c:surfaceChart", "c:surface3DChart", 2};
  }
  return {"c:barChart", "c:bar3DChart", 2};
}

// The values of an array constant {1,2} or {"a","b"}, strings without their quotes.
std::vector<std::string> ArrayValues(std::string_view array) {
  // The loop runs between the braces, from index 1 to the last but one. It starts with one open
  // value and each comma outside quotes opens another, so {"a,b",2} gives two values: a,b and 2.
  std::vector<std::string> values(1);
  bool quoted = false;
  for (size_t i = 1; i + 1 < array.size(); ++i) {
    char c = array[i];
    // A doubled quote inside a string stands for one: "a""b" gives a"b. The bound i + 2 keeps the
    // look ahead off the closing brace.
    if (c == '"' && quoted && i + 2 < array.size() && array[i + 1] == '"') {
      values.back() += c;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      values.emplace_back();
    } else {
      values.back() += c;
    }
  }
  return values;
}

// Literal values: numLit for numbers, strLit for text.
void WriteLiteral(XmlWriter& xml, const char* element, bool numbers, const std::string& array) {
  std::vector<std::string> values = ArrayValues(array);
  xml.Open(element).Open(numbers ? "c:numLit" : "c:strLit");
  if (numbers) xml.Open("c:formatCode").Text("General").Close();
  // The count comes before the points, whose idx runs from 0: {1,2.5} gives ptCount 2 and the
  // points 0 and 1.
  xml.Val("c:ptCount", std::to_string(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    xml.Open("c:pt").Attr("idx", (long long)i).Open("c:v").Text(values[i]).Close().Close();
  }
  xml.Close().Close();
}

void WriteReference(XmlWriter& xml, const char* element, const char* refKind, const std::string& ref) {
  // Without a reference the whole element is left out, rather than written with an empty formula.
  if (ref.empty()) return;
  if (ref.front() == '{') {
    // A literal is numeric only if the caller asks for numbers and no quote occurs in it. Under
    // c:xVal, {1,2} becomes a numLit and {"a","b"} a strLit; under c:cat, which asks for c:strRef,
    // both become a strLit.
    bool numbers = std::string_view(refKind) == "c:numRef" && ref.find('"') == std::string::npos;
    WriteLiteral(xml, element, numbers, ref);
    return;
  }
  xml.Open(element).Open(refKind).Open("c:f").Text(ref).Close().Close().Close();
}

const std::string& StyleOf(const Chart& chart) {
  // The defaults are static because the function returns a reference: it points either to one of
  // them or into chart, and in the second case is valid only as long as chart is. Any kind but
  // scatter is answered with the radar style, so callers must ask for these two kinds only.
  static const std::string kLineMarker = "lineMarker", kMarker = "marker";
  if (chart.kind == ChartKind::kScatter) {
    return chart.scatterStyle.empty() ? kLineMarker : chart.scatterStyle;
  }
  return chart.radarStyle.empty() ? kMarker : chart.radarStyle;
}

// Line presence and markers of a series where the plot's style would not show them.
void WriteLinesAndMarkers(XmlWriter& xml, const Chart& chart) {
  bool line2D = chart.kind == ChartKind::kLine && !chart.threeD;
  bool styled = chart.kind == ChartKind::kScatter || chart.kind == ChartKind::kRadar;
  // Other kinds, 3-D lines among them, get neither line nor marker elements from here.
  if (!line2D && !styled) return;
  // A 2-D line chart has no style, so the defaults of StyleLook stand in: markers shown. The code
  // below writes only what departs from the look, so such a chart gets a c:marker with "none" when
  // its markers are off and nothing when they are on.
  StyleLook look = styled ? LookOfStyle(chart.kind, StyleOf(chart)) : StyleLook{};
  if (chart.kind == ChartKind::kScatter && chart.lines != look.lines) {
    // The width is in EMU, 12700 to the point, so 19050 is 1.5 points. With lines wanted, the a:ln
    // carries just this width; with lines unwanted, a:noFill hides them.
    xml.Open("c:spPr").Open("a:ln").Attr("w", 19050LL);
    if (!chart.lines) xml.Leaf("a:noFill");
    xml.Close().Close();
  }
  if (chart.markers != look.markers) {
    xml.Open("c:marker").Val("c:symbol", chart.markers ? "auto" : "none").Close();
  }
}

void WriteSeries(XmlWriter& xml, const Chart& chart, const ChartSeries& s, size_t index) {
  // These two kinds have two value axes, so their data go to xVal and yVal, and their x values are
  // referenced as numbers rather than text.
  bool xy = chart.kind == ChartKind::kScatter || chart.kind == ChartKind::kBubble;
  xml.Open("c:ser").Val("c:idx", std::to_string(index)).Val("c:order", std::to_string(index));
  if (!s.nameRef.empty()) {
    WriteReference(xml, "c:tx", "c:strRef", s.nameRef);
  } else if (!s.nameLiteral.empty()) {
    xml.Open("c:tx").Open("c:v").Text(s.nameLiteral).Close().Close();
  }
  // Shape properties and markers must follow the name and precede the data, where the schema has
  // them; smooth and bubble3D come after the data for the same reason.
  WriteLinesAndMarkers(xml, chart);
  bool pieLike = chart.kind == ChartKind::kPie || chart.kind == ChartKind::kDoughnut;
  // The model has one exploded flag for the chart, so every series gets the same distance, 25
  // percent.
  if (pieLike && chart.exploded) xml.Val("c:explosion", "25");
  if (chart.kind == ChartKind::kBar) xml.Val("c:invertIfNegative", "0");
  WriteReference(xml, xy ? "c:xVal" : "c:cat", xy ? "c:numRef" : "c:strRef", s.categoriesRef);
  WriteReference(xml, xy ? "c:yVal" : "c:val", "c:numRef", s.valuesRef);
  // Written even when off, so that the result does not hang on what a program assumes when the
  // element is missing. Only scatter charts follow the smooth field; line charts get 0.
  if (chart.kind == ChartKind::kLine) xml.Val("c:smooth", "0");
  if (chart.kind == ChartKind::kScatter) xml.Val("c:smooth", chart.smooth ? "1" : "0");
  if (chart.kind == ChartKind::kBubble) xml.Val("c:bubble3D", chart.bubble3D ? "1" : "0");
  xml.Close();
}

void WriteAxes(XmlWriter& xml, const Chart& chart, int axes) {
  // Horizontal bars swap the sides: the category axis moves from the bottom to the left and the
  // value axis from the left to the bottom. The ids stay the same, 1 for categories and 2 for
  // values.
  bool horizontalBars = chart.kind == ChartKind::kBar && chart.barDirection == BarDirection::kBar;
  // Each axis names the other in crossAx, so the two ids passed must be a pair: 1 with 2, then 2
  // with 1. They must also equal the c:axId values ChartXml puts in the plot element.
  auto axis = [&](const char* element, const char* id, const char* cross, const char* position, bool gridlines) {
    xml.Open(element).Val("c:axId", id).Open("c:scaling").Val("c:orientation", "minMax").Close();
    xml.Val("c:delete", "0").Val("c:axPos", position);
    if (gridlines) xml.Leaf("c:majorGridlines");
    xml.Val("c:crossAx", cross);
    if (std::string_view(element) == "c:valAx") xml.Val("c:crossBetween", axes == -2 ? "midCat" : "between");
    xml.Close();
  };
  if (axes == 2) {
    axis("c:catAx", "1", "2", horizontalBars ? "l" : "b", false);
    axis("c:valAx", "2", "1", horizontalBars ? "b" : "l", true);
  } else if (axes == -2) {
    // With two value axes, the first is the x axis at the bottom. Pie-like kinds, with axes 0, get
    // no axis at all.
    axis("c:valAx", "1", "2", "b", false);
    axis("c:valAx", "2", "1", "l", true);
  }
}

std::string ChartXml(const Chart& chart) {
  KindNames names = NamesOf(chart.kind);
  // A kind without a 3-D form keeps its flat element even when threeD is set.
  const char* element = chart.threeD && names.element3D ? names.element3D : names.element;
  XmlWriter xml;
  xml.Open("c:chartSpace").Attr("xmlns:c", kChartNs).Attr("xmlns:a", kMainNs).Attr("xmlns:r", kRelNs);
  xml.Val("c:roundedCorners", "0").Open("c:chart");
  // An empty title writes no c:title, and autoTitleDeleted below then tells whether a program may
  // show a title of its own.
  if (!chart.title.empty()) {
    xml.Open("c:title").Open("c:tx").Open("c:rich").Leaf("a:bodyPr").Leaf("a:lstStyle");
    xml.Open("a:p").Open("a:r").Open("a:t").Text(chart.title).Close().Close().Close();
    xml.Close().Close().Val("c:overlay", "0").Close();
  }
  xml.Val("c:autoTitleDeleted", chart.autoTitleDeleted ? "1" : "0");
  if (chart.threeD) xml.Leaf("c:view3D");
  xml.Open("c:plotArea").Leaf("c:layout").Open(element);
  // These settings open the plot element, ahead of varyColors and the series. Stock, pie, doughnut
  // and bubble charts have none here.
  switch (chart.kind) {
    case ChartKind::kBar:
      xml.Val("c:barDir", chart.barDirection == BarDirection::kBar ? "bar" : "col");
      xml.Val("c:grouping", GroupingToken(chart.grouping));
      break;
    case ChartKind::kLine:
    case ChartKind::kArea:
      xml.Val("c:grouping", GroupingToken(chart.grouping));
      break;
    case ChartKind::kScatter: xml.Val("c:scatterStyle", StyleOf(chart)); break;
    case ChartKind::kRadar: xml.Val("c:radarStyle", StyleOf(chart)); break;
    case ChartKind::kOfPie: xml.Val("c:ofPieType", chart.barOfPie ? "bar" : "pie"); break;
    case ChartKind::kSurface: xml.Val("c:wireframe", chart.wireframe ? "1" : "0"); break;
    default: break;
  }
  // Stock and surface elements have no varyColors in the schema.
  if (chart.kind != ChartKind::kStock && chart.kind != ChartKind::kSurface) xml.Val("c:varyColors", chart.varyColors ? "1" : "0");
  for (size_t i = 0; i < chart.series.size(); ++i) WriteSeries(xml, chart, chart.series[i], i);
  if (chart.kind == ChartKind::kBar) {
    xml.Val("c:gapWidth", "150");
    // An overlap of 100 puts the bars of one category in a single column, as stacking needs;
    // without it the segments would stand side by side. The 3-D bar element has no overlap, and
    // the bar shape exists only there.
    if (chart.grouping == ChartGrouping::kStacked || chart.grouping == ChartGrouping::kPercentStacked) {
      if (!chart.threeD) xml.Val("c:overlap", "100");
    }
    if (chart.threeD) xml.Val("c:shape", BarShapeToken(chart.barShape));
  }
  if (chart.kind == ChartKind::kBubble) xml.Val("c:bubble3D", chart.bubble3D ? "1" : "0");
  if (chart.kind == ChartKind::kStock && chart.upDownBars) {
    xml.Open("c:upDownBars").Val("c:gapWidth", "150").Leaf("c:upBars").Leaf("c:downBars").Close();
  }
  // This is the plot's own switch for markers and stays on; a chart without markers turns them off
  // in each series, in WriteLinesAndMarkers.
  if (chart.kind == ChartKind::kLine && !chart.threeD) xml.Val("c:marker", "1");
  if (chart.kind == ChartKind::kOfPie) xml.Val("c:secondPieSize", "75");
  if (chart.kind == ChartKind::kDoughnut) xml.Val("c:firstSliceAng", "0").Val("c:holeSize", "50");
  if (names.axes != 0) {
    // The plot element only names its axes; their definitions follow after it, inside the plot
    // area. The third id belongs to the series axis written below, so both conditions on 3-D lines
    // and surfaces must stay the same, or an id would lack its axis.
    xml.Val("c:axId", "1").Val("c:axId", "2");
    if (chart.threeD && (chart.kind == ChartKind::kLine || chart.kind == ChartKind::kSurface)) xml.Val("c:axId", "3");
  }
  // Closes the plot element, as axes are its siblings and not its children.
  xml.Close();
  WriteAxes(xml, chart, names.axes);
  if (chart.threeD && (chart.kind == ChartKind::kLine || chart.kind == ChartKind::kSurface)) {
    xml.Open("c:serAx").Val("c:axId", "3").Open("c:scaling").Val("c:orientation", "minMax").Close();
    xml.Val("c:delete", "0").Val("c:axPos", "b").Val("c:crossAx", "2").Close();
  }
  xml.Close();
  if (chart.hasLegend) xml.Open("c:legend").Val("c:legendPos", "r").Val("c:overlay", "0").Close();
  // Closes c:chart, so Finish runs with only c:chartSpace still open.
  xml.Val("c:plotVisOnly", "1").Close();
  return xml.Finish();
}

void WriteMarker(XmlWriter& xml, const char* element, uint32_t col, int64_t colOff, uint32_t row, int64_t rowOff) {
  xml.Open(element).Open("xdr:col").Text(std::to_string(col)).Close().Open("xdr:colOff").Text(std::to_string(colOff)).Close();
  xml.Open("xdr:row").Text(std::to_string(row)).Close().Open("xdr:rowOff").Text(std::to_string(rowOff)).Close().Close();
}

void WriteChartAnchor(XmlWriter& xml, const Chart& chart, const std::string& relId, int shapeId, bool chartSheet) {
  const ChartAnchor& a = chart.anchor;
  // A chart sheet has no cells to hold on to, so its chart is placed absolutely whatever kind its
  // anchor has.
  ChartAnchor::Kind kind = chartSheet ? ChartAnchor::Kind::kAbsolute : a.kind;
  if (kind == ChartAnchor::Kind::kAbsolute) {
    xml.Open("xdr:absoluteAnchor");
    xml.Open("xdr:pos").Attr("x", (long long)a.x).Attr("y", (long long)a.y).Close();
    // ReadChartsheetPart resets the anchor, which can leave the size at 0, so a chart sheet gets a
    // fixed size here. Width and height are tested apart: a width of 5000000 with a height of 0
    // keeps its width. An absolute anchor on a worksheet is written as it stands.
    int64_t cx = chartSheet && a.width == 0 ? 8666049 : a.width, cy = chartSheet && a.height == 0 ? 6293304 : a.height;
    xml.Open("xdr:ext").Attr("cx", (long long)cx).Attr("cy", (long long)cy).Close();
  } else if (kind == ChartAnchor::Kind::kOneCell) {
    xml.Open("xdr:oneCellAnchor");
    WriteMarker(xml, "xdr:from", a.fromCol, a.fromColOffset, a.fromRow, a.fromRowOffset);
    xml.Open("xdr:ext").Attr("cx", (long long)a.width).Attr("cy", (long long)a.height).Close();
  } else {
    xml.Open("xdr:twoCellAnchor");
    // The attribute belongs to two-cell anchors, and must be added before WriteMarker opens a
    // child element.
    if (!a.editAs.empty()) xml.Attr("editAs", a.editAs);
    WriteMarker(xml, "xdr:from", a.fromCol, a.fromColOffset, a.fromRow, a.fromRowOffset);
    WriteMarker(xml, "xdr:to", a.toCol, a.toColOffset, a.toRow, a.toRowOffset);
  }
  xml.Open("xdr:graphicFrame").Attr("macro", "");
  xml.Open("xdr:nvGraphicFramePr").Open("xdr:cNvPr").Attr("id", (long long)shapeId).Attr("name", chart.name).Close();
  xml.Leaf("xdr:cNvGraphicFramePr").Close();
  xml.Open("xdr:xfrm").Open("a:off").Attr("x", (long long)a.x).Attr("y", (long long)a.y).Close();
  xml.Open("a:ext").Attr("cx", (long long)a.width).Attr("cy", (long long)a.height).Close().Close();
  xml.Open("a:graphic").Open("a:graphicData").Attr("uri", kChartNs);
  // The prefix c is declared on this element, because the root tag of the drawing adds only xdr, a
  // and r itself.
  xml.Open("c:chart").Attr("xmlns:c", kChartNs).Attr("r:id", relId).Close();
  xml.Close().Close().Close();
  xml.Leaf("xdr:clientData").Close();
}

// A chart read from a file is written over the part it came from, with that part's relationships.
void WriteChartPart(WriteContext& ctx, const Chart& chart, const std::string& part) {
  const ChartOrigin* origin = chart.kept.origin.get();
  // A chart made in the program has no origin, so its rendering is the whole part and it has no
  // relationships to carry over.
  if (!origin) {
    ctx.AddPart(part, ctype::kChart, ChartXml(chart));
    return;
  }
  // Both renderings come from the same ChartXml, so what it fixes itself, such as a gap width of
  // 150, is equal in both, and they differ only where the chart was changed after reading.
  // Anything that varied between two calls for the same chart would look like such a change.
  ctx.AddPart(part, ctype::kChart, MergeChartXml(origin->xml, ChartXml(origin->asRead), ChartXml(chart)));
  // The XML of the origin refers to these relationships by id, so they have to be written with the
  // merged part.
  ctx.AddRelationships(part, {}, origin->relationships);
}

}  // namespace

std::string WriteDrawingPart(WriteContext& ctx, const Sheet& sheet, bool chartSheet) {
  std::string part = ctx.NewPart("xl/drawings/drawing", ctx.drawings, ".xml");
  // The allocator gets the kept relationships because kept elements still use their ids, and a new
  // chart id must not equal one of them.
  IdAllocator ids(sheet.preservedDrawing.relationships);
  std::vector<Relationship> rels;
  std::string body;
  int shapeId = 1;
  for (const Chart& chart : sheet.charts) {
    std::string chartPart = ctx.NewPart("xl/charts/chart", ctx.charts, ".xml");
    WriteChartPart(ctx, chart, chartPart);
    std::string id = ids.Next();
    rels.push_back({id, rel::kChart, RelativeTarget(part, chartPart), false});
    // Each anchor is rendered by a writer of its own and joined as text, since the kept elements
    // are text already. The XML declaration is added once, in front of the root tag.
    XmlWriter anchor(false);
    WriteChartAnchor(anchor, chart, id, ++shapeId, chartSheet);
    body += anchor.Finish();
  }
  for (const PreservedElement& e : sheet.preservedDrawing.elements) body += e.xml;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  // The kept namespaces go in beside the three this writer needs, so that prefixes inside the kept
  // elements stay declared.
  xml += RootStartTag("xdr:wsDr", sheet.preservedDrawing.rootNamespaces,
                      {{"xmlns:xdr", kDrawingNs}, {"xmlns:a", kMainNs}, {"xmlns:r", kRelNs}});
  xml += body + "</xdr:wsDr>";
  ctx.AddPart(part, ctype::kDrawing, std::move(xml));
  ctx.AddRelationships(part, std::move(rels), sheet.preservedDrawing.relationships);
  return part;
}

void WriteChartsheetPart(WriteContext& ctx, const Sheet& sheet, const std::string& part) {
  // The drawing is written first because its part name is needed for the relationship below.
  std::string drawing = WriteDrawingPart(ctx, sheet, true);
  // Ids are unique within one part, so this allocator starts from the sheet's own kept
  // relationships, not from those of its drawing.
  IdAllocator ids(sheet.preserved.relationships);
  std::string id = ids.Next();
  const PageSetup& p = sheet.pageSetup;
  XmlWriter xml;
  xml.Open("chartsheet").Attr("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main").Attr("xmlns:r", kRelNs);
  if (!sheet.codeName.empty()) xml.Open("sheetPr").Attr("codeName", sheet.codeName).Close();
  xml.Open("sheetViews").Open("sheetView").Attr("workbookViewId", 0LL).Close().Close();
  xml.Open("pageMargins").AttrNumber("left", p.leftMargin).AttrNumber("right", p.rightMargin)
      .AttrNumber("top", p.topMargin).AttrNumber("bottom", p.bottomMargin)
      .AttrNumber("header", p.headerMargin).AttrNumber("footer", p.footerMargin).Close();
  xml.Open("pageSetup").Attr("paperSize", (long long)p.paperSize);
  // The default orientation is left out, and a missing attribute is read back as the default. The
  // attribute has to be added while pageSetup is still open.
  if (p.orientation != Orientation::kDefault) xml.Attr("orientation", OrientationToken(p.orientation));
  xml.Close();
  xml.Open("drawing").Attr("r:id", id).Close();
  ctx.AddPart(part, ctype::kChartsheet, xml.Finish());
  ctx.AddRelationships(part, {{id, rel::kDrawing, RelativeTarget(part, drawing), false}}, sheet.preserved.relationships);
}

}  // namespace tabrix::excel
