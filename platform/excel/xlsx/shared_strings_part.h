// The shared strings part (xl/sharedStrings.xml): the table of cell texts, plain or rich.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/excel/model/cell.h"
#include "platform/excel/xlsx/colour_resolver.h"

namespace tabrix::excel {

struct SharedString {
  std::string text;
  std::vector<RichRun> runs;  // empty for plain text
};

// Reads the table; runFont is the base of the fonts of rich-text runs.
std::vector<SharedString> ReadSharedStrings(std::string xml, const ColourResolver& colours, const Font& runFont);
// The text and runs of an <si> or <is> element (also used for inline strings).
SharedString ReadStringItem(const pugi::xml_node& item, const ColourResolver& colours, const Font& runFont);
// Undoes the _xHHHH_ escapes the format uses for characters XML cannot carry.
std::string DecodeEscapes(const std::string& text);
// Writes control characters (other than tab and line feed) as _xHHHH_, and protects text that
// looks like an escape, so that DecodeEscapes gives the text back unchanged.
std::string EncodeEscapes(const std::string& text);

class SharedStringsBuilder {
 public:
  // Index of the string in the table, adding it the first time it is seen.
  uint32_t Add(const CellValue& value);
  bool Empty() const { return items_.empty(); }
  std::string Write() const;

 private:
  std::vector<const CellValue*> items_;
  std::unordered_map<std::string, uint32_t> plain_;
  uint32_t references_ = 0;
};

}  // namespace tabrix::excel
