// CMyRichEditView: the question description in the tool windows. In the authoring window it is
// an editor (numbered operation items, fonts, sample objects); in the answering window a viewer
// whose first line names the candidate's operation folder, which a click opens, and whose
// objects shown as icons open on a click. CMyTestDoc is the document behind it; the
// description is never saved through it.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/mfc/rich_edit_view.h"

class CMyTestDoc : public CRichEditDoc {};

class CMyRichEditView : public CRichEditView {
 public:
  static constexpr int kMaxObjects = 16;

  // An embedded object of the text as the mouse finds it.
  struct CObjectEntry {
    DWORD dwAspect;  // DVASPECT_ICON: shown as an icon, opened by a click in the viewer
    RECT rect;       // client coordinates
  };

  // Releases the active item and removes all text.
  void ClearText();
  // Appends text as the next numbered item ("1) ", ..., "9) ", "A) ", ...) in black; every
  // placeholder for the teacher's own wording is then coloured red.
  void AppendNumberedItem(LPCSTR text);
  // Asks the user for a font and applies it to the selection; a cancel changes nothing.
  void ChooseFont();
  // Asks the user for an object and inserts it at the selection; nothing beyond 16 objects.
  void InsertSampleObject();
  // Reads the operation folder and the bottom of its clickable line from the first line.
  void ParseFolderLine();
  // Records where the embedded objects are (at most 16), bottoms of one line aligned.
  void BuildObjectTable();

  BOOL m_bViewer = FALSE;                      // set before creation: the read-only viewer
  CMyRichEditView* m_pSelf = nullptr;          // set in WM_CREATE
  CRichEditCntrItem* m_pActiveItem = nullptr;  // the item activated last, or null
  CObjectEntry m_Objects[kMaxObjects] = {};
  int m_nObjectCount = 0;
  CString m_strFolder;          // the operation folder, without its final "\"
  int m_nFolderLineBottom = 0;  // client y; 0 when there is no folder line

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  LRESULT ViewerMouse(UINT msg, WPARAM wParam, LPARAM lParam);
  void OnViewerClick(POINT pt);
  // The icon object under pt, or -1.
  int IconObjectAt(POINT pt) const;
  bool IsOnFolderLine(POINT pt) const;
  void OpenSelectedObject();
};
