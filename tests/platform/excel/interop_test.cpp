// Files we write open in LibreOffice Calc: each workbook is saved by us, converted headlessly
// by soffice (private profile, bounded by timeout) back to xlsx, and what Calc wrote is read
// and checked for the key properties. Skipped when soffice is not installed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "excel_test_support.h"
#include "platform/excel/xlsx/workbook_file.h"
#include "platform/excel/xlsx/xlsx_reader.h"

namespace tabrix::excel {
namespace {

// The shell's lookup exits with 0 only when it finds the program on the PATH, so a shell that
// cannot be started also counts as not having it.
bool HaveSoffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// Our paths only (a private temporary folder), quoted for the shell.
std::string Quote(const std::string& path) { return "'" + path + "'"; }

// Each test gets a temporary folder of its own, which holds the saved workbook, the soffice
// profile, the log and the converted file. A test builds or opens a workbook, sends it through
// ThroughCalc and compares the model read back with what it saved.
class CalcInterop : public ::testing::Test {
 protected:
  // The skip returns from here before dir_ is set. GoogleTest then leaves out the test body but
  // still calls TearDown.
  void SetUp() override {
    if (!HaveSoffice()) GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed";
    dir_ = testing::MakeTempDir();
  }
  void TearDown() override {
    // After a skip dir_ is still empty, and there is no folder to remove.
    if (!dir_.empty()) testing::RemoveTree(dir_);
  }

  // Saves the workbook, lets Calc convert it and reads Calc's file.
  std::unique_ptr<Workbook> ThroughCalc(const Workbook& book) {
    // The converted file keeps the base name book.xlsx, so it goes to a folder of its own, out,
    // where it cannot collide with the input.
    std::string in = dir_ + "/book.xlsx";
    SaveWorkbookFile(book, in);
    std::filesystem::create_directories(dir_ + "/out");
    // The private profile keeps this run apart from a soffice the user may have open, which would
    // otherwise take over the request. The filter name contains spaces and needs its quotes. When
    // 180 seconds pass, timeout ends the conversion and exits with 124.
    std::string command = "timeout 180 soffice --headless --norestore -env:UserInstallation=file://" + dir_ +
                          "/profile --convert-to 'xlsx:Calc MS Excel 2007 XML' --outdir " + Quote(dir_ + "/out") + " " +
                          Quote(in) + " >" + Quote(dir_ + "/soffice.log") + " 2>&1";
    int status = std::system(command.c_str());
    // std::system returns a wait status rather than an exit code, so the two macros unpack it: a
    // timeout shows as exit code 124. This has to be an EXPECT, since ASSERT macros cannot be used
    // in a function that returns a value; the open below is therefore tried even after a failed
    // conversion.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "soffice failed: " << testing::ReadFileBytes(dir_ + "/soffice.log");
    return OpenWorkbookFile(dir_ + "/out/book.xlsx");
  }

  std::string dir_;
};

TEST_F(CalcInterop, FixtureSavedByUsKeepsEveryValueAndFormula) {
  auto book = OpenWorkbookFile(testing::WorkbookPath("base"));
  auto calc = ThroughCalc(*book);
  // The loop indexes both workbooks with the same i, so a different sheet count must end the test
  // here.
  ASSERT_EQ(calc->SheetCount(), book->SheetCount());
  for (size_t i = 0; i < book->SheetCount(); ++i) {
    const Sheet& ours = book->SheetAt(i);
    const Sheet& theirs = calc->SheetAt(i);
    SCOPED_TRACE(ours.Name());
    EXPECT_EQ(theirs.Name(), ours.Name());
    EXPECT_EQ(theirs.visibility, ours.visibility);
    // The walk goes over our cells only: a cell that Calc dropped or changed is noticed, one that
    // it added is not.
    for (const auto& [row, cells] : ours.cells.Rows()) {
      for (const auto& [col, cell] : cells) {
        if (cell.value.Kind() == ValueKind::kBool) continue;  // Calc turns Booleans into numbers
        SCOPED_TRACE(FormatCellRef({row, col}));
        const Cell* other = theirs.cells.Find({row, col});
        // A cell of ours without a value may be missing from Calc's file. If Calc did keep it, it
        // is compared like the others.
        if (cell.value.IsEmpty() && !other) continue;
        ASSERT_NE(other, nullptr);
        // Calc writes the cell's font as rich-text runs; the text and kind must stay.
        EXPECT_EQ(other->value.Kind(), cell.value.Kind());
        EXPECT_EQ(other->value.AsText(), cell.value.AsText());
        // The comparison is exact, without a tolerance: a number has to survive being written as
        // decimal text twice, by us and by Calc.
        EXPECT_EQ(other->value.AsNumber(), cell.value.AsNumber());
        EXPECT_EQ(other->Formula(), cell.Formula());
        // A style index means something only in its own workbook's table, so the formats are
        // looked up and compared, never the indexes.
        const CellFormat& a = book->styles.At(cell.style);
        const CellFormat& b = calc->styles.At(other->style);
        EXPECT_EQ(b.font.bold, a.font.bold);
        EXPECT_EQ(b.font.colour, a.font.colour);
        EXPECT_EQ(b.fill.pattern, a.fill.pattern);
        if (a.alignment.rotation == 0) {  // Calc aligns rotated and stacked general text itself
          EXPECT_EQ(b.alignment.horizontal, a.alignment.horizontal);
        }
      }
    }
    EXPECT_EQ(theirs.merges, ours.merges);
    // Comments and charts are only counted here; the next test looks at their contents.
    EXPECT_EQ(theirs.comments.size(), ours.comments.size());
    EXPECT_EQ(theirs.charts.size(), ours.charts.size());
    EXPECT_EQ(theirs.pageSetup.orientation, ours.pageSetup.orientation);
  }
}

TEST_F(CalcInterop, WorkbookBuiltInCodeOpensWithItsKeyProperties) {
  auto book = testing::RichWorkbook();
  auto calc = ThroughCalc(*book);
  // A lower bound, because the sheets are then found by name and an additional one would do no
  // harm.
  ASSERT_GE(calc->SheetCount(), 4u);
  const Sheet* data = calc->FindSheet("数据 Data");
  ASSERT_NE(data, nullptr);
  // Both sheets only have to stay out of sight: the check does not tell hidden from very hidden.
  EXPECT_NE(calc->FindSheet("Hidden")->visibility, SheetVisibility::kVisible);
  EXPECT_NE(calc->FindSheet("Very hidden")->visibility, SheetVisibility::kVisible);

  EXPECT_EQ(data->cells.Find({1, 1})->value.AsText(), "  leading & <trailing>  ");
  // EXPECT_DOUBLE_EQ allows four units in the last place, so a plain 0.3, one unit below this sum,
  // would pass as well.
  EXPECT_DOUBLE_EQ(data->cells.Find({1, 2})->value.AsNumber(), 0.1 + 0.2);
  EXPECT_EQ(data->cells.Find({3, 1})->value.AsText(), "#N/A");
  EXPECT_EQ(data->cells.Find({3, 2})->Formula(), "IF(A1=\"x\",\"yes\",\"no\")");
  // Row 65536 and column 256 are IV65536, the last cell of the old binary format's grid, far from
  // the other data.
  EXPECT_EQ(data->cells.Find({65536, 256})->value.AsText(), "line1\nline2");
  const CellFormat& fancy = calc->styles.At(data->cells.Find({2, 1})->style);
  EXPECT_TRUE(fancy.font.bold);
  EXPECT_TRUE(fancy.font.italic);
  EXPECT_EQ(fancy.font.underline, Underline::kDouble);
  EXPECT_EQ(fancy.font.colour, Colour::Rgb(0x0070C0));
  EXPECT_EQ(fancy.borders.left.colour, Colour::Rgb(0x123456));
  // The colour must match exactly, but any line style will do as long as there is a border.
  EXPECT_NE(fancy.borders.left.style, BorderStyle::kNone);
  EXPECT_EQ(fancy.alignment.indent, 3);
  EXPECT_TRUE(fancy.alignment.wrap);

  // At 7 pixels a character one pixel is about 0.14 of a width, so 0.2 lets the column move by one
  // pixel but not by two.
  EXPECT_NEAR(data->ColumnWidth(2), 20.5, 0.2);
  EXPECT_TRUE(data->ColumnHidden(3));
  EXPECT_NEAR(data->RowHeight(2), 33.75, 0.1);
  EXPECT_TRUE(data->RowHidden(5));
  EXPECT_EQ(data->merges, (std::vector<Area>{{{10, 1}, {11, 3}}}));
  ASSERT_EQ(data->comments.size(), 2u);
  EXPECT_EQ(data->comments.begin()->second.text, "第一行\n第二行");
  ASSERT_GE(data->hyperlinks.size(), 1u);
  EXPECT_EQ(data->hyperlinks[0].target, "https://example.com/a?b=1&c=2");

  const PageSetup& page = data->pageSetup;
  EXPECT_EQ(page.orientation, Orientation::kLandscape);
  EXPECT_NEAR(page.leftMargin, 0.25, 0.01);
  EXPECT_NEAR(page.topMargin, 1.25, 0.02);  // Calc recomputes it from its header height
  EXPECT_TRUE(page.fitToPage);
  EXPECT_EQ(page.fitToWidth, 2);
  EXPECT_EQ(PrintArea(*calc, *data), "$A$1:$E$20");
  // Only the text is searched for, so font or size codes around it in the left section do not
  // matter.
  EXPECT_EQ(SplitHeaderFooter(page.oddHeader).left.find("左") != std::string::npos, true);

  ASSERT_EQ(data->charts.size(), 2u);
  EXPECT_EQ(data->charts[0].kind, ChartKind::kBar);
  EXPECT_EQ(data->charts[0].barDirection, BarDirection::kBar);
  EXPECT_EQ(data->charts[0].grouping, ChartGrouping::kPercentStacked);
  // The space in the sheet name is what makes the quotes necessary in the reference.
  EXPECT_EQ(data->charts[0].series[0].valuesRef, "'数据 Data'!$B$2:$B$5");
  EXPECT_EQ(data->charts[1].kind, ChartKind::kPie);
}

// A chart changed through the model and saved over the part it was read from keeps, in Calc,
// the formatting the file gave it: a series' fill and the plot area's, in colours Calc would
// not choose itself.
TEST_F(CalcInterop, AChangedChartKeepsItsFormatting) {
  auto entries = testing::Unzip(testing::ReadFileBytes(testing::WorkbookPath("base")));
  // data is a reference into entries, so the replacement below changes the package that is zipped
  // again.
  for (auto& [name, data] : entries) {
    if (name != "xl/charts/chart1.xml") continue;
    for (auto [from, to] : {std::pair{"004586", "7030a0"}, std::pair{"d9d9d9", "fde9d9"}}) {
      size_t pos = data.find(from);
      // Without this check a base workbook that no longer has the colour would fail only at the
      // end, and look like a loss in Calc.
      ASSERT_NE(pos, std::string::npos) << from;
      data.replace(pos, 6, to);
    }
  }
  auto book = ReadXlsx(testing::Zip(entries));
  Chart& chart = book->FindSheet("Data")->charts.at(0);
  chart.title = "季度销售";
  chart.series[1].valuesRef = "Data!$C$3:$C$5";
  auto calc = ThroughCalc(*book);
  const Chart& theirs = calc->FindSheet("Data")->charts.at(0);
  EXPECT_EQ(theirs.title, "季度销售");
  EXPECT_EQ(theirs.series[1].valuesRef, "Data!$C$3:$C$5");
  std::string xml;
  // The fill colours are looked for in the raw XML of Calc's package. The chart parts are joined
  // so that the test does not depend on how Calc numbers them. The search is case-sensitive, hence
  // the lower-case digits above.
  for (const auto& [name, data] : testing::Unzip(testing::ReadFileBytes(dir_ + "/out/book.xlsx"))) {
    if (name.starts_with("xl/charts/chart")) xml += data;
  }
  EXPECT_NE(xml.find("7030a0"), std::string::npos) << xml;
  EXPECT_NE(xml.find("fde9d9"), std::string::npos) << xml;
}

// Cells aligned vertically, wrapped, rotated or shrunk but horizontally general: Calc keeps
// each of those settings and the general alignment.
TEST_F(CalcInterop, AlignmentWithoutAHorizontalOneKeepsItsOtherSettings) {
  struct Case {
    const char* what;
    Alignment alignment;
  };
  const HorizontalAlignment general = HorizontalAlignment::kGeneral;
  const Case cases[] = {
      {"top", {general, VerticalAlignment::kTop, 0, 0, false, false}},
      {"centred vertically and wrapped", {general, VerticalAlignment::kCenter, 0, 0, true, false}},
      {"wrapped", {general, VerticalAlignment::kBottom, 0, 0, true, false}},
      {"rotated", {general, VerticalAlignment::kBottom, 0, 45, false, false}},
      {"shrunk to fit", {general, VerticalAlignment::kBottom, 0, 0, false, true}},
  };
  Workbook book;
  Sheet& sheet = book.InsertSheet(0, "Sheet1");
  for (uint32_t row = 1; row <= std::size(cases); ++row) {
    // Starting from a copy of style 0 leaves the alignment as the only difference from the default
    // format.
    CellFormat format = book.styles.At(0);
    format.alignment = cases[row - 1].alignment;
    Cell& cell = sheet.cells.Ensure({row, 1});
    // The label is also the cell's value, so the cell has content and cannot be dropped as empty.
    cell.value = CellValue::String(cases[row - 1].what);
    cell.style = book.styles.Add(format);
  }
  auto calc = ThroughCalc(book);
  const Sheet& theirs = calc->SheetAt(0);
  for (uint32_t row = 1; row <= std::size(cases); ++row) {
    const Case& c = cases[row - 1];
    SCOPED_TRACE(c.what);
    const Cell* cell = theirs.cells.Find({row, 1});
    ASSERT_NE(cell, nullptr);
    // The style index comes from Calc's file, so it is looked up in calc's table and not in
    // book's.
    const Alignment& a = calc->styles.At(cell->style).alignment;
    EXPECT_EQ(a.horizontal, general);
    EXPECT_EQ(a.vertical, c.alignment.vertical);
    EXPECT_EQ(a.wrap, c.alignment.wrap);
    EXPECT_EQ(a.rotation, c.alignment.rotation);
    EXPECT_EQ(a.shrink, c.alignment.shrink);
  }
}

}  // namespace
}  // namespace tabrix::excel
