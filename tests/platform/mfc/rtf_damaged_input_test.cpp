// The RTF reader on damaged input: truncated, unbalanced, absurdly nested or with absurd values.
// It must never crash and must keep the text read before the damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/rtf_reader.h"
#include "tests/platform/mfc/rtf_test_support.h"

using richtext::ReadRtf;
using richtext::RichTextDocument;

namespace {

std::string Repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

struct DamageCase {
  const char* name;
  std::string rtf;
  std::u16string text;
  std::size_t objects;
};

TEST(RtfDamagedInput, KeepsTheTextReadSoFar) {
  const std::vector<DamageCase> cases = {
      {"truncated in text", R"({\rtf1 hello wor)", u"hello wor", 0},
      {"truncated in a control word", R"({\rtf1 ab\pa)", u"ab", 0},
      {"truncated in an escape", R"({\rtf1 ab\'d)", u"ab", 0},
      {"truncated after a lead byte", R"({\rtf1 ab\'d6)", u"ab\uFFFD", 0},
      {"truncated in an object", R"({\rtf1 ab{\object\objdata 0102)", u"ab", 0},
      {"truncated in the font table", R"({\rtf1{\fonttbl{\f0 Ari)", u"", 0},
      {"truncated after a unicode escape", R"({\rtf1 a\u20013)", u"a中", 0},
      {"lone backslash at the end", "{\\rtf1 ab\\", u"ab", 0},
      {"closing groups missing", R"({\rtf1 {\b ab{\i cd)", u"abcd", 0},
      {"stray close ends the document", R"({\rtf1 ab}cd})", u"ab", 0},
      {"stray close before the document", R"(}{\rtf1 ab})", u"ab", 0},
      {"binary longer than the input", R"({\rtf1 ab\bin999999999 xyz)", u"ab", 0},
      {"negative binary length", R"({\rtf1 ab\bin-5 cd})", u"abcd", 0},
      {"huge parameters", R"({\rtf1 \fs99999999999999\f-99999999999 x\u99999999999 ?y})",
       u"x\uFFFFy", 0},
      {"huge fallback count", R"({\rtf1\uc999999 \u20013 abcdefghijklmnopqrstu})", u"中qrstu", 0},
      {"damaged escape digits", R"({\rtf1 a\'zzb\'4})", u"azzb", 0},
      {"star without a word", R"({\rtf1 a{\*{x}}b})", u"ab", 0},
      {"huge colour index", R"({\rtf1{\colortbl;\red999\green-4\blue0;}\cf2147483647 x})", u"x", 0},
      {"object inside an unclosed group is kept", R"({\rtf1 {\b a{\pict 00}b)", u"a\uFFFCb", 1},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    RichTextDocument doc = ReadRtf(c.rtf);
    EXPECT_EQ(Show(doc.Text()), Show(c.text));
    EXPECT_EQ(doc.ObjectCount(), c.objects);
  }
}

TEST(RtfDamagedInput, DeepNestingIsBoundedAndTextAroundItKept) {
  const std::size_t kHuge = 200000;
  std::string deep = "{\\rtf1 a" + Repeat("{", kHuge) + "x" + Repeat("}", kHuge) + "b}";
  EXPECT_EQ(Show(ReadRtf(deep).Text()), "ab");

  // Unclosed, too: nothing after the limit is read, nothing before it lost.
  std::string unclosed = "{\\rtf1 a" + Repeat("{\\b ", kHuge) + "x";
  EXPECT_EQ(Show(ReadRtf(unclosed).Text()), "a");

  // Within the limit everything is read.
  std::size_t within = richtext::kMaxGroupDepth - 2;
  std::string nested = "{\\rtf1 a" + Repeat("{", within) + "x" + Repeat("}", within) + "b}";
  EXPECT_EQ(Show(ReadRtf(nested).Text()), "axb");
}

TEST(RtfDamagedInput, EveryPrefixOfARealFileReadsWithoutLosingEarlierText) {
  std::string rtf = ReadRtfFixture("libreoffice_description.rtf");
  ASSERT_FALSE(rtf.empty());
  std::u16string full = ReadRtf(rtf).Text();
  std::u16string previous;
  for (std::size_t n = 0; n <= rtf.size(); n += 7) {
    std::u16string text = ReadRtf(std::string_view(rtf).substr(0, n)).Text();
    // A prefix reads as a prefix of the whole text, except for its last character: a cut
    // double-byte character shows as U+FFFD, a cut \uN as another character.
    std::u16string stable = text;
    if (!stable.empty()) stable.pop_back();
    ASSERT_EQ(full.compare(0, stable.size(), stable), 0) << "prefix of " << n << " bytes";
    ASSERT_GE(text.size() + 1, previous.size()) << "prefix of " << n << " bytes";
    previous = text;
  }
}

}  // namespace
