// The entry point of the spreadsheet application's server library, libTabrixSpreadsheet.so:
// CreateObject calls it after loading the library its registration names, and it registers
// "Excel.Application" in the process's ProgID table.
#include <type_traits>

#include "platform/com/server_registration.h"
#include "platform/excel/object_model/registration.h"

extern "C" __attribute__((visibility("default"))) int TabrixRegisterServer() {
  static_assert(std::is_same_v<decltype(&TabrixRegisterServer), SERVERENTRYPROC>);
  tabrix::excel::om::RegisterExcelApplicationServer();
  return 0;
}
