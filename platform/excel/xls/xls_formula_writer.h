// Formulas of binary workbooks, from the model's A1 text to tokens. References to other
// sheets go through the external sheet table, which the encoder fills as it meets them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tabrix::excel::xls {

struct FormulaTables {
  std::vector<std::string> sheets;                    // by sheet index
  std::vector<std::string> names;                     // defined names, in record order
  std::vector<std::array<uint16_t, 2>> externSheets;  // (first, last sheet) of this workbook

  // The external sheet index of a span of sheets, added when new.
  uint16_t ExternSheet(uint16_t first, uint16_t last);
};

// The tokens of a cell formula (without '='); nullopt when the text uses what the format
// cannot say (unknown functions, references to other workbooks) or is not a formula.
std::optional<std::string> EncodeFormula(const std::string& text, FormulaTables& tables);
// The tokens of a defined name's formula: a list of sheet references ("Sheet1!$A:$A,Sheet1!$2:$2").
std::optional<std::string> EncodeNameFormula(const std::string& text, FormulaTables& tables);

}  // namespace tabrix::excel::xls
