// Collects what the process writes to standard output while it lives. The module writes its
// trace lines there; a grader that prints results on standard output keeps them apart. The
// lines are kept in memory, so a full disk cannot swallow them.
#pragma once

#include <string>

class StdoutCapture {
 public:
  // Redirects file descriptor 1 to an unnamed file in memory (or, failing that, in TMPDIR);
  // leaves it alone when that fails.
  StdoutCapture();
  // Restores standard output.
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  // Everything written since construction (or the last Take), which is then forgotten.
  std::string Take();
  // "" while everything written has been collected; otherwise why some of it may be missing
  // (the redirection could not be made, or a write to standard output failed).
  const std::string& Failure() const { return failure_; }

 private:
  int saved_ = -1;      // the original descriptor 1; -1 when not redirected
  int file_ = -1;       // the temporary file
  long long read_ = 0;  // bytes of the file already taken
  std::string failure_;
};
