// The private work folder of a tool run.
#include "tools/work_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

// Makes a uniquely named folder and points the process's environment into it, so construct the
// object before code that reads those variables. mkdtemp fills in the XXXXXX within pattern
// itself; the destructor deletes the tree through an error_code, without throwing.
WorkFolder::WorkFolder(const char* purpose) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tabrix-" + purpose + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a work folder in " + pattern);
  path_ = pattern;
  std::error_code ec;
  for (const char* sub : {"tmp", "registry"}) fs::create_directories(fs::path(path_) / sub, ec);
  setenv("TMPDIR", (fs::path(path_) / "tmp").c_str(), 1);
  setenv("TABRIX_REGISTRY_ROOT", (fs::path(path_) / "registry").c_str(), 1);
}

WorkFolder::~WorkFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}
