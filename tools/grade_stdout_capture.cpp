// Redirecting descriptor 1 to a memory file and reading it back; stdout's error flag tells
// whether a write was lost.
#include "tools/grade_stdout_capture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Tries three kinds of file in turn and returns the first that opens, or the negative result of
// the last. None leaves a name behind: the third is unlinked as soon as it exists, and the open
// descriptor keeps it usable.
int OpenUnnamedTemporary() {
  int fd = memfd_create("tabrix-stdout", MFD_CLOEXEC);
  if (fd >= 0) return fd;
  const char* dir = std::getenv("TMPDIR");
  std::string folder = dir && *dir ? dir : "/tmp";
  fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = folder + "/tabrix-stdout-XXXXXX";
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.c_str());
  return fd;
}

// Reads errno, so it has to run before any other call that could change it.
std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

StdoutCapture::StdoutCapture() {
  // Text buffered before the redirection belongs to the original output; flushed later, it would
  // land in the file.
  std::fflush(stdout);
  std::clearerr(stdout);
  file_ = OpenUnnamedTemporary();
  if (file_ < 0) {
    failure_ = Reason("no file to collect standard output in");
    return;
  }
  saved_ = dup(STDOUT_FILENO);
  if (saved_ < 0 || dup2(file_, STDOUT_FILENO) < 0) {
    failure_ = Reason("standard output cannot be redirected");
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
  }
}

StdoutCapture::~StdoutCapture() {
  // Must come before descriptor 1 is restored, or leftover buffered text would go to the real
  // standard output.
  std::fflush(stdout);
  if (saved_ >= 0) {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  if (file_ >= 0) close(file_);
}

std::string StdoutCapture::Take() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    if (failure_.empty()) failure_ = "a write to standard output failed";
  }
  std::string text;
  if (file_ < 0 || saved_ < 0) return text;
  char buffer[4096];
  for (;;) {
    // Descriptor 1 shares its file offset with file_, so a plain read would move the position of
    // the next write; pread leaves it alone.
    ssize_t n = pread(file_, buffer, sizeof buffer, read_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && failure_.empty()) failure_ = Reason("standard output cannot be read back");
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    read_ += n;
  }
  return text;
}
