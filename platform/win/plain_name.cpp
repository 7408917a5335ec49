// The vetting of plain file names, on their converted form.
#include "platform/win/plain_name.h"

#include <string>

#include "platform/win/text.h"

bool IsPlainFileName(std::string_view name) {
  std::string converted;
  if (name.empty() || !GbkToUtf8Exact(name, &converted)) return false;
  if (converted.find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos) return false;
  return converted.find_first_not_of('.') != std::string::npos;
}

bool IsPlainFileName(const char* name) { return name && IsPlainFileName(std::string_view(name)); }
