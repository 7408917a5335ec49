// The fixed records of question and answer files: the file header, the operation record and the
// attachment entry. Each has one layout in memory and on disk (packed, little-endian), so the
// structs are read and written as raw blocks; static_assert keeps the sizes honest.
// This header must not include anything from OptTopic/Tabrix or platform/excel.
#pragma once

#include <cstddef>

#include "platform/win/win_types.h"

// OptHeader, 148 (0x94) bytes, little-endian:
//   OFFSET SIZE MEANING
//   0x00   4    magic: the bytes 'O' 'P' 'T' 0x10
//   0x04   4    version, 0x00010101 when written
//   0x08   4    file offset of the record table (148 when written)
//   0x0C   4    reserved
//   0x10   4    total file length
//   0x14   4    reserved
//   0x18   2    module kind, 258
//   0x1A   2    number of operation records
//   0x1C   4    file offset of the RTF description
//   0x20   4    size of the description (0 = none)
//   0x24   4    file offset of the model-answer workbook
//   0x28   4    its size (0 = none)
//   0x2C   4    number of attachment entries
//   0x30   4    file offset of the attachment table
//   0x34   64   reserved, zero
//   0x74   32   zero-terminated name of the writing module, "Tabrix.dll"
#pragma pack(push, 1)
struct OptHeader {
  DWORD dwMagic;         // always OPT_MAGIC in a valid file
  DWORD dwVersion;       // OPT_VERSION once written
  DWORD dwRecordOffset;  // 148 after Reset; the file's value after a load
  DWORD dwReserved1;
  DWORD dwFileSize;  // valid after a save or a load
  DWORD dwReserved2;
  WORD wModuleKind;    // OPT_MODULE_KIND in a valid file
  WORD wCount;         // records in the table
  DWORD dwDescOffset;  // valid when dwDescSize != 0
  DWORD dwDescSize;
  DWORD dwAnswerOffset;  // valid when dwAnswerSize != 0
  DWORD dwAnswerSize;
  DWORD dwAttachCount;   // entries in the attachment table
  DWORD dwAttachOffset;  // valid when dwAttachCount != 0
  BYTE reserved[64];
  char szModuleName[32];  // zero-terminated
};

// OptRecord, 212 bytes, little-endian:
//   OFFSET SIZE MEANING
//   0      4    operation code: category in bits 24-31, sub-item bits in 0-23
//   4      4    sub-item bits the candidate achieved (0 in a question file)
//   8      4    weight in percent
//   12     192  description, GBK, zero-terminated (at most 191 bytes)
//   204    4    file offset of the payload block (only meaningful in a file)
//   208    4    payload size (0 = no payload)
struct OptRecord {
  DWORD dwCode;
  DWORD dwResult;  // only bits that are also in dwCode
  DWORD dwWeight;
  char szText[192];       // always zero-terminated within the field
  DWORD dwPayloadOffset;  // valid in a file when dwPayloadSize != 0
  DWORD dwPayloadSize;
};

// OptAttachment, 12 bytes, little-endian:
//   OFFSET SIZE MEANING
//   0      4    type (1 = the starting workbook)
//   4      4    file offset of the attachment block
//   8      4    block size
// A type-1 block is the workbook's file name, a zero byte, then the workbook's bytes.
struct OptAttachment {
  DWORD dwType;
  DWORD dwOffset;  // valid when dwSize != 0
  DWORD dwSize;
};
#pragma pack(pop)

static_assert(sizeof(OptHeader) == 148);
static_assert(offsetof(OptHeader, wModuleKind) == 0x18);
static_assert(offsetof(OptHeader, dwDescOffset) == 0x1C);
static_assert(offsetof(OptHeader, dwAttachOffset) == 0x30);
static_assert(offsetof(OptHeader, szModuleName) == 0x74);
static_assert(sizeof(OptRecord) == 212);
static_assert(offsetof(OptRecord, szText) == 12);
static_assert(offsetof(OptRecord, dwPayloadOffset) == 204);
static_assert(sizeof(OptAttachment) == 12);

constexpr DWORD OPT_MAGIC = 0x1054504F;
constexpr DWORD OPT_VERSION = 0x00010101;
constexpr DWORD OPT_HEADER_SIZE = sizeof(OptHeader);
constexpr WORD OPT_MODULE_KIND = 258;
constexpr const char* OPT_MODULE_NAME = "Tabrix.dll";
constexpr int OPT_MAX_RECORDS = 100;
constexpr int OPT_MAX_ATTACHMENTS = 16;
constexpr DWORD OPT_ATTACH_WORKBOOK = 1;
constexpr int OPT_TEXT_MAX = 191;

// Parts of an operation code: the category value (top byte kept, sub-item bits cleared), the
// category number (1-20) and the sub-item bits.
constexpr DWORD OptCodeCategory(DWORD code) { return code & 0xFF000000u; }
constexpr DWORD OptCodeCategoryNumber(DWORD code) { return code >> 24; }
constexpr DWORD OptCodeSubItems(DWORD code) { return code & 0x00FFFFFFu; }
