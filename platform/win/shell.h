// ShellExecuteA through a launcher interface. The real launcher hands the file to xdg-open as
// one argument of its own (no shell is involved); tests install CRecordingLauncher.
#pragma once

#include <string>
#include <vector>

#include "platform/win/win_types.h"

constexpr int SE_ERR_NOASSOC = 31;

class IShellLauncher {
 public:
  virtual ~IShellLauncher() = default;
  // Opens linuxPath (absolute, existing) with the desktop's handler; verb is "open" or
  // "explore". False when nothing could be started.
  virtual bool Launch(const std::string& verb, const std::string& linuxPath) = 0;
};

// Runs xdg-open from PATH, its output discarded, and reaps it in the background.
class CXdgOpenLauncher : public IShellLauncher {
 public:
  bool Launch(const std::string& verb, const std::string& linuxPath) override;
};

// Records what would be opened.
class CRecordingLauncher : public IShellLauncher {
 public:
  struct CLaunch {
    std::string m_strVerb;
    std::string m_strLinuxPath;
  };
  bool Launch(const std::string& verb, const std::string& linuxPath) override {
    m_launches.push_back(CLaunch{verb, linuxPath});
    return m_bSucceed;
  }
  std::vector<CLaunch> m_launches;
  bool m_bSucceed = true;
};

// Installs launcher (nullptr restores the xdg-open launcher). Not owned.
void SetShellLauncher(IShellLauncher* launcher);

// Opens file (a module path) with verb "open" (or null) or "explore". parameters and directory
// are not used. Returns a value above 32 on success, else ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND or SE_ERR_NOASSOC (unknown verb, nothing to open with), as HINSTANCE.
HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        int showCommand);
