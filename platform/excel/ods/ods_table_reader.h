// Reading one table of an OpenDocument spreadsheet into a sheet: columns and rows with their
// sizes and hidden flags, cells with values, formulas, formats, comments and hyperlinks,
// merged areas, charts, the page style, print ranges and print titles.
#pragma once

#include <functional>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "platform/excel/model/workbook.h"
#include "platform/excel/ods/ods_page_setup.h"
#include "platform/excel/ods/ods_styles.h"

namespace tabrix::excel::ods {

// What the tables of one document share while they are read.
struct ReadContext {
  Workbook& book;
  const Styles& styles;
  const PageStyles& pages;
  size_t maxCells = 0;                      // cells the workbook may hold
  size_t cells = 0;                         // cells read so far
  std::map<std::string, uint32_t> formats;  // cell style name -> index in book.styles
  std::map<std::pair<uint32_t, std::string>, uint32_t>
      textFormats;  // (format, text style) -> index
  // The root of an embedded object's content by its link ("./Object 1"); an empty node when the
  // document has none of that name. Unset for a flat document, whose objects are inline.
  std::function<pugi::xml_node(const std::string& href)> objectDocument;
  size_t charts = 0;  // charts read so far

  // The index of a cell style's format in the workbook, added on first use.
  uint32_t FormatIndex(const std::string& styleName);
  // The index of a format with a text style's font properties on top, added on first use.
  uint32_t TextFormatIndex(uint32_t format, const std::string& textStyle);
};

// Reads a table:table element into sheet; throws FileError for what makes the file unusable.
void ReadTable(const pugi::xml_node& table, Sheet& sheet, ReadContext& ctx);

}  // namespace tabrix::excel::ods
