// The narrow file-system interface under every file, folder and registry call of platform/win.
// Paths are Linux paths (UTF-8); results are 0 or an errno value. CRealFileSystem talks to the
// operating system; tests install CFaultyFileSystem (faulty_file_system.h) to fail calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What Status reports of a file or folder. Times are whole seconds since 1970-01-01 UTC.
struct CFileInfo {
  bool m_bFolder = false;
  bool m_bReadOnly = false;      // the owner may not write
  bool m_bLink = false;          // a symbolic link; the other fields describe its target
  std::uint64_t m_nSize = 0;     // bytes; 0 for folders
  std::int64_t m_tCreation = 0;  // birth time where the file system keeps one, else m_tModified
  std::int64_t m_tModified = 0;
  std::int64_t m_tAccessed = 0;
};

// The calls, named for fault rules.
enum class CFsCall {
  kAny,
  kOpen,
  kRead,
  kWrite,
  kSeek,
  kLength,
  kSetLength,
  kClose,
  kDelete,
  kCopy,
  kRename,
  kCreateFolder,
  kRemoveFolder,
  kListFolder,
  kStatus,
  kCanonicalPath
};

class IFileSystem {
 public:
  virtual ~IFileSystem() = default;

  // Opens path with open(2) flags (O_RDONLY, O_WRONLY, O_RDWR, O_CREAT, O_EXCL, O_TRUNC);
  // a folder cannot be opened (EISDIR). New files get mode 0666 less the umask.
  virtual int Open(const std::string& path, int flags, int* fd) = 0;
  virtual int Read(int fd, void* buffer, std::size_t size, std::size_t* done) = 0;
  virtual int Write(int fd, const void* buffer, std::size_t size, std::size_t* done) = 0;
  // whence is SEEK_SET, SEEK_CUR or SEEK_END; *position receives the new offset.
  virtual int Seek(int fd, std::int64_t offset, int whence, std::int64_t* position) = 0;
  virtual int Length(int fd, std::uint64_t* length) = 0;
  virtual int SetLength(int fd, std::uint64_t length) = 0;
  virtual int Close(int fd) = 0;

  virtual int Delete(const std::string& path) = 0;
  // Copies contents, permissions and modification time; EEXIST when !overwrite and to exists.
  virtual int Copy(const std::string& from, const std::string& to, bool overwrite) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int CreateFolder(const std::string& path) = 0;
  virtual int RemoveFolder(const std::string& path) = 0;
  // Names of the entries of a folder, without "." and "..", in no particular order.
  virtual int ListFolder(const std::string& path, std::vector<std::string>* names) = 0;
  virtual int Status(const std::string& path, CFileInfo* info) = 0;
  // The absolute path with symbolic links, "." and ".." resolved; ENOENT when it does not exist.
  virtual int CanonicalPath(const std::string& path, std::string* canonical) = 0;
};

class CRealFileSystem : public IFileSystem {
 public:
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
};

CRealFileSystem& RealFileSystem();
// The file system in force: the real one unless another was installed.
IFileSystem& CurrentFileSystem();
// Installs fileSystem (nullptr restores the real one). Not owned.
void SetCurrentFileSystem(IFileSystem* fileSystem);

// Installs a file system for the lifetime of the object (tests).
class CScopedFileSystem {
 public:
  explicit CScopedFileSystem(IFileSystem& fileSystem) { SetCurrentFileSystem(&fileSystem); }
  ~CScopedFileSystem() { SetCurrentFileSystem(nullptr); }
  CScopedFileSystem(const CScopedFileSystem&) = delete;
  CScopedFileSystem& operator=(const CScopedFileSystem&) = delete;
};
