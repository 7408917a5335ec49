/*
 * Keeps a process-wide list of callbacks in registration order; a lookup copies those matching the
 * ProgID under the mutex, then calls them newest first until one yields an object.
 */
#include "platform/com/active_objects.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

struct ActiveObject {
  DWORD cookie;
  // Always stored through Key, so a lookup has to fold its ProgID the same way before comparing.
  std::string progId;  // ASCII lower case: ProgIDs match ignoring case
  ACTIVEOBJECTSOURCE source;
};

std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<ActiveObject>& Table() {
  // The vector is never destroyed, so its entries outlast static destructors at exit.
  static auto* table = new std::vector<ActiveObject>;
  return *table;
}

std::string Key(std::string_view progId) {
  std::string key(progId);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace

DWORD RegisterActiveObject(std::string_view progId, ACTIVEOBJECTSOURCE source) {
  std::lock_guard<std::mutex> lock(TableMutex());
  // Guarded by the lock above; the first cookie is 1.
  static DWORD next = 1;
  const DWORD cookie = next++;
  Table().push_back({cookie, Key(progId), std::move(source)});
  return cookie;
}

void RevokeActiveObject(DWORD cookie) {
  std::lock_guard<std::mutex> lock(TableMutex());
  // An unknown cookie removes nothing, and the remaining entries keep their order.
  std::erase_if(Table(), [cookie](const ActiveObject& entry) { return entry.cookie == cookie; });
}

CComPtr<IDispatch> GetActiveObject(std::string_view progId) {
  // Copies stay callable if an entry is revoked meanwhile, so a source can still run just after
  // its revocation.
  std::vector<ACTIVEOBJECTSOURCE> sources;
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    const std::string key = Key(progId);
    for (const ActiveObject& entry : Table()) {
      if (entry.progId == key) sources.push_back(entry.source);
    }
  }
  // The sources run outside the lock: reaching an application may call into its server.
  for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
    CComPtr<IDispatch> object = (*it)();
    // A null result means that application has ended, so the next older registration gets its
    // turn.
    if (object) return object;
  }
  return CComPtr<IDispatch>();
}
