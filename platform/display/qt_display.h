// The display: a Qt application whose windows mirror the window manager's. Installed, it is
// served by the thread's message loop (display_hook.h): each turn handles Qt's events and then
// brings the peers up to date (new windows get a peer, gone ones lose it). Everything runs on
// the thread that made the display; it shows the windows of that thread only.
#pragma once

#include <QRect>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/peer.h"
#include "platform/win/display_hook.h"

class QApplication;

// One peer as the display shows it, for checking a window against its peer.
struct PEERVIEW {
  HWND hwnd = nullptr;
  int depth = 0;     // 1 for a child of the top-level window
  QRect rect;        // in the top-level window's client coordinates
  std::string text;  // GBK
  bool visible = false;
};

class CQtDisplay : public IDisplayHook {
 public:
  // Starts Qt on the display named by the environment; throws std::runtime_error when none is
  // named or it cannot be opened (UsablePlatform). The screen's size becomes the window
  // manager's screen.
  CQtDisplay();
  ~CQtDisplay() override;
  CQtDisplay(const CQtDisplay&) = delete;
  CQtDisplay& operator=(const CQtDisplay&) = delete;

  void ServeEvents() override;
  // Brings every peer up to date with its window now.
  void Sync();
  // The widget that shows hwnd, or null.
  QWidget* PeerWidget(HWND hwnd) const;
  // The window whose peer is widget or holds it, or null.
  HWND WindowOf(const QWidget* widget) const;
  // The peers under top-level window top, depth first as the window tree.
  std::vector<PEERVIEW> PeersOf(HWND top) const;

 private:
  void SyncTree(HWND hwnd, QWidget* parent, std::map<HWND, std::unique_ptr<CPeer>>& kept);
  // Stacks the top-level peers as the window manager orders the visible windows (top first).
  void StackTopLevel(const std::vector<HWND>& order);
  void CollectPeers(HWND top, HWND parent, int depth, std::vector<PEERVIEW>& out) const;

  std::unique_ptr<QApplication> m_pApp;
  std::map<HWND, std::unique_ptr<CPeer>> m_mapPeers;
  std::vector<HWND> m_vecStacked;
  bool m_bServing = false;
};

// Whether the environment names a display (DISPLAY or WAYLAND_DISPLAY set and not empty).
bool DisplayAvailable();

// Installs a display for the lifetime of the object (SetDisplayHook), then removes it.
class CScopedDisplay {
 public:
  explicit CScopedDisplay(CQtDisplay& display);
  ~CScopedDisplay();
  CScopedDisplay(const CScopedDisplay&) = delete;
  CScopedDisplay& operator=(const CScopedDisplay&) = delete;
};
