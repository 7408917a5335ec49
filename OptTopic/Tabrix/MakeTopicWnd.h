// CMakeTopicWnd: the authoring window "Excel出题工具", docked as a strip along the top of the
// spreadsheet's main window. It holds the category combo and sub-item list, the operation list
// with its weights, the description editor, the command bar, the flat buttons and the message
// line; it is the workspace's notify window while it exists and hands the workspace's host
// events on to the host. One module-wide object (Module.cpp), reused by every authoring run.
#pragma once

#include "OptTopic/Tabrix/ActionBar.h"
#include "OptTopic/Tabrix/CategoryCombo.h"
#include "OptTopic/Tabrix/FlatButton.h"
#include "OptTopic/Tabrix/HelpTip.h"
#include "OptTopic/Tabrix/HintLabel.h"
#include "OptTopic/Tabrix/MakeTopicLayout.h"
#include "OptTopic/Tabrix/MyRichEditView.h"
#include "OptTopic/Tabrix/OptListCtrl.h"
#include "OptTopic/Tabrix/SubItemList.h"

class CExcelConnection;
class COperation;
class COptCatalog;

constexpr UINT WM_TOOL_DOCK = 1948;  // Panefit: the spreadsheet moved (3) or was sized (5)

// Control ids and commands of the authoring window.
constexpr UINT MAKETOPIC_ACTIONBAR = 453;  // also "添加操作"
constexpr UINT MAKETOPIC_CANCEL = 454;
constexpr UINT MAKETOPIC_SAVE = 455;
constexpr UINT MAKETOPIC_TEST = 456;
constexpr UINT MAKETOPIC_EXIT = 457;
constexpr UINT MAKETOPIC_FONT = 463;
constexpr UINT MAKETOPIC_SAMPLE = 464;
constexpr UINT MAKETOPIC_HELP = 465;
constexpr UINT MAKETOPIC_DESCRIPTION = 23;

// The entry points of the docking library (called with the callee removing the arguments on
// the original platform; a plain call here).
using PFN_PANEFIT_INIT = BOOL (*)(HWND excelWnd, HWND toolWnd, HMODULE library);
using PFN_PANEFIT_FREE = void (*)();

class CMakeTopicWnd : public CWnd {
 public:
  CMakeTopicWnd();
  ~CMakeTopicWnd() override;

  // The workspace, spreadsheet connection and catalogue the window works with; not owned.
  void SetWorkspace(COperation* operation, CExcelConnection* excel, const COptCatalog* catalog);
  // Creates the window owned by the spreadsheet's main window (m_hExcelWnd), with an empty
  // rectangle: it gets its place from docking. FALSE when the window cannot be made.
  BOOL CreateAuthoringWindow();
  // What closing does after the save question: lets the spreadsheet go (closing its workbooks
  // and quitting it while its main window is there).
  void ReleaseExcel();

  CMyRichEditView* GetDescriptionView() const { return m_pView; }
  CCategoryCombo& GetCategoryCombo() { return m_CategoryCombo; }
  CSubItemList& GetSubItemList() { return m_SubItemList; }
  COptListCtrl& GetOptList() { return m_OptList; }
  CActionBar& GetActionBar() { return m_ActionBar; }
  CHintLabel& GetHintLabel() { return m_HintLabel; }
  CHelpTip& GetHelpTip() { return m_HelpTip; }
  BOOL IsDocked() const { return m_bDocked; }
  float GetSplitRatio() const { return m_fSplitRatio; }
  const RECT& GetSplitterRect() const { return m_rcSplitter; }
  const RECT& GetFloatingRect() const { return m_rcFloating; }
  BOOL IsDragging() const { return m_bDragging; }
  // The two paths of the last test run, one after the other, each zero-terminated.
  static const char* TestBuffer();

  HWND m_hHostWnd = nullptr;   // set by SetTQ / EditDatFile
  HWND m_hExcelWnd = nullptr;  // the spreadsheet's main window when the window was made

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // Window life (MakeTopicWnd.cpp).
  LRESULT OnCreate(LPARAM lParam);
  BOOL CreateChildren();
  BOOL CreateDescription();
  void AttachPanefit();
  void OnDestroy(WPARAM wParam, LPARAM lParam);
  void OnClose();
  // Layout, docking and the splitter (MakeTopicDock.cpp).
  void Layout();
  void OnToolDock(WPARAM wParam);
  void ToggleDocking();
  void ApplyDock(const CDockPlace& place);
  LRESULT OnNcLButtonDown(WPARAM wParam, LPARAM lParam);
  void OnLButtonDown(POINT point);
  void OnMouseMove(POINT point);
  void OnLButtonUp();
  // Commands and the workspace's messages (MakeTopicCommands.cpp).
  void OnCommand(UINT id);
  void OnCategoryChosen();
  void ResetCategory();
  void OnAdd();
  void OnCancel();
  void OnEdit();
  void OnDelete();
  BOOL OnSave(BOOL notify);
  void OnTestRun();
  void OnHelpFile();
  void OnShowHelpTip(UINT id);
  void OnOptItem(WPARAM wParam, LPARAM lParam);
  void OnOptStored(WPARAM wParam);

  CMyTestDoc* m_pDoc = nullptr;        // valid while the window exists; owned by the view
  CMyRichEditView* m_pView = nullptr;  // valid while the window exists; deletes itself
  CSubItemList m_SubItemList;
  CCategoryCombo m_CategoryCombo;
  COptListCtrl m_OptList;
  CActionBar m_ActionBar;
  CHintLabel m_HintLabel;
  CFlatButton m_FontButton;
  CFlatButton m_SampleButton;
  CFlatButton m_HelpButton;
  CHelpTip m_HelpTip;
  BOOL m_bDocked = TRUE;
  float m_fSplitRatio = 0.5f;
  COLORREF m_crBackground;
  HMODULE m_hPanefit = nullptr;
  PFN_PANEFIT_INIT m_pfnInit = nullptr;
  PFN_PANEFIT_FREE m_pfnFree = nullptr;
  RECT m_rcFloating{40, 64, 600, 224};  // screen coordinates
  BOOL m_bDragging = FALSE;
  RECT m_rcSplitter{};  // client coordinates

  COperation* m_pOperation = nullptr;
  CExcelConnection* m_pExcel = nullptr;
  const COptCatalog* m_pCatalog = nullptr;
};
