// Paths between the person at examhost (Linux paths in UTF-8) and the module (Z:\... in GBK).
#pragma once

#include <string>

// The module form of a path the user typed, made absolute. A path the module cannot be given
// unchanged is refused (false, the reason on standard error) rather than passed on with a
// character replaced.
bool ToModulePath(const std::string& user_path, std::string* module_path);
// The same for a folder, which the module wants ending in "\".
bool ToModuleFolder(const std::string& user_path, std::string* module_folder);
// The Linux form of a path the module gave; its text when it has none.
std::string ToUserPath(const char* module_path);
