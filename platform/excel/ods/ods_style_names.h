// The automatic styles a written OpenDocument spreadsheet needs, named as the tables are
// written: cell styles by format index, number styles by code, column and row styles by size.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/excel/model/workbook.h"
#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel::ods {

class StyleNames {
 public:
  explicit StyleNames(const Workbook& book) : book_(book) {}
  // "Default" for format 0, "ce<index>" for the others.
  std::string CellStyle(uint32_t format);
  std::string ColumnStyle(double points);
  std::string RowStyle(double points, bool custom);

  // The font faces of every font used.
  void WriteFontFaces(XmlWriter& xml);
  // The number styles and the Default cell style (office:styles).
  void WriteCommonStyles(XmlWriter& xml);
  // The column, row and cell styles (part of office:automatic-styles).
  void WriteAutomaticStyles(XmlWriter& xml);

 private:
  std::string NumberStyle(const std::string& code);
  void WriteCellStyle(XmlWriter& xml, const std::string& name, uint32_t format, bool common);

  const Workbook& book_;
  std::map<uint32_t, std::string> cells_;
  std::map<std::string, std::string> numbers_;                // code -> name
  std::map<std::string, std::string> columns_;                // width text -> name
  std::map<std::pair<std::string, bool>, std::string> rows_;  // (height text, custom) -> name
};

}  // namespace tabrix::excel::ods
