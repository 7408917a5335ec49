// The record of beeps behind MessageBeep.
#include "platform/win/message_beep.h"

#include <mutex>

namespace {

// Appends each beep type to one process-wide list under a mutex, so beeps from all threads end up
// in a single sequence.
struct CBeepLog {
  std::mutex m_mutex;
  std::vector<UINT> m_vecBeeps;
};

CBeepLog& Log() {
  static CBeepLog* log = new CBeepLog;  // outlives every thread and static
  return *log;
}

}  // namespace

BOOL MessageBeep(UINT type) {
  CBeepLog& log = Log();
  std::lock_guard<std::mutex> lock(log.m_mutex);
  log.m_vecBeeps.push_back(type);
  return TRUE;
}

std::vector<UINT> GetRecordedBeeps() {
  CBeepLog& log = Log();
  std::lock_guard<std::mutex> lock(log.m_mutex);
  // The copy is made before the lock is released, so later beeps do not alter the caller's list.
  return log.m_vecBeeps;
}

void ClearRecordedBeeps() {
  CBeepLog& log = Log();
  std::lock_guard<std::mutex> lock(log.m_mutex);
  log.m_vecBeeps.clear();
}
