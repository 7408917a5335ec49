// Making the embedded spreadsheet application creatable by ProgID. Until it is registered,
// CreateObject("Excel.Application") fails as on a machine without the application, unless the
// registry names its server library (platform/com/server_registration.h).
#pragma once

namespace tabrix::excel::om {

inline constexpr const char* kExcelProgId = "Excel.Application";

// The setting that turns off RegisterExcelApplication, so that a program that links the
// application finds it through the registry as any other host does: set and neither "" nor "0".
inline constexpr const char* kNoBuiltinServerVariable = "TABRIX_NO_BUILTIN_SERVER";

// Registers the application linked into this program, unless kNoBuiltinServerVariable says not
// to. When another server of the ProgID is chosen (platform/com/server_choice.h), that server's
// library is started instead, from the stores in force now, so that the caller may move the
// store in force afterwards; if it cannot start, CreateObject reports why later.
void RegisterExcelApplication();
// Registers it whatever the environment says: what the server library's entry point does.
void RegisterExcelApplicationServer();
void UnregisterExcelApplication();

}  // namespace tabrix::excel::om
