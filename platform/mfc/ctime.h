// CTime: a point in time in whole seconds since 1970-01-01 UTC, as file status records hold it.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include <cstdint>
#include <ctime>

class CTime {
 public:
  CTime() = default;
  explicit CTime(std::time_t seconds) : m_tTime(seconds) {}
  static CTime GetCurrentTime() { return CTime(std::time(nullptr)); }

  std::time_t GetTime() const { return m_tTime; }

  friend bool operator==(const CTime& a, const CTime& b) { return a.m_tTime == b.m_tTime; }
  friend bool operator!=(const CTime& a, const CTime& b) { return a.m_tTime != b.m_tTime; }
  friend bool operator<(const CTime& a, const CTime& b) { return a.m_tTime < b.m_tTime; }
  friend bool operator>(const CTime& a, const CTime& b) { return a.m_tTime > b.m_tTime; }

 private:
  std::time_t m_tTime = 0;
};
