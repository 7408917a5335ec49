// The examhost subcommands: each calls the module's exports as the examination host does and
// prints what the host would see, converted to UTF-8 for the terminal.
#pragma once

#include <string>
#include <vector>

#include "host/module_library.h"

// Runs one subcommand; returns the process exit code. args excludes the subcommand name.
int RunCommand(const ModuleExports& module, const std::string& name,
               const std::vector<std::string>& args);

// Whether name is a known subcommand.
bool IsCommand(const std::string& name);

// The usage text of all subcommands, or of one.
std::string UsageText();
std::string CommandHelp(const std::string& name);
