// COptCatalog lookups: every category's name and sub-items, the hint, knowledge and help
// tables, and what each lookup answers for values outside its tables. Expected texts are
// written in UTF-8 and converted to GBK here, so the comparison is byte-exact and independent
// of how the module's own literals were encoded.
#include "OptTopic/Tabrix/OptCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/text.h"

namespace {

// Checks the catalog's lookups against expected texts kept apart from the module's own tables.
// Expected strings pass through this helper into GBK and are compared by EXPECT_GBK, which
// converts the actual bytes back only to make a failure readable. Most lookups take a DWORD whose
// top byte selects the category and whose lower 24 bits are sub-item flags, but help is addressed
// by a zero-based list position in that same byte. The category table drives the broad sweeps, and
// small local tables cover the edges: unused entries, values past the end and stray bits.
std::string Gbk(const char8_t* utf8) { return Utf8ToGbk(reinterpret_cast<const char*>(utf8)); }

// Compares GBK bytes; on failure shows the actual text readably.
#define EXPECT_GBK(actual, utf8) \
  EXPECT_EQ(std::string(actual), Gbk(utf8)) << "actual as UTF-8: " << GbkToUtf8(std::string(actual))

// One category as the catalog should present it. A sub-item's position in subItems fixes its flag:
// index 0 is bit 0x1, index 5 is bit 0x20.
struct CategoryCase {
  int nCategory;
  const char8_t* name;
  std::vector<const char8_t*> subItems;  // in bit order
  OptAddRule rule;
};

// Reordering a row's sub-items changes the flags they are expected to have, and these flags are
// what the sub-item lookups take and return.
const std::vector<CategoryCase> kCategories = {
    {1, u8"工作薄", {u8"打开", u8"另存"}, OPTRULE_ONE_SUBITEM_ONCE},
    {2, u8"工作表", {u8"工作表操作"}, OPTRULE_CATEGORY_ONCE},
    {3, u8"图表", {u8"样式", u8"数据源", u8"系列", u8"位置"}, OPTRULE_CATEGORY_ONCE},
    {4, u8"单元格内容", {u8"文本内容"}, OPTRULE_NEEDS_WORKBOOK},
    {5, u8"单元格数字", {u8"数字类型"}, OPTRULE_NEEDS_WORKBOOK},
    {6, u8"单元格对齐", {u8"水平对齐", u8"垂直对齐", u8"缩进", u8"文本方向", u8"文本控制"}, OPTRULE_NEEDS_WORKBOOK},
    {7, u8"单元格字体", {u8"字体", u8"字形", u8"字号", u8"颜色", u8"下划线", u8"特殊效果"}, OPTRULE_NEEDS_WORKBOOK},
    {8, u8"单元格边框", {u8"形状", u8"线型", u8"颜色"}, OPTRULE_NEEDS_WORKBOOK},
    {9, u8"单元格图案", {u8"背景色", u8"图案", u8"图案色"}, OPTRULE_NEEDS_WORKBOOK},
    {10, u8"单元格尺寸", {u8"宽度", u8"高度"}, OPTRULE_NEEDS_WORKBOOK},
    {11, u8"批注", {u8"文本内容"}, OPTRULE_NEEDS_WORKBOOK},
    {12, u8"公式", {u8"公式应用"}, OPTRULE_NONE},
    {13, u8"超级链接", {u8"地址", u8"显示文字", u8"屏幕提示"}, OPTRULE_NONE},
    {14, u8"页面设置-页面", {u8"方向", u8"缩放", u8"纸张大小", u8"起始页码"}, OPTRULE_NONE},
    {15, u8"页面设置-边距", {u8"页边距", u8"页眉、页脚高度", u8"居中方式"}, OPTRULE_NONE},
    {16, u8"页面设置-页眉、页脚", {u8"页眉", u8"页脚"}, OPTRULE_NONE},
    {17, u8"页面设置-工作表", {u8"打印区域", u8"打印标题", u8"打印", u8"打印顺序"}, OPTRULE_NONE},
    {18, u8"行隐藏", {u8"隐藏", u8"取消隐藏"}, OPTRULE_ONE_SUBITEM_ONCE},
    {19, u8"列隐藏", {u8"隐藏", u8"取消隐藏"}, OPTRULE_ONE_SUBITEM_ONCE},
    {20, u8"表隐藏", {u8"隐藏", u8"取消隐藏"}, OPTRULE_ONE_SUBITEM_ONCE},
};

class OptCatalogTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no lookup can depend on one made in another
  // test.
  COptCatalog m_catalog;
};

TEST_F(OptCatalogTest, HoldsOneEntryPerCategoryAndSubItem) {
  size_t nExpected = 0;
  // One entry for the category itself plus one per sub-item: 20 categories and 52 sub-items make
  // 72.
  for (const CategoryCase& c : kCategories) nExpected += 1 + c.subItems.size();
  EXPECT_EQ(nExpected, 72u);
  EXPECT_EQ(m_catalog.GetCount(), 72);
}

TEST_F(OptCatalogTest, NamesEveryCategoryAndEnumeratesItsSubItemsInBitOrder) {
  for (const CategoryCase& c : kCategories) {
    SCOPED_TRACE(testing::Message() << "category " << c.nCategory);
    DWORD dwCategory = OptCategoryValue(c.nCategory);
    EXPECT_GBK(m_catalog.GetCategoryName(dwCategory), c.name);
    EXPECT_EQ(m_catalog.GetAddRule(dwCategory), c.rule);
    for (size_t i = 0; i < c.subItems.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "sub-item " << i);
      DWORD dwCode = 0;
      EXPECT_GBK(m_catalog.GetSubItem(dwCategory, static_cast<int>(i), dwCode), c.subItems[i]);
      // The returned code is the flag alone, without the category byte: the third sub-item gives
      // 4, not 0x03000004.
      EXPECT_EQ(dwCode, DWORD{1} << i);
      EXPECT_GBK(m_catalog.GetSubItemName(dwCategory, DWORD{1} << i), c.subItems[i]);
    }
    // The enumeration of the authoring window stops at the next category's entry or the end.
    DWORD dwCode = 0xDEADBEEF;
    // An index equal to the sub-item count is the first one outside. An empty name is how a caller
    // stepping through the indexes learns that it is done.
    EXPECT_EQ(m_catalog.GetSubItem(dwCategory, static_cast<int>(c.subItems.size()), dwCode), "");
    // The sentinel shows that a failed lookup leaves the output parameter untouched, so callers
    // must test the returned name and not the code.
    EXPECT_EQ(dwCode, 0xDEADBEEF);
    EXPECT_EQ(m_catalog.GetSubItemName(dwCategory, DWORD{1} << c.subItems.size()), "");
  }
}

TEST_F(OptCatalogTest, LookupsAnswerEmptyOutsideTheTable) {
  struct Case {
    const char* what;
    DWORD dwCategory;
    DWORD dwBits;
    int nIndex;
  };
  // A category is matched as a whole value: 0x05000001 is refused although its top byte names
  // category 5. The bit and the index are valid in each row, so only the category can cause the
  // empty answer.
  const Case cases[] = {
      {"no category byte", 0x00000000, 0x1, 0},
      {"category 21", 0x15000000, 0x1, 0},
      {"category 255", 0xFF000000, 0x1, 0},
      {"category with sub-item bits", 0x05000001, 0x1, 0},
      {"sub-item bit alone", 0x00000001, 0x1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DWORD dwCode = 0xDEADBEEF;
    EXPECT_EQ(m_catalog.GetCategoryName(c.dwCategory), "");
    EXPECT_EQ(m_catalog.GetSubItemName(c.dwCategory, c.dwBits), "");
    EXPECT_EQ(m_catalog.GetSubItem(c.dwCategory, c.nIndex, dwCode), "");
    EXPECT_EQ(dwCode, 0xDEADBEEF);
  }
  // An unknown category has no restriction on adding, the same answer as for categories such as 12
  // that are listed with OPTRULE_NONE.
  EXPECT_EQ(m_catalog.GetAddRule(0x15000000), OPTRULE_NONE);
  EXPECT_EQ(m_catalog.GetAddRule(0), OPTRULE_NONE);
}

TEST_F(OptCatalogTest, SubItemLookupsTakeTheFirstSharedBitAndStayInsideTheCategory) {
  struct Case {
    const char* what;
    DWORD dwCategory;
    DWORD dwBits;
    const char8_t* expected;
  };
  // The lowest set bit that the category has decides: 0x30 holds 0x10 and 0x20, and the name for
  // 0x10 comes back. Only the low 24 bits take part, so 0x14000002 is read as 0x2. A flag beyond
  // the category gives an empty name instead of running on into the next category's entries.
  const Case cases[] = {
      {"first of two bits", 0x07000000, 0x30, u8"下划线"},
      {"all bits", 0x03000000, 0x00FFFFFF, u8"样式"},
      {"bit beyond the category", 0x04000000, 0x2, u8""},
      {"no bits", 0x07000000, 0x0, u8""},
      {"last category, bit beyond", 0x14000000, 0x4, u8""},
      {"top byte of the bits ignored", 0x14000000, 0x14000002, u8"取消隐藏"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GBK(m_catalog.GetSubItemName(c.dwCategory, c.dwBits), c.expected);
  }
  DWORD dwCode = 0;
  EXPECT_GBK(m_catalog.GetSubItem(0x0B000000, 0, dwCode), u8"文本内容");
  EXPECT_EQ(dwCode, 1u);
  // Resets the sentinel after the successful lookup, so that the check at the end covers the four
  // failing calls together.
  dwCode = 0xDEADBEEF;
  EXPECT_EQ(m_catalog.GetSubItem(0x0B000000, 1, dwCode), "");
  // A negative index must be refused; it may not step back to the entries before the category.
  EXPECT_EQ(m_catalog.GetSubItem(0x0B000000, -1, dwCode), "");
  EXPECT_EQ(m_catalog.GetSubItem(0x14000000, 2, dwCode), "");  // past the end of the table
  EXPECT_EQ(m_catalog.GetSubItem(0x01000000, 1000, dwCode), "");
  EXPECT_EQ(dwCode, 0xDEADBEEF);
}

TEST_F(OptCatalogTest, HintsComeFromFixedMessagesOrTheCategoryByte) {
  struct Case {
    const char* what;
    DWORD n;
    const char8_t* expected;
  };
  // Values up to 10 pick an entry directly, larger ones go by their top byte: 0x0F000000 is
  // category 15. The value 11 falls between the two, since its top byte is 0, and gets an empty
  // hint. Unlike the name lookups, sub-item bits do no harm here, so 0x14000003 still gives the
  // hint of category 20.
  const Case cases[] = {
      {"entry 0", 0, u8""},
      {"fixed message 1", 1, u8"请在列表框中选中你想要添加的操作的具体内容！"},
      {"fixed message 2", 2, u8"请在组合框中选择你想要添加的操作！"},
      {"unused entry 3", 3, u8""},
      {"unused entry 10", 10, u8""},
      {"small number without category", 11, u8""},
      {"category 1", 0x01000000, u8"请选中打开或保存文档,然后点击添加操作。(打开文档操作必须在其它操作之前添加)"},
      {"category 9", 0x09000000, u8"选中任意单元格并在单元格格式对话框中修改其图案属性，然后点击添加操作。"},
      {"category 10 repeats category 9", 0x0A000000, u8"选中任意单元格并在单元格格式对话框中修改其图案属性，然后点击添加操作。"},
      {"category 15", 0x0F000000, u8"修改工作表页面设置中关于边距的属性，然后选中插入位置的文本主。"},
      {"category 20", 0x14000000, u8"修改某工作表隐藏属性,然后点击添加操作。"},
      {"category with sub-item bits", 0x14000003, u8"修改某工作表隐藏属性,然后点击添加操作。"},
      {"category 21: empty entry", 0x15000000, u8""},
      {"category 53: last entry", 0x35000000, u8""},
      {"category 54: beyond the table", 0x36000000, u8""},
      {"category 255", 0xFF000000, u8""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GBK(m_catalog.GetHint(c.n), c.expected);
  }
}

TEST_F(OptCatalogTest, KnowledgePointsByCategory) {
  struct Case {
    const char* what;
    DWORD dwCode;
    const char8_t* expected;
  };
  // Only the top byte counts, so 0x01000002 answers for category 1. Two kinds of miss differ:
  // categories 21 to 63 lie inside the table and those tried are empty, while from 64 (0x40) on
  // the answer is the text for "unknown". GetHint answers with an empty text in both situations.
  const Case cases[] = {
      {"category 0", 0, u8""},
      {"category 1",
       0x01000002,
       u8"工作薄操作要求掌握知识点:\r\n\t1)能打开指定的工作薄或将当前工作薄以某文件名保存到指定的位置；"},
      {"category 12 has a lone line feed", 0x0C000000,
       u8"公式操作要求掌握知识点:\r\n\t1)了解公式的作用;\n\t2)能添加一些简单的公式;"},
      {"category 18", 0x12000001, u8"行隐藏-行隐藏操作要求掌握知识点:\r\n\t1)知道如何进行隐藏和取消隐藏行的操作;"},
      {"category 21: empty entry", 0x15000000, u8""},
      {"category 63: last entry", 0x3F000000, u8""},
      {"category 64", 0x40000000, u8"未知"},
      {"category 255", 0xFF000000, u8"未知"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GBK(m_catalog.GetKnowledge(c.dwCode), c.expected);
  }
  // Every point opens with its category's name; categories 18-20 repeat it.
  for (const CategoryCase& c : kCategories) {
    SCOPED_TRACE(testing::Message() << "category " << c.nCategory);
    CString strKnowledge = m_catalog.GetKnowledge(OptCategoryValue(c.nCategory));
    // Find returns 0 only when the text starts with the name, which ties the knowledge table's
    // order to that of the category names.
    EXPECT_EQ(strKnowledge.Find(m_catalog.GetCategoryName(OptCategoryValue(c.nCategory))), 0);
    // Only presence is required, because the heading's position depends on the length of the name
    // before it.
    EXPECT_GE(strKnowledge.Find(Gbk(u8"操作要求掌握知识点:\r\n\t1)").c_str()), 0);
  }
}

TEST_F(OptCatalogTest, HelpIsIndexedByListPosition) {
  struct Case {
    const char* what;
    DWORD dwValue;
    const char8_t* expected;
  };
  // Positions start at 0 while categories start at 1, so position 3 describes category 4. Passing
  // a category value here would fetch the help of the category after it.
  const Case cases[] = {
      {"position 3 is category 4", 3u << 24,
       u8"适用于:\n  修改单元格内容、排序、填充柄、编辑等。\n\n操作步骤:\n  1.在表[Sheet1]的A1:A10单元格中分别输入\"1...10\"。\n"
       u8"  2.选中表[Sheet1]的A1:A10单元格。\n  3.点击[添加操作]按扭。\n\n注意事项:\n  1.添加操作后必须给出清晰的试题描述。\n"
       u8"  2.此操作评分时只是将选中的单元格内容一一进行比较。\n  3.被比较的单元格并不要求是连续，如A1+B1:B5+C3也是可以的。\n"
       u8"  4.通过选择适当的单元格，此操作可用于排序、填充柄、编辑等操作。\n"},
      {"position 18 is category 19, no final line feed", 18u << 24,
       u8"适用于:\n  隐藏和显示列的操作。\n\n操作步骤:\n  1.修改工作表中某一列的隐藏属性。\n  2.点击[添加操作]按扭。\n"
       u8"  3.在弹出对话框中输入当前操作列的列号(必须以数据字的索引给出)。\n\n注意事项:\n  1.添加操作后必须给出清晰的试题描述。\n"
       u8"  2.列号必须以数据字的索引给出，如1、2、3..."},
      {"position 20: empty entry", 20u << 24, u8""},
      {"position 63: last entry", 63u << 24, u8""},
      {"position 64", 64u << 24, u8"未知"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GBK(m_catalog.GetHelp(c.dwValue), c.expected);
  }
  // Every help text has its three sections in order, separated by blank lines.
  for (int nPosition = 0; nPosition < OPT_CATEGORY_COUNT; ++nPosition) {
    SCOPED_TRACE(testing::Message() << "position " << nPosition);
    // The cast comes before the shift so that the position is moved into the top byte as an
    // unsigned value.
    CString strHelp = m_catalog.GetHelp(static_cast<DWORD>(nPosition) << 24);
    int nSteps = strHelp.Find(Gbk(u8"\n\n操作步骤:\n").c_str());
    int nNotes = strHelp.Find(Gbk(u8"\n\n注意事项:\n").c_str());
    EXPECT_EQ(strHelp.Find(Gbk(u8"适用于:\n  ").c_str()), 0);
    // Find gives -1 for a missing heading, so this catches an absent section as well as one out of
    // place.
    EXPECT_GT(nSteps, 0);
    EXPECT_GT(nNotes, nSteps);
  }
}

TEST(OptCatalogMessages, RefusalTextsAreFormatsOfTheirNames) {
  struct Case {
    const char* what;
    const char* pszFormat;
    const char8_t* filledWith;
    const char8_t* expected;
  };
  // The name inserted may be a category or a sub-item: the last row fills the "only once" text
  // with a chart sub-item.
  const Case cases[] = {
      {"one sub-item per add", OPTMSG_ONE_SUBITEM_PER_ADD, u8"工作薄", u8"工作薄操作每次只允许添加一个子项，你可分多次添加各个子项！"},
      {"close workbooks first", OPTMSG_CLOSE_WORKBOOKS_FIRST, u8"", u8"添加打开工作薄操作之前应关闭当前所有的工作薄!"},
      {"open a workbook first", OPTMSG_OPEN_WORKBOOK_FIRST, u8"单元格字体", u8"添加单元格字体操作之前应先打开一工作薄!"},
      {"only once", OPTMSG_ADD_ONLY_ONCE, u8"系列", u8"系列操作只允许添加一次，你已经添加了此操作！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CString strMessage;
    // Format takes printf-style arguments, so the name goes in as a C string; the temporary it
    // belongs to lives until the call ends.
    strMessage.Format(c.pszFormat, Gbk(c.filledWith).c_str());
    EXPECT_GBK(strMessage, c.expected);
  }
  EXPECT_GBK(OPTTEXT_UNKNOWN, u8"未知");
}

}  // namespace
