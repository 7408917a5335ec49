// CStatic: creation as a "Static" child.
#include "platform/mfc/static_ctrl.h"

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                     DWORD exStyle) {
  return CreateEx(exStyle, "Static", text, style, rect,
                  parent != nullptr ? parent->m_hWnd : nullptr, id);
}
