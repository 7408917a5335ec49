// Fuzz target of the OpenDocument reader. Input that starts with '<' is read as a flat
// document, so that mutations reach the XML readers; anything else as a package. Small limits
// keep runs short. Any outcome but a workbook or a FileError (a crash, a hang, another
// exception) is a finding; what was read must also save as xlsx and as OpenDocument and read
// back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/excel/ods/ods_reader.h"
#include "platform/excel/ods/ods_writer.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/xlsx_reader.h"
#include "platform/excel/xlsx/xlsx_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tabrix::excel::ZipLimits limits;
  limits.maxEntrySize = 8u << 20;
  limits.maxTotalSize = 32u << 20;
  limits.maxEntries = 2000;
  limits.maxCells = 200000;
  std::string input(reinterpret_cast<const char*>(data), size);
  try {
    auto book = tabrix::excel::ReadOpenDocument(std::move(input), limits);
    tabrix::excel::ReadXlsx(tabrix::excel::WriteXlsx(*book), limits);
    tabrix::excel::ReadOpenDocument(tabrix::excel::WriteOpenDocument(*book), limits);
  } catch (const tabrix::excel::FileError&) {
  }
  return 0;
}
