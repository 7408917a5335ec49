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
// do not lie inside it.
#include <cstring>
#include <vector>

#include "OptTopic/ComFile/OptData.h"
#include "OptTopic/ComFile/OptFileCheck.h"

namespace {

// Reads exactly size bytes at offset; false on a short read.
bool ReadAt(COptFile& file, DWORD offset, void* buffer, DWORD size) {
  if (size == 0) return true;
  file.Seek(offset);
  return file.Read(buffer, size) == size;
}

// Everything ImportFile takes from a file, read and checked before the workspace changes.
struct LoadedQuestion {
  OptHeader header{};
  std::vector<OptRecord> records;
  std::vector<std::vector<BYTE>> payloads;
  std::vector<OptAttachment> attachments;
  std::vector<std::vector<BYTE>> attachData;
};

bool ReadBlocks(COptFile& file, LoadedQuestion& question) {
  OptFileTables tables;
  if (!ReadFileTables(file, OPT_MODULE_KIND, tables)) return false;
  question.header = tables.header;
  question.records = std::move(tables.records);
  question.attachments = std::move(tables.attachments);
  for (OptRecord& record : question.records) {
    record.szText[sizeof record.szText - 1] = 0;
    std::vector<BYTE> block(record.dwPayloadSize);
    if (!ReadAt(file, record.dwPayloadOffset, block.data(), record.dwPayloadSize)) return false;
    question.payloads.push_back(std::move(block));
  }
  for (const OptAttachment& entry : question.attachments) {
    std::vector<BYTE> block(entry.dwSize);
    if (!ReadAt(file, entry.dwOffset, block.data(), entry.dwSize)) return false;
    question.attachData.push_back(std::move(block));
  }
  return true;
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
DWORD AppendBlock(COptFile& file, const void* block, DWORD size) {
  DWORD offset = static_cast<DWORD>(file.SeekToEnd());
  file.Write(block, size);
  return offset;
}

}  // namespace

bool COptData::CheckHeader(COptFile& file, WORD kind) {
  OptFileTables tables;
  return ReadFileTables(file, kind, tables);
}

BOOL COptData::ImportFile(CString path) {
  m_strFilePath = path;
  m_strFileName = path.Mid(path.ReverseFind('\\') + 1);
  COptFile file;
  if (!file.Open(path, COptFile::modeRead)) {
    TraceFailure("导入试题文件失败，文件名为:", 318, path);
    return FALSE;
  }
  LoadedQuestion question;
  bool valid = ReadBlocks(file, question) && NamesArePlain(question);
  file.Close();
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
  OptCreatePath(m_strQuestionDir);
  COptFile dat;
  if (!dat.Open(datPath, COptFile::modeCreateReadWrite)) {
    TraceFailure("保存文件失败，无法建立新文件", 526, OPTDATA_SOURCE);
    return FALSE;
  }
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
  dat.Seek(m_Header.dwRecordOffset);
  dat.Write(m_Records, sizeof(OptRecord) * static_cast<UINT>(m_nCount));
  m_Header.wCount = static_cast<WORD>(m_nCount);

  m_Header.dwDescOffset = 0;
  m_Header.dwDescSize = 0;
  COptFile desc;
  if (!descPath.IsEmpty() && desc.Open(descPath, COptFile::modeRead)) {
    m_Header.dwDescOffset = static_cast<DWORD>(dat.SeekToEnd());
    m_Header.dwDescSize = static_cast<DWORD>(desc.GetLength());
    dat.AppendFrom(desc, -1);
    desc.Close();
  }

  m_Header.dwAttachOffset = static_cast<DWORD>(dat.GetLength());
  dat.SetLength(m_Header.dwAttachOffset + sizeof(OptAttachment) * static_cast<DWORD>(m_nAttachCount));
  for (int i = 0; i < m_nAttachCount; ++i) {
    if (m_Attach[i].dwSize != 0 && m_pAttachData[i])
      m_Attach[i].dwOffset = AppendBlock(dat, m_pAttachData[i], m_Attach[i].dwSize);
  }
  m_Header.dwAttachCount = static_cast<DWORD>(m_nAttachCount);
  dat.Seek(m_Header.dwAttachOffset);
  dat.Write(m_Attach, sizeof(OptAttachment) * static_cast<UINT>(m_nAttachCount));

  m_Header.dwAnswerOffset = 0;
  m_Header.dwAnswerSize = 0;
  if (!answerBookPath.IsEmpty()) {
    DWORD answerOffset = static_cast<DWORD>(dat.SeekToEnd());
    COptFile answer;
    if (!answer.OpenWithRetry(answerBookPath, COptFile::modeRead)) {
      dat.Close();
      TraceFailure("保存最终答案文件失败，无法打开文件", 581, OPTDATA_SOURCE);
      return FALSE;
    }
    m_Header.dwAnswerOffset = answerOffset;
    m_Header.dwAnswerSize = static_cast<DWORD>(answer.GetLength());
    dat.AppendFrom(answer, -1);
    answer.Close();
  }

  m_Header.dwFileSize = static_cast<DWORD>(dat.GetLength());
  m_Header.wModuleKind = OPT_MODULE_KIND;
  m_Header.dwVersion = OPT_VERSION;
  std::memset(m_Header.szModuleName, 0, sizeof m_Header.szModuleName);
  std::strncpy(m_Header.szModuleName, OPT_MODULE_NAME, sizeof m_Header.szModuleName - 1);
  dat.Seek(0);
  dat.Write(&m_Header, OPT_HEADER_SIZE);
  dat.Close();
  return TRUE;
}

BOOL COptData::MakeAnswerFile(CString destPath) {
  COptFile source;
  if (!source.Open(m_strFilePath, COptFile::modeRead)) {
    TraceFailure("生成答案文件失败，无法打开文件，文件名为:", 186, m_strFilePath);
    return FALSE;
  }
  if (m_Header.dwAnswerSize == 0) {
    source.Close();
    return TRUE;
  }
  COptFile dest;
  if (!dest.Open(destPath, COptFile::modeCreateWrite)) {
    source.Close();
    TraceFailure("生成答案文件失败，无法新建文件，文件名为:", 195, destPath);
    return FALSE;
  }
  source.Seek(m_Header.dwAnswerOffset);
  dest.AppendFrom(source, m_Header.dwAnswerSize);
  dest.Close();
  source.Close();
  return TRUE;
}
