// Capture of the page-setup categories on workbooks saved by a real spreadsheet application
// (landscape, margins, header, print area, fit to pages) and on small edits of the base
// workbook: which sub-items are stored, the description worded from the new values, the
// not-done warning that keeps its last "、", the margin tolerances, texts compared without the
// case of Latin letters, and the 66-byte payload without areas.
#include <gtest/gtest.h>

#include <functional>

#include "Capture_test.h"

namespace {

using Edit = std::function<void(const Workbook&)>;

constexpr const char* kReady = "请选择要添加的操作";
constexpr const char* kNothingDone = "你还没进行相应的操作，没有操作可添加！";
constexpr const char* kPrefix = "按以下要求设置页面.";
constexpr const char* kSuffix = "(由老师给出具体操作描述或示例)";

PageSetup PageOf(const Workbook& book, const char* sheet) {
  return SheetOf(book, sheet).GetPageSetup();
}

// Nothing is written yet: the returned edit opens the page setup and sets the member when
// CheckCase runs it. The lambda copies the pointers and not the characters, so sheet and member
// need to be string literals or otherwise outlive the edit.
Edit Set(const char* sheet, const char* member, VARIANT value) {
  return [=](const Workbook& b) { PageOf(b, sheet).SetProperty(member, value); };
}
Edit SetText(const char* sheet, const char* member, const char* text) {
  return Set(sheet, member, XlText(text));
}
// Adds to whatever the workbook holds when the edit runs, so a tolerance case depends on the size
// of the step and not on the fixture's margin.
Edit Shift(const char* sheet, const char* member, double points) {
  return [=](const Workbook& b) {
    PageSetup page = PageOf(b, sheet);
    page.SetProperty(member, VARIANT::R8(XlToDouble(page.GetProperty(member)) + points));
  };
}

// In code and stored the top byte is the category and the low bits are the sub-items. The first
// case asks for 0x0E000005, bits 1 and 4; only bit 1 was done, so 0x0E000001 is stored and bit 4
// turns up in the warning.
struct Case {
  const char* name;
  const char* teacher;  // the fixture the teacher worked in
  Edit edit;            // then changed so (none when empty)
  const char* sheet;    // the active sheet
  DWORD code;
  DWORD stored;              // 0: refused with text
  const char* text;          // the description without its frame, or the refusal
  const char* warning = "";  // the not-done list shown in dark red
};

// The margin rows come in pairs around each tolerance, which differs by member: 0.00005 points is
// a change for the top margin and the header height but not for the left margin or the footer
// height. One changed margin puts all four into the text, which can look unchanged after rounding
// to two decimals.
const Case kCases[] = {
    {"landscape: paper size not done, its warning keeps the last 、",
     "page_landscape",
     {},
     "Data",
     0x0E000005,
     0x0E000001,
     "页面方向设为横向、",
     "纸张大小、"},
    {"zoom from 100 to 80 with the page counts at their defaults", "base",
     Set("Data", "Zoom", VARIANT::I4(80)), "Data", 0x0E000002, 0x0E000002, "缩放比例设为80%、"},
    {"fit to pages reads Zoom False: zoom cannot be captured",
     "page_fit",
     {},
     "Sheet1",
     0x0E000002,
     0,
     kNothingDone},
    {"fit to pages beside a changed orientation", "page_fit",
     Set("Sheet1", "Orientation", VARIANT::I4(1)), "Sheet1", 0x0E000003, 0x0E000001,
     "页面方向设为纵向、", "缩放、"},
    {"first page number", "base", Set("Data", "FirstPageNumber", VARIANT::I4(5)), "Data",
     0x0E000008, 0x0E000008, "起始页码设为5、"},
    {"margins and header/footer heights in centimetres",
     "page_margins",
     {},
     "Sheet1",
     0x0F000007,
     0x0F000003,
     "上边距为3.70、下边距为3.20、左边距为2.50、右边距为2.50、页眉高为2.50、页脚高为2.20、",
     "居中方式、"},
    {"top margin +0.000005 is no change", "base", Shift("Sheet1", "TopMargin", 0.000005), "Sheet1",
     0x0F000001, 0, kNothingDone},
    {"left margin +0.00005 is no change", "base", Shift("Sheet1", "LeftMargin", 0.00005), "Sheet1",
     0x0F000001, 0, kNothingDone},
    {"top margin +0.00005 is a change", "base", Shift("Sheet1", "TopMargin", 0.00005), "Sheet1",
     0x0F000001, 0x0F000001, "上边距为3.00、下边距为2.60、左边距为2.00、右边距为1.50、"},
    {"left margin +0.01 is a change", "base", Shift("Sheet1", "LeftMargin", 0.01), "Sheet1",
     0x0F000001, 0x0F000001, "上边距为3.00、下边距为2.60、左边距为2.00、右边距为1.50、"},
    {"footer height +0.00005 is no change", "base", Shift("Sheet1", "FooterMargin", 0.00005),
     "Sheet1", 0x0F000002, 0, kNothingDone},
    {"header height +0.00005 is a change", "base", Shift("Sheet1", "HeaderMargin", 0.00005),
     "Sheet1", 0x0F000002, 0x0F000002, "页眉高为1.80、页脚高为1.60、"},
    {"centre header changed, footer not",
     "page_header",
     {},
     "Sheet1",
     0x10000003,
     0x10000001,
     "左页眉为[&\"DejaVu Sans,Book\"&10学校：第一中学]、中页眉为[&\"DejaVu "
     "Sans,Book\"&10期末成绩表]、"
     "右页眉为[&\"DejaVu Sans,Book\"&10机密 Confidential]、",
     "页脚、"},
    {"a header that differs in the case of Latin letters only", "base",
     SetText("Sheet1", "CenterHeader", "&\"DEJAVU SANS,BOOK\"&10成绩表"), "Sheet1", 0x10000001, 0,
     kNothingDone},
    {"print area", "print_area", {}, "Sheet1", 0x11000001, 0x11000001, "打印区域设为$A$1:$E$10、"},
    {"print titles", "base", SetText("Sheet1", "PrintTitleRows", "$1:$2"), "Sheet1", 0x11000002,
     0x11000002, "顶端标题区域为$1:$2、左端标题区域为$A:$A、"},
    {"printing switches", "base", Set("Data", "PrintGridlines", VARIANT::Bool(true)), "Data",
     0x1100000C, 0x11000004,
     "打印设置:打网格线、不打行号标题、彩色打印、不打印批注、不按草稿方式、", "打印顺序、"},
    {"an unchanged workbook", "base", {}, "Sheet1", 0x0E00000F, 0, kNothingDone},
    {"a sheet the starting workbook lacks",
     "insert_sheet",
     {},
     "Sheet4",
     0x0E000001,
     0,
     "无法获得当前工作薄或工作表！"},
    {"a sub-item the margins category lacks",
     "page_margins",
     {},
     "Sheet1",
     0x0F000009,
     0,
     "操作0F000000系统没有定义!"},
};

// Runs one row from teacher's edit to stored payload. The edit and the selection have to come
// before Capture, which compares the teacher's workbook with the base one on the active sheet.
void CheckCase(const Case& c) {
  CaptureBench bench("base", c.teacher);
  if (c.edit) c.edit(bench.teacher());
  bench.Select(c.sheet, "A1");
  // Capture writes to its argument, so it gets a copy and c.code stays available for the
  // comparisons below.
  DWORD code = c.code;
  const int result = bench.Capture(code);
  EXPECT_EQ(bench.trace(), "");
  if (c.stored == 0) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(code, c.code) << "a refusal leaves the code as it was";
    EXPECT_EQ(bench.LastHint().colour, OPT_HINT_RED);
    EXPECT_EQ(bench.LastHint().text, c.text);
    EXPECT_EQ(bench.op().GetCount(), 0);
    return;
  }
  // Fatal, because the lines below index the first record and item. It leaves only this function,
  // so the loop in the test goes on with the next row.
  ASSERT_EQ(result, 1) << bench.LastHint().text;
  // A successful capture clears the sub-item bits and keeps the category: 0x0E000005 comes back as
  // 0x0E000000.
  EXPECT_EQ(code, c.code & 0xFF000000u);
  ASSERT_EQ(bench.op().GetCount(), 1);
  const OptRecord& record = bench.op().m_Records[0];
  const std::string description = std::string(kPrefix) + c.text + kSuffix;
  EXPECT_EQ(record.dwCode, c.stored);
  // The record holds at most 191 bytes of the description, while the list item checked below keeps
  // all of it. The cut counts bytes, not characters.
  EXPECT_EQ(std::string(record.szText), description.substr(0, 191));
  ASSERT_EQ(bench.items().size(), 1u);
  EXPECT_EQ(bench.items()[0].text, description);
  const std::vector<BYTE> payload = bench.Payload(0);
  EXPECT_EQ(payload, PageSetupPayload(bench.teacher().GetName(), c.sheet));
  EXPECT_EQ(payload.size(), 66u);
  // The payload opens with a 16-bit area count, low byte first.
  EXPECT_EQ(payload[0] | payload[1] << 8, 0) << "no areas";
  // The order matters: a warning about sub-items not done comes first, and the ready prompt is the
  // last hint.
  std::vector<CHintLine> expected;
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

TEST(CapturePageSetupTest, TheChangedSubItemsAreStoredWithAPayloadWithoutAreas) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CheckCase(c);
  }
}

// Folding case byte by byte would turn 0x41 into 0x61 and make the second pair equal, so a real
// change would be refused. The first pair must count as equal and store nothing.
TEST(CapturePageSetupTest, LetterCaseIsIgnoredForLatinLettersOnly) {
  // The trail bytes of these two double-byte characters are 'A' and 'a'.
  struct Text {
    const char* start;
    const char* teacher;
    DWORD stored;
  } cases[] = {
      {"abc", "ABC", 0},
      {"\x81\x41", "\x81\x61", 0x10000001},
  };
  for (const Text& c : cases) {
    SCOPED_TRACE(c.teacher);
    CaptureBench bench("base", "base");
    // Here the starting workbook is edited as well. Both sides open the same fixture, so the
    // centre header is their only difference.
    SetText("Sheet1", "CenterHeader", c.start)(Workbook(bench.op().m_Target));
    SetText("Sheet1", "CenterHeader", c.teacher)(bench.teacher());
    bench.Select("Sheet1", "A1");
    DWORD code = 0x10000001;
    bench.Capture(code);
    // The count alone tells the outcomes apart: no record for texts taken as equal, one for a
    // change.
    EXPECT_EQ(bench.op().GetCount(), c.stored == 0 ? 0 : 1) << bench.LastHint().text;
  }
}

}  // namespace
