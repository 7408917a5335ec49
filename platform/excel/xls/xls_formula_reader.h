// Formulas of binary workbooks, from their token form (reverse Polish, with references in
// binary) to the A1 text the model keeps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::excel::xls {

// What tokens name outside their cell: sheets, the external sheet table and defined names.
struct FormulaNames {
  std::vector<std::string> sheets;                    // by sheet index
  std::vector<std::array<uint16_t, 3>> externSheets;  // (supporting book, first, last sheet)
  std::vector<bool> selfBooks;                        // by supporting book: this workbook
  std::vector<std::string> names;                     // defined names, in record order
};

// The text of a formula's tokens (without '='). Relative tokens of shared formulas are taken
// from the cell at (row, col), 0-based. extra holds the array constants after the tokens.
// nullopt when a token is unknown or names another workbook.
std::optional<std::string> DecodeFormula(std::string_view tokens, std::string_view extra,
                                         uint32_t row, uint32_t col, const FormulaNames& names);

// The text of an error code ("#DIV/0!"); "#N/A" for an unknown code.
std::string ErrorText(uint8_t code);
// The code of an error's text; nullopt when the text is no error.
std::optional<uint8_t> ErrorCode(std::string_view text);

}  // namespace tabrix::excel::xls
