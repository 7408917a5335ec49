// The workbook's date system. In the 1900 system a serial counts days from 1899-12-31 with the
// phantom 1900-02-29 in between; in the 1904 system it counts days from 1904-01-01. Automation
// dates are OLE dates (days from 1899-12-30) in either system.
#pragma once

#include "platform/com/variant.h"
#include "platform/excel/model/cell.h"

namespace tabrix::excel::om {

// The 1900-system serial of 1904-01-01, serial 0 of the 1904 system.
inline constexpr double k1904Epoch = 1462;

DATE OleDateOfSerial(double serial, bool date1904);
double SerialOfOleDate(DATE date, bool date1904);
// A 1900-system serial (what typed dates are parsed to) in the workbook's system.
double SerialInSystem(double serial1900, bool date1904);
// The value a cell shows under a date code, as a 1900-system serial, which the formatter knows.
CellValue ValueForDisplay(const CellValue& value, const std::string& code, bool date1904);

}  // namespace tabrix::excel::om
