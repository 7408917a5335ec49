// A peer: the Qt widget that shows one window of the window manager. The window stays the one
// source of truth; Update copies its state (geometry, visibility, enabled state, text and the
// control's own content) onto the widget, and what a person does on the widget reaches the
// window as the messages its control would send. Peers are made by MakePeer (peer_kinds.h).
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <string>

#include "platform/win/win_types.h"

class CPeer {
 public:
  CPeer(HWND hwnd, QWidget* widget);
  virtual ~CPeer();
  CPeer(const CPeer&) = delete;
  CPeer& operator=(const CPeer&) = delete;

  HWND Window() const { return m_hWnd; }
  // Null once Qt has deleted the widget with its parent.
  QWidget* Widget() const { return m_pWidget; }

  // Copies the window's state onto the widget; parent is the widget of the parent window's
  // peer (null for a top-level window).
  void Update(QWidget* parent);
  // The text the widget shows, in the window manager's terms (GBK; paragraphs as CR LF).
  virtual std::string ShownText() const;

 protected:
  // The window's text changed to text (GBK); shows it.
  virtual void ShowText(const std::string& text);
  // Copies what the control keeps beyond its text (items, selection, checks).
  virtual void UpdateContent() {}
  // The widget's rectangle: the window's, in its parent's client coordinates.
  virtual QRect WantedGeometry() const;
  // Whether the widget shows: as the window does (WS_VISIBLE).
  virtual bool WantedVisible() const;

  const std::string& LastText() const { return m_strText; }

 private:
  HWND m_hWnd;
  QPointer<QWidget> m_pWidget;
  std::string m_strText;
  bool m_bTextKnown = false;
};
