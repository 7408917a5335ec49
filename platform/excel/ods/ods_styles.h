// The cell styles of an OpenDocument spreadsheet (style:style of the table-cell family, with
// their parents and the family's default style) as the model's cell formats, and the other
// named styles (columns, rows, tables) for the readers that interpret them.
#pragma once

#include <map>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/excel/model/style.h"
#include "platform/excel/ods/ods_number_formats.h"

namespace tabrix::excel::ods {

class Styles {
 public:
  // Takes the font faces of an office:font-face-decls element.
  void AddFontFaces(const pugi::xml_node& decls);
  // Takes the styles among the children of office:styles or office:automatic-styles; the
  // document must stay alive while the styles are used.
  void Add(const pugi::xml_node& container);
  // The format of a cell style, its parents' and the default style's properties beneath its own.
  CellFormat CellFormatOf(const std::string& name) const;
  // A format with a cell style's own properties on top (its parents up to Default, not those).
  CellFormat WithCellStyle(CellFormat format, const std::string& name) const;
  // A format with the text properties of a text style (a span covering the whole cell) on top.
  CellFormat WithTextStyle(CellFormat format, const std::string& textStyle) const;
  // A style of a family by name; an empty node when there is none.
  pugi::xml_node Find(const std::string& name, std::string_view family) const;

 private:
  void Apply(const pugi::xml_node& style, CellFormat& format) const;
  void ApplyText(const pugi::xml_node& props, Font& font) const;

  std::map<std::string, std::string> fontFamilies_;  // font face name -> family
  std::map<std::string, pugi::xml_node> styles_;     // "family/name" -> style:style
  pugi::xml_node defaultCellStyle_;
  NumberStyles numbers_;
};

}  // namespace tabrix::excel::ods
