// Parsing of lengths, colours, dates and durations.
#include "platform/excel/ods/ods_values.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tabrix::excel::ods {
namespace {

std::optional<double> NumberPrefix(std::string_view text, size_t& used) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  used = size_t(end - text.data());
  return value;
}

long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = unsigned(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + (long long)doe - 719468;
}

}  // namespace

std::optional<double> LengthPoints(std::string_view text) {
  size_t used = 0;
  std::optional<double> value = NumberPrefix(text, used);
  if (!value) return std::nullopt;
  std::string_view unit = text.substr(used);
  if (unit == "pt") return *value;
  if (unit == "in") return *value * 72;
  if (unit == "cm") return *value * 72 / 2.54;
  if (unit == "mm") return *value * 72 / 25.4;
  if (unit == "pc") return *value * 12;
  if (unit == "px") return *value * 0.75;
  return std::nullopt;
}

double WholeTwips(double points) { return std::round(points * 20) / 20; }

std::optional<Colour> ColourOf(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  uint32_t rgb = 0;
  auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
  if (error != std::errc() || end != text.data() + 7) return std::nullopt;
  return Colour::Rgb(rgb);
}

std::optional<double> DateSerial(std::string_view text) {
  int year = 0;
  unsigned month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;
  std::string copy(text);
  int read = 0;
  if (std::sscanf(copy.c_str(), "%d-%u-%u%n", &year, &month, &day, &read) != 3) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999)
    return std::nullopt;
  if (size_t(read) < copy.size()) {
    if (copy[size_t(read)] != 'T' ||
        std::sscanf(copy.c_str() + read, "T%u:%u:%lf", &hour, &minute, &second) != 3 || hour > 23 ||
        minute > 59 || second < 0 || second >= 61) {
      return std::nullopt;
    }
  }
  double serial = double(DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30));
  if (serial < 61) serial -= 1;  // the 1900 system counts a 1900-02-29 that never was
  return serial + (hour * 3600 + minute * 60 + second) / 86400.0;
}

std::optional<double> DurationDays(std::string_view text) {
  if (!text.starts_with("PT") && !text.starts_with("P")) return std::nullopt;
  double days = 0;
  bool time = false;
  size_t i = 1;
  while (i < text.size()) {
    if (text[i] == 'T') {
      time = true;
      ++i;
      continue;
    }
    size_t used = 0;
    std::optional<double> value = NumberPrefix(text.substr(i), used);
    if (!value || i + used >= text.size()) return std::nullopt;
    char unit = text[i + used];
    if (unit == 'D' && !time)
      days += *value;
    else if (unit == 'H' && time)
      days += *value / 24;
    else if (unit == 'M' && time)
      days += *value / 1440;
    else if (unit == 'S' && time)
      days += *value / 86400;
    else
      return std::nullopt;
    i += used + 1;
  }
  return days;
}

}  // namespace tabrix::excel::ods
