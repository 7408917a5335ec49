// Operation payloads: the block each record may own that says where the operation applies
// (a file or sheet name, a list of cell areas, or a sheet name with a row or column number).
// Builders for capture and bounds-checked readers for grading and clean-up; a reader never
// looks past the block's recorded size, whatever the block claims.
// This header must not include anything from OptTopic/Tabrix or platform/excel.
#pragma once

#include "OptTopic/ComFile/OptRecord.h"
#include "platform/mfc/cstring.h"

// AreaListHeader, 66 bytes, little-endian, followed by wCount CellArea items:
//   OFFSET SIZE MEANING
//   0      2    number of areas N
//   2      32   active workbook name at capture, at most 31 bytes, zero-filled
//   34     32   active worksheet name at capture, at most 31 bytes, zero-filled
//   66     12*N the areas, in selection order
// CellArea, 12 bytes (1-based; a whole row is columns 1-256, a whole column rows 1-65536;
// an area capture could not read is all zero):
//   OFFSET SIZE MEANING
//   0      4    first row
//   4      4    last row
//   8      2    first column
//   10     2    last column
// Text payload: the text and its zero byte. Text-and-number payload: the sheet name, its zero
// byte, then a signed 32-bit row or column number, unaligned.
#pragma pack(push, 1)
struct AreaListHeader {
  WORD wCount;
  char szBook[32];   // zero-terminated within the field
  char szSheet[32];  // zero-terminated within the field
};

struct CellArea {
  LONG nFirstRow;
  LONG nLastRow;
  SHORT nFirstColumn;
  SHORT nLastColumn;
};
#pragma pack(pop)

static_assert(sizeof(AreaListHeader) == 66);
static_assert(sizeof(CellArea) == 12);

enum OptPayloadKind {
  PAYLOAD_INVALID,      // category outside 1-20
  PAYLOAD_NONE,         // 2, 3
  PAYLOAD_TEXT,         // 1, 20
  PAYLOAD_AREA_LIST,    // 4-17
  PAYLOAD_TEXT_NUMBER,  // 18, 19
};

// The payload kind that the category of code calls for.
OptPayloadKind PayloadKindOf(DWORD code);

// Copies at most 31 bytes of name into a 32-byte name field and zero-fills the rest.
void SetAreaListName(char field[32], const char* name);
// A header for count areas of the given workbook and worksheet.
AreaListHeader MakeAreaListHeader(WORD count, const char* book, const char* sheet);

// The text at the start of a block: the bytes up to the first zero or the end of the block.
CString PayloadText(const BYTE* block, DWORD size);
// The areas of an area-list block. count receives the number of whole items that both the
// header declares and the block holds; returns null (count 0) for a block shorter than a header.
const CellArea* PayloadAreas(const BYTE* block, DWORD size, int* count);
// The worksheet name of an area-list block, cut inside its field; "" for a block shorter than
// a header.
CString PayloadAreaSheet(const BYTE* block, DWORD size);
// The sheet name and number of a text-and-number block; FALSE when the block has no terminated
// text followed by four bytes.
BOOL PayloadTextNumber(const BYTE* block, DWORD size, CString* text, LONG* number);

// Every payload or attachment name is vetted with IsPlainFileName (platform/win/plain_name.h)
// before it becomes part of a path.
