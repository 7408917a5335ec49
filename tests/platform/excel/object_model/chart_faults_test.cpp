// Charts read as the application reports them, whatever program wrote the file: ChartType
// tells apart the variants of a type (markers, scatter lines, smoothing, exploded slices, bar
// shapes, ...) and keeps them through save and reopen; the series formulas state absolute
// references with sheet names quoted only where they must be, and literal names and values as
// constants. The fixtures under workbooks/charts are described in the README.md beside them.
#include <unistd.h>

#include <filesystem>

#include "om_test_support.h"
#include "platform/excel/model/chart.h"
#include "platform/win/paths.h"

using namespace om_test;

namespace {

std::string WorkbookPath(const std::string& name) {
  const char* dir = std::getenv("TABRIX_TEST_DATA");
  std::string data = dir != nullptr ? dir : TABRIX_TEST_DATA_DIR;
  return std::filesystem::absolute(data + "/workbooks/" + name + ".xlsx").string();
}

class ChartFaultsTest : public ExcelTest {
 protected:
  void TearDown() override {
    ExcelTest::TearDown();
    std::filesystem::remove_all(folder_);
  }

  CComPtr<IDispatch> Open(const std::string& linuxPath) {
    std::string path = LinuxToModulePath(linuxPath);
    return CallObj(Obj(app_, "Workbooks"), "Open", {VARIANT::BstrGbk(path)});
  }
  CComPtr<IDispatch> OpenFixture(const std::string& name) { return Open(WorkbookPath(name)); }

  // A copy of book saved and opened again.
  CComPtr<IDispatch> Reopened(IDispatch* book) {
    std::filesystem::create_directories(folder_);
    std::string file = (folder_ / ("copy" + std::to_string(++copies_) + ".xlsx")).string();
    Call(book, "SaveCopyAs", {VARIANT::BstrGbk(LinuxToModulePath(file))});
    return Open(file);
  }

  static CComPtr<IDispatch> DataChart(IDispatch* book) {
    CComPtr<IDispatch> sheet = CallObj(Obj(book, "Sheets"), "Item", {S("Data")});
    return Obj(CallObj(CallObj(sheet, "ChartObjects"), "Item", {VARIANT::I4(1)}), "Chart");
  }
  static std::string SeriesText(IDispatch* chart, long index, const char* member) {
    return Get(CallObj(chart, "SeriesCollection", {VARIANT::I4(index)}), member).GetBstrUtf8();
  }

  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("chart_faults_" + std::to_string(getpid()));
  int copies_ = 0;
};

// Files by other programs: the type their chart XML states, before and after save and reopen.
TEST_F(ChartFaultsTest, ChartTypeOfChartsWrittenByAnotherProgram) {
  struct Case {
    const char* fixture;
    long type;
  } cases[] = {
      {"chart_type", 4},                  // xlLine: the series' markers are "none"
      {"charts/line_markers", 65},        // xlLineMarkers
      {"charts/scatter_lines", 74},       // xlXYScatterLines
      {"charts/scatter_markers", -4169},  // xlXYScatter: the series' lines have no fill
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    CComPtr<IDispatch> book = OpenFixture(c.fixture);
    EXPECT_EQ(Get(DataChart(book), "ChartType").GetI4(), c.type);
    CComPtr<IDispatch> again = Reopened(book);
    EXPECT_EQ(Get(DataChart(again), "ChartType").GetI4(), c.type);
    Call(again, "Close", {VARIANT::Bool(false)});
    Call(book, "Close", {VARIANT::Bool(false)});
  }
}

// Every type the model can hold reads back as set, and again after save and reopen.
TEST_F(ChartFaultsTest, EveryChartTypeSurvivesSaveAndReopen) {
  CComPtr<IDispatch> sheet = Sheet1();
  const char* cells[3][3] = {{"", "Q1", "Q2"}, {"North", "10", "20"}, {"South", "30", "40"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      Put(Obj(sheet, "Cells", {VARIANT::I4(r + 1), VARIANT::I4(c + 1)}), "Value", S(cells[r][c]));
  CComPtr<IDispatch> objects = CallObj(sheet, "ChartObjects");
  CComPtr<IDispatch> added = CallObj(
      objects, "Add", {VARIANT::R8(10), VARIANT::R8(10), VARIANT::R8(300), VARIANT::R8(200)});
  CComPtr<IDispatch> chart = Obj(added, "Chart");
  Call(chart, "SetSourceData", {VARIANT::Dispatch(Range("A1:C3")), VARIANT::I4(2)});
  const long types[] = {
      4,     63,  64,    65,    66,  67,  -4101,                              // lines
      -4169, 74,  75,    72,    73,                                           // scatter
      5,     69,  -4102, 70,    68,  71,  -4120, 80,                          // pies and doughnuts
      -4151, 81,  82,    15,    87,                                           // radar, bubble
      1,     76,  77,    -4098, 78,  79,                                      // areas
      51,    52,  53,    54,    55,  56,  -4100, 57, 58,  59,  60,  61,  62,  // columns and bars
      92,    93,  94,    95,    96,  97,  98,    99, 100, 101, 102, 103, 104,
      105,                                      // cylinders, cones
      106,   107, 108,   109,   110, 111, 112,  // pyramids
      88,    89,  83,    84,    85,  86,        // stock, surface
  };
  for (long type : types) {
    SCOPED_TRACE(type);
    Put(chart, "ChartType", VARIANT::I4(type));
    EXPECT_EQ(Get(chart, "ChartType").GetI4(), type);
    CComPtr<IDispatch> again = Reopened(book_);
    CComPtr<IDispatch> reread = Obj(
        CallObj(CallObj(CallObj(Obj(again, "Sheets"), "Item", {VARIANT::I4(1)}), "ChartObjects"),
                "Item", {VARIANT::I4(1)}),
        "Chart");
    EXPECT_EQ(Get(reread, "ChartType").GetI4(), type);
    Call(again, "Close", {VARIANT::Bool(false)});
  }
}

// The series formulas of a chart as the application states them, whatever the file's spelling.
TEST_F(ChartFaultsTest, SeriesFormulasInTheApplicationsSpelling) {
  struct Case {
    const char* fixture;
    long series;
    const char* member;
    const char* formula;
  } cases[] = {
      {"chart_type", 1, "FormulaR1C1", "=SERIES(Data!R1C2,Data!R2C1:R5C1,Data!R2C2:R5C2,1)"},
      {"charts/refs_spelled", 1, "FormulaR1C1",
       "=SERIES(Data!R1C2,Data!R2C1:R5C1,Data!R2C2:R5C2,1)"},
      {"charts/refs_spelled", 2, "FormulaR1C1",
       "=SERIES(Data!R1C3,Data!R2C1:R5C1,Data!R2C3:R5C3,2)"},
      {"charts/refs_spelled", 1, "Formula", "=SERIES(Data!$B$1,Data!$A$2:$A$5,Data!$B$2:$B$5,1)"},
      {"charts/series_literals", 2, "FormulaR1C1",
       "=SERIES(\"Series \"\"2\"\"\",Data!R2C1:R5C1,{135,95,110.5,70},2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + c.member + " " + std::to_string(c.series));
    CComPtr<IDispatch> book = OpenFixture(c.fixture);
    EXPECT_EQ(SeriesText(DataChart(book), c.series, c.member), c.formula);
    CComPtr<IDispatch> again = Reopened(book);
    EXPECT_EQ(SeriesText(DataChart(again), c.series, c.member), c.formula);
    Call(again, "Close", {VARIANT::Bool(false)});
    Call(book, "Close", {VARIANT::Bool(false)});
  }
}

// Switching to series in rows finds the block of cells under any spelling of its references.
TEST_F(ChartFaultsTest, PlotByRebuildsSeriesFromSpelledReferences) {
  for (const char* fixture : {"chart_type", "charts/refs_spelled"}) {
    SCOPED_TRACE(fixture);
    CComPtr<IDispatch> book = OpenFixture(fixture);
    CComPtr<IDispatch> chart = DataChart(book);
    Put(chart, "PlotBy", VARIANT::I4(1));
    EXPECT_EQ(Get(CallObj(chart, "SeriesCollection"), "Count").GetI4(), 4);
    EXPECT_EQ(SeriesText(chart, 4, "FormulaR1C1"),
              "=SERIES(Data!R5C1,Data!R1C2:R1C3,Data!R5C2:R5C3,4)");
    Call(book, "Close", {VARIANT::Bool(false)});
  }
}

// One reference in the application's spelling: quotes only where the name needs them.
TEST(SeriesReferenceTest, SpelledAsTheApplicationStatesIt) {
  struct Case {
    const char* file;
    const char* stated;
  } cases[] = {
      {"'Data'!B1", "Data!$B$1"},
      {"Data!$b$2:B5", "Data!$B$2:$B$5"},
      {"'Sheet_1'!A1", "Sheet_1!$A$1"},
      {"'数据'!C3", "数据!$C$3"},
      {"'My Sheet'!b2:b5", "'My Sheet'!$B$2:$B$5"},
      {"'O''Neil'!C3", "'O''Neil'!$C$3"},
      {"'2019'!A1", "'2019'!$A$1"},        // starts with a digit
      {"'TAX2019'!A1", "'TAX2019'!$A$1"},  // reads as a cell
      {"'R2C3'!A1", "'R2C3'!$A$1"},        // reads as an R1C1 cell
      {"'rc'!A1", "'rc'!$A$1"},
      {"(Data!B1,'Data'!B3:B4)", "(Data!$B$1,Data!$B$3:$B$4)"},
      {"Total", "Total"},                // a defined name is left alone
      {"[1]Data!$B$1", "[1]Data!$B$1"},  // so is a reference to another workbook
      {"'Data'!A:A", "'Data'!A:A"},      // and what is no cell area
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tabrix::excel::NormalSeriesReference(c.file), c.stated) << c.file;
  }
}

}  // namespace
