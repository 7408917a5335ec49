// The answering run: StartTest lays out (or restores) the candidate's workbook and opens it,
// EndTest grades it once at the end, saves the result workbook, writes the result bits into
// the answer file and reports to the host; RedoTest starts again from the starting workbook.
#include <cstring>

#include "OptTopic/ComFile/OptRecord.h"
#include "OptTopic/ComFile/OptScore.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "OptTopic/Tabrix/ExcelConnection.h"
#include "OptTopic/Tabrix/Operation.h"
#include "OptTopic/Tabrix/SysTool.h"
#include "platform/com/dispatch_exception.h"
#include "platform/mfc/file.h"
#include "platform/mfc/rich_edit_ctrl.h"
#include "platform/win/files.h"
#include "platform/win/plain_name.h"
#include "platform/win/window.h"

namespace {

constexpr int kCreateBookLine = 272;
constexpr int kEndTestLine = 482;
constexpr int kCloseReferenceLine = 509;
constexpr int kWriteResultsLine = 520;

// Writes the workbook bytes of a starting-workbook block (after its zero-terminated name).
bool WriteStartingWorkbook(const CString& path, const BYTE* block, DWORD size) {
  // The block is name, zero byte, workbook bytes. With the name "a.xls" the zero is at offset 5,
  // so skip is 6 and a block of 100 bytes writes 94. The search is bounded by size, so a block
  // without a zero is refused, not read past its end.
  const void* zero = std::memchr(block, 0, size);
  if (zero == nullptr) return false;
  const DWORD skip = static_cast<DWORD>(static_cast<const BYTE*>(zero) - block) + 1;
  CFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return false;
  try {
    file.Write(block + skip, size - skip);
    file.Close();
    return true;
  } catch (const CFileException&) {
    file.Abort();
    return false;
  }
}

// OpenObject reports failure by returning FALSE; throwing here sends that case to the same catch
// as the automation errors in GetEndTestWorkbooks.
[[noreturn]] void ThrowMissingWorkbook(const CString& path) {
  throw CDispatchException(E_FAIL, std::string("workbook could not be opened: ") + static_cast<const char*>(path));
}

}  // namespace

BOOL COperation::StartTest(CString path, CString dir, CRichEditCtrl* description) {
  CSysTool tool;
  m_strAnswerDir = dir.IsEmpty() ? m_strTempDir : dir;
  // File names are appended to this folder directly, so it has to end in a separator.
  if (!tool.EndsWithSeparator(m_strAnswerDir)) m_strAnswerDir += "\\";
  tool.CreatePath(m_strAnswerDir);
  if (!ImportFile(path)) return FALSE;
  if (description != nullptr) LoadDescription(*description, FALSE);
  m_nMode = 2;
  m_bRunEnded = FALSE;

  // EndTest leaves a result workbook behind. While one exists, the candidate's saved work is laid
  // out again; without one, the run begins from the starting workbook in the attachment.
  const BOOL fresh = !tool.FileExists(GetResultFile(m_strFilePath));
  CString name;
  BOOL own = TRUE;
  for (int i = 0; i < m_nCount; ++i) {
    m_Records[i].dwResult = 0;
    // A code such as 0x01000001 (category 1, bit 0) makes opening the workbook part of the task.
    // Its payload then names the workbook, and own turns FALSE so that LayOutWorkbook does not
    // open it for the candidate. The last such record decides the name.
    if ((m_Records[i].dwCode & OPT_CATEGORY_MASK) == 0x01000000 && (m_Records[i].dwCode & 1) != 0) {
      name = PayloadText(m_pPayload[i], m_Records[i].dwPayloadSize);
      own = FALSE;
    }
  }
  for (int i = 0; i < m_nAttachCount; ++i) {
    if (m_Attach[i].dwType != OPT_ATTACH_WORKBOOK || m_Attach[i].dwSize == 0) continue;
    if (!LayOutWorkbook(i, name, fresh, own)) {
      // No workbook was laid out, so there is no run to grade: ending it reports nothing.
      m_bRunEnded = TRUE;
      return FALSE;
    }
  }
  return TRUE;
}

BOOL COperation::LayOutWorkbook(int attach, CString& name, BOOL fresh, BOOL own) {
  const BYTE* block = m_pAttachData[attach];
  const DWORD size = m_Attach[attach].dwSize;
  if (block == nullptr) return FALSE;
  // A name given by an operation takes precedence over the one stored in the attachment. The
  // choice goes back to the caller through the reference.
  if (name.IsEmpty()) name = PayloadText(block, size);
  // The name becomes part of a path in the candidate's folder: it must stay inside it.
  if (!IsPlainFileName(name)) return FALSE;
  const CString book = m_strAnswerDir + name;
  if (fresh) {
    if (!WriteStartingWorkbook(book, block, size)) {
      CSysTool().Trace("新建答题文档失败，文件名为:", OPERATION_SOURCE, kCreateBookLine);
      return FALSE;
    }
  } else {
    CopyFileA(GetResultFile(m_strFilePath), book, FALSE);
  }
  if (own) {
    if (!CSysTool().FileExists(book)) return FALSE;
    if (m_bOptOpened) {
      COleDispatchDriver workbook;
      if (!OpenObject(workbook, book, TRUE, 0)) return FALSE;
    } else {
      CFile::GetStatus(book, m_AnswerStatus);
    }
  } else {
    CFile::GetStatus(book, m_AnswerStatus);
  }
  m_strAnswerBook = book;
  return TRUE;
}

// Finds the candidate's workbook in one of three ways: a copy opened in a new connection when the
// spreadsheet window is gone, the answer workbook reopened when none is active, or else the active
// one. FALSE means only that reconnecting failed; an automation error is traced and still gives
// TRUE, so expected can come back empty.
BOOL COperation::GetEndTestWorkbooks(COleDispatchDriver& candidate, COleDispatchDriver& expected,
                                     const CString& copy) {
  try {
    if (!IsWindow(ExcelMainWnd())) {
      CopyFileA(m_strAnswerBook, copy, FALSE);
      m_pExcel->m_App.ReleaseDispatch();
      if (!m_pExcel->ConnectExcel()) return FALSE;
      if (!OpenObject(candidate, copy, TRUE, 0)) ThrowMissingWorkbook(copy);
    } else if (!GetActiveObject(candidate)) {
      CExcelConnection::CloseExcelPopups(ExcelMainWnd(), TRUE, m_hNotifyWnd);
      CloseAll();
      if (!OpenObject(candidate, m_strAnswerBook, TRUE, 0)) ThrowMissingWorkbook(m_strAnswerBook);
    } else {
      CExcelConnection::CloseExcelPopups(ExcelMainWnd(), TRUE, m_hNotifyWnd);
    }
    App().SetVisible(FALSE);
    const CString result = GetResultFile(m_strFilePath);
    // StartTest takes this file's existence as a sign of earlier work, so an old result is removed
    // before the new copy is saved.
    DeleteFileA(result);
    Workbook(candidate).SaveCopyAs(result);
    const CString model = m_strTempDir + m_strFileName + "1.xls";
    MakeAnswerFile(model);
    if (!OpenObject(expected, model, FALSE, 0)) ThrowMissingWorkbook(model);
    // Opening the model answer makes it the active workbook, so the candidate's is activated again
    // before grading.
    Workbook(candidate).Activate();
  } catch (const CDispatchException&) {
    Trace("EndTest", kEndTestLine);
  }
  return TRUE;
}

void COperation::EndTest() {
  if (!IsRunOpen() || m_pExcel == nullptr) return;
  // Set before any grading work, so a repeated call returns at once and a run is graded at most
  // once, even if a later step fails.
  m_bRunEnded = TRUE;
  CSysTool tool;
  const CString copy = m_strTempDir + tool.FileNamePart(m_strAnswerBook) + ".xls";
  COleDispatchDriver candidate;
  COleDispatchDriver expected;
  if (!GetEndTestWorkbooks(candidate, expected, copy)) return;

  JudgeAll(candidate, expected);
  int score = 0;
  for (int i = 0; i < m_nCount; ++i) score += static_cast<int>(OptRecordScore(m_Records[i]));

  try {
    // The argument 0 closes the model answer without saving. The driver is empty when the workbook
    // could not be opened.
    if (expected.m_lpDispatch != nullptr) Workbook(expected).Close(VARIANT::I2(0));
  } catch (const CDispatchException&) {
    Trace("EndTest", kCloseReferenceLine);
  }
  expected.ReleaseDispatch();
  WriteResults();
  // The model answer can be deleted only after the spreadsheet has closed it, since an open
  // workbook's file is locked.
  tool.DeleteWithRetry(m_strTempDir + m_strFileName + "1.xls");
  SendResult(score);
  if (!m_bOptOpened) DeleteFileA(copy);
}

// Rewrites the answer file's record table with the result bits; nothing else in it changes.
void COperation::WriteResults() {
  CFile file;
  // Opened without modeCreate, which would truncate the file and lose everything outside the
  // record table.
  if (!file.Open(m_strFilePath, CFile::modeReadWrite)) return;
  try {
    file.Seek(static_cast<LONG>(m_Header.dwRecordOffset), CFile::begin);
    file.Write(m_Records, static_cast<UINT>(sizeof(OptRecord) * static_cast<size_t>(m_nCount)));
    file.Close();
  } catch (const CFileException& error) {
    file.Abort();
    Trace("EndTest", kWriteResultsLine);
  }
}

BOOL COperation::RedoTest(CRichEditCtrl* description) {
  if (m_pExcel != nullptr && m_bOptOpened) {
    CExcelConnection::CloseExcelPopups(ExcelMainWnd(), TRUE, m_hNotifyWnd);
    bool shown = false;
    try {
      // The window test comes first, so an instance that has already ended is not asked for its
      // visibility.
      shown = IsWindow(ExcelMainWnd()) && App().GetVisible();
    } catch (const CDispatchException&) {
      shown = false;
    }
    try {
      if (shown) {
        CloseAll();
      } else {
        m_pExcel->m_App.ReleaseDispatch();
        m_pExcel->ConnectExcel();
      }
      App().SetVisible(TRUE);
    } catch (const CDispatchException&) {
      // StartTest below reports whether the workbook could be opened.
    }
  } else if (m_pExcel != nullptr) {
    m_pExcel->KillStaleExcel();
  }
  // Local copies, because ClearTest and StartTest reload the workspace and assign these members
  // while still using the arguments.
  const CString file = m_strFilePath;
  const CString dir = m_strAnswerDir;
  // Clearing also removes the result workbook, so StartTest finds none and lays out the starting
  // workbook instead of the earlier answer.
  ClearTest(file, dir);
  return StartTest(file, dir, description);
}
