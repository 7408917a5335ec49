// BSTR allocation semantics and conversions to and from GBK and UTF-8.
#include <gtest/gtest.h>

#include "platform/com/bstr.h"

namespace {

TEST(Bstr, LengthIsStoredAndEmbeddedZerosCount) {
  const char16_t text[] = {u'a', 0, u'b'};
  BSTR b = SysAllocStringLen(text, 3);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(SysStringByteLen(b), 6u);
  EXPECT_EQ(b[3], 0);  // still zero-terminated
  EXPECT_EQ(BstrView(b), std::u16string_view(text, 3));
  SysFreeString(b);

  BSTR z = SysAllocString(u"abc");
  EXPECT_EQ(SysStringLen(z), 3u);
  SysFreeString(z);
  BSTR blank = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(BstrView(blank), std::u16string_view(u"\0\0", 2));
  SysFreeString(blank);
}

TEST(Bstr, NullIsTheEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_TRUE(BstrView(nullptr).empty());
  EXPECT_EQ(BstrToGbk(nullptr), "");
  SysFreeString(nullptr);
}

TEST(Bstr, ConvertsGbkAndUtf8) {
  BSTR fromGbk = SysAllocStringGbk("\xB3\xC9\xBC\xA8\xB1\xED");  // 成绩表
  EXPECT_EQ(BstrView(fromGbk), u"成绩表");
  EXPECT_EQ(BstrToUtf8(fromGbk), "成绩表");
  BSTR fromUtf8 = SysAllocStringUtf8("成绩表 A1");
  EXPECT_EQ(BstrToGbk(fromUtf8), "\xB3\xC9\xBC\xA8\xB1\xED A1");
  SysFreeString(fromGbk);
  SysFreeString(fromUtf8);
}

}  // namespace
