// The workbook model's own rules: A1 references, unit conversions, header/footer sections,
// shared-formula shifting, chart orientation, sheet management and colour resolution.
#include <gtest/gtest.h>

#include "excel_test_support.h"
#include "platform/excel/model/units.h"
#include "platform/excel/model/workbook.h"
#include "platform/excel/xlsx/colour_resolver.h"
#include "platform/excel/model/formula_shift.h"
#include "platform/excel/xlsx/styles_part.h"
#include "platform/excel/xlsx/workbook_file.h"

namespace tabrix::excel {
namespace {

// Letters are digits 1 to 26 in base 26: AA is 26 + 1 = 27 and XFD is 24 * 676 + 6 * 26 + 4 =
// 16384, the last column. XFE and row 1048577 lie one past the grid and are rejected, as is a row
// number too long for 32 bits. Dollar signs and lower case are accepted, but formatting gives
// plain capitals.
TEST(CellRefs, ParseAndFormat) {
  struct { const char* text; bool valid; uint32_t row, col; const char* formatted; } cases[] = {
      {"A1", true, 1, 1, "A1"},           {"$B$7", true, 7, 2, "B7"},     {"aa10", true, 10, 27, "AA10"},
      {"IV65536", true, 65536, 256, "IV65536"}, {"XFD1048576", true, 1048576, 16384, "XFD1048576"},
      {"XFE1", false, 0, 0, ""},          {"A1048577", false, 0, 0, ""},  {"A0", false, 0, 0, ""},
      {"1A", false, 0, 0, ""},            {"A", false, 0, 0, ""},         {"A1B", false, 0, 0, ""},
      {"", false, 0, 0, ""},              {"AAAA1", false, 0, 0, ""},     {"A99999999999", false, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto ref = ParseCellRef(c.text);
    ASSERT_EQ(bool(ref), c.valid);
    if (!ref) continue;
    EXPECT_EQ(ref->row, c.row);
    EXPECT_EQ(ref->col, c.col);
    EXPECT_EQ(FormatCellRef(*ref), c.formatted);
  }
  // Corners given in the wrong order are sorted, so an area always formats from its top left to
  // its bottom right.
  EXPECT_EQ(FormatArea(*ParseArea("C5:A1")), "A1:C5");
  EXPECT_EQ(ColumnLetters(52), "AZ");
  // ZZ is 26 * 26 + 26 = 702, so 703 is the first column with three letters.
  EXPECT_EQ(ColumnLetters(702), "ZZ");
  EXPECT_EQ(ColumnLetters(703), "AAA");
}

// The expected numbers follow from a character 7 pixels wide and 5 pixels of padding. A file width
// of 9.140625 gives 63.98, rounded to 64 pixels; (64 - 5) / 7 is 8.43 characters, and 64 * 0.75 is
// 48 points. A width of 5 pixels is all padding and shows as 0 characters.
TEST(Units, ColumnWidthsFollowWholePixels) {
  struct { double file; double characters; double points; } cases[] = {
      {9.140625, 8.43, 48}, {8.7109375, 8, 45.75}, {1.7109375, 1, 9}, {0.7109375, 0, 3.75}, {255, 254.29, 1338.75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_DOUBLE_EQ(ColumnWidthFromFile(c.file), c.characters);
    EXPECT_DOUBLE_EQ(ColumnWidthPoints(c.file), c.points);
    if (c.characters > 0) {
      // The way back is checked in characters, the rounded unit, and only for widths above 0.
      EXPECT_NEAR(ColumnWidthFromFile(FileWidthFromColumnWidth(c.characters)), c.characters, 1e-9);
    }
  }
  // Eight characters and the padding make 61 pixels, taken up to 64, the next multiple of 8; 64 /
  // 7 cut to 1/256 is 9.140625.
  EXPECT_DOUBLE_EQ(DefaultWidthFromBase(8), 9.140625);
  EXPECT_DOUBLE_EQ(InchesToPoints(0.7875), 56.7);
  // A point is 12700 EMU, and an inch is 72 points.
  EXPECT_DOUBLE_EQ(EmuToPoints(4319640), 340.12913385826773);
}

// Text before any section code belongs to the centre, and the sections may come in any order. A
// doubled ampersand stays as it is when splitting; only HeaderFooterPlainText turns it into one.
TEST(HeaderFooter, SectionsAndPlainText) {
  struct { const char* raw; const char* left; const char* center; const char* right; } cases[] = {
      {"&L&\"DejaVu Sans,Book\"&10学校&C成绩表&R机密", "&\"DejaVu Sans,Book\"&10学校", "成绩表", "机密"},
      {"centre only", "", "centre only", ""},
      {"&Rright&Lleft", "left", "", "right"},
      {"&C第 &P 页 && more", "", "第 &P 页 && more", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    HeaderFooterSections s = SplitHeaderFooter(c.raw);
    EXPECT_EQ(s.left, c.left);
    EXPECT_EQ(s.center, c.center);
    EXPECT_EQ(s.right, c.right);
    // The sections are compared rather than the raw text, since joining may write the same content
    // differently, as with a right section that came first.
    EXPECT_EQ(SplitHeaderFooter(JoinHeaderFooter(s)), s);
  }
  // A colour code takes exactly six hexadecimal digits, so the T after them is text. Formatting
  // codes go, while the page codes &P and &N stay.
  EXPECT_EQ(HeaderFooterPlainText("&\"Arial,Bold\"&12&B&K00FF00Total &P of &N && x"), "Total &P of &N & x");
  // The font size ends at the first character that is not a digit. The space is therefore kept as
  // text and protects the 2024 after it.
  EXPECT_EQ(HeaderFooterPlainText("&10 2024"), " 2024");
}

// Only parts without a dollar sign move: two rows down and two columns right, B$3 becomes D$3 and
// $B3 becomes $B5. Quoted text, function names such as LOG10 and the exponent in 1.5E+3 look like
// references but must stay. A reference pushed off any edge of the grid becomes #REF!.
TEST(SharedFormulas, RelativeReferencesMove) {
  struct { const char* formula; int rows, cols; const char* shifted; } cases[] = {
      {"SUM(B3:D3)", 1, 0, "SUM(B4:D4)"},
      {"$B$3+B$3+$B3", 2, 2, "$B$3+D$3+$B5"},
      {"Data!B2*2", 1, 1, "Data!C3*2"},
      {"'My Sheet'!A1", 1, 0, "'My Sheet'!A2"},
      {"\"A1\"&A1", 0, 1, "\"A1\"&B1"},
      {"LOG10(A1)", 1, 0, "LOG10(A2)"},
      {"A1-1.5E+3", 1, 0, "A2-1.5E+3"},
      {"A1", -1, 0, "#REF!"},
      {"XFD1", 0, 1, "#REF!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(ShiftFormula(c.formula, c.rows, c.cols), c.shifted);
  }
}

TEST(Charts, SeriesFormulaAndOrientation) {
  // The fields are the name's reference, a literal name, the categories and the values.
  ChartSeries byColumn{"Data!$B$1", "", "Data!$A$2:$A$5", "Data!$B$2:$B$5"};
  ChartSeries byRow{"Data!$A$2", "", "Data!$B$1:$C$1", "Data!$B$2:$C$2"};
  EXPECT_EQ(SeriesFormula(byColumn, 1), "=SERIES(Data!$B$1,Data!$A$2:$A$5,Data!$B$2:$B$5,1)");
  // A literal name is quoted with its inner quotes doubled, and missing categories leave their
  // place empty so that the later arguments keep their positions.
  EXPECT_EQ(SeriesFormula({"", "a \"b\"", "", "Data!$B$2"}, 2), "=SERIES(\"a \"\"b\"\"\",,Data!$B$2,2)");
  // The direction is read from the shape of the values: B2:B5 is one column wide, B2:C2 one row
  // high. Without any series the answer is columns.
  EXPECT_EQ(DerivePlotBy({byColumn}), PlotBy::kColumns);
  EXPECT_EQ(DerivePlotBy({byRow}), PlotBy::kRows);
  EXPECT_EQ(DerivePlotBy({}), PlotBy::kColumns);
  EXPECT_EQ(DerivePlotBy({{"", "", "", "'数据'!$B$2:$D$2"}}), PlotBy::kRows);
}

TEST(Sheets, NamesMovesAndScopedNames) {
  Workbook book;
  // Both references are used after further inserts and a move, so the workbook must keep each
  // sheet at a fixed address.
  Sheet& one = book.InsertSheet(0, "One");
  Sheet& two = book.InsertSheet(1, "Two");
  // A scoped name carries the sheet's id and not its position, which is why it still belongs to
  // Two after the move.
  book.names.push_back({kPrintAreaName, two.Id(), "Two!$A$1:$B$2", false});
  book.names.push_back({kPrintTitlesName, two.Id(), "Two!$A:$B,Two!$1:$3", false});
  EXPECT_TRUE(book.MoveSheet(1, 0));
  EXPECT_EQ(book.SheetAt(0).Name(), "Two");
  EXPECT_EQ(PrintArea(book, two), "$A$1:$B$2");
  // One name holds the title columns and the title rows, separated by a comma; each function picks
  // its own part and drops the sheet prefix.
  EXPECT_EQ(PrintTitleRows(book, two), "$1:$3");
  EXPECT_EQ(PrintTitleColumns(book, two), "$A:$B");
  EXPECT_EQ(PrintArea(book, one), "");
  EXPECT_EQ(book.FindSheet("two"), &two);

  // The name "one" is refused because names are compared without regard to case and One exists.
  // The two long names have 31 and 32 characters, on either side of the limit.
  struct { const char* name; bool valid; } names[] = {
      {"Three", true}, {"one", false}, {"", false}, {"a[b]", false}, {"'quoted", false}, {"x:y", false},
      {"1234567890123456789012345678901", true}, {"12345678901234567890123456789012", false}, {"三十一个字符也可以", true}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.name);
    EXPECT_EQ(book.IsValidSheetName(n.name), n.valid);
  }
  EXPECT_TRUE(book.IsValidSheetName("One", &one)) << "renaming a sheet to its own name";
  book.SetName(kPrintAreaName, one.Id(), "One!$C$3");
  EXPECT_EQ(PrintArea(book, one), "$C$3");
  // Setting an empty reference takes the name away, which the count of zero further down relies
  // on.
  book.SetName(kPrintAreaName, one.Id(), "");
  EXPECT_EQ(PrintArea(book, one), "");
  // Two is at position 0 since the move. It is the sheet removed here, so the reference two must
  // not be used any more.
  EXPECT_TRUE(book.RemoveSheet(0));
  EXPECT_EQ(book.names.size(), 0u) << "names of a removed sheet go with it";
  EXPECT_FALSE(book.RemoveSheet(5));
  EXPECT_EQ(QuoteSheetName("My Sheet"), "'My Sheet'");
  EXPECT_EQ(QuoteSheetName("O'Neil x"), "'O''Neil x'");
  EXPECT_EQ(QuoteSheetName("数据"), "数据");
}

TEST(Sheets, MergesRejectOverlapsAndDefaultsApply) {
  Sheet sheet(1, "S", SheetKind::kWorksheet);
  EXPECT_TRUE(sheet.Merge({{1, 1}, {2, 2}}));
  // The two areas share only the cell B2, which is enough to refuse the merge.
  EXPECT_FALSE(sheet.Merge({{2, 2}, {3, 3}})) << "overlap";
  EXPECT_FALSE(sheet.Merge({{5, 5}, {5, 5}})) << "one cell";
  EXPECT_EQ(sheet.MergeAt({2, 1}), (Area{{1, 1}, {2, 2}}));
  // Any cell of a merged area identifies it, not just its top left one.
  EXPECT_TRUE(sheet.Unmerge({2, 2}));
  EXPECT_FALSE(sheet.MergeAt({1, 1}));
  // A width is looked up in three steps: the column's own, then the sheet's default, then the
  // built-in 9.140625.
  EXPECT_DOUBLE_EQ(sheet.ColumnWidth(3), 9.140625);
  sheet.defaultColumnWidth = 12;
  sheet.columns[3].width = 20;
  EXPECT_DOUBLE_EQ(sheet.ColumnWidth(3), 20);
  EXPECT_DOUBLE_EQ(sheet.ColumnWidth(4), 12);
  EXPECT_DOUBLE_EQ(sheet.RowHeight(9), 15);
}

TEST(CellStore, SparseInsertFindErase) {
  CellStore store;
  store.Ensure({5, 3}).value = CellValue::Number(1);
  store.Ensure({5, 1}).value = CellValue::Number(2);
  store.Ensure({65536, 256}).value = CellValue::Number(3);
  // Ensure returns the cell that is already there, so this overwrites the 1 and the size stays at
  // three.
  store.Ensure({5, 3}).value = CellValue::Number(4);
  EXPECT_EQ(store.Size(), 3u);
  EXPECT_EQ(store.Find({5, 3})->value.AsNumber(), 4);
  EXPECT_EQ(store.Find({5, 2}), nullptr);
  EXPECT_EQ(FormatArea(*store.Bounds()), "A5:IV65536");
  EXPECT_TRUE(store.Erase({65536, 256}));
  EXPECT_FALSE(store.Erase({65536, 256}));
  // The bounds shrink again once the outermost cell is erased.
  EXPECT_EQ(FormatArea(*store.Bounds()), "A5:C5");
}

// Rows come back in row order however they were added, across the blocks the store splits
// its rows into, and each stays findable after rows are erased around it.
TEST(CellStore, RowsInOrderWhateverTheOrderAdded) {
  // Being constexpr, this can be used in the lambdas without a capture; with a capture they would
  // not convert to the function pointer in Case.
  constexpr uint32_t kRows = 3000;
  struct Case {
    const char* name;
    uint32_t (*rowAt)(uint32_t i);  // the row added i-th, a permutation of 1..kRows
  };
  const Case cases[] = {
      {"in order", [](uint32_t i) { return i + 1; }},
      {"reversed", [](uint32_t i) { return kRows - i; }},
      {"odd rows then even", [](uint32_t i) { return i < kRows / 2 ? 2 * i + 1 : 2 * (i - kRows / 2) + 2; }},
      {"scattered", [](uint32_t i) { return (i * 1237) % kRows + 1; }},  // 1237 is prime to 3000
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellStore store;
    for (uint32_t i = 0; i < kRows; ++i) {
      const uint32_t row = c.rowAt(i);
      store.Ensure({row, 2}).value = CellValue::Number(row);
      // Column 1 is added after column 2, so the check of the first cell below also proves that
      // columns are sorted.
      store.Ensure({row, 1}).value = CellValue::Number(-double(row));
    }
    EXPECT_EQ(store.Size(), 2u * kRows);
    ASSERT_EQ(store.Rows().size(), size_t(kRows));
    uint32_t expected = 1;
    for (const auto& [row, cells] : store.Rows()) {
      ASSERT_EQ(row, expected++);
      ASSERT_EQ(cells.size(), 2u);
      EXPECT_EQ(cells[0].first, 1u);
      EXPECT_EQ(cells[1].second.value.AsNumber(), row);
    }
    // The copy must own its cells: the erasures that follow change store, and copy has to differ
    // from it afterwards.
    const CellStore copy = store;
    EXPECT_TRUE(copy == store);
    // Every third row goes; the others are still found, in order.
    for (uint32_t row = 3; row <= kRows; row += 3) {
      EXPECT_TRUE(store.Erase({row, 1}));
      EXPECT_TRUE(store.Erase({row, 2}));
    }
    EXPECT_FALSE(copy == store);
    // A row that loses its last cell disappears itself, leaving 3000 - 1000 = 2000 rows.
    EXPECT_EQ(store.Rows().size(), size_t(kRows - kRows / 3));
    EXPECT_EQ(store.Rows().count(3), 0u);
    EXPECT_EQ(store.Rows().lower_bound(3)->first, 4u);
    // Row 3000 is a multiple of 3 and was the last one, so nothing is left at or after it.
    EXPECT_EQ(store.Rows().lower_bound(kRows), store.Rows().end());
    for (uint32_t row = 1; row <= kRows; ++row) {
      const Cell* cell = store.Find({row, 2});
      if (row % 3 == 0) {
        EXPECT_EQ(cell, nullptr) << row;
      } else {
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->value.AsNumber(), row);
      }
    }
    EXPECT_EQ(FormatArea(*store.Bounds()), "A1:B" + std::to_string(kRows - 1));
    // This goes over all the rows in the order they were added, so it also erases cells that are
    // already gone, which must do no harm.
    for (uint32_t i = 0; i < kRows; ++i) {
      store.Erase({c.rowAt(i), 1});
      store.Erase({c.rowAt(i), 2});
    }
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_TRUE(store.Rows().empty());
    EXPECT_EQ(store.Rows().begin(), store.Rows().end());
    EXPECT_FALSE(store.Bounds());
  }
}

TEST(Colours, ThemeIndexedAndTint) {
  ColourResolver colours;
  colours.ReadTheme(
      "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements><a:clrScheme name=\"x\">"
      "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1><a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
      "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
      "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1></a:clrScheme></a:themeElements></a:theme>");
  // Theme indexes 0 and 1 mean lt1 and dk1, and 2 and 3 mean lt2 and dk2. A negative tint scales
  // the lightness: 255 * 0.500015 is 127.5, rounded to 0x80. A positive one moves it towards
  // white: 0.53 * 0.2 + 0.8 is about 0.91. An index outside the theme gives the automatic colour.
  struct { const char* element; bool automatic; uint32_t rgb; } cases[] = {
      {"<color rgb=\"FF123456\"/>", false, 0x123456},
      {"<color theme=\"1\"/>", false, 0x000000},   // dk1: the first two pairs are swapped
      {"<color theme=\"0\"/>", false, 0xFFFFFF},   // lt1
      {"<color theme=\"3\"/>", false, 0x1F497D},   // dk2
      {"<color theme=\"4\"/>", false, 0x4F81BD},
      {"<color theme=\"0\" tint=\"-0.499984740745262\"/>", false, 0x808080},
      {"<color theme=\"4\" tint=\"0.7999816888943144\"/>", false, 0xDCE6F2},
      {"<color indexed=\"10\"/>", false, 0xFF0000},
      {"<color indexed=\"64\"/>", true, 0},
      {"<color auto=\"1\"/>", true, 0},
      {"<color theme=\"40\"/>", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    pugi::xml_document doc;
    doc.load_string(c.element);
    Colour colour = colours.Resolve(doc.first_child());
    EXPECT_EQ(colour.automatic, c.automatic);
    // An automatic colour has no meaningful rgb value, so only its flag is checked.
    if (!c.automatic) {
      EXPECT_EQ(colour.rgb, c.rgb) << std::hex << colour.rgb;
    }
  }
}

}  // namespace
}  // namespace tabrix::excel

namespace tabrix::excel {
namespace {

// Switching the base workbook's chart to rows gives the series the spreadsheet application
// wrote for the same chart plotted by rows, and switching back restores the original.
TEST(Charts, SwitchingPlotByMatchesTheApplication) {
  auto base = OpenWorkbookFile(testing::WorkbookPath("base"));
  auto byRows = OpenWorkbookFile(testing::WorkbookPath("chart_plotby"));
  // A copy, so switching the chart leaves the workbook's own untouched.
  Chart chart = base->FindSheet("Data")->charts.at(0);
  const Chart original = chart;
  // The source is the one rectangle that the series' references make up together, including the
  // corner A1.
  auto source = SourceOf(chart.series);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->sheetPrefix, "Data!");
  EXPECT_EQ(FormatArea(source->area), "A1:C5");
  ASSERT_TRUE(SetPlotBy(chart, PlotBy::kRows));
  EXPECT_EQ(chart.series, byRows->FindSheet("Data")->charts.at(0).series);
  EXPECT_EQ(chart.plotBy, PlotBy::kRows);
  ASSERT_TRUE(SetPlotBy(chart, PlotBy::kColumns));
  EXPECT_EQ(chart.series, original.series);

  // With one series on another sheet there is no single source rectangle. SetPlotBy then has to
  // refuse and leave plotBy as it was.
  Chart twoSheets = original;
  twoSheets.series[1].valuesRef = "Other!$C$2:$C$5";
  EXPECT_FALSE(SetPlotBy(twoSheets, PlotBy::kRows));
  EXPECT_EQ(twoSheets.plotBy, PlotBy::kColumns);
}

}  // namespace
}  // namespace tabrix::excel
