// The Qt application, the peer table and its walk over the window tree.
#include "platform/display/qt_display.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <stdexcept>

#include "platform/display/display_probe.h"
#include "platform/display/peer_kinds.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"
#include "platform/win/window_focus.h"
#include "platform/win/window_pos.h"

namespace {

int g_nArgc = 1;
char g_szProgram[] = "examhost";
char* g_rgArgv[] = {g_szProgram, nullptr};

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

void AdoptScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  SCREENCONFIG config = GetScreenConfig();
  config.cxScreen = screen->geometry().width();
  config.cyScreen = screen->geometry().height();
  SetScreenConfig(config);
}

}  // namespace

bool DisplayAvailable() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

CQtDisplay::CQtDisplay() {
  if (!DisplayAvailable()) throw std::runtime_error("no display: DISPLAY is not set");
  // A platform the person chose (QT_QPA_PLATFORM) is theirs; otherwise only one that answers,
  // as Qt ends the process on a display it cannot open.
  if (!IsSet("QT_QPA_PLATFORM")) {
    const std::string platform = UsablePlatform();
    if (platform.empty()) {
      throw std::runtime_error("the display named by DISPLAY or WAYLAND_DISPLAY cannot be opened");
    }
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  }
  m_pApp = std::make_unique<QApplication>(g_nArgc, g_rgArgv);
  QApplication::setQuitOnLastWindowClosed(false);
  AdoptScreenSize();
  // A person's click into a peer moves the window manager's focus there (WM_KILLFOCUS and
  // WM_SETFOCUS reach the windows), as it moves the display's.
  QObject::connect(m_pApp.get(), &QApplication::focusChanged, [this](QWidget*, QWidget* now) {
    HWND hwnd = WindowOf(now);
    if (hwnd != nullptr && GetFocus() != hwnd && IsWindow(hwnd)) SetFocus(hwnd);
  });
}

CQtDisplay::~CQtDisplay() {
  if (CurrentDisplayHook() == this) SetDisplayHook(nullptr);
  m_mapPeers.clear();
}

void CQtDisplay::ServeEvents() {
  // A Qt event may send messages whose handling waits in a loop again: one turn at a time.
  if (m_bServing) return;
  struct CServing {
    bool& m_bFlag;
    explicit CServing(bool& flag) : m_bFlag(flag) { m_bFlag = true; }
    ~CServing() { m_bFlag = false; }
  } serving(m_bServing);
  Sync();
  QApplication::processEvents();
  Sync();
}

void CQtDisplay::Sync() {
  std::map<HWND, std::unique_ptr<CPeer>> kept;
  std::vector<HWND> order;
  const DWORD thread = GetCurrentThreadId();
  for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top != nullptr;
       top = GetWindow(top, GW_HWNDNEXT)) {
    // Asking another thread's windows would wait for that thread: they get no peers.
    if (GetWindowThreadProcessId(top, nullptr) != thread) continue;
    SyncTree(top, nullptr, kept);
    if (IsWindowVisible(top)) order.push_back(top);
  }
  // What is left names windows that are gone; children go before their parents' widgets.
  m_mapPeers.swap(kept);
  kept.clear();
  StackTopLevel(order);
  if (HWND focus = GetFocus(); focus != nullptr && WindowOf(QApplication::focusWidget()) != focus) {
    QWidget* widget = PeerWidget(focus);
    if (widget != nullptr && widget->isVisible()) widget->setFocus();
  }
}

void CQtDisplay::SyncTree(HWND hwnd, QWidget* parent,
                          std::map<HWND, std::unique_ptr<CPeer>>& kept) {
  auto found = m_mapPeers.find(hwnd);
  std::unique_ptr<CPeer> peer;
  if (found != m_mapPeers.end() && found->second->Widget() != nullptr) {
    peer = std::move(found->second);
    m_mapPeers.erase(found);
  } else {
    peer = MakePeer(hwnd, parent == nullptr);
  }
  peer->Update(parent);
  QWidget* widget = peer->Widget();
  kept[hwnd] = std::move(peer);
  for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    SyncTree(child, widget, kept);
  }
}

void CQtDisplay::StackTopLevel(const std::vector<HWND>& order) {
  if (order == m_vecStacked) return;
  m_vecStacked = order;
  // order runs top first: raising from the bottom up leaves the first on top.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (QWidget* widget = PeerWidget(*it)) widget->raise();
  }
}

HWND CQtDisplay::WindowOf(const QWidget* widget) const {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    for (const auto& [hwnd, peer] : m_mapPeers) {
      if (peer->Widget() == widget) return hwnd;
    }
  }
  return nullptr;
}

QWidget* CQtDisplay::PeerWidget(HWND hwnd) const {
  auto found = m_mapPeers.find(hwnd);
  return found != m_mapPeers.end() ? found->second->Widget() : nullptr;
}

std::vector<PEERVIEW> CQtDisplay::PeersOf(HWND top) const {
  std::vector<PEERVIEW> out;
  CollectPeers(top, top, 1, out);
  return out;
}

void CQtDisplay::CollectPeers(HWND top, HWND parent, int depth, std::vector<PEERVIEW>& out) const {
  QWidget* topWidget = PeerWidget(top);
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    auto found = m_mapPeers.find(child);
    if (found == m_mapPeers.end() || found->second->Widget() == nullptr || topWidget == nullptr) {
      continue;
    }
    const QWidget* widget = found->second->Widget();
    PEERVIEW view;
    view.hwnd = child;
    view.depth = depth;
    view.rect = QRect(widget->mapTo(topWidget, QPoint(0, 0)), widget->size());
    view.text = found->second->ShownText();
    view.visible = widget->isVisibleTo(topWidget) && topWidget->isVisible();
    out.push_back(view);
    CollectPeers(top, child, depth + 1, out);
  }
}

CScopedDisplay::CScopedDisplay(CQtDisplay& display) { SetDisplayHook(&display); }

CScopedDisplay::~CScopedDisplay() { SetDisplayHook(nullptr); }
