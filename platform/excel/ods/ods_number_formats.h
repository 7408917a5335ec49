// The number styles of an OpenDocument spreadsheet (number:number-style, date-style,
// time-style, percentage-style, currency-style, boolean-style, text-style) as the model's
// number format codes: "0.00", "#,##0.00;[RED]-#,##0.00", "yyyy-mm-dd", "[$¥-804]#,##0.00".
#pragma once

#include <map>
#include <pugixml.hpp>
#include <string>

namespace tabrix::excel::ods {

class NumberStyles {
 public:
  // Takes the number styles among the children of a styles container; the document must stay
  // alive while codes are asked for.
  void Add(const pugi::xml_node& container);
  // The code of a named style; "General" for none or an unknown one.
  std::string CodeOf(const std::string& name) const;

 private:
  std::string SectionOf(const pugi::xml_node& style) const;
  std::map<std::string, pugi::xml_node> styles_;
};

}  // namespace tabrix::excel::ods
