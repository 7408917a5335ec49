// The OpenDocument writer on workbooks made in code: format codes, formulas, values and sheet
// facts come back from our reader as they were set, in both forms; a chart's ranges in both
// spellings.
#include "platform/excel/ods/ods_writer.h"

#include <gtest/gtest.h>

#include "excel_test_support.h"
#include "line_sets.h"
#include "platform/excel/model/model_dump.h"
#include "platform/excel/ods/ods_chart_reader.h"
#include "platform/excel/ods/ods_chart_writer.h"
#include "platform/excel/ods/ods_formula.h"
#include "platform/excel/ods/ods_reader.h"
#include "platform/excel/xlsx/workbook_file.h"

namespace tabrix::excel {
namespace {

constexpr OpenDocumentForm kForms[] = {OpenDocumentForm::kPackage, OpenDocumentForm::kFlat};

// The trip stays in memory, so these tests need no temporary files.
std::unique_ptr<Workbook> WrittenAndRead(const Workbook& book, OpenDocumentForm form) {
  return ReadOpenDocument(WriteOpenDocument(book, form));
}

TEST(OdsWriter, FormatCodesReadBackAsWritten) {
  // Literal characters come back escaped, as the reader spells every literal.
  struct Case {
    const char* code;
    // What the reader must return, which differs from the code when literals are spelled another
    // way. In yyyy-mm-dd hh:mm:ss the dashes and colons gain a backslash while the space stays
    // plain, and the quoted "zero" comes back as \z\e\r\o.
    const char* read;
  } cases[] = {
      {"General", "General"},
      {"0", "0"},
      {"0.00", "0.00"},
      {"#,##0", "#,##0"},
      {"0.0%", "0.0%"},
      {"0.00E+00", "0.00E+00"},
      {"# ?/?", "# ?/?"},
      {"@", "@"},
      {"yyyy\\-mm\\-dd", "yyyy\\-mm\\-dd"},
      {"yyyy-mm-dd hh:mm:ss", "yyyy\\-mm\\-dd hh\\:mm\\:ss"},
      {"d mmmm yyyy", "d mmmm yyyy"},
      {"dd.mm.yyyy", "dd\\.mm\\.yyyy"},
      {"[h]:mm", "[h]\\:mm"},
      {"h:mm AM/PM", "h\\:mm AM/PM"},
      {"[$\xC2\xA5-804]#,##0.00", "[$\xC2\xA5-804]#,##0.00"},
      {"[$-409]0.00", "[$-409]0.00"},
      {"#,##0.00;[RED]\\-#,##0.00", "#,##0.00;[RED]\\-#,##0.00"},
      {"0;\\-0;\"zero\"", "0;\\-0;\\z\\e\\r\\o"},
  };
  Workbook book;
  Sheet& sheet = book.InsertSheet(0, "S");
  // Case i goes to row i + 1 of column A, and the checks below find it by the same rule. All codes
  // share one workbook, so a mix-up between styles would show as well.
  for (size_t i = 0; i < std::size(cases); ++i) {
    CellFormat format;
    format.numberFormat = cases[i].code;
    Cell& cell = sheet.cells.Ensure({uint32_t(i + 1), 1});
    cell.value = CellValue::Number(1.5);
    // Intern returns the index under which the book keeps the format, and the cell stores that
    // index.
    cell.style = book.styles.Intern(format);
  }
  for (OpenDocumentForm form : kForms) {
    // The index may differ in the book read back, so the format is looked up through the styles of
    // that book.
    auto again = WrittenAndRead(book, form);
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(cases[i].code);
      const Cell* cell = again->SheetAt(0).cells.Find({uint32_t(i + 1), 1});
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(again->styles.At(cell->style).numberFormat, cases[i].read);
    }
  }
}

// Several cases look like references but are not. LOG10 could be a column and row but is followed
// by a parenthesis, the E in 1.5E+3 belongs to a number, and A1 inside the string is text. Whole
// columns and rows take a dot at both ends, as in [.A:.A]. In an array constant the column
// separator becomes a semicolon and the row separator a bar, so {1,2;3,4} turns into {1;2|3;4}.
TEST(OdsWriter, FormulasTranslateBothWays) {
  struct Case {
    const char* a1;
    const char* ods;
  } cases[] = {
      {"SUM(B3:D3)", "of:=SUM([.B3:.D3])"},
      {"SUM(Data!$B$2:$B$5)", "of:=SUM([Data.$B$2:.$B$5])"},
      {"'My Sheet'!A1+'It''s'!B2", "of:=['My Sheet'.A1]+['It''s'.B2]"},
      {"CONCATENATE(A2,\"-,[x] A1\",A3)", "of:=CONCATENATE([.A2];\"-,[x] A1\";[.A3])"},
      {"IF(A1>0,LOG10(A1),0)", "of:=IF([.A1]>0;LOG10([.A1]);0)"},
      {"SUM(A:A)+SUM(2:3)", "of:=SUM([.A:.A])+SUM([.2:.3])"},
      {"B2>B3", "of:=[.B2]>[.B3]"},
      {"TRUE", "of:=TRUE"},
      {"1.5E+3*2", "of:=1.5E+3*2"},
      {"SUM({1,2;3,4})", "of:=SUM({1;2|3;4})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a1);
    EXPECT_EQ(ods::FormulaToOds(c.a1), c.ods);
    // Array constants aside, the reader gives the formula back.
    if (std::string(c.a1).find('{') == std::string::npos) {
      // Array constants are checked in the writing direction only.
      EXPECT_EQ(ods::FormulaFromOds(c.ods).value_or("<none>"), c.a1);
    }
  }
}

// A sheet with one of each value and the facts of a sheet that are not formats.
std::unique_ptr<Workbook> SheetWithEverything() {
  // The reader's results are compared with literal values in the test below, so a change to a cell
  // here needs the same change there.
  auto book = std::make_unique<Workbook>();
  Sheet& s = book->InsertSheet(0, "Main sheet");
  // The reference s is used after this second insertion, so adding a sheet must not move the
  // sheets already in the book.
  Sheet& other = book->InsertSheet(1, "Other");
  other.visibility = SheetVisibility::kHidden;
  other.cells.Ensure({1, 1}).value = CellValue::Number(7);
  // Leading spaces, double spaces, tabs and line feeds are what plain XML text would lose in
  // OpenDocument, so the writer has to mark them specially.
  s.cells.Ensure({1, 1}).value = CellValue::String("  two  spaces\tand a tab\nsecond line");
  // An empty string is a value, unlike an empty cell, and must come back with the kind kString.
  s.cells.Ensure({1, 2}).value = CellValue::String("");
  s.cells.Ensure({1, 3}).value = CellValue::Bool(false);
  Cell& error = s.cells.Ensure({1, 4});
  error.value = CellValue::Error("#DIV/0!");
  error.SetFormula("1/0");
  Cell& text = s.cells.Ensure({1, 5});
  // The stored result deliberately disagrees with the formula: Other!A1 is 7 and B1 is empty, so
  // calculating would give "7-". Getting "a-b" back shows that the stored value is kept and not
  // worked out again.
  text.value = CellValue::String("a-b");
  text.SetFormula("CONCATENATE(Other!A1,\"-\",B1)");
  s.cells.Ensure({2, 1}).value = CellValue::Number(-0.125);
  s.cells.Ensure({3, 1}).value = CellValue::String("link");
  // The link points into the workbook itself, so its goal is a location and not an outside target.
  s.hyperlinks.push_back({{{3, 1}, {3, 1}}, "", "Other!A1", "", "link"});
  s.comments[{2, 1}] = Comment{"Ann", "first\nsecond", true};
  // I9 has no cell in the model, so the writer must make room for a comment where there is no
  // value.
  s.comments[{9, 9}] = Comment{"", "on an empty cell", false};
  CellFormat bold;
  bold.font.bold = true;
  s.cells.Ensure({4, 1}).style = book->styles.Intern(bold);
  // The merge covers A4:C5, though only A4 was given the bold style. The test expects C5 to be
  // bold after reading.
  s.Merge({{4, 1}, {5, 3}});
  s.columns[2] = ColumnInfo{20, true, true, 0, 0};
  s.rows[6] = RowInfo{30, true, true, std::nullopt, 0};
  s.pageSetup.orientation = Orientation::kLandscape;
  // In a header && stands for one plain ampersand, while &L and &C start sections and &P and &N
  // are the page number and count. The text must come back with this difference intact.
  s.pageSetup.oddHeader = "&LLeft && more&CPage &P of &N";
  // The name is stored under the sheet's id and spells the sheet in quotes because of its space.
  // PrintArea later returns the range without the sheet, as $A$1:$E$20.
  book->SetName(kPrintAreaName, s.Id(), "'Main sheet'!$A$1:$E$20");
  book->SetName(kPrintTitlesName, s.Id(), "'Main sheet'!$2:$3");
  book->date1904 = true;
  return book;
}

TEST(OdsWriter, ValuesAndSheetFactsReadBackAsSet) {
  auto book = SheetWithEverything();
  for (OpenDocumentForm form : kForms) {
    SCOPED_TRACE(form == OpenDocumentForm::kFlat ? "flat" : "package");
    auto again = WrittenAndRead(*book, form);
    const Sheet& s = again->SheetAt(0);
    EXPECT_EQ(s.cells.Find({1, 1})->value.AsText(), "  two  spaces\tand a tab\nsecond line");
    EXPECT_EQ(s.cells.Find({1, 2})->value.Kind(), ValueKind::kString);
    EXPECT_EQ(s.cells.Find({1, 3})->value, CellValue::Bool(false));
    EXPECT_EQ(s.cells.Find({1, 4})->value, CellValue::Error("#DIV/0!"));
    // The error's formula is checked apart from its value, since either could survive without the
    // other.
    EXPECT_EQ(s.cells.Find({1, 4})->Formula(), "1/0");
    EXPECT_EQ(s.cells.Find({1, 5})->value.AsText(), "a-b");
    EXPECT_EQ(s.cells.Find({1, 5})->Formula(), "CONCATENATE(Other!A1,\"-\",B1)");
    EXPECT_EQ(s.cells.Find({2, 1})->value.AsNumber(), -0.125);
    ASSERT_EQ(s.hyperlinks.size(), 1u);
    EXPECT_EQ(s.hyperlinks[0].location, "Other!A1");
    // The outer parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments. The list of merges below needs them for the same reason.
    EXPECT_EQ(s.comments.at({2, 1}), (Comment{"Ann", "first\nsecond", true}));
    EXPECT_EQ(s.comments.at({9, 9}).text, "on an empty cell");
    EXPECT_EQ(s.merges, (std::vector<Area>{{{4, 1}, {5, 3}}}));
    EXPECT_TRUE(again->styles.At(s.cells.Find({5, 3})->style).font.bold) << "covered cells keep the format";
    EXPECT_TRUE(s.columns.at(2).hidden);
    // The width may be off by a few units in the last place, while the height of row 6 must match
    // exactly.
    EXPECT_DOUBLE_EQ(s.columns.at(2).width, 20);
    EXPECT_TRUE(s.rows.at(6).hidden);
    EXPECT_EQ(s.rows.at(6).height, 30);
    EXPECT_EQ(again->SheetAt(1).visibility, SheetVisibility::kHidden);
    EXPECT_EQ(s.pageSetup.orientation, Orientation::kLandscape);
    EXPECT_EQ(s.pageSetup.oddHeader, "&LLeft && more&CPage &P of &N");
    EXPECT_EQ(PrintArea(*again, s), "$A$1:$E$20");
    EXPECT_EQ(PrintTitleRows(*again, s), "$2:$3");
    EXPECT_TRUE(again->date1904);
  }
}

// Whatever the model came from, a second round trip changes nothing more than the first.
TEST(OdsWriter, ARichWorkbookSettlesAfterOneRoundTrip) {
  auto book = testing::RichWorkbook();
  for (OpenDocumentForm form : kForms) {
    auto once = WrittenAndRead(*book, form);
    auto twice = WrittenAndRead(*once, form);
    // The first trip may respell things, such as literals in format codes, so the second result is
    // compared with the first and not with the original. The full dump is used, so the numbering
    // of formats must have settled as well.
    testing::ExpectSameLines(DumpWorkbook(*twice), DumpWorkbook(*once));
  }
}

TEST(OdsWriter, TheMimetypeComesFirstAndStored) {
  std::string bytes = WriteOpenDocument(*SheetWithEverything());
  EXPECT_EQ(DetectFormat(bytes), WorkbookFormat::kOpenDocument);
  auto entries = testing::Unzip(bytes);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0].first, "mimetype");
  // In a zip file the entry's name is followed by its extra field and then its data. Name and
  // mimetype therefore touch in the raw bytes only if the entry is uncompressed and has no extra
  // field, which lets a program recognise the type at a fixed place without unpacking.
  EXPECT_NE(bytes.find("mimetypeapplication/vnd.oasis.opendocument.spreadsheet"), std::string::npos)
      << "a stored entry's data follows its name";
}

TEST(OdsWriter, ChartsKeepTheirLookAndSeries) {
  struct Case {
    const char* name;
    ChartKind kind;
    BarDirection direction;
    ChartGrouping grouping;
    bool threeD, markers;
    const char* radarStyle;
  } cases[] = {
      {"stacked bars", ChartKind::kBar, BarDirection::kBar, ChartGrouping::kStacked, false, true, ""},
      {"3-D columns", ChartKind::kBar, BarDirection::kColumn, ChartGrouping::kClustered, true, true, ""},
      {"line with markers", ChartKind::kLine, BarDirection::kColumn, ChartGrouping::kStandard, false, true, ""},
      {"percent area", ChartKind::kArea, BarDirection::kColumn, ChartGrouping::kPercentStacked, false, false, ""},
      {"pie", ChartKind::kPie, BarDirection::kColumn, ChartGrouping::kStandard, false, false, ""},
      {"filled radar", ChartKind::kRadar, BarDirection::kColumn, ChartGrouping::kStandard, false, false, "filled"},
  };
  Workbook book;
  // The space in the name forces quotes in each range, so the quoting is tested along with the
  // series. No cells are filled in, because the ranges must survive whatever they point to.
  Sheet& data = book.InsertSheet(0, "My Data");
  for (const Case& c : cases) {
    Chart chart;
    chart.name = c.name;
    chart.title = std::string("Title of ") + c.name;
    chart.kind = c.kind;
    chart.barDirection = c.direction;
    chart.grouping = c.grouping;
    chart.threeD = c.threeD;
    chart.markers = c.markers;
    chart.radarStyle = c.radarStyle;
    chart.series = {{"'My Data'!$B$1", "", "'My Data'!$A$2:$A$5", "'My Data'!$B$2:$B$5"},
                    {"'My Data'!$C$1", "", "'My Data'!$A$2:$A$5", "'My Data'!$C$2:$C$5"}};
    chart.anchor = {ChartAnchor::Kind::kTwoCell, 5, 1, 0, 0, 12, 16, 0, 0, 0, 0, 0, 0, ""};
    data.charts.push_back(chart);
  }
  Sheet& chartSheet = book.InsertSheet(1, "Chart1", SheetKind::kChartSheet);
  // The chart sheet gets a copy of the first chart, so its series can be compared with the
  // original at the end.
  chartSheet.charts.push_back(data.charts.front());
  for (OpenDocumentForm form : kForms) {
    auto again = WrittenAndRead(book, form);
    // The counts must agree before the loop, which indexes the charts read back by case number and
    // so also expects their order to be kept.
    ASSERT_EQ(again->SheetAt(0).charts.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(c.name);
      const Chart& read = again->SheetAt(0).charts[i];
      EXPECT_EQ(read.name, c.name);
      EXPECT_EQ(read.title, std::string("Title of ") + c.name);
      EXPECT_EQ(read.kind, c.kind);
      EXPECT_EQ(read.barDirection, c.direction);
      EXPECT_EQ(read.grouping, c.grouping);
      EXPECT_EQ(read.threeD, c.threeD);
      EXPECT_EQ(read.markers, c.markers);
      EXPECT_EQ(read.radarStyle, c.kind == ChartKind::kRadar ? c.radarStyle : "");
      EXPECT_EQ(read.series, data.charts[i].series);
      // The model does not set this. The reader must see that the names stand in row 1 with the
      // values below them, as in B1 and B2:B5, which means series in columns.
      EXPECT_EQ(read.plotBy, PlotBy::kColumns);
      // The exact size is left open; a width of zero would mean that the chart's place was lost.
      EXPECT_GT(read.anchor.width, 0) << "placed over the cells it was anchored to";
    }
    // A chart sheet becomes a table holding its chart.
    ASSERT_EQ(again->SheetCount(), 2u);
    EXPECT_EQ(again->SheetAt(1).Name(), "Chart1");
    ASSERT_EQ(again->SheetAt(1).charts.size(), 1u);
    EXPECT_EQ(again->SheetAt(1).charts[0].series, data.charts[0].series);
  }
}

// Chart ranges are spelled differently from formulas: there are no brackets, the second corner
// repeats the sheet, and several ranges are separated by a space instead of standing in
// parentheses with commas.
TEST(OdsChartRanges, TranslateBothWays) {
  struct Case {
    const char* model;
    const char* ods;
  } cases[] = {
      {"Data!$B$2:$B$5", "Data.$B$2:Data.$B$5"},
      {"Data!$B$1", "Data.$B$1"},
      {"'My Sheet'!$A$1:$A$3", "'My Sheet'.$A$1:'My Sheet'.$A$3"},
      {"(Data!$B$1,Data!$B$3)", "Data.$B$1 Data.$B$3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    EXPECT_EQ(ods::ChartRangeToOds(c.model), c.ods);
    EXPECT_EQ(ods::ChartRange(c.ods), c.model);
  }
  // The plain B1 also gains its dollar signs, since the model's chart ranges are absolute.
  EXPECT_EQ(ods::ChartRange("Data.B1:Data.B1"), "Data!$B$1") << "a range of one cell names the cell";
  EXPECT_EQ(ods::ChartRangeToOds("{1,2,3}"), "") << "literal values are no range";
}

}  // namespace
}  // namespace tabrix::excel
