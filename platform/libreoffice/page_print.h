// What a worksheet's PageSetup prints besides its cells, through the sheet and its page style:
// the repeated title rows and columns ("$1:$2", "$A:$B"), gridlines and comments (at the end of
// the sheet, the only place the office prints them). The office has no black-and-white and no
// draft printing: both read False, and turning them on raises the application's error.
#pragma once

#include <string>

#include "platform/com/variant.h"

namespace lo {

class VbaObject;

VARIANT PrintTitleRows(VbaObject& pageSetup);
VARIANT PrintTitleColumns(VbaObject& pageSetup);
void PutPrintTitleRows(VbaObject& pageSetup, const std::string& rows);
void PutPrintTitleColumns(VbaObject& pageSetup, const std::string& columns);
VARIANT PrintGridlines(VbaObject& pageSetup);
void PutPrintGridlines(VbaObject& pageSetup, bool print);
VARIANT PrintComments(VbaObject& pageSetup);
void PutPrintComments(VbaObject& pageSetup, long where);
// BlackAndWhite and Draft: what is asked must be off.
void RequireOff(const char* member, bool on);

}  // namespace lo
