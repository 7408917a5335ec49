// Starting soffice with fork and exec, and finding stale offices through /proc.
#include "platform/libreoffice/office_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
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

// The office the keeper watches, once it runs; it leads a process group of its own.
volatile sig_atomic_t keptOffice = 0;

// Ends the office's group: the office and the helpers it starts.
void EndKeptOffice(int) {
  if (keptOffice > 0) kill(-static_cast<pid_t>(keptOffice), SIGKILL);
}

// Reaps the office's group; the keeper is their reaper also once the office's own children lose
// their parent. Returns once no process of the group is left.
void ReapKeptOffice(pid_t office) {
  int status = 0;
  bool officeRunning = true;
  for (;;) {
    pid_t ended = waitpid(-office, &status, 0);
    if (ended < 0 && errno == EINTR) continue;
    if (ended < 0) return;
    // Helpers left behind by an office that ended by itself go with it.
    if (ended == office && officeRunning) {
      officeRunning = false;
      kill(-office, SIGKILL);
    }
  }
}

// In the child: the office's keeper. It starts the office in a process group of the office's
// own and waits for the whole group to end, then removes the office's profile folder. When the
// thread that started it ends (the process killed, say, for its time) the keeper is told and
// kills the office's group: the office never outlives its starter, though the keeper's death
// signal cannot reach the office itself, a grandchild of the starter. A SIGTERM from the starter
// ends the office the same way. Only calls that are safe after fork in a process with threads
// are made; the folder is removed by a program of its own for that reason.
[[noreturn]] void KeepOffice(pid_t starter, const std::vector<char*>& argv, const char* profile,
                             const char* pipeSocket) {
  setsid();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction ending {};
  ending.sa_handler = &EndKeptOffice;
  sigaction(SIGTERM, &ending, nullptr);
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  // Nothing of the starter's stays open in the office: a pipe it holds would never report its
  // end to whoever reads the starter's output.
  close_range(3, ~0U, 0);
  // The starter may have ended between fork and prctl; then nobody would send the signal.
  const bool starterRuns = prctl(PR_SET_PDEATHSIG, SIGTERM) == 0 && getppid() == starter;
  // A SIGTERM waits until the office is known.
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigprocmask(SIG_BLOCK, &term, nullptr);
  pid_t office = starterRuns ? fork() : -1;
  if (office == 0) {
    signal(SIGTERM, SIG_DFL);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setpgid(0, 0);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (office > 0) {
    setpgid(office, office);
    keptOffice = office;
    sigprocmask(SIG_UNBLOCK, &term, nullptr);
    ReapKeptOffice(office);
  }
  // Removing the folder is not ended half-way by a late SIGTERM.
  sigprocmask(SIG_BLOCK, &term, nullptr);
  execl("/bin/rm", "rm", "-rf", "--", profile, pipeSocket, static_cast<char*>(nullptr));
  _exit(127);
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

// The socket of the office's pipe: the office's runtime makes it in /tmp whatever TMPDIR says,
// and leaves it when the office is killed.
std::string PipeSocketPrefix() { return "/tmp/OSL_PIPE_" + std::to_string(getuid()) + "_"; }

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
  const std::string pipeSocket = PipeSocketPrefix() + pipeName;
  pid_t pid = fork();
  if (pid < 0) {
    std::error_code ignored;
    std::filesystem::remove_all(profile, ignored);
    throw std::runtime_error(std::string("cannot start the office: ") + std::strerror(errno));
  }
  if (pid == 0) KeepOffice(starter, argv, profile.c_str(), pipeSocket.c_str());
  return std::unique_ptr<OfficeProcess>(new OfficeProcess(pid, profile, pipeName));
}

OfficeProcess::~OfficeProcess() {
  End(std::chrono::milliseconds(0));
  std::error_code ignored;
  std::filesystem::remove_all(profile_, ignored);
  std::filesystem::remove(PipeSocketPrefix() + pipeName_, ignored);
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
  // The keeper ends the office's group and removes the profile folder; a keeper that does not
  // end is killed, and the destructor removes the folder.
  kill(pid_, SIGTERM);
  const auto keeperDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Running() && std::chrono::steady_clock::now() < keeperDeadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!Running()) return;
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

namespace {

// The id of the process that made the profile folder called name; 0 when it is no such folder.
pid_t ProfileOwnerOf(const std::string& name) {
  const std::string prefix = kProfilePrefix;
  if (name.rfind(prefix, 0) != 0) return 0;
  long pid = 0;
  size_t digits = prefix.size();
  for (; digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])); ++digits) {
    pid = pid * 10 + (name[digits] - '0');
    if (pid > 1L << 30) return 0;
  }
  const bool wellFormed = digits > prefix.size() && digits + 7 == name.size() && name[digits] == '-';
  return wellFormed ? static_cast<pid_t>(pid) : 0;
}

// Whether path is a file of this user of the given type (S_IFDIR, S_IFSOCK), never a link.
bool OwnFileOfType(const std::filesystem::path& path, mode_t type) {
  struct stat file {};
  return lstat(path.c_str(), &file) == 0 && (file.st_mode & S_IFMT) == type && file.st_uid == geteuid();
}

bool OwnerGone(pid_t owner) { return owner > 0 && owner != getpid() && !ProcessExists(owner); }

}  // namespace

int RemoveStaleProfiles() {
  int removed = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(TempFolder(), error)) {
    if (!OwnerGone(ProfileOwnerOf(entry.path().filename().string()))) continue;
    if (!OwnFileOfType(entry.path(), S_IFDIR)) continue;
    std::error_code ignored;
    if (std::filesystem::remove_all(entry.path(), ignored) > 0) ++removed;
  }
  const std::string socketPrefix = PipeSocketPrefix();
  const std::string socketName = std::filesystem::path(socketPrefix).filename().string();
  for (const auto& entry : std::filesystem::directory_iterator("/tmp", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(socketName, 0) != 0) continue;
    if (!OwnerGone(ProfileOwnerOf(name.substr(socketName.size())))) continue;
    std::error_code ignored;
    if (OwnFileOfType(entry.path(), S_IFSOCK)) std::filesystem::remove(entry.path(), ignored);
  }
  return removed;
}
