// Redirecting descriptor 1 to a temporary file and reading it back.
#include "tools/grade_stdout_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Points descriptor 1 at a nameless file, hands back what was added to it on request, and puts the
// saved descriptor back at the end. Each of these steps flushes stdio first, so that buffered text
// lands on the right side of the switch.
int OpenUnnamedTemporary() {
  const char* dir = std::getenv("TMPDIR");
  std::string folder = dir && *dir ? dir : "/tmp";
  int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = folder + "/tabrix-stdout-XXXXXX";
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.c_str());
  return fd;
}

}  // namespace

StdoutCapture::StdoutCapture() {
  std::fflush(stdout);
  file_ = OpenUnnamedTemporary();
  if (file_ < 0) return;
  saved_ = dup(STDOUT_FILENO);
  if (saved_ < 0 || dup2(file_, STDOUT_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
  }
}

StdoutCapture::~StdoutCapture() {
  std::fflush(stdout);
  if (saved_ >= 0) {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  if (file_ >= 0) close(file_);
}

std::string StdoutCapture::Take() {
  std::fflush(stdout);
  std::string text;
  if (file_ < 0 || saved_ < 0) return text;
  char buffer[4096];
  for (;;) {
    // Descriptor 1 is a duplicate of file_ and shares its file offset, so a plain read would move
    // the place where the next write lands; pread with read_ leaves that offset alone.
    ssize_t n = pread(file_, buffer, sizeof buffer, read_);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    read_ += n;
  }
  return text;
}
