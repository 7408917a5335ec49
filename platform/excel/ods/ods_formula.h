// Formulas of OpenDocument spreadsheets ("of:=SUM([.B3:.D3];[Data.A1])") in the A1 form the
// model keeps ("SUM(B3:D3,Data!A1)"): references out of their brackets with the sheet before
// '!', ';' as ',' and '~' as ',' outside strings; and back.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tabrix::excel::ods {

// The A1 formula without its '='; nullopt when the text is no formula of a known syntax.
std::optional<std::string> FormulaFromOds(const std::string& text);
// The ranges of a space-separated list ("Data.A1:Data.B2 'My Sheet'.C3"), split at spaces
// outside quoted sheet names.
std::vector<std::string> SplitRangeList(const std::string& ranges);
// An A1 formula (without '=') as OpenFormula text with its "of:=" prefix: references in
// brackets with the sheet before '.', ',' as ';' outside strings.
std::string FormulaToOds(const std::string& a1);
// One A1 reference or area ("Data!$B$2:$B$5", "'My Sheet'!A1") in the OpenDocument spelling
// without brackets ("Data.$B$2:.$B$5", "'My Sheet'.A1").
std::string ReferenceToOds(const std::string& a1);

}  // namespace tabrix::excel::ods
