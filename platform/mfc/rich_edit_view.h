// CRichEditView: a child window that shows a rich edit control (the windowless CRichEditCtrl)
// and owns the document attached to it. Headless there is no font metrics: the view lays its
// text out in lines of kLineHeight pixels and characters of kCharWidth pixels, without
// wrapping or scrolling, which is what PosFromChar reports. A view is created with new and
// deletes itself (and its document) after its window is gone.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include <memory>

#include "platform/mfc/rich_edit_ctrl.h"
#include "platform/mfc/rich_edit_doc.h"
#include "platform/mfc/wnd.h"

constexpr DWORD ES_MULTILINE = 0x00000004;
constexpr DWORD ES_READONLY = 0x00000800;
// The selection by message, as a display places the caret where a person clicks: EM_GETSEL
// (wParam, lParam: DWORD* for the start and the end, either null; the result holds both in its
// words), EM_SETSEL (wParam the start, lParam the end; -1 the end of the text).
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
// The text with its formats by message, as a display shows them: EM_STREAMOUT (wParam the
// format, SF_RTF or SF_TEXT; lParam an EDITSTREAM*), the result the number of bytes written.
constexpr UINT EM_STREAMOUT = WM_USER + 74;

class CRichEditView : public CWnd {
 public:
  static constexpr int kLineHeight = 16;
  static constexpr int kCharWidth = 8;

  CRichEditView() = default;
  ~CRichEditView() override;

  // Creates the view window as a child of parent.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  CRichEditCtrl& GetRichEditCtrl() { return m_ctrl; }
  const CRichEditCtrl& GetRichEditCtrl() const { return m_ctrl; }

  // Attaches document, which the view owns from then on.
  void AttachDocument(CRichEditDoc* document) { m_pDocument.reset(document); }
  CRichEditDoc* GetDocument() const { return m_pDocument.get(); }

  // The client position of character cp (its top-left corner).
  POINT PosFromChar(long cp) const;

  // Inserts item's object at the selection, shown as the item's draw aspect.
  BOOL InsertItem(const CRichEditCntrItem& item);
  // Runs verb on embedded object index of the text. Headless an object has no server, so the
  // view only remembers it as the active object. FALSE for an index that is not there.
  virtual BOOL DoVerbOnObject(long index, LONG verb);
  long GetActiveObject() const { return m_nActiveObject; }  // -1: none
  LONG GetActiveVerb() const { return m_nActiveVerb; }      // valid when there is one

  // Whether the view deletes itself after its window is destroyed (true for views made with
  // new, as every view of the module is).
  bool m_bAutoDelete = true;

 protected:
  // WM_GETTEXT and WM_GETTEXTLENGTH answer with the control's plain text.
  // Typing (WM_CHAR): a character goes in at the selection, Enter starts a new paragraph,
  // backspace takes the character before the caret; nothing while the view is read-only. A
  // double-byte character arrives as its two bytes one after the other.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  CRichEditCtrl m_ctrl;
  std::unique_ptr<CRichEditDoc> m_pDocument;
  void TypeCharacter(WPARAM key);
  // The caret keys (left, right, home, end) and Delete, as an edit control takes them; false
  // for other keys.
  bool PressKey(WPARAM key);

  long m_nActiveObject = -1;
  char m_chLeadByte = 0;  // the first byte of a double-byte character, until its second comes
  LONG m_nActiveVerb = 0;
};
