// Authoring a question file: starting a question with its starting snapshot, checking and
// saving the question (the description .rtf, the question .dat and the host's notification),
// and opening a question file again for editing. The snapshots live in the temporary work
// folder: the starting workbook under m_strTargetName, the model answer under m_strAnsName.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "OptTopic/ComFile/OptFileCheck.h"
#include "OptTopic/Tabrix/ExcelConnection.h"
#include "OptTopic/Tabrix/Operation.h"
#include "OptTopic/Tabrix/SysTool.h"
#include "platform/com/dispatch_exception.h"
#include "platform/mfc/file.h"
#include "platform/mfc/list_ctrl.h"
#include "platform/mfc/rich_edit_ctrl.h"
#include "platform/win/files.h"
#include "platform/win/message.h"
#include "platform/win/plain_name.h"
#include "platform/win/text.h"

namespace {

constexpr int kCloseTargetLine = 219;        // PrepareOpt
constexpr int kWriteDescriptionLine = 150;   // SaveTQ
constexpr int kCloseStartingBookLine = 159;  // SaveTQ
constexpr const char* kTargetBaseName = "OrvTarget20030221";
constexpr UINT kReadFlags = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;

// Events of the host's notification: the question was saved under a new name, or written back
// under the name of the file it was loaded from.
constexpr WPARAM kEventNewName = 1;
constexpr WPARAM kEventOwnName = 2;

// An operation text longer than this is shown cut, followed by "...".
constexpr int kShownTextBytes = 96;

// The name of the question saved last; the host's notification points at its text.
CString& SavedName() {
  static CString name;
  return name;
}

// The decimal value of a weight as the list shows it: leading digits after an optional sign,
// 0 when there are none (an empty weight); values beyond the integer range are clamped.
int WeightOf(const CListCtrl& list, int row) {
  const long value = std::strtol(list.GetItemText(row, 0), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The first bytes of text, at most count, never ending inside a double-byte character.
CString LeadingBytes(const CString& text, int count) {
  int end = 0;
  while (end < text.GetLength()) {
    const int step = IsGbkLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + step > count) break;
    end += step;
  }
  return text.Left(end);
}

// Why operation index (0-based) may not be saved: it already passes on the starting workbook.
CString AlreadyDoneMessage(int index, const CString& text) {
  CString message;
  if (text.GetLength() > kShownTextBytes) {
    message.Format("第%d项操作{%s...}已被改动过,即使学生不答题也可得分，请修改!", index + 1,
                   LeadingBytes(text, kShownTextBytes).c_str());
  } else {
    message.Format("第%d项操作{%s}已被改动过,即使学生不答题也可得分，请修改!", index + 1,
                   text.c_str());
  }
  return message;
}

DWORD WriteDescriptionChunk(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* written) {
  *written = 0;
  try {
    reinterpret_cast<CFile*>(cookie)->Write(buffer, static_cast<UINT>(count));
  } catch (const CFileException& error) {
    return error.m_cause == CFileException::none ? DWORD{CFileException::genericException}
                                                 : static_cast<DWORD>(error.m_cause);
  }
  *written = count;
  return 0;
}

// Streams the description out to path as rich text; false when it cannot be written whole,
// so that no question is saved with a description missing or left from an earlier save.
bool WriteDescriptionFile(CRichEditCtrl& description, const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary)) return false;
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&file);
  stream.pfnCallback = WriteDescriptionChunk;
  description.StreamOut(SF_RTF, stream);
  if (stream.dwError != 0) {
    file.Abort();
    return false;
  }
  try {
    file.Close();
  } catch (const CFileException&) {
    return false;
  }
  return true;
}

// Writes the workbook bytes of a starting-workbook block (after its zero-terminated name).
bool WriteWorkbookOfBlock(const CString& path, const BYTE* block, DWORD size) {
  const void* zero = std::memchr(block, 0, size);
  if (zero == nullptr) return false;
  const DWORD skip = static_cast<DWORD>(static_cast<const BYTE*>(zero) - block) + 1;
  CFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
  try {
    file.Write(block + skip, size - skip);
    file.Close();
    return true;
  } catch (const CFileException&) {
    file.Abort();
    return false;
  }
}

}  // namespace

int COperation::NewQuestion() {
  m_nMode = 1;
  Reset();
  DeleteFileA(m_strTempDir + m_strTargetName);
  return 1;
}

BOOL COperation::PrepareOpt() {
  // Records left by an answering run (mode 2) are not a question being authored.
  if (m_bEditing || (m_nCount != 0 && m_nMode != 2)) return TRUE;
  NewQuestion();
  if (!CloseTarget()) {
    Trace("PrepareOpt", kCloseTargetLine);
    return FALSE;
  }
  if (!SaveObject(0)) return FALSE;
  return OpenObject(m_Target, m_strTempDir + m_strTargetName, FALSE, 0);
}

BOOL COperation::CloseTarget() {
  if (m_Target.m_lpDispatch == nullptr) return TRUE;
  BOOL closed = TRUE;
  try {
    Workbook(m_Target).Close(VARIANT::Bool(false));
  } catch (const CDispatchException&) {
    closed = FALSE;
  }
  // A workbook that cannot be closed (its instance has ended) is of no use any more: holding
  // on to it would make every later snapshot fail the same way.
  m_Target.ReleaseDispatch();
  return closed;
}

BOOL COperation::SaveTQ(CRichEditCtrl& description, CListCtrl& list, BOOL notify) {
  CExcelConnection::CloseExcelPopups(ExcelMainWnd(), TRUE, m_hNotifyWnd);
  if (!IsReadyToSave(description, list)) return FALSE;

  BOOL own = FALSE;
  m_strQuestionName = NameToSaveUnder(own);
  for (int i = 0; i < m_nCount; ++i) {
    m_Records[i].dwResult = 0;
    m_Records[i].dwWeight = static_cast<DWORD>(WeightOf(list, i));
  }
  const CString descPath = m_strDescDir + m_strQuestionName + ".rtf";
  CSysTool().CreatePath(m_strDescDir);
  if (!WriteDescriptionFile(description, descPath)) {
    Trace("SaveTQ", kWriteDescriptionLine);
    return FALSE;
  }
  if (!CloseTarget()) Trace("SaveTQ", kCloseStartingBookLine);
  if (!AttachStartingWorkbook()) return FALSE;
  if (!SaveObject(1) || !SaveDatFile(m_strQuestionDir + m_strQuestionName + ".dat",
                                     m_strTempDir + m_strAnsName, descPath)) {
    DetachStartingWorkbook();
    return FALSE;
  }

  m_nCount = 0;
  m_nMode = 1;
  SavedName() = m_strQuestionName;
  if (notify && m_hNotifyWnd) {
    const WPARAM event = own ? kEventOwnName : kEventNewName;
    SendMessageA(m_hNotifyWnd, WM_OPTNOTIFY, (event << 24) | OPT_MODULE_KIND,
                 reinterpret_cast<LPARAM>(SavedName().c_str()));
  }
  return TRUE;
}

BOOL COperation::IsReadyToSave(const CRichEditCtrl& description, const CListCtrl& list) {
  const char* refusal = nullptr;
  if (m_bEditing) {
    refusal = "保存试题之前请先退出试题编辑!";
  } else if (m_nCount == 0) {
    refusal = "试题为空不能保存，请先向试题中添加操作!";
  } else if (description.GetTextLength() == 0) {
    refusal = "试题描述不能为空，请输入试题描述!";
  }
  if (refusal != nullptr) {
    Refuse(refusal);
    return FALSE;
  }
  if (m_Target.m_lpDispatch == nullptr &&
      !OpenObject(m_Target, m_strTempDir + m_strTargetName, FALSE, 0))
    return FALSE;
  COleDispatchDriver active;
  if (!GetActiveObject(active)) return FALSE;

  // An operation that already passes on the starting workbook would score for doing nothing.
  long long total = 0;
  for (int i = 0; i < m_nCount; ++i) {
    const OptRecord& record = m_Records[i];
    const BYTE* payload = record.dwPayloadSize != 0 ? m_pPayload[i] : nullptr;
    DWORD result = 0;
    JudgeOpt(active, m_Target, record.dwCode, result, payload, payload ? record.dwPayloadSize : 0);
    if (result != 0) {
      Refuse(AlreadyDoneMessage(i, list.GetItemText(i, 1)));
      return FALSE;
    }
    total += WeightOf(list, i);
  }
  if (total != 100) {
    Refuse("总权重不等于100");
    return FALSE;
  }
  if (m_nAttachCount >= OPT_MAX_ATTACHMENTS) {
    Refuse("试题的附件已满，不能保存试题!");
    return FALSE;
  }
  return TRUE;
}

CString COperation::NameToSaveUnder(BOOL& own) const {
  const int dot = m_strFileName.ReverseFind('.');
  const CString loaded = dot < 0 ? m_strFileName : m_strFileName.Left(dot);
  own = m_nMode == 3 && !loaded.IsEmpty();
  return own ? loaded : CSysTool().NewGuidName();
}

BOOL COperation::AttachStartingWorkbook() {
  CSysTool tool;
  const CString name = tool.FileNamePart(m_strSourceBook);
  // The attachment's name becomes a path when the file is answered; a file whose name would
  // not pass that check could not be loaded again.
  if (!IsPlainFileName(name) || m_nAttachCount >= OPT_MAX_ATTACHMENTS) return FALSE;
  CFile snapshot;
  if (!tool.OpenWithRetry(snapshot, m_strTempDir + m_strTargetName, kReadFlags)) return FALSE;
  const DWORD nameSize = static_cast<DWORD>(name.GetLength()) + 1;
  BYTE* block = nullptr;
  DWORD size = 0;
  bool whole = false;
  try {
    const DWORD length = snapshot.GetLength();
    if (length <= 0xFFFFFFFFu - nameSize) {
      size = nameSize + length;
      block = NewBlock(size);
      std::memcpy(block, name.c_str(), nameSize);
      whole = ReadExactlyAt(snapshot, 0, block + nameSize, length);
    }
  } catch (const CFileException&) {
    whole = false;
  }
  snapshot.Abort();
  if (!whole) {
    FreeBlock(block);
    return FALSE;
  }
  const int k = m_nAttachCount;
  FreeBlock(m_pAttachData[k]);
  m_Attach[k] = OptAttachment{OPT_ATTACH_WORKBOOK, 0, size};
  m_pAttachData[k] = block;
  m_nAttachCount = k + 1;
  return TRUE;
}

void COperation::DetachStartingWorkbook() {
  // A failed save attaches nothing for good, so that the next save carries the starting
  // workbook once and the table never runs full.
  const int k = --m_nAttachCount;
  FreeBlock(m_pAttachData[k]);
  m_Attach[k] = OptAttachment{};
}

BOOL COperation::EditQuestion(CString path, CListCtrl& list, CRichEditCtrl& description) {
  const int slash = path.ReverseFind('\\');
  m_strFileName = path.Mid(slash + 1);
  m_strQuestionDir = path.Left(slash + 1);
  if (m_strDescDir.IsEmpty() || m_strDescDir == ".\\") m_strDescDir = m_strQuestionDir;
  if (!ImportFile(path)) return FALSE;
  // An edit of the list the workspace held before has nothing to do with this question.
  m_bEditing = FALSE;
  FillList(list);
  LoadDescription(description, TRUE);
  m_nMode = 3;

  CString name;
  if (!WriteStartingSnapshot(name)) return FALSE;
  // The starting workbook is attached afresh when the question is saved.
  if (m_nAttachCount > 0) --m_nAttachCount;
  const CString answerBook = m_strTempDir + name;
  // A file left there earlier must not pass for the model answer of a file that has none.
  DeleteFileA(answerBook);
  if (!MakeAnswerFile(answerBook) || !CSysTool().FileExists(answerBook)) return FALSE;
  m_strSourceBook = answerBook;
  COleDispatchDriver working;
  if (!OpenObject(working, answerBook, TRUE, 0)) return FALSE;
  return OpenObject(m_Target, m_strTempDir + m_strTargetName, FALSE, 0);
}

BOOL COperation::WriteStartingSnapshot(CString& name) {
  CSysTool tool;
  name.Empty();
  for (int i = 0; i < m_nAttachCount; ++i) {
    const BYTE* block = m_pAttachData[i];
    const DWORD size = m_Attach[i].dwSize;
    if (m_Attach[i].dwType != OPT_ATTACH_WORKBOOK || size == 0 || block == nullptr) continue;
    name = PayloadText(block, size);
    m_strTargetName = CString(kTargetBaseName) + tool.FileExtension(name);
    if (!WriteWorkbookOfBlock(m_strTempDir + m_strTargetName, block, size)) return FALSE;
  }
  return !name.IsEmpty();
}

const CString& COperation::SavedQuestionName() { return SavedName(); }
