// Capture of the cell categories on workbooks saved by a real spreadsheet application: the base
// workbook as starting snapshot and a variant (changed further through the object model where
// a case needs it) as the teacher's workbook, with the changed cells selected. Each case checks
// the stored code, the description and the payload bytes, the not-done warning and the ready
// line; then the selections that shape the area list, and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Capture_test.h"
#include "OptTopic/Tabrix/ExcelChart.h"

namespace {

using Edit = std::function<void(const Workbook&)>;

constexpr const char* kSuffix = "(由老师给出具体操作描述或示例)";
constexpr const char* kReady = "请选择要添加的操作";
constexpr const char* kNothingDone = "你还没进行相应的操作，没有操作可添加！";
constexpr LONG kRed = 0x0000FF;

void Put(const COleDispatchDriver& object, const char* member, const VARIANT& value) {
  object.SetProperty(member, value);
}

// The area-list payload as the file layout has it, byte by byte: the count (16 bits), the two
// names in 32-byte fields (at most 31 bytes kept), then per area the rows (32 bits each) and
// the columns (16 bits each), all little-endian.
std::vector<BYTE> AreaPayload(const std::string& book, const std::string& sheet,
                              const std::vector<CellArea>& areas) {
  std::vector<BYTE> bytes;
  auto put = [&](unsigned long value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
  };
  auto name = [&](const std::string& text) {
    for (size_t i = 0; i < 32; ++i) bytes.push_back(i < 31 && i < text.size() ? text[i] : 0);
  };
  put(areas.size(), 2);
  name(book);
  name(sheet);
  for (const CellArea& a : areas) {
    put(static_cast<unsigned long>(a.nFirstRow), 4);
    put(static_cast<unsigned long>(a.nLastRow), 4);
    put(static_cast<unsigned long>(a.nFirstColumn), 2);
    put(static_cast<unsigned long>(a.nLastColumn), 2);
  }
  return bytes;
}

std::string TeacherBook(const std::string& fixture) { return "teacher_" + fixture + ".xlsx"; }

// Checks what a capture that stored one record left behind.
void ExpectStored(CaptureBench& bench, DWORD code, DWORD stored, const std::string& description,
                  const std::vector<BYTE>& payload, const std::string& warning) {
  EXPECT_EQ(code, stored & 0xFF000000u) << "only the category byte is left";
  ASSERT_EQ(bench.op().GetCount(), 1);
  const OptRecord& record = bench.op().m_Records[0];
  EXPECT_EQ(record.dwCode, stored);
  EXPECT_EQ(std::string(record.szText), description.substr(0, 191));
  EXPECT_EQ(bench.Payload(0), payload);
  ASSERT_EQ(bench.items().size(), 1u);
  EXPECT_EQ(bench.items()[0].text, description);
  EXPECT_EQ(bench.items()[0].wParam, (static_cast<WPARAM>(bench.op().m_nUndoIndex) << 16) + 3);
  std::vector<CHintLine> expected;
  if (!warning.empty()) {
    expected.push_back(
        {OPT_HINT_DARK_RED, "在选中的操作项中有" + warning + "没有进行相应的操作！"});
  }
  expected.push_back({OPT_HINT_BLUE, kReady});
  ASSERT_EQ(bench.hints().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(bench.hints()[i].colour, expected[i].colour);
    EXPECT_EQ(bench.hints()[i].text, expected[i].text);
  }
  EXPECT_EQ(bench.trace(), "");
}

// Checks a refusal: one red line, nothing stored, the code as it was.
void ExpectRefused(CaptureBench& bench, DWORD code, DWORD requested, const std::string& text) {
  EXPECT_EQ(code, requested) << "a refusal leaves the code as it was";
  EXPECT_EQ(bench.op().GetCount(), 0);
  EXPECT_TRUE(bench.items().empty());
  ASSERT_EQ(bench.hints().size(), 1u) << "no warning before a refusal";
  EXPECT_EQ(bench.LastHint().colour, OPT_HINT_RED);
  EXPECT_EQ(bench.LastHint().text, text);
  EXPECT_EQ(bench.trace(), "");
}

// Edits of the teacher's workbook.
const Edit kBoldAnd14 = [](const Workbook& b) {
  Put(RangeOf(b, "Sheet1", "A1:B2").GetFont(), "Size", VARIANT::R8(14));
};
const Edit kMergeC22 = [](const Workbook& b) {
  RangeOf(b, "Sheet1", "C22:D22").InvokeMethod("Merge");
};
// I2 has thin edges all round in the base workbook.
const Edit kRedEdgesOfI2 = [](const Workbook& b) {
  Put(RangeOf(b, "Sheet1", "I2").GetBorders(), "Color", VARIANT::I4(kRed));
};
// G2 is in Arial 10, G3 in Times New Roman 14.
const Edit kG2G3Size12 = [](const Workbook& b) {
  Put(RangeOf(b, "Sheet1", "G2:G3").GetFont(), "Size", VARIANT::R8(12));
};
void AddLink(const Workbook& b, const char* cell, const char* address, const char* text) {
  Range anchor = RangeOf(b, "Sheet1", cell);
  anchor.GetHyperlinks().InvokeMethod(
      "Add", {VARIANT::Dispatch(anchor.m_lpDispatch), XlText(address), XlMissing(), XlMissing(),
              XlText(text)});
}
const Edit kTwoLinks = [](const Workbook& b) {
  AddLink(b, "C15", "https://a.example.com/", "甲");
  AddLink(b, "D15", "https://b.example.com/", "乙");
};
const Edit kLinkTipAndText = [](const Workbook& b) {
  Range cell = RangeOf(b, "Sheet1", "B15");
  Put(cell.GetHyperlinks().GetItem(1), "ScreenTip", XlText("打开成绩"));
  Put(cell, "Value", XlText("成绩网站"));
};

// A3 holds a name in 宋体 11, left as it came from the base workbook.
const Edit kA3FontLook = [](const Workbook& b) {
  const Font font = RangeOf(b, "Sheet1", "A3").GetFont();
  Put(font, "Name", XlText("黑体"));
  Put(font, "Underline", VARIANT::I4(2));
  Put(font, "Strikethrough", VARIANT::Bool(true));
  Put(font, "Superscript", VARIANT::Bool(true));
};
const Edit kB3Layout = [](const Workbook& b) {
  const Range cell = RangeOf(b, "Sheet1", "B3");
  Put(cell, "VerticalAlignment", VARIANT::I4(-4160));
  Put(cell, "IndentLevel", VARIANT::I4(2));
  Put(cell, "Orientation", VARIANT::I4(45));
};
const Edit kA3GreyPattern = [](const Workbook& b) {
  const Interior interior = RangeOf(b, "Sheet1", "A3").GetInterior();
  Put(interior, "Pattern", VARIANT::I4(-4125));
  Put(interior, "PatternColor", VARIANT::I4(kRed));
};

struct StoredCase {
  const char* name;
  const char* start;    // the starting snapshot's fixture
  const char* teacher;  // the teacher's fixture
  Edit edit;            // further changes of the teacher's workbook
  const char* selection;
  DWORD requested;
  DWORD stored;
  std::vector<CellArea> areas;
  std::string property;  // the description after "请将单元格[...]的"
  std::string warning;   // the not-done list, "" when every sub-item changed
};

TEST(CaptureCellsTest, EachCategoryStoresTheChangedSubItemsOfTheSelectedArea) {
  const std::string sfx = kSuffix;
  // clang-format off
  const StoredCase cases[] = {
      {"contents", "base", "cell_text", {}, "A1:A10", 0x04000001, 0x04000001, {{1, 10, 1, 1}},
       "文本内容按要求进行修改" + sfx, ""},
      {"number format", "base", "number_format", {}, "B3:D6", 0x05000001, 0x05000001,
       {{3, 6, 2, 4}}, "数字属性按要求进行设置" + sfx, ""},
      {"alignment: only the horizontal one changed", "base", "align_h", {}, "B3:E7", 0x0600001F,
       0x06000001, {{3, 7, 2, 5}}, "水平对齐设为居中、" + sfx,
       "垂直对齐、缩进、文本方向、文本控制"},
      {"text control: merged and wrapped", "base", "wrap_merge", {}, "B18:E18", 0x06000010,
       0x06000010, {{18, 18, 2, 5}}, "文本设置设为合并单元格、自动换行、" + sfx, ""},
      {"text control: merged only", "base", "base", kMergeC22, "C22:D22", 0x06000010, 0x06000010,
       {{22, 22, 3, 4}}, "文本设置设为合并单元格、" + sfx, ""},
      {"alignment: vertical, indent and orientation", "base", "base", kB3Layout, "B3", 0x0600000E,
       0x0600000E, {{3, 3, 2, 2}}, "垂直对齐设为靠上、缩进为2、文字方向为+45度、" + sfx, ""},
      {"font: name, underline and effects", "base", "base", kA3FontLook, "A3", 0x07000031,
       0x07000031, {{3, 3, 1, 1}},
       "字体改为黑体、下划线设为单下加线、特殊效果设为删除线、上标、" + sfx, ""},
      {"font: only the style changed", "base", "font_bold", {}, "A1:B2", 0x0700003F, 0x07000002,
       {{1, 2, 1, 2}}, "字型设为加粗、" + sfx, "字体、字号、颜色、下划线、特殊效果"},
      {"font: bold and 14 points", "base", "font_bold", kBoldAnd14, "A1:B2", 0x07000006,
       0x07000006, {{1, 2, 1, 2}}, "字型设为加粗、字号设为14.00、" + sfx, ""},
      {"font: size", "base", "font_size", {}, "A3:A6", 0x07000004, 0x07000004, {{3, 6, 1, 1}},
       "字号设为14.00、" + sfx, ""},
      {"font: colour", "base", "font_colour", {}, "B3:D6", 0x07000008, 0x07000008,
       {{3, 6, 2, 4}}, "字体颜色设为红色、" + sfx, ""},
      {"font: two fonts in the area are listed, not stored", "base", "base", kG2G3Size12, "G2:G3",
       0x07000005, 0x07000004, {{2, 3, 7, 7}}, "字号设为12.00、" + sfx, "字体"},
      {"border: edges drawn", "base", "border_style", {}, "A2:E7", 0x08000007, 0x08000003,
       {{2, 7, 1, 5}}, "边框按要求进行设置" + sfx, "颜色"},
      {"border: only the colour changed", "base", "base", kRedEdgesOfI2, "I2", 0x08000005,
       0x08000004, {{2, 2, 9, 9}}, "边框按要求进行设置" + sfx, "形状"},
      {"pattern: solid fill, the pattern colour kept", "base", "fill_colour", {}, "A2:E2",
       0x09000007, 0x09000003, {{2, 2, 1, 5}}, "背景色设为RGB(255,192,0)、图案设为原色、" + sfx,
       "图案色"},
      {"pattern: fill removed, no pattern colour to speak of", "fill_colour", "base", {}, "A2:E2",
       0x09000007, 0x09000003, {{2, 2, 1, 5}}, "背景色设为白色、图案设为无、" + sfx, ""},
      {"pattern: a grey pattern in red", "base", "base", kA3GreyPattern, "A3", 0x09000006,
       0x09000006, {{3, 3, 1, 1}}, "图案设为50%灰色、图案色设为红色、" + sfx, ""},
      {"size: width", "base", "column_width", {}, "B3", 0x0A000003, 0x0A000001, {{3, 3, 2, 2}},
       "宽度15.43、" + sfx, "高度"},
      {"size: height", "base", "row_height", {}, "B3", 0x0A000002, 0x0A000002, {{3, 3, 2, 2}},
       "高度30.00、" + sfx, ""},
      {"comment", "base", "comment_text", {}, "B14", 0x0B000001, 0x0B000001, {{14, 14, 2, 2}},
       "批注内容为\"成绩良好，仍需努力。Room for improvement.\"、" + sfx, ""},
      {"formula", "base", "formula", {}, "C20", 0x0C000001, 0x0C000001, {{20, 20, 3, 3}},
       "公式按要求进行修改" + sfx, ""},
      {"hyperlink: address", "base", "hyperlink_address", {}, "B15", 0x0D000007, 0x0D000001,
       {{15, 15, 2, 2}}, "链接地址为\"https://www.example.net/other/page.html\"、" + sfx,
       "显示文字、屏幕提示"},
      {"hyperlink: text and screen tip", "base", "base", kLinkTipAndText, "B15", 0x0D000007,
       0x0D000006, {{15, 15, 2, 2}}, "显示文本为\"成绩网站\"、屏幕提示为\"打开成绩\"、" + sfx,
       "地址"},
      {"hyperlink: two in one area, the first described", "base", "base", kTwoLinks, "C15:D15",
       0x0D000001, 0x0D000001, {{15, 15, 3, 4}}, "链接地址为\"https://a.example.com/\"、" + sfx,
       ""},
  };
  // clang-format on
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureBench bench(c.start, c.teacher);
    if (c.edit) c.edit(bench.teacher());
    bench.Select("Sheet1", c.selection);
    DWORD code = c.requested;
    ASSERT_EQ(bench.Capture(code), 1) << bench.LastHint().text << bench.trace();
    const std::string description = std::string("请将单元格[") + c.selection + "]的" + c.property;
    ExpectStored(bench, code, c.stored, description,
                 AreaPayload(TeacherBook(c.teacher), "Sheet1", c.areas), c.warning);
  }
}

// Every area of the selection in order, a whole row or column with the bounds of the grid, the
// column letters past Z; the teacher made the selected cells red.
TEST(CaptureCellsTest, TheSelectionIsStoredAreaByAreaWithItsAddressText) {
  struct Case {
    const char* name;
    const char* selection;
    std::string address;
    std::vector<CellArea> areas;
  } cases[] = {
      {"a whole row", "5:5", "[A5:IV5]", {{5, 5, 1, 256}}},
      {"a whole column", "B:B", "[B1:B65536]", {{1, 65536, 2, 2}}},
      {"256 cells of one column", "A1:A256", "[A1:A256]", {{1, 256, 1, 1}}},
      {"65536 cells of one row are not a column", "A30:IV285", "[A30:IV285]", {{30, 285, 1, 256}}},
      {"three areas", "A1,B1:B5,C3", "[A1][B1:B5][C3]", {{1, 1, 1, 1}, {1, 5, 2, 2}, {3, 3, 3, 3}}},
      {"columns Z, AA, AZ and BA",
       "Z3:AA4,AZ9:BA9",
       "[Z3:AA4][AZ9:BA9]",
       {{3, 4, 26, 27}, {9, 9, 52, 53}}},
      {"the last column", "IV7", "[IV7]", {{7, 7, 256, 256}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureBench bench("base", "base");
    Put(RangeOf(bench.teacher(), "Sheet1", c.selection).GetFont(), "Color", VARIANT::I4(kRed));
    bench.Select("Sheet1", c.selection);
    DWORD code = 0x07000008;
    ASSERT_EQ(bench.Capture(code), 1) << bench.LastHint().text << bench.trace();
    const std::string description = "请将单元格" + c.address + "的字体颜色设为红色、" + kSuffix;
    const std::vector<BYTE> payload = AreaPayload(TeacherBook("base"), "Sheet1", c.areas);
    EXPECT_EQ(payload.size(), 66 + 12 * c.areas.size());
    ExpectStored(bench, code, 0x07000008, description, payload, "");
  }
}

struct RefusedCase {
  const char* name;
  const char* teacher;
  Edit edit;
  const char* sheet;
  const char* selection;
  DWORD requested;
  const char* text;
};

TEST(CaptureCellsTest, RefusalsShowTheirReasonAndStoreNothing) {
  // clang-format off
  const RefusedCase cases[] = {
      {"contents equal to the start", "base", {}, "Sheet1", "A1:A10", 0x04000001, kNothingDone},
      {"every format unchanged", "base", {}, "Sheet1", "A1:E7", 0x0600001F, kNothingDone},
      {"two fonts in the area and nothing else asked", "base", {}, "Sheet1", "G2:G3", 0x07000001,
       kNothingDone},
      {"a pattern colour without a pattern", "base", {}, "Sheet1", "A3", 0x09000004, kNothingDone},
      {"a sheet the start does not have", "rename_sheet", {}, "数据", "A1", 0x04000001,
       "无法获得当前工作薄或工作表！"},
      {"size of two cells", "row_height", {}, "Sheet1", "B3:B4", 0x0A000002,
       "请不要同时选择多个单元格！"},
      {"size of two areas of one cell each", "row_height", {}, "Sheet1", "B3,D3", 0x0A000002,
       "请不要同时选择多个单元格！"},
      {"hyperlink over two areas", "hyperlink_address", {}, "Sheet1", "B15,B16", 0x0D000001,
       "请不要同时选择多个区域！"},
      {"hyperlink of a cell without one", "hyperlink_address", {}, "Sheet1", "A3", 0x0D000001,
       "无法获得超级链接属性!"},
      {"link texts that differ inside the area", "base", kTwoLinks, "Sheet1", "C15:D15",
       0x0D000003, "请选择单元格！"},
      {"mixed number formats", "number_format", {}, "Sheet1", "B8:B9", 0x05000001,
       "选中的单元格没有系统一数字属性"},
      {"comment of a cell without one", "comment_text", {}, "Sheet1", "B13:B14", 0x0B000001,
       "在选中的单元格中无法获得批注对象"},
      {"a bit the category does not have, after a change", "formula", {}, "Sheet1", "C20",
       0x0C000003, "操作0C000000系统没有定义!"},
      {"a bit the category does not have, before a change", "border_style", {}, "Sheet1", "A2:E7",
       0x08000009, "操作08000000系统没有定义!"},
  };
  // clang-format on
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureBench bench("base", c.teacher);
    if (c.edit) c.edit(bench.teacher());
    bench.Select(c.sheet, c.selection);
    DWORD code = c.requested;
    EXPECT_EQ(bench.Capture(code), 0);
    ExpectRefused(bench, code, c.requested, c.text);
  }
}

// The payload keeps at most 31 bytes of each name. A cut workbook name does no harm, but
// grading looks the worksheet up by the name the payload keeps, so a worksheet whose name does
// not fit is refused rather than stored with an operation that could never pass.
TEST(CaptureCellsTest, NamesLongerThanTheirFieldsAreCutOrRefused) {
  {
    ScratchFolder folder;
    CaptureBench bench("base", "base");
    const std::string longName = "a_teacher_workbook_named_at_some_length.xlsx";
    ASSERT_GT(longName.size(), 31u);
    bench.teacher().SaveAs(folder.Module(longName), XlMissing());
    Put(RangeOf(bench.teacher(), "Sheet1", "A3").GetFont(), "Color", VARIANT::I4(kRed));
    bench.Select("Sheet1", "A3");
    DWORD code = 0x07000008;
    ASSERT_EQ(bench.Capture(code), 1) << bench.LastHint().text << bench.trace();
    const std::vector<BYTE> payload = bench.Payload(0);
    EXPECT_EQ(payload, AreaPayload(longName, "Sheet1", {{3, 3, 1, 1}}));
    ASSERT_EQ(payload.size(), 78u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&payload[2])), longName.substr(0, 31));
  }
  const std::string fits(31, 'S');
  const std::string tooLong = "一二三四五六七八九十甲乙丙丁戊己";  // 16 characters, 32 bytes
  for (const std::string& name : {fits, tooLong}) {
    SCOPED_TRACE(name.size());
    CaptureBench bench("base", "base");
    SheetOf(Workbook(bench.op().m_Target), "Sheet1").SetProperty("Name", XlText(name.c_str()));
    SheetOf(bench.teacher(), "Sheet1").SetProperty("Name", XlText(name.c_str()));
    Put(RangeOf(bench.teacher(), name.c_str(), "A3").GetFont(), "Color", VARIANT::I4(kRed));
    bench.Select(name.c_str(), "A3");
    DWORD code = 0x07000008;
    const int stored = bench.Capture(code);
    if (name == fits) {
      ASSERT_EQ(stored, 1) << bench.LastHint().text << bench.trace();
      EXPECT_EQ(bench.Payload(0), AreaPayload(TeacherBook("base"), name, {{3, 3, 1, 1}}));
      continue;
    }
    EXPECT_EQ(stored, 0);
    ExpectRefused(bench, code, 0x07000008, "工作表名称太长，请改短后再添加操作！");
    // What storing the cut name would have given: no submission, not even the model answer
    // itself, passes.
    const std::vector<BYTE> cut = AreaPayload(TeacherBook("base"), name, {{3, 3, 1, 1}});
    EXPECT_EQ(bench.excel().Judge(bench.teacher(), bench.teacher(), 0x07000008, cut), 0u);
  }
}

// A chart sheet's selection is a chart, which has no cells to count: an automation failure.
TEST(CaptureCellsTest, ASelectionWithoutCellsIsAnAutomationFailure) {
  CaptureBench bench("base", "base");
  for (const Workbook& book : {Workbook(bench.op().m_Target), bench.teacher()}) {
    Chart chart = SheetOf(book, "Data").GetChartObjects().GetItem(1).GetChart();
    chart.InvokeMethod("Location", {VARIANT::I4(1), XlText("图表1")});
  }
  SheetOf(bench.teacher(), "图表1").InvokeMethod("Activate");
  DWORD code = 0x07000008;
  EXPECT_EQ(bench.Capture(code), 0);
  EXPECT_EQ(bench.trace(), "OptForCells (00001753 : OptTopic/Tabrix/Operation)\n");
  EXPECT_TRUE(bench.hints().empty()) << "the message line is left as it is";
  EXPECT_EQ(bench.op().GetCount(), 0);
  EXPECT_EQ(code, 0x07000008u);
}

// The payload counts areas in 16 bits: a selection of more areas than that is refused rather
// than stored with a count that drops some of them.
TEST(CaptureCellsTest, MoreAreasThanThePayloadCountsAreRefused) {
  std::string selection;
  for (int row = 1; row <= 1023; row += 2) {
    for (int column = 0; column < 256; column += 2) {
      if (!selection.empty()) selection += ',';
      selection += COperation::CellAddress(row, column + 1).str();
    }
  }
  CaptureBench bench("base", "base");
  bench.Select("Sheet1", selection.c_str());
  ASSERT_EQ(Range(bench.excel().connection().m_App.GetProperty("Selection")).GetAreas().GetCount(),
            65536);
  DWORD code = 0x07000008;
  EXPECT_EQ(bench.Capture(code), 0);
  ExpectRefused(bench, code, 0x07000008, "请选择单元格！");
}

}  // namespace
