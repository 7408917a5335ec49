// The value types a VARIANT can carry: type tags with their Windows numbers, VARIANT_BOOL,
// currency (CY), dates (DATE) and DECIMAL.
#pragma once

#include <cstdint>

#include "platform/com/hresult.h"

using VARTYPE = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using USHORT = std::uint16_t;

enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
};

// Automation Booleans are 16-bit: -1 is true, 0 is false.
using VARIANT_BOOL = std::int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Currency: a 64-bit integer scaled by 10 000 (1.5 is stored as 15000).
struct CY {
  LONGLONG int64;

  ULONG Lo() const { return static_cast<ULONG>(static_cast<ULONGLONG>(int64) & 0xFFFFFFFFu); }
  LONG Hi() const { return static_cast<LONG>(int64 >> 32); }
  friend bool operator==(const CY&, const CY&) = default;
};

// Days since 1899-12-30 00:00; the fraction is the time of day.
using DATE = double;

// A 96-bit unsigned integer (Hi32:Lo64) divided by 10^scale (0 to 28); sign 0x80 is negative.
struct DECIMAL {
  USHORT wReserved;
  BYTE scale;
  BYTE sign;
  ULONG Hi32;
  ULONGLONG Lo64;

  friend bool operator==(const DECIMAL&, const DECIMAL&) = default;
};
constexpr BYTE DECIMAL_NEG = 0x80;
static_assert(sizeof(DECIMAL) == 16);

// Flags of VariantChangeType.
constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
constexpr USHORT VARIANT_ALPHABOOL = 0x02;
constexpr USHORT VARIANT_LOCALBOOL = 0x10;
