// Stock objects: one distinct handle per index, made from the index itself.
#include "platform/win/gdi_stock.h"

#include <cstdint>

namespace {

constexpr int kLastStockObject = 19;
constexpr std::uintptr_t kStockHandleBase = 0x0B00;

}  // namespace

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index > kLastStockObject) return nullptr;
  return reinterpret_cast<HGDIOBJ>(kStockHandleBase + static_cast<std::uintptr_t>(index));
}
