// Number and date text for the variant conversions. Dates count days from 1899-12-30; the
// civil calendar arithmetic is the proleptic Gregorian one.
#include "platform/com/variant_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using UInt128 = unsigned __int128;

// Formats numbers, currencies, decimals and dates as text and parses number text back, without
// reference to user settings for separators. CurrencyText and DecimalText share ScaledText, which
// works on integer digits and so does not round. Both parsers first run CleanNumberText, which
// alone decides what counts as a number, and then read the reduced ASCII form as a double or as a
// 96-bit decimal. DateText splits a date into a day and seconds and has CivilFromDays find the
// calendar day.
constexpr LONGLONG kDaysFrom1899To1970 = 25569;

struct CivilDate {
  LONGLONG year;
  unsigned month;
  unsigned day;
};

// Days since 1970-01-01 to a civil date.
CivilDate CivilFromDays(LONGLONG z) {
  // Shifts the origin to a 1 March, so that the leap day ends a year and month lengths follow one
  // formula. Day 0 then lands on day 306 of the year that began in March 1969, which is 1 January
  // 1970.
  z += 719468;
  // Division truncates toward zero, so negative days are shifted first to get a floor; this keeps
  // doe between 0 and 146096.
  LONGLONG era = (z >= 0 ? z : z - 146096) / 146097;
  auto doe = static_cast<unsigned>(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  LONGLONG y = static_cast<LONGLONG>(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  unsigned d = doy - (153 * mp + 2) / 5 + 1;
  unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next calendar year.
  return {y + (m <= 2), m, d};
}

// Builds the digits by hand because std::to_string has no 128-bit overload. The lowest digit comes
// first, hence the insertion at the front.
std::string DigitsOf(UInt128 value) {
  if (value == 0) return "0";
  std::string digits;
  while (value != 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  }
  return digits;
}

// Places a decimal point nScale digits from the right and drops trailing fraction zeros.
std::string ScaledText(bool bNegative, UInt128 magnitude, unsigned nScale) {
  std::string digits = DigitsOf(magnitude);
  // Pads so that at least one digit stays before the point: magnitude 5 with scale 4 becomes
  // "00005" and then "0.0005".
  if (digits.size() <= nScale) digits.insert(0, nScale - digits.size() + 1, '0');
  std::string whole = digits.substr(0, digits.size() - nScale);
  std::string fraction = digits.substr(digits.size() - nScale);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = fraction.empty() ? whole : whole + "." + fraction;
  // Zero is written without a sign, even when the source carries one.
  return bNegative && text != "0" ? "-" + text : text;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The number text reduced to ASCII with grouping removed ("-1234.5E3"), or nothing.
std::optional<std::string> CleanNumberText(std::u16string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  std::string out;
  size_t i = begin;
  if (i < end && (text[i] == u'+' || text[i] == u'-')) {
    // A leading plus is dropped because std::from_chars does not accept it.
    if (text[i] == u'-') out += '-';
    ++i;
  }
  bool digits = false;
  for (; i < end && ((text[i] >= u'0' && text[i] <= u'9') || text[i] == u','); ++i) {
    if (text[i] == u',') {
      // Commas are skipped anywhere after the first whole digit, with no check of group sizes:
      // "1,234" and "12,34" both read as 1234, while ",5" is refused.
      if (!digits) return std::nullopt;
      continue;
    }
    out += static_cast<char>(text[i]);
    digits = true;
  }
  if (i < end && text[i] == u'.') {
    out += '.';
    for (++i; i < end && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      out += static_cast<char>(text[i]);
      digits = true;
    }
  }
  // At least one digit is required on either side of the point, so blank text, "-" and "." are not
  // numbers and do not read as zero.
  if (!digits) return std::nullopt;
  if (i < end && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
    out += 'e';
    ++i;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) out += static_cast<char>(text[i++]);
    bool exponentDigits = false;
    for (; i < end && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      out += static_cast<char>(text[i]);
      exponentDigits = true;
    }
    if (!exponentDigits) return std::nullopt;
  }
  // Anything left over, such as a unit or a blank inside the number, rejects the whole text.
  if (i != end) return std::nullopt;
  return out;
}

}  // namespace

std::string GeneralNumberText(double value, int nDigits) {
  if (std::isnan(value)) return "-1.#IND";
  if (std::isinf(value)) return value < 0 ? "-1.#INF" : "1.#INF";
  if (value == 0) return "0";  // also -0
  char buffer[64];
  // %G drops trailing zeros and turns to an exponent for large values: 123456789 with 7 digits
  // gives 1.234568E+08.
  std::snprintf(buffer, sizeof buffer, "%.*G", nDigits, value);
  return buffer;
}

std::string CurrencyText(CY cy) {
  bool negative = cy.int64 < 0;
  // Negating the smallest 64-bit value would overflow, so one is added before negating and again
  // after widening.
  UInt128 magnitude = negative ? UInt128(-(cy.int64 + 1)) + 1 : UInt128(cy.int64);
  return ScaledText(negative, magnitude, 4);
}

std::string DecimalText(const DECIMAL& dec) {
  UInt128 magnitude = (UInt128(dec.Hi32) << 64) | dec.Lo64;
  return ScaledText((dec.sign & DECIMAL_NEG) != 0, magnitude, dec.scale);
}

double DecimalToDouble(const DECIMAL& dec) {
  long double magnitude = static_cast<long double>((UInt128(dec.Hi32) << 64) | dec.Lo64);
  long double value = magnitude / std::pow(10.0L, dec.scale);
  return static_cast<double>((dec.sign & DECIMAL_NEG) ? -value : value);
}

// Both bounds are exclusive, which lets the last day keep its time of day, and NaN fails.
bool IsValidDate(DATE date) { return date > -657435.0 && date < 2958466.0; }

std::string DateText(DATE date, bool bIso) {
  if (!IsValidDate(date)) return GeneralNumberText(date, 15);
  double whole = std::trunc(date);
  // The fraction counts forward within the day even for negative dates, so the sign is dropped:
  // -1.25 is day -1 at 06:00:00.
  auto seconds = static_cast<LONGLONG>(std::llround(std::fabs(date - whole) * 86400.0));
  auto day = static_cast<LONGLONG>(whole);
  if (seconds >= 86400) {
    seconds -= 86400;
    day += date < 0 ? -1 : 1;
  }
  CivilDate civil = CivilFromDays(day - kDaysFrom1899To1970);
  char dayText[48], timeText[48];
  if (bIso) {
    std::snprintf(dayText, sizeof dayText, "%04lld-%02u-%02u", static_cast<long long>(civil.year),
                  civil.month, civil.day);
  } else {
    std::snprintf(dayText, sizeof dayText, "%02u/%02u/%04lld", civil.month, civil.day,
                  static_cast<long long>(civil.year));
  }
  std::snprintf(timeText, sizeof timeText, "%02lld:%02lld:%02lld",
                static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                static_cast<long long>(seconds % 60));
  // Day 0 stands for a time without a date, so 0.5 gives "12:00:00"; the ISO form keeps the date.
  // This must precede the midnight test, or 0 would print as a date.
  if (day == 0 && !bIso) return timeText;
  if (seconds == 0) return dayText;
  return std::string(dayText) + " " + timeText;
}

std::optional<double> ParseNumberText(std::u16string_view text, bool* pbOverflow) {
  *pbOverflow = false;
  std::optional<std::string> clean = CleanNumberText(text);
  if (!clean) return std::nullopt;
  double value = 0;
  auto [ptr, ec] = std::from_chars(clean->data(), clean->data() + clean->size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Out of range is either too large or too small; strtod tells which.
    double probe = std::strtod(clean->c_str(), nullptr);
    if (std::isinf(probe)) {
      *pbOverflow = true;
      return std::nullopt;
    }
    // Reached for values too small for a normal result: 1E-400 reads as 0 and is not an error.
    return probe;
  }
  if (ec != std::errc() || ptr != clean->data() + clean->size()) return std::nullopt;
  return value;
}

std::optional<DECIMAL> ParseDecimalText(std::u16string_view text) {
  std::optional<std::string> clean = CleanNumberText(text);
  if (!clean) return std::nullopt;
  const std::string& s = *clean;
  size_t i = 0;
  bool negative = false;
  // Reading s[0] needs no length test, since cleaned text holds at least one digit.
  if (s[i] == '-') negative = true, ++i;
  UInt128 mantissa = 0;
  const UInt128 kLimit = UInt128(1) << 96;
  int scale = 0;
  bool fraction = false;
  for (; i < s.size() && s[i] != 'e'; ++i) {
    if (s[i] == '.') {
      fraction = true;
      continue;
    }
    // Cannot overflow: the mantissa is below 2^96, so ten times it still fits in 128 bits.
    UInt128 next = mantissa * 10 + static_cast<unsigned>(s[i] - '0');
    if (next >= kLimit || (fraction && scale == 28)) {
      if (!fraction) return std::nullopt;
      break;  // digits beyond what fits are dropped, as precision runs out
    }
    mantissa = next;
    if (fraction) ++scale;
  }
  if (i < s.size() && s[i] == 'e') {
    int exponent = std::atoi(s.c_str() + i + 1);
    if (exponent < -28 || exponent > 28) return std::nullopt;
    // "1.5E3" has mantissa 15 and scale 1, which becomes -2 here; the loop below brings it to 1500
    // with scale 0.
    scale -= exponent;
  }
  // A DECIMAL cannot hold a negative scale, so the missing zeros go into the mantissa, with the
  // 96-bit limit checked at each step.
  for (; scale < 0; ++scale) {
    mantissa *= 10;
    if (mantissa >= kLimit) return std::nullopt;
  }
  if (scale > 28) return std::nullopt;
  DECIMAL dec{};
  dec.scale = static_cast<BYTE>(scale);
  // A zero mantissa gets no sign, so "-0" yields plain zero.
  dec.sign = negative && mantissa != 0 ? DECIMAL_NEG : 0;
  dec.Hi32 = static_cast<ULONG>(mantissa >> 64);
  dec.Lo64 = static_cast<ULONGLONG>(mantissa);
  return dec;
}
