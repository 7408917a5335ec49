// Chart documents from the model's charts: the chart's class and the plot area's style give the
// type (stacked, percent, horizontal bars, 3-D); the series name their cells, the first axis
// the categories. Charts are placed by position on the table.
#include "platform/excel/ods/ods_chart_writer.h"

#include "platform/excel/model/units.h"
#include "platform/excel/ods/ods_formula.h"

namespace tabrix::excel::ods {
namespace {

constexpr const char* kChartType = "application/vnd.oasis.opendocument.chart";

// Each chart is written with a root element of its own that declares these. A prefix newly used by
// the functions below has to be added here, or the chart document would not be well-formed for a
// namespace-aware parser.
constexpr std::pair<const char*, const char*> kChartNamespaces[] = {
    {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"xmlns:chart", "urn:oasis:names:tc:opendocument:xmlns:chart:1.0"},
    {"xmlns:svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
    {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
};

std::string Points(double emu) { return FormatNumber(EmuToPoints(emu)) + "pt"; }

// A pie-of-pie chart is written as an ordinary pie, so ReadChart returns it as kPie. Filled radar
// is a class of its own here but only a radarStyle in the model.
const char* ClassOf(const Chart& chart) {
  switch (chart.kind) {
    case ChartKind::kBar: return "chart:bar";
    case ChartKind::kLine: return "chart:line";
    case ChartKind::kArea: return "chart:area";
    case ChartKind::kPie:
    case ChartKind::kOfPie: return "chart:circle";
    case ChartKind::kDoughnut: return "chart:ring";
    case ChartKind::kScatter: return "chart:scatter";
    case ChartKind::kRadar: return chart.radarStyle == "filled" ? "chart:filled-radar" : "chart:radar";
    case ChartKind::kBubble: return "chart:bubble";
    case ChartKind::kStock: return "chart:stock";
    case ChartKind::kSurface: return "chart:surface";
  }
  return "chart:bar";
}

// Where a chart lies on its sheet, in EMU: as placed, or measured over the cells it is anchored to.
struct Placement {
  int64_t x, y, width, height;
};

// Adds the widths of firstCol up to but not including endCol, counted from 1: 1 and 3 cover
// columns 1 and 2, and equal bounds give 0. The cap at kMaxColumns keeps an anchor beyond the
// sheet from running on. Points are summed first and converted once, so rounding does not build up
// from column to column.
int64_t ColumnsEmu(const Sheet& sheet, uint32_t firstCol, uint32_t endCol) {
  double points = 0;
  for (uint32_t c = firstCol; c < endCol && c <= kMaxColumns; ++c) points += ColumnWidthPoints(sheet.ColumnWidth(c));
  return int64_t(PointsToEmu(points));
}

// Works like ColumnsEmu, but row heights are added as they come, without a conversion to points.
int64_t RowsEmu(const Sheet& sheet, uint32_t firstRow, uint32_t endRow) {
  double points = 0;
  for (uint32_t r = firstRow; r < endRow && r <= kMaxRows; ++r) points += sheet.RowHeight(r);
  return int64_t(PointsToEmu(points));
}

constexpr int64_t kDefaultWidth = 16 * 360000, kDefaultHeight = 9 * 360000;  // 16 cm by 9 cm

Placement PlacementOf(const Sheet& sheet, const ChartAnchor& a) {
  // The chart of a chart sheet fills its page; on a table it takes a chart's usual size.
  if (sheet.Kind() == SheetKind::kChartSheet) return {0, 0, kDefaultWidth, kDefaultHeight};
  if (a.kind == ChartAnchor::Kind::kAbsolute) return {a.x, a.y, a.width, a.height};
  // The anchor's columns count from 0 and ColumnsEmu's from 1 with the end left out, so fromCol 2
  // adds up columns 1 and 2 and lands on the left edge of the third. Rows work the same way.
  int64_t x = ColumnsEmu(sheet, 1, a.fromCol + 1) + a.fromColOffset;
  int64_t y = RowsEmu(sheet, 1, a.fromRow + 1) + a.fromRowOffset;
  // An anchor to one cell takes its position from the cell but carries its own size.
  if (a.kind == ChartAnchor::Kind::kOneCell) return {x, y, a.width, a.height};
  int64_t right = ColumnsEmu(sheet, 1, a.toCol + 1) + a.toColOffset;
  int64_t bottom = RowsEmu(sheet, 1, a.toRow + 1) + a.toRowOffset;
  // The far corner is measured from the sheet's origin like the near one, so their difference is
  // the size. An end that lies before the start gives 0 instead of a negative length.
  return {x, y, std::max<int64_t>(right - x, 0), std::max<int64_t>(bottom - y, 0)};
}

// Writes two styles under fixed names that WritePlotArea refers to: "ch1" for the plot area and
// "ch2" for the series. The names can repeat from chart to chart because each chart is a document
// with its own styles.
void WriteStyles(XmlWriter& xml, const Chart& chart) {
  xml.Open("office:automatic-styles");
  xml.Open("style:style").Attr("style:name", "ch1").Attr("style:family", "chart");
  xml.Open("style:chart-properties");
  // At most one of the two is true, since the grouping holds a single value. ReadLook turns them
  // back into that grouping.
  xml.Attr("chart:stacked", chart.grouping == ChartGrouping::kStacked ? "true" : "false");
  xml.Attr("chart:percentage", chart.grouping == ChartGrouping::kPercentStacked ? "true" : "false");
  // Limited to bar charts, so that a bar direction left set on another kind does not turn its
  // axes.
  xml.Attr("chart:vertical", chart.kind == ChartKind::kBar && chart.barDirection == BarDirection::kBar ? "true" : "false");
  xml.Attr("chart:three-dimensional", chart.threeD ? "true" : "false");
  if (chart.kind == ChartKind::kScatter) xml.Attr("chart:lines", chart.lines ? "true" : "false");
  xml.Close().Close();
  xml.Open("style:style").Attr("style:name", "ch2").Attr("style:family", "chart");
  // The model has one marker setting for the whole chart, so all series share this style.
  xml.Open("style:chart-properties").Attr("chart:symbol-type", chart.markers ? "automatic" : "none");
  xml.Close().Close();
  xml.Close();
}

void WritePlotArea(XmlWriter& xml, const Chart& chart) {
  xml.Open("chart:plot-area").Attr("chart:style-name", "ch1").Attr("chart:data-source-has-labels", "both");
  // A chart has one category range on its x axis, so the first series speaks for them all;
  // ReadSeries hands it back to each series that lacks a domain.
  std::string categories = chart.series.empty() ? "" : ChartRangeToOds(chart.series.front().categoriesRef);
  // In these kinds the x values belong to the individual series, so they are written as a domain
  // inside each one and the axis names no categories.
  bool domains = chart.kind == ChartKind::kScatter || chart.kind == ChartKind::kBubble;
  xml.Open("chart:axis").Attr("chart:dimension", "x").Attr("chart:name", "primary-x");
  if (!categories.empty() && !domains) xml.Open("chart:categories").Attr("table:cell-range-address", categories).Close();
  xml.Close();
  xml.Open("chart:axis").Attr("chart:dimension", "y").Attr("chart:name", "primary-y").Close();
  for (const ChartSeries& s : chart.series) {
    xml.Open("chart:series").Attr("chart:style-name", "ch2").Attr("chart:class", ClassOf(chart));
    xml.Attr("chart:values-cell-range-address", ChartRangeToOds(s.valuesRef));
    // The attributes must all be written before the domain below, because once a child element is
    // opened the series' start tag is finished. A series without a name cell gets no label
    // attribute.
    if (std::string name = ChartRangeToOds(s.nameRef); !name.empty()) xml.Attr("chart:label-cell-address", name);
    std::string own = ChartRangeToOds(s.categoriesRef);
    if (domains && !own.empty()) xml.Open("chart:domain").Attr("table:cell-range-address", own).Close();
    xml.Close();
  }
  xml.Close();
}

// Expects the root element to be open already and leaves it open. The styles go before the body,
// as the OpenDocument schema orders them.
void WriteChartBody(XmlWriter& xml, const Chart& chart, const Placement& at) {
  WriteStyles(xml, chart);
  xml.Open("office:body").Open("office:chart");
  xml.Open("chart:chart").Attr("chart:class", ClassOf(chart));
  xml.Attr("svg:width", Points(double(at.width))).Attr("svg:height", Points(double(at.height)));
  // No element is written for an empty title, and ReadChart takes its absence to mean that the
  // chart has none.
  if (!chart.title.empty()) xml.Open("chart:title").Open("text:p").Text(chart.title).Close().Close();
  if (chart.hasLegend) xml.Open("chart:legend").Attr("chart:legend-position", "end").Close();
  WritePlotArea(xml, chart);
  xml.Close().Close().Close();
}

// Leaves the root open for further attributes: the inline form still has to add office:mimetype
// before any content.
void OpenChartRoot(XmlWriter& xml, const char* name) {
  xml.Open(name);
  for (const auto& [attribute, uri] : kChartNamespaces) xml.Attr(attribute, uri);
  xml.Attr("office:version", "1.3");
}

// The cells the chart follows, for the object's updates: every range its series name.
std::string NotifiedRanges(const Chart& chart) {
  std::string ranges;
  for (const ChartSeries& s : chart.series) {
    for (const std::string* ref : {&s.nameRef, &s.categoriesRef, &s.valuesRef}) {
      std::string one = ChartRangeToOds(*ref);
      // The spaces on both sides make this a match of whole entries: "Data.B1" is not mistaken for
      // part of "Data.B1:Data.B5". Categories shared by several series are therefore listed once.
      if (!one.empty() && (" " + ranges + " ").find(" " + one + " ") == std::string::npos)
        ranges += (ranges.empty() ? "" : " ") + one;
    }
  }
  return ranges;
}

}  // namespace

std::string ChartRangeToOds(const std::string& reference) {
  // A literal array in braces names no cells, so it gives an empty result like an empty reference,
  // and callers leave the attribute or the entry out.
  if (reference.empty() || reference.starts_with("{")) return {};
  std::string inner = reference.starts_with("(") && reference.ends_with(")")
                          ? reference.substr(1, reference.size() - 2)
                          : reference;
  std::string out;
  size_t start = 0;
  while (start <= inner.size()) {
    // Parts are separated by commas outside quoted sheet names.
    size_t end = start;
    // A doubled apostrophe inside a sheet name flips this twice and leaves it as it was, so the
    // comma in "'a''b,c'!A1" does not split the reference.
    bool quoted = false;
    while (end < inner.size() && (quoted || inner[end] != ',')) quoted = inner[end++] == '\'' ? !quoted : quoted;
    std::string part = inner.substr(start, end - start);
    std::string ods = ReferenceToOds(part);
    size_t colon = ods.find(":.");
    // Looks for the dot after the last quote, because a quoted sheet name may contain dots. In
    // "'v1.2'.$A$1:.$A$9" it finds the one after the closing quote, and the range becomes
    // "'v1.2'.$A$1:'v1.2'.$A$9". A reference that starts with its dot has no sheet to repeat and
    // stays as it is.
    size_t dot = ods.find('.', ods.rfind('\'') == std::string::npos ? 0 : ods.rfind('\''));
    // The sheet again before the second corner, as chart ranges write it.
    if (colon != std::string::npos && dot != std::string::npos && dot > 0)
      ods.replace(colon, 2, ":" + ods.substr(0, dot) + ".");
    // Empty parts, as between two commas, are skipped so that no stray spaces appear in the list.
    if (!part.empty()) out += (out.empty() ? "" : " ") + ods;
    if (end >= inner.size()) break;
    start = end + 1;
  }
  return out;
}

void WriteChartFrames(XmlWriter& xml, const Sheet& sheet, EmbeddedObjects& objects) {
  // Returns before opening anything, so a sheet without charts gets no empty table:shapes element.
  if (sheet.charts.empty()) return;
  xml.Open("table:shapes");
  for (const Chart& chart : sheet.charts) {
    // The number comes from the count of parts so far, and objects is shared between calls, so
    // names go on from sheet to sheet: after two parts comes "Object 3". This holds only while
    // every chart adds exactly one part.
    std::string folder = "Object " + std::to_string(objects.parts.size() + 1);
    // Worked out once and used for both the frame and the chart inside it, so their sizes agree.
    Placement at = PlacementOf(sheet, chart.anchor);
    xml.Open("draw:frame").Attr("draw:name", chart.name.empty() ? folder : chart.name).Attr("draw:z-index", 0);
    xml.Attr("svg:width", Points(double(at.width))).Attr("svg:height", Points(double(at.height)));
    xml.Attr("svg:x", Points(double(at.x))).Attr("svg:y", Points(double(at.y)));
    xml.Open("draw:object").Attr("draw:notify-on-update-of-ranges", NotifiedRanges(chart));
    // An inlined chart becomes a child of draw:object through the same writer. Otherwise the
    // object only links to a folder, and the chart is built by a writer of its own as a separate
    // document.
    if (objects.inlined) {
      OpenChartRoot(xml, "office:document");
      xml.Attr("office:mimetype", kChartType);
      WriteChartBody(xml, chart, at);
      xml.Close();
      // The content is already in place, so the part is empty; it is added to keep the numbering
      // above moving on.
      objects.parts.push_back({folder, ""});
    } else {
      // The link is relative to the package, so the part has to be stored under exactly the folder
      // name recorded with it below.
      xml.Attr("xlink:href", "./" + folder).Attr("xlink:type", "simple").Attr("xlink:show", "embed");
      xml.Attr("xlink:actuate", "onLoad");
      XmlWriter content;
      OpenChartRoot(content, "office:document-content");
      WriteChartBody(content, chart, at);
      objects.parts.push_back({folder, content.Finish()});
    }
    xml.Close().Close();
  }
  xml.Close();
}

}  // namespace tabrix::excel::ods
