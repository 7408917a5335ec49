// Which peer a window gets.
#include "platform/display/peer_kinds.h"

#include "platform/display/peer_controls.h"
#include "platform/display/peer_list_view.h"
#include "platform/display/peer_panes.h"
#include "platform/display/peer_text.h"
#include "platform/win/window.h"
#include "platform/win/window_styles.h"

namespace {

bool IsClass(const std::string& name, const char* wanted) {
  return QString::fromLatin1(name.c_str()).compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// A layered window shows what its owner composed for it, which the window manager never has:
// such a top-level window stands for a window another program draws (the office's main window).
bool StandsForForeignWindow(HWND hwnd) {
  return (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)) & WS_EX_LAYERED) != 0;
}

}  // namespace

std::unique_ptr<CPeer> MakePeer(HWND hwnd, bool topLevel) {
  const std::string name = ClassNameOf(hwnd);
  if (IsClass(name, "tooltips_class32")) return MakeToolTipPeer(hwnd);
  if (topLevel && StandsForForeignWindow(hwnd)) return MakeStandInPeer(hwnd);
  if (topLevel) return MakeTopLevelPeer(hwnd);
  if (IsClass(name, "Button")) return MakeButtonPeer(hwnd);
  if (IsClass(name, "Static")) return MakeStaticPeer(hwnd);
  if (IsClass(name, "Edit")) return MakeEditPeer(hwnd);
  if (IsClass(name, "ComboBox")) return MakeComboPeer(hwnd);
  if (IsClass(name, "ListBox")) return MakeCheckListPeer(hwnd);
  if (IsClass(name, "SysListView32")) return MakeListViewPeer(hwnd);
  if (IsClass(name, "msctls_updown32")) return MakeSpinPeer(hwnd);
  return MakePanePeer(hwnd, true);
}
