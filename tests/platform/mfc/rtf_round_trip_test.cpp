// The RTF writer and reader together: our own output reads back as the same document, objects
// byte for byte, and rich text written by another program survives being written again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/rtf_object.h"
#include "platform/mfc/rtf_reader.h"
#include "platform/mfc/rtf_writer.h"
#include "tests/platform/mfc/rtf_test_support.h"

using richtext::CharFormat;
using richtext::EmbeddedObject;
using richtext::ReadRtf;
using richtext::RichTextDocument;
using richtext::WriteRtf;

namespace {

// Builds a document in memory, writes it as RTF, reads that RTF back and expects the same model.
// RichDocument supplies the document through Append and AppendObject; the strings searched for in
// the first test pin down how particular characters are escaped. The fixtures take a longer path:
// they are read, written and read again, and the two readings are compared, since there is no
// hand-built model to hold them against. Text goes through Show, so that a mismatch prints visible
// paragraph, line and object marks.
CharFormat Format(const char16_t* face, int size) {
  CharFormat f;
  f.face = face;
  // The unit is half a point, so 32 stands for 16 pt and 18 for 9 pt.
  f.size_half_points = size;
  return f;
}

// A document with every feature the writer has to carry.
RichTextDocument RichDocument() {
  RichTextDocument doc;
  CharFormat plain;
  CharFormat bold_blue = Format(u"黑体", 32);
  bold_blue.bold = true;
  bold_blue.auto_colour = false;
  bold_blue.colour = 0xFF0000;
  // In an RTF font table a semicolon ends an entry, braces delimit groups and a backslash starts a
  // control word, so this face name survives only if each of them is escaped.
  CharFormat mixed = Format(u"Odd;Face {x}\\", 18);
  mixed.italic = mixed.underline = mixed.strike = true;
  CharFormat black = plain;
  // Explicit black is a different format from automatic colour; clearing the flag keeps colour 0
  // from passing for "no colour chosen".
  black.auto_colour = false;
  black.colour = 0;
  doc.Append(u"本题操作目录:\"D:\\ks\\\"", bold_blue);
  doc.Append(u"\r", bold_blue);
  doc.Append(u"1) 中文 text {braces} \\ back\tslash", plain);
  doc.Append(u"\v", mixed);
  doc.Append(u"not GBK: \u0E01\u1E00 \U0001F600 \u00E9 \u007F", mixed);
  // Binary data with braces in it must come back untouched.
  doc.AppendObject(richtext::MakeEmbeddedObject(
                       std::string("{\\object\\objemb\\objw100\\objh50{\\*\\objdata \\bin5 }{\\x{}"
                                   "{\\result{\\pict\\wmetafile8 0a0b}}}")),
                   plain);
  doc.Append(u"black", black);
  doc.Append(u"\r\r", plain);
  return doc;
}

TEST(RtfRoundTrip, OwnOutputReadsBackIdentical) {
  RichTextDocument doc = RichDocument();
  std::string rtf = WriteRtf(doc);
  // Searching backwards from position 0 can only match at the very start, which makes this a
  // prefix check.
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg936\\deff0", 0), 0u) << rtf;
  EXPECT_NE(rtf.find("\\'d6\\'d0"), std::string::npos) << "中 as GBK escapes";
  EXPECT_NE(rtf.find("\\u3585?"), std::string::npos) << "U+0E01 as \\u with fallback";
  EXPECT_NE(rtf.find("\\u-10179?\\u-8704?"), std::string::npos) << "surrogates, signed";
  EXPECT_NE(rtf.find(doc.Object(0).rtf), std::string::npos) << "object written as kept";
  RichTextDocument back = ReadRtf(rtf);
  EXPECT_EQ(Show(back.Text()), Show(doc.Text()));
  EXPECT_TRUE(back == doc) << rtf;
  ASSERT_EQ(back.ObjectCount(), 1u);
  EXPECT_EQ(back.Object(0).rtf, doc.Object(0).rtf);
}

TEST(RtfRoundTrip, EmptyDocument) {
  RichTextDocument empty;
  EXPECT_TRUE(ReadRtf(WriteRtf(empty)) == empty);
}

TEST(RtfRoundTrip, FilesOfAnotherProgramSurviveRewriting) {
  for (const char* name : {"libreoffice_description.rtf", "libreoffice_fonts_table.rtf",
                           "libreoffice_plain_text.rtf"}) {
    SCOPED_TRACE(name);
    std::string original = ReadRtfFixture(name);
    // ReadRtfFixture yields an empty string when the file cannot be opened; without this stop two
    // empty documents would compare equal and the case would pass.
    ASSERT_FALSE(original.empty());
    RichTextDocument first = ReadRtf(original);
    RichTextDocument second = ReadRtf(WriteRtf(first));
    EXPECT_EQ(Show(second.Text()), Show(first.Text()));
    EXPECT_TRUE(second == first);
    for (std::size_t i = 0; i < first.ObjectCount(); ++i) {
      // The object has been through two readings and one writing by now, yet its RTF must still
      // occur byte for byte in the source file.
      EXPECT_NE(original.find(second.Object(i).rtf), std::string::npos);
    }
  }
}

}  // namespace
