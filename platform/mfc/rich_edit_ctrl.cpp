// CRichEditCtrl: text, selection, background and embedded objects.
#include "platform/mfc/rich_edit_ctrl.h"

#include <algorithm>

#include "platform/mfc/rich_text_plain.h"
#include "platform/mfc/rtf_object.h"
#include "platform/mfc/rtf_tokenizer.h"
#include "platform/win/text.h"

using richtext::RichTextDocument;

namespace {

// Maps a caller's position into 0..length, with negative meaning the end. For length 10, -1 gives
// 10, 25 gives 10 and 4 stays 4.
std::size_t ClampPosition(long n, std::size_t length) {
  if (n < 0) return length;
  return std::min(static_cast<std::size_t>(n), length);
}

// Whether strRtf is exactly one group that opens as an object does.
bool IsObjectGroup(const std::string& strRtf) {
  richtext::RtfTokenizer tokenizer(strRtf);
  if (tokenizer.Next().kind != richtext::RtfToken::Kind::kGroupOpen) return false;
  // The group may open with \* before its control word. That prefix is remembered because
  // IsObjectDestination judges the word together with it.
  richtext::RtfToken first = tokenizer.Next();
  bool starred = first.kind == richtext::RtfToken::Kind::kControlSymbol && first.byte == '*';
  richtext::RtfToken word = starred ? tokenizer.Next() : first;
  if (word.kind != richtext::RtfToken::Kind::kControlWord ||
      !richtext::IsObjectDestination(word.word, starred)) {
    return false;
  }
  // The group must close exactly at the end of the string, so text or a second group after the
  // closing brace is refused.
  return tokenizer.SkipRestOfGroup() && tokenizer.Offset() == strRtf.size();
}

}  // namespace

// The document is still empty, so this copies the default format into the insertion format.
CRichEditCtrl::CRichEditCtrl() { UpdateInsertionFormat(); }

long CRichEditCtrl::GetTextLength() const { return static_cast<long>(m_Document.Length()); }

long CRichEditCtrl::GetTextLengthEx(DWORD dwFlags) const {
  if (dwFlags & GTL_NUMBYTES) {
    std::string strText = richtext::PlainTextGbk(m_Document, 0, m_Document.Length());
    if (dwFlags & GTL_USECRLF) return static_cast<long>(strText.size());
    // The GBK text holds CR LF for a paragraph break, so one byte is taken off per break. For
    // "ab", a break and "c" that is 5 bytes with GTL_USECRLF and 4 without.
    return static_cast<long>(strText.size()) -
           static_cast<long>(std::count(m_Document.Text().begin(), m_Document.Text().end(),
                                        richtext::kParagraphBreak));
  }
  long nLength = GetTextLength();
  if (dwFlags & GTL_USECRLF) {
    nLength += static_cast<long>(
        std::count(m_Document.Text().begin(), m_Document.Text().end(), richtext::kParagraphBreak));
  }
  return nLength;
}

std::string CRichEditCtrl::GetWindowText() const {
  return richtext::PlainTextGbk(m_Document, 0, m_Document.Length());
}

// Null is treated as an empty string. The insertion format is refreshed last because it is
// computed from the new text and the reset caret.
void CRichEditCtrl::SetWindowText(LPCSTR lpszString) {
  m_Document.Clear();
  std::u16string strText = GbkToUtf16(lpszString != nullptr ? lpszString : "");
  m_Document.Append(richtext::CharactersFromPlainText(strText), m_cfDefault);
  m_nSelMin = m_nSelMax = 0;
  UpdateInsertionFormat();
}

std::string CRichEditCtrl::GetTextRange(long nFirst, long nLast) const {
  // A negative start is raised to 0 first, since ClampPosition would otherwise take it as the end
  // of the text. A negative nLast does mean the end.
  std::size_t nFrom = ClampPosition(std::max(nFirst, 0L), m_Document.Length());
  std::size_t nTo = ClampPosition(nLast, m_Document.Length());
  if (nTo < nFrom) return std::string();
  return richtext::PlainTextGbk(m_Document, nFrom, nTo);
}

std::string CRichEditCtrl::GetSelText() const {
  return richtext::PlainTextGbk(m_Document, m_nSelMin, m_nSelMax);
}

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar) {
  std::size_t nLength = m_Document.Length();
  if (nStartChar < 0) {
    // Any negative start collapses the selection to its end, and nEndChar is ignored.
    m_nSelMin = m_nSelMax;
  } else {
    std::size_t nStart = ClampPosition(nStartChar, nLength);
    std::size_t nEnd = ClampPosition(nEndChar, nLength);
    // The ends may come in either order: SetSel(7, 3) in a text of 10 selects 3 to 7. Other
    // methods rely on m_nSelMin <= m_nSelMax.
    m_nSelMin = std::min(nStart, nEnd);
    m_nSelMax = std::max(nStart, nEnd);
  }
  UpdateInsertionFormat();
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const {
  nStartChar = static_cast<long>(m_nSelMin);
  nEndChar = static_cast<long>(m_nSelMax);
}

void CRichEditCtrl::GetSel(CHARRANGE& cr) const {
  cr.cpMin = static_cast<LONG>(m_nSelMin);
  cr.cpMax = static_cast<LONG>(m_nSelMax);
}

void CRichEditCtrl::ReplaceSel(LPCSTR lpszNewText, BOOL /*bCanUndo*/) {
  RichTextDocument docNew;
  std::u16string strText = GbkToUtf16(lpszNewText != nullptr ? lpszNewText : "");
  docNew.Append(richtext::CharactersFromPlainText(strText), m_cfInsertion);
  ReplaceSelection(docNew);
}

// Inserting an empty document leaves just the erase, with the caret at the old selection start.
void CRichEditCtrl::Clear() { ReplaceSelection(RichTextDocument()); }

// The inserted text keeps its own formats; the insertion format stays what it was, so the next
// ReplaceSel continues in it.
void CRichEditCtrl::ReplaceSelection(const RichTextDocument& docNew) {
  // Erasing first keeps m_nSelMin valid as the insertion point, because only text from there on
  // moves. Replacing selection 2 to 5 with 4 characters leaves the caret at 6.
  m_Document.Erase(m_nSelMin, m_nSelMax);
  m_Document.Insert(m_nSelMin, docNew);
  m_nSelMin += docNew.Length();
  m_nSelMax = m_nSelMin;
}

// Like the real control: the format of the character before the caret, but at the start of a
// paragraph the format of the paragraph's first character; a selection takes its first character.
void CRichEditCtrl::UpdateInsertionFormat() {
  std::size_t nLength = m_Document.Length();
  // FormatAt needs a character to read, so the position is clamped and the empty document is
  // handled apart.
  std::size_t cp = std::min(m_nSelMin, nLength);
  const std::u16string& strText = m_Document.Text();
  if (nLength == 0) {
    m_cfInsertion = m_cfDefault;
  } else if (m_nSelMin != m_nSelMax && cp < nLength) {
    // With a selection, new text replaces these characters and so takes the format of the first
    // one.
    m_cfInsertion = m_Document.FormatAt(cp);
  } else if (cp > 0 && (cp == nLength || strText[cp - 1] != richtext::kParagraphBreak)) {
    // In "ab", a break and "cd", caret 2 takes the format of "b", while caret 3 falls through to
    // "c". At the very end there is no following character, so the previous one is used even if it
    // is a break.
    m_cfInsertion = m_Document.FormatAt(cp - 1);
  } else {
    m_cfInsertion = m_Document.FormatAt(cp);
  }
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
  // Read before the fields change, so the result is the colour that was shown, which may be the
  // system one.
  COLORREF crOld = GetBackgroundColor();
  m_bSysBackground = bSysColor ? TRUE : FALSE;
  m_crBackground = cr;
  return crOld;
}

COLORREF CRichEditCtrl::GetBackgroundColor() const {
  return m_bSysBackground ? kRichEditSystemBackground : m_crBackground;
}

BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly) {
  m_bReadOnly = bReadOnly ? TRUE : FALSE;
  return TRUE;
}

long CRichEditCtrl::GetObjectCount() const { return static_cast<long>(m_Document.ObjectCount()); }

BOOL CRichEditCtrl::GetObject(long iob, REOBJECT* pObject) const {
  // The sign of iob is tested before the cast, which would turn a negative index into a huge
  // unsigned one.
  if (pObject == nullptr || pObject->cbStruct != sizeof(REOBJECT) || iob < 0 ||
      static_cast<std::size_t>(iob) >= m_Document.ObjectCount()) {
    return FALSE;
  }
  const richtext::EmbeddedObject& object = m_Document.Object(static_cast<std::size_t>(iob));
  pObject->cp = static_cast<LONG>(m_Document.ObjectPosition(static_cast<std::size_t>(iob)));
  pObject->sizel = SIZEL{object.width_himetric, object.height_himetric};
  pObject->dvaspect = object.aspect;
  pObject->dwFlags = 0;
  pObject->dwUser = 0;
  return TRUE;
}

BOOL CRichEditCtrl::InsertObject(const std::string& strRtfGroup, DWORD dvaspect) {
  // Both checks run before anything is touched, so a refused object leaves text and selection as
  // they were.
  if ((dvaspect != DVASPECT_CONTENT && dvaspect != DVASPECT_ICON) || !IsObjectGroup(strRtfGroup)) {
    return FALSE;
  }
  richtext::EmbeddedObject object = richtext::MakeEmbeddedObject(strRtfGroup);
  // The caller's aspect replaces whatever MakeEmbeddedObject set.
  object.aspect = dvaspect;
  RichTextDocument docNew;
  docNew.AppendObject(std::move(object), m_cfInsertion);
  ReplaceSelection(docNew);
  return TRUE;
}
