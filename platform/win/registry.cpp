// The values of a key are kept in one file named "\values" inside the key's folder: a key
// component never contains '\', so the file cannot collide with a subkey. It is rewritten
// whole (through a temporary file and a rename) on every change.
//
// Values file, little-endian:
//   OFFSET  SIZE  MEANING
//   0       4     magic "TRG1"
//   4       ...   records until the end of the file, each:
//           4     n, length of the value name
//           n     value name (GBK, no zero)
//           4     type (REG_SZ, REG_BINARY, REG_DWORD, ...)
//           4     m, length of the data
//           m     data
#include "platform/win/registry.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/file_system.h"
#include "platform/win/handles.h"
#include "platform/win/last_error.h"
#include "platform/win/mbcs.h"
#include "platform/win/text.h"

namespace {

// Maps registry calls onto folders and small files. Create and open go through WalkKeys, which
// resolves the starting key with FolderOf, descends one folder per path component and hands out a
// CRegKeyObject that holds the folder and the rights asked for. Query and set resolve the key the
// same way, test those rights and load the key's complete value list; set then changes one entry
// and stores the list again. No values are cached between calls: what stays in memory is the
// chosen root, guarded by g_rootMutex, and the open keys.
const char kValuesFile[] = "\\values";
const char kValuesTemp[] = "\\values.new";
const char kMagic[4] = {'T', 'R', 'G', '1'};

// One record of a values file while in memory. m_data holds the raw bytes, embedded zeros
// included, and its size is the record's data length.
struct CRegValue {
  std::string m_strName;
  DWORD m_dwType = REG_NONE;
  std::string m_data;
};

class CRegKeyObject : public CKernelObject {
 public:
  // The folder is worked out once, when the key is opened, so a later SetRegistryRoot does not
  // move keys that are already open.
  CRegKeyObject(std::string folder, REGSAM access)
      : m_strFolder(std::move(folder)), m_access(access) {}
  std::string m_strFolder;  // Linux folder of the key
  // Rights as requested at open, tested bit by bit later. A key opened with KEY_WRITE (0x20006)
  // cannot be queried, because the KEY_QUERY_VALUE bit (0x0001) is clear.
  REGSAM m_access;
};

// Guards g_strRoot. While g_strRoot is empty, DefaultRoot decides.
std::mutex g_rootMutex;
std::string g_strRoot;

// Doubles as the test for a predefined key: nullptr means the value has to be looked up as a
// handle. The text is also the hive's folder name on disk, so changing it would lose sight of
// stored keys.
const char* HiveName(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (key == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (key == HKEY_USERS) return "HKEY_USERS";
  if (key == HKEY_CURRENT_CONFIG) return "HKEY_CURRENT_CONFIG";
  return nullptr;
}

// Creates folder and every missing folder above it.
int EnsureFolder(IFileSystem& fs, const std::string& folder) {
  CFileInfo info;
  // An existing path ends the recursion; something other than a folder in the way gives ENOTDIR.
  if (fs.Status(folder, &info) == 0) return info.m_bFolder ? 0 : ENOTDIR;
  std::size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    // Parents come first: for "/a/b/c" with only "/a" present, the inner call creates "/a/b"
    // before this one creates "/a/b/c".
    if (int error = EnsureFolder(fs, folder.substr(0, slash))) return error;
  }
  int error = fs.CreateFolder(folder);
  // EEXIST counts as success, since another thread or process may have created the folder after
  // the Status call.
  return error == EEXIST ? 0 : error;
}

// Folder of key, or false with *error set: predefined hives map into the root.
bool FolderOf(HKEY key, std::string* folder, REGSAM* access, LONG* error) {
  // Hives need no handle and carry full access, so the rights checks of the callers pass for them.
  // Their path is rebuilt on each call and follows a changed root; the folder itself may not exist
  // yet.
  if (const char* hive = HiveName(key)) {
    *folder = RegistryRoot() + "/" + hive;
    *access = KEY_ALL_ACCESS;
    return true;
  }
  auto* object = LookupHandle<CRegKeyObject>(reinterpret_cast<HANDLE>(key));
  if (!object) {
    *error = static_cast<LONG>(ERROR_INVALID_HANDLE);
    return false;
  }
  *folder = object->m_strFolder;
  *access = object->m_access;
  return true;
}

// Splits a key path at '\'. A single final '\' is allowed; empty components are not, nor those
// that are ".", ".." or have a '/' once converted to the folder names they become, nor those
// that have no exact UTF-8 form.
bool SplitKeyPath(std::string_view path, std::vector<std::string>* parts) {
  std::string current;
  bool pending = false;
  for (std::size_t pos = 0; pos < path.size();) {
    std::size_t len = MbCharLength(path, pos);
    if (len == 1 && path[pos] == '\\') {
      if (current.empty()) return false;
      parts->push_back(current);
      current.clear();
      pending = false;
    } else {
      current.append(path.substr(pos, len));
      pending = true;
    }
    pos += len;
  }
  if (pending) parts->push_back(current);
  for (const std::string& part : *parts) {
    std::string name;
    if (!GbkToUtf8Exact(part, &name)) return false;
    if (name == "." || name == ".." || name.find('/') != std::string::npos) return false;
  }
  return true;
}

// The existing child folder of parent whose name equals part ignoring case, if any.
bool FindChild(IFileSystem& fs, const std::string& parent, const std::string& part,
               std::string* child) {
  std::vector<std::string> names;
  if (fs.ListFolder(parent, &names) != 0) return false;
  for (const std::string& name : names) {
    if (name == kValuesFile || name == kValuesTemp) continue;
    std::string gbk;
    if (Utf8ToGbkExact(name, &gbk) && MbEqualNoCase(gbk, part)) {
      CFileInfo info;
      if (fs.Status(parent + "/" + name, &info) == 0 && info.m_bFolder) {
        *child = parent + "/" + name;
        return true;
      }
    }
  }
  return false;
}

// Walks subKey down from folder, the folder of key (a hive when hive is true).
LONG WalkKeysFrom(std::string folder, REGSAM parentAccess, bool hive, LPCSTR subKey, bool create,
                  REGSAM desired, PHKEY result, DWORD* disposition) {
  std::vector<std::string> parts;
  if (subKey && !SplitKeyPath(subKey, &parts)) return static_cast<LONG>(ERROR_BAD_PATHNAME);
  IFileSystem& fs = CurrentFileSystem();
  bool created = false;
  if (create && hive) {
    if (int fsError = EnsureFolder(fs, folder))
      return static_cast<LONG>(Win32ErrorFromErrno(fsError));
  }
  for (const std::string& part : parts) {
    std::string child;
    if (FindChild(fs, folder, part, &child)) {
      folder = child;
      continue;
    }
    if (!create) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    if (!(parentAccess & KEY_CREATE_SUB_KEY)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    folder += "/" + GbkToUtf8(part);
    if (int fsError = fs.CreateFolder(folder)) {
      return static_cast<LONG>(fsError == ENOENT ? ERROR_FILE_NOT_FOUND
                                                 : Win32ErrorFromErrno(fsError));
    }
    created = true;
  }
  if (!create) {
    CFileInfo info;
    if (fs.Status(folder, &info) != 0 || !info.m_bFolder)
      return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
  }
  HANDLE handle = InsertHandle(std::make_unique<CRegKeyObject>(folder, desired));
  *result = reinterpret_cast<HKEY>(handle);
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return static_cast<LONG>(ERROR_SUCCESS);
}

LONG WalkKeys(HKEY key, LPCSTR subKey, bool create, REGSAM desired, PHKEY result,
              DWORD* disposition) {
  if (!result) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  std::string folder;
  REGSAM parentAccess = 0;
  LONG error = 0;
  if (!FolderOf(key, &folder, &parentAccess, &error)) return error;
  return WalkKeysFrom(folder, parentAccess, HiveName(key) != nullptr, subKey, create, desired,
                      result, disposition);
}

// The caller must ensure that four bytes exist at at. The casts to unsigned char keep a byte such
// as 0xFF from being sign-extended over the higher bytes.
std::uint32_t GetU32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// Lowest byte first: 258 (0x102) is written as 02 01 00 00.
void PutU32(std::string* bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes->push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Reads a whole file; ENOENT when it does not exist.
int ReadWhole(IFileSystem& fs, const std::string& path, std::string* bytes) {
  int fd = -1;
  if (int error = fs.Open(path, O_RDONLY, &fd)) return error;
  bytes->clear();
  char buffer[4096];
  int error = 0;
  for (;;) {
    std::size_t got = 0;
    error = fs.Read(fd, buffer, sizeof buffer, &got);
    // Zero bytes without an error is the end of the file. Both exits fall through to Close, and a
    // read error takes precedence over a close error.
    if (error != 0 || got == 0) break;
    bytes->append(buffer, got);
  }
  int closeError = fs.Close(fd);
  return error != 0 ? error : closeError;
}

// Parses a values file. False when it is damaged.
bool ParseValues(const std::string& bytes, std::vector<CRegValue>* values) {
  // A file holding just the magic is valid and has no values; an empty file is damaged.
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) return false;
  std::size_t at = 4;
  // at never passes the end, so comparing lengths with size() - at cannot wrap, whereas at +
  // length might. A value "ab" with 4 data bytes moves at from 4 to 8, 10, 18 and 22, the file's
  // size.
  while (at < bytes.size()) {
    CRegValue value;
    if (bytes.size() - at < 4) return false;
    std::uint32_t nameLength = GetU32(bytes, at);
    at += 4;
    if (bytes.size() - at < nameLength) return false;
    value.m_strName = bytes.substr(at, nameLength);
    at += nameLength;
    if (bytes.size() - at < 8) return false;
    value.m_dwType = GetU32(bytes, at);
    std::uint32_t dataLength = GetU32(bytes, at + 4);
    at += 8;
    if (bytes.size() - at < dataLength) return false;
    value.m_data = bytes.substr(at, dataLength);
    at += dataLength;
    values->push_back(std::move(value));
  }
  return true;
}

LONG LoadValues(const std::string& folder, std::vector<CRegValue>* values) {
  std::string bytes;
  int error = ReadWhole(CurrentFileSystem(), folder + "/" + kValuesFile, &bytes);
  // A key has no values file until its first value is set, so absence means an empty list. A
  // damaged file is an error instead, which stops RegSetValueExA from replacing it.
  if (error == ENOENT) return static_cast<LONG>(ERROR_SUCCESS);
  if (error != 0) return static_cast<LONG>(Win32ErrorFromErrno(error));
  return ParseValues(bytes, values) ? static_cast<LONG>(ERROR_SUCCESS)
                                    : static_cast<LONG>(ERROR_BADDB);
}

int WriteWhole(IFileSystem& fs, const std::string& path, const std::string& bytes) {
  int fd = -1;
  if (int error = fs.Open(path, O_WRONLY | O_CREAT | O_TRUNC, &fd)) return error;
  std::size_t done = 0;
  int error = fs.Write(fd, bytes.data(), bytes.size(), &done);
  int closeError = fs.Close(fd);
  return error != 0 ? error : closeError;
}

// Writes the layout that ParseValues reads; the two must change together.
LONG StoreValues(const std::string& folder, const std::vector<CRegValue>& values) {
  std::string bytes(kMagic, 4);
  for (const CRegValue& value : values) {
    PutU32(&bytes, static_cast<std::uint32_t>(value.m_strName.size()));
    bytes += value.m_strName;
    PutU32(&bytes, value.m_dwType);
    PutU32(&bytes, static_cast<std::uint32_t>(value.m_data.size()));
    bytes += value.m_data;
  }
  IFileSystem& fs = CurrentFileSystem();
  std::string temp = folder + "/" + kValuesTemp;
  // The values file is not touched until the new contents are written and closed, so a failed
  // write leaves the old values in place.
  int error = WriteWhole(fs, temp, bytes);
  if (error == 0) error = fs.Rename(temp, folder + "/" + kValuesFile);
  if (error != 0) {
    fs.Delete(temp);
    return static_cast<LONG>(Win32ErrorFromErrno(error));
  }
  return static_cast<LONG>(ERROR_SUCCESS);
}

// The pointer refers into values and becomes invalid when the vector grows. The default value is
// the entry with an empty name.
CRegValue* FindValue(std::vector<CRegValue>& values, std::string_view name) {
  for (CRegValue& value : values) {
    if (MbEqualNoCase(value.m_strName, name)) return &value;
  }
  return nullptr;
}

// A variable set to an empty text counts as unset. With no variables at all the root is
// "/tmp/.local/share/tabrix/registry".
std::string DefaultRoot() {
  if (const char* env = std::getenv("TABRIX_REGISTRY_ROOT"); env && *env) return env;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    return std::string(data) + "/tabrix/registry";
  }
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/tabrix/registry";
}

}  // namespace

void SetRegistryRoot(const std::string& linuxFolder) {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  g_strRoot = linuxFolder;
}

// Returns a copy, so the caller can use it after the lock is released. Without an installed root
// the environment is read on each call.
std::string RegistryRoot() {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  return g_strRoot.empty() ? DefaultRoot() : g_strRoot;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD /*reserved*/, LPSTR /*keyClass*/,
                     DWORD /*options*/, REGSAM desired, void* /*securityAttributes*/, PHKEY result,
                     DWORD* disposition) {
  return WalkKeys(key, subKey, true, desired, result, disposition);
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD /*options*/, REGSAM desired, PHKEY result) {
  return WalkKeys(key, subKey, false, desired, result, nullptr);
}

LONG RegOpenStoreKeyA(const std::string& storeRoot, HKEY hive, LPCSTR subKey, PHKEY result) {
  if (!result) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  const char* hiveName = HiveName(hive);
  if (!hiveName) return static_cast<LONG>(ERROR_INVALID_HANDLE);
  if (storeRoot.empty()) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
  return WalkKeysFrom(storeRoot + "/" + hiveName, KEY_READ, true, subKey, false, KEY_READ, result,
                      nullptr);
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* /*reserved*/, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
  std::string folder;
  REGSAM access = 0;
  LONG error = 0;
  if (!FolderOf(key, &folder, &access, &error)) return error;
  if (data && !dataSize) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  if (!(access & KEY_QUERY_VALUE)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
  std::vector<CRegValue> values;
  // A hive without a folder loads as an empty list and ends in ERROR_FILE_NOT_FOUND below.
  if (LONG loadError = LoadValues(folder, &values)) return loadError;
  const CRegValue* value = FindValue(values, valueName ? valueName : "");
  if (!value) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
  // Set before the size check, so the caller learns the type with ERROR_MORE_DATA too.
  if (type) *type = value->m_dwType;
  DWORD size = static_cast<DWORD>(value->m_data.size());
  if (!data) {
    if (dataSize) *dataSize = size;
    return static_cast<LONG>(ERROR_SUCCESS);
  }
  // For a 4-byte value and *dataSize 2, *dataSize becomes 4 and data stays untouched, so the
  // caller can retry with a larger buffer.
  if (*dataSize < size) {
    *dataSize = size;
    return static_cast<LONG>(ERROR_MORE_DATA);
  }
  std::memcpy(data, value->m_data.data(), size);
  *dataSize = size;
  return static_cast<LONG>(ERROR_SUCCESS);
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD /*reserved*/, DWORD type, const BYTE* data,
                    DWORD dataSize) {
  std::string folder;
  REGSAM access = 0;
  LONG error = 0;
  if (!FolderOf(key, &folder, &access, &error)) return error;
  if (!data && dataSize > 0) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  if (!(access & KEY_SET_VALUE)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
  // Hives skip RegCreateKeyExA, so their folder may be missing when the first value is written.
  if (HiveName(key)) {
    if (int fsError = EnsureFolder(CurrentFileSystem(), folder)) {
      return static_cast<LONG>(Win32ErrorFromErrno(fsError));
    }
  }
  std::vector<CRegValue> values;
  // The list must be loaded first because StoreValues rewrites the file whole; values left out
  // would be lost.
  if (LONG loadError = LoadValues(folder, &values)) return loadError;
  std::string name = valueName ? valueName : "";
  std::string bytes =
      data ? std::string(reinterpret_cast<const char*>(data), dataSize) : std::string();
  // An existing value keeps the spelling of its stored name; only type and data change.
  if (CRegValue* existing = FindValue(values, name)) {
    existing->m_dwType = type;
    existing->m_data = bytes;
  } else {
    values.push_back(CRegValue{name, type, bytes});
  }
  return StoreValues(folder, values);
}

LONG RegCloseKey(HKEY key) {
  // Predefined keys are not in the handle table, so closing one does nothing and it stays usable.
  if (HiveName(key)) return static_cast<LONG>(ERROR_SUCCESS);
  if (!LookupHandle<CRegKeyObject>(reinterpret_cast<HANDLE>(key))) {
    return static_cast<LONG>(ERROR_INVALID_HANDLE);
  }
  CloseHandle(reinterpret_cast<HANDLE>(key));
  return static_cast<LONG>(ERROR_SUCCESS);
}
