// The description phrases: colour and chart-type names, every phrase row with the values
// capture passes, the tests of Booleans on all or only the low 16 bits, and calls whose values
// are missing or of the wrong kind. Expected texts are UTF-8 converted to GBK here.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "OptTopic/Tabrix/OptCatalog.h"
#include "platform/com/variant.h"
#include "platform/win/text.h"

namespace {

// Checks the wording COptCatalog builds for a setting from its category, one sub-item bit and the
// captured values. Tables of PhraseCase rows run through ExpectPhrases, which passes the values as
// a span; later tests pass the same kinds of values as plain arguments, an initializer list or
// VARIANTs. An empty string is the answer whenever no row fits or a value is missing, unsuitable
// or of the wrong kind. Colour and chart-type names are tested first because several phrases embed
// them.
std::string Gbk(const char8_t* utf8) { return Utf8ToGbk(reinterpret_cast<const char*>(utf8)); }

// A macro and not a function, so that a failure is reported at the line of the comparison itself.
#define EXPECT_GBK(actual, utf8) \
  EXPECT_EQ(std::string(actual), Gbk(utf8)) << "actual as UTF-8: " << GbkToUtf8(std::string(actual))

// The value does not fit a signed 32-bit LONG, so the cast turns it into -16777216. The bits are
// what matters: the same colour may also arrive as 4278190080.
constexpr LONG kAutomatic = static_cast<LONG>(0xFF000000);

TEST(ColourName, NamesPaletteColoursAndSpellsOthersAsRgb) {
  struct Case {
    const char* what;
    LONG nColour;
    const char8_t* expected;
  };
  // Red is the low byte: 0x00123456 splits into 0x56, 0x34 and 0x12 and reads RGB(86,52,18). Names
  // are looked up by the whole value, so 0x01000000 is not black although its three colour bytes
  // are 0; it is spelled out as RGB(0,0,0).
  const Case cases[] = {
      {"black", 0x00000000, u8"黑色"},
      {"red is the low byte", 0x000000FF, u8"红色"},
      {"blue is the high byte", 0x00FF0000, u8"蓝色"},
      {"blue-grey", 0x00996666, u8"蓝-灰色"},
      {"grey with a percent sign", 0x00999999, u8"灰色-40%"},
      {"white", 0x00FFFFFF, u8"白色"},
      {"automatic", kAutomatic, u8"自动"},
      {"unnamed: red, green, blue from low to high byte", 0x00123456, u8"RGB(86,52,18)"},
      {"unnamed with a stray top byte", 0x01000000, u8"RGB(0,0,0)"},
      {"negative system colour", -1, u8"RGB(255,255,255)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GBK(COptCatalog::ColourName(c.nColour), c.expected);
  }
}

TEST(ChartTypeName, NamesKnownConstantsOnly) {
  struct Case {
    LONG nType;
    const char8_t* expected;
  };
  // Gaps inside the range count as unknown as well: 2 and 113 are near valid constants but have no
  // name. There is no empty answer here, so a chart phrase still reads as a full sentence.
  const Case cases[] = {
      {51, u8"簇状柱形图"},
      {-4169, u8"散点图"},
      {-4098, u8"三维面积图"},
      {84, u8"三维曲面图（框架图）"},
      {88, u8"股价图 盘高-盘低-收盘图"},
      {112, u8"三维柱形棱锥图"},
      {2, u8"未知类型"},
      {0, u8"未知类型"},
      {113, u8"未知类型"},
      {-4142, u8"未知类型"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chart type " << c.nType);
    EXPECT_GBK(COptCatalog::ChartTypeName(c.nType), c.expected);
  }
}

// values must follow the order the phrase row expects, since nothing but position tells one flag
// or measure from another.
struct PhraseCase {
  const char* what;
  int nCategory;
  DWORD dwBit;
  std::vector<CPhraseValue> values;
  const char8_t* expected;
};

void ExpectPhrases(const std::vector<PhraseCase>& cases) {
  for (const PhraseCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The span carries the number of values along, which lets MakePhrase refuse a row that has too
    // few.
    EXPECT_GBK(COptCatalog::MakePhrase(OptCategoryValue(c.nCategory), c.dwBit, std::span<const CPhraseValue>(c.values)),
               c.expected);
  }
}

TEST(MakePhrase, ChartAlignmentAndFont) {
  // Flags are read by position: bold then italic; merge, wrap, shrink; strikethrough, subscript,
  // superscript. Any set flag counts, -1 or 1. When no flag is set, the text control and effects
  // phrases end without the usual separator. Orientation constants become fixed angles such as 90
  // and 0, whereas plain degrees are printed with a sign, so a numeric 0 reads +0. Constants valid
  // for one alignment are not accepted for the other: 1 gives nothing for vertical.
  ExpectPhrases({
      {"chart style", 3, 0x1, {51}, u8"图表样式设为簇状柱形图、"},
      {"chart style, unknown type", 3, 0x1, {2}, u8"图表样式设为未知类型、"},
      {"horizontal right", 6, 0x1, {-4152}, u8"水平对齐设为靠右、"},
      {"horizontal centre across selection", 6, 0x1, {7}, u8"水平对齐设为跨列居中、"},
      {"horizontal, no such value", 6, 0x1, {3}, u8""},
      {"vertical top", 6, 0x2, {-4160}, u8"垂直对齐设为靠上、"},
      {"vertical bottom", 6, 0x2, {-4107}, u8"垂直对齐设为靠下、"},
      {"vertical, general is horizontal only", 6, 0x2, {1}, u8""},
      {"indent", 6, 0x4, {3}, u8"缩进为3、"},
      {"orientation upward", 6, 0x8, {-4171}, u8"文字方向为90度、"},
      {"orientation downward", 6, 0x8, {-4170}, u8"文字方向为-90度、"},
      {"orientation horizontal", 6, 0x8, {-4128}, u8"文字方向为0度、"},
      {"orientation in degrees carries a sign", 6, 0x8, {45}, u8"文字方向为+45度、"},
      {"negative degrees", 6, 0x8, {-30}, u8"文字方向为-30度、"},
      {"zero degrees as a number", 6, 0x8, {0}, u8"文字方向为+0度、"},
      {"text control, none", 6, 0x10, {0, 0, 0}, u8"文本设置设为无"},
      {"text control, merged and shrunk", 6, 0x10, {-1, 0, -1}, u8"文本设置设为合并单元格、缩小字体填充、"},
      {"text control, all", 6, 0x10, {1, 1, 1}, u8"文本设置设为合并单元格、自动换行、缩小字体填充、"},
      {"font name", 7, 0x1, {Gbk(u8"宋体").c_str()}, u8"字体改为宋体、"},
      {"regular", 7, 0x2, {0, 0}, u8"字型设为常规、"},
      {"bold", 7, 0x2, {-1, 0}, u8"字型设为加粗、"},
      {"italic", 7, 0x2, {0, -1}, u8"字型设为倾斜、"},
      {"bold italic", 7, 0x2, {-1, -1}, u8"字型设为倾斜并加粗、"},
      {"size", 7, 0x4, {10.5}, u8"字号设为10.50、"},
      {"size rounds to two decimals", 7, 0x4, {14.0}, u8"字号设为14.00、"},
      {"font colour", 7, 0x8, {255.0}, u8"字体颜色设为红色、"},
      {"font colour unnamed", 7, 0x8, {static_cast<double>(0x123456)}, u8"字体颜色设为RGB(86,52,18)、"},
      {"single underline", 7, 0x10, {2}, u8"下划线设为单下加线、"},
      {"double underline", 7, 0x10, {-4119}, u8"下划线设为双下划线、"},
      {"no underline", 7, 0x10, {-4142}, u8"下划线设为无、"},
      {"accounting double", 7, 0x10, {5}, u8"下划线设为会计用双下加线、"},
      {"underline, no such style", 7, 0x10, {3}, u8""},
      {"effects, none", 7, 0x20, {0, 0, 0}, u8"特殊效果设为无"},
      {"effects, strikethrough and superscript", 7, 0x20, {-1, 0, -1}, u8"特殊效果设为删除线、上标、"},
      {"effects, subscript", 7, 0x20, {0, -1, 0}, u8"特殊效果设为下标、"},
  });
}

TEST(MakePhrase, PatternSizeCommentAndLink) {
  // Percent signs occur both in built-in pattern names and in the candidate's own text, and must
  // come out unchanged instead of being taken as format directives. An empty string is still a
  // value: an empty screen tip gives a phrase with empty quotes, not an empty phrase.
  ExpectPhrases({
      {"background", 9, 0x1, {static_cast<double>(0x00FFFF00)}, u8"背景色设为青绿色、"},
      {"pattern none", 9, 0x2, {-4142}, u8"图案设为无、"},
      {"pattern with a percent sign", 9, 0x2, {-4126}, u8"图案设为75%灰色、"},
      {"pattern 18", 9, 0x2, {18}, u8"图案设为6.25%灰色、"},
      {"pattern, no such value", 9, 0x2, {2}, u8""},
      {"pattern colour", 9, 0x4, {0.0}, u8"图案色设为黑色、"},
      {"width", 10, 0x1, {8.43}, u8"宽度8.43、"},
      {"height", 10, 0x2, {14.25}, u8"高度14.25、"},
      {"comment in ASCII quotes", 11, 0x1, {Gbk(u8"注意").c_str()}, u8"批注内容为\"注意\"、"},
      {"comment with a percent sign", 11, 0x1, {"100%"}, u8"批注内容为\"100%\"、"},
      {"link address", 13, 0x1, {"http://a.b/"}, u8"链接地址为\"http://a.b/\"、"},
      {"link text", 13, 0x2, {Gbk(u8"首页").c_str()}, u8"显示文本为\"首页\"、"},
      {"link screen tip", 13, 0x4, {""}, u8"屏幕提示为\"\"、"},
  });
}

TEST(MakePhrase, PageSetup) {
  // Zoom decides how its row is read: 80 gives a percentage and ignores the page counts, 0 means
  // fit to pages and uses them as width and height. Margins come in points and are shown in
  // centimetres: 72 points are one inch, hence 2.54, and 36 give 1.27. In the print options the
  // fourth value is a constant and not a flag: -4142 for no comments, 1 for the end of the sheet,
  // 16 for as displayed.
  ExpectPhrases({
      {"portrait", 14, 0x1, {1}, u8"页面方向设为纵向、"},
      {"landscape", 14, 0x1, {2}, u8"页面方向设为横向、"},
      {"zoom", 14, 0x2, {80, 1, 1}, u8"缩放比例设为80%、"},
      {"zoom without page counts", 14, 0x2, {80}, u8"缩放比例设为80%、"},
      {"fit to pages, leading space", 14, 0x2, {0, 1, 2}, u8" 调整为1宽、2高、"},
      {"A4", 14, 0x4, {9}, u8"纸张大小为A4(210*297 mm)、"},
      {"B5 (JIS) has no comma", 14, 0x4, {13}, u8"纸张大小为B5(JIS)"},
      {"envelope Monarch", 14, 0x4, {37}, u8"纸张大小为信封 Monarch(3.87*7.5 in.)、"},
      {"A6", 14, 0x4, {70}, u8"纸张大小为A6(105*148 mm)、"},
      {"unknown paper", 14, 0x4, {8}, u8"纸张大小为未知纸张、"},
      {"first page automatic, no comma", 14, 0x8, {-4105}, u8"起始页码设为自动"},
      {"first page number", 14, 0x8, {3}, u8"起始页码设为3、"},
      {"margins in centimetres", 15, 0x1, {72.0, 72.0, 54.0, 54.0},
       u8"上边距为2.54、下边距为2.54、左边距为1.90、右边距为1.90、"},
      {"header and footer margins", 15, 0x2, {36.0, 0.0}, u8"页眉高为1.27、页脚高为0.00、"},
      {"centring, none", 15, 0x4, {0, 0}, u8"居中方式为无"},
      {"centring, both", 15, 0x4, {-1, -1}, u8"居中方式为水平居中、垂直居中、"},
      {"centring, vertical", 15, 0x4, {0, -1}, u8"居中方式为垂直居中、"},
      {"header", 16, 0x1, {"&P", "", Gbk(u8"标题").c_str()}, u8"左页眉为[&P]、中页眉为[]、右页眉为[标题]、"},
      {"footer", 16, 0x2, {"a", "b", "c"}, u8"左页脚为[a]、中页脚为[b]、右页脚为[c]、"},
      {"print area", 17, 0x1, {"$A$1:$C$5"}, u8"打印区域设为$A$1:$C$5、"},
      {"print titles", 17, 0x2, {"$1:$1", ""}, u8"顶端标题区域为$1:$1、左端标题区域为、"},
      {"print options", 17, 0x4, {-1, 0, -1, -4142, 0},
       u8"打印设置:打网格线、不打行号标题、单色打印、不打印批注、不按草稿方式、"},
      {"print options, comments at end", 17, 0x4, {0, -1, 0, 1, -1},
       u8"打印设置:不打网格线、打行号标题、彩色打印、在工作表末尾打印批注、按草稿方式、"},
      {"print options, comments as displayed", 17, 0x4, {0, 0, 0, 16, 0},
       u8"打印设置:不打网格线、不打行号标题、彩色打印、如同工作表中显示打印批注、不按草稿方式、"},
      {"down then over", 17, 0x8, {1}, u8"打印顺序为先列后行、"},
      {"over then down", 17, 0x8, {2}, u8"打印顺序为先行后列、"},
  });
}

TEST(MakePhrase, BooleansOfSomeRowsAreReadFromTheLow16BitsOnly) {
  // 0x10000 has its low 16 bits clear, so it tells the two readings apart: false for merging, bold
  // and effects, true for centring and print options. Real Booleans arrive as -1 or 1 and give the
  // same result under both.
  ExpectPhrases({
      {"merge flag with only high bits", 6, 0x10, {0x10000, 0, 0}, u8"文本设置设为无"},
      {"bold flag with only high bits", 7, 0x2, {0x10000, 0}, u8"字型设为常规、"},
      {"effect flag with only high bits", 7, 0x20, {0, 0, 0x10000}, u8"特殊效果设为无"},
      {"centring reads all 32 bits", 15, 0x4, {0x10000, 0}, u8"居中方式为水平居中、"},
      {"print options read all 32 bits", 17, 0x4, {0x10000, 0x10000, 0x10000, 1, 0x10000},
       u8"打印设置:打网格线、打行号标题、单色打印、在工作表末尾打印批注、按草稿方式、"},
      {"C++ bool true", 7, 0x2, {true, false}, u8"字型设为加粗、"},
  });
}

TEST(MakePhrase, ColoursInDoublesAreTruncated) {
  // A fraction is cut off, not rounded: 255.9 becomes 255, which is red. 4278190080 and -16777216
  // share the 32-bit pattern 0xFF000000, so both mean automatic. NaN, infinity and 1e30 have to be
  // caught before the conversion, because C++ leaves converting an unrepresentable double to an
  // integer undefined; they read as 0, which is black.
  ExpectPhrases({
      {"fraction truncated", 7, 0x8, {255.9}, u8"字体颜色设为红色、"},
      {"automatic as an unsigned value", 7, 0x8, {4278190080.0}, u8"字体颜色设为自动、"},
      {"automatic as a signed value", 9, 0x1, {-16777216.0}, u8"背景色设为自动、"},
      {"automatic as a DWORD", 9, 0x4, {DWORD{0xFF000000}}, u8"图案色设为自动、"},
      {"not a number reads as 0", 7, 0x8, {std::nan("")}, u8"字体颜色设为黑色、"},
      {"beyond 64 bits reads as 0", 7, 0x8, {1e30}, u8"字体颜色设为黑色、"},
      {"infinity reads as 0", 7, 0x8, {std::numeric_limits<double>::infinity()}, u8"字体颜色设为黑色、"},
  });
}

TEST(MakePhrase, NoPhraseWithoutARowOrWithoutItsValues) {
  // The bit must match one row exactly: 0x6 gives nothing here, whereas GetSubItemName would
  // settle for the first shared bit. A single missing or wrong value voids the whole phrase, so
  // three margins out of four produce no partial text, and the text "10" is not converted to a
  // number.
  ExpectPhrases({
      {"category without phrases", 8, 0x1, {1}, u8""},
      {"category 1", 1, 0x1, {1}, u8""},
      {"two bits at once", 7, 0x6, {0, 10.0}, u8""},
      {"bit beyond the category", 6, 0x20, {1}, u8""},
      {"no values", 7, 0x4, {}, u8""},
      {"too few values", 15, 0x1, {72.0, 72.0, 54.0}, u8""},
      {"fit to pages without counts", 14, 0x2, {0}, u8""},
      {"text where a number belongs", 7, 0x4, {"10"}, u8""},
      {"number where a text belongs", 7, 0x1, {12}, u8""},
      {"text among Booleans", 17, 0x4, {-1, 0, "x", 1, 0}, u8""},
  });
  // The category is compared as a whole value: sub-item bits in it match no row.
  EXPECT_EQ(COptCatalog::MakePhrase(0x07000004, 0x4, 10.5), "");
  // Category 0 has no rows either, even with a bit and a value that suit the font size.
  EXPECT_EQ(COptCatalog::MakePhrase(0, 0x4, 10.5), "");
}

TEST(MakePhrase, TakesValuesAsArguments) {
  // The category is passed directly as 0x07000000, the value that OptCategoryValue(7) yields in
  // the tables above.
  EXPECT_GBK(COptCatalog::MakePhrase(0x07000000, 0x4, 10.5), u8"字号设为10.50、");
  // TRUE and FALSE are plain integers 1 and 0, so this also covers a set flag that is not -1.
  EXPECT_GBK(COptCatalog::MakePhrase(0x07000000, 0x2, TRUE, FALSE), u8"字型设为加粗、");
  EXPECT_GBK(COptCatalog::MakePhrase(0x0E000000, 0x2, 0, 1, 2), u8" 调整为1宽、2高、");
  CString strName = Gbk(u8"黑体");
  EXPECT_GBK(COptCatalog::MakePhrase(0x07000000, 0x1, strName), u8"字体改为黑体、");
  // A braced list is accepted in place of separate arguments and must be read in the same order:
  // header first, then footer.
  EXPECT_GBK(COptCatalog::MakePhrase(0x0F000000, 0x2, {36.0, 36.0}), u8"页眉高为1.27、页脚高为1.27、");
  // Leaving out the values altogether must compile and is treated like too few of them.
  EXPECT_EQ(COptCatalog::MakePhrase(0x07000000, 0x4), "");
}

TEST(MakePhrase, TakesValuesStraightFromVariants) {
  struct Case {
    const char* what;
    int nCategory;
    DWORD dwBit;
    VARIANT var;
    const char8_t* expected;
  };
  // Numeric variants of different widths end up as the same number. Currency is stored scaled by
  // 10000, so 105000 is 10.5 and prints as 10.50. Null, Empty, an error and a missing argument
  // carry no usable value and give no phrase; reading them as 0 would describe a setting the cells
  // do not have. Strings and numbers are not converted into each other, just as with plain values.
  const Case cases[] = {
      {"double", 7, 0x4, VARIANT::R8(10.5), u8"字号设为10.50、"},
      {"single", 10, 0x1, VARIANT::R4(8.5f), u8"宽度8.50、"},
      {"currency", 7, 0x4, VARIANT::Cy(CY{105000}), u8"字号设为10.50、"},
      {"long", 6, 0x1, VARIANT::I4(-4108), u8"水平对齐设为居中、"},
      {"short", 6, 0x8, VARIANT::I2(45), u8"文字方向为+45度、"},
      {"byte", 6, 0x4, VARIANT::UI1(2), u8"缩进为2、"},
      {"colour in a double", 9, 0x1, VARIANT::R8(255.0), u8"背景色设为红色、"},
      {"string as GBK", 7, 0x1, VARIANT::BstrGbk(Gbk(u8"宋体")), u8"字体改为宋体、"},
      {"empty string", 11, 0x1, VARIANT::BstrUtf8(""), u8"批注内容为\"\"、"},
      {"Null: the cells disagree", 7, 0x4, VARIANT::Null(), u8""},
      {"Empty", 6, 0x4, VARIANT::Empty(), u8""},
      {"error value", 14, 0x8, VARIANT::Error(DISP_E_TYPEMISMATCH), u8""},
      {"missing argument", 14, 0x8, VARIANT::Missing(), u8""},
      {"string where a number belongs", 7, 0x4, VARIANT::BstrUtf8("10"), u8""},
      {"number where a string belongs", 7, 0x1, VARIANT::R8(1.0), u8""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The variant is passed as it is, so the conversion to CPhraseValue happens at the call.
    EXPECT_GBK(COptCatalog::MakePhrase(OptCategoryValue(c.nCategory), c.dwBit, c.var), c.expected);
  }
  // Booleans arrive as -1 and 0.
  EXPECT_GBK(COptCatalog::MakePhrase(0x07000000, 0x2, VARIANT::Bool(true), VARIANT::Bool(false)), u8"字型设为加粗、");
  // The flags stand for horizontal and then vertical centring, so swapping the two arguments would
  // change the phrase.
  EXPECT_GBK(COptCatalog::MakePhrase(0x0F000000, 0x4, VARIANT::Bool(false), VARIANT::Bool(true)),
             u8"居中方式为垂直居中、");
  // Mixed with plain values in one call.
  EXPECT_GBK(COptCatalog::MakePhrase(0x0E000000, 0x2, VARIANT::I4(0), 1, VARIANT::I2(2)), u8" 调整为1宽、2高、");
}

}  // namespace
