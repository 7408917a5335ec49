// What the application reports where a range is not uniform or a file says less than it
// means: rows and columns counted as rows and columns, edges drawn on some cells, characters
// formatted apart from their cell, sizes of 0 without the hidden flag, formulas whose file
// holds no value. Fixtures under workbooks/patched are saved workbooks with one thing patched
// in (patch_fixtures.py there says what).
#include <filesystem>

#include "om_test_support.h"
#include "platform/win/paths.h"

using namespace om_test;

namespace {

std::string PatchedPath(const std::string& name) {
  const char* dir = std::getenv("TABRIX_TEST_DATA");
  const std::string data = dir != nullptr ? dir : TABRIX_TEST_DATA_DIR;
  return std::filesystem::absolute(data + "/workbooks/patched/" + name + ".xlsx").string();
}

class ReportedPropertiesTest : public ExcelTest {
 protected:
  CComPtr<IDispatch> OpenPatched(const std::string& name) {
    return CallObj(Obj(app_, "Workbooks"), "Open", {VARIANT::BstrGbk(LinuxToModulePath(PatchedPath(name)))});
  }
  CComPtr<IDispatch> RangeIn(IDispatch* book, const char* address) {
    CComPtr<IDispatch> sheet = CallObj(Obj(book, "Sheets"), "Item", {S("Sheet1")});
    return Obj(sheet, "Range", {S(address)});
  }
};

TEST_F(ExcelTest, RowsAndColumnsCountAndIndexRowsAndColumns) {
  struct Case { const char* address; const char* member; long count; } cases[] = {
      {"A1:B3", "Rows", 3},      {"A1:B3", "Columns", 2},   {"A1:B3", "Cells", 6},
      {"A:IV", "Rows", 65536},   {"A:IV", "Columns", 256},  {"C4", "Rows", 1},
      {"3:5", "Rows", 3},        {"B:C", "Columns", 2},
      {"B2:D5,F1:F9", "Rows", 4},  // the first area only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.address) + " " + c.member);
    EXPECT_EQ(Get(Obj(Range(c.address), c.member), "Count").GetI4(), c.count);
  }
  EXPECT_EQ(Get(Range("A1:B3"), "Count").GetI4(), 6);
  // An index names a row or a column of the area, which counts as one row or column.
  CComPtr<IDispatch> rows = Obj(Range("A1:B3"), "Rows");
  EXPECT_EQ(Get(Obj(rows, "Item", {VARIANT::I4(2)}), "Address").GetBstrUtf8(), "$A$2:$B$2");
  EXPECT_EQ(Get(Obj(Range("A1:B3"), "Rows", {VARIANT::I4(2)}), "Count").GetI4(), 1);
  CComPtr<IDispatch> columns = Obj(Range("A1:B3"), "Columns");
  EXPECT_EQ(Get(Obj(columns, "Item", {VARIANT::I4(2)}), "Address").GetBstrUtf8(), "$B$1:$B$3");
  EXPECT_EQ(Get(Obj(columns, "Cells"), "Count").GetI4(), 6) << "Cells of the rows are cells again";
  EXPECT_EQ(Get(Obj(Sheet1(), "Rows"), "Count").GetI4(), 65536);
  EXPECT_EQ(Get(Obj(Sheet1(), "Columns"), "Count").GetI4(), 256);
  EXPECT_EQ(Get(Obj(Sheet1(), "Rows", {VARIANT::I4(7)}), "Count").GetI4(), 1);
}

TEST_F(ReportedPropertiesTest, PatchedWorkbooksReadAsTheApplicationShowsThem) {
  struct Case { const char* fixture; const char* address; std::vector<const char*> path; const char* shown; } cases[] = {
      // The left edge of A2:E7 is drawn on A2:A4 only; the top edge everywhere.
      {"border_partial", "A2:E7", {"Borders", "Item:1", "LineStyle"}, "VT_NULL"},
      {"border_partial", "A2:E7", {"Borders", "Item:3", "LineStyle"}, "VT_I4 1"},
      {"border_partial", "A2:A4", {"Borders", "Item:1", "LineStyle"}, "VT_I4 1"},
      // 张 plain and 三 superscript; 李四 bold character by character in a plain cell.
      {"rich_text", "A3", {"Font", "Superscript"}, "VT_NULL"},
      {"rich_text", "A3", {"Font", "Bold"}, "VT_BOOL false"},
      {"rich_text", "A4", {"Font", "Bold"}, "VT_BOOL true"},
      {"rich_text", "A4", {"Font", "Superscript"}, "VT_BOOL false"},
      {"rich_text", "A3:A4", {"Font", "Bold"}, "VT_NULL"},
      {"rich_text", "A4:A5", {"Font", "Bold"}, "VT_NULL"},
      {"rich_text", "A4", {"Font", "Name"}, "VT_BSTR \"宋体\""},
      // Column D 0 wide and row 12 0 high, neither marked hidden.
      {"zero_size", "D1", {"EntireColumn", "Hidden"}, "VT_BOOL true"},
      {"zero_size", "D1", {"ColumnWidth"}, "VT_R8 0"},
      {"zero_size", "A12", {"EntireRow", "Hidden"}, "VT_BOOL true"},
      {"zero_size", "A12", {"RowHeight"}, "VT_R8 0"},
      {"zero_size", "E1", {"EntireColumn", "Hidden"}, "VT_BOOL false"},
      // Formulas with an empty value are calculated on opening.
      {"formula_uncached", "C20", {"Value"}, "VT_R8 307"},
      {"formula_uncached", "B8", {"Value"}, "VT_R8 76.75"},
      {"formula_uncached", "C20", {"FormulaR1C1"}, "VT_BSTR \"=SUM(R[-17]C[-1]:R[-14]C[-1])\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + c.address + " " + c.path.back());
    CComPtr<IDispatch> object = RangeIn(OpenPatched(c.fixture), c.address);
    for (size_t i = 0; i + 1 < c.path.size(); ++i) {
      std::string step = c.path[i];
      size_t colon = step.find(':');
      if (colon == std::string::npos) {
        object = Obj(object, step.c_str());
      } else {
        object = CallObj(object, step.substr(0, colon).c_str(), {VARIANT::I4(std::stoi(step.substr(colon + 1)))});
      }
    }
    EXPECT_EQ(Describe(Get(object, c.path.back())), c.shown);
  }
}

TEST_F(ReportedPropertiesTest, FontChangesReachTheCharactersOfRichText) {
  CComPtr<IDispatch> book = OpenPatched("rich_text");
  CComPtr<IDispatch> cell = RangeIn(book, "A3");
  Put(Obj(cell, "Font"), "Bold", VARIANT::Bool(true));
  EXPECT_EQ(Describe(Get(Obj(cell, "Font"), "Bold")), "VT_BOOL true");
  EXPECT_EQ(Describe(Get(Obj(cell, "Font"), "Superscript")), "VT_NULL") << "other properties keep their runs";
  Put(Obj(cell, "Font"), "Superscript", VARIANT::Bool(false));
  EXPECT_EQ(Describe(Get(Obj(cell, "Font"), "Superscript")), "VT_BOOL false");
  EXPECT_EQ(Get(cell, "Value").GetBstrUtf8(), "张三");
  Put(Obj(RangeIn(book, "A4:A5"), "Font"), "Bold", VARIANT::Bool(false));
  EXPECT_EQ(Describe(Get(Obj(RangeIn(book, "A4"), "Font"), "Bold")), "VT_BOOL false");
}

}  // namespace
