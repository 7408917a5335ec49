// Formulas of OpenDocument spreadsheets ("of:=SUM([.B3:.D3];[Data.A1])") in the A1 form the
// model keeps ("SUM(B3:D3,Data!A1)"): references out of their brackets with the sheet before
// '!', ';' as ',' and '~' as ',' outside strings.
#pragma once

#include <optional>
#include <string>

namespace tabrix::excel::ods {

// The A1 formula without its '='; nullopt when the text is no formula of a known syntax.
std::optional<std::string> FormulaFromOds(const std::string& text);

}  // namespace tabrix::excel::ods
