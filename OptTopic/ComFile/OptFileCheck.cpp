// Checking a question or answer file before anything of it is used. Offsets and sizes are
// 32-bit in the file; every end is computed in 64 bits so that a sum cannot wrap round to a
// small value and pass.
#include "OptTopic/ComFile/OptFileCheck.h"

namespace {

constexpr DWORD kMaxWeight = 100;  // percent

bool RangeFits(unsigned long long offset, unsigned long long size, unsigned long long length) {
  return offset + size <= length;
}

bool ReadTables(CFile& file, WORD kind, OptFileTables& tables) {
  unsigned long long length = file.GetLength();
  if (!ReadExactlyAt(file, 0, &tables.header, sizeof tables.header)) return false;
  const OptHeader& header = tables.header;
  if (!HeaderFitsFile(header, length, kind)) return false;
  tables.records.resize(header.wCount);
  if (!ReadExactlyAt(file, header.dwRecordOffset, tables.records.data(),
                     sizeof(OptRecord) * tables.records.size()))
    return false;
  tables.attachments.resize(header.dwAttachCount);
  if (!ReadExactlyAt(file, header.dwAttachOffset, tables.attachments.data(),
                     sizeof(OptAttachment) * tables.attachments.size()))
    return false;
  return BlocksFitFile(tables, length) && RecordsAreSound(tables.records);
}

}  // namespace

bool ReadExactlyAt(CFile& file, unsigned long long offset, void* buffer, unsigned long long size) {
  if (size == 0) return true;
  // Every offset used here has been checked against the file's 32-bit length.
  if (offset > 0x7FFFFFFFull || size > 0xFFFFFFFFull) return false;
  file.Seek(static_cast<LONG>(offset), CFile::begin);
  return file.Read(buffer, static_cast<UINT>(size)) == static_cast<UINT>(size);
}

bool HeaderFitsFile(const OptHeader& header, unsigned long long length, WORD kind) {
  if (header.dwMagic != OPT_MAGIC) return false;
  if (header.dwFileSize != length) return false;
  if (header.wModuleKind != kind) return false;
  if (header.wCount > OPT_MAX_RECORDS ||
      header.dwAttachCount > static_cast<DWORD>(OPT_MAX_ATTACHMENTS))
    return false;
  if (!RangeFits(header.dwRecordOffset,
                 static_cast<unsigned long long>(sizeof(OptRecord)) * header.wCount, length))
    return false;
  if (!RangeFits(header.dwDescOffset, header.dwDescSize, length)) return false;
  if (!RangeFits(header.dwAttachOffset,
                 static_cast<unsigned long long>(sizeof(OptAttachment)) * header.dwAttachCount,
                 length))
    return false;
  return RangeFits(header.dwAnswerOffset, header.dwAnswerSize, length);
}

bool BlocksFitFile(const OptFileTables& tables, unsigned long long length) {
  for (const OptRecord& record : tables.records) {
    if (record.dwPayloadSize != 0 &&
        !RangeFits(record.dwPayloadOffset, record.dwPayloadSize, length))
      return false;
  }
  for (const OptAttachment& entry : tables.attachments) {
    if (entry.dwSize != 0 && !RangeFits(entry.dwOffset, entry.dwSize, length)) return false;
  }
  return true;
}

bool RecordsAreSound(const std::vector<OptRecord>& records) {
  for (const OptRecord& record : records) {
    if ((record.dwResult & ~record.dwCode) != 0) return false;
    if (record.dwWeight > kMaxWeight) return false;
  }
  return true;
}

bool ReadFileTables(CFile& file, WORD kind, OptFileTables& tables) {
  try {
    return ReadTables(file, kind, tables);
  } catch (const CFileException&) {
    // A file that cannot be read is no valid file; the caller reports it as such.
    return false;
  }
}
