// A cell format written as the properties of an OpenDocument cell style: every property given,
// so that the style reads back the same whatever its parent holds.
#pragma once

#include <string>

#include "platform/excel/model/style.h"
#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel::ods {

// Writes the style:table-cell-properties, style:paragraph-properties and style:text-properties
// of a format into an open style:style element.
void WriteCellProperties(XmlWriter& xml, const CellFormat& format);
// The text properties of a font alone (a text style, a span's font).
void WriteTextProperties(XmlWriter& xml, const Font& font);

}  // namespace tabrix::excel::ods
