// Writing an output file so that it never exists half-written: the text goes to a temporary
// name beside it, which is renamed to the file's name once every byte is written.
#pragma once

#include <filesystem>
#include <string>

// Writes text to path through "path.part". "" on success, otherwise why it failed (the
// temporary file is removed then).
std::string WriteFileWhole(const std::filesystem::path& path, const std::string& text);
