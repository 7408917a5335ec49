// The built-in functions of the binary formula format: their numbers and, for those with a
// fixed number of arguments, that number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tabrix::excel::xls {

struct FunctionInfo {
  uint16_t index;
  std::string_view name;
  int8_t args;  // fixed argument count; -1 when the count varies
};

const FunctionInfo* FunctionByIndex(uint16_t index);
// Looked up by name, ASCII case ignored.
const FunctionInfo* FunctionByName(std::string_view name);

}  // namespace tabrix::excel::xls
