// Builders and bounds-checked readers of operation payload blocks.
#include "OptTopic/ComFile/Payload.h"

#include <cstring>

// Ties operation codes to payload layouts, fills the fixed name fields of an area-list header, and
// reads blocks back. PayloadKindOf tells a caller which reader suits a code. The readers check the
// recorded size before copying a header or a number, and report a block that is too short as
// empty, null or FALSE.
OptPayloadKind PayloadKindOf(DWORD code) {
  DWORD category = OptCodeCategoryNumber(code);
  if (category == 1 || category == 20) return PAYLOAD_TEXT;
  if (category == 2 || category == 3) return PAYLOAD_NONE;
  if (category >= 4 && category <= 17) return PAYLOAD_AREA_LIST;
  if (category == 18 || category == 19) return PAYLOAD_TEXT_NUMBER;
  return PAYLOAD_INVALID;
}

void SetAreaListName(char field[32], const char* name) {
  std::memset(field, 0, 32);
  // Stops at 31 bytes so that the last zero from memset survives as terminator; a null name leaves
  // the field all zero.
  if (name) std::strncpy(field, name, 31);
}

AreaListHeader MakeAreaListHeader(WORD count, const char* book, const char* sheet) {
  AreaListHeader header{};
  header.wCount = count;
  SetAreaListName(header.szBook, book);
  SetAreaListName(header.szSheet, sheet);
  return header;
}

CString PayloadText(const BYTE* block, DWORD size) {
  if (!block || size == 0) return CString();
  const void* zero = std::memchr(block, 0, size);
  DWORD length = zero ? static_cast<DWORD>(static_cast<const BYTE*>(zero) - block) : size;
  return CString(reinterpret_cast<const char*>(block), static_cast<int>(length));
}

const CellArea* PayloadAreas(const BYTE* block, DWORD size, int* count) {
  *count = 0;
  if (!block || size < sizeof(AreaListHeader)) return nullptr;
  AreaListHeader header;
  std::memcpy(&header, block, sizeof header);
  // Whole items only: a 100-byte block holds (100 - 66) / 12 = 2 areas, so a declared count of 5
  // becomes 2.
  DWORD held = (size - sizeof(AreaListHeader)) / sizeof(CellArea);
  *count = static_cast<int>(header.wCount < held ? header.wCount : held);
  // Points into block, so the result is usable only while the block exists.
  return reinterpret_cast<const CellArea*>(block + sizeof(AreaListHeader));
}

CString PayloadAreaSheet(const BYTE* block, DWORD size) {
  if (!block || size < sizeof(AreaListHeader)) return CString();
  AreaListHeader header;
  std::memcpy(&header, block, sizeof header);
  header.szSheet[sizeof header.szSheet - 1] = '\0';
  return CString(header.szSheet);
}

BOOL PayloadTextNumber(const BYTE* block, DWORD size, CString* text, LONG* number) {
  if (!block) return FALSE;
  const void* zero = std::memchr(block, 0, size);
  if (!zero) return FALSE;
  DWORD length = static_cast<DWORD>(static_cast<const BYTE*>(zero) - block);
  // The zero lies inside the block, so the subtraction cannot wrap. With a 2-byte name, 7 bytes
  // leave 4 and pass; 6 leave 3 and fail.
  if (size - length - 1 < sizeof(LONG)) return FALSE;
  *text = CString(reinterpret_cast<const char*>(block), static_cast<int>(length));
  std::memcpy(number, block + length + 1, sizeof(LONG));
  return TRUE;
}
