// Automatic styles named on first use and written once the tables are written.
#include "platform/excel/ods/ods_style_names.h"

#include <set>

#include "platform/excel/ods/ods_cell_style_writer.h"
#include "platform/excel/ods/ods_number_style_writer.h"

namespace tabrix::excel::ods {

// Hands out short style names on request and writes the definitions afterwards. CellStyle,
// ColumnStyle and RowStyle record each request in a map, so asking again returns the same name.
// The Write methods walk those maps, so they belong after the last table: a cell, column or row
// style first requested later would have a name but no definition. Format 0 and indexes past the
// workbook's formats share "Default".
std::string StyleNames::CellStyle(uint32_t format) {
  if (format == 0 || format >= book_.styles.Size()) return "Default";
  auto [it, added] = cells_.emplace(format, "");
  if (added) it->second = "ce" + std::to_string(format);
  return it->second;
}

std::string StyleNames::NumberStyle(const std::string& code) {
  auto [it, added] = numbers_.emplace(code, "");
  // emplace has already added the entry, so the first code gets N0 and the second N1.
  if (added) it->second = "N" + std::to_string(numbers_.size() - 1);
  return it->second;
}

std::string StyleNames::ColumnStyle(double points) {
  // The key is the formatted text, so widths that print alike share one style.
  auto [it, added] = columns_.emplace(FormatNumber(points) + "pt", "");
  if (added) it->second = "co" + std::to_string(columns_.size());
  return it->second;
}

std::string StyleNames::RowStyle(double points, bool custom) {
  // The same height needs two styles if one row's height is custom and another's is not, since the
  // optimal height flag differs.
  auto [it, added] = rows_.emplace(std::make_pair(FormatNumber(points) + "pt", custom), "");
  if (added) it->second = "ro" + std::to_string(rows_.size());
  return it->second;
}

void StyleNames::WriteFontFaces(XmlWriter& xml) {
  // Starts from format 0, because the Default style is written even if no cell asks for another.
  std::set<std::string> names{book_.styles.At(0).font.name};
  for (const auto& [format, name] : cells_) names.insert(book_.styles.At(format).font.name);
  xml.Open("office:font-face-decls");
  for (const std::string& name : names) {
    xml.Open("style:font-face").Attr("style:name", name).Attr("svg:font-family", name).Close();
  }
  xml.Close();
}

void StyleNames::WriteCellStyle(XmlWriter& xml, const std::string& name, uint32_t format, bool common) {
  const CellFormat& f = book_.styles.At(format);
  xml.Open("style:style").Attr("style:name", name).Attr("style:family", "table-cell");
  // The common style is the parent of the others, so it names none itself.
  if (!common) xml.Attr("style:parent-style-name", "Default");
  xml.Attr("style:data-style-name", NumberStyle(f.numberFormat));
  WriteCellProperties(xml, f);
  xml.Close();
}

void StyleNames::WriteCommonStyles(XmlWriter& xml) {
  // Every number style is named before any is written: the cell styles name them.
  NumberStyle(book_.styles.At(0).numberFormat);
  for (const auto& [format, name] : cells_) NumberStyle(book_.styles.At(format).numberFormat);
  xml.Open("office:styles");
  for (const auto& [code, name] : numbers_) WriteNumberStyle(xml, name, code);
  WriteCellStyle(xml, "Default", 0, true);
  xml.Close();
}

void StyleNames::WriteAutomaticStyles(XmlWriter& xml) {
  // The map runs in text order, not naming order: "10pt" comes before "9pt" even if named later.
  for (const auto& [width, name] : columns_) {
    xml.Open("style:style").Attr("style:name", name).Attr("style:family", "table-column");
    xml.Open("style:table-column-properties").Attr("fo:break-before", "auto").Attr("style:column-width", width);
    xml.Close().Close();
  }
  for (const auto& [key, name] : rows_) {
    xml.Open("style:style").Attr("style:name", name).Attr("style:family", "table-row");
    xml.Open("style:table-row-properties").Attr("style:row-height", key.first).Attr("fo:break-before", "auto");
    xml.Attr("style:use-optimal-row-height", key.second ? "false" : "true");
    xml.Close().Close();
  }
  for (const auto& [format, name] : cells_) WriteCellStyle(xml, name, format, false);
}

}  // namespace tabrix::excel::ods
