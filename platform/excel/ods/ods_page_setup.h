// Page styles of an OpenDocument spreadsheet (style:page-layout and the style:master-page that
// names it, with its header and footer) as the model's page setup of a sheet.
#pragma once

#include <map>
#include <pugixml.hpp>
#include <string>

#include "platform/excel/model/page_setup.h"

namespace tabrix::excel::ods {

class PageStyles {
 public:
  // Takes the page layouts and master pages among the children of a container; the document
  // must stay alive while setups are asked for.
  void Add(const pugi::xml_node& container);
  // The setup of a master page; the defaults of an A4 portrait page when it is unknown.
  PageSetup SetupOf(const std::string& masterPage) const;

 private:
  std::map<std::string, pugi::xml_node> layouts_;
  std::map<std::string, pugi::xml_node> masters_;
};

// The text of a header or footer (style:header, style:footer) with the &L, &C, &R sections and
// field codes of the model; empty when it is not shown.
std::string HeaderFooterText(const pugi::xml_node& node);

}  // namespace tabrix::excel::ods
