// A sheet's page setup written as an OpenDocument page layout and the master page that names it,
// with the header and footer regions.
#pragma once

#include <string>

#include "platform/excel/model/page_setup.h"
#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel::ods {

// A style:page-layout element of that name.
void WritePageLayout(XmlWriter& xml, const std::string& name, const PageSetup& setup);
// A style:master-page element of that name using the named layout.
void WriteMasterPage(XmlWriter& xml, const std::string& name, const std::string& layout,
                     const PageSetup& setup);

}  // namespace tabrix::excel::ods
