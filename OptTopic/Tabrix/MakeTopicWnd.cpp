// CMakeTopicWnd: creation with its children and the docking library, the messages it serves,
// and closing with the save question and the release of the spreadsheet.
#include "OptTopic/Tabrix/MakeTopicWnd.h"

#include <new>

#include "OptTopic/Tabrix/ExcelConnection.h"
#include "OptTopic/Tabrix/Operation.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "OptTopic/Tabrix/Resources.h"
#include "platform/mfc/win_app.h"
#include "platform/win/library.h"
#include "platform/win/metrics.h"

namespace {

// Children start with no area and get their places from Layout.
constexpr RECT kNoRect{0, 0, 0, 0};
// Layout does not place the combo, so it needs its real rectangle at creation.
constexpr RECT kComboRect{1, 2, 118, 168};
constexpr UINT kSubItemListId = 1;
constexpr UINT kOptListId = 3;
constexpr UINT kHintLabelId = 0xFFFF;
constexpr WPARAM kIconBig = 1;

HFONT GuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

}  // namespace

CMakeTopicWnd::CMakeTopicWnd() : m_crBackground(GetSysColor(COLOR_BTNFACE)) {}

CMakeTopicWnd::~CMakeTopicWnd() = default;

// Must come before CreateAuthoringWindow: OnCreate refuses to go on without the workspace and the
// catalogue. The connection may be null; ReleaseExcel then does nothing.
void CMakeTopicWnd::SetWorkspace(COperation* operation, CExcelConnection* excel,
                                 const COptCatalog* catalog) {
  m_pOperation = operation;
  m_pExcel = excel;
  m_pCatalog = catalog;
}

BOOL CMakeTopicWnd::CreateAuthoringWindow() {
  // Every run starts docked, with nothing to cancel, whatever the last run left.
  m_bDocked = TRUE;
  m_bDragging = FALSE;
  LPCSTR className = AfxRegisterWndClass(CS_GLOBALCLASS);
  if (className == nullptr) return FALSE;
  // The handle of the spreadsheet must be set by now, as it becomes the owner. OnCreate runs
  // inside this call, so a child that cannot be made shows up here as FALSE.
  return CreateEx(0, className, "Excel出题工具",
                  WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, kNoRect, m_hExcelWnd, 0);
}

LRESULT CMakeTopicWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Means a position only for the mouse messages. The macros keep the sign, so a captured drag to
  // the left of the window gives a negative x.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_CREATE:
      return OnCreate(lParam);
    case WM_SIZE:
      CWnd::WindowProc(msg, wParam, lParam);
      Layout();
      return 0;
    case WM_MOVE:
      CWnd::WindowProc(msg, wParam, lParam);
      // Only floating moves are remembered; ToggleDocking returns the window to this rectangle.
      if (!m_bDocked) GetWindowRect(&m_rcFloating);
      return 0;
    case WM_PAINT:
      return 0;  // headless the background fill is not drawn
    case WM_LBUTTONDOWN:
      OnLButtonDown(point);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(point);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp();
      return 0;
    case WM_NCLBUTTONDOWN:
      return OnNcLButtonDown(wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
      if (wParam == static_cast<WPARAM>(HTCAPTION)) ToggleDocking();
      // Leaves the switch instead of returning, so the base class gets the double-click as well.
      break;
    case WM_TOOL_DOCK:
      OnToolDock(wParam);
      return 0;
    case WM_OPTITEM:
      OnOptItem(wParam, lParam);
      return 0;
    case WM_OPTSTORED:
      OnOptStored(wParam);
      return 0;
    case WM_OPTNOTIFY:
      // Sent, not posted: the workspace waits for the host and receives its answer as the result.
      return ::SendMessageA(m_hHostWnd, WM_USER + 1, wParam, lParam);
    case WM_COMMAND:
      // The notification code in the high word is dropped, so OnCommand goes by the id alone.
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY:
      OnDestroy(wParam, lParam);
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

// Returning -1 makes Windows give up the creation. The workspace is pointed at this window only
// after the children exist, since its messages work on them, and the docking library is attached
// last.
LRESULT CMakeTopicWnd::OnCreate(LPARAM lParam) {
  if (CWnd::WindowProc(WM_CREATE, 0, lParam) == -1) return -1;
  if (m_pOperation == nullptr || m_pCatalog == nullptr || !CreateChildren()) return -1;
  m_pOperation->m_hNotifyWnd = m_hWnd;
  SetHintLabel(&m_HintLabel);
  m_pOperation->SetHintSink([](COLORREF color, const CString& text) { ShowHint(color, text); });
  AttachPanefit();
  return 0;
}

// The first failure ends the method; OnCreate turns it into -1, and child windows made so far go
// down with their parent.
BOOL CMakeTopicWnd::CreateChildren() {
  if (!m_HelpTip.Create(this)) return FALSE;
  if (!m_CategoryCombo.Create(kComboRect, this, 0, *m_pCatalog)) return FALSE;
  if (!m_SubItemList.Create(kNoRect, this, kSubItemListId)) return FALSE;
  // The bar outlives a single run, so the caption and flag left by the last one are reset.
  // OnCancel depends on this caption.
  m_ActionBar.SetCancelCaption("取消添加");
  m_ActionBar.m_bCancelAvailable = FALSE;
  if (!m_ActionBar.Create("添加操作", kNoRect, this, MAKETOPIC_ACTIONBAR)) return FALSE;
  if (!m_OptList.Create(kNoRect, this, kOptListId)) return FALSE;
  if (!m_HintLabel.Create("请选择要添加的操作", kNoRect, this, kHintLabelId)) return FALSE;
  if (!CreateDescription()) return FALSE;
  struct CButtonLayout {
    // A reference, so the loop below works on the member buttons themselves and not on copies.
    CFlatButton& button;
    const char* text;
    UINT id;
    UINT icon;
  };
  CButtonLayout buttons[] = {{m_FontButton, "字体", MAKETOPIC_FONT, IDI_FONT},
                           {m_SampleButton, "示例对象", MAKETOPIC_SAMPLE, IDI_SAMPLE_OBJECT},
                           {m_HelpButton, "帮助", MAKETOPIC_HELP, IDI_HELP}};
  for (CButtonLayout& request : buttons) {
    if (!request.button.Create(request.text, kNoRect, this, request.id)) return FALSE;
    request.button.SetIcon(LoadModuleIcon(request.icon));
    request.button.SetFont(GuiFont());
  }
  for (CWnd* child : std::initializer_list<CWnd*>{&m_CategoryCombo, &m_SubItemList, &m_ActionBar,
                                                  &m_OptList, &m_HintLabel}) {
    child->SetFont(GuiFont());
  }
  return TRUE;
}

// Makes the editor and its document. Until Create succeeds the view is deleted by hand; afterwards
// it deletes itself with its window.
BOOL CMakeTopicWnd::CreateDescription() {
  auto* view = new (std::nothrow) CMyRichEditView;
  if (view == nullptr) return FALSE;
  view->m_bViewer = FALSE;
  if (!view->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, kNoRect, this,
                    MAKETOPIC_DESCRIPTION)) {
    delete view;
    return FALSE;
  }
  m_pView = view;
  m_pView->SetWindowText("试题描述");
  m_pView->SetFont(GuiFont());
  m_pDoc = new (std::nothrow) CMyTestDoc;
  // No delete here: the view already belongs to its window, which goes when the creation fails.
  if (m_pDoc == nullptr) return FALSE;
  m_pView->AttachDocument(m_pDoc);
  return TRUE;
}

void CMakeTopicWnd::AttachPanefit() {
  m_hPanefit = LoadLibraryA("Panefit.dll");
  if (m_hPanefit == nullptr) return;  // docking notifications are a comfort, not a need
  m_pfnInit = reinterpret_cast<PFN_PANEFIT_INIT>(GetProcAddress(m_hPanefit, "Init"));
  m_pfnFree = reinterpret_cast<PFN_PANEFIT_FREE>(GetProcAddress(m_hPanefit, "Free"));
  // Both entry points or none: OnDestroy takes a library handle that is not null as proof that
  // Free can be called.
  if (m_pfnInit == nullptr || m_pfnFree == nullptr) {
    FreeLibrary(m_hPanefit);
    m_hPanefit = nullptr;
    m_pfnInit = nullptr;
    m_pfnFree = nullptr;
    return;
  }
  m_pfnInit(m_hExcelWnd, m_hWnd, m_hPanefit);
  SendMessage(WM_SETICON, kIconBig, reinterpret_cast<LPARAM>(LoadModuleIcon(IDI_MAKETOPIC)));
}

void CMakeTopicWnd::OnDestroy(WPARAM wParam, LPARAM lParam) {
  CWnd::WindowProc(WM_DESTROY, wParam, lParam);
  // Cleared only if it still names this window, so a notify window set by another is left in
  // place.
  if (m_pOperation != nullptr && m_pOperation->m_hNotifyWnd == m_hWnd) {
    m_pOperation->m_hNotifyWnd = nullptr;
  }
  // View and document ended with the window. The commands test m_pView for null, so a stale
  // pointer here would pass their checks.
  m_pView = nullptr;
  m_pDoc = nullptr;
  if (m_hPanefit == nullptr) return;
  // Free takes back the watch on the spreadsheet, so nothing reports to a window that is gone.
  m_pfnFree();
  // Only after the call to Free, whose code lies in this library.
  FreeLibrary(m_hPanefit);
  m_hPanefit = nullptr;
  m_pfnInit = nullptr;
  m_pfnFree = nullptr;
}

// Asks about saving only while operations are recorded. Cancel returns before anything is
// released, so window and spreadsheet both stay.
void CMakeTopicWnd::OnClose() {
  if (m_pOperation != nullptr && m_pOperation->GetCount() != 0) {
    const int answer =
        AfxMessageBox("当前试题还没有保存，是现在否保存?", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) OnSave(TRUE);
  }
  ReleaseExcel();
  CWnd::WindowProc(WM_CLOSE, 0, 0);
}

void CMakeTopicWnd::ReleaseExcel() {
  if (m_pExcel != nullptr) m_pExcel->ReleaseExcel(m_hExcelWnd, FALSE);
}
