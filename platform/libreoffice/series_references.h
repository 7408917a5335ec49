// The references of a chart's series in the application's spelling, from the office's range
// representation: "$Data.$B$2:$B$5" is "Data!$B$2:$B$5", or "Data!R2C2:R5C2" in R1C1 form;
// sheet names are quoted only where they must be ("'My Sheet'!$B$1"), and a list of ranges is a
// union in brackets ("(Data!$B$1,Data!$B$3)").
#pragma once

#include <string>

namespace lo {

enum class Notation { kA1, kR1C1 };

// "" for an empty representation; text that is no range comes back as it is.
std::string SeriesReference(const std::string& officeRanges, Notation notation);

}  // namespace lo
