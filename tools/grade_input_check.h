// The checks of the grading inputs made before a file is used: a submission or question that
// is not a readable regular file, a question file whose record table or model answer cannot
// be graded against, and a table or report that could not be written at the end of a run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The reason path cannot be read as a file, or "" when it can. Anything but a regular file is
// refused unopened: opening a FIFO or a device may wait forever.
std::string UnreadableFile(const std::string& path);

// Why the question file cannot be graded against ("question file Q: not found", "... is not
// a valid question file", "... carries no model answer to grade against"), or "" when it can;
// then codes holds the operation code of each record, in order.
std::string UnusableQuestion(const std::string& path, std::vector<uint32_t>& codes);

// Why a file could not be written at path once grading is done (its folder missing or not
// writable, a folder in its place), or "" when it can be.
std::string UnwritableFile(const std::string& path);
