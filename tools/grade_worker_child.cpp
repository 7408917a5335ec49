// PR_SET_PDEATHSIG, RLIMIT_AS over the size of the address space at the start, and a new
// handler that ends the process without unwinding through code that cannot handle it.
#include "tools/grade_worker_child.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <new>

namespace {

// Bytes of address space the process has mapped now; 0 when it cannot be read.
unsigned long long AddressSpaceNow() {
  unsigned long long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
}

[[noreturn]] void OutOfMemory() { _exit(kWorkerOutOfMemoryExit); }

void LimitMemory(long megabytes) {
  const unsigned long long limit =
      AddressSpaceNow() + static_cast<unsigned long long>(megabytes) * 1024 * 1024;
  rlimit cap{limit, limit};
  if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(1);
  std::set_new_handler(OutOfMemory);
}

}  // namespace

void PrepareWorkerProcess(pid_t parent, long megabytes) {
  // The parent may have ended between fork and prctl; then nobody would send the signal.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(1);
  // The signals that end the command end a worker as they would any program; the parent's
  // own handlers are for the parent.
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) signal(signo, SIG_DFL);
  if (megabytes > 0) LimitMemory(megabytes);
}
