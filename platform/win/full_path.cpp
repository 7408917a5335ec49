// Both calls go from module form to a Linux path, let Linux (or plain lexical rules) resolve
// it, and come back to module form.
#include "platform/win/full_path.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/win/file_system.h"
#include "platform/win/last_error.h"
#include "platform/win/mbcs.h"
#include "platform/win/paths.h"

namespace {

std::string CurrentFolder() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

// Index just after the last separator of a GBK path, or 0.
std::size_t FileNameStart(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < path.size(); pos += MbCharLength(path, pos)) {
    if (path[pos] == '\\') start = pos + 1;
  }
  return start;
}

}  // namespace

DWORD CopyPathResult(const std::string& text, LPSTR buffer, DWORD bufferLength) {
  if (!buffer || text.size() + 1 > bufferLength) return static_cast<DWORD>(text.size() + 1);
  std::memmove(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  std::string linuxPath;
  if (!MapPathArgument(fileName, &linuxPath)) return 0;
  if (linuxPath.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  if (linuxPath.front() != '/') linuxPath = CurrentFolder() + "/" + linuxPath;
  // A second pass through the mapping resolves "." and ".." of the now absolute path.
  std::string absolute, normalised, full;
  if (!LinuxToModulePath(linuxPath, &absolute)) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  if (!ModuleToLinuxPath(absolute, &normalised) || !LinuxToModulePath(normalised, &full)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  DWORD result = CopyPathResult(full, buffer, bufferLength);
  if (filePart && result < bufferLength) {
    std::size_t start = FileNameStart(full);
    *filePart = start < full.size() ? buffer + start : nullptr;
  }
  return result;
}

DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength) {
  std::string linuxPath;
  if (!MapPathArgument(longPath, &linuxPath)) return 0;
  std::string canonical;
  if (int error =
          CurrentFileSystem().CanonicalPath(linuxPath.empty() ? "." : linuxPath, &canonical)) {
    SetLastError(error == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(error));
    return 0;
  }
  std::string modulePath;
  if (!LinuxToModulePath(canonical, &modulePath)) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  return CopyPathResult(modulePath, shortPath, bufferLength);
}
