// Registers the embedded application under the ProgID "Excel.Application": each
// CreateObject starts a new instance and hands out its Application object.
#include "platform/excel/object_model/registration.h"

#include <cstdlib>
#include <cstring>

#include "platform/com/progid.h"
#include "platform/com/server_choice.h"
#include "platform/com/server_library.h"
#include "platform/excel/object_model/objects.h"

namespace tabrix::excel::om {

namespace {

bool BuiltinServerTurnedOff() {
  const char* setting = std::getenv(kNoBuiltinServerVariable);
  return setting != nullptr && *setting != '\0' && std::strcmp(setting, "0") != 0;
}

}  // namespace

void RegisterExcelApplication() {
  if (!ChosenServer(kExcelProgId).empty()) {
    UnregisterProgId(kExcelProgId);
    StartRegisteredServer(kExcelProgId);
    return;
  }
  if (BuiltinServerTurnedOff()) return;
  RegisterExcelApplicationServer();
}

void RegisterExcelApplicationServer() {
  RegisterProgId(kExcelProgId, [] { return NewApplication(Instance::Start()); });
}

void UnregisterExcelApplication() { UnregisterProgId(kExcelProgId); }

}  // namespace tabrix::excel::om
