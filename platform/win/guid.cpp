// The UUID's 16 bytes are in network order; the first three fields are read big-endian, as the
// textual form of a GUID shows them.
#include "platform/win/guid.h"

#include <uuid/uuid.h>

namespace {
constexpr HRESULT kOk = 0;
constexpr HRESULT kPointerError = static_cast<HRESULT>(0x80004003u);
}  // namespace

HRESULT CoCreateGuid(GUID* guid) {
  if (!guid) return kPointerError;
  uuid_t bytes;
  uuid_generate_random(bytes);
  guid->Data1 = (static_cast<DWORD>(bytes[0]) << 24) | (static_cast<DWORD>(bytes[1]) << 16) |
                (static_cast<DWORD>(bytes[2]) << 8) | bytes[3];
  guid->Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
  guid->Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
  for (int i = 0; i < 8; ++i) guid->Data4[i] = bytes[8 + i];
  return kOk;
}
