// Number format codes: what kind of value a code shows (dates and times, currency), the text a
// cell displays through its code (Range.Text), and the code in the application's zh-CN locale
// (NumberFormatLocal: General is "G/通用格式") against the English code (NumberFormat).
#pragma once

#include <string>

#include "platform/excel/model/cell.h"

namespace tabrix::excel::om {

// Whether the code shows numbers as dates or times ("yyyy-m-d", "h:mm", "[h]:mm").
bool IsDateFormat(const std::string& code);
// Whether the code shows a currency symbol ("¥#,##0.00", "$#,##0_);($#,##0)", "[$€-1809]0").
bool IsCurrencyFormat(const std::string& code);

// The text a cell with value shows under code (UTF-8): General, fixed decimals, thousands,
// percent, scientific, dates and times, currency, text "@", literal text and sections.
std::string DisplayText(const CellValue& value, const std::string& code);

// Day, month, year, hours, minutes, seconds of a date serial (1900 date system).
struct DateParts {
  int year = 1900, month = 1, day = 0, hour = 0, minute = 0, second = 0, weekday = 0;
};
DateParts SplitSerial(double serial);
// The serial of a date, 0 when it is outside 1900-01-01 ... 9999-12-31.
double SerialOf(int year, int month, int day);

std::string LocalFromFormat(const std::string& code);
std::string FormatFromLocal(const std::string& local);

}  // namespace tabrix::excel::om
