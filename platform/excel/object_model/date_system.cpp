// Conversions between serials of the two date systems and OLE dates.
#include "platform/excel/object_model/date_system.h"

#include <algorithm>
#include <string>

#include "platform/excel/object_model/number_format.h"

namespace tabrix::excel::om {
namespace {

// Whether a code shows a day, month or year (not only a time or a duration such as [h]:mm),
// skipping quoted text, bracketed parts and escaped characters.
bool ShowsCalendarDate(const std::string& code) {
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == '"')
      i = std::min(code.find('"', i + 1), code.size());
    else if (c == '[')
      i = std::min(code.find(']', i + 1), code.size());
    else if (c == '\\')
      ++i;
    else if (c == 'y' || c == 'Y' || c == 'd' || c == 'D' || c == 'e' || c == 'E')
      return true;
  }
  return false;
}

}  // namespace

DATE OleDateOfSerial(double serial, bool date1904) {
  if (date1904) return serial + k1904Epoch;
  return serial < 61 && serial >= 1 ? serial + 1 : serial;  // before the phantom 1900-02-29
}

double SerialOfOleDate(DATE date, bool date1904) {
  if (date1904) return date - k1904Epoch;
  return date < 61 && date >= 2 ? date - 1 : date;
}

double SerialInSystem(double serial1900, bool date1904) {
  return date1904 ? serial1900 - k1904Epoch : serial1900;
}

CellValue ValueForDisplay(const CellValue& value, const std::string& code, bool date1904) {
  if (!date1904 || value.Kind() != ValueKind::kNumber || !IsDateFormat(code) ||
      !ShowsCalendarDate(code)) {
    return value;
  }
  return CellValue::Number(value.AsNumber() + k1904Epoch);
}

}  // namespace tabrix::excel::om
