// Attribute values of OpenDocument spreadsheets: lengths ("1.102in", "2cm", "0.99pt"),
// colours ("#ff0000"), dates ("2024-03-15T12:00:00") and durations ("PT12H30M00S").
#pragma once

#include <optional>
#include <string_view>

#include "platform/excel/model/colour.h"

namespace tabrix::excel::ods {

// A length in points; nullopt when the text is not a length with a known unit.
std::optional<double> LengthPoints(std::string_view text);
// Points rounded to whole twips (1/20 point), the unit in which spreadsheets keep page
// margins and row heights; a file's inches with four decimals come back as they were set.
double WholeTwips(double points);
// "#rrggbb"; nullopt for "transparent" and anything else.
std::optional<Colour> ColourOf(std::string_view text);
// A date or date-time as a serial of the 1900 date system; nullopt when malformed.
std::optional<double> DateSerial(std::string_view text);
// A duration as a fraction of days; nullopt when malformed.
std::optional<double> DurationDays(std::string_view text);

}  // namespace tabrix::excel::ods
