// Converting paths at the module's edge.
#include "host/module_paths.h"

#include <cstdio>
#include <filesystem>

#include "platform/win/paths.h"
#include "platform/win/text.h"

// Converts paths between the user's Linux form and the module's form. ToModulePath makes the path
// absolute, or takes it as typed if that fails, and ToModuleFolder builds on it.
bool ToModulePath(const std::string& user_path, std::string* module_path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(user_path, ec);
  if (LinuxToModulePath(ec ? user_path : absolute.string(), module_path)) return true;
  std::fprintf(stderr, "examhost: %s\n", UnrepresentablePathMessage(user_path).c_str());
  return false;
}

bool ToModuleFolder(const std::string& user_path, std::string* module_folder) {
  if (!ToModulePath(user_path, module_folder)) return false;
  if (!module_folder->empty() && module_folder->back() != '\\') *module_folder += '\\';
  return true;
}

std::string ScriptPathToModule(const std::string& path) {
  // Only a leading "/" marks a Linux path; a relative one such as data/a.dat is merely re-encoded
  // to GBK.
  return !path.empty() && path.front() == '/' ? LinuxToModulePath(path) : Utf8ToGbk(path);
}

std::string ToUserPath(const char* module_path) {
  std::string linux_path;
  if (ModuleToLinuxPath(module_path, &linux_path)) return linux_path;
  return GbkToUtf8(module_path);
}
