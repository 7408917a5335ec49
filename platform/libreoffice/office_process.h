// The office process a connection starts: soffice with a profile folder of its own, so that it
// never joins an office the person runs, accepting UNO connections on a pipe named after that
// folder. A keeper process starts the office in a process group of the office's own, so that
// ending the group ends the helpers the office starts; the keeper ends the group when the
// thread that started the office ends, so that an office never outlives its starter, and
// removes the profile folder once the group is gone, however the office ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>

class OfficeProcess {
 public:
  // Starts the office; headless, it has no window. Throws std::runtime_error.
  static std::unique_ptr<OfficeProcess> Start(bool headless);
  // Ends the office if it still runs and removes its profile folder.
  ~OfficeProcess();
  OfficeProcess(const OfficeProcess&) = delete;
  OfficeProcess& operator=(const OfficeProcess&) = delete;

  const std::string& PipeName() const { return pipeName_; }
  pid_t Id() const { return pid_; }
  // Whether the process still runs (it is reaped once it has ended).
  bool Running();
  // Waits up to grace for the process to end by itself, then kills its group.
  void End(std::chrono::milliseconds grace);

 private:
  OfficeProcess(pid_t pid, std::string profile, std::string pipeName);

  pid_t pid_;
  std::string profile_;
  std::string pipeName_;
};

// The marker in the name of every profile folder: "tabrix-office-<starter's id>-XXXXXX".
inline constexpr const char* kProfilePrefix = "tabrix-office-";

// The id of the process that started the office whose command line is cmdline (its arguments
// separated by zeros); 0 when it is no office this library started.
pid_t OfficeStarterOf(const std::string& cmdline);
// Kills the offices this library started from processes that have ended (a crashed or killed
// host leaves its office running); returns how many it killed.
int EndStaleOffices();
// Removes the profile folders under the temporary folder, and the pipe sockets, that offices of
// processes that have ended left behind (a host killed together with its keeper); returns how
// many folders it removed.
int RemoveStaleProfiles();
