// CRichEditCtrl: streaming through callbacks (the description read from the middle of a larger
// file, chunked output), the bold blue first line inserted at the caret, selection formats,
// search, lines and embedded objects. Narrow literals here are GBK, as at the control's interface.
#include "platform/mfc/rich_edit_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mfc/rich_text_plain.h"
#include "platform/mfc/rtf_reader.h"
#include "tests/platform/mfc/rtf_test_support.h"

namespace {

// A file stand-in for the stream-in callback: reads from data at pos, at most remaining bytes in
// all and at most max_chunk per call, and can fail on a given call.
struct SourceFile {
  std::string data;
  std::size_t pos = 0;
  // With the default of 0 the first read already reports the end of the data, so a test has to set
  // this limit along with data.
  std::size_t remaining = 0;
  LONG max_chunk = 1 << 20;
  int calls = 0;
  // Calls are counted from 1, so the default of -1 is not reached; a value of 2 makes the second
  // call return error.
  int fail_on_call = -1;
  DWORD error = 0;
};

// The count handed over is the smallest of four limits. With 10 bytes remaining, chunks of 7 give
// 7, then 3, then 0, and a count of 0 with a return value of 0 marks the end of the stream. A
// failing call returns before it copies or sets the count, so pos stays where it was.
DWORD CALLBACK_Read(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
  auto* file = reinterpret_cast<SourceFile*>(cookie);
  if (++file->calls == file->fail_on_call) return file->error;
  // pos must not pass data.size(): the subtraction is unsigned and would wrap to a huge count.
  std::size_t n = std::min<std::size_t>({static_cast<std::size_t>(cb),
                                         static_cast<std::size_t>(file->max_chunk), file->remaining,
                                         file->data.size() - file->pos});
  std::memcpy(buffer, file->data.data() + file->pos, n);
  file->pos += n;
  file->remaining -= n;
  *pcb = static_cast<LONG>(n);
  return 0;
}

// Collects what the stream-out callback accepts. A max_take below the offer produces partial
// writes; take_nothing produces a call that succeeds without accepting a byte.
struct SinkFile {
  std::string data;
  LONG max_take = 1 << 20;
  LONG largest_offer = 0;
  int calls = 0;
  int fail_on_call = -1;
  bool take_nothing = false;
};

// The offered size is recorded before the failure check, so a refused offer still counts towards
// largest_offer. Just the accepted bytes are appended, so data can be compared with the whole
// output even when the rest of an offer comes again.
DWORD CALLBACK_Write(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
  auto* file = reinterpret_cast<SinkFile*>(cookie);
  file->largest_offer = std::max(file->largest_offer, cb);
  if (++file->calls == file->fail_on_call) return 7;
  LONG n = file->take_nothing ? 0 : std::min(cb, file->max_take);
  file->data.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
  *pcb = n;
  return 0;
}

// The cookie points to a local SourceFile, so the callback must be finished with when StreamIn
// returns. Without SFF_SELECTION in format the new content replaces the old.
long StreamInString(CRichEditCtrl& ctrl, const std::string& data, int format = SF_RTF) {
  SourceFile file{data, 0, data.size()};
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&file), 0, CALLBACK_Read};
  long n = ctrl.StreamIn(format, es);
  EXPECT_EQ(es.dwError, 0u);
  return n;
}

std::string StreamOutString(CRichEditCtrl& ctrl, int format = SF_RTF) {
  SinkFile file;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&file), 0, CALLBACK_Write};
  ctrl.StreamOut(format, es);
  EXPECT_EQ(es.dwError, 0u);
  return file.data;
}

// Zeroed so that a test fills in just the fields it names in dwMask. cbSize has to be the real
// size, because the control refuses a structure of another size.
CHARFORMAT EmptyCharFormat() {
  CHARFORMAT cf;
  std::memset(&cf, 0, sizeof cf);
  cf.cbSize = sizeof cf;
  return cf;
}

// Works on the current selection, so SetSel has to come first. The mask tells which fields are
// uniform over the selection.
CHARFORMAT QueryFormat(const CRichEditCtrl& ctrl, DWORD* mask = nullptr) {
  CHARFORMAT cf = EmptyCharFormat();
  DWORD m = ctrl.GetSelectionCharFormat(cf);
  if (mask != nullptr) *mask = m;
  return cf;
}

// An array and not a pointer, so that sizeof kDescription - 1 is the number of bytes without the
// terminating zero.
const char kDescription[] =
    "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
    "\\f0\\fs24 \\'c7\\'eb\\'bd\\'ab A1 \\'c9\\'e8\\'ce\\'aa\\'b4\\'d6\\'cc\\'e5\\par}";  // 请将 A1
                                                                                          // 设为粗体

TEST(RichEditCtrlStreamIn, ReadsOnlyTheDescriptionBytesFromTheMiddleOfAFile) {
  // Both neighbours hold a complete RTF document, so starting at the wrong offset or reading past
  // the limit would bring readable wrong text into the control and not just noise.
  const std::string head = "HEADER{\\rtf1 not this}";
  const std::string tail = "{\\rtf1 nor this} trailing bytes";
  // Chunks of 1 byte split control words, hex escapes and double-byte characters between calls;
  // 4096 is more than the whole description.
  for (LONG chunk : {1, 7, 4096}) {
    SCOPED_TRACE("chunks of " + std::to_string(chunk));
    SourceFile file{head + kDescription + tail, head.size(), sizeof kDescription - 1, chunk};
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&file), 0, CALLBACK_Read};
    CRichEditCtrl ctrl;
    long n = ctrl.StreamIn(SF_RTF, es);
    EXPECT_EQ(es.dwError, 0u);
    EXPECT_EQ(ctrl.GetWindowText(), "请将 A1 设为粗体\r\n");
    // Both numbers count characters, with a paragraph break as one: ten characters and one break
    // give 11, although GetWindowText spells the break as CR LF.
    EXPECT_EQ(n, ctrl.GetTextLength());
    EXPECT_EQ(file.pos, head.size() + sizeof kDescription - 1) << "read past the limit";
  }
}

TEST(RichEditCtrlStreamIn, CallbackErrorStopsAndIsReported) {
  std::string rtf = "{\\rtf1 first part " + std::string(5000, 'x') + " never}";
  // The first call delivers at most 4096 of the 5025 bytes and the second fails with 0x1234. The
  // word "never" lies behind the 5000 x's, in the part that is not delivered.
  SourceFile file{rtf, 0, rtf.size(), 4096, 0, 2, 0x1234};
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&file), 0, CALLBACK_Read};
  CRichEditCtrl ctrl;
  ctrl.StreamIn(SF_RTF, es);
  EXPECT_EQ(es.dwError, 0x1234u);
  // The callback must not be asked again after it has reported an error.
  EXPECT_EQ(file.calls, 2);
  std::string text = ctrl.GetWindowText();
  EXPECT_EQ(text.rfind("first part xxx", 0), 0u) << "what was read before the error is kept";
  EXPECT_EQ(text.find("never"), std::string::npos);
}

TEST(RichEditCtrlStreamIn, RefusesMissingCallbackAndUnknownFormat) {
  CRichEditCtrl ctrl;
  ctrl.SetWindowText("keep");
  EDITSTREAM es{0, 0, nullptr};
  EXPECT_EQ(ctrl.StreamIn(SF_RTF, es), 0);
  EXPECT_EQ(es.dwError, E_RICHEDIT_INVALIDARG);
  SourceFile file{"x", 0, 1};
  // This stream has a working callback, so the format is the one thing left to refuse.
  EDITSTREAM bad{reinterpret_cast<DWORD_PTR>(&file), 0, CALLBACK_Read};
  EXPECT_EQ(ctrl.StreamIn(0x0F, bad), 0);
  EXPECT_EQ(bad.dwError, E_RICHEDIT_INVALIDARG);
  // Neither refusal may touch the old text, so the arguments have to be checked before the content
  // is replaced.
  EXPECT_EQ(ctrl.GetWindowText(), "keep");
}

TEST(RichEditCtrlStreamIn, PlainTextAndTextThatIsNotRtf) {
  struct Case {
    const char* name;
    std::string data;
    int format;
    std::string text;
    int lines;
  };
  // A CR LF pair, a lone LF and a lone CR each become one break, so "a\nb\rc" has three lines and
  // comes back with CR LF twice. The UTF-16 row passes its length of 8 explicitly, because its
  // zero bytes would otherwise end the string early.
  const std::vector<Case> cases = {
      {"GBK text with CR LF", "第一行\r\n第二行", SF_TEXT, "第一行\r\n第二行", 2},
      {"lone LF and CR", "a\nb\rc", SF_TEXT, "a\r\nb\r\nc", 3},
      {"RTF streamed as text stays text", "{\\rtf1 x}", SF_TEXT, "{\\rtf1 x}", 1},
      {"not RTF, streamed as RTF", "说明 {text}", SF_RTF, "说明 {text}", 1},
      {"UTF-16 text", std::string("\x2D\x4E\x0D\x00\x0A\x00\x41\x00", 8), SF_TEXT | SF_UNICODE,
       "中\r\nA", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRichEditCtrl ctrl;
    StreamInString(ctrl, c.data, c.format);
    EXPECT_EQ(ctrl.GetWindowText(), c.text);
    EXPECT_EQ(ctrl.GetLineCount(), c.lines);
  }
}

TEST(RichEditCtrlStreamIn, SelectionFlagInsertsAtTheSelection) {
  CRichEditCtrl ctrl;
  ctrl.SetWindowText("ab");
  // The caret stands between a and b. The two inserted characters take positions 1 and 2, so the
  // caret ends at 3, and b, now at 3, must not pick up the bold of the inserted run.
  ctrl.SetSel(1, 1);
  StreamInString(ctrl, "{\\rtf1 {\\b XY}}", SF_RTF | SFF_SELECTION);
  EXPECT_EQ(ctrl.GetWindowText(), "aXYb");
  long start = 0, end = 0;
  ctrl.GetSel(start, end);
  EXPECT_EQ(start, 3);
  EXPECT_TRUE(ctrl.GetDocument().FormatAt(1).bold);
  EXPECT_FALSE(ctrl.GetDocument().FormatAt(3).bold);
}

TEST(RichEditCtrlStreamOut, HandsOverChunksThatConcatenateToTheDocument) {
  CRichEditCtrl ctrl;
  StreamInString(ctrl, ReadRtfFixture("libreoffice_description.rtf"));
  ctrl.SetSel(-1, -1);
  ctrl.ReplaceSel(std::string(9000, 'z').c_str());
  std::string whole = StreamOutString(ctrl);
  // Guards the test itself: with a shorter document the output would not cross two chunk
  // boundaries, and the comparison below would prove little.
  ASSERT_GT(whole.size(), 2 * 4096u) << "more than two chunks";
  EXPECT_TRUE(richtext::ReadRtf(whole) == ctrl.GetDocument());

  // A callback that takes less than offered gets the rest offered again.
  SinkFile partial;
  // The control has to advance by the count the callback reports, here 100, and not by the size it
  // offered; otherwise bytes would be lost between calls.
  partial.max_take = 100;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&partial), 0, CALLBACK_Write};
  EXPECT_EQ(ctrl.StreamOut(SF_RTF, es), static_cast<long>(whole.size()));
  EXPECT_EQ(es.dwError, 0u);
  EXPECT_EQ(partial.data, whole);
  EXPECT_LE(partial.largest_offer, 4096);
}

TEST(RichEditCtrlStreamOut, ErrorsStopTheStreamAndAreReported) {
  CRichEditCtrl ctrl;
  ctrl.SetWindowText(std::string(10000, 'x').c_str());
  SinkFile failing;
  failing.fail_on_call = 2;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&failing), 0, CALLBACK_Write};
  // The result counts accepted bytes: the first chunk of 4096 went through, the second was
  // refused.
  EXPECT_EQ(ctrl.StreamOut(SF_RTF, es), 4096);
  EXPECT_EQ(es.dwError, 7u);
  EXPECT_EQ(failing.calls, 2);

  SinkFile stuck;
  // This callback returns success with a count of 0. If that were not treated as an error, the
  // same bytes would be offered again without end.
  stuck.take_nothing = true;
  EDITSTREAM es2{reinterpret_cast<DWORD_PTR>(&stuck), 0, CALLBACK_Write};
  EXPECT_EQ(ctrl.StreamOut(SF_RTF, es2), 0);
  EXPECT_EQ(es2.dwError, E_RICHEDIT_BADCOUNT) << "a callback that takes nothing is an error";
  EXPECT_EQ(stuck.calls, 1);
}

TEST(RichEditCtrlStreamOut, TextAndSelection) {
  CRichEditCtrl ctrl;
  // Positions are a 0, b 1, break 2, 中 3, picture 4 and c 5. Plain text shows the picture as a
  // space, so the range 3 to 5 reads as 中 and a space, while RTF output carries the picture's
  // group.
  StreamInString(ctrl, "{\\rtf1 ab\\par \\'d6\\'d0{\\pict 00}c}");
  EXPECT_EQ(StreamOutString(ctrl, SF_TEXT), "ab\r\n中 c");
  ctrl.SetSel(3, 5);
  EXPECT_EQ(StreamOutString(ctrl, SF_TEXT | SFF_SELECTION), "中 ");
  std::string selection = StreamOutString(ctrl, SF_RTF | SFF_SELECTION);
  EXPECT_NE(selection.find("{\\pict 00}"), std::string::npos);
  EXPECT_EQ(StreamOutString(ctrl, SF_RTFNOOBJS).find("pict"), std::string::npos);
}

// What the answering window does after loading a description: a bold blue line naming the
// candidate's folder is put above it.
TEST(RichEditCtrlFirstLine, BoldBlueLineInsertedAtTheCaret) {
  CRichEditCtrl ctrl;
  // The call returns the previous background, which for a new control is the system one. FALSE
  // asks for the given colour instead of the system colour.
  EXPECT_EQ(ctrl.SetBackgroundColor(FALSE, 0x00E1FFFF), kRichEditSystemBackground);
  StreamInString(ctrl, kDescription);
  const std::string description = ctrl.GetWindowText();
  // The format is set on an empty selection, so it changes no existing text and applies to what is
  // inserted at the caret next. That is why it has to be set before ReplaceSel.
  ctrl.SetSel(0, 0);
  CHARFORMAT cf = EmptyCharFormat();
  // Face and size are left out of the mask, so the new line takes them from the description's
  // first character. Leaving CFE_AUTOCOLOR out of dwEffects makes crTextColor count; a COLORREF
  // keeps blue in its high byte, so 0xFF0000 is blue.
  cf.dwMask = CFM_BOLD | CFM_COLOR;
  cf.dwEffects = CFE_BOLD;
  cf.crTextColor = 0xFF0000;
  ASSERT_TRUE(ctrl.SetSelectionCharFormat(cf));
  const std::string line = "本题操作目录:\"D:\\ks\\\"\r\n";
  ctrl.ReplaceSel(line.c_str());

  EXPECT_EQ(ctrl.GetWindowText(), line + description);
  EXPECT_EQ(ctrl.GetLine(0), "本题操作目录:\"D:\\ks\\\"");
  EXPECT_EQ(ctrl.GetBackgroundColor(), 0x00E1FFFFu);
  const long line_length = ctrl.LineIndex(1);  // the line and its break
  ctrl.SetSel(0, line_length);
  DWORD mask = 0;
  CHARFORMAT got = QueryFormat(ctrl, &mask);
  EXPECT_EQ(mask & (CFM_BOLD | CFM_COLOR), CFM_BOLD | CFM_COLOR) << "the same over the line";
  EXPECT_TRUE(got.dwEffects & CFE_BOLD);
  EXPECT_FALSE(got.dwEffects & CFE_AUTOCOLOR);
  EXPECT_EQ(got.crTextColor, 0xFF0000u);
  EXPECT_EQ(std::string(got.szFaceName), "宋体") << "the face of the description";

  // Selects the first character of the old description, the one most likely to be caught by the
  // inserted format.
  ctrl.SetSel(line_length, line_length + 1);
  CHARFORMAT rest = QueryFormat(ctrl);
  EXPECT_FALSE(rest.dwEffects & CFE_BOLD) << "the description keeps its format";
  EXPECT_TRUE(rest.dwEffects & CFE_AUTOCOLOR);

  // It survives being written out and read back.
  CRichEditCtrl again;
  StreamInString(again, StreamOutString(ctrl));
  EXPECT_EQ(again.GetWindowText(), ctrl.GetWindowText());
  EXPECT_TRUE(again.GetDocument() == ctrl.GetDocument());
}

TEST(RichEditCtrlFormat, InsertionFormatFollowsTheCaret) {
  CRichEditCtrl ctrl;
  // The break is at 9 in this text: "bold" covers 0 to 3, "plain" 4 to 8 and "it" 10 and 11, so
  // the end is 12.
  StreamInString(ctrl, "{\\rtf1 {\\b bold}plain\\par {\\i it}}");
  struct Case {
    const char* name;
    long caret;
    bool bold, italic;
  };
  // The character before the caret normally gives the format, as at 4, where the bold d wins over
  // the plain p. At the start of the text or of a paragraph there is none in the same paragraph,
  // so the following character decides, as at 0 and 10.
  const Case cases[] = {
      {"start of text takes the first character", 0, true, false},
      {"after a bold character", 4, true, false},
      {"inside plain text", 6, false, false},
      {"start of a paragraph takes its first character", 10, false, true},
      {"end of text takes the last character", 12, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRichEditCtrl copy;
    // Each case works on a fresh copy, because the inserted character would shift the positions of
    // the cases after it.
    StreamInString(copy, StreamOutString(ctrl));
    copy.SetSel(c.caret, c.caret);
    copy.ReplaceSel("#");
    // The inserted character takes the caret's old position, so this reads the format of the "#"
    // itself.
    const auto& format = copy.GetDocument().FormatAt(static_cast<std::size_t>(c.caret));
    EXPECT_EQ(format.bold, c.bold);
    EXPECT_EQ(format.italic, c.italic);
  }
}

TEST(RichEditCtrlFormat, SelectionFormatReportsOnlyFieldsThatAgree) {
  CRichEditCtrl ctrl;
  StreamInString(ctrl, "{\\rtf1 {\\b ab}cd}");
  ctrl.SetSel(0, 4);
  DWORD mask = 0;
  CHARFORMAT cf = QueryFormat(ctrl, &mask);
  EXPECT_FALSE(mask & CFM_BOLD);
  EXPECT_TRUE(mask & CFM_ITALIC);
  EXPECT_TRUE(cf.dwEffects & CFE_BOLD) << "fields are those of the first character";

  CHARFORMAT change = EmptyCharFormat();
  // Bold is left out of the mask on purpose: the selection stays half bold, so the later query
  // must still report bold as mixed. yHeight is in twips, so 200 is 10 points.
  change.dwMask = CFM_SIZE | CFM_FACE | CFM_ITALIC;
  change.dwEffects = CFE_ITALIC;
  change.yHeight = 200;
  std::strcpy(change.szFaceName, "黑体");
  ASSERT_TRUE(ctrl.SetSelectionCharFormat(change));
  cf = QueryFormat(ctrl, &mask);
  EXPECT_EQ(cf.yHeight, 200);
  EXPECT_EQ(std::string(cf.szFaceName), "黑体");
  EXPECT_TRUE(mask & CFM_ITALIC);
  EXPECT_TRUE(cf.dwEffects & CFE_ITALIC);
  EXPECT_FALSE(mask & CFM_BOLD) << "fields outside dwMask stay as they were";
}

TEST(RichEditCtrlFormat, RefusesAWrongStructureSizeAndCutsLongFaceNames) {
  CRichEditCtrl ctrl;
  ctrl.SetWindowText("x");
  ctrl.SetSel(0, 1);
  CHARFORMAT cf = EmptyCharFormat();
  // Any size other than the structure's own has to be refused in both directions: setting returns
  // false and changes nothing, and querying returns an empty mask.
  cf.cbSize = 12;
  cf.dwMask = CFM_BOLD;
  cf.dwEffects = CFE_BOLD;
  EXPECT_FALSE(ctrl.SetSelectionCharFormat(cf));
  EXPECT_EQ(ctrl.GetSelectionCharFormat(cf), 0u);
  EXPECT_FALSE(ctrl.GetDocument().FormatAt(0).bold);

  // A face name of 30 bytes fits; one of 32 bytes is cut at 31 bytes or, not to split a
  // character, at 30.
  CHARFORMAT face = EmptyCharFormat();
  face.dwMask = CFM_FACE;
  std::string long_face;
  // Each character is two bytes in GBK, so fifteen make 30 bytes, which fit the 32-byte field with
  // the terminating zero.
  for (int i = 0; i < 15; ++i) long_face += "宋";
  std::strcpy(face.szFaceName, long_face.c_str());
  ASSERT_TRUE(ctrl.SetSelectionCharFormat(face));
  EXPECT_EQ(std::string(QueryFormat(ctrl).szFaceName), long_face);
  CRichEditCtrl wide;
  // The long names come in through a font table, because szFaceName has no room for 32 bytes and a
  // zero. Here 20 + 2 + 10 bytes are cut to 20 + 2 + 9.
  StreamInString(wide, "{\\rtf1{\\fonttbl{\\f0 " + std::string(20, 'W') + "\\'cb\\'ce" +
                           std::string(10, 'W') + ";}}\\f0 x}");
  wide.SetSel(0, 1);
  CHARFORMAT got = QueryFormat(wide);
  EXPECT_EQ(std::string(got.szFaceName), std::string(20, 'W') + "宋" + std::string(9, 'W'));
  EXPECT_EQ(std::strlen(got.szFaceName), 31u);
  // Now the double-byte character takes bytes 31 and 32. Cutting at 31 would leave its first half,
  // so the name ends at 30.
  StreamInString(wide, "{\\rtf1{\\fonttbl{\\f0 " + std::string(30, 'W') + "\\'cb\\'ce;}}\\f0 x}");
  wide.SetSel(0, 1);
  got = QueryFormat(wide);
  EXPECT_EQ(std::string(got.szFaceName), std::string(30, 'W')) << "no half character";
}

struct FindCase {
  const char* name;
  const char* pattern;
  DWORD flags;
  // A cpMax of -1 stands for the end of the text, and a cpMin above a non-negative cpMax describes
  // a backward search.
  CHARRANGE range;
  long found;
};

TEST(RichEditCtrlFind, FindsTextWithCaseAndWordOptions) {
  CRichEditCtrl ctrl;
  // 0         1          2
  // 0123456789012345 6 7 8 9...
  ctrl.SetWindowText("Hello hello HELLO\r\n中文ＡＢ hello_world");
  // The three words start at 0, 6 and 12, the break is 17, 中 is 18 and hello_world starts at 23.
  // Backward from 17 the match at 12 just fits; backward from 11 to 7 the one at 6 begins outside
  // the range. The range 0 to 5 is one character too short for "Hello " with its space.
  const std::vector<FindCase> cases = {
      {"case ignored by default", "hello", FR_DOWN, {0, -1}, 0},
      {"match case", "hello", FR_DOWN | FR_MATCHCASE, {0, -1}, 6},
      {"from inside the text", "hello", FR_DOWN, {1, -1}, 6},
      {"capitals with match case", "HELLO", FR_DOWN | FR_MATCHCASE, {0, -1}, 12},
      {"without FR_DOWN a forward range still runs forward", "HELLO", FR_MATCHCASE, {0, -1}, 12},
      {"whole word refuses hello_world", "hello", FR_DOWN | FR_WHOLEWORD, {13, -1}, -1},
      {"whole word finds a word", "hello", FR_DOWN | FR_WHOLEWORD, {1, -1}, 6},
      {"backward range", "hello", 0, {17, 0}, 12},
      {"backward range stops at its end", "hello", 0, {11, 7}, -1},
      {"Chinese after the paragraph break", "中文", FR_DOWN, {0, -1}, 18},
      {"full-width letters ignore case", "ａｂ", FR_DOWN, {0, -1}, 20},
      {"CR LF in the pattern is the break", "O\r\n中", FR_DOWN, {0, -1}, 16},
      {"range too short for the pattern", "Hello ", FR_DOWN, {0, 5}, -1},
      {"not there", "absent", FR_DOWN, {0, -1}, -1},
      {"empty pattern", "", FR_DOWN, {0, -1}, -1},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    // chrgText starts as 0 and 0, so the -1 expected after a failed search must have been written
    // by FindText.
    FINDTEXTEX ft{c.range, c.pattern, {0, 0}};
    EXPECT_EQ(ctrl.FindText(c.flags, &ft), c.found);
    if (c.found >= 0) {
      EXPECT_EQ(ft.chrgText.cpMin, c.found);
      // The length is measured in document characters, where CR LF is one: "O\r\n中" is four
      // characters in the pattern but must give a range of three.
      EXPECT_EQ(ft.chrgText.cpMax - ft.chrgText.cpMin,
                static_cast<LONG>(richtext::CharactersFromPlainText(GbkToUtf16(c.pattern)).size()));
    } else {
      EXPECT_EQ(ft.chrgText.cpMin, -1);
    }
  }
}

// Colouring every occurrence of a placeholder, the way numbered items are appended.
TEST(RichEditCtrlFind, EveryOccurrenceCanBeColoured) {
  CRichEditCtrl ctrl;
  const char* placeholder = "(由老师给出具体操作描述或示例)";
  std::string text = std::string("1) 设置") + placeholder + "\r\n2) 再" + placeholder + "。";
  ctrl.SetWindowText(text.c_str());
  CHARFORMAT red = EmptyCharFormat();
  red.dwMask = CFM_COLOR;
  red.crTextColor = 0x0000FF;
  FINDTEXTEX ft{{0, -1}, placeholder, {0, 0}};
  int found = 0;
  while (ctrl.FindText(FR_DOWN, &ft) >= 0) {
    ctrl.SetSel(ft.chrgText);
    ctrl.SetSelectionCharFormat(red);
    // The next search starts behind the match. Without this step the same match would be found
    // again and the loop would not end. Colouring does not move text, so the range found before it
    // still holds.
    ft.chrg.cpMin = ft.chrgText.cpMax;
    ++found;
  }
  EXPECT_EQ(found, 2);
  const auto& doc = ctrl.GetDocument();
  // Gathers the characters with an explicit colour, so the comparison fails both when part of a
  // placeholder was missed and when its neighbours were coloured.
  std::u16string red_text;
  for (std::size_t i = 0; i < doc.Length(); ++i) {
    if (!doc.FormatAt(i).auto_colour) red_text.push_back(doc.Text()[i]);
  }
  EXPECT_EQ(Show(red_text), Show(u"(由老师给出具体操作描述或示例)(由老师给出具体操作描述或示例)"));
}

TEST(RichEditCtrlText, LengthsLinesAndRanges) {
  CRichEditCtrl ctrl;
  ctrl.SetWindowText("ab\r\n中\r\n\r\nd");
  // Seven characters count each of the three breaks once. CR LF adds one for each break and gives
  // 10; counting bytes adds one for 中 and gives 8; both together give 11.
  EXPECT_EQ(ctrl.GetTextLength(), 7);
  EXPECT_EQ(ctrl.GetTextLengthEx(GTL_DEFAULT), 7);
  EXPECT_EQ(ctrl.GetTextLengthEx(GTL_USECRLF), 10);
  EXPECT_EQ(ctrl.GetTextLengthEx(GTL_NUMBYTES), 8);
  EXPECT_EQ(ctrl.GetTextLengthEx(GTL_NUMBYTES | GTL_USECRLF), 11);
  EXPECT_EQ(ctrl.GetLineCount(), 4);
  const int starts[] = {0, 3, 5, 6};
  const char* lines[] = {"ab", "中", "", "d"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    EXPECT_EQ(ctrl.LineIndex(i), starts[i]);
    EXPECT_EQ(ctrl.LineFromChar(starts[i]), i);
    EXPECT_EQ(ctrl.GetLine(i), lines[i]);
  }
  EXPECT_EQ(ctrl.LineIndex(4), -1);
  EXPECT_EQ(ctrl.GetLine(9), "");
  EXPECT_EQ(ctrl.GetTextRange(1, 4), "b\r\n中");
  ctrl.SetSel(4, -1);
  EXPECT_EQ(ctrl.GetSelText(), "\r\n\r\nd");
  EXPECT_EQ(ctrl.LineIndex(-1), 3) << "the caret's line";
  // A start of -1 drops the selection and puts the caret at the end of the text, whatever the
  // second argument is.
  ctrl.SetSel(-1, 0);
  long start = 0, end = 0;
  ctrl.GetSel(start, end);
  EXPECT_EQ(start, 7);
  EXPECT_EQ(end, 7);
  ctrl.SetSel(0, -1);
  ctrl.Clear();
  EXPECT_EQ(ctrl.GetTextLength(), 0);
}

TEST(RichEditCtrlObjects, ReportsPositionsAndSizesAndInsertsOnlyWholeGroups) {
  CRichEditCtrl ctrl;
  StreamInString(ctrl, ReadRtfFixture("libreoffice_description.rtf"));
  ASSERT_EQ(ctrl.GetObjectCount(), 1);
  REOBJECT ro{};
  ro.cbStruct = sizeof ro;
  ASSERT_TRUE(ctrl.GetObject(0, &ro));
  FINDTEXTEX ft{{0, -1}, "图片：", {0, 0}};
  ASSERT_GE(ctrl.FindText(FR_DOWN, &ft), 0);
  EXPECT_EQ(ro.cp, ft.chrgText.cpMax);
  // The picture's goal size is 120 by 90 twips. With 2540 HIMETRIC to 1440 twips this is 211.67 by
  // 158.75, and the fractions are dropped.
  EXPECT_EQ(ro.sizel.cx, 211);
  EXPECT_EQ(ro.sizel.cy, 158);
  EXPECT_EQ(ro.dvaspect, DVASPECT_CONTENT);
  EXPECT_FALSE(ctrl.GetObject(1, &ro));
  // cbStruct stays 0 here, and GetObject must refuse such a structure even for a valid index.
  REOBJECT wrong{};
  EXPECT_FALSE(ctrl.GetObject(0, &wrong));

  // Insertion needs exactly one closed group that is an object or a picture. These are an unclosed
  // group, a group of ordinary text, two groups, one without braces, one with a brace too many and
  // an empty string.
  const std::vector<std::string> refused = {
      "{\\object\\objemb", "{\\b x}", "{\\pict a}{\\pict b}", "\\pict x", "{\\pict a}}", ""};
  for (const std::string& group : refused) {
    SCOPED_TRACE(group);
    EXPECT_FALSE(ctrl.InsertObject(group));
  }
  EXPECT_FALSE(ctrl.InsertObject("{\\pict 00}", 2)) << "aspect neither content nor icon";
  EXPECT_EQ(ctrl.GetObjectCount(), 1);

  ctrl.SetSel(0, 0);
  ASSERT_TRUE(ctrl.InsertObject("{\\object\\objw1440\\objh1440{\\*\\objdata 00}}", DVASPECT_ICON));
  ASSERT_EQ(ctrl.GetObjectCount(), 2);
  // Objects are numbered by position in the text, so the one inserted at the start becomes 0 and
  // the picture moves to 1.
  ASSERT_TRUE(ctrl.GetObject(0, &ro));
  EXPECT_EQ(ro.cp, 0);
  EXPECT_EQ(ro.dvaspect, DVASPECT_ICON);
  EXPECT_EQ(ro.sizel.cx, 2540);
  ASSERT_TRUE(ctrl.GetObject(1, &ro));
  EXPECT_EQ(ro.cp, ft.chrgText.cpMax + 1) << "the later object moved by one character";

  ctrl.SetSel(0, 1);
  ctrl.Clear();
  EXPECT_EQ(ctrl.GetObjectCount(), 1) << "deleting the object's character deletes the object";
}

}  // namespace
