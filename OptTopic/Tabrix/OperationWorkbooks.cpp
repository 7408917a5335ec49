// The workbooks the workspace holds in the spreadsheet: finding the active one, opening one
// (reusing a workbook already open for the same file), hiding its windows, closing them all,
// saving the snapshots of authoring, and deleting a test's working files.
#include <cstring>
#include <vector>

#include "OptTopic/ComFile/OptFileCheck.h"
#include "OptTopic/Tabrix/ExcelConnection.h"
#include "OptTopic/Tabrix/Operation.h"
#include "OptTopic/Tabrix/SysTool.h"
#include "platform/com/dispatch_exception.h"
#include "platform/win/files.h"
#include "platform/win/plain_name.h"

namespace {

constexpr int kSaveObjectLine = 2455;
constexpr int kSetVbVisibleLine = 2479;
constexpr int kGetActiveObjectLine = 3371;
constexpr int kOpenObjectLine = 3551;
constexpr int kCloseAllLine = 3587;

// "C:\work" becomes "C:\work\", and a folder that already ends in a separator comes back
// unchanged, so callers can append a file name directly.
CString WithBackslash(CString folder) {
  if (!CSysTool().EndsWithSeparator(folder)) folder += "\\";
  return folder;
}

}  // namespace

// The count is checked first because Excel has no active workbook when none is open. An automation
// error is traced and gives FALSE.
BOOL COperation::GetActiveObject(COleDispatchDriver& workbook) {
  Application app = App();
  if (app.IsEmpty()) return FALSE;
  try {
    Workbooks books = app.GetWorkbooks();
    if (books.IsEmpty() || books.GetCount() == 0) return FALSE;
    workbook = app.GetActiveWorkbook();
    return workbook.m_lpDispatch != nullptr;
  } catch (const CDispatchException&) {
    Trace("GetActiveObject", kGetActiveObjectLine);
    return FALSE;
  }
}

BOOL COperation::OpenObject(COleDispatchDriver& workbook, CString path, BOOL visible, int readOnly) {
  CSysTool tool;
  if (!tool.FileExists(path)) return FALSE;
  Application app = App();
  if (app.IsEmpty()) return FALSE;
  try {
    // The handle must be null before the search, since the null test after the loop decides
    // whether the file still has to be opened.
    workbook.ReleaseDispatch();
    Workbooks books = app.GetWorkbooks();
    if (books.IsEmpty()) return FALSE;
    for (LONG i = 1; i <= books.GetCount(); ++i) {
      Workbook book = books.GetItem(VARIANT::I4(i));
      // The full path is compared, not just the name, so a book of the same name from another
      // folder is not taken for this one.
      if (!book.IsEmpty() && tool.SamePath(book.GetFullName(), path)) {
        workbook = book;
        break;
      }
    }
    if (workbook.m_lpDispatch == nullptr) workbook = books.Open(path, VARIANT::I4(readOnly));
  } catch (const CDispatchException&) {
    Trace("OpenObject", kOpenObjectLine);
  }
  if (workbook.m_lpDispatch == nullptr) return FALSE;
  // Only hiding is done here. With `visible` TRUE, a reused workbook whose windows were hidden
  // earlier stays hidden.
  if (!visible) SetVbVisible(workbook, FALSE);
  return TRUE;
}

BOOL COperation::SetVbVisible(COleDispatchDriver workbook, BOOL visible) {
  if (workbook.m_lpDispatch == nullptr) return FALSE;
  try {
    Windows windows = Workbook(workbook).GetWindows();
    if (windows.IsEmpty()) return FALSE;
    const LONG count = windows.GetCount();
    // A workbook can have several windows, and one left visible would keep it on screen.
    for (LONG i = 1; i <= count; ++i) {
      Window window = windows.GetItem(i);
      if (!window.IsEmpty()) window.SetVisible(visible);
    }
    return TRUE;
  } catch (const CDispatchException&) {
    Trace("SetVbVisible", kSetVbVisibleLine);
    return FALSE;
  }
}

void COperation::CloseAll() {
  // Popups go first because Excel does not serve automation calls while a modal dialog is open.
  CExcelConnection::CloseExcelPopups(ExcelMainWnd(), TRUE, m_hNotifyWnd);
  Application app = App();
  if (app.IsEmpty()) return;
  try {
    Workbooks books = app.GetWorkbooks();
    if (books.IsEmpty()) return;
    const LONG count = books.GetCount();
    for (LONG i = 0; i < count; ++i) {
      // Closing a book moves the others down, so the first one is taken each time. With three
      // books open, an index running from 1 to 3 would skip the second and then run past the end.
      Workbook book = books.GetItem(VARIANT::I2(1));
      // The 0 is Excel's SaveChanges argument: changes are dropped and no save prompt appears.
      if (!book.IsEmpty()) book.Close(VARIANT::I2(0));
    }
  } catch (const CDispatchException&) {
    Trace("CloseAll", kCloseAllLine);
  }
}

BOOL COperation::SaveObject(int which) {
  COleDispatchDriver active;
  if (!GetActiveObject(active)) return FALSE;
  CSysTool tool;
  try {
    Workbook book(active);
    m_strSourceBook = book.GetName();
    m_strSourceBook.MakeLower();
    CString extension = tool.FileExtension(m_strSourceBook);
    // A book that was never saved is called something like "Book1", without an extension; it
    // becomes "book1.xls". Both snapshot names take over the extension found here.
    if (extension.IsEmpty()) {
      m_strSourceBook += ".xls";
      extension = ".xls";
    }
    m_strTargetName = "OrvTarget20030221" + extension;
    m_strAnsName = "OrvAns20030304" + extension;

    CString source;
    CString folder = book.GetPath();
    // Excel gives an empty path for a book that was never saved. Such a book is first saved into
    // the temp folder, so that there is a file on disk to copy.
    if (folder.GetLength() > 1) {
      folder = WithBackslash(folder);
      book.SetSaved(TRUE);
      book.Save();
      source = folder + m_strSourceBook;
    } else {
      source = m_strTempDir + m_strSourceBook;
      // A leftover file of that name would make SaveAs ask about overwriting.
      DeleteFileA(source);
      book.SaveAs(source, VARIANT::I4(1));
    }
    // The snapshot is a copy, so the open workbook stays tied to its own file. A `which` of 0
    // writes the target snapshot, any other value the answer snapshot.
    CString destination = m_strTempDir + (which == 0 ? m_strTargetName : m_strAnsName);
    DeleteFileA(destination);
    return tool.CopyWithRetry(source, destination);
  } catch (const CDispatchException&) {
    Trace("SaveObject", kSaveObjectLine);
    return FALSE;
  }
}

// Returns 0 when the file cannot be opened or its tables cannot be read, and nothing is deleted
// then. The tables are loaded into the members first because DeleteWorkingFiles takes its names
// from them.
int COperation::ClearTest(const char* file, const char* dir) {
  CFile source;
  if (file == nullptr || !source.Open(file, CFile::modeRead)) return 0;
  OptFileTables tables;
  if (!ReadFileTables(source, OPT_MODULE_KIND, tables)) return 0;
  try {
    LoadTables(source, tables);
  } catch (const CFileException&) {
    // What could be read stays loaded; files are deleted only by names that were read whole.
  }
  // The file is closed before the deletions start; Abort, unlike Close, does not throw.
  source.Abort();
  DeleteWorkingFiles(file, dir ? dir : "");
  return 1;
}

void COperation::LoadTables(CFile& source, const OptFileTables& tables) {
  Reset();
  m_Header = tables.header;
  m_nCount = static_cast<int>(tables.records.size());
  for (int i = 0; i < m_nCount; ++i) {
    OptRecord& record = m_Records[i];
    record = tables.records[static_cast<size_t>(i)];
    // The text comes straight from the file and may lack a terminator, so the last byte is given
    // up for one.
    record.szText[sizeof record.szText - 1] = 0;
    if (record.dwPayloadSize == 0) continue;
    BYTE* block = NewBlock(record.dwPayloadSize);
    if (!ReadExactlyAt(source, record.dwPayloadOffset, block, record.dwPayloadSize)) {
      // A block is handed to m_pPayload only once it has been read whole. After a short read the
      // size is zeroed too, so pointer and size agree that there is no payload.
      FreeBlock(block);
      record.dwPayloadSize = 0;
      continue;
    }
    m_pPayload[i] = block;
  }
  m_nAttachCount = static_cast<int>(tables.attachments.size());
  for (int i = 0; i < m_nAttachCount; ++i) {
    m_Attach[i] = tables.attachments[static_cast<size_t>(i)];
    if (m_Attach[i].dwType != OPT_ATTACH_WORKBOOK || m_Attach[i].dwSize == 0) continue;
    BYTE* block = NewBlock(m_Attach[i].dwSize);
    if (!ReadExactlyAt(source, m_Attach[i].dwOffset, block, m_Attach[i].dwSize)) {
      FreeBlock(block);
      m_Attach[i].dwSize = 0;
      continue;
    }
    m_pAttachData[i] = block;
  }
}

void COperation::DeleteWorkingFiles(const CString& file, const CString& dir) {
  // Only plain names are joined to a folder, so a stored "..\x" cannot reach outside it; with
  // no folder given there is no candidate's folder to clean.
  if (!dir.IsEmpty()) {
    const CString folder = WithBackslash(dir);
    for (int i = 0; i < m_nCount; ++i) {
      // Category 1 records carry the file name that JudgeWorkbook looks for in the answer folder,
      // so these are the files a candidate may have saved.
      if (OptCodeCategoryNumber(m_Records[i].dwCode) != 1 || m_pPayload[i] == nullptr) continue;
      CString name = PayloadText(m_pPayload[i], m_Records[i].dwPayloadSize);
      if (!IsPlainFileName(name)) continue;
      DeleteFileA(folder + name);
      // The stored name may lack its extension: for "budget" both "budget" and "budget.xls" are
      // removed.
      DeleteFileA(folder + name + ".xls");
    }
  }
  const CString resultBook = GetResultFile(file);
  for (int i = 0; i < m_nAttachCount; ++i) {
    if (m_Attach[i].dwType != OPT_ATTACH_WORKBOOK || m_pAttachData[i] == nullptr) continue;
    CString name = PayloadText(m_pAttachData[i], m_Attach[i].dwSize);
    if (IsPlainFileName(name)) {
      DeleteFileA(m_strTempDir + name);
      DeleteFileA(m_strTempDir + name + ".xls");
    }
    DeleteFileA(resultBook);
  }
}
