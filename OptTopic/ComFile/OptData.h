// COptData: the question workspace's file side. It holds one question in memory (header,
// records, payload and attachment blocks, the undo copy of the operation list), the working
// folders, and every operation that only reads or writes files: question and answer files,
// reports, the result block, list editing. COperation (OptTopic/Tabrix) derives from it and adds
// what drives the spreadsheet. This header must not include anything from OptTopic/Tabrix or
// platform/excel; of OptTopic/Tabrix the sources use only CSysTool (files, folders, traces).
#pragma once

#include <cstdarg>
#include <vector>

#include "OptTopic/ComFile/OptNames.h"
#include "OptTopic/ComFile/OptRecord.h"
#include "OptTopic/ComFile/Payload.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/file.h"
#include "platform/mfc/rich_edit_ctrl_types.h"
#include "platform/win/message.h"
#include "platform/win/metrics.h"

// Notifications sent synchronously to the workspace's notify window.
constexpr UINT WM_OPTITEM = 1949;    // wParam (row << 16) | 3, lParam the record's text
constexpr UINT WM_OPTSTORED = 1950;  // wParam 1 added, 2 edited record stored
constexpr UINT WM_OPTNOTIFY = 1951;  // wParam (event << 24) | 258, lParam the event's data

// Kinds of Undo, named by the captions of the buttons that call it.
constexpr int OPTUNDO_ADD = 1;     // "取消添加"
constexpr int OPTUNDO_EDIT = 2;    // "取消编辑"
constexpr int OPTUNDO_DELETE = 3;  // "取消删除"
constexpr int OPTUNDO_QUIT = 4;    // "退出编辑"

constexpr int OPT_RESULT_BLOCK_SIZE = 10240;
constexpr const char* OPTDATA_SOURCE = "OptTopic/ComFile/OptData";
constexpr const char* OPT_REGISTRY_KEY = "Software\\Orv Technology Corp.\\Tevrex\\Other";

class COptData {
 public:
  COptData();
  COptData(const COptData&) = delete;
  COptData& operator=(const COptData&) = delete;

  // The six virtual slots, in order.
  // Deletes a test's working files: dir's content (dir is then re-created) and the result
  // workbook of file. The result carries no information.
  virtual int ClearTest(const char* file, const char* dir);
  // Starts editing record index; returns its code, 0 when index >= the count.
  virtual DWORD BeginEdit(int index);
  virtual ~COptData();
  // Writes the workspace as a question file; FALSE (with a trace line) when datPath cannot be
  // created or answerBookPath cannot be read.
  virtual BOOL SaveDatFile(CString datPath, CString answerBookPath, CString descPath);
  // Copies the model-answer workbook of the loaded file to destPath; TRUE without creating
  // destPath when the file has none.
  virtual BOOL MakeAnswerFile(CString destPath);
  // Stores a captured operation; COptData stores nothing and returns 0.
  virtual BOOL AddOperation(DWORD code, const char* text, ...);

  // Empties the records, payloads and attachments; folders, names, flags and undo stay.
  void Reset();
  int GetCount() const { return m_nCount; }

  // The file-format check of every reader: magic, file size, module kind and the offsets of
  // the record table, description, attachment table and model answer against the file length.
  // A file that cannot be read fails the check.
  static bool CheckHeader(CFile& file, WORD kind);
  // Loads a question or answer file; FALSE (with a trace line, workspace records untouched)
  // when it cannot be opened or is not a valid file.
  BOOL ImportFile(CString path);
  // Streams the loaded file's description into a rich edit control; with plain FALSE the text
  // is headed by the operation folder in bold blue on the info background.
  // TRichEdit is CRichEditCtrl or anything that offers its StreamIn, SetBackgroundColor,
  // SetSel, SetSelectionCharFormat and ReplaceSel (a window that forwards to one).
  template <class TRichEdit>
  void LoadDescription(TRichEdit& control, BOOL plain);

  // Report text of an answer file; "" (with a trace line) when it cannot be read.
  CString GetStuInfo(CString path);
  // Score of an answer file in percent; 0 (with a trace line) when it cannot be read.
  int GetScore(CString path);
  // Score summary of the records in memory; returns their score.
  int ScoreSummary(CString& out);
  // Fills the result block for the loaded answer file and sends it to the notify window.
  void SendResult(int score);
  // m_strTempDir + file-name part of path + ".xls"; touches no file.
  CString GetResultFile(CString path) const;
  // The result block that SendResult filled last (OPT_RESULT_BLOCK_SIZE bytes).
  static const BYTE* ResultBlock();
  // Reads an answer file's header and record table (the per-operation summary's needs);
  // FALSE when it cannot be opened or is not a valid file. Writes no trace line.
  static BOOL ReadRecordTable(const char* path, OptHeader& header, std::vector<OptRecord>& records);

  // List editing.
  BOOL DeleteOperation(int index);
  void Undo(int kind);
  // Fills a list control with one row per record: the weight, the text, the code as item data.
  template <class TList>
  void FillList(TList& list) const;

  // Catalogue names for the reports; not owned, may be null (names are then empty).
  void SetNames(const IOptNames* names) { m_pNames = names; }
  const IOptNames* GetNames() const { return m_pNames; }

 protected:
  // The storing half of AddOperation, for the override: reads source (and extra) from args as
  // the category requires. FALSE, storing nothing, for a category outside 1-20 or when 100
  // records are stored.
  BOOL StoreOperationV(DWORD code, const char* text, va_list args);
  // Stores a record in slot m_nCount (the edited slot during an edit): source is the text of a
  // text payload, the 66-byte head of an area list, or the sheet name of a text-and-number
  // payload; items are the area list's items; number the row or column.
  BOOL StoreOperation(DWORD code, const char* text, const void* source, const void* items,
                      LONG number);

  static BYTE* NewBlock(DWORD size);
  static void FreeBlock(BYTE*& block);
  static bool ReadRegDword(const char* name, DWORD& value);
  static void TraceFailure(const char* label, int number, const char* source);

 private:
  BOOL StorePayload(DWORD code, const void* source, const void* items, LONG number);
  // The steps of SaveDatFile, in file order; each throws CFileException when the file cannot be
  // written. AppendModelAnswer is false when the model-answer workbook cannot be opened.
  void WriteRecords(CFile& dat);
  void AppendDescription(CFile& dat, const CString& descPath);
  void WriteAttachments(CFile& dat);
  bool AppendModelAnswer(CFile& dat, const CString& answerBookPath);
  void WriteHeader(CFile& dat);
  void SendNotify(UINT message, WPARAM wParam, LPARAM lParam) const;
  void BuildTempDir();

 public:
  OptHeader m_Header;
  OptRecord m_Records[OPT_MAX_RECORDS];
  BYTE* m_pPayload[OPT_MAX_RECORDS];  // entry i belongs to record i; owned
  int m_nCount;
  OptAttachment m_Attach[OPT_MAX_ATTACHMENTS];
  BYTE* m_pAttachData[OPT_MAX_ATTACHMENTS];  // owned
  int m_nAttachCount;
  CString m_strAnswerDir;  // ends in "\" during an answering run
  CString m_strFileName;   // file-name part of m_strFilePath
  CString m_strFilePath;   // the question or answer file last loaded
  int m_nMode;             // 0 none, 1 new question, 2 answering, 3 editing
  BOOL m_bEditing;
  int m_nUndoIndex;  // saved count while editing, else last index
  CFileStatus m_AnswerStatus;
  OptRecord m_UndoRecord;
  BYTE* m_pUndoPayload;  // owned; null when none
  CString m_strUndoText;
  bool m_bOptOpened;
  HWND m_hNotifyWnd;
  CString m_strQuestionDir;  // ends in "\"
  CString m_strDescDir;      // ends in "\"
  CString m_strTempDir;      // ends in "@#$%&\"

 private:
  const IOptNames* m_pNames = nullptr;
  // Whether the undo copy is still to be used: set by BeginEdit and DeleteOperation, cleared by
  // the undo that puts it back, so that one copy never comes back twice.
  bool m_bUndoHeld = false;
};

template <class TList>
void COptData::FillList(TList& list) const {
  for (int i = 0; i < m_nCount; ++i) {
    CString weight;
    weight.Format("%d", static_cast<int>(m_Records[i].dwWeight));
    int row = list.InsertItem(i, weight);
    list.SetItemText(row, 1, m_Records[i].szText);
    list.SetItemData(row, m_Records[i].dwCode);
  }
}

#include "OptTopic/ComFile/OptDataDesc.h"
