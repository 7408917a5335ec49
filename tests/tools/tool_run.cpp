// The tool tests' runs of the tabrix command (tool_run.h).
#include "tests/tools/tool_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

// Runs programs for the tests in two ways: RunCommandIn spawns one and waits for it, while
// ToolProcess forks one and leaves it running until Wait or the destructor. Both send standard
// output and error to files in a Scratch folder and read them after the process has ended, so the
// child cannot block on a full pipe. ParseLines then fills in the JSON lines. A run that could not
// start keeps exit code -1.
extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

std::string ToolTestDataDir() {
  const char* dir = std::getenv("TABRIX_TEST_DATA");
  return dir != nullptr ? dir : TABRIX_TEST_DATA_DIR;
}

// A file that cannot be opened reads as an empty string, so a run that wrote nothing needs no
// special case.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Scratch::Scratch() {
  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/tabrix-tool-test-XXXXXX";
  path_ = mkdtemp(pattern) != nullptr ? pattern : "";
}

Scratch::~Scratch() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor. The path
  // is empty when mkdtemp failed, and then there is nothing to remove.
  if (!path_.empty()) fs::remove_all(path_, ec);
}

ToolRun RunTabrix(const std::vector<std::string>& args) {
  std::vector<std::string> all{TABRIX_PATH};
  all.insert(all.end(), args.begin(), args.end());
  return RunCommand(all);
}

namespace {

void ParseLines(ToolRun& run) {
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    // With exceptions turned off a line that is not JSON comes back as discarded, so plain text
    // output is skipped without failing the run.
    json parsed = json::parse(line, nullptr, false);
    if (!parsed.is_discarded()) run.lines.push_back(parsed);
  }
}

[[noreturn]] void ExecTabrix(const std::vector<std::string>& args, const Scratch& streams) {
  int in = open("/dev/null", O_RDONLY);
  int out = open((streams / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int err = open((streams / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (in < 0 || out < 0 || err < 0) _exit(127);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  // This runs after the fork, so the test process keeps its own TMPDIR.
  setenv("TMPDIR", streams.Path().c_str(), 1);
  std::vector<std::string> all{TABRIX_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // execv returns only on failure. _exit leaves without running exit handlers or flushing stdio
  // buffers copied from the test process, which would write their contents twice.
  _exit(127);
}

}  // namespace

ToolProcess::ToolProcess(const std::vector<std::string>& args,
                         const std::function<bool()>& prepare) {
  pid_ = fork();
  // The parent leaves here, with -1 in pid_ if fork failed. The child goes on and never returns
  // from the constructor: it ends in _exit or becomes the program.
  if (pid_ != 0) return;
  if (prepare && !prepare()) _exit(kNotPrepared);
  ExecTabrix(args, streams_);
}

ToolProcess::~ToolProcess() {
  // The guard matters: kill with -1 would signal every process the user may signal, and 0 the
  // test's own process group.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Reaping the child leaves no zombie and makes sure it is gone before streams_, destroyed after
  // this body, removes its folder.
  waitpid(pid_, nullptr, 0);
}

ToolRun ToolProcess::Wait() {
  ToolRun run;
  int status = 0;
  if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_)
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The pid may be reused once it is reaped, so it is forgotten here and the destructor will not
  // kill a stranger.
  pid_ = -1;
  run.out = ReadAll(streams_ / "out");
  run.err = ReadAll(streams_ / "err");
  ParseLines(run);
  return run;
}

std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> children;
  for (pid_t child; list >> child;) children.push_back(child);
  return children;
}

char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The process name stands in parentheses and may itself contain spaces or ")", so the last one
  // is searched. In "42 (a) b) S 1" the state S is two characters after it.
  size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '\0' : text[close + 2];
}

ToolRun RunCommand(std::vector<std::string> all) { return RunCommandIn(std::move(all), "", ""); }

ToolRun RunTabrixIn(const std::vector<std::string>& args, const std::string& tmpdir,
                    const std::string& input) {
  std::vector<std::string> all{TABRIX_PATH};
  all.insert(all.end(), args.begin(), args.end());
  return RunCommandIn(all, tmpdir, input);
}

ToolRun RunCommandIn(std::vector<std::string> all, const std::string& tmpdir,
                     const std::string& input) {
  Scratch streams;
  const std::string outPath = streams / "out", errPath = streams / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(),
                                   O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env{"TMPDIR=" + (tmpdir.empty() ? streams.Path().string() : tmpdir)};
  for (char** e = environ; *e != nullptr; ++e) {
    // The inherited TMPDIR is left out, so the child sees just the one placed first in env.
    if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
  }
  // Pointers are taken once env is complete, since a push_back could move the strings they point
  // into.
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
  ParseLines(run);
  return run;
}
