// Capture of the chart category on workbooks saved by a real spreadsheet application (chart
// type, series in rows, chart moved to a sheet of its own) and on edits of the base workbook
// (new data sources, chart sheets, a first chart, a second chart): the sub-items stored, the
// description with its series list cut after two of many, the location texts, and the
// refusals for no chart or more than one.
#include <gtest/gtest.h>

#include <functional>

#include "Capture_test.h"
#include "OptTopic/Tabrix/ExcelChart.h"

namespace {

using Edit = std::function<void(const Workbook&)>;

constexpr const char* kReady = "请选择要添加的操作";
constexpr const char* kNothingDone = "你还没进行相应的操作，没有操作可添加！";
// The frame puts this phrase before every stored description, even when only the data source or
// the location changed, so a location case reads as this prefix, then the location text, then
// kSuffix.
constexpr const char* kPrefix = "图表的类型设为";
constexpr const char* kSuffix = "(由老师给出具体操作描述或示例)";

// Values for the PlotBy argument of SetSourceData and the Where argument of Location.
constexpr LONG xlRows = 1;
constexpr LONG xlLocationAsNewSheet = 1;
constexpr LONG xlLocationAsObject = 2;

// The base chart: two series in columns.
constexpr const char* kColumn1 = "=SERIES(Data!R1C2,Data!R2C1:R5C1,Data!R2C2:R5C2,1)";
// R1C1 notation: the name is in C1, the categories are in A2:A5 and the values in C2:C5 of Data.
// The trailing number is the plot order.
constexpr const char* kColumn2 = "=SERIES(Data!R1C3,Data!R2C1:R5C1,Data!R2C3:R5C3,2)";
// Series in rows of Data!A1:C<n>.
constexpr const char* kRow1 = "=SERIES(Data!R2C1,Data!R1C2:R1C3,Data!R2C2:R2C3,1)";
constexpr const char* kRow2 = "=SERIES(Data!R3C1,Data!R1C2:R1C3,Data!R3C2:R3C3,2)";
constexpr const char* kRow3 = "=SERIES(Data!R4C1,Data!R1C2:R1C3,Data!R4C2:R4C3,3)";

ChartObjects EmbeddedIn(const Workbook& book, const char* sheet) {
  return SheetOf(book, sheet).GetChartObjects();
}
// Works only while the chart is still embedded in Data. Once it is deleted or moved to a chart
// sheet there is no item 1 here, so an edit must call this before moving the chart.
Chart DataChart(const Workbook& book) { return EmbeddedIn(book, "Data").GetItem(1).GetChart(); }

// The lambda copies the pointer, not the characters, so the address must outlive the returned
// Edit. The callers below pass string literals.
Edit SourceRows(const char* address) {
  return [=](const Workbook& b) {
    Range source = RangeOf(b, "Data", address);
    // Row 1 supplies the categories and each further row becomes one series: A1:C6 gives five
    // series and A1:C4 gives three.
    DataChart(b).InvokeMethod("SetSourceData",
                              {VARIANT::Dispatch(source.m_lpDispatch), VARIANT::I4(xlRows)});
  };
}
const Edit kDataChartDeleted = [](const Workbook& b) {
  EmbeddedIn(b, "Data").GetItem(1).InvokeMethod("Delete");
};
const Edit kToChartSheet = [](const Workbook& b) {
  DataChart(b).InvokeMethod("Location", {VARIANT::I4(xlLocationAsNewSheet), XlMissing()});
};
// Goes through a chart sheet first. The base workbook has no other chart sheet, so item 1 of the
// Charts collection is the one just created.
const Edit kChartSheetIntoSheet1 = [](const Workbook& b) {
  kToChartSheet(b);
  b.GetCharts().GetItem(1).InvokeMethod("Location",
                                        {VARIANT::I4(xlLocationAsObject), XlText("Sheet1")});
};
// The embedded chart on Data stays, so the workbook then holds two charts and the capture must
// refuse it.
const Edit kChartSheetAdded = [](const Workbook& b) { b.GetCharts().InvokeMethod("Add"); };
// The arguments are left, top, width and height in points. The new chart is on another sheet than
// the existing one, which shows that charts are counted over the whole workbook.
const Edit kSecondEmbeddedChart = [](const Workbook& b) {
  EmbeddedIn(b, "Sheet1")
      .InvokeMethod("Add", {VARIANT::R8(0), VARIANT::R8(0), VARIANT::R8(200), VARIANT::R8(100)});
};

// The series formulas are named constants and cannot be merged by literal concatenation, so the
// expected text is assembled at run time.
std::string Join(std::initializer_list<const char*> parts) {
  std::string text;
  for (const char* part : parts) text += part;
  return text;
}

struct Case {
  const char* name;
  Edit start;           // the starting workbook (base) changed so
  const char* teacher;  // the fixture the teacher worked in
  Edit edit;            // then changed so
  DWORD code;
  // Zero can serve as the refusal mark because a stored code keeps its category byte 0x03 and is
  // therefore not zero.
  DWORD stored;         // 0: refused with text
  std::string text;     // the description without its frame, or the refusal
  const char* warning;  // the not-done list shown in dark red
};

// In the low byte, 1 is the chart type, 2 the data source, 4 the series orientation and 8 the
// location. Asking for 0x0300000F after only a move stores 0x03000008, and the other three
// sub-items appear in the warning. The table is built on the first call, when the Edit constants
// it copies are already initialised.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"chart type changed, series orientation asked too",
       {},
       "chart_type",
       {},
       0x03000005,
       0x03000001,
       "图表样式设为折线图、",
       "系列"},
      {"series in rows: four series listed as two and ...",
       {},
       "chart_plotby",
       {},
       0x03000006,
       0x03000006,
       Join({"数据源为", kRow1, "、", kRow2, "、...、系列产生于行、"}),
       ""},
      {"moved to a worksheet of its own",
       {},
       "chart_to_sheet",
       {},
       0x0300000F,
       0x03000008,
       "图表位于工作表\"Chart1\"中、",
       "样式、数据源、系列"},
      {"five series: two listed and ...",
       {},
       "base",
       SourceRows("A1:C6"),
       0x03000002,
       0x03000002,
       Join({"数据源为", kRow1, "、", kRow2, "、...、"}),
       ""},
      {"three series: all listed",
       {},
       "base",
       SourceRows("A1:C4"),
       0x03000002,
       0x03000002,
       Join({"数据源为", kRow1, "、", kRow2, "、", kRow3, "、"}),
       ""},
      {"the first chart, as a chart sheet: everything is new", kDataChartDeleted, "base",
       kToChartSheet, 0x0300000F, 0x0300000F,
       Join({"图表样式设为簇状柱形图、数据源为", kColumn1, "、", kColumn2,
             "、系列产生于列、图表位于新工作表中"}),
       ""},
      {"from a chart sheet into Sheet1", kToChartSheet, "base", kChartSheetIntoSheet1, 0x03000008,
       0x03000008, "图表位于工作表\"Sheet1\"中、", ""},
      {"nothing changed", {}, "base", {}, 0x0300000F, 0, kNothingDone, ""},
      {"a chart sheet beside the embedded chart",
       {},
       "base",
       kChartSheetAdded,
       0x03000001,
       0,
       "系统只支持对一个图表的操作，当前工作薄中存在2个图表!",
       ""},
      {"two embedded charts",
       {},
       "chart_type",
       kSecondEmbeddedChart,
       0x03000001,
       0,
       "系统只支持对一个图表的操作，当前工作薄中存在2个图表!",
       ""},
      {"no chart", {}, "base", kDataChartDeleted, 0x03000001, 0, "请选择一图表！", ""},
      {"a sub-item the category lacks",
       {},
       "chart_type",
       {},
       0x03000011,
       0,
       "操作03000000系统没有定义!",
       ""},
  };
  return cases;
}

void CheckCase(const Case& c) {
  CaptureBench bench("base", c.teacher);
  // m_Target is the starting workbook the capture compares against, so this edit must come before
  // Capture.
  if (c.start) c.start(Workbook(bench.op().m_Target));
  if (c.edit) c.edit(bench.teacher());
  // Edits may leave a chart sheet active, so the selection is put back on a plain cell. The chart
  // is on Data or a sheet of its own in most cases, so the capture has to find it without help
  // from the selection.
  bench.Select("Sheet1", "A1");
  // Capture takes the code by reference and changes it on success, so a copy is passed and c.code
  // stays available for comparison.
  DWORD code = c.code;
  const int result = bench.Capture(code);
  EXPECT_EQ(bench.trace(), "");
  if (c.stored == 0) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(bench.LastHint().colour, OPT_HINT_RED);
    EXPECT_EQ(bench.LastHint().text, c.text);
    EXPECT_EQ(bench.op().GetCount(), 0);
    return;
  }
  ASSERT_EQ(result, 1) << bench.LastHint().text;
  // After a success only the category byte is left, for example 0x0300000F becomes 0x03000000. The
  // refusal branch above expects the code untouched.
  EXPECT_EQ(code, 0x03000000u);
  ASSERT_EQ(bench.op().GetCount(), 1);
  const OptRecord& record = bench.op().m_Records[0];
  const std::string description = kPrefix + c.text + kSuffix;
  EXPECT_EQ(record.dwCode, c.stored);
  // The record keeps at most 191 bytes of the description, while the list item checked below
  // carries the full text. The series formulas make some descriptions long enough for this to
  // matter.
  EXPECT_EQ(std::string(record.szText), description.substr(0, 191));
  EXPECT_EQ(record.dwPayloadSize, 0u);
  ASSERT_EQ(bench.items().size(), 1u);
  EXPECT_EQ(bench.items()[0].text, description);
  std::vector<CHintLine> expected;
  // The warning, when there is one, comes before the ready line. With an empty list the ready line
  // must be the only hint.
  if (*c.warning != '\0') {
    expected.push_back({OPT_HINT_DARK_RED,
                        std::string("在选中的操作项中有") + c.warning + "没有进行相应的操作！"});
  }
  expected.push_back({OPT_HINT_BLUE, kReady});
  ASSERT_EQ(bench.hints().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(bench.hints()[i].colour, expected[i].colour);
    EXPECT_EQ(bench.hints()[i].text, expected[i].text);
  }
}

TEST(CaptureChartTest, TheChangedSubItemsAreStoredWithoutPayload) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // CheckCase is a separate void function, so a failed ASSERT ends only that case and the loop
    // goes on with the next.
    CheckCase(c);
  }
}

}  // namespace
