// COptListCtrl: the question's recorded operations, one row each: the weight ("分数", percent of
// the score) and the description. A double-click or "分数" edits the weight in place when the
// last double-click fell on the weight column, and otherwise hands the row's description to
// the authoring window (WM_COMMAND 1092) to be appended to the question's description.
#pragma once

#include "OptTopic/Tabrix/WeightEdit.h"
#include "platform/mfc/list_view.h"

constexpr UINT MAKETOPIC_APPEND_ROW_TEXT = 1092;
constexpr UINT MAKETOPIC_WEIGHT = 466;
constexpr UINT MAKETOPIC_EDIT = 460;
constexpr UINT MAKETOPIC_DELETE = 461;

class COptListCtrl : public CListView {
 public:
  // Creates the list with its two columns and the hidden weight editor (a predefined control,
  // so what WM_CREATE would do happens here).
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);

  // Gives every row 100 / n and the last row what is left to 100.
  void EqualizeWeights();
  // Appends a row with weight "0" and text.
  void AppendRow(LPCSTR text);
  // The weight action on the selected row (nothing when none is selected).
  void WeightAction();

  CWeightEdit& GetWeightEdit() { return m_Edit; }
  int GetEditRow() const { return m_nEditRow; }
  BOOL IsWeightColumn() const { return m_bWeightColumn; }

  CString m_strRowText;  // the description last handed to the authoring window

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void EditWeight(int row);
  void CommitWeight();
  void ShowMenu(POINT clientPoint);

  int m_nEditRow = -1;  // the row whose weight is being edited, -1 when none
  HFONT m_hFont = nullptr;
  CWeightEdit m_Edit;
  BOOL m_bWeightColumn = TRUE;  // the last double-click was within the first 30 pixels
};
