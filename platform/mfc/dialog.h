// CDialog: a modal dialog. Headless a dialog has no window of its own: a derived dialog puts
// its question to the current user (platform/win/user.h) in DoModal and keeps the answer in
// its members, as data exchange would after OK.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include "platform/mfc/wnd.h"
#include "platform/win/user.h"

class CDialog : public CWnd {
 public:
  // nIDTemplate names the dialog's resource; owner may be null.
  explicit CDialog(UINT nIDTemplate, CWnd* owner = nullptr)
      : m_nIDTemplate(nIDTemplate), m_pOwner(owner) {}

  // IDOK or IDCANCEL. The base dialog asks nothing and is cancelled.
  virtual int DoModal() { return IDCANCEL; }
  UINT GetTemplateId() const { return m_nIDTemplate; }

 protected:
  HWND OwnerHandle() const { return m_pOwner != nullptr ? m_pOwner->m_hWnd : nullptr; }

 private:
  UINT m_nIDTemplate;
  CWnd* m_pOwner;
};
