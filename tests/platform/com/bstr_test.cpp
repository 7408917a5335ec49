// BSTR allocation semantics and conversions to and from GBK and UTF-8.
#include <gtest/gtest.h>

#include "platform/com/bstr.h"
#include "platform/win/text.h"

namespace {

TEST(Bstr, LengthIsStoredAndEmbeddedZerosCount) {
  const char16_t text[] = {u'a', 0, u'b'};
  // The length is passed explicitly because the text contains a zero. SysAllocString stops at the
  // first zero and would store only "a".
  BSTR b = SysAllocStringLen(text, 3);
  EXPECT_EQ(SysStringLen(b), 3u);
  // The byte length is two per UTF-16 unit, 3 * 2 = 6, and leaves out the terminating zero.
  EXPECT_EQ(SysStringByteLen(b), 6u);
  EXPECT_EQ(b[3], 0);  // still zero-terminated
  EXPECT_EQ(BstrView(b), std::u16string_view(text, 3));
  SysFreeString(b);

  BSTR z = SysAllocString(u"abc");
  EXPECT_EQ(SysStringLen(z), 3u);
  SysFreeString(z);
  // With a null source only the length is given, and the two units are expected to be zero rather
  // than left undefined.
  BSTR blank = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(BstrView(blank), std::u16string_view(u"\0\0", 2));
  SysFreeString(blank);
}

// A null BSTR is a valid empty string, so reading, converting and freeing must all accept it
// without a check by the caller.
TEST(Bstr, NullIsTheEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_TRUE(BstrView(nullptr).empty());
  EXPECT_EQ(BstrToGbk(nullptr), "");
  SysFreeString(nullptr);
}

TEST(Bstr, ConvertsGbkAndUtf8) {
  // The bytes are escaped so that they remain GBK whatever encoding the other literals in this
  // file have.
  BSTR fromGbk = SysAllocStringGbk("\xB3\xC9\xBC\xA8\xB1\xED");  // 成绩表
  EXPECT_EQ(BstrView(fromGbk), u"成绩表");
  EXPECT_EQ(BstrToUtf8(fromGbk), "成绩表");
  BSTR fromUtf8 = SysAllocStringUtf8("成绩表 A1");
  EXPECT_EQ(BstrToGbk(fromUtf8), "\xB3\xC9\xBC\xA8\xB1\xED A1");
  SysFreeString(fromGbk);
  SysFreeString(fromUtf8);
}

// Plain ASCII text takes a shorter way than the rest; both must give what the general
// conversions give, on either side of the ASCII boundary.
TEST(Bstr, ConversionsMatchTheGeneralOnes) {
  // 0x7F is the last ASCII value and 0x80 the first beyond it. "\xB3" is a lead byte without its
  // second byte. The literal ending in "b" is split because the hex escape would otherwise take in
  // the b as another digit.
  const std::string narrow[] = {"",         "A1",          "$A$1:ZZ65536", "0.00_ ;[Red]-0.00",
                                "\x7F",     "\x80",        "a\xB3\xC9" "b",   std::string("a\0b", 3),
                                "\xB3\xC9", "\xB3",        "\xFF\xFE"};
  for (const std::string& text : narrow) {
    SCOPED_TRACE(testing::PrintToString(text));
    BSTR gbk = SysAllocStringGbk(text);
    // The expected value comes from the general conversion, so for malformed input the test fixes
    // only that both ways agree, not what the result is.
    EXPECT_EQ(BstrView(gbk), GbkToUtf16(text));
    EXPECT_EQ(BstrToGbk(gbk), Utf16ToGbk(GbkToUtf16(text)));
    SysFreeString(gbk);
    BSTR utf8 = SysAllocStringUtf8(text);
    EXPECT_EQ(BstrView(utf8), Utf8ToUtf16(text));
    EXPECT_EQ(BstrToUtf8(utf8), Utf16ToUtf8(Utf8ToUtf16(text)));
    SysFreeString(utf8);
  }
  const std::u16string wide[] = {u"", u"A1", u"\u007F", u"\u0080", u"x\u00E9", u"\u6210\u7EE9",
                                 std::u16string(u"a\0b", 3), u"\xD800"};
  for (const std::u16string& text : wide) {
    SCOPED_TRACE(testing::PrintToString(Utf16ToUtf8(text)));
    BSTR bstr = SysAllocStringView(text);
    EXPECT_EQ(BstrToGbk(bstr), Utf16ToGbk(text));
    EXPECT_EQ(BstrToUtf8(bstr), Utf16ToUtf8(text));
    EXPECT_EQ(Utf16TextToUtf8(text), Utf16ToUtf8(text));
    SysFreeString(bstr);
  }
}

}  // namespace
