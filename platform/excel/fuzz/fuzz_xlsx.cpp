// Fuzz target: feeds arbitrary bytes to the xlsx reader with small limits. Any outcome but a
// workbook or a FileError (a crash, a hang, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/xlsx_reader.h"
#include "platform/excel/xlsx/xlsx_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tabrix::excel::ZipLimits limits;
  limits.maxEntrySize = 8u << 20;
  limits.maxTotalSize = 32u << 20;
  limits.maxEntries = 2000;
  try {
    auto book = tabrix::excel::ReadXlsx(std::string(reinterpret_cast<const char*>(data), size), limits);
    // What was read must also be writable and read back.
    tabrix::excel::ReadXlsx(tabrix::excel::WriteXlsx(*book), limits);
  } catch (const tabrix::excel::FileError&) {
  }
  return 0;
}
