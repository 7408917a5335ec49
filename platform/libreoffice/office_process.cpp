// Starting soffice with fork and exec, and finding stale offices through /proc.
#include "platform/libreoffice/office_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr const char* kUserInstallationArgument = "-env:UserInstallation=file://";

std::string TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
}

// A file URL's path: every byte but unreserved ones and '/' percent-encoded.
std::string UrlPath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

// The keeper's group: the keeper, the office and the helpers the office starts.
void EndKeptGroup(int) { kill(0, SIGKILL); }

// In the child: the office's keeper. It leads a process group of its own, starts the office in
// it and waits for it. When the thread that started it ends (the process killed, say, for its
// time) the keeper is told and kills its whole group: the office never outlives its starter,
// though the keeper's death signal cannot reach the office itself, a grandchild of the starter.
// Only calls that are safe after fork in a process with threads are made.
[[noreturn]] void KeepOffice(pid_t starter, const std::vector<char*>& argv) {
  setsid();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction ending {};
  ending.sa_handler = &EndKeptGroup;
  sigaction(SIGTERM, &ending, nullptr);
  // The starter may have ended between fork and prctl; then nobody would send the signal.
  if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != starter) EndKeptGroup(0);
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  // Nothing of the starter's stays open in the office: a pipe it holds would never report its
  // end to whoever reads the starter's output.
  close_range(3, ~0U, 0);
  pid_t office = fork();
  if (office == 0) {
    signal(SIGTERM, SIG_DFL);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (office > 0 && waitpid(office, &status, 0) < 0 && errno == EINTR) {
  }
  _exit(office < 0 ? 127 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

// The office's settings in the new profile: no document locking. The documents the module opens
// are private copies or the person's own files, and a lock file left by an office that crashed
// would otherwise stop the document from opening (a windowed office asks a question nobody sees).
bool WriteSettings(const std::string& profile) {
  std::error_code error;
  std::filesystem::create_directories(profile + "/user", error);
  std::ofstream settings(profile + "/user/registrymodifications.xcu", std::ios::binary);
  settings << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
              "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
              "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"UseLocking\" "
              "oor:op=\"fuse\"><value>false</value></prop></item>\n"
              "</oor:items>\n";
  settings.close();
  return !error && settings.good();
}

bool ProcessExists(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

OfficeProcess::OfficeProcess(pid_t pid, std::string profile, std::string pipeName)
    : pid_(pid), profile_(std::move(profile)), pipeName_(std::move(pipeName)) {}

std::unique_ptr<OfficeProcess> OfficeProcess::Start(bool headless) {
  std::string pattern = TempFolder() + "/" + kProfilePrefix + std::to_string(getpid()) + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    throw std::runtime_error("cannot make the office's profile folder " + pattern + ": " +
                             std::strerror(errno));
  }
  std::string profile = buffer.data();
  if (!WriteSettings(profile)) {
    std::error_code ignored;
    std::filesystem::remove_all(profile, ignored);
    throw std::runtime_error("cannot write the office's settings into " + profile);
  }
  std::string pipeName = std::filesystem::path(profile).filename().string();
  std::vector<std::string> arguments = {
      std::string(TABRIX_OFFICE_PROGRAM_DIR) + "/soffice",
      kUserInstallationArgument + UrlPath(profile),
      "--accept=pipe,name=" + pipeName + ";urp;StarOffice.ComponentContext",
      "--norestore",
      "--nologo",
      "--nodefault",
      "--nolockcheck",
  };
  if (headless) arguments.push_back("--headless");
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t starter = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    std::error_code ignored;
    std::filesystem::remove_all(profile, ignored);
    throw std::runtime_error(std::string("cannot start the office: ") + std::strerror(errno));
  }
  if (pid == 0) KeepOffice(starter, argv);
  return std::unique_ptr<OfficeProcess>(new OfficeProcess(pid, profile, pipeName));
}

OfficeProcess::~OfficeProcess() {
  End(std::chrono::milliseconds(0));
  std::error_code ignored;
  std::filesystem::remove_all(profile_, ignored);
}

bool OfficeProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  pid_t result = waitpid(pid_, &status, WNOHANG);
  if (result == pid_ || (result < 0 && errno == ECHILD)) {
    pid_ = 0;
    return false;
  }
  return true;
}

void OfficeProcess::End(std::chrono::milliseconds grace) {
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!Running()) return;
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = 0;
}

pid_t OfficeStarterOf(const std::string& cmdline) {
  const std::string marker = std::string("/") + kProfilePrefix;
  size_t start = 0;
  while (start < cmdline.size()) {
    size_t end = cmdline.find('\0', start);
    if (end == std::string::npos) end = cmdline.size();
    std::string_view argument(cmdline.data() + start, end - start);
    start = end + 1;
    if (argument.rfind(kUserInstallationArgument, 0) != 0) continue;
    size_t at = argument.rfind(marker);
    if (at == std::string_view::npos) return 0;
    long pid = 0;
    size_t digits = at + marker.size();
    for (; digits < argument.size() && std::isdigit(static_cast<unsigned char>(argument[digits]));
         ++digits) {
      pid = pid * 10 + (argument[digits] - '0');
      if (pid > 1L << 30) return 0;
    }
    bool wellFormed = digits < argument.size() && argument[digits] == '-' &&
                      argument.find('/', digits) == std::string_view::npos;
    return wellFormed ? static_cast<pid_t>(pid) : 0;
  }
  return 0;
}

int EndStaleOffices() {
  int killed = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    std::ifstream file(entry.path() / "cmdline", std::ios::binary);
    std::string cmdline((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    pid_t starter = OfficeStarterOf(cmdline);
    if (starter <= 0 || starter == getpid() || ProcessExists(starter)) continue;
    pid_t office = static_cast<pid_t>(std::atol(name.c_str()));
    if (kill(office, SIGKILL) == 0) ++killed;
  }
  return killed;
}
