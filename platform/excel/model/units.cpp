// Column-width arithmetic in whole pixels, as the spreadsheet application lays columns out.
#include "platform/excel/model/units.h"

#include <cmath>

namespace tabrix::excel {
namespace {

constexpr double kPadding = 5;  // pixels of cell margin included in the file width

double WidthPixels(double fileWidth, int digitWidth) {
  return std::trunc((256 * fileWidth + std::trunc(128.0 / digitWidth)) / 256 * digitWidth);
}

}  // namespace

double ColumnWidthFromFile(double fileWidth, int digitWidth) {
  double pixels = WidthPixels(fileWidth, digitWidth);
  if (pixels <= kPadding) return 0;
  return std::trunc((pixels - kPadding) / digitWidth * 100 + 0.5) / 100;
}

double FileWidthFromColumnWidth(double characters, int digitWidth) {
  if (characters <= 0) return 0;
  return std::trunc((characters * digitWidth + kPadding) / digitWidth * 256) / 256;
}

double ColumnWidthPoints(double fileWidth, int digitWidth) {
  return WidthPixels(fileWidth, digitWidth) * 0.75;
}

double DefaultWidthFromBase(int base, int digitWidth) {
  // The default column is base digits plus padding, rounded up to a multiple of 8 pixels.
  double pixels = std::ceil((base * digitWidth + kPadding) / 8) * 8;
  return std::trunc(pixels / digitWidth * 256) / 256;
}

}  // namespace tabrix::excel
