// Workbook files as the object model names them: module paths ("Z:\home\ann\q.xls", GBK in
// the module, UTF-16 in automation) split into folder and name, mapped to Linux paths, read
// through the codec that the content calls for and written in the format asked for.
#pragma once

#include <memory>
#include <string>

#include "platform/excel/model/workbook.h"

namespace tabrix::excel::om {

struct ModulePath {
  std::string folder;  // UTF-8, without trailing '\'; empty when the path has no folder
  std::string name;    // UTF-8 file name
};

// Splits a UTF-8 module path at its last '\' (or '/').
ModulePath SplitModulePath(const std::string& utf8Path);
// The FileFormat values of the formats the application reads and writes.
inline constexpr long kXlOpenXmlWorkbook = 51;
inline constexpr long kXlExcel8 = 56;
inline constexpr long kXlOpenDocumentSpreadsheet = 60;

// Reads the workbook at a UTF-8 module path; raises the application's error naming the file
// when it does not exist or cannot be read. fileFormat, when given, receives the FileFormat
// of its content.
std::unique_ptr<Workbook> LoadWorkbook(const std::string& utf8Path, long* fileFormat = nullptr);
// Writes book to a UTF-8 module path in a FileFormat (51 xlsx, 56 xls, 60 OpenDocument: flat
// when the name ends in .fods); raises the
// application's error when it cannot or when the format is another.
void StoreWorkbook(const Workbook& book, const std::string& utf8Path, long fileFormat = kXlOpenXmlWorkbook);
// Raises the error StoreWorkbook would raise for the path and format, without writing.
void CheckStorable(const std::string& utf8Path, long fileFormat);
// Whether two UTF-8 module paths name the same file (ASCII case ignored, '/' as '\').
bool SamePath(const std::string& a, const std::string& b);

}  // namespace tabrix::excel::om
