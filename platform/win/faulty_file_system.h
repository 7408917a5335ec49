// A file system that passes calls to another one and fails chosen calls on demand, so that
// every error path of the file, folder and registry code can run in tests.
#pragma once

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "platform/win/file_system.h"

// One rule: calls of kind m_call (kAny: every kind) whose path contains m_strPathPart (empty:
// every path; calls on an open file use the path it was opened with) are counted; after
// m_nSkip of them pass, the next m_nTimes fail with m_nError (m_nTimes < 0: all of them).
struct CFault {
  CFsCall m_call = CFsCall::kAny;
  std::string m_strPathPart;
  int m_nSkip = 0;
  int m_nTimes = -1;
  int m_nError = EIO;
};

class CFaultyFileSystem : public IFileSystem {
 public:
  explicit CFaultyFileSystem(IFileSystem& inner) : m_inner(inner) {}

  void AddFault(const CFault& fault) { m_faults.push_back(fault); }
  // Fails the n-th call from now (1 = the next one), of any kind and path.
  void FailNthCall(int n, int error = EIO);
  void ClearFaults() { m_faults.clear(); }
  // Calls made and calls failed since construction.
  int CallCount() const { return m_nCalls; }
  int FailureCount() const { return m_nFailures; }

  int Open(const std::string& path, int flags, int* fd) override;
  int Read(int fd, void* buffer, std::size_t size, std::size_t* done) override;
  int Write(int fd, const void* buffer, std::size_t size, std::size_t* done) override;
  int Seek(int fd, std::int64_t offset, int whence, std::int64_t* position) override;
  int Length(int fd, std::uint64_t* length) override;
  int SetLength(int fd, std::uint64_t length) override;
  int Close(int fd) override;
  int Delete(const std::string& path) override;
  int Copy(const std::string& from, const std::string& to, bool overwrite) override;
  int Rename(const std::string& from, const std::string& to) override;
  int CreateFolder(const std::string& path) override;
  int RemoveFolder(const std::string& path) override;
  int ListFolder(const std::string& path, std::vector<std::string>* names) override;
  int Status(const std::string& path, CFileInfo* info) override;
  int CanonicalPath(const std::string& path, std::string* canonical) override;

 private:
  // 0 when the call may go ahead, else the error to report. second path may be empty.
  int Check(CFsCall call, const std::string& path, const std::string& second = std::string());
  std::string PathOf(int fd) const;

  IFileSystem& m_inner;
  std::vector<CFault> m_faults;
  std::map<int, std::string> m_openPaths;
  int m_nCalls = 0;
  int m_nFailures = 0;
};
