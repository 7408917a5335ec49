// CAnswerWnd: the candidate's window in the bottom-right corner while a question is answered:
// the description (read-only), the countdowns and folder in the info bar, and the buttons
// "完成" (finish), "评分" (grade, when the host allows it) and "重做" (redo). It is the
// workspace's notify window during the run and hands the host its notifications. Closing it
// ends the run and lets the spreadsheet go. The module has one instance, reused by each run.
#pragma once

#include "OptTopic/Tabrix/AnswerInfoBar.h"
#include "OptTopic/Tabrix/MyRichEditView.h"
#include "platform/mfc/button.h"

class COperation;
class CExcelConnection;

constexpr UINT ID_ANSWER_FINISH = 653;
constexpr UINT ID_ANSWER_GRADE = 654;
constexpr UINT ID_ANSWER_REDO = 655;
constexpr UINT ID_ANSWER_VIEW = 23;
constexpr UINT_PTR ID_ANSWER_TIMER = 1;
// What the host receives: the workspace's WM_OPTNOTIFY, posted on with the same parameters.
constexpr UINT WM_HOST_NOTIFY = WM_USER + 1;

class CAnswerWnd : public CWnd {
 public:
  CAnswerWnd() = default;
  // Destroys a window that still exists (at unload), while the children's objects still live;
  // the run is not ended.
  ~CAnswerWnd() override;

  // The workspace the window drives and the connection it releases; not owned.
  void SetWorkspace(COperation* operation, CExcelConnection* excel);
  // The window's class: a global class without cursor, brush or icon.
  static LPCSTR ClassName();

  // Shows the folder and starts the answering run of questionFile in operationDir with the
  // description in the view; TRUE when the run started.
  BOOL OpenQuestion(LPCSTR questionFile, LPCSTR operationDir);
  // Ends the run (final grading, the host is told) and lets the spreadsheet go.
  void EndAndRelease();
  // Forgets the countdowns' reference time and ticks, as a fresh module load does.
  static void ResetTimerState();

  HWND m_hHostWnd = nullptr;   // receives the host notifications; set by Answer
  HWND m_hExcelWnd = nullptr;  // the spreadsheet's main window when Answer ran
  int m_nQuestionTime = 120;   // seconds
  int m_nExamTime = 0;         // seconds
  BOOL m_bAllowGrading = FALSE;
  CMyTestDoc* m_pDoc = nullptr;        // valid while the window exists; owned by the view
  CMyRichEditView* m_pView = nullptr;  // valid while the window exists; deletes itself
  CButton m_btnFinish;
  CButton m_btnRedo;
  CButton m_btnGrade;
  CAnswerInfoBar m_InfoBar;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  BOOL CreateView();
  BOOL CreateButtons();
  void OnSize(int width, int height);
  void OnTimer();
  void OnWindowPosChanging(WINDOWPOS& pos) const;
  void OnCommand(UINT id);
  void Grade();
  void Redo();

  COperation* m_pOperation = nullptr;
  CExcelConnection* m_pExcel = nullptr;
};
