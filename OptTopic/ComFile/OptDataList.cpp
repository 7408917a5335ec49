// Editing the operation list while a question is authored: storing a captured operation (a new
// one, or the re-capture of an edited one), deleting, and the four kinds of undo. One undo copy
// (record, text, payload) exists at a time.
#include <cstring>

#include "OptTopic/ComFile/OptData.h"
#include "platform/win/text.h"

namespace {

// The length of text's first bytes, at most limit, never ending inside a double-byte character.
size_t TextBytesWithin(const char* text, size_t limit) {
  // With limit 5 and three double-byte characters, end goes 2, 4, and then 6 would exceed the
  // limit, so 4 is returned and no half character is kept.
  size_t end = 0;
  while (text[end] != 0) {
    // A lead byte directly before the terminator counts as one byte, so the loop cannot step over
    // the terminating zero.
    const size_t step =
        IsGbkLeadByte(static_cast<unsigned char>(text[end])) && text[end + 1] != 0 ? 2 : 1;
    if (end + step > limit) break;
    end += step;
  }
  return end;
}

}  // namespace

// The code's payload kind fixes which arguments are read, and in what order, so the caller must
// pass exactly those: a text, two pointers, or a text and an int.
BOOL COptData::StoreOperationV(DWORD code, const char* text, va_list args) {
  const void* source = nullptr;
  const void* items = nullptr;
  LONG number = 0;
  switch (PayloadKindOf(code)) {
    case PAYLOAD_TEXT:
      source = va_arg(args, const char*);
      break;
    case PAYLOAD_AREA_LIST:
      source = va_arg(args, const void*);
      items = va_arg(args, const void*);
      break;
    case PAYLOAD_TEXT_NUMBER:
      source = va_arg(args, const char*);
      number = va_arg(args, int);
      break;
    case PAYLOAD_NONE:
    case PAYLOAD_INVALID:
      break;
  }
  return StoreOperation(code, text, source, items, number);
}

BOOL COptData::StoreOperation(DWORD code, const char* text, const void* source, const void* items,
                              LONG number) {
  if (PayloadKindOf(code) == PAYLOAD_INVALID) return FALSE;
  // An edit overwrites a slot that already exists, so only an addition needs a free one.
  if (!m_bEditing && m_nCount >= OPT_MAX_RECORDS) {
    TraceFailure("AddOperation", OPT_MAX_RECORDS, OPTDATA_SOURCE);
    return FALSE;
  }
  OptRecord& record = m_Records[m_nCount];
  // Only the text, code and payload fields are rewritten; an edited record therefore keeps its
  // weight.
  std::memset(record.szText, 0, sizeof record.szText);
  if (text) std::memcpy(record.szText, text, TextBytesWithin(text, OPT_TEXT_MAX));
  record.dwCode = code;
  if (!StorePayload(code, source, items, number)) return FALSE;
  // BeginEdit on record 2 of 5 left m_nCount at 2 and m_nUndoIndex at 5. Swapping them restores
  // the count to 5 and leaves 2 as the index that OPTUNDO_EDIT needs.
  if (m_bEditing) {
    m_bEditing = FALSE;
    int edited = m_nCount;
    m_nCount = m_nUndoIndex;
    m_nUndoIndex = edited;
    SendNotify(WM_OPTSTORED, 2, 0);
  } else {
    // The message goes out before the count grows, so during it m_nCount is still the new record's
    // index.
    SendNotify(WM_OPTSTORED, 1, 0);
    ++m_nCount;
  }
  return TRUE;
}

BOOL COptData::StorePayload(DWORD code, const void* source, const void* items, LONG number) {
  OptRecord& record = m_Records[m_nCount];
  BYTE*& block = m_pPayload[m_nCount];
  FreeBlock(block);
  record.dwPayloadSize = 0;
  record.dwPayloadOffset = 0;
  switch (PayloadKindOf(code)) {
    case PAYLOAD_TEXT: {
      const char* name = source ? static_cast<const char*>(source) : "";
      DWORD size = static_cast<DWORD>(std::strlen(name)) + 1;
      block = NewBlock(size);
      std::memcpy(block, name, size);
      record.dwPayloadSize = size;
      return TRUE;
    }
    case PAYLOAD_AREA_LIST: {
      AreaListHeader head{};
      if (source) std::memcpy(&head, source, sizeof head);
      DWORD itemBytes = items ? static_cast<DWORD>(head.wCount) * sizeof(CellArea) : 0;
      // Without items the stored count must be 0, or the block would announce areas it does not
      // contain.
      if (!items) head.wCount = 0;
      DWORD size = sizeof head + itemBytes;
      block = NewBlock(size);
      std::memcpy(block, &head, sizeof head);
      if (itemBytes) std::memcpy(block + sizeof head, items, itemBytes);
      record.dwPayloadSize = size;
      return TRUE;
    }
    case PAYLOAD_TEXT_NUMBER: {
      const char* name = source ? static_cast<const char*>(source) : "";
      DWORD length = static_cast<DWORD>(std::strlen(name));
      // "Sheet1" takes 6 + 1 + 4 = 11 bytes, with the number at offset 7; it is copied bytewise
      // because that offset need not be aligned.
      DWORD size = length + 1 + sizeof(LONG);
      block = NewBlock(size);
      std::memcpy(block, name, length + 1);
      std::memcpy(block + length + 1, &number, sizeof number);
      record.dwPayloadSize = size;
      return TRUE;
    }
    case PAYLOAD_NONE:
      return TRUE;
    case PAYLOAD_INVALID:
      break;
  }
  return FALSE;
}

DWORD COptData::BeginEdit(int index) {
  if (index < 0 || index >= m_nCount) return 0;
  m_nUndoIndex = m_nCount;
  m_bEditing = TRUE;
  // While editing, m_nCount is the edited index, which steers StoreOperation to that slot; the
  // real count waits in m_nUndoIndex.
  m_nCount = index;
  m_UndoRecord = m_Records[index];
  m_strUndoText = m_Records[index].szText;
  FreeBlock(m_pUndoPayload);
  // The block changes owner here. Clearing the slot's pointer keeps StorePayload from freeing what
  // the undo copy now holds.
  m_pUndoPayload = m_pPayload[index];
  m_pPayload[index] = nullptr;
  m_bUndoHeld = true;
  return m_Records[index].dwCode;
}

BOOL COptData::DeleteOperation(int index) {
  if (index < 0 || index >= m_nCount) return FALSE;
  m_strUndoText = m_Records[index].szText;
  m_nUndoIndex = index;
  m_UndoRecord = m_Records[index];
  FreeBlock(m_pUndoPayload);
  m_pUndoPayload = m_pPayload[index];
  m_bUndoHeld = true;
  for (int i = index; i + 1 < m_nCount; ++i) {
    m_Records[i] = m_Records[i + 1];
    m_pPayload[i] = m_pPayload[i + 1];
  }
  // After the shift the last pointer also sits one slot lower, or in the undo copy if the last
  // record was deleted; clearing it leaves one owner per block.
  m_pPayload[m_nCount - 1] = nullptr;
  --m_nCount;
  return TRUE;
}

// Restoring hands the payload pointer back and clears m_bUndoHeld. A null pointer could not serve
// as that flag, since a record may have no payload.
void COptData::Undo(int kind) {
  switch (kind) {
    case OPTUNDO_ADD:
      if (m_nCount > 0) {
        --m_nCount;
        FreeBlock(m_pPayload[m_nCount]);
      }
      break;
    case OPTUNDO_EDIT: {
      int i = m_nUndoIndex;
      // During an edit m_nUndoIndex holds a count rather than an index, hence the m_bEditing test.
      if (!m_bUndoHeld || m_bEditing || i < 0 || i >= m_nCount) break;
      m_Records[i] = m_UndoRecord;
      FreeBlock(m_pPayload[i]);
      m_pPayload[i] = m_pUndoPayload;
      m_pUndoPayload = nullptr;
      m_bUndoHeld = false;
      if (IsWindow(m_hNotifyWnd))
        SendMessageA(m_hNotifyWnd, WM_OPTITEM, (static_cast<WPARAM>(i) << 16) | 3,
                     reinterpret_cast<LPARAM>(m_strUndoText.c_str()));
      break;
    }
    case OPTUNDO_DELETE:
      // Records may have been added since the deletion, so a free slot is required.
      if (!m_bUndoHeld || m_bEditing || m_nCount >= OPT_MAX_RECORDS) break;
      m_Records[m_nCount] = m_UndoRecord;
      FreeBlock(m_pPayload[m_nCount]);
      m_pPayload[m_nCount] = m_pUndoPayload;
      m_pUndoPayload = nullptr;
      m_bUndoHeld = false;
      ++m_nCount;
      if (IsWindow(m_hNotifyWnd))
        SendMessageA(m_hNotifyWnd, WM_OPTITEM, (static_cast<WPARAM>(m_nUndoIndex) << 16) | 3,
                     reinterpret_cast<LPARAM>(m_strUndoText.c_str()));
      break;
    case OPTUNDO_QUIT:
      if (!m_bEditing || !m_bUndoHeld) break;
      m_bEditing = FALSE;
      m_Records[m_nCount] = m_UndoRecord;
      FreeBlock(m_pPayload[m_nCount]);
      m_pPayload[m_nCount] = m_pUndoPayload;
      m_pUndoPayload = nullptr;
      m_bUndoHeld = false;
      // This must come last, because until here m_nCount still names the edited slot.
      m_nCount = m_nUndoIndex;
      break;
    default:
      break;
  }
}
