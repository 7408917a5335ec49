// A private folder for one run of a tool: the module's temporary work folder and its settings
// are pointed into it (TMPDIR, TABRIX_REGISTRY_ROOT), so that nothing is left behind in the
// user's own; it is removed with everything in it when the object goes.
#pragma once

#include <string>

class WorkFolder {
 public:
  // Makes the folder under TMPDIR with the given sub-folders; throws std::runtime_error.
  explicit WorkFolder(const char* purpose);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
