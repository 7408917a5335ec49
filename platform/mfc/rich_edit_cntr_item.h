// CRichEditCntrItem: an object embedded in a rich edit view's text, made from what the user
// chose in the object dialog. Headless there is no server to show an object, so running a
// verb only records it; the object enters the text as an RTF object group.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include <string>

#include "platform/mfc/rich_edit_ctrl_types.h"
#include "platform/win/user.h"

class CRichEditDoc;

constexpr LONG OLEIVERB_PRIMARY = 0;
constexpr LONG OLEIVERB_SHOW = -1;
constexpr LONG OLEIVERB_OPEN = -2;

class CRichEditCntrItem {
 public:
  explicit CRichEditCntrItem(CRichEditDoc* document) : m_pDocument(document) {}
  virtual ~CRichEditCntrItem() = default;

  // Makes the object choice names: a new object of a registered class, or the contents of an
  // existing file. FALSE, leaving the item empty, when neither can be had.
  BOOL CreateFromChoice(const OBJECTCHOICE& choice);
  // Runs verb on the object (OLEIVERB_OPEN: in its own window); headless it is only recorded.
  void DoVerb(LONG verb) {
    m_nLastVerb = verb;
    m_bVerbRun = true;
  }

  // The RTF group that embeds the object ("{\object ...}"), for CRichEditCtrl::InsertObject.
  std::string RtfGroup() const;
  DWORD GetDrawAspect() const { return m_choice.bAsIcon ? DVASPECT_ICON : DVASPECT_CONTENT; }
  const OBJECTCHOICE& Choice() const { return m_choice; }
  bool HasRunVerb() const { return m_bVerbRun; }
  LONG LastVerb() const { return m_nLastVerb; }  // valid when HasRunVerb()
  CRichEditDoc* GetDocument() const { return m_pDocument; }

 private:
  CRichEditDoc* m_pDocument;
  OBJECTCHOICE m_choice;
  bool m_bVerbRun = false;
  LONG m_nLastVerb = OLEIVERB_PRIMARY;
};
