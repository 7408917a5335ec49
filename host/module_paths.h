// Paths between the person at examhost (Linux paths in UTF-8) and the module (Z:\... in GBK).
#pragma once

#include <string>

// The module form of a path the user typed, made absolute. A path the module cannot be given
// unchanged is refused (false, the reason on standard error) rather than passed on with a
// character replaced.
bool ToModulePath(const std::string& user_path, std::string* module_path);
// The same for a folder, which the module wants ending in "\".
bool ToModuleFolder(const std::string& user_path, std::string* module_folder);
// A path a session script gives: a Linux one (from "/") in the module's form, another taken as
// already in that form (Z:\...). Throws CUnrepresentablePath for a Linux path the module cannot
// be given.
std::string ScriptPathToModule(const std::string& path);
// The Linux form of a path the module gave; its text when it has none.
std::string ToUserPath(const char* module_path);
