// The vetting of plain file names, on the UTF-8 name the file system would be given.
#include "platform/win/plain_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlainName, AcceptsOnlyNamesThatStayInTheirFolder) {
  struct Case {
    const char* what;
    std::string name;
    bool plain;
  };
  // The same byte can pass or fail depending on its place: 0x5C is fine as the second half of 81
  // 5C, but a separator when it stands alone. The NUL row gives the length, 7, because a plain
  // literal would end at "a" and the row would test a different, acceptable name.
  const Case cases[] = {
      {"ASCII", "sales.xls", true},
      {"GBK", "\xB3\xC9\xBC\xA8\xB1\xED.xls", true},  // 成绩表.xls
      {"a double-byte character whose trail byte is 0x5C", "\x81\x5C.xls", true},
      {"dots inside", "report..final.xls", true},
      {"empty", "", false},
      {"dot", ".", false},
      {"dot dot", "..", false},
      {"dots only", "...", false},
      {"backslash", "..\\x.xls", false},
      {"backslash inside", "a\\b.xls", false},
      {"slash", "a/b.xls", false},
      {"drive", "C:x.xls", false},
      {"drive and folder", "C:\\x.xls", false},
      {"stream", "book.xls:stream", false},
      {"slash after a lead byte", "\x81/evil.xlsx", false},
      {"dot dot after a lead byte", "\x81..", false},
      {"lone lead byte at the end", "book\x81", false},
      {"byte that starts no character", "\xFF.xls", false},
      {"NUL inside", std::string("a\0b.xls", 7), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsPlainFileName(c.name), c.plain);
  }
  // The cast picks the pointer overload, which must refuse null without reading it.
  EXPECT_FALSE(IsPlainFileName(static_cast<const char*>(nullptr)));
}

}  // namespace
