// What a worker process sets up for itself right after fork: it dies with its parent, and its
// memory is capped so that a submission that needs too much ends the worker, not the machine.
#pragma once

#include <sys/types.h>

// The exit code of a worker whose allocation failed under the memory limit.
constexpr int kWorkerOutOfMemoryExit = 5;

// Asks for SIGKILL when the parent ends and exits at once when parent has already gone.
// With megabytes > 0, limits the address space to what the process has now plus that much,
// and makes a failed allocation end the process with kWorkerOutOfMemoryExit. SIGINT, SIGTERM
// and SIGHUP get their default action again.
void PrepareWorkerProcess(pid_t parent, long megabytes);
