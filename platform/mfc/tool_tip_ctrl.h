// CToolTipCtrl: the small popup that names a tool when the mouse rests on it. Tools are windows,
// each with its text. Headless nothing pops up: a mouse move relayed from a tool while the tip
// is active makes that tool's text the one shown, which tests and a display read (it is also
// the tip window's text).
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include <map>

#include "platform/mfc/wnd.h"

class CToolTipCtrl : public CWnd {
 public:
  // Creates the hidden tip owned by parent.
  BOOL Create(CWnd* parent);

  // Registers tool (the whole window) with text, or changes the text of a registered tool.
  BOOL AddTool(const CWnd* tool, LPCSTR text);
  void UpdateTipText(LPCSTR text, const CWnd* tool) { AddTool(tool, text); }
  CString GetToolText(const CWnd* tool) const;
  int GetToolCount() const { return static_cast<int>(m_tools.size()); }

  // An inactive tip shows nothing; deactivating hides what it shows.
  void Activate(BOOL active);
  // Hands the tip a mouse message of a tool: a move over a registered tool shows its text, a
  // button press hides it.
  void RelayEvent(const MSG* msg);
  // The text shown now, "" when nothing is.
  CString GetShownText() const;

 private:
  // Shows tool's text (null: none) and keeps the window text the shown text.
  void ShowTool(HWND tool);

  std::map<HWND, CString> m_tools;
  bool m_bActive = false;
  HWND m_hShownTool = nullptr;
};
