// Each built-in library has one record whose address is its module handle; records are never
// destroyed, so a handle stays recognisable after the library was unregistered.
#include "platform/win/library.h"

#include <list>
#include <mutex>

#include "platform/win/last_error.h"
#include "platform/win/mbcs.h"
#include "platform/win/psapi.h"

namespace {

// Keeps an in-memory table of libraries and answers load, lookup and free requests from it. Names
// are reduced to one canonical form before they are compared, and a handle is the address of the
// matching record. The calls that take a name find registered records only, except the load count,
// while those that take a handle search every record and ask only for an outstanding load. The
// table's mutex is held while records are searched or changed.
struct CLibrary {
  std::string m_strName;  // canonical: upper case with ".DLL"
  std::vector<CLibraryExport> m_exports;
  // Cleared instead of erasing the record: new loads then fail, while handles already given out
  // keep resolving and can still be freed.
  bool m_bRegistered = true;
  int m_nLoads = 0;
};

struct CLibraryTable {
  std::mutex m_mutex;
  bool m_bSeeded = false;
  // A list, because adding an element leaves the others where they are. In a vector, growth would
  // move the records and invalidate every handle.
  std::list<CLibrary> m_libraries;
};

// "c:\win\psapi" -> "PSAPI.DLL".
std::string CanonicalName(std::string_view fileName) {
  std::size_t start = 0;
  // Steps by whole characters, since the second byte of a double-byte character can equal '\' and
  // would otherwise cut the name in the middle.
  for (std::size_t pos = 0; pos < fileName.size(); pos += MbCharLength(fileName, pos)) {
    if (fileName[pos] == '\\' || fileName[pos] == '/') start = pos + 1;
  }
  std::string name(fileName.substr(start));
  for (std::size_t pos = 0; pos < name.size(); pos += MbCharLength(name, pos)) {
    if (name[pos] >= 'a' && name[pos] <= 'z') name[pos] = static_cast<char>(name[pos] - 'a' + 'A');
  }
  // A dot anywhere in the name suppresses the suffix, so "psapi.drv" becomes "PSAPI.DRV". A plain
  // byte search is enough here because GBK trail bytes start at 0x40, above '.'.
  if (name.find('.') == std::string::npos) name += ".DLL";
  return name;
}

CLibrary* FindLocked(CLibraryTable& table, const std::string& canonical) {
  for (CLibrary& library : table.m_libraries) {
    if (library.m_bRegistered && library.m_strName == canonical) return &library;
  }
  return nullptr;
}

void RegisterLocked(CLibraryTable& table, const std::string& name,
                    std::vector<CLibraryExport> exports) {
  std::string canonical = CanonicalName(name);
  if (CLibrary* existing = FindLocked(table, canonical)) {
    // Replacing only the exports keeps the record's address and load count, so handles from
    // earlier loads see the new functions.
    existing->m_exports = std::move(exports);
    return;
  }
  table.m_libraries.push_back(CLibrary{canonical, std::move(exports), true, 0});
}

CLibraryTable& Table() {
  static CLibraryTable table;
  if (!table.m_bSeeded) {
    table.m_bSeeded = true;
    RegisterLocked(table, "PSAPI.DLL", PsapiExports());
  }
  return table;
}

CLibrary* FromHandle(CLibraryTable& table, HMODULE module) {
  for (CLibrary& library : table.m_libraries) {
    // Compares addresses without dereferencing module, so a null or foreign handle simply finds
    // nothing.
    if (&library == module) return &library;
  }
  return nullptr;
}

}  // namespace

void RegisterBuiltinLibrary(const std::string& name, std::vector<CLibraryExport> exports) {
  CLibraryTable& table = Table();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  RegisterLocked(table, name, std::move(exports));
}

void UnregisterBuiltinLibrary(const std::string& name) {
  CLibraryTable& table = Table();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  if (CLibrary* library = FindLocked(table, CanonicalName(name))) library->m_bRegistered = false;
}

void ResetBuiltinLibraries() {
  CLibraryTable& table = Table();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  for (CLibrary& library : table.m_libraries) library.m_bRegistered = false;
  // Every record was just unregistered, so this appends a fresh one with a new handle and no
  // loads; older handles stay with their old records.
  RegisterLocked(table, "PSAPI.DLL", PsapiExports());
}

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CLibraryTable& table = Table();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  CLibrary* library = FindLocked(table, CanonicalName(fileName));
  if (!library) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  ++library->m_nLoads;
  return library;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  CLibraryTable& table = Table();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  CLibrary* library = FromHandle(table, module);
  if (!library || library->m_nLoads == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Ordinals (values below 0x10000 passed as names) are not exported by built-in libraries.
  if (!procName || reinterpret_cast<std::uintptr_t>(procName) < 0x10000) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  for (const CLibraryExport& entry : library->m_exports) {
    if (entry.m_strName == procName) return entry.m_pfnProc;
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  CLibraryTable& table = Table();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  CLibrary* library = FromHandle(table, module);
  if (!library || library->m_nLoads == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  --library->m_nLoads;
  return TRUE;
}

int LoadCount(const std::string& name) {
  CLibraryTable& table = Table();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  std::string canonical = CanonicalName(name);
  int loads = 0;
  for (const CLibrary& library : table.m_libraries) {
    // Sums over unregistered records too: after a reset, one name can have several records, and
    // loads made before it still count until freed.
    if (library.m_strName == canonical) loads += library.m_nLoads;
  }
  return loads;
}
