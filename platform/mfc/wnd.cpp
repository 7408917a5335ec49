// CWnd: the handle map, the procedure that hands messages to the objects, creation with
// binding or subclassing, and the thin wrappers of the window-manager calls.
#include "platform/mfc/wnd.h"

#include <map>
#include <string>

#include "platform/win/timer.h"
#include "platform/win/window_focus.h"

namespace {

// Windows and their objects. The module's windows live on the host's one user-interface
// thread, so the map needs no lock. It is never destroyed: module-wide window objects are
// destroyed at unload and still look themselves up then.
std::map<HWND, CWnd*>& HandleMap() {
  static auto* map = new std::map<HWND, CWnd*>;
  return *map;
}

// Registers name for the object procedure. A class of that name left by an earlier load of the
// module (whose procedure is gone with it) is replaced.
bool RegisterObjectClass(const std::string& name, UINT classStyle, WNDPROC proc) {
  WNDCLASSA existing{};
  if (GetClassInfoA(nullptr, name.c_str(), &existing)) {
    if (existing.lpfnWndProc == proc) return true;
    UnregisterClassA(name.c_str(), nullptr);
  }
  WNDCLASSA wc{};
  wc.style = classStyle;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name.c_str();
  return RegisterClassA(&wc) != 0;
}

// The object whose window is being created, until its first message binds it.
thread_local CWnd* t_pWndInit = nullptr;

}  // namespace

CWnd::~CWnd() {
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
    // The object goes first: the window's last messages must not reach it any more.
    HWND hwnd = Detach();
    ::DestroyWindow(hwnd);
  } else if (m_hWnd != nullptr) {
    Detach();
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  auto it = HandleMap().find(hwnd);
  return it == HandleMap().end() ? nullptr : it->second;
}

BOOL CWnd::Attach(HWND hwnd) {
  if (hwnd == nullptr || m_hWnd != nullptr || FromHandlePermanent(hwnd) != nullptr) return FALSE;
  m_hWnd = hwnd;
  HandleMap()[hwnd] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd != nullptr) {
    HandleMap().erase(hwnd);
    if (m_bSubclassed && ::IsWindow(hwnd)) {
      ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
  }
  m_hWnd = nullptr;
  m_pfnSuper = DefWindowProcA;
  m_bSubclassed = false;
  return hwnd;
}

LRESULT CWnd::StandardWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FromHandlePermanent(hwnd);
  if (wnd == nullptr && t_pWndInit != nullptr) {
    wnd = t_pWndInit;
    t_pWndInit = nullptr;
    wnd->Attach(hwnd);
  }
  if (wnd == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  LRESULT reflected = 0;
  if (ReflectToSender(msg, wParam, lParam, &reflected)) return reflected;
  const LRESULT result = wnd->WindowProc(msg, wParam, lParam);
  if (msg == WM_NCDESTROY && wnd->m_hWnd == hwnd) {
    wnd->Detach();
    wnd->PostNcDestroy();
  }
  return result;
}

BOOL CWnd::ReflectToSender(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  HWND sender = nullptr;
  if (msg == WM_COMMAND) sender = reinterpret_cast<HWND>(lParam);
  if (msg == WM_NOTIFY && lParam != 0) sender = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
  if (sender == nullptr) return FALSE;
  CWnd* control = FromHandlePermanent(sender);
  return control != nullptr && control->OnChildNotify(msg, wParam, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                    const RECT& rect, HWND parent, UINT id) {
  if (m_hWnd != nullptr) return FALSE;
  t_pWndInit = this;
  HWND hwnd =
      ::CreateWindowExA(exStyle, className, windowName, style, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, parent,
                        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
  t_pWndInit = nullptr;
  if (hwnd == nullptr) {
    // A refused WM_CREATE destroyed the window; the object is unbound by then.
    return FALSE;
  }
  if (m_hWnd == nullptr) {
    // A window of a predefined class: its procedure is the class's, so it is subclassed.
    Attach(hwnd);
    m_pfnSuper = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StandardWndProc)));
    m_bSubclassed = true;
  }
  return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id) {
  return CreateEx(0, className, windowName, style, rect,
                  parent != nullptr ? parent->m_hWnd : nullptr, id);
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return Default(msg, wParam, lParam);
}

LRESULT CWnd::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETFONT) m_hFont = reinterpret_cast<HFONT>(wParam);
  if (msg == WM_GETFONT) return reinterpret_cast<LRESULT>(m_hFont);
  return ::CallWindowProcA(m_pfnSuper, m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(m_hWnd, msg, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageA(m_hWnd, msg, wParam, lParam);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) const {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint) const {
  MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) const {
  return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
}

BOOL CWnd::ShowWindow(int command) const { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
BOOL CWnd::SetForegroundWindow() const { return ::SetForegroundWindow(m_hWnd); }
HWND CWnd::SetActiveWindow() const { return ::SetActiveWindow(m_hWnd); }
BOOL CWnd::BringWindowToTop() const { return ::BringWindowToTop(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) const { return ::EnableWindow(m_hWnd, enable); }

void CWnd::SetWindowText(LPCSTR text) const { ::SetWindowTextA(m_hWnd, text); }

CString CWnd::GetWindowText() const {
  const int length = ::GetWindowTextLengthA(m_hWnd);
  CString text;
  ::GetWindowTextA(m_hWnd, text.GetBuffer(length), length + 1);
  text.ReleaseBuffer();
  return text;
}

int CWnd::GetDlgCtrlID() const { return static_cast<int>(::GetWindowLongA(m_hWnd, GWL_ID)); }

CWnd* CWnd::GetParent() const { return FromHandlePermanent(::GetParent(m_hWnd)); }

void CWnd::Invalidate(BOOL) { m_bInvalid = m_hWnd != nullptr; }

void CWnd::UpdateWindow() {
  if (!m_bInvalid) return;
  m_bInvalid = false;
  SendMessage(WM_PAINT);
}

void CWnd::RedrawNow() {
  Invalidate(TRUE);
  UpdateWindow();
}

void CWnd::SetFont(HFONT font, BOOL redraw) {
  m_hFont = font;
  if (m_hWnd != nullptr) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) {
  return ::SetTimer(m_hWnd, id, elapseMs, nullptr);
}

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

LPCSTR AfxRegisterWndClass(UINT classStyle) {
  static std::map<UINT, std::string> names;
  auto it = names.find(classStyle);
  if (it != names.end()) return it->second.c_str();
  std::string name = "TabrixWnd:" + std::to_string(classStyle);
  if (!RegisterObjectClass(name, classStyle, &CWnd::StandardWndProc)) return nullptr;
  return names.emplace(classStyle, std::move(name)).first->second.c_str();
}
