// examhost author and examhost edit: a teacher's session in the authoring window, played from a
// session script (host/author_script.h). The host window prints every notification the module
// sends as "notify EVENT DATA". A question the module asks that the script did not expect ends
// the run with the question's text and exit code 1.
#pragma once

#include <string>
#include <vector>

#include "host/module_library.h"

// author --questions DIR --descriptions DIR --script FILE (SetTQ).
int RunAuthor(const ModuleExports& module, const std::vector<std::string>& args);
// edit QUESTION.dat --descriptions DIR --script FILE (EditDatFile).
int RunEdit(const ModuleExports& module, const std::vector<std::string>& args);
