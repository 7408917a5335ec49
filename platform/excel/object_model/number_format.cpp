// Classifying number format codes, date serials, and the zh-CN local form of codes.
#include "platform/excel/object_model/number_format.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/excel/object_model/recent_text_cache.h"

namespace tabrix::excel::om {
namespace {

constexpr const char* kLocalGeneral = "G/通用格式";
constexpr long kDaysTo18991231 = 693900;  // from 0000-03-01 in the proleptic Gregorian calendar

// Calls visit(pos, c) for every character of code that is part of the format itself, skipping
// quoted text, escaped characters, fill and spacing characters and bracketed colours or
// conditions; bracketed currency tags ([$¥-804]) count as currency symbols, locale tags
// ([$-409]) do not.
template <class Visit>
void ForEachFormatChar(const std::string& code, Visit visit) {
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == '"') {
      size_t close = code.find('"', i + 1);
      i = close == std::string::npos ? code.size() : close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      size_t close = code.find(']', i);
      std::string inside = code.substr(i + 1, (close == std::string::npos ? code.size() : close) - i - 1);
      // [$-409] only names a locale; [$¥-804] and [$USD] carry a currency symbol.
      if (inside.size() > 1 && inside[0] == '$' && inside[1] != '-') visit(i, '$');
      if (!inside.empty() && std::strchr("hHmMsS", inside[0]) != nullptr) visit(i, inside[0]);
      i = close == std::string::npos ? code.size() : close;
    } else {
      visit(i, c);
    }
  }
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool StartsWithNoCase(const std::string& text, size_t pos, const char* word) {
  for (size_t k = 0; word[k] != '\0'; ++k) {
    if (pos + k >= text.size() || LowerAscii(text[pos + k]) != LowerAscii(word[k])) return false;
  }
  return true;
}

// Replaces every unquoted occurrence of from (ignoring ASCII case) with to.
std::string ReplaceWord(const std::string& code, const char* from, const char* to) {
  // Codes are read and written several times per graded cell; most hold no word to replace,
  // which one search for its first letter shows.
  const char first[] = {LowerAscii(from[0]), UpperAscii(from[0]), '\0'};
  if (code.find_first_of(first) == std::string::npos) return code;
  std::string out;
  size_t fromLength = std::strlen(from);
  bool quoted = false;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '"') quoted = !quoted;
    if (!quoted && StartsWithNoCase(code, i, from)) {
      out += to;
      i += fromLength - 1;
      continue;
    }
    out += code[i];
  }
  return out;
}

bool ShowsDates(const std::string& code) {
  if (StartsWithNoCase(code, 0, "General") && code.size() == 7) return false;
  bool date = false;
  std::string plain = ReplaceWord(code, "General", "");
  ForEachFormatChar(plain, [&](size_t, char c) {
    if (std::strchr("yYmMdDhHsS", c) != nullptr) date = true;
  });
  return date;
}

bool ShowsCurrency(const std::string& code) {
  bool currency = false;
  ForEachFormatChar(code, [&](size_t pos, char c) {
    if (c == '$') currency = true;
    // The yen/yuan sign (U+00A5, full-width U+FFE5), euro and pound signs in UTF-8.
    if (code.compare(pos, 2, "\xC2\xA5") == 0 || code.compare(pos, 3, "\xEF\xBF\xA5") == 0 ||
        code.compare(pos, 3, "\xE2\x82\xAC") == 0 || code.compare(pos, 2, "\xC2\xA3") == 0)
      currency = true;
  });
  return currency && !ShowsDates(code);
}

}  // namespace

// The answers for the last few codes are kept (per thread, as instances may run on several).
bool IsDateFormat(const std::string& code) {
  thread_local RecentTextCache<bool> cache;
  return cache.Get(code, [&] { return ShowsDates(code); });
}

bool IsCurrencyFormat(const std::string& code) {
  thread_local RecentTextCache<bool> cache;
  return cache.Get(code, [&] { return ShowsCurrency(code); });
}

DateParts SplitSerial(double serial) {
  DateParts parts;
  double whole = std::floor(serial);
  double seconds = std::round((serial - whole) * 86400.0);
  if (seconds >= 86400) whole += 1, seconds -= 86400;
  long days = long(whole);
  parts.hour = int(seconds / 3600);
  parts.minute = int(std::fmod(seconds, 3600) / 60);
  parts.second = int(std::fmod(seconds, 60));
  parts.weekday = int(((days + 6) % 7 + 7) % 7);  // 0 Sunday; serial 1 (1900-01-01) was a Sunday
  if (days == 0) return parts;                  // the application shows 1900-1-0
  if (days == 60) {                              // the application's 1900-02-29
    parts.month = 2, parts.day = 29;
    return parts;
  }
  // Serials count days since 1899-12-31, with a phantom 1900-02-29 (serial 60) in between.
  long z = (days < 60 ? days : days - 1) + kDaysTo18991231;  // days since 0000-03-01
  long era = z / 146097;
  long doe = z - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  parts.day = int(doy - (153 * mp + 2) / 5 + 1);
  parts.month = int(mp < 10 ? mp + 3 : mp - 9);
  parts.year = int(yoe + era * 400 + (parts.month <= 2 ? 1 : 0));
  return parts;
}

double SerialOf(int year, int month, int day) {
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
  long y = month <= 2 ? year - 1 : year;
  long era = y / 400;
  long yoe = y - era * 400;
  long mp = month > 2 ? month - 3 : month + 9;
  long doy = (153 * mp + 2) / 5 + day - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  long z = era * 146097 + doe;            // days since 0000-03-01
  long days = z - kDaysTo18991231;  // days since 1899-12-31
  if (days < 60) return double(days);
  return double(days + 1);  // past the phantom 1900-02-29
}

std::string LocalFromFormat(const std::string& code) {
  thread_local RecentTextCache<std::string> cache;
  return cache.Get(code, [&] { return ReplaceWord(code, "General", kLocalGeneral); });
}

std::string FormatFromLocal(const std::string& local) {
  thread_local RecentTextCache<std::string> cache;
  return cache.Get(local, [&] { return ReplaceWord(local, kLocalGeneral, "General"); });
}

}  // namespace tabrix::excel::om
