// A search lists the folder once when it starts and hands out the matching entries in name
// order; names the folder gains or loses meanwhile are not seen, as with a snapshot.
#include "platform/win/find.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/file_system.h"
#include "platform/win/handles.h"
#include "platform/win/last_error.h"
#include "platform/win/mbcs.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"

namespace {

// One listed entry. Its status is read while the search starts, so handing it out later needs no
// file system call.
struct CFoundEntry {
  std::string m_strName;  // GBK
  CFileInfo m_info;
};

// Owned by the handle table. Deriving from CKernelObject lets LookupHandle's dynamic_cast tell a
// search from other kinds of handle.
class CFindObject : public CKernelObject {
 public:
  std::vector<CFoundEntry> m_entries;
  // Index of the entry the next FindNextFileA returns; entry 0 goes out with FindFirstFileA.
  std::size_t m_nNext = 0;
};

// Position just after the last '\' or '/' of a GBK path, or 0.
std::size_t LastComponentStart(std::string_view path) {
  // Steps by whole characters because a GBK trail byte can equal '\'. For "Z:\a\*.txt" the result
  // is 5, which splits it into "Z:\a\" and "*.txt".
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < path.size(); pos += MbCharLength(path, pos)) {
    if (path[pos] == '\\' || path[pos] == '/') start = pos + 1;
  }
  return start;
}

void Fill(const CFoundEntry& entry, WIN32_FIND_DATAA* data) {
  // The zeroing also supplies the terminator of cFileName, since the copy below brings none.
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = AttributesFromInfo(entry.m_info);
  data->ftCreationTime = FileTimeFromUnixSeconds(entry.m_info.m_tCreation);
  data->ftLastAccessTime = FileTimeFromUnixSeconds(entry.m_info.m_tAccessed);
  data->ftLastWriteTime = FileTimeFromUnixSeconds(entry.m_info.m_tModified);
  // A 5 GiB file (0x140000000 bytes) gives high 1 and low 0x40000000.
  data->nFileSizeHigh = static_cast<DWORD>(entry.m_info.m_nSize >> 32);
  data->nFileSizeLow = static_cast<DWORD>(entry.m_info.m_nSize & 0xFFFFFFFFu);
  std::memcpy(data->cFileName, entry.m_strName.data(), entry.m_strName.size());
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "Z:\", "C:/" or "\": folders that have no "." and ".." entries.
bool IsDriveRoot(std::string_view folder) {
  // The folder text keeps its trailing separator, so a drive root has three characters. An empty
  // folder is not a root.
  if (folder.size() == 1) return IsSeparator(folder[0]);
  return folder.size() == 3 && folder[1] == ':' && IsSeparator(folder[2]);
}

// Strictly less, to leave room for the terminating zero; Fill relies on this check.
bool FitsFindData(const std::string& name) { return name.size() < MAX_PATH; }

// Looks up folder + name exactly.
bool FindExact(const std::string& linuxPath, const std::string& name, CFindObject* search) {
  CFoundEntry entry{name, {}};
  if (int error = CurrentFileSystem().Status(linuxPath, &entry.m_info)) return FailWithErrno(error);
  // An overlong name still returns true but adds no entry, so FindFirstFileA reports
  // ERROR_FILE_NOT_FOUND.
  if (FitsFindData(name)) search->m_entries.push_back(entry);
  return true;
}

std::string JoinLinux(const std::string& folder, const std::string& name) {
  // An empty folder means a relative name; a leading "/" would make it absolute.
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool FindMatching(const std::string& linuxFolder, bool isRoot, std::string_view pattern,
                  CFindObject* search) {
  IFileSystem& fs = CurrentFileSystem();
  std::string folder = linuxFolder.empty() ? std::string(".") : linuxFolder;
  std::vector<std::string> names;
  if (int error = fs.ListFolder(folder, &names)) {
    SetLastError(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                     : Win32ErrorFromErrno(error));
    return false;
  }
  // Sorted by UTF-8 bytes, before the conversion to GBK. The dot entries go in afterwards because
  // a name such as "!a" would sort ahead of them.
  std::sort(names.begin(), names.end());
  if (!isRoot) names.insert(names.begin(), {".", ".."});
  // "*.*" must also list names without a dot, which plain wildcard matching would reject.
  bool matchAll = pattern == "*" || pattern == "*.*";
  for (const std::string& utf8 : names) {
    // An entry whose name has no GBK form is not listed: any name given for it would be
    // another file's.
    std::string name;
    if (!Utf8ToGbkExact(utf8, &name)) continue;
    if (!FitsFindData(name) || !(matchAll || MbWildcardMatch(pattern, name))) continue;
    CFoundEntry entry{name, {}};
    // "." and ".." both carry the status of the searched folder itself.
    std::string target = utf8 == "." || utf8 == ".." ? folder : JoinLinux(folder, utf8);
    if (fs.Status(target, &entry.m_info) != 0) continue;  // vanished meanwhile
    search->m_entries.push_back(entry);
  }
  return true;
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* data) {
  if (!fileName || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string_view text = fileName;
  std::size_t split = LastComponentStart(text);
  std::string name(text.substr(split));
  // A path ending in a separator, such as "Z:\a\", names nothing to look for.
  if (name.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto search = std::make_unique<CFindObject>();
  std::string folderPath;
  if (!MapPathArgument(std::string(text.substr(0, split)).c_str(), &folderPath)) {
    return INVALID_HANDLE_VALUE;
  }
  bool found = false;
  std::string linuxName;
  if (MbHasWildcards(name)) {
    found = FindMatching(folderPath, IsDriveRoot(text.substr(0, split)), name, search.get());
  } else if (GbkToUtf8Exact(name, &linuxName)) {
    found = FindExact(JoinLinux(folderPath, linuxName), name, search.get());
  } else {
    SetLastError(ERROR_INVALID_NAME);
  }
  if (!found) return INVALID_HANDLE_VALUE;
  // The search succeeded but kept no entry; this differs from a failed lookup, whose error is
  // already set.
  if (search->m_entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  Fill(search->m_entries[0], data);
  search->m_nNext = 1;
  return InsertHandle(std::move(search));
}

BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
  CFindObject* search = LookupHandle<CFindObject>(find);
  if (!search || !data) {
    SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The index stays at the end, so further calls keep failing the same way.
  if (search->m_nNext >= search->m_entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  Fill(search->m_entries[search->m_nNext++], data);
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  // CloseHandle accepts any handle of the table, so the kind is checked first to keep other
  // objects open.
  if (!LookupHandle<CFindObject>(find)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(find);
}
