// Page setup of a worksheet as the file keeps it: margins in inches, paper, scaling, page
// numbering and order, print options, header and footer texts with their &L/&C/&R sections.
// Print area and print titles are workbook defined names (see workbook.h).
#pragma once

#include <string>

namespace tabrix::excel {

enum class Orientation { kDefault, kPortrait, kLandscape };
enum class PageOrder { kDownThenOver, kOverThenDown };
enum class PrintComments { kNone, kAsDisplayed, kAtEnd };

struct PageSetup {
  double leftMargin = 0.7, rightMargin = 0.7;  // inches
  double topMargin = 0.75, bottomMargin = 0.75;
  double headerMargin = 0.3, footerMargin = 0.3;  // page edge to header / footer
  Orientation orientation = Orientation::kDefault;
  int paperSize = 1;   // the file's paper code (1 letter, 9 A4, ...)
  int scale = 100;     // percent; used when fitToPage is off
  bool fitToPage = false;
  int fitToWidth = 1;  // pages wide when fitToPage; 0 means automatic
  int fitToHeight = 1;
  int firstPageNumber = 1;
  bool useFirstPageNumber = false;  // firstPageNumber applies only when set
  PageOrder order = PageOrder::kDownThenOver;
  bool blackAndWhite = false;
  bool draft = false;
  PrintComments comments = PrintComments::kNone;
  bool gridLines = false;
  bool headings = false;
  bool centerHorizontally = false;
  bool centerVertically = false;
  bool differentOddEven = false;
  bool differentFirst = false;
  std::string oddHeader, oddFooter;  // raw header/footer texts with & codes
  std::string evenHeader, evenFooter, firstHeader, firstFooter;
  bool operator==(const PageSetup&) const = default;
};

// A header or footer text split into its three sections; codes inside a section are kept.
struct HeaderFooterSections {
  std::string left, center, right;
  bool operator==(const HeaderFooterSections&) const = default;
};

// Splits "&Lleft&Ccentre&Rright" into sections; text before any section code is the centre.
HeaderFooterSections SplitHeaderFooter(const std::string& text);
// Joins sections back, writing only non-empty sections.
std::string JoinHeaderFooter(const HeaderFooterSections& sections);
// The visible text of a section: font, size and style codes removed, "&&" as "&", and the
// fields (&P page, &N pages, &D date, &T time, &F file, &A sheet) kept as their codes.
std::string HeaderFooterPlainText(const std::string& section);

}  // namespace tabrix::excel
