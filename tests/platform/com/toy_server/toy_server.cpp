// A server library for the tests of registered servers: its entry point registers
// "Toy.Server", whose objects are CToy, and returns TOY_SERVER_RESULT (0 unless the build says
// otherwise, to make an entry point that fails).
#include "platform/com/com.h"
#include "tests/platform/com/toy_object.h"

#ifndef TOY_SERVER_RESULT
#define TOY_SERVER_RESULT 0
#endif

extern "C" __attribute__((visibility("default"))) int TabrixRegisterServer() {
  RegisterProgId("Toy.Server", [] { return CComPtr<IDispatch>(CreateComObject<CToy>()); });
  return TOY_SERVER_RESULT;
}
