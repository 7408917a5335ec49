// Writing and reading the InprocServer value of a ProgID's key. The value is a REG_SZ in the
// store's GBK with a final zero, like the module's own string values; paths are converted to
// and from UTF-8 at this boundary.
#include "platform/com/server_registration.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/win/last_error.h"
#include "platform/win/registry.h"
#include "platform/win/text.h"

namespace {

// Reads a REG_SZ value of key without its final zeros; false when it is missing or no string.
bool QueryString(HKEY key, const char* name, std::string* text) {
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return false;
  }
  std::vector<BYTE> data(size);
  if (size > 0 &&
      RegQueryValueExA(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
    return false;
  }
  text->assign(reinterpret_cast<const char*>(data.data()), size);
  while (!text->empty() && text->back() == '\0') text->pop_back();
  return true;
}

// The key of progId's default server, or of the server named choice.
std::string KeyName(std::string_view progId, std::string_view choice) {
  std::string name(progId);
  if (!choice.empty()) name.append("\\").append(choice);
  return name;
}

}  // namespace

bool IsValidProgId(std::string_view progId) {
  return !progId.empty() && progId.find('\\') == std::string_view::npos;
}

bool IsValidServerChoice(std::string_view choice) {
  if (choice.empty() || choice.size() > 32) return false;
  for (char c : choice) {
    bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!allowed) return false;
  }
  return true;
}

LONG RegisterServerLibrary(std::string_view progId, const std::string& libraryPath,
                           std::string_view choice) {
  if (!IsValidProgId(progId) || libraryPath.empty() || libraryPath.front() != '/' ||
      (!choice.empty() && !IsValidServerChoice(choice))) {
    return static_cast<LONG>(ERROR_BAD_PATHNAME);
  }
  HKEY key = nullptr;
  LONG result = RegCreateKeyExA(HKEY_CLASSES_ROOT, KeyName(progId, choice).c_str(), 0, nullptr,
                                REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return result;
  std::string value = Utf8ToGbk(libraryPath);
  result = RegSetValueExA(key, kInprocServerValue, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
  return result;
}

ServerRegistration ReadServerRegistration(const std::string& storeRoot, std::string_view progId,
                                          std::string_view choice) {
  ServerRegistration registration;
  if (!IsValidProgId(progId) || (!choice.empty() && !IsValidServerChoice(choice))) {
    return registration;
  }
  HKEY key = nullptr;
  if (RegOpenStoreKeyA(storeRoot, HKEY_CLASSES_ROOT, KeyName(progId, choice).c_str(), &key) !=
      ERROR_SUCCESS) {
    return registration;
  }
  std::string value;
  bool found = QueryString(key, kInprocServerValue, &value);
  RegCloseKey(key);
  registration.state = ServerRegistration::State::kRefused;
  if (!found) {
    registration.why = std::string("the key has no string value ") + kInprocServerValue;
    return registration;
  }
  std::string path = GbkToUtf8(value);
  // A relative path would be looked up in the library search path or the current folder: code
  // the registration did not name.
  if (path.empty() || path.front() != '/') {
    registration.why = "the library path '" + path + "' is not absolute";
    return registration;
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    registration.why = "the library " + path + " is not a file";
    return registration;
  }
  registration.state = ServerRegistration::State::kFound;
  registration.path = path;
  return registration;
}

std::string ReadServerChoice(const std::string& storeRoot, std::string_view progId) {
  if (!IsValidProgId(progId)) return "";
  HKEY key = nullptr;
  if (RegOpenStoreKeyA(storeRoot, HKEY_CLASSES_ROOT, std::string(progId).c_str(), &key) !=
      ERROR_SUCCESS) {
    return "";
  }
  std::string value;
  bool found = QueryString(key, kServerChoiceValue, &value);
  RegCloseKey(key);
  return found ? GbkToUtf8(value) : "";
}

std::string InstallationRegistryRoot() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&InstallationRegistryRoot), &info) == 0 ||
      info.dli_fname == nullptr || info.dli_fname[0] != '/') {
    return "";
  }
  std::error_code error;
  std::filesystem::path libFolder =
      std::filesystem::weakly_canonical(std::filesystem::path(info.dli_fname).parent_path(), error);
  if (error) return "";
  return (libFolder.parent_path() / "share" / "tabrix" / "registry").string();
}
