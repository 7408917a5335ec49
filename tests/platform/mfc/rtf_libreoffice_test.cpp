// Rich text written by another word processor (tests/data/rtf, see its README): every character
// of the text arrives, with the bold and coloured runs and the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/rtf_reader.h"
#include "tests/platform/mfc/rtf_test_support.h"

using richtext::ReadRtf;
using richtext::RichTextDocument;

namespace {

struct FixtureCase {
  const char* file;
  std::u16string text;
  std::size_t objects;
};

// The picture takes one U+FFFC in the text, a table cell ends in a tab and a row in a paragraph
// break. U+1D11E lies outside the basic plane and takes two UTF-16 units.
TEST(RtfFromLibreOffice, LoadsAllTheText) {
  const std::vector<FixtureCase> cases = {
      {"libreoffice_description.rtf",
       u"请在工作表Sheet1中完成下列操作：\r"
       u"1) 将A1单元格设为粗体，并把标题改为蓝色。\r"
       u"混合 English text 和中文，符号“引号”与—破折号。\r"
       u"图片：\uFFFC 结束。\r",
       1},
      {"libreoffice_fonts_table.rtf",
       u"宋体的中文段落，含粗体和斜体以及下划线。\r"
       u"黑体红字 Latin é ü ß € \U0001D11E\r"
       u"单元格一\t单元格二\t\r"
       u"表格之后\r",
       0},
      {"libreoffice_plain_text.rtf", u"第一行：中文说明\r第二行 second line\r", 0},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::string rtf = ReadRtfFixture(c.file);
    ASSERT_FALSE(rtf.empty()) << "fixture missing";
    RichTextDocument doc = ReadRtf(rtf);
    EXPECT_EQ(Show(doc.Text()), Show(c.text));
    EXPECT_EQ(doc.ObjectCount(), c.objects);
  }
}

// Gives the position of the first occurrence, so the searched text has to be specific enough. A
// miss is reported as a failure but returns 0, which lets the remaining checks of the test run on
// a non-empty document.
std::size_t Find(const RichTextDocument& doc, const std::u16string& what) {
  std::size_t at = doc.Text().find(what);
  EXPECT_NE(at, std::u16string::npos) << Show(what);
  return at == std::u16string::npos ? 0 : at;
}

TEST(RtfFromLibreOffice, KeepsBoldColourUnderlineAndPicture) {
  RichTextDocument desc = ReadRtf(ReadRtfFixture("libreoffice_description.rtf"));
  // Each of these checks looks at the format of one character, the first of the searched text.
  EXPECT_TRUE(desc.FormatAt(Find(desc, u"1) ")).bold);
  EXPECT_TRUE(desc.FormatAt(Find(desc, u"A1")).bold);
  EXPECT_TRUE(desc.FormatAt(Find(desc, u"将")).bold) << "bold given as \\dbch\\ab";
  EXPECT_FALSE(desc.FormatAt(Find(desc, u"，并把")).bold);
  const auto& blue = desc.FormatAt(Find(desc, u"标题改为蓝色"));
  EXPECT_FALSE(blue.auto_colour);
  // Colours keep blue in the high byte and red in the low one, so this is pure blue and 0x0000FF
  // below is pure red.
  EXPECT_EQ(blue.colour, 0xFF0000u);
  EXPECT_TRUE(desc.FormatAt(Find(desc, u"混合")).auto_colour);
  ASSERT_EQ(desc.ObjectCount(), 1u);
  EXPECT_EQ(desc.Object(0).rtf.rfind("{\\*\\shppict{\\pict", 0), 0u);
  EXPECT_EQ(desc.ObjectPosition(0), Find(desc, u"\uFFFC"));
  // \picwgoal120 \pichgoal90 (twips) at 100 %.
  EXPECT_EQ(desc.Object(0).width_himetric, 211);
  // 90 twips times 2540 / 1440 is 158.75, cut to 158; the width of 120 twips gives 211 in the same
  // way.
  EXPECT_EQ(desc.Object(0).height_himetric, 158);

  RichTextDocument fonts = ReadRtf(ReadRtfFixture("libreoffice_fonts_table.rtf"));
  const auto& red = fonts.FormatAt(Find(fonts, u"黑体红字"));
  EXPECT_FALSE(red.auto_colour);
  EXPECT_EQ(red.colour, 0x0000FFu);
  EXPECT_TRUE(fonts.FormatAt(Find(fonts, u"下划线")).underline);
  EXPECT_TRUE(fonts.FormatAt(Find(fonts, u"斜体")).italic);
  EXPECT_TRUE(fonts.FormatAt(Find(fonts, u"粗体")).bold);
  // The match starts at 和, the plain character between the bold and the italic word, so this shows
  // that bold ends in time.
  EXPECT_FALSE(fonts.FormatAt(Find(fonts, u"和斜体")).bold);
  EXPECT_EQ(Show(fonts.FormatAt(Find(fonts, u"宋体的")).face), "SimSun") << "\\dbch\\af6";
  EXPECT_EQ(Show(fonts.FormatAt(Find(fonts, u"黑体红字")).face), "SimHei");
  EXPECT_FALSE(fonts.FormatAt(Find(fonts, u"表格之后")).underline);
}

}  // namespace
