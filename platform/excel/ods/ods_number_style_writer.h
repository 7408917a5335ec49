// Number format codes ("0.00", "#,##0.00;[RED]-#,##0.00", "yyyy\-mm\-dd", "[$¥-804]#,##0.00")
// written as OpenDocument number styles: one style per section, the first sections mapped from
// the last by the conditions of their place.
#pragma once

#include <string>

#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel::ods {

// Writes the number style of a code under name (and its sections under name + "P0", "P1").
void WriteNumberStyle(XmlWriter& xml, const std::string& name, const std::string& code);

}  // namespace tabrix::excel::ods
