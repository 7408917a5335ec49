// Charts saved again keep the formatting they were read with: a chart as it was read is written
// as the file held it, and a chart changed through the model keeps the fills, lines, fonts,
// legend and layout the change does not touch. The chart of the base fixture (a column chart
// with coloured series, formatted axes, title and plot area) is given a legend and a chart
// style part here, which the fixture's producer did not write.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <functional>
#include <sstream>

#include "excel_test_support.h"
#include "platform/excel/xlsx/xlsx_reader.h"
#include "platform/excel/xlsx/xlsx_writer.h"

namespace tabrix::excel {
namespace {

constexpr const char* kChartPart = "xl/charts/chart1.xml";
constexpr const char* kLegend =
    "<c:legend><c:legendPos val=\"t\"/><c:layout><c:manualLayout><c:xMode val=\"edge\"/><c:yMode val=\"edge\"/>"
    "<c:x val=\"0.3\"/><c:y val=\"0.02\"/></c:manualLayout></c:layout><c:overlay val=\"0\"/><c:txPr><a:bodyPr/>"
    "<a:lstStyle/><a:p><a:pPr><a:defRPr sz=\"900\" i=\"1\"/></a:pPr><a:endParaRPr lang=\"zh-CN\"/></a:p></c:txPr>"
    "</c:legend>";
constexpr const char* kStyleType = "http://schemas.microsoft.com/office/2011/relationships/chartStyle";
constexpr const char* kStyleXml = "<cs:chartStyle xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/chartStyle\" id=\"201\"/>";

std::string EntryOf(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& name) {
  for (const auto& [entry, data] : entries) {
    if (entry == name) return data;
  }
  return {};
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t pos = text.find(from);
  EXPECT_NE(pos, std::string::npos) << "no " << from;
  if (pos != std::string::npos) text.replace(pos, from.size(), to);
  return text;
}

// The base fixture with a legend on its chart and a chart style part related to it.
std::string Fixture() {
  auto entries = testing::Unzip(testing::ReadFileBytes(testing::WorkbookPath("base")));
  for (auto& [name, data] : entries) {
    if (name == kChartPart) data = Replaced(data, "</c:plotArea>", std::string("</c:plotArea>") + kLegend);
    if (name == "[Content_Types].xml") {
      data = Replaced(data, "</Types>",
                      "<Override PartName=\"/xl/charts/style1.xml\" "
                      "ContentType=\"application/vnd.ms-office.chartstyle+xml\"/></Types>");
    }
  }
  entries.push_back({"xl/charts/style1.xml", kStyleXml});
  entries.push_back({"xl/charts/_rels/chart1.xml.rels",
                     std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                 "<Relationship Id=\"rId1\" Type=\"") +
                         kStyleType + "\" Target=\"style1.xml\"/></Relationships>"});
  return testing::Zip(entries);
}

// The element at a path of local names from the root, "chart/plotArea/barChart/ser[2]/spPr"
// (1-based positions among elements of that name); null when there is none.
pugi::xml_node At(const pugi::xml_document& doc, const std::string& path) {
  pugi::xml_node node = doc.document_element();
  std::stringstream steps(path);
  std::string step;
  while (node && std::getline(steps, step, '/')) {
    size_t bracket = step.find('[');
    int n = bracket == std::string::npos ? 1 : std::stoi(step.substr(bracket + 1));
    std::string name = step.substr(0, bracket);
    pugi::xml_node found;
    for (pugi::xml_node child : node.children()) {
      std::string local = child.name();
      local = local.substr(local.find(':') + 1);
      if (child.type() == pugi::node_element && local == name && --n == 0) {
        found = child;
        break;
      }
    }
    node = found;
  }
  return node;
}

// The first difference between two elements, element by element: "" when they are the same.
std::string Difference(const pugi::xml_node& a, const pugi::xml_node& b, const std::string& where) {
  if (!a || !b) return where + (a ? ": missing in the saved chart" : ": missing in the fixture");
  if (std::string(a.name()) != b.name()) return where + ": <" + a.name() + "> became <" + b.name() + ">";
  if (std::string(a.value()) != b.value()) return where + ": text '" + a.value() + "' became '" + b.value() + "'";
  for (pugi::xml_attribute x : a.attributes()) {
    if (std::string(b.attribute(x.name()).value()) != x.value()) return where + ": attribute " + x.name() + " changed";
  }
  if (std::distance(a.attributes_begin(), a.attributes_end()) != std::distance(b.attributes_begin(), b.attributes_end())) {
    return where + ": attributes added";
  }
  pugi::xml_node x = a.first_child(), y = b.first_child();
  for (int i = 1; x || y; x = x.next_sibling(), y = y.next_sibling(), ++i) {
    std::string d = Difference(x, y, where + "/" + (x ? x.name() : y.name()) + "#" + std::to_string(i));
    if (!d.empty()) return d;
  }
  return {};
}

struct Saved {
  std::vector<std::pair<std::string, std::string>> entries;
  pugi::xml_document chart;
};

void Save(const Workbook& book, Saved& saved) {
  saved.entries = testing::Unzip(WriteXlsx(book));
  std::string xml = EntryOf(saved.entries, kChartPart);
  ASSERT_TRUE(saved.chart.load_string(xml.c_str())) << xml;
}

Chart& TheChart(Workbook& book) { return book.FindSheet("Data")->charts.at(0); }

TEST(ChartFormatting, AChartAsReadIsWrittenAsTheFileHeldItWithItsRelatedParts) {
  std::string fixture = Fixture();
  auto book = ReadXlsx(fixture);
  Saved saved;
  ASSERT_NO_FATAL_FAILURE(Save(*book, saved));
  auto original = testing::Unzip(fixture);
  EXPECT_EQ(EntryOf(saved.entries, kChartPart), EntryOf(original, kChartPart));
  EXPECT_NE(EntryOf(saved.entries, "xl/charts/_rels/chart1.xml.rels").find(kStyleType), std::string::npos);
  EXPECT_EQ(EntryOf(saved.entries, "xl/charts/style1.xml"), kStyleXml);
  EXPECT_NE(EntryOf(saved.entries, "[Content_Types].xml").find("/xl/charts/style1.xml"), std::string::npos);
}

// What the file's chart holds around the series and title.
const char* const kAround[] = {"lang", "roundedCorners", "spPr", "chart/autoTitleDeleted", "chart/plotArea/catAx",
                               "chart/plotArea/valAx", "chart/plotArea/spPr", "chart/plotVisOnly",
                               "chart/dispBlanksAs"};
const char* const kTitle = "chart/title";
const char* const kLegendPath = "chart/legend";
const char* const kBars = "chart/plotArea/barChart";

struct EditCase {
  const char* what;
  std::function<void(Chart&)> edit;
  std::vector<std::string> kept;    // elements the same as in the fixture, besides kAround
  std::vector<std::string> absent;  // elements the saved chart must not have
  std::function<void(const Chart&)> check;  // the chart read back
};

TEST(ChartFormatting, AChartChangedThroughTheModelKeepsWhatTheChangeDoesNotTouch) {
  const std::string bars = kBars;
  const EditCase cases[] = {
      {"title changed",
       [](Chart& c) { c.title = "季度销售"; },
       {kLegendPath, "chart/title/spPr", "chart/title/overlay", "chart/title/tx/rich/bodyPr",
        "chart/title/tx/rich/p/pPr", "chart/title/tx/rich/p/r/rPr", bars},
       {},
       [](const Chart& c) { EXPECT_EQ(c.title, "季度销售"); }},
      {"second series' values moved",
       [](Chart& c) { c.series[1].valuesRef = "Data!$C$3:$C$5"; },
       {kTitle, kLegendPath, bars + "/ser[1]", bars + "/ser[2]/tx", bars + "/ser[2]/spPr", bars + "/ser[2]/dLbls",
        bars + "/ser[2]/cat", bars + "/gapWidth", bars + "/overlap", bars + "/axId[1]", bars + "/axId[2]"},
       {bars + "/ser[2]/val/numRef/numCache"},
       [](const Chart& c) { EXPECT_EQ(c.series[1].valuesRef, "Data!$C$3:$C$5"); }},
      {"series plotted by rows",
       [](Chart& c) { ASSERT_TRUE(SetPlotBy(c, PlotBy::kRows)); },
       {kTitle, kLegendPath, bars + "/ser[1]/spPr", bars + "/ser[2]/spPr", bars + "/ser[1]/dLbls"},
       {bars + "/ser[3]/spPr"},
       [](const Chart& c) { EXPECT_EQ(c.series.size(), 4u); }},
      {"legend removed",
       [](Chart& c) { c.hasLegend = false; },
       {kTitle, bars},
       {kLegendPath},
       [](const Chart& c) { EXPECT_FALSE(c.hasLegend); }},
      {"made a line chart",
       [](Chart& c) { c.kind = ChartKind::kLine; c.grouping = ChartGrouping::kStandard; },
       {kTitle, kLegendPath, "chart/plotArea/lineChart/ser[1]/tx", "chart/plotArea/lineChart/ser[2]/val",
        "chart/plotArea/lineChart/axId[1]", "chart/plotArea/lineChart/axId[2]"},
       {bars, "chart/plotArea/lineChart/ser[1]/spPr", "chart/plotArea/lineChart/ser[1]/dLbls"},
       [](const Chart& c) { EXPECT_EQ(c.kind, ChartKind::kLine); }},
  };
  std::string fixture = Fixture();
  pugi::xml_document original;
  ASSERT_TRUE(original.load_string(EntryOf(testing::Unzip(fixture), kChartPart).c_str()));
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto book = ReadXlsx(fixture);
    c.edit(TheChart(*book));
    Saved saved;
    ASSERT_NO_FATAL_FAILURE(Save(*book, saved));
    std::vector<std::string> kept(std::begin(kAround), std::end(kAround));
    kept.insert(kept.end(), c.kept.begin(), c.kept.end());
    for (const std::string& path : kept) {
      // The elements of a line chart made of the bar chart stand where the bar chart's did.
      std::string before = path;
      if (size_t line = before.find("lineChart"); line != std::string::npos) before.replace(line, 9, "barChart");
      EXPECT_EQ(Difference(At(original, before), At(saved.chart, path), path), "");
    }
    for (const std::string& path : c.absent) EXPECT_FALSE(At(saved.chart, path)) << path;
    auto reopened = ReadXlsx(WriteXlsx(*book));
    c.check(TheChart(*reopened));
    EXPECT_TRUE(TheChart(*reopened) == TheChart(*book));
  }
}

// A chart made in the model has no file to keep anything of: it is written as generated.
TEST(ChartFormatting, AChartMadeInTheModelIsWrittenAsGenerated) {
  auto book = ReadXlsx(Fixture());
  Chart made = TheChart(*book);
  made.kept = {};
  TheChart(*book) = made;
  Saved saved;
  ASSERT_NO_FATAL_FAILURE(Save(*book, saved));
  EXPECT_FALSE(At(saved.chart, "spPr"));
  EXPECT_FALSE(At(saved.chart, "chart/plotArea/barChart/ser[1]/spPr"));
  EXPECT_TRUE(At(saved.chart, "chart/legend"));
}

}  // namespace
}  // namespace tabrix::excel
