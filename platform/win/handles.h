// The table of kernel-object handles (open files, processes) behind CloseHandle. Each kind of
// object derives from CKernelObject; a handle names one object until it is closed.
#pragma once

#include <memory>

#include "platform/win/win_types.h"

class CKernelObject {
 public:
  virtual ~CKernelObject() = default;
  // Releases what the object holds; false (with the last error set) when that fails.
  virtual bool Close() { return true; }
};

// Stores object and returns its new handle (never null or INVALID_HANDLE_VALUE).
HANDLE InsertHandle(std::unique_ptr<CKernelObject> object);
// The object of handle when it is of kind T, else nullptr. The pointer is valid until the
// handle is closed.
CKernelObject* LookupHandleObject(HANDLE handle);
template <class T>
T* LookupHandle(HANDLE handle) {
  return dynamic_cast<T*>(LookupHandleObject(handle));
}

// Closes any handle of the table. FALSE with ERROR_INVALID_HANDLE for an unknown handle.
BOOL CloseHandle(HANDLE handle);
