// The file's spelling of the model's enumerations (pattern types, border styles, alignments,
// underline kinds, chart grouping ...), both ways, and the built-in number formats.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/model/chart.h"
#include "platform/excel/model/page_setup.h"
#include "platform/excel/model/style.h"

namespace tabrix::excel {

std::string_view PatternToken(Pattern value);
Pattern PatternFromToken(std::string_view token);  // unknown -> kNone
std::string_view BorderStyleToken(BorderStyle value);
BorderStyle BorderStyleFromToken(std::string_view token);
std::string_view HorizontalToken(HorizontalAlignment value);
HorizontalAlignment HorizontalFromToken(std::string_view token);
std::string_view VerticalToken(VerticalAlignment value);
VerticalAlignment VerticalFromToken(std::string_view token);
std::string_view UnderlineToken(Underline value);
Underline UnderlineFromToken(std::string_view token);  // an empty token means single
std::string_view GroupingToken(ChartGrouping value);
ChartGrouping GroupingFromToken(std::string_view token);
std::string_view PageOrderToken(PageOrder value);
std::string_view OrientationToken(Orientation value);
std::string_view PrintCommentsToken(PrintComments value);

// The code of a built-in number format id; nullopt for ids without a fixed code.
std::optional<std::string> BuiltinNumberFormat(int id);
// The built-in id whose code is exactly this one; nullopt when none.
std::optional<int> BuiltinNumberFormatId(const std::string& code);

}  // namespace tabrix::excel
