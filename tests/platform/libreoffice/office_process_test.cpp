// The office processes this library starts: which command lines are its offices, stale ones
// (whose starter has ended) killed and their profile folders removed while live ones and
// others are left alone, and no profile folder left however an office ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/libreoffice/office_process.h"

namespace {

std::string Cmdline(std::initializer_list<std::string> arguments) {
  std::string line;
  for (const std::string& a : arguments) line += a + '\0';
  return line;
}

TEST(OfficeProcess, StartersAreReadFromTheProfileFolder) {
  struct Case {
    const char* what;
    std::string cmdline;
    pid_t starter;
  };
  const Case cases[] = {
      {"an office of ours",
       Cmdline({"soffice.bin", "-env:UserInstallation=file:///tmp/tabrix-office-4242-AbC123",
                "--headless"}),
       4242},
      {"in a folder of its own", Cmdline({"soffice.bin",
                                          "-env:UserInstallation=file:///w/job%20a/tmp/"
                                          "tabrix-office-17-xYz000"}),
       17},
      {"a person's own office", Cmdline({"soffice.bin", "--calc"}), 0},
      {"another program's profile",
       Cmdline({"soffice.bin", "-env:UserInstallation=file:///tmp/tabrix-excel-1/profile"}), 0},
      {"a folder below ours", Cmdline({"x", "-env:UserInstallation=file:///tmp/tabrix-office-9-a/b"}),
       0},
      {"no id", Cmdline({"x", "-env:UserInstallation=file:///tmp/tabrix-office--a"}), 0},
      {"no dash after the id", Cmdline({"x", "-env:UserInstallation=file:///tmp/tabrix-office-12"}), 0},
      {"an id far too large",
       Cmdline({"x", "-env:UserInstallation=file:///tmp/tabrix-office-99999999999-a"}), 0},
      {"empty", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OfficeStarterOf(c.cmdline), c.starter);
  }
}

// A process that looks like an office started by starter: its command line carries the profile.
pid_t FakeOffice(pid_t starter) {
  pid_t pid = fork();
  if (pid == 0) {
    std::string profile =
        "-env:UserInstallation=file:///tmp/" + std::string(kProfilePrefix) + std::to_string(starter) + "-Fake00";
    // Short sleeps: the one running when the shell is killed must not outlive the test for long.
    execl("/bin/sh", "sh", "-c", "while :; do sleep 0.1; done", "sh", profile.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Whether the process runs with the profile in its command line yet (it must exec first).
bool ShowsProfile(pid_t pid) {
  for (int i = 0; i < 500; ++i) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string cmdline((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (cmdline.find(kProfilePrefix) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool Ended(pid_t pid) {
  for (int i = 0; i < 200; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(OfficeProcess, StaleOfficesAreKilledLiveOnesKept) {
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  pid_t stale = FakeOffice(gone);
  pid_t live = FakeOffice(getppid());
  EXPECT_TRUE(ShowsProfile(stale));
  EXPECT_TRUE(ShowsProfile(live));
  EXPECT_GE(EndStaleOffices(), 1);
  EXPECT_TRUE(Ended(stale));
  int status = 0;
  EXPECT_EQ(waitpid(live, &status, WNOHANG), 0) << "an office whose starter runs was killed";
  kill(live, SIGKILL);
  waitpid(live, &status, 0);
}

// The processes whose command line names a profile folder of starter's.
std::vector<pid_t> OfficesOf(pid_t starter) {
  std::vector<pid_t> offices;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] < '0' || name[0] > '9') continue;
    std::ifstream file(entry.path() / "cmdline", std::ios::binary);
    std::string cmdline((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (OfficeStarterOf(cmdline) == starter) offices.push_back(std::stoi(name));
  }
  return offices;
}

bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t state = line.rfind(')') + 2;
  return state >= line.size() || line[state] == 'Z';  // a zombie has ended
}

// The profile folders in the temporary folder whose names start with prefix.
std::vector<std::filesystem::path> ProfilesStartingWith(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp", error)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  return found;
}

// A grading worker killed for its time gets no chance to end its office: the office ends all
// the same, without waiting for the next office to sweep it away.
TEST(OfficeProcess, AnOfficeEndsWithTheProcessThatStartedIt) {
  if (access(TABRIX_OFFICE_PROGRAM_DIR "/soffice", X_OK) != 0) GTEST_SKIP() << "no office";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t worker = fork();
  if (worker == 0) {
    close(ready[0]);
    std::unique_ptr<OfficeProcess> office = OfficeProcess::Start(true);
    if (write(ready[1], "s", 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(ready[1]);
  char started = 0;
  ASSERT_EQ(read(ready[0], &started, 1), 1);
  close(ready[0]);
  // The launcher and the office it starts in turn.
  std::vector<pid_t> offices;
  for (int i = 0; i < 1000 && offices.size() < 2; ++i) {
    offices = OfficesOf(worker);
    if (offices.size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GE(offices.size(), 2u) << "the office never started";
  kill(worker, SIGKILL);
  waitpid(worker, nullptr, 0);
  for (pid_t office : offices) {
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
      gone = Gone(office);
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "office process " << office << " outlived its starter";
    if (!gone) kill(office, SIGKILL);
  }
  // The worker had no chance to remove its office's profile: its keeper did.
  const std::string profiles = std::string(kProfilePrefix) + std::to_string(worker) + "-";
  bool removed = false;
  for (int i = 0; i < 500 && !removed; ++i) {
    removed = ProfilesStartingWith(profiles).empty();
    if (!removed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(removed) << "the profile folder of a killed starter's office was left";
  std::error_code error;
  for (const auto& path : ProfilesStartingWith(profiles)) std::filesystem::remove_all(path, error);
}

// An office that ends by itself (here it crashes) leaves no profile folder, though its starter
// runs on and has not yet let go of it.
TEST(OfficeProcess, AnOfficeThatEndsLeavesNoProfile) {
  if (access(TABRIX_OFFICE_PROGRAM_DIR "/soffice", X_OK) != 0) GTEST_SKIP() << "no office";
  std::unique_ptr<OfficeProcess> office = OfficeProcess::Start(true);
  const std::string profiles = std::string(kProfilePrefix) + std::to_string(getpid()) + "-";
  ASSERT_EQ(ProfilesStartingWith(profiles).size(), 1u);
  std::vector<pid_t> offices;
  for (int i = 0; i < 1000 && offices.size() < 2; ++i) {
    offices = OfficesOf(getpid());
    if (offices.size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(offices.empty()) << "the office never started";
  for (pid_t pid : offices) kill(pid, SIGKILL);
  bool ended = false;
  for (int i = 0; i < 500 && !ended; ++i) {
    ended = !office->Running();
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(ended);
  EXPECT_TRUE(ProfilesStartingWith(profiles).empty()) << "the keeper left the profile folder";
}

// A temporary folder of the test's own in TMPDIR while it lives.
class PrivateTempFolder {
 public:
  PrivateTempFolder() {
    const char* previous = std::getenv("TMPDIR");
    if (previous != nullptr) previous_ = previous;
    char pattern[] = "/tmp/office-process-test-XXXXXX";
    path_ = mkdtemp(pattern);
    setenv("TMPDIR", path_.c_str(), 1);
  }
  ~PrivateTempFolder() {
    if (previous_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", previous_.c_str(), 1);
    }
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string previous_;
};

// A socket at path, as an office's pipe leaves one.
void MakeSocket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  close(fd);
}

TEST(OfficeProcess, ProfilesOfEndedStartersAreRemovedOthersKept) {
  PrivateTempFolder tmp;
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string stale = kProfilePrefix + std::to_string(gone);
  const std::string live = kProfilePrefix + std::to_string(getppid());
  const std::filesystem::path elsewhere = tmp.Path() / "elsewhere";
  std::filesystem::create_directories(tmp.Path() / (stale + "-AbC123") / "user");
  std::ofstream(tmp.Path() / (stale + "-AbC123") / "user" / "registrymodifications.xcu") << "x";
  std::filesystem::create_directories(tmp.Path() / (live + "-Live00"));
  std::filesystem::create_directories(tmp.Path() / (stale + "-toolong"));
  std::filesystem::create_directories(tmp.Path() / "tabrix-excel-1");
  std::filesystem::create_directories(elsewhere / "keep");
  std::filesystem::create_directory_symlink(elsewhere, tmp.Path() / (stale + "-Link00"));
  std::ofstream(tmp.Path() / (stale + "-File00")) << "not a folder";
  const std::string sockets = "/tmp/OSL_PIPE_" + std::to_string(getuid()) + "_";
  MakeSocket(sockets + stale + "-Sock00");
  MakeSocket(sockets + live + "-Sock00");

  EXPECT_EQ(RemoveStaleProfiles(), 1);

  EXPECT_FALSE(std::filesystem::exists(sockets + stale + "-Sock00")) << "a stale office's pipe was left";
  EXPECT_TRUE(std::filesystem::exists(sockets + live + "-Sock00")) << "a live office's pipe was removed";
  std::filesystem::remove(sockets + stale + "-Sock00");
  std::filesystem::remove(sockets + live + "-Sock00");

  struct Case {
    std::string name;
    bool kept;
  };
  const Case cases[] = {
      {stale + "-AbC123", false},
      {live + "-Live00", true},
      {stale + "-toolong", true},
      {"tabrix-excel-1", true},
      {stale + "-Link00", true},
      {stale + "-File00", true},
      {"elsewhere/keep", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(tmp.Path() / c.name)), c.kept);
  }
}

}  // namespace
