#include "platform/libreoffice/calc_range.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>

#include <cmath>
#include <string>
#include <vector>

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

Reference<XInterface> CalcAreasOf(VbaObject& range) {
  VARIANT areas = range.GetOffice("Areas");
  auto* each = dynamic_cast<VbaObject*>(areas.GetDispatch());
  if (each == nullptr) FailCall("Range: its areas are not known");
  const long count = each->GetOffice("Count").ChangeType(VT_I4).GetI4();
  if (count == 1) return CalcRangeOf(range);
  Sequence<css::table::CellRangeAddress> addresses(count);
  for (long i = 0; i < count; ++i) {
    VARIANT index = VARIANT::I4(i + 1);
    VARIANT area = each->CallOffice("Item", DISPATCH_METHOD, std::span(&index, 1));
    auto* oneArea = dynamic_cast<VbaObject*>(area.GetDispatch());
    if (oneArea == nullptr) FailCall("Range: one of its areas is not known");
    Reference<css::sheet::XCellRangeAddressable> cells(CalcRangeOf(*oneArea), css::uno::UNO_QUERY_THROW);
    addresses.getArray()[i] = cells->getRangeAddress();
  }
  Reference<css::lang::XMultiServiceFactory> factory(DocumentAbove(range), css::uno::UNO_QUERY_THROW);
  Reference<css::sheet::XSheetCellRangeContainer> container(
      factory->createInstance("com.sun.star.sheet.SheetCellRanges"), css::uno::UNO_QUERY_THROW);
  container->addRangeAddresses(addresses, false);
  return container;
}

Reference<css::sheet::XSpreadsheet> CalcSheetOf(VbaObject& worksheet) {
  if (std::string_view(worksheet.GetTypeName()) != "Worksheet") FailCall("the object is no worksheet");
  VARIANT name = worksheet.GetOffice("Name");
  Reference<css::sheet::XSpreadsheetDocument> document(DocumentAbove(worksheet), css::uno::UNO_QUERY_THROW);
  return Reference<css::sheet::XSpreadsheet>(document->getSheets()->getByName(Ou(name.GetBstrView())),
                                             css::uno::UNO_QUERY_THROW);
}

namespace {

std::string CellName(sal_Int32 column, sal_Int32 row) {
  std::string letters;
  for (sal_Int32 n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
  return letters + std::to_string(row + 1);
}

std::string AreaName(const css::table::CellRangeAddress& area) {
  std::string name = CellName(area.StartColumn, area.StartRow);
  if (area.EndColumn != area.StartColumn || area.EndRow != area.StartRow) {
    name += ":" + CellName(area.EndColumn, area.EndRow);
  }
  return name;
}

std::vector<css::table::CellRangeAddress> SelectedAreas(const Reference<css::frame::XModel>& document) {
  Reference<css::view::XSelectionSupplier> view(document->getCurrentController(), css::uno::UNO_QUERY);
  if (!view.is()) return {};
  Reference<XInterface> selected(view->getSelection(), css::uno::UNO_QUERY);
  Reference<css::sheet::XCellRangeAddressable> one(selected, css::uno::UNO_QUERY);
  if (one.is()) return {one->getRangeAddress()};
  Reference<css::sheet::XSheetCellRanges> several(selected, css::uno::UNO_QUERY);
  if (!several.is()) return {};
  const Sequence<css::table::CellRangeAddress> areas = several->getRangeAddresses();
  return std::vector<css::table::CellRangeAddress>(areas.begin(), areas.end());
}

}  // namespace

VARIANT SelectionOf(VbaObject& workbook, const Reference<css::frame::XModel>& document) {
  const std::vector<css::table::CellRangeAddress> areas = SelectedAreas(document);
  if (areas.empty()) return VARIANT();
  std::string address;
  for (const css::table::CellRangeAddress& area : areas) {
    address += (address.empty() ? "" : ",") + AreaName(area);
  }
  Reference<css::sheet::XSpreadsheetDocument> cells(document, css::uno::UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> sheets(cells->getSheets(), css::uno::UNO_QUERY_THROW);
  Reference<css::container::XNamed> sheet(sheets->getByIndex(areas.front().Sheet), css::uno::UNO_QUERY_THROW);
  VARIANT name = VARIANT::Bstr(View(sheet->getName()));
  VARIANT worksheets = workbook.GetOffice("Worksheets");
  VARIANT worksheet = worksheets.GetDispatch()->Invoke("Item", DISPATCH_METHOD, std::span(&name, 1));
  if (worksheet.Type() != VT_DISPATCH || worksheet.GetDispatch() == nullptr) {
    FailCall("the selection's sheet is not known");
  }
  VARIANT reference = VARIANT::BstrUtf8(address);
  return worksheet.GetDispatch()->Invoke("Range", DISPATCH_PROPERTYGET, std::span(&reference, 1));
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
