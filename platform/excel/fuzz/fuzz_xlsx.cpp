// Fuzz target of the xlsx reader. Input that starts with '<' is taken as a worksheet part and
// packed into a minimal workbook, so that mutations reach the XML readers instead of failing
// the archive's checksums; anything else is read as a whole file. Small limits keep runs
// short. Any outcome but a workbook or a FileError (a crash, a hang, another exception) is a
// finding; what was read must also save and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/xlsx_reader.h"
#include "platform/excel/xlsx/xlsx_writer.h"
#include "platform/excel/xlsx/zip_archive.h"

namespace {

std::string PackWorksheet(const std::string& sheet) {
  tabrix::excel::ZipWriter zip;
  zip.Add("[Content_Types].xml",
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>");
  zip.Add("_rels/.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"xl/workbook.xml\"/></Relationships>");
  zip.Add("xl/workbook.xml",
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
          "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets><definedNames><definedName name=\"_xlnm.Print_Area\" "
          "localSheetId=\"0\">S!$A$1:$B$2</definedName></definedNames></workbook>");
  zip.Add("xl/_rels/workbook.xml.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
          "Target=\"worksheets/sheet1.xml\"/></Relationships>");
  zip.Add("xl/worksheets/sheet1.xml", sheet);
  return zip.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tabrix::excel::ZipLimits limits;
  limits.maxEntrySize = 8u << 20;
  limits.maxTotalSize = 32u << 20;
  limits.maxEntries = 2000;
  limits.maxCells = 200000;
  // Room for shapes that amplify (long shared formulas, masses of empty or unknown elements)
  // up to what the entry limit lets in, so that the budgets are exercised, not only refused.
  limits.maxFormulaText = 16u << 20;
  limits.maxPreservedXml = 16u << 20;
  limits.minTags = 4u << 20;
  std::string input(reinterpret_cast<const char*>(data), size);
  try {
    if (!input.empty() && input[0] == '<') input = PackWorksheet(input);
    auto book = tabrix::excel::ReadXlsx(std::move(input), limits);
    tabrix::excel::ReadXlsx(tabrix::excel::WriteXlsx(*book), limits);
  } catch (const tabrix::excel::FileError&) {
  }
  return 0;
}
