// COperation: the module's question workspace. It is COptData plus what drives the spreadsheet:
// capture, grading, authoring and the answering run. The operations that need the spreadsheet
// join this class as they are built; the file side is all in COptData. The spreadsheet is
// reached through the connection handed to SetExcel (the module's, or a test's own).
#pragma once

#include <functional>

#include "OptTopic/ComFile/OptData.h"
#include "OptTopic/ComFile/Payload.h"
#include "OptTopic/ComFile/OptFileCheck.h"
#include "OptTopic/Tabrix/ExcelApp.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/ole_dispatch_driver.h"

class CCapture;
class CExcelConnection;
class CListCtrl;
class COptCatalog;
class CRichEditCtrl;

// The source name of the workspace's trace lines.
constexpr const char* OPERATION_SOURCE = "OptTopic/Tabrix/Operation";
// Colours of the authoring window's message line: a refusal, a warning, the ready line.
constexpr COLORREF OPT_HINT_RED = 0x0000FF;
constexpr COLORREF OPT_HINT_DARK_RED = 0x000080;
constexpr COLORREF OPT_HINT_BLUE = 0xC00000;

class COperation : public COptData {
 public:
  // Where the workspace's messages for the teacher go (the authoring window's message line).
  using HintSink = std::function<void(COLORREF color, const CString& text)>;

  COperation();
  ~COperation() override;

  // Stores a captured operation: the source (and extra) follow text as the category requires.
  BOOL AddOperation(DWORD code, const char* text, ...) override;

  // The spreadsheet connection the workspace drives; not owned; null until set.
  void SetExcel(CExcelConnection* pExcel) { m_pExcel = pExcel; }
  CExcelConnection* GetExcel() const { return m_pExcel; }
  // The catalogue for names, reports and adding rules; not owned; the built-in one when null.
  void SetCatalog(const COptCatalog* pCatalog);
  // Where ShowHint sends its texts; nothing is shown while unset.
  void SetHintSink(HintSink sink) { m_fnHint = std::move(sink); }
  // Shows text on the message line in color.
  void ShowHint(COLORREF color, const CString& text) const;

  // Authoring: whether an operation of code may be added (1) or is refused (0, after a beep
  // and the reason in red on the message line).
  int CheckAddOpt(DWORD code);

  // Authoring a question file.
  // Starts a new question: mode 1, an empty workspace, no starting snapshot file. Returns 1.
  int NewQuestion();
  // Before the first operation of a question: starts a new question and takes the starting
  // snapshot of the active workbook, opened hidden as m_Target. TRUE when a snapshot exists.
  BOOL PrepareOpt();
  // Checks the question (refusals on the message line) and writes the description .rtf and the
  // question .dat; list holds the weights in column 0 and the texts in column 1. On success the
  // record list is empty and, with notify, the notify window has the event and the name.
  BOOL SaveTQ(CRichEditCtrl& description, CListCtrl& list, BOOL notify);
  // Loads the question file path for editing: the list and the description, the model answer
  // opened under its workbook's own name and the starting snapshot as m_Target.
  BOOL EditQuestion(CString path, CListCtrl& list, CRichEditCtrl& description);
  // The name of the question saved last, without folder and extension; stays valid until the
  // next save (the host's notification points at it).
  static const CString& SavedQuestionName();

  // Capture: records the operation of code that the teacher performed. code is read and
  // written (only its category byte is left after a capture that stored). 1 when code has no
  // sub-item bits or the operation was stored, 0 otherwise.
  int CaptureOperation(DWORD& code);
  // The capture routines of the categories, with the same shape.
  int OptForWorkbook(DWORD& code);      // 1: open, save as
  int OptForWorkSheet(DWORD& code);     // 2: the worksheet names
  int OptForChart(DWORD& code);         // 3: the chart
  int OptForCells(DWORD& code);         // 4-13: cell contents and formats
  int OptForPageSetup(DWORD& code);     // 14-17: page setup
  int OptForCellsHidden(DWORD& code);   // 18, 19: a hidden or shown row or column
  int OptForSheetsHidden(DWORD& code);  // 20: a hidden or shown sheet

  // Workbooks in the spreadsheet.
  // The active workbook into workbook; FALSE when there is none.
  BOOL GetActiveObject(COleDispatchDriver& workbook);
  // The workbook of path into workbook, reusing one already open; hides its windows unless
  // visible. FALSE when path does not exist or the workbook cannot be had.
  BOOL OpenObject(COleDispatchDriver& workbook, CString path, BOOL visible, int readOnly);
  // Shows or hides every window of workbook.
  BOOL SetVbVisible(COleDispatchDriver workbook, BOOL visible);
  // Dismisses the spreadsheet's popups and closes every workbook without saving.
  void CloseAll();
  // Saves the active workbook and copies it to the starting (which 0) or model-answer snapshot.
  BOOL SaveObject(int which);
  // Deletes the working files of a test: the candidate's workbooks named by the file's
  // category-1 operations in dir, and the working copies and result workbook in the temporary
  // work folder. Loads file's records and attachments as a side effect.
  int ClearTest(const char* file, const char* dir) override;

  // Cell comparison.
  // 1 when the property of one sub-item (code = category << 24 | bit) is the same on every
  // area of both sheets (also for count 0), else 0.
  int CmpCells(DWORD code, COleDispatchDriver actualSheet, COleDispatchDriver referenceSheet,
               const CellArea* areas, WORD count);
  // a and b equal once every space, carriage return and line feed is removed.
  static BOOL CompareNoBlanks(const CString& a, const CString& b);
  // "C5", or "A1:B10" when row2 and column2 are both given (nonzero); "" for a row of 0 or a
  // column outside 1-702, which no cell has.
  static CString CellAddress(LONG row, LONG column, LONG row2 = 0, LONG column2 = 0);

  // Finders.
  // The sheet named exactly name into sheet.
  BOOL SearchSheet(COleDispatchDriver workbook, CString name, COleDispatchDriver& sheet);
  // The workbook's first chart sheet, or else the first embedded chart of the first worksheet
  // that has one, into chart; returns "" for a chart sheet (or none), else the worksheet's name.
  CString SearchChart(COleDispatchDriver workbook, COleDispatchDriver& chart);

  // Grading.
  // Grades one record: clears result and sets the bit of every sub-item of code that is the
  // same in both workbooks. payload/payloadSize: the record's payload block, or null and 0.
  // Always returns 0.
  int JudgeOpt(COleDispatchDriver candidate, COleDispatchDriver expected, DWORD code, DWORD& result,
               const BYTE* payload, DWORD payloadSize);
  // The "grade" button: grades every record against the model answer and puts the score
  // summary into report. The total score, or 0 (report untouched) when grading could not run.
  int GradeTest(CString& report);

  // The answering run.
  // Lays out the candidate's workbook for the answer file path in folder dir (the temporary
  // work folder when empty) and, with OptOpened, opens it. description may be null.
  BOOL StartTest(CString path, CString dir, CRichEditCtrl* description);
  // Final grading: writes the result bits into the answer file, saves the result workbook and
  // reports to the host. Does nothing outside an open run.
  void EndTest();
  // Starts the run again from the starting workbook.
  BOOL RedoTest(CRichEditCtrl* description);
  // Whether an answering run is open (started and not yet ended).
  BOOL IsRunOpen() const { return m_nMode == 2 && !m_bRunEnded; }

  CString m_strQuestionName;   // base name of the question file being saved
  COleDispatchDriver m_Target; // the starting-workbook snapshot while authoring; empty otherwise
  CString m_strAnswerBook;     // the candidate's workbook during an answering run
  CString m_strTargetName;     // snapshot file name in the temporary work folder
  CString m_strAnsName;        // model-answer snapshot file name in the temporary work folder
  CString m_strSourceBook;     // the workbook being authored
  BOOL m_bRunEnded = FALSE;    // valid in mode 2: EndTest has ended the run

 private:
  friend class CCapture;

  // Runs a capture routine in the frame every routine shares: a refusal shows its text in red
  // (a blank message line for an empty text), an automation failure writes the trace line of
  // label and line; both store nothing and return 0. clearAlways: the sub-item bits of code
  // are cleared on every exit (the hidden-item categories).
  int RunCapture(DWORD& code, const char* label, int line, bool clearAlways,
                 const std::function<int(CCapture&)>& routine);

  Application App() const;
  HWND ExcelMainWnd() const;
  const COptCatalog& Catalog() const;
  void Refuse(const CString& text) const;
  static void Trace(const char* label, int line);

  // Per-category comparisons of JudgeOpt; each sets bits in result and removes the bits it
  // examined from work. They throw on automation errors.
  void JudgeWorkbook(DWORD& work, DWORD& result, const BYTE* payload, DWORD payloadSize);
  void JudgeSheetNames(const Workbook& candidate, const Workbook& expected, DWORD& work, DWORD& result);
  void JudgeChart(const Workbook& candidate, const Workbook& expected, DWORD& work, DWORD& result);
  void JudgeCells(DWORD code, const Workbook& candidate, const Workbook& expected, DWORD& work,
                  DWORD& result, const BYTE* payload, DWORD payloadSize);
  void JudgePageSetup(DWORD code, const Workbook& candidate, const Workbook& expected, DWORD& work,
                      DWORD& result, const BYTE* payload, DWORD payloadSize);
  void JudgeHidden(DWORD code, const Workbook& candidate, const Workbook& expected, DWORD& work,
                   DWORD& result, const BYTE* payload, DWORD payloadSize);
  void JudgeSheetVisible(const Workbook& candidate, const Workbook& expected, DWORD& work,
                         DWORD& result, const BYTE* payload, DWORD payloadSize);
  void ApplyOpenRule(DWORD result);
  // Grades every record of the workspace.
  void JudgeAll(const COleDispatchDriver& candidate, const COleDispatchDriver& expected);

  // Steps of ClearTest.
  void LoadTables(CFile& source, const OptFileTables& tables);
  void DeleteWorkingFiles(const CString& file, const CString& dir);

  // Steps of the answering run.
  BOOL LayOutWorkbook(int attach, CString& name, BOOL fresh, BOOL own);
  BOOL GetEndTestWorkbooks(COleDispatchDriver& candidate, COleDispatchDriver& expected,
                           const CString& copy);
  void WriteResults();

  // Steps of authoring a question file.
  // The checks of SaveTQ before anything is written; a refusal is shown on the message line.
  BOOL IsReadyToSave(const CRichEditCtrl& description, const CListCtrl& list);
  // The base name of the question file: the edited file's own (own TRUE) or a new one.
  CString NameToSaveUnder(BOOL& own) const;
  // Closes the starting workbook without saving and lets it go; FALSE when the spreadsheet
  // refused the close (the workbook is let go all the same).
  BOOL CloseTarget();
  // Appends the starting snapshot as the starting-workbook attachment; FALSE, attaching
  // nothing, when it cannot be read whole. DetachStartingWorkbook takes it back.
  BOOL AttachStartingWorkbook();
  void DetachStartingWorkbook();
  // Writes the starting snapshot from the file's starting-workbook attachment; name receives
  // the workbook's own file name. FALSE when there is none or it cannot be written.
  BOOL WriteStartingSnapshot(CString& name);

  CExcelConnection* m_pExcel = nullptr;
  const COptCatalog* m_pCatalog = nullptr;
  HintSink m_fnHint;
};
