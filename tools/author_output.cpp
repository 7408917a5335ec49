// The result stream of `tabrix author`.
#include "tools/author_output.h"

#include <unistd.h>

std::FILE* AuthorOut() {
  static std::FILE* out = [] {
    std::fflush(stdout);
    const int fd = dup(1);
    std::FILE* stream = fd < 0 ? nullptr : fdopen(fd, "w");
    return stream != nullptr ? stream : stdout;
  }();
  return out;
}
