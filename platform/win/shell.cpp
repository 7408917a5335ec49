// The file is resolved to an absolute canonical path before it is handed over, so a name that
// starts with '-' cannot be read as an option of the handler.
#include "platform/win/shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/win/file_system.h"
#include "platform/win/last_error.h"
#include "platform/win/paths.h"

// Opens a file with the desktop's handler. ShellExecuteA checks the verb, turns the module path
// into a canonical Linux path and passes it to the current launcher, which is the installed one or
// a built-in CXdgOpenLauncher. That one finds xdg-open on PATH, spawns it with this process's
// environment and leaves a detached thread to reap it.
extern char** environ;

namespace {

// Not owned: an installed launcher must outlive the calls that use it.
std::atomic<IShellLauncher*> g_pLauncher{nullptr};

IShellLauncher& CurrentLauncher() {
  static CXdgOpenLauncher xdgOpen;
  IShellLauncher* installed = g_pLauncher.load();
  return installed ? *installed : xdgOpen;
}

// Takes only absolute folders from PATH; empty and relative entries would depend on the current
// folder. "/usr/bin::bin" therefore tries just "/usr/bin".
bool FindOnPath(const char* program, std::string* found) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    if (!folder.empty() && folder.front() == '/') {
      std::string candidate = folder + "/" + program;
      if (::access(candidate.c_str(), X_OK) == 0) {
        *found = candidate;
        return true;
      }
    }
    start = end + 1;
  }
  return false;
}

HINSTANCE Result(int code) { return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code)); }

}  // namespace

bool CXdgOpenLauncher::Launch(const std::string& /*verb*/, const std::string& linuxPath) {
  std::string program;
  if (!FindOnPath("xdg-open", &program)) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These apply in the child only, so the handler neither reads this process's input nor writes to
  // its output.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // argv needs writable char pointers, so both arguments are local copies that live until the
  // spawn returns.
  std::string argv0 = "xdg-open";
  std::string argv1 = linuxPath;
  char* argv[] = {argv0.data(), argv1.data(), nullptr};
  pid_t pid = 0;
  int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  // Without a wait the finished child would stay a zombie. The thread keeps Launch from blocking,
  // so true means started, not that the file was opened.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

void SetShellLauncher(IShellLauncher* launcher) { g_pLauncher.store(launcher); }

HINSTANCE ShellExecuteA(HWND /*window*/, LPCSTR verb, LPCSTR file, LPCSTR /*parameters*/,
                        LPCSTR /*directory*/, int /*showCommand*/) {
  std::string action = verb ? verb : "open";
  if (action != "open" && action != "explore") return Result(SE_ERR_NOASSOC);
  std::string linuxPath;
  if (!file || !ModuleToLinuxPath(file, &linuxPath))
    return Result(static_cast<int>(ERROR_PATH_NOT_FOUND));
  std::string canonical;
  // An empty path stands for the current folder. A path that cannot be resolved, such as a missing
  // file, stops here before anything is launched.
  if (CurrentFileSystem().CanonicalPath(linuxPath.empty() ? "." : linuxPath, &canonical) != 0) {
    return Result(static_cast<int>(ERROR_FILE_NOT_FOUND));
  }
  if (!CurrentLauncher().Launch(action, canonical)) return Result(SE_ERR_NOASSOC);
  // Success is any value above 32; the error codes returned above are below that.
  return Result(42);
}
