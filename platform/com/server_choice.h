// Which of a ProgID's servers a process uses (server_registration.h): the process's setting
// first, then the Server value of the ProgID's key in the store in force. The embedded
// spreadsheet application is the default server of "Excel.Application"; its setting,
// TABRIX_SPREADSHEET, may name another ("libreoffice").
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kSpreadsheetChoiceVariable = "TABRIX_SPREADSHEET";
// The name that stands for the default server in either setting, as "" does.
inline constexpr const char* kDefaultServerChoice = "embedded";

// The chosen server of progId; "" for the default one.
std::string ChosenServer(std::string_view progId);
