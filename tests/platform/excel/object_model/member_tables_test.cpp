// Every object's member table is sound, and every readable member of a fresh object either
// answers or raises a dispatch error (no other exception escapes).
#include "om_test_support.h"
#include "platform/com/member_table_check.h"

using namespace om_test;

namespace {

TEST_F(ExcelTest, EveryMemberTableIsSoundAndEveryGetterAnswers) {
  AddBook();
  CComPtr<IDispatch> sheet = Sheet1();
  CComPtr<IDispatch> range = Range("A1:B2");
  CComPtr<IDispatch> chart = Obj(CallObj(CallObj(sheet, "ChartObjects"), "Add",
                                         {VARIANT::R8(0), VARIANT::R8(0), VARIANT::R8(100), VARIANT::R8(100)}), "Chart");
  CComPtr<IDispatch> objects[] = {
      app_, Obj(app_, "Workbooks"), book_, Obj(book_, "Windows"), CallObj(Obj(book_, "Windows"), "Item", {VARIANT::I4(1)}),
      Obj(book_, "Sheets"), sheet, range, Obj(range, "Areas"), Obj(range, "Font"), Obj(range, "Interior"),
      Obj(range, "Borders"), CallObj(Obj(range, "Borders"), "Item", {VARIANT::I4(7)}), Obj(range, "Hyperlinks"),
      CallObj(range, "AddComment", {S("c")}), Obj(sheet, "PageSetup"), CallObj(sheet, "ChartObjects"), chart,
      CallObj(chart, "SeriesCollection"),
  };
  for (const auto& object : objects) {
    SCOPED_TRACE(object->GetTypeName());
    EXPECT_TRUE(CheckMemberTable(*object).empty());
    EXPECT_NO_THROW(ProbeGetters(*object));
  }
}

}  // namespace
