// Expanding folders and lists of submissions.
#include "tools/grade_submissions.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace {

// Collects into a list of its own so that sorting touches only this folder's files and the order
// of the given paths stays.
void AddFolder(const fs::path& folder, std::vector<std::string>& submissions, std::string& error) {
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate code for the entry's status: an entry that cannot be examined is skipped, while
    // ec alone ends the walk.
    std::error_code status;
    if (it->is_regular_file(status) && IsWorkbookName(it->path().filename().string()))
      found.push_back(it->path().string());
  }
  if (ec) error = "cannot read the folder " + folder.string() + ": " + ec.message();
  std::sort(found.begin(), found.end());
  submissions.insert(submissions.end(), found.begin(), found.end());
}

// A path that does not exist is no directory either, so it is passed on as a submission.
void Add(const std::string& path, std::vector<std::string>& submissions, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(path, ec))
    AddFolder(path, submissions, error);
  else
    submissions.push_back(path);
}

bool ReadList(std::istream& in, std::vector<std::string>& lines) {
  for (std::string line; std::getline(in, line);) {
    // Lists with CRLF line ends leave a carriage return that would otherwise become part of the
    // path.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  // Reaching the end sets the fail bit too, so only the bad bit, a real read error, counts as
  // failure.
  return !in.bad();
}

}  // namespace

bool IsWorkbookName(const std::string& name) {
  static const char* const kExtensions[] = {".xlsx", ".xlsm", ".xltx", ".xltm",
                                            ".xls",  ".ods",  ".fods"};
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* extension : kExtensions) {
    const std::string e(extension);
    // The strict comparison needs something before the extension: "a.XLS" is accepted, a file
    // named just ".xls" is not.
    if (lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0)
      return true;
  }
  return false;
}

bool CollectSubmissions(const std::vector<std::string>& given, const std::string& listFile,
                        std::vector<std::string>& submissions, std::string& error) {
  std::vector<std::string> paths = given;
  if (!listFile.empty()) {
    bool read = false;
    if (listFile == "-") {
      read = ReadList(std::cin, paths);
    } else {
      std::ifstream in(listFile);
      read = in.is_open() && ReadList(in, paths);
    }
    if (!read) {
      error = "cannot read the list of submissions " + listFile;
      return false;
    }
  }
  for (const std::string& path : paths) {
    Add(path, submissions, error);
    // Add returns nothing; a non-empty error is its only sign of failure, so callers must pass
    // error in empty.
    if (!error.empty()) return false;
  }
  return true;
}
