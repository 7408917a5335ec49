// Comments and charts written to legacy binary workbooks read back as they were: notes with
// their authors, texts and shown state; charts of every kind the format names, with their
// variants, series, titles, legends, names and where they sit, on worksheets and on chart sheets.
#include <gtest/gtest.h>

#include <sstream>

#include "excel_test_support.h"
#include "platform/excel/model/units.h"
#include "platform/excel/xls/xls_reader.h"
#include "platform/excel/xls/xls_writer.h"

namespace tabrix::excel {
namespace {

// Each test builds a workbook in memory, sends it through the xls writer and straight back through
// the reader, and compares the copy with the source, so no file on disk is involved. Notes are
// compared as whole maps from cell to comment, while most charts are compared through a text
// summary that leaves out facts which do not apply to their kind. Tests keep the returned owner in
// a local variable, because the sheets, anchors and series they look at are references into it.
// Size checks that guard an index are assertions, so a short result ends the test before it is
// indexed.
std::unique_ptr<Workbook> RoundTrip(const Workbook& book) { return ReadXls(WriteXls(book)); }

TEST(XlsComments, NotesReadBackWithAuthorTextAndShownState) {
  Workbook book;
  Sheet& sheet = book.InsertSheet(0, "Notes");
  // Keys are row then column, counted from 1, so {65536, 256} is the last cell of an xls sheet,
  // IV65536.
  std::map<CellRef, Comment> expected = {
      {{1, 1}, {"老师", "第一行\n第二行", false}},
      {{3, 2}, {"", "shown", true}},
      {{4, 3}, {"Ann", std::string(9000, 'a'), false}},     // narrow text over two CONTINUE records
      {{5, 4}, {"Bo", std::string(5000 * 3, '\0'), true}},  // wide text over two (filled below)
      {{6, 5}, {"Cy", "", false}},
      {{65536, 256}, {"last", "in the last cell", true}},
  };
  // Each of these characters takes three bytes in UTF-8 but one 16-bit unit in the file, so 5000
  // of them need 10000 bytes there, more than the 8224 one record can hold.
  std::string wide;
  for (int i = 0; i < 5000; ++i) wide += "字";
  expected[{5, 4}].text = wide;
  sheet.comments = expected;
  // Added after the map was copied, so the sheet holds seven notes and the expectation six. The
  // note one row past the grid has to vanish without disturbing the others.
  sheet.comments[{65537, 1}] = {"past", "past the last row", false};
  auto again = RoundTrip(book);
  EXPECT_EQ(again->SheetAt(0).comments, expected);
}

// More shapes than one cluster of shape ids holds, on more than one sheet.
TEST(XlsComments, ManyNotesOnSeveralSheetsKeepTheirTexts) {
  Workbook book;
  Sheet& many = book.InsertSheet(0, "Many");
  // The first sheet's reference is still used after this insert, so the test relies on sheets
  // staying where they are in memory when another is added.
  Sheet& few = book.InsertSheet(1, "Few");
  for (uint32_t r = 1; r <= 1500; ++r)
    many.comments[{r, 1 + r % 3}] = {"a", "note " + std::to_string(r), r % 2 == 0};
  // Both sheets have a note at row 1, column 2, with different texts, so notes attached to the
  // wrong sheet would show up.
  for (uint32_t r = 1; r <= 3; ++r) few.comments[{r, 2}] = {"b", "few " + std::to_string(r), false};
  auto again = RoundTrip(book);
  EXPECT_EQ(again->SheetAt(0).comments, many.comments);
  EXPECT_EQ(again->SheetAt(1).comments, few.comments);
}

TEST(XlsComments, NotesBesideChartsKeepTheirOwnTexts) {
  Workbook book;
  Sheet& sheet = book.InsertSheet(0, "Data");
  Chart chart;
  chart.series = {{"Data!$B$1", "", "Data!$A$2:$A$3", "Data!$B$2:$B$3"}};
  // Anchor cells count from 0, unlike comment keys: column 3, row 1 to column 8, row 12 is D2 to
  // I13.
  chart.anchor = ChartAnchor{ChartAnchor::Kind::kTwoCell, 3, 1, 0, 0, 8, 12, 0, 0, 0, 0, 0, 0, ""};
  sheet.charts = {chart, chart};
  sheet.comments[{2, 2}] = {"A", "first", false};
  sheet.comments[{3, 3}] = {"B", "second", true};
  auto again = RoundTrip(book);
  const Sheet& read = again->SheetAt(0);
  EXPECT_EQ(read.comments, sheet.comments);
  ASSERT_EQ(read.charts.size(), 2u);
  // The second chart is the one checked, since it comes after another drawing object on the same
  // sheet.
  EXPECT_EQ(read.charts[1].series, chart.series);
}

// One row of the chart table. Markers, lines and smooth are set on each chart, but Facts prints
// them just for the kinds they matter to, so their values in other rows have no effect on the
// result.
struct ChartCase {
  ChartKind kind;
  BarDirection direction;
  ChartGrouping grouping;
  bool threeD, markers, lines, smooth, variant;  // variant: exploded, bar of pie or wireframe
};

// The facts of a chart the binary format keeps, one per line.
std::string Facts(const Chart& c) {
  std::ostringstream out;
  out << "name " << c.name << " kind " << int(c.kind) << " grouping " << int(c.grouping) << " 3d "
      << c.threeD << " vary " << c.varyColors << " legend " << c.hasLegend << " title " << c.title
      << " plot by " << int(c.plotBy) << "\n";
  // Facts that belong to certain kinds are printed for those kinds alone. A pie that reads back
  // with another bar direction than it was given therefore still compares equal.
  if (c.kind == ChartKind::kBar) out << "direction " << int(c.barDirection) << "\n";
  if (c.kind == ChartKind::kLine || c.kind == ChartKind::kScatter || c.kind == ChartKind::kRadar)
    out << "markers " << c.markers << "\n";
  if (c.kind == ChartKind::kScatter) out << "lines " << c.lines << " smooth " << c.smooth << "\n";
  if (c.kind == ChartKind::kPie) out << "exploded " << c.exploded << "\n";
  if (c.kind == ChartKind::kOfPie) out << "bar of pie " << c.barOfPie << "\n";
  if (c.kind == ChartKind::kSurface) out << "wireframe " << c.wireframe << "\n";
  // The order passed is always 1, so a series' position shows in the order of the lines and not in
  // its formula. The literal name is printed separately to tell it from a name taken from a cell.
  for (const ChartSeries& s : c.series)
    out << "series " << SeriesFormula(s, 1) << " literal " << s.nameLiteral << "\n";
  // Offsets inside the cells and the frame's width and height are not part of the summary; the
  // test for charts placed by position covers them.
  out << "from " << c.anchor.fromCol << "," << c.anchor.fromRow << " to " << c.anchor.toCol << ","
      << c.anchor.toRow << "\n";
  return out.str();
}

TEST(XlsCharts, EveryKindReadsBackAsWritten) {
  using K = ChartKind;
  using D = BarDirection;
  using G = ChartGrouping;
  // The two scatter rows are opposites: the first has markers without lines, the second smooth
  // lines without markers.
  const ChartCase cases[] = {
      {K::kBar, D::kColumn, G::kClustered, false, true, true, false, false},
      {K::kBar, D::kBar, G::kStacked, false, true, true, false, false},
      {K::kBar, D::kColumn, G::kPercentStacked, true, true, true, false, false},
      {K::kLine, D::kColumn, G::kStandard, false, false, true, false, false},
      {K::kLine, D::kColumn, G::kStacked, false, true, true, false, false},
      {K::kArea, D::kColumn, G::kPercentStacked, false, true, true, false, false},
      {K::kPie, D::kColumn, G::kStandard, false, true, true, false, true},
      {K::kDoughnut, D::kColumn, G::kStandard, false, true, true, false, false},
      {K::kScatter, D::kColumn, G::kStandard, false, true, false, false, false},
      {K::kScatter, D::kColumn, G::kStandard, false, false, true, true, false},
      {K::kBubble, D::kColumn, G::kStandard, false, true, true, false, false},
      {K::kRadar, D::kColumn, G::kStandard, false, false, true, false, false},
      {K::kSurface, D::kColumn, G::kStandard, true, true, true, false, true},
      {K::kOfPie, D::kColumn, G::kStandard, false, true, true, false, true},
  };
  Workbook book;
  Sheet& data = book.InsertSheet(0, "Data Sheet");
  for (const ChartCase& c : cases) {
    Chart chart;
    chart.kind = c.kind;
    chart.barDirection = c.direction;
    chart.grouping = c.grouping;
    chart.threeD = c.threeD;
    chart.markers = c.markers;
    chart.lines = c.lines;
    chart.smooth = c.smooth;
    // The one variant flag feeds three fields and takes effect for the matching kind alone: the
    // pie is exploded, the surface becomes a wireframe and the pie of pie gets a bar.
    chart.exploded = c.kind == K::kPie && c.variant;
    chart.barOfPie = c.kind == K::kOfPie && c.variant;
    chart.wireframe = c.kind == K::kSurface && c.variant;
    chart.varyColors = c.kind == K::kPie;
    // Line charts go without a legend and the rest have one, so both states are written.
    chart.hasLegend = c.kind != K::kLine;
    chart.title = c.kind == K::kBar ? "销售 \"图\"" : "";
    // The first series takes its name from a cell and the second carries it as text. The sheet
    // name contains a space, so references to it need the quotes.
    chart.series = {{"'Data Sheet'!$B$1", "", "'Data Sheet'!$A$2:$A$5", "'Data Sheet'!$B$2:$B$5"},
                    {"", "literal name", "'Data Sheet'!$A$2:$A$5", "'Data Sheet'!$C$2:$C$5"}};
    // Taken before the chart is added, so the charts start at rows 0, 20, 40 and so on, each 15
    // rows high. Those at multiples of 40 get a name: the first, third, fifth and so on.
    uint32_t row = uint32_t(data.charts.size()) * 20;
    if (row % 40 == 0)
      chart.name = "图表 " + std::to_string(data.charts.size() + 1);  // some have none
    chart.anchor =
        ChartAnchor{ChartAnchor::Kind::kTwoCell, 4, row, 0, 0, 10, row + 15, 0, 0, 0, 0, 0, 0, ""};
    data.charts.push_back(chart);
  }
  auto again = RoundTrip(book);
  const Sheet& read = again->SheetAt(0);
  ASSERT_EQ(read.charts.size(), data.charts.size());
  for (size_t i = 0; i < data.charts.size(); ++i) {
    SCOPED_TRACE("chart " + std::to_string(i + 1));
    EXPECT_EQ(Facts(read.charts[i]), Facts(data.charts[i]));
  }
}

// A chart placed by position and size (as a chart added through the object model is) ends up
// over the cells its frame covers, with the size it was given.
TEST(XlsCharts, ChartsPlacedByPositionLandOnTheCellsTheyCover) {
  Workbook book;
  Sheet& sheet = book.InsertSheet(0, "S");
  sheet.defaultRowHeight = 15;
  // Column keys count from 1, so this is column B, the one that the anchor below calls 1. Its own
  // width makes the frame cross columns of unequal width.
  sheet.columns[2] = ColumnInfo{20, true, false, 0, 0};
  Chart chart;
  chart.anchor.kind = ChartAnchor::Kind::kAbsolute;
  chart.anchor.x = int64_t(PointsToEmu(48 + 10));  // 10 points into column B
  chart.anchor.y = int64_t(PointsToEmu(30));       // the top of row 3
  chart.anchor.width = int64_t(PointsToEmu(300));
  chart.anchor.height = int64_t(PointsToEmu(150));
  sheet.charts.push_back(chart);
  auto again = RoundTrip(book);
  const ChartAnchor& a = again->SheetAt(0).charts.at(0).anchor;
  EXPECT_EQ(a.fromCol, 1u);
  EXPECT_EQ(a.fromRow, 2u);
  // The file stores a position inside a cell as a fraction of the column's width, so the offset
  // comes back rounded and gets a wider tolerance than the size.
  EXPECT_NEAR(EmuToPoints(double(a.fromColOffset)), 10, 0.5);
  EXPECT_NEAR(EmuToPoints(double(a.width)), 300, 0.01);
  EXPECT_NEAR(EmuToPoints(double(a.height)), 150, 0.01);
  EXPECT_EQ(a.toRow, 12u);  // 30 + 150 points: the top of row 13
}

// Series given as lists keep their items; a list the format cannot hold is left out alone.
TEST(XlsCharts, SeriesGivenAsListsKeepTheirItems) {
  Workbook book;
  Chart chart;
  // The category list has three items: a, then b "q", c with its comma and quotes, then an empty
  // text. Doubled quotes stand for one, and a comma inside quotes does not separate items.
  chart.series = {{"", "listed", "{\"a\",\"b \"\"q\"\", c\",\"\"}", "{1,2.5,-3}"},
                  {"S!$A$1", "", "S!$B$1:$B$3", "{4,5,6}"},
                  {"", "bad", "", "{1,x}"}};
  book.InsertSheet(0, "S").charts.push_back(chart);
  auto again = RoundTrip(book);
  const std::vector<ChartSeries>& read = again->SheetAt(0).charts.at(0).series;
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0], chart.series[0]);
  EXPECT_EQ(read[1], chart.series[1]);
  // The x is neither a number nor a quoted text, so the values are dropped while the series and
  // its name stay.
  EXPECT_EQ(read[2].nameLiteral, "bad");
  EXPECT_EQ(read[2].valuesRef, "");
}

TEST(XlsCharts, SeriesPastWhatTheFormatHoldsAreLeftOut) {
  Workbook book;
  Chart chart;
  for (int i = 0; i < 300; ++i)
    chart.series.push_back({"", "s" + std::to_string(i), "", "S!$A$" + std::to_string(i + 1)});
  book.InsertSheet(0, "S").charts.push_back(chart);
  auto again = RoundTrip(book);
  const std::vector<ChartSeries>& read = again->SheetAt(0).charts.at(0).series;
  ASSERT_EQ(read.size(), 255u);
  // Index 254 is the 255th series, so the excess was cut from the end and the order kept.
  EXPECT_EQ(read.back(), chart.series[254]);
}

// The notes and charts of a workbook made in code with one of everything the model holds.
TEST(XlsCharts, NotesAndChartsOfTheRichWorkbookSurvive) {
  auto book = testing::RichWorkbook();
  auto again = RoundTrip(*book);
  ASSERT_EQ(again->SheetCount(), book->SheetCount());
  for (size_t i = 0; i < book->SheetCount(); ++i) {
    const Sheet& made = book->SheetAt(i);
    const Sheet& read = again->SheetAt(i);
    SCOPED_TRACE(made.Name());
    EXPECT_EQ(read.Kind(), made.Kind());
    EXPECT_EQ(read.comments, made.comments);
    ASSERT_EQ(read.charts.size(), made.charts.size());
    for (size_t k = 0; k < made.charts.size(); ++k) {
      SCOPED_TRACE("chart " + std::to_string(k + 1));
      Chart expected = made.charts[k];
      expected.anchor = read.charts[k].anchor;  // the frame's place is checked elsewhere
      // The file's reader works out the plot direction from the series, so the expected value is
      // derived the same way instead of taken from the model.
      expected.plotBy = DerivePlotBy(expected.series);
      EXPECT_EQ(Facts(read.charts[k]), Facts(expected));
    }
  }
}

TEST(XlsCharts, ChartSheetsStayChartSheets) {
  Workbook book;
  book.InsertSheet(0, "Data");
  Sheet& chartSheet = book.InsertSheet(1, "Chart1", SheetKind::kChartSheet);
  Chart chart;
  chart.kind = ChartKind::kLine;
  chart.grouping = ChartGrouping::kStandard;
  chart.title = "Trend";
  // The ranges run along rows 1 and 2, from B to E, which is why the plot direction below is
  // expected to be by rows.
  chart.series = {{"Data!$A$1", "", "Data!$B$1:$E$1", "Data!$B$2:$E$2"}};
  chartSheet.charts.push_back(chart);
  auto again = RoundTrip(book);
  const Sheet& read = again->SheetAt(1);
  EXPECT_EQ(read.Kind(), SheetKind::kChartSheet);
  ASSERT_EQ(read.charts.size(), 1u);
  EXPECT_EQ(read.charts[0].title, "Trend");
  EXPECT_EQ(read.charts[0].plotBy, PlotBy::kRows);
  EXPECT_EQ(read.charts[0].series, chart.series);
  EXPECT_EQ(again->SheetAt(0).Kind(), SheetKind::kWorksheet);
}

}  // namespace
}  // namespace tabrix::excel
