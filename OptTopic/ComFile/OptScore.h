// The score rule shared by reports, grading and the per-operation summary: a record earns its
// weight times the share of its sub-items that the candidate achieved, in unsigned 32-bit
// integer arithmetic with truncating division.
#pragma once

#include <bit>

#include "OptTopic/ComFile/OptRecord.h"

// Number of set bits among the low 24 bits of x.
constexpr DWORD OptBits(DWORD x) { return static_cast<DWORD>(std::popcount(OptCodeSubItems(x))); }

// bits(result) * weight / bits(code); 0 when the code has no sub-item bits.
constexpr DWORD OptRecordScore(DWORD code, DWORD result, DWORD weight) {
  DWORD total = OptBits(code);
  return total == 0 ? 0 : OptBits(result) * weight / total;
}

inline DWORD OptRecordScore(const OptRecord& record) {
  return OptRecordScore(record.dwCode, record.dwResult, record.dwWeight);
}

// Percentage of the sub-items achieved: bits(result) * 100 / bits(code), 0 without sub-items.
constexpr DWORD OptRecordPercent(DWORD code, DWORD result) {
  return OptRecordScore(code, result, 100);
}

// Whether every sub-item of the code was achieved (compares all 24 low bits).
constexpr bool OptRecordFull(DWORD code, DWORD result) {
  return OptCodeSubItems(code) == OptCodeSubItems(result);
}
