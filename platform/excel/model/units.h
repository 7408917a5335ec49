// Unit conversions between what the file stores and what the object model reports.
// Column widths: the file stores characters including a 5-pixel padding, rounded to 1/256;
// Excel's ColumnWidth reports characters of the default font's widest digit without the
// padding, in hundredths. Pixels assume 96 dpi, so one pixel is 0.75 point.
#pragma once

namespace tabrix::excel {

// Widest digit of the default fonts in pixels at 96 dpi (Calibri 11 and SimSun 11 alike).
inline constexpr int kDefaultDigitWidth = 7;
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kEmuPerPoint = 12700.0;

// ColumnWidth in characters, as Excel reports it, of a file width.
double ColumnWidthFromFile(double fileWidth, int digitWidth = kDefaultDigitWidth);
// File width of a ColumnWidth in characters (the inverse of ColumnWidthFromFile).
double FileWidthFromColumnWidth(double characters, int digitWidth = kDefaultDigitWidth);
// Width in points of a file width, as Excel lays the column out in whole pixels.
double ColumnWidthPoints(double fileWidth, int digitWidth = kDefaultDigitWidth);
// File width of the default column of a sheet whose baseColWidth is base characters.
double DefaultWidthFromBase(int base, int digitWidth = kDefaultDigitWidth);

inline double InchesToPoints(double inches) { return inches * kPointsPerInch; }
inline double PointsToInches(double points) { return points / kPointsPerInch; }
inline double EmuToPoints(double emu) { return emu / kEmuPerPoint; }
inline double PointsToEmu(double points) { return points * kEmuPerPoint; }

}  // namespace tabrix::excel
