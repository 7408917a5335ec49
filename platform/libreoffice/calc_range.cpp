/*
 * Turns automation ranges, worksheets and selections into the office's plain cells and back, using
 * sheet names and A1 addresses as the bridge. One direction asks the automation object for its
 * sheet name and address and looks both up in the document's sheets; the other builds an address
 * from the view's selected areas and asks the workbook's worksheet for that Range. SelectAreas and
 * SelectionOf share a record of the areas selected last, kept under a mutex, because the view does
 * not keep their order. Failures surface through FailCall or as UNO exceptions from the throwing
 * queries.
 */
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

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "platform/libreoffice/vba_object.h"
#include "platform/libreoffice/workbook_files.h"

namespace lo {

namespace {

// The plain cells of range's sheet, and range's address there without dollars: several areas
// separated by commas in the order given.
Reference<css::table::XCellRange> SheetCellsOf(VbaObject& range, std::string* address) {
  VARIANT sheet = range.GetOffice("Worksheet");
  auto* worksheet = dynamic_cast<VbaObject*>(sheet.GetDispatch());
  if (worksheet == nullptr) FailCall("Range: its worksheet is not known");
  VARIANT name = worksheet->GetOffice("Name");
  // Both flags off make the address read "A1:B2" instead of "$A$1:$B$2".
  VARIANT noAbsolute[] = {VARIANT::Bool(false), VARIANT::Bool(false)};
  *address = range.CallOffice("Address", DISPATCH_PROPERTYGET, noAbsolute).GetBstrUtf8();
  Reference<css::sheet::XSpreadsheetDocument> document(DocumentAbove(range), css::uno::UNO_QUERY_THROW);
  Reference<css::container::XNameAccess> sheets(document->getSheets(), css::uno::UNO_QUERY_THROW);
  return Reference<css::table::XCellRange>(sheets->getByName(Ou(name.GetBstrView())),
                                           css::uno::UNO_QUERY_THROW);
}

}  // namespace

// The address goes to the sheet whole, not split at commas as in AreaAddressesOf, so SelectAreas
// calls this only for a range of one area.
Reference<css::table::XCellRange> CalcRangeOf(VbaObject& range) {
  std::string address;
  Reference<css::table::XCellRange> cells = SheetCellsOf(range, &address);
  return cells->getCellRangeByName(OuUtf8(address));
}

Reference<css::sheet::XSpreadsheet> CalcSheetOf(VbaObject& worksheet) {
  // Other automation objects can have a Name too, so the type is checked before the name is used
  // to look up a sheet.
  if (std::string_view(worksheet.GetTypeName()) != "Worksheet") FailCall("the object is no worksheet");
  VARIANT name = worksheet.GetOffice("Name");
  Reference<css::sheet::XSpreadsheetDocument> document(DocumentAbove(worksheet), css::uno::UNO_QUERY_THROW);
  return Reference<css::sheet::XSpreadsheet>(document->getSheets()->getByName(Ou(name.GetBstrView())),
                                             css::uno::UNO_QUERY_THROW);
}

std::string ColumnName(sal_Int32 column) {
  std::string letters;
  // Letters have no zero digit, hence the n - 1 in both the remainder and the division. Column 27
  // starts as n = 28: 27 % 26 = 1 gives "B", then n = 27 / 26 = 1 gives "A" in front, so "AB".
  // Column 701 gives "ZZ".
  for (sal_Int32 n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
  return letters;
}

namespace {

// Both numbers count from 0 while addresses count rows from 1: column 1, row 2 is "B3".
std::string CellName(sal_Int32 column, sal_Int32 row) {
  return ColumnName(column) + std::to_string(row + 1);
}

std::string AreaName(const css::table::CellRangeAddress& area) {
  std::string name = CellName(area.StartColumn, area.StartRow);
  if (area.EndColumn != area.StartColumn || area.EndRow != area.StartRow) {
    name += ":" + CellName(area.EndColumn, area.EndRow);
  }
  return name;
}

bool SameArea(const css::table::CellRangeAddress& a, const css::table::CellRangeAddress& b) {
  return a.Sheet == b.Sheet && a.StartColumn == b.StartColumn && a.StartRow == b.StartRow &&
         a.EndColumn == b.EndColumn && a.EndRow == b.EndRow;
}

// The areas a script selected last, in the order given. Plain addresses only: no reference of
// the office outlives it here.
std::mutex givenMutex;
// One record for the whole process, whatever the document; read and write it only with givenMutex
// held.
std::vector<css::table::CellRangeAddress> givenAreas;

// The view keeps several areas in an order of its own: when they are the ones selected last,
// they read in the order given. (The office's proxies of one document differ from call to
// call, so the areas alone tell; other areas, a person's selection say, read as they are.)
std::vector<css::table::CellRangeAddress> InGivenOrder(std::vector<css::table::CellRangeAddress> areas) {
  std::lock_guard<std::mutex> guard(givenMutex);
  // Equal counts plus every viewed area found among the given ones mean the same set, as long as
  // the view lists no area twice. With C1, A1 given and A1, C1 viewed, the result is C1, A1.
  if (givenAreas.size() != areas.size()) return areas;
  for (const css::table::CellRangeAddress& area : areas) {
    if (std::none_of(givenAreas.begin(), givenAreas.end(),
                     [&](const css::table::CellRangeAddress& g) { return SameArea(g, area); })) {
      return areas;
    }
  }
  return givenAreas;
}

// The range's areas in the order given (the office's Areas collection sorts them).
std::vector<css::table::CellRangeAddress> AreaAddressesOf(VbaObject& range) {
  std::string address;
  Reference<css::table::XCellRange> sheet = SheetCellsOf(range, &address);
  std::vector<css::table::CellRangeAddress> areas;
  size_t start = 0;
  // The last part ends at the address's size, and start then moves one past it, which ends the
  // loop. For "C1,A1" (size 5) start runs 0, 3, 6.
  while (start <= address.size()) {
    size_t end = address.find(',', start);
    if (end == std::string::npos) end = address.size();
    Reference<css::sheet::XCellRangeAddressable> cells(
        sheet->getCellRangeByName(OuUtf8(address.substr(start, end - start))), css::uno::UNO_QUERY_THROW);
    areas.push_back(cells->getRangeAddress());
    start = end + 1;
  }
  return areas;
}

std::vector<css::table::CellRangeAddress> SelectedAreas(const Reference<css::frame::XModel>& document) {
  // The query does not throw, so a document without a controller yields no areas; SelectAreas,
  // which needs a view, uses the throwing form.
  Reference<css::view::XSelectionSupplier> view(document->getCurrentController(), css::uno::UNO_QUERY);
  if (!view.is()) return {};
  Reference<XInterface> selected(view->getSelection(), css::uno::UNO_QUERY);
  Reference<css::sheet::XCellRangeAddressable> one(selected, css::uno::UNO_QUERY);
  if (one.is()) return {one->getRangeAddress()};
  Reference<css::sheet::XSheetCellRanges> several(selected, css::uno::UNO_QUERY);
  if (!several.is()) return {};
  // Const keeps begin() from making the sequence copy its shared data.
  const Sequence<css::table::CellRangeAddress> areas = several->getRangeAddresses();
  return std::vector<css::table::CellRangeAddress>(areas.begin(), areas.end());
}

}  // namespace

void SelectAreas(VbaObject& range, const Reference<css::frame::XModel>& document) {
  Reference<css::view::XSelectionSupplier> view(document->getCurrentController(), css::uno::UNO_QUERY_THROW);
  std::vector<css::table::CellRangeAddress> areas = AreaAddressesOf(range);
  if (areas.empty()) FailCall("Range.Select: the range has no cells");
  Any cells;
  if (areas.size() == 1) {
    cells <<= Reference<css::table::XCellRange>(CalcRangeOf(range));
  } else {
    Reference<css::lang::XMultiServiceFactory> factory(document, css::uno::UNO_QUERY_THROW);
    Reference<css::sheet::XSheetCellRangeContainer> container(
        factory->createInstance("com.sun.star.sheet.SheetCellRanges"), css::uno::UNO_QUERY_THROW);
    // False keeps the areas from being merged. Merged neighbours would change the number of areas,
    // and InGivenOrder could no longer match them to the record.
    container->addRangeAddresses(Sequence<css::table::CellRangeAddress>(areas.data(), areas.size()), false);
    cells <<= container;
  }
  if (!view->select(cells)) FailCall("Range.Select: the office selected nothing");
  // Recorded only once the office has accepted the selection, so a failed call leaves the earlier
  // record in place. The lock is taken after the office call, not held across it.
  std::lock_guard<std::mutex> guard(givenMutex);
  givenAreas = std::move(areas);
}

VARIANT SelectionOf(VbaObject& workbook, const Reference<css::frame::XModel>& document) {
  const std::vector<css::table::CellRangeAddress> areas = InGivenOrder(SelectedAreas(document));
  if (areas.empty()) return VARIANT();
  std::string address;
  for (const css::table::CellRangeAddress& area : areas) {
    address += (address.empty() ? "" : ",") + AreaName(area);
  }
  Reference<css::sheet::XSpreadsheetDocument> cells(document, css::uno::UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> sheets(cells->getSheets(), css::uno::UNO_QUERY_THROW);
  // The joined address carries no sheet names, so the first area's sheet serves for all of them.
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
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  if (!(points >= 0 && points <= kMaxRowHeight)) {
    FailCall("RowHeight must lie between 0 and 409.5 points");
  }
  Reference<css::table::XColumnRowRange> rowsOf(CalcRangeOf(range), css::uno::UNO_QUERY_THROW);
  Reference<css::beans::XPropertySet> rows(rowsOf->getRows(), css::uno::UNO_QUERY_THROW);
  // An inch is 72 points or 2540 hundredths of a millimetre: 15 points give 529.17, rounded to
  // 529.
  const auto hundredthsOfMm = static_cast<sal_Int32>(std::lround(points * 2540.0 / 72.0));
  rows->setPropertyValue("Height", Any(hundredthsOfMm));
}

}  // namespace lo
