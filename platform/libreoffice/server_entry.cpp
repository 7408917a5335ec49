// The entry point of libTabrixLibreOffice.so: it registers "Excel.Application", each
// CreateObject starting an office and handing out its Application object.
#include <cstdio>
#include <type_traits>

#include "platform/com/dispatch_exception.h"

#include "platform/com/progid.h"
#include "platform/com/server_registration.h"
#include "platform/libreoffice/office.h"
#include "platform/libreoffice/vba_object.h"

extern "C" __attribute__((visibility("default"))) int TabrixRegisterServer() {
  static_assert(std::is_same_v<decltype(&TabrixRegisterServer), SERVERENTRYPROC>);
  RegisterProgId("Excel.Application", [] {
    try {
      std::shared_ptr<lo::Office> office = lo::Office::Start();
      return lo::VbaObject::New(office, office->Application());
    } catch (const CDispatchException& e) {
      // CreateObject hands on only the code; the reason is for the person reading the log.
      std::fprintf(stderr, "CreateObject(Excel.Application): %s\n", e.what());
      throw;
    }
  });
  return 0;
}
