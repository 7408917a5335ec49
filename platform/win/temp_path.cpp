// The temporary folder comes from the environment each time, as on Windows.
#include "platform/win/temp_path.h"

#include <cstdlib>
#include <string>

#include "platform/win/full_path.h"
#include "platform/win/last_error.h"
#include "platform/win/paths.h"

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp ? tmp : "/tmp";
  // The final separator is added on the Linux side: in GBK a last byte 0x5C may be a trail byte.
  if (folder.back() != '/') folder += '/';
  std::string path;
  if (!LinuxToModulePath(folder, &path)) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  return CopyPathResult(path, buffer, bufferLength);
}
