// Running the tabrix command as a user runs it, for the tool tests: a scratch folder that goes
// away with the test, and one run of `tabrix ARGS` (no shell) with its output and exit code.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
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
// Runs `tabrix ARGS` or argv with TMPDIR set to tmpdir and standard input read from the file
// input ("" for either: a scratch folder, /dev/null).
ToolRun RunTabrixIn(const std::vector<std::string>& args, const std::string& tmpdir,
                    const std::string& input);
ToolRun RunCommandIn(std::vector<std::string> argv, const std::string& tmpdir,
                     const std::string& input);

// `tabrix ARGS` started in the background, for tests that act on the process while it runs.
// prepare runs in the child before the program starts; when it returns false the child exits
// with kNotPrepared instead.
class ToolProcess {
 public:
  static constexpr int kNotPrepared = 125;
  explicit ToolProcess(const std::vector<std::string>& args,
                       const std::function<bool()>& prepare = {});
  ~ToolProcess();
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // The folder of its output files, which is also its TMPDIR.
  const std::filesystem::path& Streams() const { return streams_.Path(); }
  // Waits for the end and collects what it wrote (exitCode -1 when it ended by a signal).
  ToolRun Wait();

 private:
  Scratch streams_;
  pid_t pid_ = -1;
};

// The child processes of pid now.
std::vector<pid_t> ChildrenOf(pid_t pid);
// The state letter of a process from /proc (R, S, T, Z, ...); '\0' when it is gone.
char ProcessState(pid_t pid);
