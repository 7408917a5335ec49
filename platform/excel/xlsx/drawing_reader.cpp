// Reading drawings and charts: the anchors of a sheet's drawing part, the chart parts they
// show, and chart sheets. Pictures and shapes are kept as they are.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/excel/xlsx/chart_variant.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/read_context.h"
#include "platform/excel/xlsx/tokens.h"
#include "platform/excel/xlsx/xml_read.h"

namespace tabrix::excel {
namespace {

// Turns drawing parts into charts of the sheet model and keeps aside what the model has no place
// for. ReadDrawingPart walks the anchors: one whose graphic frame leads to a chart relationship
// goes through ReadChartPart and ReadAnchor, while other elements are stored as XML, with the
// relationships no chart claimed. ReadChartPart takes the chart's settings from the first plot
// group and the series from every group, then stores the part's XML with a copy of the chart as
// read, which the writer merges against. ReadChartsheetPart takes the same path through a scratch
// sheet.
constexpr size_t kMaxSeries = 1024;

long long ChildNumber(const pugi::xml_node& node, std::string_view name) {
  // A missing child or text without digits gives 0, and strtoll cuts a number too large for the
  // type to its limit, so a caller that needs a range must test it, as CellIndex does.
  const char* text = Child(node, name).text().get();
  return std::strtoll(text, nullptr, 10);
}

uint32_t CellIndex(const pugi::xml_node& node, std::string_view name, uint32_t limit, const std::string& part) {
  long long value = ChildNumber(node, name);
  // Indexes count from 0, so the limit itself is already outside: with a limit of 100, 99 passes
  // and 100 throws. The test comes before the cast, which would turn -1 into a huge column or row.
  if (value < 0 || value >= limit) throw FileError(FileErrorKind::kCorrupt, part + ": an anchor lies outside the sheet");
  return uint32_t(value);
}

ChartAnchor ReadAnchor(const pugi::xml_node& anchor, const std::string& part) {
  ChartAnchor a;
  std::string_view kind = LocalName(anchor);
  // A name other than these two gives a two-cell anchor. Fields whose elements are absent below
  // keep the defaults of ChartAnchor.
  a.kind = kind == "oneCellAnchor" ? ChartAnchor::Kind::kOneCell
           : kind == "absoluteAnchor" ? ChartAnchor::Kind::kAbsolute
                                      : ChartAnchor::Kind::kTwoCell;
  a.editAs = AttrText(anchor, "editAs");
  if (pugi::xml_node from = Child(anchor, "from")) {
    a.fromCol = CellIndex(from, "col", kMaxColumns, part);
    a.fromRow = CellIndex(from, "row", kMaxRows, part);
    a.fromColOffset = ChildNumber(from, "colOff");
    a.fromRowOffset = ChildNumber(from, "rowOff");
  }
  if (pugi::xml_node to = Child(anchor, "to")) {
    a.toCol = CellIndex(to, "col", kMaxColumns, part);
    a.toRow = CellIndex(to, "row", kMaxRows, part);
    a.toColOffset = ChildNumber(to, "colOff");
    a.toRowOffset = ChildNumber(to, "rowOff");
  }
  if (pugi::xml_node pos = Child(anchor, "pos")) {
    a.x = AttrInt(pos, "x").value_or(0);
    a.y = AttrInt(pos, "y").value_or(0);
  }
  if (pugi::xml_node ext = Child(anchor, "ext")) {
    a.width = AttrInt(ext, "cx").value_or(0);
    a.height = AttrInt(ext, "cy").value_or(0);
  }
  // The frame's own transform gives position and size when the anchor does not.
  if (pugi::xml_node frame = Child(anchor, "graphicFrame")) {
    if (pugi::xml_node xfrm = Child(frame, "xfrm")) {
      if (pugi::xml_node off = Child(xfrm, "off")) {
        a.x = AttrInt(off, "x").value_or(a.x);
        a.y = AttrInt(off, "y").value_or(a.y);
      }
      if (pugi::xml_node ext = Child(xfrm, "ext")) {
        a.width = AttrInt(ext, "cx").value_or(a.width);
        a.height = AttrInt(ext, "cy").value_or(a.height);
      }
    }
  }
  return a;
}

// The chart relationship id inside an anchor's graphic frame; empty when it shows no chart.
std::string ChartRelationship(const pugi::xml_node& anchor) {
  // The steps down are not tested one by one: a missing level has to carry through as an empty
  // node until the test on chart.
  pugi::xml_node frame = Child(anchor, "graphicFrame");
  pugi::xml_node data = Child(Child(frame, "graphic"), "graphicData");
  pugi::xml_node chart = Child(data, "chart");
  return chart ? RelationshipId(chart) : std::string();
}

// The points of a numLit or strLit as an array constant: {1,2.5} or {"a","b"}.
std::string LiteralArray(const pugi::xml_node& literal, bool text) {
  std::string array = "{";
  for (pugi::xml_node pt : literal.children()) {
    if (LocalName(pt) != "pt") continue;
    // The size is 1 while only the brace is there, so the first point gets no comma.
    if (array.size() > 1) array += ",";
    std::string value = Child(pt, "v").text().get();
    if (!text) {
      // A number without a value becomes 0 to keep its place: an empty point followed by 3 gives
      // {0,3}, not {,3}.
      array += value.empty() ? "0" : value;
      continue;
    }
    array += "\"";
    // Quotes inside a string are doubled, so a"b is stored as "a""b". ArrayValues in the writer
    // undoes this, and the two must change together.
    for (char c : value) array += c == '"' ? std::string("\"\"") : std::string(1, c);
    array += "\"";
  }
  return array + "}";
}

// A series reference in the application's spelling, or its literal values as an array.
std::string ReferenceOf(const pugi::xml_node& node) {
  // A reference wins over literal values, and the first kind present decides. A node with none of
  // these forms gives an empty string, for which the writer leaves the element out.
  for (const char* kind : {"strRef", "numRef", "multiLvlStrRef"}) {
    pugi::xml_node ref = Child(node, kind);
    if (ref) return NormalSeriesReference(Child(ref, "f").text().get());
  }
  if (pugi::xml_node literal = Child(node, "numLit")) return LiteralArray(literal, false);
  if (pugi::xml_node literal = Child(node, "strLit")) return LiteralArray(literal, true);
  return {};
}

// The text of a string constant "Series ""1""" (a name some programs write as its formula);
// nullopt when text is none.
std::optional<std::string> StringConstant(const std::string& text) {
  // The size test rejects a lone quote mark, which would otherwise count as both the opening and
  // the closing one. Two quote marks alone are a constant with an empty value.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  std::string value;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    value += text[i];
    // A quote inside the outer pair is taken once and its double skipped: "Series ""1""" gives
    // Series "1".
    if (text[i] == '"') ++i;
  }
  return value;
}

void ReadSeriesName(const pugi::xml_node& tx, ChartSeries& s) {
  if (pugi::xml_node literal = Child(tx, "v")) {
    s.nameLiteral = literal.text().get();
    return;
  }
  std::string ref = ReferenceOf(tx);
  // Only one of nameLiteral and nameRef is set. WriteSeries looks at nameRef first, so a constant
  // left there would be written as a cell reference.
  if (auto constant = StringConstant(ref)) s.nameLiteral = *constant;
  else s.nameRef = ref;
}

std::string RichText(const pugi::xml_node& node) {
  std::string text;
  // Joins every t below the node with nothing in between, so runs "Sales " and "2024" give "Sales
  // 2024". Matching by local name works for any namespace prefix. A title linked to a cell keeps
  // its text in v elements and so gives an empty string.
  for (pugi::xpath_node t : node.select_nodes(".//*[local-name()='t']")) text += t.node().text().get();
  return text;
}

ChartKind KindOf(std::string_view element, bool& threeD) {
  // The mark may stand anywhere in the name: bar3DChart gives kBar with threeD set. The tests
  // below look at the start only, so ofPieChart is not taken for a pie, and a name that matches
  // none of them ends as a surface.
  threeD = element.find("3D") != std::string_view::npos;
  if (element.starts_with("bar")) return ChartKind::kBar;
  if (element.starts_with("line")) return ChartKind::kLine;
  if (element.starts_with("pie")) return ChartKind::kPie;
  if (element.starts_with("ofPie")) return ChartKind::kOfPie;
  if (element.starts_with("doughnut")) return ChartKind::kDoughnut;
  if (element.starts_with("area")) return ChartKind::kArea;
  if (element.starts_with("scatter")) return ChartKind::kScatter;
  if (element.starts_with("radar")) return ChartKind::kRadar;
  if (element.starts_with("bubble")) return ChartKind::kBubble;
  if (element.starts_with("stock")) return ChartKind::kStock;
  return ChartKind::kSurface;
}

void ReadSeries(const pugi::xml_node& ser, Chart& chart, const std::string& part) {
  // The limit holds for the whole chart, since all plot groups add to the same list. Testing
  // before the push lets the 1024th series in and throws at the next.
  if (chart.series.size() >= kMaxSeries) throw FileError(FileErrorKind::kTooLarge, part + " has too many series");
  ChartSeries s;
  if (pugi::xml_node tx = Child(ser, "tx")) ReadSeriesName(tx, s);
  pugi::xml_node cat = Child(ser, "cat");
  // Scatter and bubble series name their data xVal and yVal instead of cat and val. Both pairs
  // land in the same two fields, and WriteSeries picks the element names again from the chart's
  // kind.
  if (!cat) cat = Child(ser, "xVal");
  s.categoriesRef = ReferenceOf(cat);
  pugi::xml_node val = Child(ser, "val");
  if (!val) val = Child(ser, "yVal");
  s.valuesRef = ReferenceOf(val);
  chart.series.push_back(std::move(s));
}

// The part as read, kept for saving the chart over it, with its relationships (a style, a
// colour scheme, shapes drawn on the chart, the embedded data's workbook).
std::shared_ptr<const ChartOrigin> KeepChartPart(ReadContext& ctx, const std::string& part, std::string xml,
                                                 const Chart& chart) {
  // The size has to be taken here, before the string is moved into the origin.
  ctx.CountPreservedXml(xml.size());
  auto origin = std::make_shared<ChartOrigin>();
  origin->xml = std::move(xml);
  for (const Relationship& r : ctx.RelationshipsOf(part)) origin->relationships.push_back(ctx.Preserve(part, r));
  // The copy is made before the caller attaches the origin, so asRead has no origin of its own and
  // no cycle of shared pointers arises.
  origin->asRead = chart;
  return origin;
}

}  // namespace

Chart ReadChartPart(ReadContext& ctx, const std::string& part) {
  pugi::xml_document doc;
  std::string xml = ctx.ReadPart(part);
  ParseXml(doc, xml, part);
  pugi::xml_node root = RootElement(doc, "chartSpace", part);
  pugi::xml_node chartNode = Child(root, "chart");
  if (!chartNode) throw FileError(FileErrorKind::kCorrupt, part + " holds no chart");
  Chart chart;
  if (pugi::xml_node title = Child(chartNode, "title")) chart.title = RichText(Child(title, "tx"));
  chart.autoTitleDeleted = ChildVal(chartNode, "autoTitleDeleted", "0") == "1";
  chart.hasLegend = bool(Child(chartNode, "legend"));
  pugi::xml_node plotArea = Child(chartNode, "plotArea");
  // A plot area can hold several groups, such as bars with a line over them. The first one sets
  // kind, grouping and styles for the whole chart; later ones only add their series, so that
  // example becomes a bar chart with the series of both.
  bool first = true;
  for (pugi::xml_node group : plotArea.children()) {
    std::string_view name = LocalName(group);
    if (!name.ends_with("Chart")) continue;
    if (first) {
      chart.kind = KindOf(name, chart.threeD);
      chart.barDirection = ChildVal(group, "barDir", "col") == "bar" ? BarDirection::kBar : BarDirection::kColumn;
      // A group without a grouping element counts as clustered for bars and as standard for other
      // kinds, so the kind must be known first.
      std::string defaultGrouping = chart.kind == ChartKind::kBar ? "clustered" : "standard";
      chart.grouping = GroupingFromToken(ChildVal(group, "grouping", defaultGrouping));
      chart.varyColors = ChildVal(group, "varyColors", "0") == "1";
      chart.scatterStyle = ChildVal(group, "scatterStyle");
      chart.radarStyle = ChildVal(group, "radarStyle");
      ReadChartVariant(group, chart);
      first = false;
    }
    for (pugi::xml_node ser : group.children()) {
      if (LocalName(ser) == "ser") ReadSeries(ser, chart, part);
    }
  }
  chart.plotBy = DerivePlotBy(chart.series);
  // Comes last because asRead must hold every field read above: the writer renders it and the
  // current chart alike, and a field set later would look like an edit. Anchor and name are filled
  // in by ReadDrawingPart afterwards, which does no harm as ChartXml uses neither.
  chart.kept.origin = KeepChartPart(ctx, part, std::move(xml), chart);
  return chart;
}

void ReadDrawingPart(ReadContext& ctx, const std::string& part, Sheet& sheet) {
  pugi::xml_document doc;
  ParseXml(doc, ctx.ReadPart(part), part);
  pugi::xml_node root = RootElement(doc, "wsDr", part);
  std::map<std::string, Relationship> rels;
  for (const Relationship& r : ctx.RelationshipsOf(part)) rels[r.id] = r;
  // Kept elements may use prefixes declared only on the root, so its namespaces are stored for the
  // root tag that WriteDrawingPart builds.
  sheet.preservedDrawing.rootNamespaces = RootNamespaces(root);
  std::set<std::string> chartRels;
  for (pugi::xml_node anchor : root.children()) {
    if (anchor.type() != pugi::node_element) continue;
    std::string id = ChartRelationship(anchor);
    auto r = rels.find(id);
    // An anchor counts as a chart only if its id is found and the relationship has the chart type.
    // Pictures, shapes and frames with a dangling id are kept as XML instead of failing.
    if (id.empty() || r == rels.end() || r->second.type != rel::kChart) {
      sheet.preservedDrawing.elements.push_back({std::string(LocalName(anchor)), ctx.KeepElement(anchor)});
      continue;
    }
    Chart chart = ReadChartPart(ctx, ResolveTarget(part, r->second.target));
    chart.anchor = ReadAnchor(anchor, part);
    pugi::xml_node props = Child(Child(Child(anchor, "graphicFrame"), "nvGraphicFramePr"), "cNvPr");
    chart.name = AttrText(props, "name");
    sheet.charts.push_back(std::move(chart));
    chartRels.insert(id);
  }
  for (const auto& [id, r] : rels) {
    // Relationships of charts that were read are left out, because the writer gives each chart a
    // new part and id. The others stay, as kept elements may refer to them by id.
    if (!chartRels.count(id)) sheet.preservedDrawing.relationships.push_back(ctx.Preserve(part, r));
  }
}

void ReadChartsheetPart(ReadContext& ctx, const std::string& part, Sheet& sheet) {
  pugi::xml_document doc;
  ParseXml(doc, ctx.ReadPart(part), part);
  pugi::xml_node root = RootElement(doc, "chartsheet", part);
  std::map<std::string, Relationship> rels;
  for (const Relationship& r : ctx.RelationshipsOf(part)) rels[r.id] = r;
  pugi::xml_node drawing = Child(root, "drawing");
  auto r = rels.find(RelationshipId(drawing));
  if (!drawing || r == rels.end()) throw FileError(FileErrorKind::kCorrupt, part + ": the chart sheet has no drawing");
  // ReadDrawingPart adds to the sheet it is given, so a scratch sheet receives the result and only
  // its first chart moves on to the real one.
  Sheet scratch(0, "", SheetKind::kWorksheet);
  ReadDrawingPart(ctx, ResolveTarget(part, r->second.target), scratch);
  if (scratch.charts.empty()) throw FileError(FileErrorKind::kCorrupt, part + ": the chart sheet shows no chart");
  sheet.charts.push_back(std::move(scratch.charts.front()));
  // The position within the drawing has no use on a chart sheet. The default anchor lets
  // WriteChartAnchor choose the size where the width or height is 0.
  sheet.charts.back().anchor = ChartAnchor{};
  sheet.codeName = AttrText(Child(root, "sheetPr"), "codeName");
  if (pugi::xml_node margins = Child(root, "pageMargins")) {
    PageSetup& p = sheet.pageSetup;
    // A margin missing from the file leaves the value the page setup already has.
    p.leftMargin = AttrDouble(margins, "left").value_or(p.leftMargin);
    p.rightMargin = AttrDouble(margins, "right").value_or(p.rightMargin);
    p.topMargin = AttrDouble(margins, "top").value_or(p.topMargin);
    p.bottomMargin = AttrDouble(margins, "bottom").value_or(p.bottomMargin);
    p.headerMargin = AttrDouble(margins, "header").value_or(p.headerMargin);
    p.footerMargin = AttrDouble(margins, "footer").value_or(p.footerMargin);
  }
  if (pugi::xml_node setup = Child(root, "pageSetup")) {
    std::string orientation = AttrText(setup, "orientation");
    sheet.pageSetup.orientation = orientation == "landscape" ? Orientation::kLandscape
                                  : orientation == "portrait" ? Orientation::kPortrait
                                                              : Orientation::kDefault;
    // Clamping happens in long long, before the cast, so a huge number cannot wrap: 70000 gives
    // 1000, -5 gives 0, and a missing attribute gives 1.
    sheet.pageSetup.paperSize = int(std::clamp<long long>(AttrInt(setup, "paperSize").value_or(1), 0, 1000));
  }
}

}  // namespace tabrix::excel
