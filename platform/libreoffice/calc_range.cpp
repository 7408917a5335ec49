#include "platform/libreoffice/calc_range.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>

#include <cmath>

#include "platform/libreoffice/vba_object.h"
#include "platform/libreoffice/workbook_files.h"

namespace lo {

Reference<css::table::XCellRange> CalcRangeOf(VbaObject& range) {
  VARIANT sheet = range.GetOffice("Worksheet");
  auto* worksheet = dynamic_cast<VbaObject*>(sheet.GetDispatch());
  if (worksheet == nullptr) FailCall("Range: its worksheet is not known");
  VARIANT name = worksheet->GetOffice("Name");
  VARIANT noAbsolute[] = {VARIANT::Bool(false), VARIANT::Bool(false)};
  VARIANT address = range.CallOffice("Address", DISPATCH_PROPERTYGET, noAbsolute);
  Reference<css::sheet::XSpreadsheetDocument> document(DocumentAbove(range), css::uno::UNO_QUERY_THROW);
  Reference<css::container::XNameAccess> sheets(document->getSheets(), css::uno::UNO_QUERY_THROW);
  Reference<css::table::XCellRange> cells(sheets->getByName(Ou(name.GetBstrView())),
                                          css::uno::UNO_QUERY_THROW);
  return cells->getCellRangeByName(Ou(address.GetBstrView()));
}

Reference<css::sheet::XSpreadsheet> CalcSheetOf(VbaObject& worksheet) {
  if (std::string_view(worksheet.GetTypeName()) != "Worksheet") FailCall("the object is no worksheet");
  VARIANT name = worksheet.GetOffice("Name");
  Reference<css::sheet::XSpreadsheetDocument> document(DocumentAbove(worksheet), css::uno::UNO_QUERY_THROW);
  return Reference<css::sheet::XSpreadsheet>(document->getSheets()->getByName(Ou(name.GetBstrView())),
                                             css::uno::UNO_QUERY_THROW);
}

void SetRowHeights(VbaObject& range, double points) {
  constexpr double kMaxRowHeight = 409.5;
  if (!(points >= 0 && points <= kMaxRowHeight)) {
    FailCall("RowHeight must lie between 0 and 409.5 points");
  }
  Reference<css::table::XColumnRowRange> rowsOf(CalcRangeOf(range), css::uno::UNO_QUERY_THROW);
  Reference<css::beans::XPropertySet> rows(rowsOf->getRows(), css::uno::UNO_QUERY_THROW);
  const auto hundredthsOfMm = static_cast<sal_Int32>(std::lround(points * 2540.0 / 72.0));
  rows->setPropertyValue("Height", Any(hundredthsOfMm));
}

}  // namespace lo
