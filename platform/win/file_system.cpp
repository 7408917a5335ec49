// The operating system's file calls behind IFileSystem, and the switch to an installed one.
#include "platform/win/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Carries out the file operations with Linux system calls and turns each outcome into 0 or an
// errno value. Interrupted reads and writes are retried and short ones continued, so callers see
// whole transfers unless the file ends or an error occurs. Results go out through pointer
// arguments. An atomic pointer selects the file system in force, with the real one as the default.
std::atomic<IFileSystem*> g_pInstalled{nullptr};

// Call it before anything else can change errno. The fallback keeps a failure from being returned
// as 0, which means success.
int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

// Copies the bytes of one open file to another.
int CopyContents(int in, int out) {
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return ErrnoOr(EIO);
    }
    if (got == 0) return 0;
    // A write may take fewer bytes than asked: if 40000 of 65536 go first, the next turn sends the
    // remaining 25536.
    for (ssize_t put = 0; put < got;) {
      ssize_t wrote = ::write(out, buffer + put, static_cast<std::size_t>(got - put));
      if (wrote < 0) {
        if (errno == EINTR) continue;
        return ErrnoOr(EIO);
      }
      put += wrote;
    }
  }
}

}  // namespace

int CRealFileSystem::Open(const std::string& path, int flags, int* fd) {
  int handle = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (handle < 0) return ErrnoOr(EIO);
  struct stat st {};
  // open(2) accepts a folder for reading, so it is detected here and closed again.
  if (::fstat(handle, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(handle);
    return EISDIR;
  }
  *fd = handle;
  return 0;
}

// Reads until the buffer is full or the file ends, so success with fewer bytes than size means end
// of file. With 10 bytes left and size 16, *done is 10.
int CRealFileSystem::Read(int fd, void* buffer, std::size_t size, std::size_t* done) {
  std::size_t total = 0;
  while (total < size) {
    ssize_t got = ::read(fd, static_cast<char*>(buffer) + total, size - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ErrnoOr(EIO);
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  *done = total;
  return 0;
}

int CRealFileSystem::Write(int fd, const void* buffer, std::size_t size, std::size_t* done) {
  std::size_t total = 0;
  while (total < size) {
    ssize_t put = ::write(fd, static_cast<const char*>(buffer) + total, size - total);
    if (put < 0 && errno == EINTR) continue;
    // Bytes written before the failure still count, so *done is set on this path as well.
    if (put < 0) {
      *done = total;
      return ErrnoOr(EIO);
    }
    total += static_cast<std::size_t>(put);
  }
  *done = total;
  return 0;
}

int CRealFileSystem::Seek(int fd, std::int64_t offset, int whence, std::int64_t* position) {
  off_t at = ::lseek(fd, static_cast<off_t>(offset), whence);
  if (at < 0) return ErrnoOr(EINVAL);
  *position = at;
  return 0;
}

int CRealFileSystem::Length(int fd, std::uint64_t* length) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return ErrnoOr(EBADF);
  *length = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

int CRealFileSystem::SetLength(int fd, std::uint64_t length) {
  // A larger value would turn negative in the cast to off_t.
  if (length > static_cast<std::uint64_t>(LLONG_MAX)) return EINVAL;
  return ::ftruncate(fd, static_cast<off_t>(length)) == 0 ? 0 : ErrnoOr(EIO);
}

int CRealFileSystem::Close(int fd) { return ::close(fd) == 0 ? 0 : ErrnoOr(EIO); }

int CRealFileSystem::Delete(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : ErrnoOr(EIO);
}

int CRealFileSystem::Copy(const std::string& from, const std::string& to, bool overwrite) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return ErrnoOr(EIO);
  struct stat st {};
  if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(in);
    return S_ISDIR(st.st_mode) ? EISDIR : EIO;
  }
  // Copying a file onto itself would truncate it before reading.
  struct stat target {};
  // Device and inode are compared instead of names, so a hard or symbolic link to the source is
  // caught too.
  if (::stat(to.c_str(), &target) == 0 && target.st_dev == st.st_dev &&
      target.st_ino == st.st_ino) {
    ::close(in);
    return overwrite ? EBUSY : EEXIST;
  }
  // O_EXCL makes the existence test and the creation one step, so no file can appear in between.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
  int out = ::open(to.c_str(), flags, st.st_mode & 0777);
  if (out < 0) {
    // Saved first, because close may change errno.
    int error = ErrnoOr(EIO);
    ::close(in);
    return error;
  }
  int error = CopyContents(in, out);
  // Times are set after the last write, which would otherwise update them again.
  if (error == 0) {
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
  }
  ::close(in);
  // Closing can report a delayed write error; it counts unless an earlier error is already held.
  if (::close(out) != 0 && error == 0) error = ErrnoOr(EIO);
  return error;
}

int CRealFileSystem::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : ErrnoOr(EIO);
}

int CRealFileSystem::CreateFolder(const std::string& path) {
  return ::mkdir(path.c_str(), 0777) == 0 ? 0 : ErrnoOr(EIO);
}

int CRealFileSystem::RemoveFolder(const std::string& path) {
  return ::rmdir(path.c_str()) == 0 ? 0 : ErrnoOr(EIO);
}

int CRealFileSystem::ListFolder(const std::string& path, std::vector<std::string>* names) {
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return ErrnoOr(EIO);
  names->clear();
  while (struct dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names->push_back(name);
  }
  ::closedir(dir);
  return 0;
}

int CRealFileSystem::Status(const std::string& path, CFileInfo* info) {
  unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
  struct statx sx {};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, mask, &sx) != 0) return ErrnoOr(EIO);
  // Must be taken before sx is replaced by the target, whose mode no longer says link.
  info->m_bLink = S_ISLNK(sx.stx_mode);
  // A link is described by its target; a dangling link by itself.
  if (info->m_bLink) {
    struct statx target {};
    if (::statx(AT_FDCWD, path.c_str(), 0, mask, &target) == 0) sx = target;
  }
  info->m_bFolder = S_ISDIR(sx.stx_mode);
  info->m_bReadOnly = (sx.stx_mode & S_IWUSR) == 0;
  info->m_nSize = info->m_bFolder ? 0 : sx.stx_size;
  info->m_tModified = sx.stx_mtime.tv_sec;
  info->m_tAccessed = sx.stx_atime.tv_sec;
  // The returned mask tells whether the file system supplied a birth time.
  info->m_tCreation = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
  return 0;
}

int CRealFileSystem::CanonicalPath(const std::string& path, std::string* canonical) {
  // With a null buffer realpath allocates the result, so it has to be freed below.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return ErrnoOr(ENOENT);
  *canonical = resolved;
  std::free(resolved);
  return 0;
}

CRealFileSystem& RealFileSystem() {
  static CRealFileSystem fileSystem;
  return fileSystem;
}

IFileSystem& CurrentFileSystem() {
  // Loaded once, so the test and the use see the same pointer even if another thread installs a
  // different one.
  IFileSystem* installed = g_pInstalled.load();
  return installed ? *installed : RealFileSystem();
}

void SetCurrentFileSystem(IFileSystem* fileSystem) { g_pInstalled.store(fileSystem); }
