// The styles part (xl/styles.xml): number formats, fonts, fills, borders and the cell formats
// (cellXfs) that cells point into. Reading resolves colours; writing deduplicates the records.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "platform/excel/model/preserved.h"
#include "platform/excel/model/style.h"
#include "platform/excel/xlsx/colour_resolver.h"
#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel {

// Fills the table from the part, in cellXfs order (cell s="n" is table index n). The palette
// of the part is read into the resolver. Throws FileError for malformed XML or references to
// records that do not exist.
// The elements named in kKeptStyleElements go to kept, unread.
void ReadStyles(std::string xml, ColourResolver& colours, StyleTable& table, std::vector<PreservedElement>& kept);
std::string WriteStyles(const StyleTable& table, const std::vector<PreservedElement>& kept);

// A <font> or <rPr> element; base gives the values of properties the element leaves out.
Font ReadFont(const pugi::xml_node& element, const ColourResolver& colours, const Font& base);
// Writes a font's properties inside an already opened <font> or <rPr> element; rich-text runs
// name the font with <rFont>, fonts of the styles part with <name>.
void WriteFontProperties(XmlWriter& xml, const Font& font, bool richText);
void WriteColour(XmlWriter& xml, const char* element, const Colour& colour);

}  // namespace tabrix::excel
