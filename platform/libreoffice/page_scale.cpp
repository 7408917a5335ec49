/*
 * Finds the sheet and page style behind a PageSetup and turns the style's scaling into Zoom and
 * page counts. The path runs from the PageSetup to its parent worksheet, then by the sheet's
 * PageStyle name into the document's PageStyles family. The three readers share ScaleOf, and
 * Scale::Fitted decides whether they give a number or False.
 */
#include "platform/libreoffice/page_scale.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>

#include "platform/libreoffice/calc_range.h"
#include "platform/libreoffice/vba_object.h"
#include "platform/libreoffice/workbook_files.h"

namespace lo {
namespace {

// The defaults remain where a property holds no number that fits, since >>= then leaves the field
// as it is.
struct Scale {
  sal_Int16 zoom = 100;
  sal_Int16 wide = 0;   // ScaleToPagesX
  sal_Int16 tall = 0;   // ScaleToPagesY
  sal_Int16 pages = 0;  // ScaleToPages: a total page count
  bool Fitted() const { return wide > 0 || tall > 0 || pages > 0; }
};

Scale ScaleOf(VbaObject& pageSetup) {
  Reference<css::beans::XPropertySet> style = PageStyleOf(pageSetup);
  Scale scale;
  style->getPropertyValue("PageScale") >>= scale.zoom;
  style->getPropertyValue("ScaleToPagesX") >>= scale.wide;
  style->getPropertyValue("ScaleToPagesY") >>= scale.tall;
  style->getPropertyValue("ScaleToPages") >>= scale.pages;
  return scale;
}

// Fitted to 2 wide and 0 tall, the width gives 2 and the height False; with only a total page
// count, both give False.
VARIANT PageCount(const Scale& scale, sal_Int16 count) {
  if (!scale.Fitted()) return VARIANT::I4(1);
  return count == 0 ? VARIANT::Bool(false) : VARIANT::I4(count);
}

}  // namespace

Reference<css::sheet::XSpreadsheet> SheetOfPageSetup(VbaObject& pageSetup) {
  VbaObject* sheet = pageSetup.Parent();
  if (sheet == nullptr || std::string_view(sheet->GetTypeName()) != "Worksheet") {
    FailCall("PageSetup: its worksheet is not known");
  }
  return CalcSheetOf(*sheet);
}

// Sheets that name the same style share it, so a property set through the result changes them all.
Reference<css::beans::XPropertySet> PageStyleOf(VbaObject& pageSetup) {
  Reference<css::beans::XPropertySet> sheet(SheetOfPageSetup(pageSetup), css::uno::UNO_QUERY_THROW);
  OUString styleName;
  sheet->getPropertyValue("PageStyle") >>= styleName;
  Reference<css::style::XStyleFamiliesSupplier> families(DocumentAbove(pageSetup), css::uno::UNO_QUERY_THROW);
  Reference<css::container::XNameAccess> pageStyles(
      families->getStyleFamilies()->getByName("PageStyles"), css::uno::UNO_QUERY_THROW);
  return Reference<css::beans::XPropertySet>(pageStyles->getByName(styleName), css::uno::UNO_QUERY_THROW);
}

VARIANT PageZoom(VbaObject& pageSetup) {
  Scale scale = ScaleOf(pageSetup);
  return scale.Fitted() ? VARIANT::Bool(false) : VARIANT::I4(scale.zoom);
}

VARIANT PagesWide(VbaObject& pageSetup) {
  Scale scale = ScaleOf(pageSetup);
  return PageCount(scale, scale.wide);
}

VARIANT PagesTall(VbaObject& pageSetup) {
  Scale scale = ScaleOf(pageSetup);
  return PageCount(scale, scale.tall);
}

}  // namespace lo
