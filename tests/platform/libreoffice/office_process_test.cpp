// The office processes this library starts: which command lines are its offices, and stale
// ones (whose starter has ended) killed while live ones and others are left alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

}  // namespace
