// GetVersion: the platform version word the module tests for the NT family (top bit clear).
#pragma once

#include "platform/win/win_types.h"

// Low byte major version, next byte minor, high word build; the top bit is set only for a
// non-NT platform. The default reports an NT-family system.
DWORD GetVersion();
// Changes what GetVersion reports (tests of the non-NT path); 0 restores the default.
void SetReportedVersion(DWORD version);
