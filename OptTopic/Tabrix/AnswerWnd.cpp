// CAnswerWnd: its children, their layout, the countdowns, the buttons and the end of the run.
#include "OptTopic/Tabrix/AnswerWnd.h"

#include <new>

#include "OptTopic/ComFile/OptData.h"
#include "OptTopic/Tabrix/AnswerLayout.h"
#include "OptTopic/Tabrix/ExcelConnection.h"
#include "OptTopic/Tabrix/Operation.h"
#include "platform/win/clock.h"
#include "platform/win/metrics.h"
#include "platform/win/user.h"

namespace {

constexpr UINT kTimerPeriodMs = 1000;
constexpr UINT kInfoBarId = 0xFFFF;
constexpr RECT kNoRect{0, 0, 0, 0};
constexpr int kTopmostTicks = 2;

// The countdowns' state exists once for the module: later windows count from the same t0.
struct CCountdownState {
  bool bHaveT0 = false;
  DWORD dwT0 = 0;  // seconds on the platform clock; valid when bHaveT0
  int nTicks = 0;
  bool bBusy = false;
};
CCountdownState g_Countdown;

DWORD NowSeconds() { return static_cast<DWORD>(CurrentClock().NowMs() / 1000); }

HFONT GuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The full-screen client area, read once.
const SIZE& FullScreen() {
  static const SIZE size{GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
  return size;
}

BOOL CreateButton(CButton& button, LPCSTR caption, DWORD visible, CWnd* parent, UINT id) {
  if (!button.Create(caption, WS_CHILD | visible | BS_PUSHBUTTON, kNoRect, parent, id)) {
    return FALSE;
  }
  button.SetFont(GuiFont());
  return TRUE;
}

}  // namespace

CAnswerWnd::~CAnswerWnd() {
  if (m_hWnd != nullptr) DestroyWindow();
}

void CAnswerWnd::SetWorkspace(COperation* operation, CExcelConnection* excel) {
  m_pOperation = operation;
  m_pExcel = excel;
}

LPCSTR CAnswerWnd::ClassName() { return AfxRegisterWndClass(CS_GLOBALCLASS); }

void CAnswerWnd::ResetTimerState() { g_Countdown = CCountdownState{}; }

BOOL CAnswerWnd::OpenQuestion(LPCSTR questionFile, LPCSTR operationDir) {
  m_InfoBar.SetFolder(operationDir);
  if (m_pOperation == nullptr || m_pView == nullptr) return FALSE;
  if (!m_pOperation->StartTest(questionFile, operationDir, &m_pView->GetRichEditCtrl())) {
    return FALSE;
  }
  m_pView->ParseFolderLine();
  return TRUE;
}

void CAnswerWnd::EndAndRelease() {
  if (m_pOperation != nullptr) m_pOperation->EndTest();
  if (m_pExcel != nullptr) m_pExcel->ReleaseExcel(m_hExcelWnd, TRUE);
}

LRESULT CAnswerWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate(wParam, lParam);
    case WM_SIZE:
      OnSize(LOWORD(static_cast<std::uintptr_t>(lParam)),
             HIWORD(static_cast<std::uintptr_t>(lParam)));
      return 0;
    case WM_PAINT:
      // The face colour fills the client area; headless there is nothing to fill.
      return 0;
    case WM_WINDOWPOSCHANGING:
      OnWindowPosChanging(*reinterpret_cast<WINDOWPOS*>(lParam));
      return CWnd::WindowProc(msg, wParam, lParam);
    case WM_TIMER:
      if (g_Countdown.bBusy) return 0;
      OnTimer();
      return CWnd::WindowProc(msg, wParam, lParam);
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_OPTNOTIFY:
      ::PostMessageA(m_hHostWnd, WM_HOST_NOTIFY, wParam, lParam);
      return 0;
    case WM_CLOSE:
      EndAndRelease();
      return CWnd::WindowProc(msg, wParam, lParam);
    case WM_DESTROY: {
      const LRESULT result = CWnd::WindowProc(msg, wParam, lParam);
      KillTimer(ID_ANSWER_TIMER);
      return result;
    }
    default:
      return CWnd::WindowProc(msg, wParam, lParam);
  }
}

void CAnswerWnd::PostNcDestroy() {
  // The view deleted itself (and the document) with its window.
  m_pView = nullptr;
  m_pDoc = nullptr;
}

LRESULT CAnswerWnd::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (CWnd::WindowProc(WM_CREATE, wParam, lParam) == -1) return -1;
  if (!CreateView()) return -1;
  if (!m_InfoBar.Create(this, kInfoBarId) || !CreateButtons()) return -1;
  if (m_pOperation != nullptr) m_pOperation->m_hNotifyWnd = m_hWnd;
  SetTimer(ID_ANSWER_TIMER, kTimerPeriodMs);
  return 0;
}

BOOL CAnswerWnd::CreateView() {
  auto* view = new CMyRichEditView;
  view->m_bViewer = TRUE;
  if (!view->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, kNoRect, this,
                    ID_ANSWER_VIEW)) {
    return FALSE;  // the view deleted itself with its refused window
  }
  m_pView = view;
  m_pView->SetFont(GuiFont());
  m_pView->GetRichEditCtrl().SetReadOnly(TRUE);
  m_pDoc = new (std::nothrow) CMyTestDoc;
  if (m_pDoc == nullptr) return FALSE;
  m_pView->AttachDocument(m_pDoc);
  return TRUE;
}

BOOL CAnswerWnd::CreateButtons() {
  return CreateButton(m_btnFinish, "完成", WS_VISIBLE, this, ID_ANSWER_FINISH) &&
         CreateButton(m_btnGrade, "评分", m_bAllowGrading ? WS_VISIBLE : 0, this,
                      ID_ANSWER_GRADE) &&
         CreateButton(m_btnRedo, "重做", WS_VISIBLE, this, ID_ANSWER_REDO);
}

void CAnswerWnd::OnSize(int width, int height) {
  if (width == 0 || height == 0) return;
  const CAnswerLayout layout = AnswerLayout(width, height, m_bAllowGrading);
  if (m_pView != nullptr) m_pView->MoveWindow(layout.rcView);
  m_btnFinish.MoveWindow(layout.rcFinish);
  m_btnRedo.MoveWindow(layout.rcRedo);
  if (m_bAllowGrading) m_btnGrade.MoveWindow(layout.rcGrade);
  m_InfoBar.MoveWindow(layout.rcInfoBar);
  for (CButton* button : {&m_btnFinish, &m_btnRedo, &m_btnGrade}) button->RedrawNow();
}

void CAnswerWnd::OnTimer() {
  g_Countdown.bBusy = true;
  if (!g_Countdown.bHaveT0) {
    g_Countdown.dwT0 = NowSeconds();
    g_Countdown.bHaveT0 = true;
  }
  const DWORD elapsed = NowSeconds() - g_Countdown.dwT0;
  m_InfoBar.SetTimes(CountdownText(m_nQuestionTime, elapsed, m_bAllowGrading),
                     CountdownText(m_nExamTime, elapsed, m_bAllowGrading));
  g_Countdown.bBusy = false;
  if (g_Countdown.nTicks++ < kTopmostTicks) {
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
}

void CAnswerWnd::OnWindowPosChanging(WINDOWPOS& pos) const {
  KeepReachable(pos, FullScreen().cx, FullScreen().cy);
}

void CAnswerWnd::OnCommand(UINT id) {
  switch (id) {
    case ID_ANSWER_FINISH:
      SendMessage(WM_CLOSE);
      break;
    case ID_ANSWER_GRADE:
      // Without the host's leave there is no grade button, and no grading by a stray command.
      if (m_bAllowGrading) Grade();
      break;
    case ID_ANSWER_REDO:
      Redo();
      break;
    default:
      break;
  }
}

void CAnswerWnd::Grade() {
  if (m_pOperation == nullptr) return;
  CString report;
  m_pOperation->GradeTest(report);
  MessageBoxA(m_hWnd, report, "评分", MB_OK | MB_ICONINFORMATION);
}

void CAnswerWnd::Redo() {
  if (MessageBoxA(m_hWnd, "重考操作将还原你关于本题所有的操作，是否重考本题?", "提示",
                  MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  if (m_pOperation != nullptr && m_pView != nullptr) {
    m_pOperation->RedoTest(&m_pView->GetRichEditCtrl());
  }
}
