// Stand-in of the description view for builds without the real one (see ../../README.md):
// the editor operations the tool windows call, with numbered items and red placeholders.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/mfc/rich_edit_view.h"

class CMyTestDoc : public CRichEditDoc {};

class CMyRichEditView : public CRichEditView {
 public:
  // Removes all text.
  void ClearText();
  // Appends text as the next numbered item in black; placeholders are then coloured red.
  void AppendNumberedItem(LPCSTR text);
  // Asks the user for a font and applies its colour and boldness to the selection.
  void ChooseFont();
  // Asks the user for an object and inserts it at the selection.
  void InsertSampleObject();

  BOOL m_bViewer = FALSE;
};
