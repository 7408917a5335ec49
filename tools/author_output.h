// Where `tabrix author` prints its results: the standard output it was started with. The
// session collects the module's trace lines from file descriptor 1, so results go through a
// stream of their own, opened before any session starts.
#pragma once

#include <cstdio>

// The result stream; the first call opens it on a copy of descriptor 1.
std::FILE* AuthorOut();
