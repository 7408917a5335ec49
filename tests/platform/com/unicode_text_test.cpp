// Direct UTF-8 <-> UTF-16 conversion: well-formed text converts as the general converters do,
// ill-formed text is refused (and then left to them, with the same result as before).
#include <gtest/gtest.h>

#include <string>

#include "platform/com/bstr.h"
#include "platform/com/unicode_text.h"
#include "platform/win/text.h"

namespace {

TEST(UnicodeText, Utf8ConvertsDirectlyExactlyWhenWellFormed) {
  struct Case {
    std::string utf8;
    bool wellFormed;
  } cases[] = {
      {"G/\xE9\x80\x9A\xE7\x94\xA8\xE6\xA0\xBC\xE5\xBC\x8F", true},  // G/通用格式
      {"x\xC3\xA9", true},                                           // U+00E9
      {"\xDF\xBF", true},                                            // U+07FF
      {"\xE0\xA0\x80", true},                                        // U+0800
      {"\xEF\xBB\xBF" "a", true},                                    // U+FEFF first
      {"\xEF\xBF\xBF", true},                                        // U+FFFF
      {"\xF0\x90\x80\x80", true},                                    // U+10000
      {"\xF4\x8F\xBF\xBF", true},                                    // U+10FFFF
      {std::string("a\0\xC3\xA9", 4), true},
      {"\xC0\x80", false},          // overlong
      {"\xE0\x80\x80", false},      // overlong
      {"\xF0\x80\x80\x80", false},  // overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xE6\x88", false},          // cut off
      {"a\xE6\x88" "b", false},
      {"\x80", false},              // a continuation alone
      {"\xC3\xA9\xFF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    std::u16string direct;
    EXPECT_EQ(Utf8ToUtf16Direct(c.utf8, &direct), c.wellFormed);
    if (c.wellFormed) {
      EXPECT_EQ(direct, Utf8ToUtf16(c.utf8));
    }
    BSTR bstr = SysAllocStringUtf8(c.utf8);
    EXPECT_EQ(BstrView(bstr), Utf8ToUtf16(c.utf8));
    SysFreeString(bstr);
  }
}

TEST(UnicodeText, Utf16ConvertsDirectlyExactlyWhenWellFormed) {
  struct Case {
    std::u16string utf16;
    bool wellFormed;
  } cases[] = {
      {u"\u6210\u7EE9\u8868 A1", true},
      {u"\u00E9\u07FF\u0800", true},
      {u"\uFEFF\uFFFF", true},
      {u"\U00010000\U0010FFFF", true},
      {std::u16string(u"\0\u00E9", 2), true},
      {u"a\xD800", false},         // a high surrogate at the end
      {u"\xD800" "a", false},      // followed by no low one
      {u"\xDC00" "a", false},      // a low surrogate alone
      {u"\xDC00\xD800", false},    // the pair reversed
      {u"\xD800\xD800\xDC00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(Utf16ToUtf8(c.utf16)));
    std::string direct;
    EXPECT_EQ(Utf16ToUtf8Direct(c.utf16, &direct), c.wellFormed);
    if (c.wellFormed) {
      EXPECT_EQ(direct, Utf16ToUtf8(c.utf16));
    }
    EXPECT_EQ(Utf16TextToUtf8(c.utf16), Utf16ToUtf8(c.utf16));
  }
}

// Every scalar value, between an ASCII letter and a two-byte one, both ways.
TEST(UnicodeText, EveryScalarValueConvertsAsTheGeneralConvertersDo) {
  int differing = 0;
  for (char32_t code = 0; code < 0x110000; ++code) {
    if (code >= 0xD800 && code < 0xE000) continue;
    std::u16string utf16 = u"a";
    if (code < 0x10000) {
      utf16 += static_cast<char16_t>(code);
    } else {
      utf16 += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
    utf16 += u"\u00E9";
    std::string utf8;
    std::u16string back;
    const bool same = Utf16ToUtf8Direct(utf16, &utf8) && utf8 == Utf16ToUtf8(utf16) &&
                      Utf8ToUtf16Direct(utf8, &back) && back == utf16;
    if (!same && ++differing <= 5) ADD_FAILURE() << "U+" << std::hex << uint32_t(code);
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
