// Fuzz target for the plain-name check and the path mapping. The input, taken as a GBK name, a
// module path and a Linux path, must keep these promises:
//   - a vetted name joined to a folder maps to one entry of that folder, and back to its bytes;
//   - a module path made of vetted names maps to a Linux path and back to the same bytes;
//   - whatever maps one way maps back to a path that maps to the same place again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/paths.h"
#include "platform/win/plain_name.h"

namespace {

void Require(bool promise) {
  if (!promise) __builtin_trap();
}

void CheckVettedName(std::string_view name) {
  if (!IsPlainFileName(name)) return;
  const std::string folder = "/fuzz/dir/";
  std::string linuxPath;
  Require(ModuleToLinuxPath("Z:\\fuzz\\dir\\" + std::string(name), &linuxPath));
  Require(linuxPath.compare(0, folder.size(), folder) == 0);
  std::string entry = linuxPath.substr(folder.size());
  Require(!entry.empty() && entry != "." && entry != "..");
  Require(entry.find('/') == std::string::npos && entry.find('\0') == std::string::npos);
  std::string modulePath;
  Require(LinuxToModulePath(linuxPath, &modulePath));
  Require(modulePath == "Z:\\fuzz\\dir\\" + std::string(name));
}

// "Z:\c1\c2..." of the vetted NUL-separated pieces of the input.
std::string PathOfVettedNames(std::string_view input) {
  std::string path = "Z:";
  while (!input.empty()) {
    std::size_t end = input.find('\0');
    std::string_view piece = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (IsPlainFileName(piece)) path += "\\" + std::string(piece);
  }
  return path;
}

void CheckCanonicalPath(std::string_view input) {
  const std::string modulePath = PathOfVettedNames(input);
  if (modulePath == "Z:") return;
  std::string linuxPath, back;
  Require(ModuleToLinuxPath(modulePath, &linuxPath));
  Require(LinuxToModulePath(linuxPath, &back));
  Require(back == modulePath);
}

void CheckModulePath(std::string_view modulePath) {
  std::string linuxPath;
  if (!ModuleToLinuxPath(modulePath, &linuxPath) || linuxPath.empty()) return;
  std::string back, again, backAgain;
  Require(LinuxToModulePath(linuxPath, &back));
  Require(ModuleToLinuxPath(back, &again));
  Require(again == linuxPath);
  Require(LinuxToModulePath(again, &backAgain));
  Require(backAgain == back);
}

void CheckLinuxPath(std::string_view linuxPath) {
  if (linuxPath.find('\0') != std::string_view::npos) return;  // no Linux path has one
  std::string modulePath;
  if (!LinuxToModulePath(linuxPath, &modulePath)) return;
  std::string mapped;
  if (!ModuleToLinuxPath(modulePath, &mapped) || mapped.empty()) return;
  CheckModulePath(modulePath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckVettedName(input);
  CheckCanonicalPath(input);
  CheckModulePath(input);
  CheckLinuxPath(input);
  return 0;
}
