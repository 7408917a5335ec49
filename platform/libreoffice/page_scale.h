// Zoom and fit-to-pages of a worksheet's PageSetup through the sheet's page style: the office's
// automation PageSetup reports Zoom 100 while the sheet is fitted to pages.
#pragma once

#include "platform/com/variant.h"

namespace lo {

class VbaObject;

// As the embedded application gives them: Zoom is False while the sheet is fitted to pages;
// a page count is False when automatic and 1 when the sheet is not fitted.
VARIANT PageZoom(VbaObject& pageSetup);
VARIANT PagesWide(VbaObject& pageSetup);
VARIANT PagesTall(VbaObject& pageSetup);

}  // namespace lo
