// The tool tests' runs of the tabrix command (tool_run.h).
#include "tests/tools/tool_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

std::string ToolTestDataDir() {
  const char* dir = std::getenv("TABRIX_TEST_DATA");
  return dir != nullptr ? dir : TABRIX_TEST_DATA_DIR;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Scratch::Scratch() {
  char pattern[] = "/tmp/tabrix-tool-test-XXXXXX";
  path_ = mkdtemp(pattern) != nullptr ? pattern : "";
}

Scratch::~Scratch() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

ToolRun RunTabrix(const std::vector<std::string>& args) {
  std::vector<std::string> all{TABRIX_PATH};
  all.insert(all.end(), args.begin(), args.end());
  return RunCommand(all);
}

ToolRun RunCommand(std::vector<std::string> all) {
  Scratch streams;
  const std::string outPath = streams / "out", errPath = streams / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env{"TMPDIR=" + streams.Path().string()};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  ToolRun run;
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    json parsed = json::parse(line, nullptr, false);
    if (!parsed.is_discarded()) run.lines.push_back(parsed);
  }
  return run;
}
