// COptData's life: construction (temporary work folder, the OptOpened setting), Reset, the
// heap blocks it owns, the base ClearTest and AddOperation slots, notifications and traces.
#include "OptTopic/ComFile/OptData.h"

#include <cstring>

#include "OptTopic/Tabrix/SysTool.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"
#include "platform/win/registry.h"
#include "platform/win/temp_path.h"

namespace {
// Folder inside the system temporary path that holds snapshots and result workbooks.
constexpr const char* kWorkFolder = "@#$%&\\";
}  // namespace

// Sets up and tears down a workspace that owns its payload and attachment blocks through raw
// pointers. Construction nulls those pointers before anything can free them, creates the work
// folder, then reads one registry setting, which stays true when it cannot be read. ImportFile
// calls Reset to empty the workspace before refilling it; the destructor calls it too, then frees
// the undo payload, which Reset leaves alone.
COptData::COptData()
    : m_nCount(0),
      m_nAttachCount(0),
      m_nMode(0),
      m_bEditing(FALSE),
      m_nUndoIndex(0),
      m_pUndoPayload(nullptr),
      m_bOptOpened(true),
      m_hNotifyWnd(nullptr) {
  std::memset(&m_Header, 0, sizeof m_Header);
  std::memset(m_Records, 0, sizeof m_Records);
  std::memset(m_pPayload, 0, sizeof m_pPayload);
  std::memset(m_Attach, 0, sizeof m_Attach);
  std::memset(m_pAttachData, 0, sizeof m_pAttachData);
  std::memset(&m_UndoRecord, 0, sizeof m_UndoRecord);
  m_AnswerStatus.m_szFullName[0] = 0;
  m_strQuestionDir = ".\\";
  m_strDescDir = ".\\";
  BuildTempDir();
  DWORD value = 0;
  if (ReadRegDword("OptOpened", value)) m_bOptOpened = value != 0;
}

COptData::~COptData() {
  Reset();
  FreeBlock(m_pUndoPayload);
}

void COptData::BuildTempDir() {
  char path[MAX_PATH + 1] = {0};
  DWORD length = GetTempPathA(MAX_PATH, path);
  if (length > MAX_PATH) length = 0;
  m_strTempDir = CString(path, static_cast<int>(length));
  if (m_strTempDir.IsEmpty() || m_strTempDir[m_strTempDir.GetLength() - 1] != '\\')
    m_strTempDir += '\\';
  m_strTempDir += kWorkFolder;
  CSysTool().CreatePath(m_strTempDir);
}

void COptData::Reset() {
  std::memset(&m_Header, 0, sizeof m_Header);
  m_Header.dwMagic = OPT_MAGIC;
  m_Header.dwRecordOffset = OPT_HEADER_SIZE;
  std::memset(m_Records, 0, sizeof m_Records);
  for (BYTE*& block : m_pPayload) FreeBlock(block);
  for (BYTE*& block : m_pAttachData) FreeBlock(block);
  std::memset(m_Attach, 0, sizeof m_Attach);
  m_nCount = 0;
  m_nAttachCount = 0;
}

bool COptData::ReadRegDword(const char* name, DWORD& value) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  // Opens the key or creates it when absent, so even a read needs write access here; on failure
  // value stays as the caller set it.
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, OPT_REGISTRY_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_READ | KEY_WRITE, nullptr, &key, &disposition) != ERROR_SUCCESS)
    return false;
  DWORD type = 0;
  DWORD data = 0;
  DWORD size = sizeof data;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
      ERROR_SUCCESS) {
    RegCloseKey(key);
    return false;
  }
  value = data;
  RegCloseKey(key);
  return true;
}

// A null block stands for no data, and FreeBlock accepts it because delete[] ignores null.
BYTE* COptData::NewBlock(DWORD size) { return size == 0 ? nullptr : new BYTE[size]; }

void COptData::FreeBlock(BYTE*& block) {
  delete[] block;
  block = nullptr;
}

void COptData::TraceFailure(const char* label, int number, const char* source) {
  CSysTool().Trace(label, source, number);
}

void COptData::SendNotify(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (m_hNotifyWnd) SendMessageA(m_hNotifyWnd, message, wParam, lParam);
}

int COptData::ClearTest(const char* file, const char* dir) {
  if (dir && *dir) {
    CSysTool tool;
    tool.DeleteTree(dir);
    tool.CreatePath(dir);
  }
  CString path(file ? file : "");
  // Without a backslash ReverseFind gives -1 and the whole string is the name. C:\a\q1.dat gives
  // 4, so Mid(5) is q1.dat and the workbook is q1.dat.xls, as in GetResultFile.
  CString name = path.Mid(path.ReverseFind('\\') + 1);
  DeleteFileA(m_strTempDir + name + ".xls");
  return 1;
}

BOOL COptData::AddOperation(DWORD, const char*, ...) { return FALSE; }
