/*
 * Reads and writes the print extras of a worksheet's PageSetup by two routes: title rows and
 * columns go through the sheet's XPrintAreas, gridlines and comments through boolean properties of
 * its page style. The sheet or style is looked up again on each call, so nothing is kept here
 * between calls. Title text is parsed to a 0-based span before anything on the sheet changes, and
 * reading turns the span back into 1-based text.
 */
#include "platform/libreoffice/page_print.h"

#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>

#include <cctype>
#include <optional>

#include "platform/libreoffice/calc_range.h"
#include "platform/libreoffice/page_scale.h"
#include "platform/libreoffice/vba_object.h"

namespace lo {
namespace {

constexpr long kPrintSheetEnd = 1;
constexpr long kPrintInPlace = 16;
constexpr long kPrintNoComments = -4142;

Reference<css::sheet::XPrintAreas> AreasOf(VbaObject& pageSetup) {
  return Reference<css::sheet::XPrintAreas>(SheetOfPageSetup(pageSetup), css::uno::UNO_QUERY_THROW);
}

// Of "$1:$2", "1", "Sheet1!$A:$B" or "A": the first and last row or column, 0-based.
struct Span {
  sal_Int32 first;
  sal_Int32 last;
};

// Dollar signs are dropped, then the rest must be all letters or all digits. Letters count in base
// 26 with A as 1: "AB" is 1 * 26 + 2 = 28, returned as 27.
std::optional<sal_Int32> LineNumber(const std::string& text, bool columns) {
  std::string plain;
  for (char c : text) {
    if (c != '$') plain += c;
  }
  if (plain.empty()) return std::nullopt;
  sal_Int32 number = 0;
  for (char c : plain) {
    const auto u = static_cast<unsigned char>(c);
    if (columns ? !std::isalpha(u) : !std::isdigit(u)) return std::nullopt;
    number = columns ? number * 26 + (std::toupper(u) - 'A' + 1) : number * 10 + (c - '0');
    // Tested after each character, so that a long text ends here before number can overflow.
    if (number > 1048576) return std::nullopt;
  }
  // Rows count from 1, so "0" would otherwise come back as -1.
  if (number == 0) return std::nullopt;
  return number - 1;
}

std::optional<Span> ParseSpan(std::string text, bool columns) {
  // The last '!' is the separator, as a quoted sheet name may hold one itself.
  const size_t bang = text.rfind('!');
  if (bang != std::string::npos) text = text.substr(bang + 1);
  const size_t colon = text.find(':');
  std::optional<sal_Int32> first = LineNumber(text.substr(0, colon), columns);
  // Without a colon the one line is both ends: row "3" gives the span 2 to 2.
  std::optional<sal_Int32> last = colon == std::string::npos ? first : LineNumber(text.substr(colon + 1), columns);
  if (!first || !last || *last < *first) return std::nullopt;
  return Span{*first, *last};
}

void PutTitles(VbaObject& pageSetup, const std::string& text, bool columns) {
  const char* member = columns ? "PrintTitleColumns" : "PrintTitleRows";
  Reference<css::sheet::XPrintAreas> areas = AreasOf(pageSetup);
  // Only the flag is cleared; the getters test it before they read the range.
  if (text.empty()) {
    if (columns) areas->setPrintTitleColumns(false);
    else areas->setPrintTitleRows(false);
    return;
  }
  std::optional<Span> span = ParseSpan(text, columns);
  // FailCall must not return here, since span is dereferenced below.
  if (!span) FailCall(std::string(member) + ": '" + text + "' is no " + (columns ? "column" : "row") + " range");
  css::table::CellRangeAddress titles;
  if (columns) {
    titles.StartColumn = span->first;
    titles.EndColumn = span->last;
    areas->setTitleColumns(titles);
    areas->setPrintTitleColumns(true);
  } else {
    titles.StartRow = span->first;
    titles.EndRow = span->last;
    areas->setTitleRows(titles);
    areas->setPrintTitleRows(true);
  }
}

bool StyleFlag(VbaObject& pageSetup, const char* property) {
  // Stays false when the property holds no boolean, as >>= then leaves value alone.
  bool value = false;
  PageStyleOf(pageSetup)->getPropertyValue(OUString::createFromAscii(property)) >>= value;
  return value;
}

}  // namespace

VARIANT PrintTitleRows(VbaObject& pageSetup) {
  Reference<css::sheet::XPrintAreas> areas = AreasOf(pageSetup);
  if (!areas->getPrintTitleRows()) return VARIANT::BstrUtf8("");
  const css::table::CellRangeAddress rows = areas->getTitleRows();
  return VARIANT::BstrUtf8("$" + std::to_string(rows.StartRow + 1) + ":$" + std::to_string(rows.EndRow + 1));
}

VARIANT PrintTitleColumns(VbaObject& pageSetup) {
  Reference<css::sheet::XPrintAreas> areas = AreasOf(pageSetup);
  if (!areas->getPrintTitleColumns()) return VARIANT::BstrUtf8("");
  const css::table::CellRangeAddress columns = areas->getTitleColumns();
  return VARIANT::BstrUtf8("$" + ColumnName(columns.StartColumn) + ":$" + ColumnName(columns.EndColumn));
}

void PutPrintTitleRows(VbaObject& pageSetup, const std::string& rows) { PutTitles(pageSetup, rows, false); }
void PutPrintTitleColumns(VbaObject& pageSetup, const std::string& columns) { PutTitles(pageSetup, columns, true); }

VARIANT PrintGridlines(VbaObject& pageSetup) { return VARIANT::Bool(StyleFlag(pageSetup, "PrintGrid")); }

void PutPrintGridlines(VbaObject& pageSetup, bool print) {
  PageStyleOf(pageSetup)->setPropertyValue("PrintGrid", Any(print));
}

VARIANT PrintComments(VbaObject& pageSetup) {
  return VARIANT::I4(StyleFlag(pageSetup, "PrintAnnotations") ? kPrintSheetEnd : kPrintNoComments);
}

void PutPrintComments(VbaObject& pageSetup, long where) {
  // Told apart from unknown values so that the caller learns why this one is refused.
  if (where == kPrintInPlace) FailCall("PrintComments: the office prints comments only at the end of the sheet");
  if (where != kPrintSheetEnd && where != kPrintNoComments) {
    FailCall("PrintComments: unknown value " + std::to_string(where));
  }
  PageStyleOf(pageSetup)->setPropertyValue("PrintAnnotations", Any(where == kPrintSheetEnd));
}

// Turning the option off succeeds without reaching the office, so code that sets False as a matter
// of course keeps working.
void RequireOff(const char* member, bool on) {
  if (on) FailCall(std::string(member) + ": the office has no such printing");
}

}  // namespace lo
