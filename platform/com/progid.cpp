// The process-wide ProgID table. The factory runs outside the lock, so a server may register
// further ProgIDs while it starts; so does a registered server library's entry point.
#include "platform/com/progid.h"

#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/com/dispatch_exception.h"
#include "platform/com/dispatch_impl.h"
#include "platform/com/server_library.h"
#include "platform/com/server_registration.h"

namespace {

// Keeps ProgIDs and their factories in one mutex-guarded vector and creates objects through them.
// The public functions take TableLock before calling FindLocked, which relies on the lock being
// held, as does any use of the iterator it returns. The lock and the table are function-local
// statics, so they are ready even for a registration made during static initialization.
struct Registration {
  std::string progId;
  PROGIDFACTORY factory;
};

std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

std::vector<Registration>& Table() {
  static std::vector<Registration> table;
  return table;
}

std::vector<Registration>::iterator FindLocked(std::string_view progId) {
  std::vector<Registration>& table = Table();
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (dispatch_detail::NameEquals(it->progId, progId)) return it;
  }
  return table.end();
}

// The factory of progId; empty when the table has none.
PROGIDFACTORY FindFactory(std::string_view progId) {
  std::lock_guard<std::mutex> guard(TableLock());
  auto it = FindLocked(progId);
  return it == Table().end() ? PROGIDFACTORY() : it->factory;
}

}  // namespace

void RegisterProgId(std::string_view progId, PROGIDFACTORY factory) {
  std::lock_guard<std::mutex> guard(TableLock());
  auto it = FindLocked(progId);
  if (it != Table().end()) {
    it->factory = std::move(factory);
  } else {
    Table().push_back({std::string(progId), std::move(factory)});
  }
}

void UnregisterProgId(std::string_view progId) {
  std::lock_guard<std::mutex> guard(TableLock());
  auto it = FindLocked(progId);
  if (it != Table().end()) Table().erase(it);
}

bool IsProgIdRegistered(std::string_view progId) {
  std::lock_guard<std::mutex> guard(TableLock());
  return FindLocked(progId) != Table().end();
}

HRESULT CreateObject(std::string_view progId, CComPtr<IDispatch>* ppResult) {
  if (ppResult == nullptr) return E_POINTER;
  ppResult->Release();
  PROGIDFACTORY factory = FindFactory(progId);
  if (!factory) {
    // Not served in this process yet: the registry may name a library that serves it.
    if (!IsValidProgId(progId)) return CO_E_CLASSSTRING;
    HRESULT hr = StartRegisteredServer(progId);
    if (FAILED(hr)) return hr;
    factory = FindFactory(progId);
    if (!factory) return REGDB_E_CLASSNOTREG;
  }
  try {
    CComPtr<IDispatch> object = factory();
    if (!object) return REGDB_E_CLASSNOTREG;
    *ppResult = std::move(object);
  } catch (const CDispatchException& e) {
    return e.GetHResult();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
