// Fault rules applied in front of an inner file system.
#include "platform/win/faulty_file_system.h"

// Puts a list of failure rules in front of another file system. A call first goes through one
// check, which either yields an error to report or lets the inner call run; Close alone runs the
// inner call first. Rules carry their own countdowns, so a call can change what the next one
// meets: a rule for the third call skips 2 and fails 1. Paths are remembered from a successful
// open until close, because calls on a descriptor bring no path to match.
void CFaultyFileSystem::FailNthCall(int n, int error) {
  CFault fault;
  fault.m_nSkip = n - 1;
  fault.m_nTimes = 1;
  fault.m_nError = error;
  m_faults.push_back(fault);
}

// Rules are tried in the order they were added and the first one due to fail decides. Later rules
// do not see that call, so their skip counts stay as they were.
int CFaultyFileSystem::Check(CFsCall call, const std::string& path, const std::string& second) {
  ++m_nCalls;
  for (CFault& fault : m_faults) {
    if (fault.m_call != CFsCall::kAny && fault.m_call != call) continue;
    // For calls with two paths a match on either is enough; an empty second cannot match, because
    // the part is not empty here.
    if (!fault.m_strPathPart.empty() && path.find(fault.m_strPathPart) == std::string::npos &&
        second.find(fault.m_strPathPart) == std::string::npos) {
      continue;
    }
    if (fault.m_nSkip > 0) {
      --fault.m_nSkip;
      continue;
    }
    // A spent rule steps aside for later ones; a negative count is not lowered, so it fails
    // without end.
    if (fault.m_nTimes == 0) continue;
    if (fault.m_nTimes > 0) --fault.m_nTimes;
    ++m_nFailures;
    return fault.m_nError;
  }
  return 0;
}

std::string CFaultyFileSystem::PathOf(int fd) const {
  auto it = m_openPaths.find(fd);
  return it == m_openPaths.end() ? std::string() : it->second;
}

int CFaultyFileSystem::Open(const std::string& path, int flags, int* fd) {
  if (int error = Check(CFsCall::kOpen, path)) return error;
  int result = m_inner.Open(path, flags, fd);
  // Recorded only on success; a descriptor number that is used again replaces its old path.
  if (result == 0) m_openPaths[*fd] = path;
  return result;
}

int CFaultyFileSystem::Read(int fd, void* buffer, std::size_t size, std::size_t* done) {
  if (int error = Check(CFsCall::kRead, PathOf(fd))) return error;
  return m_inner.Read(fd, buffer, size, done);
}

int CFaultyFileSystem::Write(int fd, const void* buffer, std::size_t size, std::size_t* done) {
  if (int error = Check(CFsCall::kWrite, PathOf(fd))) return error;
  return m_inner.Write(fd, buffer, size, done);
}

int CFaultyFileSystem::Seek(int fd, std::int64_t offset, int whence, std::int64_t* position) {
  if (int error = Check(CFsCall::kSeek, PathOf(fd))) return error;
  return m_inner.Seek(fd, offset, whence, position);
}

int CFaultyFileSystem::Length(int fd, std::uint64_t* length) {
  if (int error = Check(CFsCall::kLength, PathOf(fd))) return error;
  return m_inner.Length(fd, length);
}

int CFaultyFileSystem::SetLength(int fd, std::uint64_t length) {
  if (int error = Check(CFsCall::kSetLength, PathOf(fd))) return error;
  return m_inner.SetLength(fd, length);
}

int CFaultyFileSystem::Close(int fd) {
  // The path is taken before the entry is erased, or path rules could not match the close.
  std::string path = PathOf(fd);
  m_openPaths.erase(fd);
  // A failed close still releases the descriptor, as close(2) does.
  int result = m_inner.Close(fd);
  // An injected error replaces the inner result.
  if (int error = Check(CFsCall::kClose, path)) return error;
  return result;
}

int CFaultyFileSystem::Delete(const std::string& path) {
  if (int error = Check(CFsCall::kDelete, path)) return error;
  return m_inner.Delete(path);
}

int CFaultyFileSystem::Copy(const std::string& from, const std::string& to, bool overwrite) {
  if (int error = Check(CFsCall::kCopy, from, to)) return error;
  return m_inner.Copy(from, to, overwrite);
}

int CFaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  if (int error = Check(CFsCall::kRename, from, to)) return error;
  return m_inner.Rename(from, to);
}

int CFaultyFileSystem::CreateFolder(const std::string& path) {
  if (int error = Check(CFsCall::kCreateFolder, path)) return error;
  return m_inner.CreateFolder(path);
}

int CFaultyFileSystem::RemoveFolder(const std::string& path) {
  if (int error = Check(CFsCall::kRemoveFolder, path)) return error;
  return m_inner.RemoveFolder(path);
}

int CFaultyFileSystem::ListFolder(const std::string& path, std::vector<std::string>* names) {
  if (int error = Check(CFsCall::kListFolder, path)) return error;
  return m_inner.ListFolder(path, names);
}

int CFaultyFileSystem::Status(const std::string& path, CFileInfo* info) {
  if (int error = Check(CFsCall::kStatus, path)) return error;
  return m_inner.Status(path, info);
}

int CFaultyFileSystem::CanonicalPath(const std::string& path, std::string* canonical) {
  if (int error = Check(CFsCall::kCanonicalPath, path)) return error;
  return m_inner.CanonicalPath(path, canonical);
}
