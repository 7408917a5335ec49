// Running the tabrix command as a user runs it, for the tool tests: a scratch folder that goes
// away with the test, and one run of `tabrix ARGS` (no shell) with its output and exit code.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

std::string ToolTestDataDir();
std::string ReadAll(const std::filesystem::path& path);

// A fresh folder, removed with everything in it at the end of the test.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  std::vector<nlohmann::json> lines;  // stdout parsed as JSON lines, when it is
};

// Runs `tabrix ARGS` with TMPDIR in a scratch folder of its own.
ToolRun RunTabrix(const std::vector<std::string>& args);
// Runs the program argv[0] (looked up on PATH) likewise.
ToolRun RunCommand(std::vector<std::string> argv);
