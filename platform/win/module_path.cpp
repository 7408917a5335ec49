// The executable comes from /proc/self/exe; a shared object's file from dladdr.
#include "platform/win/module_path.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/win/last_error.h"
#include "platform/win/paths.h"

namespace {

bool ExecutablePath(std::string* path) {
  char buffer[PATH_MAX];
  // readlink writes no final zero, so the string is built from the returned length.
  ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return false;
  path->assign(buffer, static_cast<std::size_t>(length));
  return true;
}

bool SharedObjectPath(HMODULE module, std::string* path) {
  Dl_info info{};
  if (::dladdr(module, &info) == 0 || !info.dli_fname) return false;
  // The main program is reported by the name it was started with (or none).
  if (info.dli_fname[0] == '\0') return ExecutablePath(path);
  // Makes a relative loader name absolute, since LinuxToModulePath gives a drive letter only to a
  // path that starts with '/'. The result is malloc'ed, hence the free below; a file that no
  // longer exists fails here.
  char* resolved = ::realpath(info.dli_fname, nullptr);
  if (!resolved) return false;
  *path = resolved;
  ::free(resolved);
  return true;
}

}  // namespace

HMODULE ModuleHandleFromAddress(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0) return nullptr;
  return info.dli_fbase;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  std::string linuxPath;
  bool found = module ? SharedObjectPath(module, &linuxPath) : ExecutablePath(&linuxPath);
  if (!found) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  std::string path;
  if (!LinuxToModulePath(linuxPath, &path)) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  // Must precede the size - 1 below, which would wrap round for a size of 0.
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The final zero counts: a 10-byte path needs size 11. With size 10, 9 bytes and the zero are
  // stored and 10 is returned.
  if (path.size() + 1 > size) {
    std::memcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(fileName, path.c_str(), path.size() + 1);
  // A 10-byte path returns 10 for size 10 (cut) and size 11 (whole) alike, so the last error is
  // what tells them apart.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}
