// Handle values are multiples of 4 from 0x100 upward, never reused while the process runs, so
// a stale handle cannot reach a newer object.
#include "platform/win/handles.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/win/last_error.h"

namespace {

// One process-wide table owns every kernel object and maps its handle to it, with a mutex guarding
// both the map and the counter for new handles. InsertHandle takes ownership, LookupHandleObject
// lends a raw pointer, and CloseHandle ends the object's life.
struct CHandleTable {
  std::mutex m_mutex;
  std::uintptr_t m_nNext = 0x100;
  std::map<HANDLE, std::unique_ptr<CKernelObject>> m_objects;
};

CHandleTable& Table() {
  static CHandleTable table;
  return table;
}

}  // namespace

HANDLE InsertHandle(std::unique_ptr<CKernelObject> object) {
  CHandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  HANDLE handle = reinterpret_cast<HANDLE>(table.m_nNext);
  table.m_nNext += 4;
  table.m_objects[handle] = std::move(object);
  return handle;
}

CKernelObject* LookupHandleObject(HANDLE handle) {
  CHandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  auto it = table.m_objects.find(handle);
  return it == table.m_objects.end() ? nullptr : it->second.get();
}

BOOL CloseHandle(HANDLE handle) {
  // Declared outside the locked block so that Close and the destructor run after the mutex is
  // released; an object that used the table while closing would otherwise deadlock. The handle is
  // gone even when Close reports failure.
  std::unique_ptr<CKernelObject> object;
  {
    CHandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    auto it = table.m_objects.find(handle);
    if (it == table.m_objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    object = std::move(it->second);
    table.m_objects.erase(it);
  }
  return object->Close() ? TRUE : FALSE;
}
