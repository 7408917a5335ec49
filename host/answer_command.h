// `examhost answer`: a candidate's answering run through the Answer export, with a real
// message loop on the virtual clock, the scripted candidate of a session script and every host
// notification printed.
#pragma once

#include <string>
#include <vector>

#include "host/module_library.h"

extern const char* const kAnswerSynopsis;
extern const char* const kAnswerHelp;

// Runs the command with its arguments (after "answer"); returns the exit code.
int RunAnswer(const ModuleExports& module, const std::vector<std::string>& args);
