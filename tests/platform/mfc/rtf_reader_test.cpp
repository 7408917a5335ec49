// The RTF reader: text and breaks, code pages and Unicode escapes, destinations, character
// formats and embedded objects.
#include "platform/mfc/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/mfc/rtf_test_support.h"

using richtext::CharFormat;
using richtext::ReadRtf;
using richtext::RichTextDocument;

namespace {

struct TextCase {
  const char* name;
  std::string rtf;
  std::u16string text;
};

TEST(RtfReaderText, ReadsTextOfEveryConstruct) {
  const std::vector<TextCase> cases = {
      {"plain ascii", R"({\rtf1 Hello})", u"Hello"},
      {"breaks and tab", R"({\rtf1 a\par b\line c\tab d})", u"a\rb\vc\td"},
      {"escaped specials", R"({\rtf1 \{x\}\\})", u"{x}\\"},
      {"line ends in the file are not text", "{\\rtf1 a\r\nb\nc}", u"abc"},
      {"backslash before a line end is a paragraph", "{\\rtf1 a\\\nb}", u"a\rb"},
      {"GBK escapes", R"({\rtf1\ansi\ansicpg936 \'d6\'d0\'ce\'c4})", u"中文"},
      {"code page 936 without ansicpg", R"({\rtf1 \'d6\'d0})", u"中"},
      {"double byte split by a line end", "{\\rtf1 \\'d6\r\n\\'d0}", u"中"},
      {"GBK trail byte written literally", R"({\rtf1 \'b0@})", u"癅"},
      {"lone lead byte before a control word", R"({\rtf1 \'d6\par x})", u"\uFFFD\rx"},
      {"unicode with one fallback", R"({\rtf1 \u20013?\u25991?})", u"中文"},
      {"unicode with two escaped fallback bytes", R"({\rtf1\uc2 \u20013\'d6\'d0x})", u"中x"},
      {"unicode without fallback", R"({\rtf1\uc0 \u20013 x})", u"中x"},
      {"negative unicode makes a surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", u"\U0001F600"},
      {"fallback skipping stops at a group", R"({\rtf1\uc3 \u20013{x}y})", u"中xy"},
      {"uc is scoped to its group", R"({\rtf1 {\uc0 \u20013}\u25991?})", u"中文"},
      {"starred destination skipped", R"({\rtf1 a{\*\foo hidden {x{y}}z}b})", u"ab"},
      {"unknown group keeps its text", R"({\rtf1 a{\foo b}c})", u"abc"},
      {"field shows its result", R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})",
       u"link"},
      {"header destinations skipped",
       R"({\rtf1{\fonttbl{\f0 Arial;}}{\stylesheet{\s0 Normal;}}{\info{\title T}}x})", u"x"},
      {"binary data may hold braces", "{\\rtf1 a\\bin3 {}}b}", u"ab"},
      {"unicode half of upr", R"({\rtf1 {\upr{ansi}{\*\ud{uni}}}})", u"uni"},
      {"symbols", R"({\rtf1 \emdash\~\lquote\rdblquote})", u"—\u00A0‘”"},
      {"table cells and rows", R"({\rtf1 a\cell b\cell\row c})", u"a\tb\t\rc"},
      {"font charset decides the code page",
       R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset134 SimSun;}})"
       R"(\f0 caf\'e9 \f1\'d6\'d0})",
       u"café 中"},
      {"control bytes dropped",
       std::string("{\\rtf1 a\x01") + '\0' +
           "\x1f"
           "b\\'0dc}",
       u"abc"},
      {"text after the document is not read", R"({\rtf1 ab}cd)", u"ab"},
      {"text before the document is not read", R"(xy{\rtf1 ab})", u"ab"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(ReadRtf(c.rtf).Text()), Show(c.text));
  }
}

// The nine letters carry one change each or a few. The colour table's first entry is empty and
// means automatic, so \cf1 is blue and \cf2 an explicit black. Closing the group after b takes
// back bold and colour, and \plain before d clears the italic.
TEST(RtfReaderFormat, AppliesFontsColoursAndEffectsPerGroup) {
  RichTextDocument doc = ReadRtf(
      R"({\rtf1\deff0{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f1 Arial;}})"
      R"({\colortbl ;\red0\green0\blue255;\red0\green0\blue0;})"
      R"(\f0\fs24 a{\b\cf1 b}\i c\plain d\f1\fs40\ul e\ulnone f\strike g\strike0\cf2 h\cf0 i})");
  ASSERT_EQ(Show(doc.Text()), "abcdefghi");
  struct Expected {
    char letter;
    const char16_t* face;
    int size;
    bool bold, italic, underline, strike, auto_colour;
    richtext::Colour colour;
  };
  // The rows for h and i have the same colour value, 0, and differ in auto_colour alone: a chosen
  // black is not the automatic colour.
  const Expected expected[] = {
      {'a', u"宋体", 24, false, false, false, false, true, 0},
      {'b', u"宋体", 24, true, false, false, false, false, 0xFF0000},
      {'c', u"宋体", 24, false, true, false, false, true, 0},
      {'d', u"宋体", 24, false, false, false, false, true, 0},
      {'e', u"Arial", 40, false, false, true, false, true, 0},
      {'f', u"Arial", 40, false, false, false, false, true, 0},
      {'g', u"Arial", 40, false, false, false, true, true, 0},
      {'h', u"Arial", 40, false, false, false, false, false, 0x000000},
      {'i', u"Arial", 40, false, false, false, false, true, 0},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(std::string("character ") + e.letter);
    const CharFormat& f = doc.FormatAt(i);
    EXPECT_EQ(Show(f.face), Show(e.face));
    EXPECT_EQ(f.size_half_points, e.size);
    EXPECT_EQ(f.bold, e.bold);
    EXPECT_EQ(f.italic, e.italic);
    EXPECT_EQ(f.underline, e.underline);
    EXPECT_EQ(f.strike, e.strike);
    EXPECT_EQ(f.auto_colour, e.auto_colour);
    // With automatic colour the 0 in the table is a filler, so the value is not compared.
    if (!e.auto_colour) {
      EXPECT_EQ(f.colour, e.colour);
    }
  }
}

// \ab, \ai and \af set bold, italic and font of the associated text. They take effect here when
// \dbch came before them in the group, so the order of the words decides the result.
TEST(RtfReaderFormat, AssociatedPropertiesApplyToDoubleByteText) {
  RichTextDocument doc =
      ReadRtf(R"({\rtf1{\fonttbl{\f0\fcharset0 Times;}{\f1\fcharset134 SimSun;}}\f0 )"
              R"({\ab\dbch a}{\dbch\ab\ai b}{\dbch\ab\loch c}{\dbch\af1 \'d6\'d0}{\hich\af1 d}})");
  // The loop below reads five positions, so a wrong text has to end the test here.
  ASSERT_EQ(Show(doc.Text()), Show(u"abc中d"));
  struct Expected {
    const char* name;
    bool bold, italic;
    const char16_t* face;
  };
  // One row for each of a, b, c, 中 and d, in that order. For 中 the font also matters for decoding:
  // font 1 has the GBK charset, whereas under font 0 the two escaped bytes would be two separate
  // Latin characters.
  const Expected expected[] = {
      {"\\ab before \\dbch belongs to other text", false, false, u"Times"},
      {"\\ab and \\ai after \\dbch", true, true, u"Times"},
      {"\\loch ends the double-byte text", false, false, u"Times"},
      {"\\af after \\dbch names the font and its code page", false, false, u"SimSun"},
      {"\\af after \\hich is left alone", false, false, u"Times"},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(doc.FormatAt(i).bold, expected[i].bold);
    EXPECT_EQ(doc.FormatAt(i).italic, expected[i].italic);
    EXPECT_EQ(Show(doc.FormatAt(i).face), Show(expected[i].face));
  }
}

TEST(RtfReaderFormat, UnknownFontAndColourFallBackToDefaults) {
  // Neither font 7 nor colour 9 is in its table. The font falls back to the one named by \deff1,
  // and the colour to automatic rather than to the red entry.
  RichTextDocument doc = ReadRtf(
      R"({\rtf1\deff1{\fonttbl{\f1 Courier;}}{\colortbl ;\red255\green0\blue0;}\f7\cf9 x})");
  ASSERT_EQ(doc.Length(), 1u);
  EXPECT_EQ(Show(doc.FormatAt(0).face), "Courier");
  EXPECT_TRUE(doc.FormatAt(0).auto_colour);
}

// The picture inside the object's \result belongs to that object and is not counted again. The
// \nonshppict group repeats the \shppict picture for other readers and must be skipped, or the
// picture would appear twice.
TEST(RtfReaderObjects, KeepsObjectGroupsByteForByteAsOneCharacterEach) {
  const std::string object =
      R"({\object\objemb{\*\objclass Paint.Picture}\objw1440\objh720{\*\objdata 0102})"
      R"({\result{\pict\wmetafile8 ff}}})";
  const std::string picture = R"({\*\shppict{\pict\pngblip\picwgoal720\pichgoal360 89ab}})";
  // The four bytes after \bin4 are braces and a backslash. A reader that matched braces without
  // honouring the count would end the group too early.
  const std::string binary =
      std::string("{\\pict\\picwgoal144\\pichgoal144\\bin4 ") + "}{\\}" + "}";
  RichTextDocument doc = ReadRtf("{\\rtf1 x" + object + "y" + picture +
                                 R"({\nonshppict{\pict 00}})" + "z" + binary + "}");
  EXPECT_EQ(Show(doc.Text()), "x<obj>y<obj>z<obj>");
  ASSERT_EQ(doc.ObjectCount(), 3u);
  EXPECT_EQ(doc.Object(0).rtf, object);
  EXPECT_EQ(doc.Object(1).rtf, picture);
  EXPECT_EQ(doc.Object(2).rtf, binary);
  // Each object takes one position: x is 0, y is 2 and z is 4, with the objects between and after
  // them.
  EXPECT_EQ(doc.ObjectPosition(0), 1u);
  EXPECT_EQ(doc.ObjectPosition(1), 3u);
  EXPECT_EQ(doc.ObjectPosition(2), 5u);
  // 1440 twips are one inch, 2540 HIMETRIC.
  EXPECT_EQ(doc.Object(0).width_himetric, 2540);
  EXPECT_EQ(doc.Object(0).height_himetric, 1270);
  EXPECT_EQ(doc.Object(1).width_himetric, 1270);
  EXPECT_EQ(doc.Object(1).height_himetric, 635);
  EXPECT_EQ(doc.Object(0).aspect, richtext::kAspectContent);
}

// Pictures and objects in a page header, an unknown starred group or a font table leave neither a
// character nor an entry behind, so a and b end up next to each other.
TEST(RtfReaderObjects, ObjectsInsideSkippedDestinationsAreNotObjects) {
  RichTextDocument doc =
      ReadRtf(R"({\rtf1 a{\header {\pict 00}}{\*\foo {\object x}}{\fonttbl{\pict 00}}b})");
  EXPECT_EQ(Show(doc.Text()), "ab");
  EXPECT_EQ(doc.ObjectCount(), 0u);
}

}  // namespace
