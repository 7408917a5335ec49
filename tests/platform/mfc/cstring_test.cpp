// CString: byte positions with double-byte awareness, case folding, formatting and buffers.
#include "platform/mfc/cstring.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// "表" is B1 ED in GBK; "\" (0x5C) and "A" (0x41) occur as trail bytes of other characters:
// 0x815C and 0x8141 are complete double-byte characters.
const char kTrailBackslash[] = "\x81\x5C";
const char kTrailUpperA[] = "\x81\x41";

TEST(CString, SearchesNeverMatchInsideADoubleByteCharacter) {
  CString path = CString("Z:\\a\\") + kTrailBackslash;  // ends in a character whose trail is '\'
  EXPECT_EQ(path.ReverseFind('\\'), 4);
  EXPECT_EQ(path.Find('\\', 3), 4);
  EXPECT_EQ(CString(kTrailBackslash).Find('\\'), -1);
  EXPECT_EQ(CString(kTrailBackslash).Find("\\"), -1);
  EXPECT_EQ(CString("abcabc").Find("ca"), 2);
  EXPECT_EQ(CString("abc").Find("", 1), 1);
  EXPECT_EQ(CString("abc").Find('z'), -1);
}

TEST(CString, CaseFoldingLeavesDoubleByteCharactersAlone) {
  CString text = CString("Z:\\BOOK") + kTrailUpperA + ".XLS";
  text.MakeLower();
  EXPECT_EQ(text, CString("z:\\book") + kTrailUpperA + ".xls");
  EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
  EXPECT_NE(CString(kTrailUpperA).CompareNoCase("\x81\x61"), 0);
  EXPECT_EQ(CString(kTrailUpperA).CompareNoCase(kTrailUpperA), 0);
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  EXPECT_GT(CString("abcd").CompareNoCase("ABC"), 0);
  EXPECT_LT(CString("a").Compare("b"), 0);
}

TEST(CString, SlicesClampOutOfRangeArguments) {
  CString s("hello");
  EXPECT_EQ(s.Left(2), "he");
  EXPECT_EQ(s.Left(99), "hello");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Mid(3), "lo");
  EXPECT_EQ(s.Mid(1, 3), "ell");
  EXPECT_EQ(s.Mid(9), "");
  EXPECT_EQ(s.Right(2), "lo");
  EXPECT_EQ(s.Right(9), "hello");
}

TEST(CString, FormatsEditsAndBuffers) {
  CString s;
  s.Format("%s (%08d : %s)", "SaveTQ", 42, "src");
  EXPECT_EQ(s, "SaveTQ (00000042 : src)");
  std::string big(5000, 'x');
  s.Format("%s!", big.c_str());
  EXPECT_EQ(s.GetLength(), 5001);

  CString t("a-b-c");
  EXPECT_EQ(t.Replace("-", "--"), 2);
  EXPECT_EQ(t, "a--b--c");
  CString u("  pad \r\n");
  u.Trim();
  EXPECT_EQ(u, "pad");

  CString b;
  char* p = b.GetBuffer(10);
  std::strcpy(p, "abc");
  b.ReleaseBuffer();
  EXPECT_EQ(b, "abc");
  EXPECT_EQ(b.GetLength(), 3);
}

}  // namespace
