// The application's enumeration values and units as the module reads them: alignment,
// orientation, underline, patterns, borders, colours, sheet visibility, chart types and
// PlotBy with SERIES formulas, page setup.
#include "om_test_support.h"

using namespace om_test;

namespace {

// Drives the object model as a late-bound client would: properties are written and read by name
// through IDispatch, and failures are expected as CDispatchException. Most checks write a value
// and read it back, often through Describe, which shows the variant's type as well, so a right
// number in the wrong type still fails. Other checks follow side effects, such as a fill colour
// that turns the pattern on, an edge shared by two cells, or a collection whose count changes when
// a chart moves.
TEST_F(ExcelTest, CellFormatEnumerationsRoundTrip) {
  struct Case { const char* object; const char* member; std::vector<long> values; } cases[] = {
      {nullptr, "HorizontalAlignment", {1, -4131, -4108, -4152, 5, -4130, 7, -4117}},
      {nullptr, "VerticalAlignment", {-4160, -4108, -4107, -4130, -4117}},
      {nullptr, "Orientation", {-4128, -4166, -4170, -4171, 45, -30, 89, -89}},
      {nullptr, "IndentLevel", {0, 3, 15}},
      {"Font", "Underline", {-4142, 2, -4119, 4, 5}},
      {"Interior", "Pattern", {-4142, 1, -4125, -4126, -4124, -4128, -4166, -4121, -4162, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
  };
  for (const auto& c : cases) {
    for (long value : c.values) {
      SCOPED_TRACE(std::string(c.member) + " " + std::to_string(value));
      // The target has four cells, so the write must reach the whole block for the read to return
      // one common value.
      CComPtr<IDispatch> target = Range("B2:C3");
      // A null object name means that the member belongs to the range itself.
      if (c.object != nullptr) target = Obj(target, c.object);
      Put(target, c.member, VARIANT::I4(value));
      EXPECT_EQ(Describe(Get(target, c.member)), "VT_I4 " + std::to_string(value));
    }
  }
  EXPECT_EQ(Describe(Get(Range("D4"), "Orientation")), "VT_I4 -4128");  // untouched: horizontal
  // Angles are checked from -89 to 89 above; 91 lies outside the accepted range and must raise an
  // error instead of being clamped.
  EXPECT_THROW(Put(Range("D4"), "Orientation", VARIANT::I4(91)), CDispatchException);
}

TEST_F(ExcelTest, ColoursAreBgrDoubles) {
  CComPtr<IDispatch> font = Obj(Range("A1"), "Font");
  EXPECT_EQ(Describe(Get(font, "Color")), "VT_R8 0");  // automatic reads black
  Put(font, "Color", VARIANT::R8(0x0000FF));            // red in 0x00BBGGRR
  EXPECT_EQ(Get(font, "Color").GetR8(), double(0x0000FF));
  CComPtr<IDispatch> interior = Obj(Range("A1"), "Interior");
  EXPECT_EQ(Get(interior, "Color").GetR8(), double(0xFFFFFF));  // no fill reads white
  EXPECT_EQ(Get(interior, "Pattern").GetI4(), -4142);
  Put(interior, "Color", VARIANT::R8(0x00FFFF));  // yellow
  // Choosing a colour on an unfilled cell also changes the pattern from -4142 to 1; without that
  // the colour would not show.
  EXPECT_EQ(Get(interior, "Pattern").GetI4(), 1);
  Put(interior, "Pattern", VARIANT::I4(-4124));
  Put(interior, "PatternColor", VARIANT::R8(0xFF0000));
  // Pattern and PatternColor must leave the background colour set earlier untouched, as the two
  // colours are stored separately.
  EXPECT_EQ(Get(interior, "Color").GetR8(), double(0x00FFFF));
  EXPECT_EQ(Get(interior, "PatternColor").GetR8(), double(0xFF0000));
}

TEST_F(ExcelTest, BordersCountAndEveryItem) {
  CComPtr<IDispatch> borders = Obj(Range("B2"), "Borders");
  long count = Get(borders, "Count").GetI4();
  // Count is 6 although Item also accepts indexes up to 12, so Count is not the upper limit of the
  // valid indexes. The first index refused is 13.
  EXPECT_EQ(count, 6);
  for (long i = 1; i <= count; ++i) {
    SCOPED_TRACE(i);
    CComPtr<IDispatch> border = CallObj(borders, "Item", {VARIANT::I4(i)});
    EXPECT_EQ(Get(border, "LineStyle").GetI4(), -4142);
  }
  for (long index : {5, 6, 7, 8, 9, 10, 11, 12}) EXPECT_NO_THROW(CallObj(borders, "Item", {VARIANT::I4(index)}));
  EXPECT_THROW(CallObj(borders, "Item", {VARIANT::I4(13)}), CDispatchException);
  // A thick left border: LineStyle continuous, weight thick; shared with A2's right edge.
  CComPtr<IDispatch> left = CallObj(borders, "Item", {VARIANT::I4(7)});
  // Only the weight and colour are set; the line style must change from none to 1 by itself.
  Put(left, "Weight", VARIANT::I4(4));
  Put(left, "Color", VARIANT::R8(0x0000FF));
  EXPECT_EQ(Get(left, "LineStyle").GetI4(), 1);
  EXPECT_EQ(Get(left, "Weight").GetI4(), 4);
  // The left edge of B2 and the right edge of A2 are the same line, so a weight set through one
  // cell is read through the other.
  CComPtr<IDispatch> rightOfA2 = CallObj(Obj(Range("A2"), "Borders"), "Item", {VARIANT::I4(10)});
  EXPECT_EQ(Get(rightOfA2, "Weight").GetI4(), 4);
  // Line style and weight are separate properties here but must hold as a pair. The style is
  // written first, and the weight that follows must not change it. The rows reuse the top edge of
  // D4, so each one also starts from the style the row before left.
  struct Style { long lineStyle; long weight; } styles[] = {{1, 2}, {-4115, 2}, {-4118, 2}, {-4119, 4}, {4, -4138}, {5, 2}, {13, -4138}, {1, 1}};
  for (const auto& s : styles) {
    SCOPED_TRACE(s.lineStyle);
    CComPtr<IDispatch> top = CallObj(Obj(Range("D4"), "Borders"), "Item", {VARIANT::I4(8)});
    Put(top, "LineStyle", VARIANT::I4(s.lineStyle));
    Put(top, "Weight", VARIANT::I4(s.weight));
    EXPECT_EQ(Get(top, "LineStyle").GetI4(), s.lineStyle);
    EXPECT_EQ(Get(top, "Weight").GetI4(), s.weight);
  }
}

TEST_F(ExcelTest, SheetsByIndexOrNameAndVisibility) {
  AddBook();
  CComPtr<IDispatch> sheets = Obj(book_, "Sheets");
  EXPECT_EQ(Get(sheets, "Count").GetI4(), 3);
  CComPtr<IDispatch> second = CallObj(sheets, "Item", {S("sheet2")});  // names ignore case
  EXPECT_EQ(Get(second, "Name").GetBstrUtf8(), "Sheet2");
  // The order matters: the last value, -1, makes the sheet visible again before the next steps
  // hide sheets 2 and 3.
  for (long v : {0L, 2L, -1L}) {
    SCOPED_TRACE(v);
    Put(second, "Visible", VARIANT::I4(v));
    EXPECT_EQ(Get(second, "Visible").GetI4(), v);
  }
  Put(CallObj(sheets, "Item", {VARIANT::I4(2)}), "Visible", VARIANT::I4(0));
  Put(CallObj(sheets, "Item", {VARIANT::I4(3)}), "Visible", VARIANT::I4(0));
  // The last visible sheet cannot be hidden.
  EXPECT_THROW(Put(CallObj(sheets, "Item", {VARIANT::I4(1)}), "Visible", VARIANT::I4(0)), CDispatchException);
  // A name already taken and a name with a forbidden character are both refused.
  EXPECT_THROW(Put(second, "Name", S("Sheet1")), CDispatchException);
  EXPECT_THROW(Put(second, "Name", S("a/b")), CDispatchException);
  CComPtr<IDispatch> added = CallObj(sheets, "Add");
  EXPECT_EQ(Get(added, "Name").GetBstrUtf8(), "Sheet4");
  // Adding a sheet also makes it the active one.
  EXPECT_EQ(Get(Obj(app_, "ActiveSheet"), "Name").GetBstrUtf8(), "Sheet4");
  // The first argument is passed as missing so that the second applies. The new sheet goes behind
  // the one now in fourth place and so ends up fourth itself.
  Call(added, "Move", {VARIANT::Missing(), VARIANT::Dispatch(CallObj(sheets, "Item", {VARIANT::I4(4)}))});
  EXPECT_EQ(Get(CallObj(sheets, "Item", {VARIANT::I4(4)}), "Name").GetBstrUtf8(), "Sheet4");
  Call(added, "Delete");
  EXPECT_EQ(Get(sheets, "Count").GetI4(), 3);
  EXPECT_THROW(Get(added, "Name"), CDispatchException);  // a deleted sheet's object fails
}

TEST_F(ExcelTest, ChartTypesPlotByAndSeriesFormulas) {
  CComPtr<IDispatch> sheet = Sheet1();
  const char* cells[3][3] = {{"", "Q1", "Q2"}, {"North", "10", "20"}, {"South", "30", "40"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) Put(Obj(sheet, "Cells", {VARIANT::I4(r + 1), VARIANT::I4(c + 1)}), "Value", S(cells[r][c]));
  CComPtr<IDispatch> objects = CallObj(sheet, "ChartObjects");
  CComPtr<IDispatch> chart = Obj(CallObj(objects, "Add", {VARIANT::R8(10), VARIANT::R8(10), VARIANT::R8(300), VARIANT::R8(200)}), "Chart");
  EXPECT_EQ(Get(objects, "Count").GetI4(), 1);
  // The last argument selects the plot direction, and 2 makes each column a series. With labels
  // taken off, A1:C3 leaves a block of two by two, so the series count is 2 either way and only
  // the formulas below show the direction.
  Call(chart, "SetSourceData", {VARIANT::Dispatch(Range("A1:C3")), VARIANT::I4(2)});
  EXPECT_EQ(Get(chart, "PlotBy").GetI4(), 2);
  CComPtr<IDispatch> series = CallObj(chart, "SeriesCollection");
  EXPECT_EQ(Get(series, "Count").GetI4(), 2);
  EXPECT_EQ(Get(CallObj(chart, "SeriesCollection", {VARIANT::I4(1)}), "FormulaR1C1").GetBstrUtf8(),
            "=SERIES(Sheet1!R1C2,Sheet1!R2C1:R3C1,Sheet1!R2C2:R3C2,1)");
  // After the switch series 2 is the South row: its name is in R3C1, the categories are in
  // R1C2:R1C3 and the values in R3C2:R3C3.
  Put(chart, "PlotBy", VARIANT::I4(1));
  EXPECT_EQ(Get(CallObj(chart, "SeriesCollection", {VARIANT::I4(2)}), "FormulaR1C1").GetBstrUtf8(),
            "=SERIES(Sheet1!R3C1,Sheet1!R1C2:R1C3,Sheet1!R3C2:R3C3,2)");
  // The types are set one after another on the same chart, so each must replace what the previous
  // one left behind.
  for (long type : {51L, 52L, 53L, 54L, -4100L, 57L, 58L, 4L, 63L, -4101L, 5L, -4102L, 1L, 76L, -4169L, 72L, 75L, -4120L, -4151L, 81L, 82L, 15L, 88L, 83L, 85L}) {
    SCOPED_TRACE(type);
    Put(chart, "ChartType", VARIANT::I4(type));
    EXPECT_EQ(Get(chart, "ChartType").GetI4(), type);
  }
  // Moving the chart to a chart sheet of its own and back.
  CComPtr<IDispatch> moved = CallObj(chart, "Location", {VARIANT::I4(1), S("Graph")});
  EXPECT_EQ(Get(Obj(book_, "Charts"), "Count").GetI4(), 1);
  // The collection was fetched before the move, so it must read the sheet afresh and not keep a
  // stored count.
  EXPECT_EQ(Get(objects, "Count").GetI4(), 0);
  EXPECT_EQ(Get(moved, "Name").GetBstrUtf8(), "Graph");
  // The move back goes through the object that Location returned, and to Sheet2, not the sheet
  // where the chart began.
  CallObj(moved, "Location", {VARIANT::I4(2), S("Sheet2")});
  EXPECT_EQ(Get(Obj(book_, "Charts"), "Count").GetI4(), 0);
}

TEST_F(ExcelTest, PageSetupUnitsAndCodes) {
  CComPtr<IDispatch> setup = Obj(Sheet1(), "PageSetup");
  // Margins are read in points, while the expected default is given in inches: 0.7 * 72 = 50.4.
  EXPECT_DOUBLE_EQ(Get(setup, "LeftMargin").GetR8(), 0.7 * 72);
  EXPECT_EQ(Describe(Get(setup, "Zoom")), "VT_I4 100");
  EXPECT_EQ(Describe(Get(setup, "FitToPagesWide")), "VT_I4 1");
  EXPECT_EQ(Get(setup, "FirstPageNumber").GetI4(), -4105);
  EXPECT_EQ(Get(setup, "PrintComments").GetI4(), -4142);
  // Zoom holds either a percentage or false. The variant's type changes with it, and writing a
  // number again ends the false state.
  Put(setup, "Zoom", VARIANT::Bool(false));
  EXPECT_EQ(Describe(Get(setup, "Zoom")), "VT_BOOL false");
  Put(setup, "Zoom", VARIANT::I4(80));
  EXPECT_EQ(Describe(Get(setup, "Zoom")), "VT_I4 80");
  // References are normalised on the way in: A1:E20 reads back as $A$1:$E$20 and A:A as $A:$A. The
  // rows run in order on one PageSetup object, so later ones see what earlier ones set.
  struct Case { const char* member; VARIANT value; const char* read; } cases[] = {
      {"Orientation", VARIANT::I4(2), "VT_I4 2"},
      {"PaperSize", VARIANT::I4(9), "VT_I4 9"},
      {"FirstPageNumber", VARIANT::I4(3), "VT_I4 3"},
      {"Order", VARIANT::I4(2), "VT_I4 2"},
      {"PrintComments", VARIANT::I4(16), "VT_I4 16"},
      {"PrintComments", VARIANT::I4(1), "VT_I4 1"},
      {"TopMargin", VARIANT::R8(36), "VT_R8 36"},
      {"CenterHorizontally", VARIANT::Bool(true), "VT_BOOL true"},
      {"CenterHeader", S("abc"), "VT_BSTR \"abc\""},
      {"LeftFooter", S("&P"), "VT_BSTR \"&P\""},
      {"PrintArea", S("A1:E20"), "VT_BSTR \"$A$1:$E$20\""},
      {"PrintTitleRows", S("$1:$2"), "VT_BSTR \"$1:$2\""},
      {"PrintTitleColumns", S("A:A"), "VT_BSTR \"$A:$A\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    Put(setup, c.member, c.value);
    EXPECT_EQ(Describe(Get(setup, c.member)), c.read);
  }
  // Title rows and title columns share one defined name, so writing the columns last must not have
  // erased the rows.
  EXPECT_EQ(Get(setup, "PrintTitleRows").GetBstrUtf8(), "$1:$2");
  EXPECT_EQ(Get(setup, "CenterHeader").GetBstrUtf8(), "abc");
}

TEST_F(ExcelTest, ColumnWidthInCharactersRowHeightInPointsAndHidden) {
  Put(Range("B1"), "ColumnWidth", VARIANT::R8(12));
  // The width was set through B1 but belongs to the whole column, so B5 reads the same value.
  EXPECT_EQ(Describe(Get(Range("B5"), "ColumnWidth")), "VT_R8 12");
  // Columns A and B now differ in width, and a mixed range reads as Null instead of either value.
  EXPECT_TRUE(Get(Range("A1:B1"), "ColumnWidth").IsNull());
  Put(Range("A3"), "RowHeight", VARIANT::R8(30));
  EXPECT_EQ(Describe(Get(Range("C3"), "RowHeight")), "VT_R8 30");
  Put(Obj(Range("C1"), "EntireColumn"), "Hidden", VARIANT::Bool(true));
  EXPECT_EQ(Describe(Get(Obj(Range("C9"), "EntireColumn"), "Hidden")), "VT_BOOL true");
  // Hiding column C must not mark row 7 as hidden, although the two cross.
  EXPECT_EQ(Describe(Get(Obj(Range("A7"), "EntireRow"), "Hidden")), "VT_BOOL false");
  Put(Obj(Range("A7"), "EntireRow"), "Hidden", VARIANT::Bool(true));
  EXPECT_EQ(Describe(Get(Obj(Range("A7"), "EntireRow"), "Hidden")), "VT_BOOL true");
}

}  // namespace
