// Checks of question files and submissions before grading.
#include "tools/grade_input_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "OptTopic/ComFile/OptData.h"
#include "platform/win/paths.h"

namespace fs = std::filesystem;

// Each check returns its reason at once, and an empty string means the path passed.
std::string UnreadableFile(const std::string& path) {
  std::error_code ec;
  // The status follows symbolic links, so a link is judged by its target. With ec passed a failure
  // does not throw; it is reported as "not found".
  fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return "not found";
  if (fs::is_directory(status)) return "is a folder, not a file";
  if (!fs::is_regular_file(status)) return "is not a regular file";
  // O_NONBLOCK: should it have become a FIFO since, the open still returns.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "cannot be read";
  struct stat opened {};
  // fstat looks at what was actually opened, so a path replaced after the first check is still
  // caught.
  const bool regular = fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
  close(fd);
  return regular ? "" : "is not a regular file";
}

std::string UnusableQuestion(const std::string& path, std::vector<uint32_t>& codes) {
  const std::string what = "question file " + path;
  std::string why = UnreadableFile(path);
  if (!why.empty()) return what + ": " + why;
  std::error_code ec;
  std::string module;
  if (!LinuxToModulePath(fs::absolute(path, ec).lexically_normal().string(), &module))
    return what + ": the path has characters the module cannot take (outside GBK)";
  // The header can be judged only once the record table has been read.
  OptHeader header;
  std::vector<OptRecord> records;
  if (!COptData::ReadRecordTable(module.c_str(), header, records))
    return what + " is not a valid question file";
  if (header.dwAnswerSize == 0) return what + " carries no model answer to grade against";
  // The vector is touched only after every check has passed, so on failure the caller's codes stay
  // as they were.
  codes.clear();
  for (const OptRecord& r : records) codes.push_back(r.dwCode);
  return "";
}

std::string UnwritableFile(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return path + " is a folder, not a file";
  fs::path folder = fs::path(path).parent_path();
  // A bare name such as "table.csv" has no parent path, and an empty path would fail the folder
  // check.
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
  // Creating a file needs both write and search permission on its folder.
  if (access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder.string() + " is not writable";
  if (fs::exists(path, ec) && access(path.c_str(), W_OK) != 0) return path + " is not writable";
  return "";
}
