// CRichEditCtrl: the rich edit control without a window. It holds a rich text document and a
// selection and offers the control's operations: streaming RTF and plain text in and out, text
// and selection, character formats, search, lines and the embedded objects. Text at its interface
// is GBK. A window-based wrapper owns one and forwards to it.
//
// Character positions count characters of the text: a Chinese character, a paragraph break and an
// embedded object are one each. Plain text from the control shows a paragraph break as CR LF
// (two bytes) and an object as one space.
// This header must not include window code.
#pragma once

#include <string>

#include "platform/mfc/rich_edit_ctrl_types.h"
#include "platform/mfc/rich_text_document.h"

// The window background of the standard colour scheme, shown while the system colour is used.
constexpr COLORREF kRichEditSystemBackground = 0x00FFFFFF;

class CRichEditCtrl {
 public:
  CRichEditCtrl();
  virtual ~CRichEditCtrl() = default;

  // Streaming. nFormat is SF_RTF, SF_RTFNOOBJS or SF_TEXT (with SF_UNICODE for UTF-16 text),
  // optionally with SFF_SELECTION to replace or write only the selection.
  // StreamIn calls the callback until it returns nonzero (left in es.dwError) or gives 0 bytes;
  // what was read before an error is still loaded. Data that does not start with "{\rtf" is
  // loaded as plain text. Returns the number of characters loaded.
  long StreamIn(int nFormat, EDITSTREAM& es);
  // StreamOut hands the data over in chunks; returns the number of bytes taken by the callback.
  // It stops at a nonzero result (left in es.dwError) or at a count outside 1..cb
  // (E_RICHEDIT_BADCOUNT).
  long StreamOut(int nFormat, EDITSTREAM& es);

  // Text.
  long GetTextLength() const;  // characters
  long GetTextLengthEx(
      DWORD dwFlags) const;  // GTL_USECRLF: breaks count two; GTL_NUMBYTES: GBK bytes
  std::string GetWindowText() const;
  void SetWindowText(LPCSTR lpszString);  // replaces everything, in the default format
  std::string GetTextRange(long nFirst, long nLast) const;
  std::string GetSelText() const;

  // Selection. SetSel(0, -1) selects everything; a negative end means the end of the text;
  // a start of -1 removes the selection and leaves the caret at its end.
  void SetSel(long nStartChar, long nEndChar);
  void SetSel(const CHARRANGE& cr) { SetSel(cr.cpMin, cr.cpMax); }
  void GetSel(long& nStartChar, long& nEndChar) const;
  void GetSel(CHARRANGE& cr) const;
  // Replaces the selection with lpszNewText (CR LF, CR or LF make paragraph breaks) in the
  // insertion format and puts the caret after it. The control keeps no undo history.
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
  void Clear();  // removes the selection's characters

  // Character formats. A CHARFORMAT whose cbSize is not sizeof(CHARFORMAT) is refused (FALSE or
  // 0). SetSelectionCharFormat changes the fields dwMask names in the selection and in the
  // insertion format (the format of the next ReplaceSel); with an empty selection only the latter.
  BOOL SetSelectionCharFormat(CHARFORMAT& cf);
  // Fills cf with the format of the selection's first character (or the insertion format) and
  // returns the dwMask bits whose fields are the same over the whole selection.
  DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
  BOOL SetDefaultCharFormat(CHARFORMAT& cf);
  DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;

  // Background: bSysColor nonzero uses the system window colour, otherwise cr.
  // Returns the colour shown before.
  COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);
  COLORREF GetBackgroundColor() const;
  BOOL IsSystemBackground() const { return m_bSysBackground; }

  BOOL SetReadOnly(BOOL bReadOnly = TRUE);  // for the user; the operations here still work
  BOOL IsReadOnly() const { return m_bReadOnly; }

  // Finds lpstrText in chrg and returns where it starts, or -1; chrgText is set to the match.
  // The search runs forward from cpMin to cpMax (-1: the end), unless FR_DOWN is clear and
  // 0 <= cpMax < cpMin, which searches backward from cpMin down to cpMax. Case is ignored
  // (ASCII and full-width Latin letters) unless FR_MATCHCASE; FR_WHOLEWORD wants no letter or
  // digit on either side.
  long FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const;

  // Lines: paragraph breaks and line breaks end lines; there is no wrapping without a window.
  int GetLineCount() const;
  int LineIndex(int nLine = -1) const;       // first position of the line; -1: the caret's line
  int LineFromChar(long nIndex = -1) const;  // -1: the line of the selection's start
  std::string GetLine(int nIndex) const;     // without its break; empty for a line not there

  // Embedded objects, in text order.
  long GetObjectCount() const;
  // Fills *pObject (whose cbStruct must be sizeof(REOBJECT)) for object iob.
  BOOL GetObject(long iob, REOBJECT* pObject) const;
  // Replaces the selection with an object given as one complete RTF group ("{\object ...}",
  // "{\pict ...}", "{\*\shppict ...}", "{\shp ...}"); refuses anything else.
  BOOL InsertObject(const std::string& strRtfGroup, DWORD dvaspect = DVASPECT_CONTENT);

  const richtext::RichTextDocument& GetDocument() const { return m_Document; }

 private:
  richtext::RichTextDocument ParseStreamData(int nFormat, const std::string& strData) const;
  std::string FormatStreamData(int nFormat) const;
  void ReplaceSelection(const richtext::RichTextDocument& docNew);
  void UpdateInsertionFormat();
  std::size_t SelMin() const { return m_nSelMin; }
  std::size_t SelMax() const { return m_nSelMax; }

  richtext::RichTextDocument m_Document;
  std::size_t m_nSelMin = 0;
  std::size_t m_nSelMax = 0;
  richtext::CharFormat m_cfInsertion;  // format of the next inserted text
  richtext::CharFormat m_cfDefault;    // format of text in an empty control
  BOOL m_bSysBackground = TRUE;
  COLORREF m_crBackground = kRichEditSystemBackground;  // valid when !m_bSysBackground
  BOOL m_bReadOnly = FALSE;
};
