// The office processes this library starts: which command lines are its offices, and stale
// ones (whose starter has ended) killed while live ones and others are left alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
  // The worker had no chance to remove its office's profile either.
  const std::string profiles = std::string(kProfilePrefix) + std::to_string(worker) + "-";
  const char* tmp = std::getenv("TMPDIR");
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp", error)) {
    if (entry.path().filename().string().rfind(profiles, 0) == 0) {
      std::filesystem::remove_all(entry.path(), error);
    }
  }
}

}  // namespace
