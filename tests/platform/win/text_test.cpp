// Conversions between GBK, UTF-8 and UTF-16, including damaged input.
#include "platform/win/text.h"

#include <gtest/gtest.h>

namespace {

// 成绩表 in GBK and UTF-8.
const std::string kGbk = "\xB3\xC9\xBC\xA8\xB1\xED";
const std::string kUtf8 = "\xE6\x88\x90\xE7\xBB\xA9\xE8\xA1\xA8";

TEST(Text, RoundTripsChineseBetweenAllThreeEncodings) {
  EXPECT_EQ(GbkToUtf8(kGbk), kUtf8);
  EXPECT_EQ(Utf8ToGbk(kUtf8), kGbk);
  EXPECT_EQ(GbkToUtf16(kGbk), u"成绩表");
  EXPECT_EQ(Utf16ToGbk(u"成绩表"), kGbk);
  EXPECT_EQ(Utf8ToUtf16(kUtf8), u"成绩表");
  EXPECT_EQ(Utf16ToUtf8(u"成绩表"), kUtf8);
  EXPECT_EQ(GbkToUtf8(""), "");
}

// Damage never stops these conversions: each bad piece becomes U+FFFD (EF BF BD) in Unicode output
// and '?' in GBK, and the text around it survives. A sequence cut after two bytes, E6 88, gives
// two '?', one for each byte.
TEST(Text, KeepsTheValidPartOfDamagedInput) {
  struct Case {
    const char* what;
    std::string converted;
    std::string expected;
  };
  const Case cases[] = {
      {"GBK cut after a lead byte", GbkToUtf8(kGbk + "a\xB3"), kUtf8 + "a\xEF\xBF\xBD"},
      {"GBK lone byte 0xFF in the middle", GbkToUtf8("x\xFFy"), "x\xEF\xBF\xBDy"},
      {"UTF-8 stray continuation byte", Utf8ToGbk("a\x80" + kUtf8), "a?" + kGbk},
      {"UTF-8 truncated sequence", Utf8ToGbk(kUtf8 + "\xE6\x88"), kGbk + "??"},
      {"emoji has no GBK form", Utf8ToGbk("a\xF0\x9F\x98\x80z"), "a?z"},
      {"lone surrogate", Utf16ToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"),
       "a\xEF\xBF\xBD" "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.converted, c.expected);
  }
}

// The Exact forms report failure instead of replacing, and write to out only on success.
TEST(Text, ExactConversionsReplaceNothing) {
  std::string out = "unchanged";
  ASSERT_TRUE(GbkToUtf8Exact(kGbk, &out));
  EXPECT_EQ(out, kUtf8);
  ASSERT_TRUE(Utf8ToGbkExact(kUtf8, &out));
  EXPECT_EQ(out, kGbk);
  struct Case {
    const char* what;
    bool converted;
  };
  // The successful calls above wrote to out, so it is set back to a known text.
  out = "unchanged";
  // The conversions run while this table is built, all on the same out, so the single check after
  // the loop covers every case.
  const Case cases[] = {
      {"GBK lead byte before a byte it cannot lead", GbkToUtf8Exact("\x81/x", &out)},
      {"GBK cut after a lead byte", GbkToUtf8Exact(kGbk + "\xB3", &out)},
      {"GBK lone byte 0xFF", GbkToUtf8Exact("x\xFFy", &out)},
      {"emoji has no GBK form", Utf8ToGbkExact("a\xF0\x9F\x98\x80z", &out)},
      {"UTF-8 truncated sequence", Utf8ToGbkExact(kUtf8 + "\xE6\x88", &out)},
      {"UTF-8 stray continuation byte", Utf8ToGbkExact("a\x80", &out)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.converted);
  }
  EXPECT_EQ(out, "unchanged");
}

TEST(Text, AsciiIsTheSameInGbkAndUtf8) {
  std::string ascii;
  // Code 0 comes first, so a conversion that stopped at a NUL would return nothing.
  for (int c = 0; c < 0x80; ++c) ascii += static_cast<char>(c);  // NUL included
  EXPECT_EQ(GbkToUtf8(ascii), ascii);
  EXPECT_EQ(Utf8ToGbk(ascii), ascii);
  std::string out;
  ASSERT_TRUE(GbkToUtf8Exact(ascii, &out));
  EXPECT_EQ(out, ascii);
  ASSERT_TRUE(Utf8ToGbkExact(ascii, &out));
  EXPECT_EQ(out, ascii);
  EXPECT_EQ(GbkToUtf16("Z:\\tmp\\q.dat"), u"Z:\\tmp\\q.dat");
  // One byte past ASCII anywhere and the whole text is converted.
  EXPECT_EQ(GbkToUtf8("C:\\" + kGbk + ".xls"), "C:\\" + kUtf8 + ".xls");
  EXPECT_EQ(Utf8ToGbk("C:\\" + kUtf8 + ".xls"), "C:\\" + kGbk + ".xls");
}

TEST(Text, ConvertsTextLongerThanOneBuffer) {
  std::string gbk;
  // 5000 copies make 30000 bytes in GBK and 45000 in UTF-8. A character split where one buffer
  // ends and the next begins would come back changed.
  for (int i = 0; i < 5000; ++i) gbk += kGbk;
  EXPECT_EQ(Utf8ToGbk(GbkToUtf8(gbk)), gbk);
}

}  // namespace
