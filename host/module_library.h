// Loads libTabrix.so with dlopen and resolves the nine exports by their plain names, as the
// examination host does. A missing library or export is an error with the loader's message.
#pragma once

#include <stdexcept>
#include <string>

#include "OptTopic/Tabrix/Exports.h"

class ModuleLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ModuleExports {
  decltype(&::SetTQ) SetTQ = nullptr;
  decltype(&::EditDatFile) EditDatFile = nullptr;
  decltype(&::Answer) Answer = nullptr;
  decltype(&::GetDesc) GetDesc = nullptr;
  decltype(&::EnumTestInfo) EnumTestInfo = nullptr;
  decltype(&::GetStuInfo) GetStuInfo = nullptr;
  decltype(&::ClearTest) ClearTest = nullptr;
  decltype(&::GetResultFile) GetResultFile = nullptr;
  decltype(&::ClearBefExit) ClearBefExit = nullptr;
};

class ModuleLibrary {
 public:
  // Loads the library at path; throws ModuleLoadError.
  explicit ModuleLibrary(const std::string& path);
  ~ModuleLibrary();
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

  const ModuleExports& exports() const { return exports_; }

  // The library to load: $TABRIX_MODULE, else ../lib/libTabrix.so from the running
  // executable's folder.
  static std::string DefaultPath();

 private:
  void* handle_ = nullptr;
  ModuleExports exports_;
};
