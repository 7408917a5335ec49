// RTF out of the window, runs into Qt's text formats.
#include "platform/display/peer_rich_text.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>

#include "platform/mfc/rich_edit_view.h"
#include "platform/mfc/rtf_reader.h"
#include "platform/win/message.h"

namespace {

// How an embedded object shows: one character, as it counts one in the window.
constexpr char16_t kObjectShown = u'\u25A3';

// The control calls this once per piece of its output. The cookie is the address of the string in
// StreamedRtf, so the pieces join there in order; taking all count bytes and returning 0 lets the
// stream go on.
DWORD AppendChunk(DWORD_PTR cookie, LPBYTE bytes, LONG count, LONG* taken) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(bytes),
                                                 static_cast<size_t>(count));
  *taken = count;
  return 0;
}

QTextCharFormat QtFormat(const richtext::CharFormat& format) {
  QTextCharFormat qt;
  qt.setFontFamilies({QString::fromStdU16String(format.face)});
  // Dividing by 2.0 keeps half sizes: 21 half points become 10.5 points.
  qt.setFontPointSize(format.size_half_points / 2.0);
  qt.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  qt.setFontItalic(format.italic);
  qt.setFontUnderline(format.underline);
  qt.setFontStrikeOut(format.strike);
  // An automatic colour sets no foreground, so the text takes the view's own colour.
  if (!format.auto_colour) {
    const richtext::Colour c = format.colour;
    // Red is the low byte: 0x0000FF becomes QColor(255, 0, 0).
    qt.setForeground(QBrush(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)));
  }
  return qt;
}

// The run's characters as the peer shows them: breaks as Qt's, an object as its mark.
QString ShownCharacters(const std::u16string& text) {
  QString shown;
  for (char16_t c : text) {
    if (c == richtext::kParagraphBreak) {
      shown += QChar(u'\n');
    } else if (c == richtext::kLineBreak) {
      // Unlike a newline, which starts a new block when inserted, this breaks the line inside the
      // current paragraph.
      shown += QChar(QChar::LineSeparator);
    } else if (c == richtext::kObjectMark) {
      shown += QChar(kObjectShown);
    } else {
      shown += QChar(c);
    }
  }
  return shown;
}

}  // namespace

std::string StreamedRtf(HWND hwnd) {
  std::string rtf;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0, AppendChunk};
  SendMessageA(hwnd, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  // A stream that ended in an error may have left part of the text in rtf, so that part is
  // dropped.
  return stream.dwError == 0 ? rtf : std::string();
}

void ShowRichText(QPlainTextEdit& view, const std::string& rtf) {
  const richtext::RichTextDocument document = richtext::ReadRtf(rtf);
  view.clear();
  // Each insertion leaves the cursor behind the new text, so the runs follow one another in
  // document order.
  QTextCursor cursor(view.document());
  for (const richtext::TextRun& run : document.Runs()) {
    cursor.insertText(ShownCharacters(run.text), QtFormat(run.format));
  }
}
