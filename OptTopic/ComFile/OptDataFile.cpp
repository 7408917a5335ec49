// Question files: the validity check, the writer SaveDatFile and the readers ImportFile and
// MakeAnswerFile. All numbers are little-endian, all offsets absolute. A file written here:
//   OFFSET                 SIZE                 MEANING
//   0                      148                  OptHeader (OptRecord.h)
//   recordOffset (148)     212 * count          OptRecord table
//   each payloadOffset     payloadSize          payload blocks, in record order
//   descOffset             descSize             RTF description
//   attachOffset           12 * attachCount     OptAttachment table
//   each entry's offset    its size             attachment blocks, in table order
//   answerOffset           answerSize           model-answer workbook
// Readers find every part through the offsets only, and refuse a file whose tables or blocks
// do not lie inside it. A file that cannot be read or written part-way takes the routine's
// failure path: the readers treat it as invalid, the writers return FALSE with a trace line.
#include <cstring>
#include <vector>

#include "OptTopic/ComFile/OptData.h"
#include "OptTopic/ComFile/OptFileCheck.h"
#include "OptTopic/Tabrix/SysTool.h"
#include "platform/win/files.h"
#include "platform/win/plain_name.h"

namespace {

constexpr UINT kReadFlags = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;

// Everything ImportFile takes from a file, read and checked before the workspace changes.
struct LoadedQuestion {
  OptHeader header{};
  std::vector<OptRecord> records;
  std::vector<std::vector<BYTE>> payloads;
  std::vector<OptAttachment> attachments;
  std::vector<std::vector<BYTE>> attachData;
};

// Reads the tables and every block they point to; throws CFileException when the file cannot
// be read.
bool ReadBlocks(CFile& file, LoadedQuestion& question) {
  OptFileTables tables;
  if (!ReadFileTables(file, OPT_MODULE_KIND, tables)) return false;
  question.header = tables.header;
  question.records = std::move(tables.records);
  question.attachments = std::move(tables.attachments);
  for (OptRecord& record : question.records) {
    record.szText[sizeof record.szText - 1] = 0;
    std::vector<BYTE> block(record.dwPayloadSize);
    if (!ReadExactlyAt(file, record.dwPayloadOffset, block.data(), record.dwPayloadSize))
      return false;
    question.payloads.push_back(std::move(block));
  }
  for (const OptAttachment& entry : question.attachments) {
    std::vector<BYTE> block(entry.dwSize);
    if (!ReadExactlyAt(file, entry.dwOffset, block.data(), entry.dwSize)) return false;
    question.attachData.push_back(std::move(block));
  }
  return true;
}

bool ReadQuestion(CFile& file, LoadedQuestion& question) {
  try {
    return ReadBlocks(file, question);
  } catch (const CFileException&) {
    return false;
  }
}

// File names that later become paths (the workbook a category-1 operation opens or saves, the
// starting workbook's name) must be plain names.
bool NamesArePlain(const LoadedQuestion& question) {
  for (size_t i = 0; i < question.records.size(); ++i) {
    const std::vector<BYTE>& block = question.payloads[i];
    if (OptCodeCategoryNumber(question.records[i].dwCode) == 1 && !block.empty() &&
        !IsPlainFileName(PayloadText(block.data(), static_cast<DWORD>(block.size()))))
      return false;
  }
  for (size_t i = 0; i < question.attachments.size(); ++i) {
    const std::vector<BYTE>& block = question.attachData[i];
    if (question.attachments[i].dwType == OPT_ATTACH_WORKBOOK && !block.empty() &&
        !IsPlainFileName(PayloadText(block.data(), static_cast<DWORD>(block.size()))))
      return false;
  }
  return true;
}

BYTE* CopyBlock(const std::vector<BYTE>& block) {
  if (block.empty()) return nullptr;
  BYTE* copy = new BYTE[block.size()];
  std::memcpy(copy, block.data(), block.size());
  return copy;
}

// Appends size bytes from a block at the end of the file; returns the offset written at.
DWORD AppendBlock(CFile& file, const void* block, DWORD size) {
  DWORD offset = file.SeekToEnd();
  file.Write(block, size);
  return offset;
}

// Appends the whole of source (from its start) to destination; returns the bytes appended.
// The copy routine ends silently on a file error, so a copy that falls short is raised here.
DWORD AppendWholeFile(CFile& destination, CFile& source) {
  DWORD before = destination.GetLength();
  DWORD size = source.GetLength();
  source.SeekToBegin();
  CSysTool().AppendFileRange(destination, source, -1);
  if (destination.GetLength() != before + size)
    throw CFileException(CFileException::hardIO, -1, source.GetFilePath());
  return size;
}

}  // namespace

bool COptData::CheckHeader(CFile& file, WORD kind) {
  OptFileTables tables;
  return ReadFileTables(file, kind, tables);
}

BOOL COptData::ImportFile(CString path) {
  m_strFilePath = path;
  m_strFileName = path.Mid(path.ReverseFind('\\') + 1);
  CFile file;
  if (!file.Open(path, kReadFlags)) {
    TraceFailure("导入试题文件失败，文件名为:", 318, path);
    return FALSE;
  }
  LoadedQuestion question;
  bool valid = ReadQuestion(file, question) && NamesArePlain(question);
  file.Abort();
  if (!valid) {
    TraceFailure("导入试题文件失败，文件格式无效", 323, OPTDATA_SOURCE);
    return FALSE;
  }
  Reset();
  m_Header = question.header;
  m_nCount = static_cast<int>(question.records.size());
  for (int i = 0; i < m_nCount; ++i) {
    m_Records[i] = question.records[static_cast<size_t>(i)];
    m_pPayload[i] = CopyBlock(question.payloads[static_cast<size_t>(i)]);
  }
  m_nAttachCount = static_cast<int>(question.attachments.size());
  for (int i = 0; i < m_nAttachCount; ++i) {
    m_Attach[i] = question.attachments[static_cast<size_t>(i)];
    m_pAttachData[i] = CopyBlock(question.attachData[static_cast<size_t>(i)]);
  }
  return TRUE;
}

BOOL COptData::SaveDatFile(CString datPath, CString answerBookPath, CString descPath) {
  CSysTool().CreatePath(m_strQuestionDir);
  // The file is written under a name of its own beside the question file and put in its place
  // once complete: a save that fails part-way leaves the file that was there as it was (an
  // edited question's own file among them) and no partly written question file.
  const CString partPath = datPath + ".part";
  CFile dat;
  if (!dat.Open(partPath, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary)) {
    TraceFailure("保存文件失败，无法建立新文件", 526, OPTDATA_SOURCE);
    return FALSE;
  }
  try {
    WriteRecords(dat);
    AppendDescription(dat, descPath);
    WriteAttachments(dat);
    if (!AppendModelAnswer(dat, answerBookPath)) {
      dat.Abort();
      DeleteFileA(partPath);
      TraceFailure("保存最终答案文件失败，无法打开文件", 581, OPTDATA_SOURCE);
      return FALSE;
    }
    WriteHeader(dat);
    dat.Close();
  } catch (const CFileException& error) {
    dat.Abort();
    DeleteFileA(partPath);
    TraceFailure("SaveDatFile", error.m_cause,
                 error.m_strFileName.IsEmpty() ? datPath : error.m_strFileName);
    return FALSE;
  }
  if (!MoveFileExA(partPath, datPath, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(partPath);
    TraceFailure("保存文件失败，无法建立新文件", 526, OPTDATA_SOURCE);
    return FALSE;
  }
  return TRUE;
}

void COptData::WriteRecords(CFile& dat) {
  // The header is written as 148 bytes, so the table always follows it at 148.
  m_Header.dwRecordOffset = OPT_HEADER_SIZE;
  dat.SetLength(OPT_HEADER_SIZE + sizeof(OptRecord) * static_cast<DWORD>(m_nCount));
  for (int i = 0; i < m_nCount; ++i) {
    OptRecord& record = m_Records[i];
    record.dwResult = 0;
    if (record.dwPayloadSize != 0 && !m_pPayload[i]) record.dwPayloadSize = 0;
    if (record.dwPayloadSize != 0)
      record.dwPayloadOffset = AppendBlock(dat, m_pPayload[i], record.dwPayloadSize);
  }
  dat.Seek(static_cast<LONG>(m_Header.dwRecordOffset), CFile::begin);
  dat.Write(m_Records, sizeof(OptRecord) * static_cast<UINT>(m_nCount));
  m_Header.wCount = static_cast<WORD>(m_nCount);
}

void COptData::AppendDescription(CFile& dat, const CString& descPath) {
  m_Header.dwDescOffset = 0;
  m_Header.dwDescSize = 0;
  CFile desc;
  if (descPath.IsEmpty() || !desc.Open(descPath, kReadFlags)) return;
  DWORD offset = dat.SeekToEnd();
  m_Header.dwDescSize = AppendWholeFile(dat, desc);
  m_Header.dwDescOffset = offset;
  desc.Abort();
}

void COptData::WriteAttachments(CFile& dat) {
  m_Header.dwAttachOffset = dat.GetLength();
  dat.SetLength(m_Header.dwAttachOffset +
                sizeof(OptAttachment) * static_cast<DWORD>(m_nAttachCount));
  for (int i = 0; i < m_nAttachCount; ++i) {
    if (m_Attach[i].dwSize != 0 && m_pAttachData[i])
      m_Attach[i].dwOffset = AppendBlock(dat, m_pAttachData[i], m_Attach[i].dwSize);
  }
  m_Header.dwAttachCount = static_cast<DWORD>(m_nAttachCount);
  dat.Seek(static_cast<LONG>(m_Header.dwAttachOffset), CFile::begin);
  dat.Write(m_Attach, sizeof(OptAttachment) * static_cast<UINT>(m_nAttachCount));
}

bool COptData::AppendModelAnswer(CFile& dat, const CString& answerBookPath) {
  m_Header.dwAnswerOffset = 0;
  m_Header.dwAnswerSize = 0;
  if (answerBookPath.IsEmpty()) return true;
  DWORD answerOffset = dat.SeekToEnd();
  CFile answer;
  // The spreadsheet may still hold the workbook it has just saved.
  if (!CSysTool().OpenWithRetry(answer, answerBookPath, kReadFlags)) return false;
  m_Header.dwAnswerSize = AppendWholeFile(dat, answer);
  m_Header.dwAnswerOffset = answerOffset;
  answer.Abort();
  return true;
}

void COptData::WriteHeader(CFile& dat) {
  // A workspace that was never reset or loaded holds no magic yet; the file must carry it.
  m_Header.dwMagic = OPT_MAGIC;
  m_Header.dwFileSize = dat.GetLength();
  m_Header.wModuleKind = OPT_MODULE_KIND;
  m_Header.dwVersion = OPT_VERSION;
  std::memset(m_Header.szModuleName, 0, sizeof m_Header.szModuleName);
  std::strncpy(m_Header.szModuleName, OPT_MODULE_NAME, sizeof m_Header.szModuleName - 1);
  dat.SeekToBegin();
  dat.Write(&m_Header, OPT_HEADER_SIZE);
}

BOOL COptData::MakeAnswerFile(CString destPath) {
  CFile source;
  if (!source.Open(m_strFilePath, kReadFlags)) {
    TraceFailure("生成答案文件失败，无法打开文件，文件名为:", 186, m_strFilePath);
    return FALSE;
  }
  if (m_Header.dwAnswerSize == 0) {
    source.Abort();
    return TRUE;
  }
  CFile dest;
  if (!dest.Open(destPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
    source.Abort();
    TraceFailure("生成答案文件失败，无法新建文件，文件名为:", 195, destPath);
    return FALSE;
  }
  try {
    source.Seek(static_cast<LONG>(m_Header.dwAnswerOffset), CFile::begin);
    CSysTool().AppendFileRange(dest, source, static_cast<LONG>(m_Header.dwAnswerSize));
    // The copy ends silently on a file error, or early when the file has changed since it was
    // loaded; a model answer cut short must not pass for the real one.
    if (dest.GetLength() != m_Header.dwAnswerSize)
      throw CFileException(CFileException::endOfFile, -1, m_strFilePath);
    dest.Close();
  } catch (const CFileException& error) {
    dest.Abort();
    source.Abort();
    TraceFailure("MakeAnswerFile", error.m_cause,
                 error.m_strFileName.IsEmpty() ? destPath : error.m_strFileName);
    return FALSE;
  }
  source.Abort();
  return TRUE;
}
