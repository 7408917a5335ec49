// The end of the process as the office's objects see it. The runtime that reaches the office
// (its bridge and the call stubs of every remote reference) is torn down while the process ends,
// before objects the host made earlier and releases later, such as the module's globals: from
// then on a reference of the office must be forgotten, never released.
#pragma once

#include <memory>

namespace lo {

// Called once a connection stands: from here the end of the process is noticed before the
// runtime's own teardown.
void WatchProcessEnd();
// Whether the process has begun to end.
bool ProcessEnding();

// Drops what reference (a Reference, a WeakReference, or a container of them) holds without
// releasing it.
template <class T>
void Forget(T& reference) {
  std::construct_at(&reference);
}

}  // namespace lo
