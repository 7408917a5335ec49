// A one-line progress bar on standard error for batches: "[#####.....]  12/200". It draws
// only when standard error is a terminal, so logs and pipes stay clean.
#pragma once

#include <cstddef>

class ProgressBar {
 public:
  // total: number of items; enabled: draw at all (the command passes "stderr is a terminal and
  // there are several items").
  ProgressBar(size_t total, bool enabled);
  // Clears the line when it was drawn.
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Redraws with done items finished.
  void Show(size_t done);
  // Removes the bar so that other text can be written to standard error.
  void Clear();

  // True when standard error is a terminal.
  static bool StderrIsTerminal();

 private:
  size_t total_;
  bool enabled_;
  bool drawn_ = false;
};
