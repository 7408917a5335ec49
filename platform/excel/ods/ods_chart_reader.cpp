// Chart documents read into the model's charts. The plot area's style says how the data is
// grouped (stacked, percent), whether bars lie horizontally and whether the chart is 3-D; the
// first series' style whether points show symbols.
#include "platform/excel/ods/ods_chart_reader.h"

#include <cstring>
#include <map>
#include <string_view>

#include "platform/excel/ods/ods_formula.h"
#include "platform/excel/ods/ods_values.h"

namespace tabrix::excel::ods {
namespace {

// An inch is 914400 EMU and 72 points, and 914400 / 72 = 12700.
constexpr double kEmuPerPoint = 12700;

struct KindOfClass {
  const char* name;
  ChartKind kind;
};
// Both radar classes give the same kind; ReadLook goes back to the class text to tell the filled
// one. A class missing from this table leaves the chart's kind at its default.
constexpr KindOfClass kKinds[] = {{"chart:bar", ChartKind::kBar},         {"chart:line", ChartKind::kLine},
                                  {"chart:area", ChartKind::kArea},       {"chart:circle", ChartKind::kPie},
                                  {"chart:ring", ChartKind::kDoughnut},   {"chart:scatter", ChartKind::kScatter},
                                  {"chart:radar", ChartKind::kRadar},     {"chart:filled-radar", ChartKind::kRadar},
                                  {"chart:bubble", ChartKind::kBubble},   {"chart:stock", ChartKind::kStock},
                                  {"chart:surface", ChartKind::kSurface}};

// The chart-properties of each automatic style of the chart document, by name.
std::map<std::string, pugi::xml_node> ChartStyles(const pugi::xml_node& root) {
  // The nodes are handles into the parsed document, so the map must not outlive it. A style
  // without chart properties is stored as a null node, and if a name occurs twice the later style
  // wins.
  std::map<std::string, pugi::xml_node> styles;
  for (pugi::xml_node s : root.child("office:automatic-styles").children("style:style"))
    styles[s.attribute("style:name").as_string()] = s.child("style:chart-properties");
  return styles;
}

// An unknown or missing style name gives a null node. pugixml lets such a node be queried like any
// other, so callers simply get their attribute defaults and need no check.
pugi::xml_node PropertiesOf(const std::map<std::string, pugi::xml_node>& styles, const pugi::xml_node& element) {
  auto it = styles.find(element.attribute("chart:style-name").as_string());
  return it == styles.end() ? pugi::xml_node() : it->second;
}

std::string ParagraphText(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node p : node.children("text:p")) {
    // Paragraphs are joined by line breaks, "Sales" and "2024" giving "Sales\n2024". Since the
    // test is on the text gathered so far, empty paragraphs at the start add no blank lines.
    if (!text.empty()) text += '\n';
    text += p.value();  // the text of an element with nothing else in it is kept as its value
    for (pugi::xml_node n : p.children()) {
      if (n.type() == pugi::node_pcdata) text += n.value();
      else if (std::strcmp(n.name(), "text:s") == 0) text += ' ';
      else if (std::strcmp(n.name(), "text:line-break") == 0) text += '\n';
      else text += n.text().get();
    }
  }
  return text;
}

// "Data!B1:B1" as "Data!B1": a range of one cell names the cell.
std::string OneCellAsCell(const std::string& a1) {
  // Searches from the end because a quoted sheet name may itself contain an exclamation mark: in
  // "'a!b'!B1:B1" the prefix is "'a!b'!" and only "B1:B1" is compared.
  size_t bang = a1.rfind('!');
  std::string prefix = bang == std::string::npos ? "" : a1.substr(0, bang + 1);
  std::string rest = a1.substr(prefix.size());
  size_t colon = rest.find(':');
  // The corners are compared as text, so "$B$1:$B$1" shrinks to "$B$1" but "B1:$B$1" is left
  // alone.
  if (colon != std::string::npos && rest.substr(0, colon) == rest.substr(colon + 1)) return prefix + rest.substr(0, colon);
  return a1;
}

// A missing or unreadable length counts as 0, and a fraction of an EMU is cut off. One inch, 72
// points, gives 914400.
int64_t Emu(const pugi::xml_node& node, const char* attribute) {
  return int64_t(LengthPoints(node.attribute(attribute).as_string()).value_or(0) * kEmuPerPoint);
}

// Position and size are stored whatever the outcome; the start and end cells are added only if
// both are known.
void ReadAnchor(const pugi::xml_node& frame, std::optional<CellRef> cell, ChartAnchor& anchor) {
  anchor.x = Emu(frame, "svg:x");
  anchor.y = Emu(frame, "svg:y");
  anchor.width = Emu(frame, "svg:width");
  anchor.height = Emu(frame, "svg:height");
  // Wrapping the address in "=[...]" lets the formula converter read it, as in ChartRange. The
  // sheet part is then cut off after the last exclamation mark, since ParseCellRef gets a bare
  // cell.
  std::optional<std::string> end = FormulaFromOds("=[" + std::string(frame.attribute("table:end-cell-address").as_string()) + "]");
  std::optional<CellRef> last;
  if (end) last = ParseCellRef(end->substr(end->rfind('!') == std::string::npos ? 0 : end->rfind('!') + 1));
  // Without both corners the chart cannot be tied to cells, so it stays at the measured position
  // and size.
  if (!cell || !last) {
    anchor.kind = ChartAnchor::Kind::kAbsolute;
    return;
  }
  anchor.kind = ChartAnchor::Kind::kTwoCell;
  // Cell references count from 1 and anchors from 0: a frame in B3, column 2 and row 3, gets
  // fromCol 1 and fromRow 2.
  anchor.fromCol = cell->col - 1;
  anchor.fromRow = cell->row - 1;
  // For a frame inside a cell, svg:x and svg:y are measured from that cell's corner, so they serve
  // directly as the offsets.
  anchor.fromColOffset = anchor.x;
  anchor.fromRowOffset = anchor.y;
  anchor.toCol = last->col - 1;
  anchor.toRow = last->row - 1;
  anchor.toColOffset = Emu(frame, "table:end-x");
  anchor.toRowOffset = Emu(frame, "table:end-y");
}

// The kind is settled first because the grouping, the varied colours and the scatter and radar
// styles below depend on it.
void ReadLook(const pugi::xml_node& chartNode, const std::map<std::string, pugi::xml_node>& styles, Chart& chart) {
  std::string_view type = chartNode.attribute("chart:class").as_string();
  for (const KindOfClass& k : kKinds) {
    if (type == k.name) chart.kind = k.kind;
  }
  pugi::xml_node plot = chartNode.child("chart:plot-area");
  pugi::xml_node props = PropertiesOf(styles, plot);
  bool bar = chart.kind == ChartKind::kBar;
  // Percent is tested before stacked, so a chart that sets both is read as percent stacked. With
  // neither set, bars are clustered and other kinds standard.
  chart.grouping = props.attribute("chart:percentage").as_bool(false) ? ChartGrouping::kPercentStacked
                   : props.attribute("chart:stacked").as_bool(false)  ? ChartGrouping::kStacked
                   : bar                                               ? ChartGrouping::kClustered
                                                                       : ChartGrouping::kStandard;
  // OpenDocument calls a chart vertical when its category axis is, which means that the bars
  // themselves lie horizontally.
  chart.barDirection = props.attribute("chart:vertical").as_bool(false) ? BarDirection::kBar : BarDirection::kColumn;
  chart.threeD = props.attribute("chart:three-dimensional").as_bool(false);
  chart.varyColors = chart.kind == ChartKind::kPie || chart.kind == ChartKind::kDoughnut;
  pugi::xml_node first = PropertiesOf(styles, plot.child("chart:series"));
  std::string_view symbol = first.attribute("chart:symbol-type").as_string();
  // A first series that says nothing of symbols falls back to the plot area's own setting. If that
  // is silent too, the chart has no markers.
  if (symbol.empty()) symbol = props.attribute("chart:symbol-type").as_string();
  chart.markers = !symbol.empty() && symbol != "none";
  if (chart.kind == ChartKind::kScatter) {
    // Lines are assumed unless the attribute is exactly "false". A scatter chart without lines is
    // given markers even when no symbol was named, as its points would otherwise not show.
    chart.lines = std::strcmp(props.attribute("chart:lines").as_string("true"), "false") != 0;
    chart.markers = chart.markers || !chart.lines;
    chart.scatterStyle = chart.lines ? "lineMarker" : "marker";
  }
  if (chart.kind == ChartKind::kRadar)
    chart.radarStyle = type == "chart:filled-radar" ? "filled" : chart.markers ? "marker" : "standard";
}

// A chart that keeps a copy of its data names the cells of that copy ("local-table.$B$2"); the
// copy is the block of cells the object follows, labels and all, so its cells lie as far from
// the block's corner as from the copy's.
class RangeReader {
 public:
  // Passes the object's ranges to SourceOf as the values of a single unnamed series, to get the
  // block they form. If none comes back, block_ stays empty and operator() returns references
  // unmoved.
  explicit RangeReader(const pugi::xml_node& object) {
    std::optional<ChartSource> source = SourceOf({ChartSeries{"", "", "", ChartRange(
        object.attribute("draw:notify-on-update-of-ranges").as_string())}});
    if (source) block_ = *source;
  }
  std::string operator()(const std::string& ranges) const {
    std::string a1 = ChartRange(ranges);
    if (!block_ || !a1.starts_with(kLocalPrefix)) return a1;
    std::optional<Area> area = ParseArea(a1.substr(std::strlen(kLocalPrefix)));
    if (!area) return a1;
    // Both positions count from 1, hence the subtraction. With the block's corner at C5 (row 5,
    // column 3), B2 of the copy moves to row 2 + 5 - 1 = 6 and column 2 + 3 - 1 = 4, which is D6.
    auto moved = [this](CellRef ref) {
      return CellRef{ref.row + block_->area.first.row - 1, ref.col + block_->area.first.col - 1};
    };
    Area inBlock{moved(area->first), moved(area->last)};
    return NormalSeriesReference(block_->sheetPrefix + FormatArea(inBlock));
  }

 private:
  // Compared with the output of ChartRange, not with the document's text, so it has to match the
  // model's spelling of the sheet name, quotes and exclamation mark included.
  static constexpr const char* kLocalPrefix = "'local-table'!";
  std::optional<ChartSource> block_;
};

void ReadSeries(const pugi::xml_node& plot, const RangeReader& range, Chart& chart) {
  // The x axis holds categories shared by the series, so the axes are read before the series.
  std::string categories;
  for (pugi::xml_node axis : plot.children("chart:axis")) {
    if (std::strcmp(axis.attribute("chart:dimension").as_string(), "x") == 0)
      categories = range(axis.child("chart:categories").attribute("table:cell-range-address").as_string());
  }
  for (pugi::xml_node s : plot.children("chart:series")) {
    ChartSeries series;
    series.valuesRef = range(s.attribute("chart:values-cell-range-address").as_string());
    series.nameRef = range(s.attribute("chart:label-cell-address").as_string());
    pugi::xml_node domain = s.child("chart:domain");
    // A series with a domain of its own, as in scatter charts, takes its x values from there
    // instead of the shared categories.
    series.categoriesRef = domain ? range(domain.attribute("table:cell-range-address").as_string()) : categories;
    chart.series.push_back(std::move(series));
  }
}

}  // namespace

std::string ChartRange(const std::string& ranges) {
  std::vector<std::string> parts;
  for (const std::string& one : SplitRangeList(ranges)) {
    // A range that cannot be converted is dropped and the others are kept.
    if (std::optional<std::string> a1 = FormulaFromOds("=[" + one + "]"))
      parts.push_back(NormalSeriesReference(OneCellAsCell(*a1)));
  }
  // One range stands bare and several are put in parentheses: "Data.B2:Data.B5 Data.D2:Data.D5"
  // gives "(Data!$B$2:$B$5,Data!$D$2:$D$5)". With no usable range the result is empty, without
  // parentheses.
  if (parts.size() == 1) return parts[0];
  std::string joined;
  for (const std::string& p : parts) joined += (joined.empty() ? "(" : ",") + p;
  return joined.empty() ? joined : joined + ")";
}

std::optional<Chart> ReadChart(const pugi::xml_node& frame, const pugi::xml_node& chartDocument,
                               std::optional<CellRef> cell) {
  // A missing element anywhere along this path gives a null node, so the single test below covers
  // them all.
  pugi::xml_node chartNode = chartDocument.child("office:body").child("office:chart").child("chart:chart");
  if (!chartNode) return std::nullopt;
  Chart chart;
  std::map<std::string, pugi::xml_node> styles = ChartStyles(chartDocument);
  chart.name = frame.attribute("draw:name").as_string();
  ReadLook(chartNode, styles, chart);
  if (pugi::xml_node title = chartNode.child("chart:title")) chart.title = ParagraphText(title);
  // A title element without text counts as no title, just like a missing one.
  chart.autoTitleDeleted = chart.title.empty();
  chart.hasLegend = static_cast<bool>(chartNode.child("chart:legend"));
  // The series come from the chart document, but the block that places its local copy comes from
  // the frame's object. They must be read before DerivePlotBy, which works from their references.
  ReadSeries(chartNode.child("chart:plot-area"), RangeReader(frame.child("draw:object")), chart);
  chart.plotBy = DerivePlotBy(chart.series);
  ReadAnchor(frame, cell, chart.anchor);
  return chart;
}

}  // namespace tabrix::excel::ods
