// Registers the embedded application under the ProgID "Excel.Application": each
// CreateObject starts a new instance and hands out its Application object.
#include "platform/excel/object_model/registration.h"

#include "platform/com/progid.h"
#include "platform/excel/object_model/objects.h"

namespace tabrix::excel::om {

void RegisterExcelApplication() {
  RegisterProgId(kExcelProgId, [] { return NewApplication(Instance::Start()); });
}

void UnregisterExcelApplication() { UnregisterProgId(kExcelProgId); }

}  // namespace tabrix::excel::om
