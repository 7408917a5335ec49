// open, write every byte, close and rename, each checked.
#include "tools/grade_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Writes the text to a temporary file and renames it over the target, so a failure on the way
// leaves any earlier file there untouched. Short and interrupted writes are continued.
bool WriteAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    ssize_t n = write(fd, text.data() + sent, text.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string WriteFileWhole(const std::filesystem::path& path, const std::string& text) {
  const std::string temporary = path.string() + ".part";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot write " + path.string() + ": " + std::strerror(errno);
  bool written = WriteAll(fd, text);
  // Kept now because close and unlink may change errno; EIO covers a write that stopped without
  // setting it.
  int error = written ? 0 : (errno != 0 ? errno : EIO);
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return "";
  // Read before unlink, which could replace the reason the rename failed.
  if (written) error = errno;
  unlink(temporary.c_str());
  return "cannot write " + path.string() + ": " + std::strerror(error);
}
