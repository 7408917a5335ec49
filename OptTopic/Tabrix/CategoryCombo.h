// CCategoryCombo: the drop-down list of the catalogue's operation categories, item i holding
// the category code (i + 1) << 24, with a prompt over it while nothing is chosen. A choice
// reaches the authoring window as WM_COMMAND 433.
#pragma once

#include "OptTopic/Tabrix/PromptLabel.h"
#include "platform/mfc/combo_box.h"

class COptCatalog;

constexpr UINT MAKETOPIC_CATEGORY_CHOSEN = 433;
constexpr UINT MAKETOPIC_CATEGORY_HELP = 698;

class CCategoryCombo : public CComboBox {
 public:
  // Creates the combo (a predefined control, so what WM_CREATE would do happens here): the
  // prompt and the categories of catalog.
  BOOL Create(const RECT& rect, CWnd* parent, UINT id, const COptCatalog& catalog);

  // Selects the category of code's top byte (none for a code without one), hides the prompt
  // and tells the parent with WM_COMMAND 433.
  void SelectCategory(DWORD code);
  // Shows the prompt when nothing is selected.
  void ShowPrompt();
  // The chosen category's code, 0 when none is chosen.
  DWORD GetSelectedCode() const;
  BOOL IsPromptVisible() const { return m_Prompt.IsWindowVisible(); }
  POINT GetMenuPoint() const { return m_ptMenu; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void FillCategories(const COptCatalog& catalog);
  void PlacePrompt();
  void OnContextMenu(POINT point);

  POINT m_ptMenu{0, 0};  // screen coordinates of the last context-menu request
  CPromptLabel m_Prompt;
};
