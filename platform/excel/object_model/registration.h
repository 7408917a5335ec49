// Making the embedded spreadsheet application creatable by ProgID. Until it is registered,
// CreateObject("Excel.Application") fails as on a machine without the application.
#pragma once

namespace tabrix::excel::om {

inline constexpr const char* kExcelProgId = "Excel.Application";

void RegisterExcelApplication();
void UnregisterExcelApplication();

}  // namespace tabrix::excel::om
