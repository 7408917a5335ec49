// Drawing the progress bar with a carriage return and clearing it with an erase-line escape.
#include "tools/grade_progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr size_t kWidth = 40;

}  // namespace

// A zero total disables the bar, which keeps Show from dividing by zero.
ProgressBar::ProgressBar(size_t total, bool enabled)
    : total_(total), enabled_(enabled && total > 0) {}

ProgressBar::~ProgressBar() { Clear(); }

void ProgressBar::Show(size_t done) {
  if (!enabled_) return;
  // Without this cap, filled could exceed kWidth and the unsigned subtraction below would wrap.
  if (done > total_) done = total_;
  // Multiplies before dividing to keep precision: 1 of 3 fills 13 cells.
  const size_t filled = done * kWidth / total_;
  std::string bar(filled, '#');
  bar.append(kWidth - filled, '.');
  std::fprintf(stderr, "\r[%s] %zu/%zu", bar.c_str(), done, total_);
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Clear() {
  // Repeated calls write nothing.
  if (!drawn_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  drawn_ = false;
}

bool ProgressBar::StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }
