// CAnswerInfoBar: its statics, their texts and their places.
#include "OptTopic/Tabrix/AnswerInfoBar.h"

#include "OptTopic/Tabrix/AnswerLayout.h"

namespace {

// Shows two remaining times and a working folder in three static controls. The statics are created
// with the bar but without a size; they get their places when WM_SIZE arrives and InfoBarLayout
// computes rectangles from the new width. Later calls to SetTimes and SetFolder replace the texts,
// label included.
constexpr UINT kStaticId = 0xFFFF;
constexpr RECT kNoRect{0, 0, 0, 0};

BOOL CreateStatic(CStatic& stc, LPCSTR text, DWORD align, CWnd* parent) {
  if (!stc.Create(text, WS_CHILD | WS_VISIBLE | align, kNoRect, parent, kStaticId,
                  WS_EX_STATICEDGE)) {
    return FALSE;
  }
  stc.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  return TRUE;
}

}  // namespace

BOOL CAnswerInfoBar::Create(CWnd* parent, UINT id) {
  return CWnd::Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, kNoRect, parent, id);
}

void CAnswerInfoBar::SetTimes(LPCSTR questionText, LPCSTR examText) {
  // Times that arrive without a live window are dropped, not stored; the caller has to send them
  // again.
  if (m_hWnd == nullptr || !IsWindow(m_hWnd)) return;
  m_stcQuestion.SetWindowText(CString("本题剩余时间: ") + questionText);
  m_stcExam.SetWindowText(CString("考试剩余时间: ") + examText);
}

void CAnswerInfoBar::SetFolder(LPCSTR folder) {
  // The folder text is kept even when the static does not exist yet, and OnCreate shows it then.
  m_strFolder = CString("操作目录: ") + folder;
  if (m_stcFolder.m_hWnd != nullptr) m_stcFolder.SetWindowText(m_strFolder);
}

LRESULT CAnswerInfoBar::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate(wParam, lParam);
    case WM_SIZE:
      // The low word of lParam is the new client width; the height plays no part in the layout.
      OnSize(LOWORD(static_cast<std::uintptr_t>(lParam)));
      return 0;
    case WM_PAINT:
      // The face colour fills the bar; headless there is nothing to fill.
      return 0;
    default:
      return CWnd::WindowProc(msg, wParam, lParam);
  }
}

LRESULT CAnswerInfoBar::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (CWnd::WindowProc(WM_CREATE, wParam, lParam) == -1) return -1;
  if (!CreateStatic(m_stcQuestion, "本题剩余时间:", SS_CENTER, this) ||
      !CreateStatic(m_stcExam, "考试剩余时间:", SS_CENTER, this) ||
      !CreateStatic(m_stcFolder, "操作目录:", SS_LEFTNOWORDWRAP, this)) {
    return -1;
  }
  m_stcFolder.SetWindowText(m_strFolder);
  return 0;
}

void CAnswerInfoBar::OnSize(int width) {
  const CInfoBarLayout layout = InfoBarLayout(width);
  m_stcQuestion.MoveWindow(layout.rcQuestion);
  m_stcExam.MoveWindow(layout.rcExam);
  m_stcFolder.MoveWindow(layout.rcFolder);
}
