// Number, currency, date and decimal text as automation converts them, and the parsing of
// number text. Text is the invariant form: '.' as decimal point, no grouping on output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/com/variant_types.h"

// The "general" form with up to nDigits significant digits: "3.5", "0.1", "1E+20", "1E-05",
// "0.333333333333333" (15 digits for doubles, 7 for floats).
std::string GeneralNumberText(double value, int nDigits);
// Currency with up to four decimals and no trailing zeros: "1.5", "-0.0001", "12".
std::string CurrencyText(CY cy);
// Whether date lies in the range dates can take (years 100 to 9999).
bool IsValidDate(DATE date);
// bIso: "2003-02-21 13:45:00"; otherwise the invariant "02/21/2003 13:45:00". The time is left
// out at midnight, the date when the value is a time only (day 0). Seconds are rounded. A date
// outside the valid range is written as its number.
std::string DateText(DATE date, bool bIso);
std::string DecimalText(const DECIMAL& dec);
double DecimalToDouble(const DECIMAL& dec);

// Parses number text: blanks around it, a sign, digits with optional ',' grouping in the whole
// part, a '.' fraction and an exponent (E or D). Returns nothing for anything else; sets
// *pbOverflow when the text is a number too large for a double.
std::optional<double> ParseNumberText(std::u16string_view text, bool* pbOverflow);
// The same text read exactly into a DECIMAL; nothing when it is not a number or does not fit.
std::optional<DECIMAL> ParseDecimalText(std::u16string_view text);
