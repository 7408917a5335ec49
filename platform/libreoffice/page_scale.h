// Zoom and fit-to-pages of a worksheet's PageSetup through the sheet's page style: the office's
// automation PageSetup reports Zoom 100 while the sheet is fitted to pages.
#pragma once

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>

#include "platform/com/variant.h"
#include "platform/libreoffice/uno.h"

namespace lo {

class VbaObject;

// The sheet a PageSetup belongs to, and that sheet's page style.
Reference<css::sheet::XSpreadsheet> SheetOfPageSetup(VbaObject& pageSetup);
Reference<css::beans::XPropertySet> PageStyleOf(VbaObject& pageSetup);

// As the embedded application gives them: Zoom is False while the sheet is fitted to pages;
// a page count is False when automatic and 1 when the sheet is not fitted.
VARIANT PageZoom(VbaObject& pageSetup);
VARIANT PagesWide(VbaObject& pageSetup);
VARIANT PagesTall(VbaObject& pageSetup);

}  // namespace lo
