// dlopen/dlsym of the module's exports.
#include "host/module_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

// Loads the module with dlopen and fills a table of typed function pointers, one dlsym lookup
// each. Resolve throws on a name it cannot find, so a constructed ModuleLibrary has the whole
// table set. The pointers are good only while that object lives, because its destructor closes the
// handle.
template <typename Fn>
void Resolve(void* handle, const char* name, Fn* out) {
  // Clears an older error, so that the dlerror below speaks of this lookup.
  dlerror();
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    const char* why = dlerror();
    throw ModuleLoadError(std::string("the module has no export ") + name + (why ? ": " : "") +
                          (why ? why : ""));
  }
  *out = reinterpret_cast<Fn>(symbol);
}

}  // namespace

ModuleLibrary::ModuleLibrary(const std::string& path) {
  // RTLD_NOW makes an unresolved function fail here instead of at its first call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    throw ModuleLoadError("cannot load the module " + path + ": " + (why ? why : "unknown error"));
  }
  try {
    Resolve(handle_, "SetTQ", &exports_.SetTQ);
    Resolve(handle_, "EditDatFile", &exports_.EditDatFile);
    Resolve(handle_, "Answer", &exports_.Answer);
    Resolve(handle_, "GetDesc", &exports_.GetDesc);
    Resolve(handle_, "EnumTestInfo", &exports_.EnumTestInfo);
    Resolve(handle_, "GetStuInfo", &exports_.GetStuInfo);
    Resolve(handle_, "ClearTest", &exports_.ClearTest);
    Resolve(handle_, "GetResultFile", &exports_.GetResultFile);
    Resolve(handle_, "ClearBefExit", &exports_.ClearBefExit);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the handle is closed here.
    dlclose(handle_);
    throw;
  }
}

ModuleLibrary::~ModuleLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

std::string ModuleLibrary::DefaultPath() {
  if (const char* env = std::getenv("TABRIX_MODULE"); env != nullptr && *env != '\0') return env;
  // bin/examhost loads lib/libTabrix.so, in the build tree and in an installation alike.
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "libTabrix.so";
  // readlink writes no terminator, hence the explicit length n.
  std::string dir(self, static_cast<size_t>(n));
  // Keeps the last slash: /opt/bin/examhost becomes /opt/bin/, which gives
  // /opt/bin/../lib/libTabrix.so.
  dir.erase(dir.find_last_of('/') + 1);
  return dir + "../lib/libTabrix.so";
}
