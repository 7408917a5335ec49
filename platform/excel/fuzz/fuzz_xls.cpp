// Fuzz target of the xls reader. Input that is not a compound file is taken as a workbook
// stream and packed into one, so that mutations reach the record readers instead of failing
// the container's checks; a compound file is read as it is. Any outcome but a workbook or a
// FileError (a crash, a hang, another exception) is a finding; what was read must also save
// and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/excel/xls/compound_file.h"
#include "platform/excel/xls/xls_reader.h"
#include "platform/excel/xls/xls_writer.h"
#include "platform/excel/xlsx/file_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kMaxCells = 200000;
  std::string input(reinterpret_cast<const char*>(data), size);
  try {
    if (!input.starts_with("\xD0\xCF\x11\xE0"))
      input = tabrix::excel::xls::WriteCompoundFile({{"Workbook", input}});
    auto book = tabrix::excel::ReadXls(input, kMaxCells);
    tabrix::excel::ReadXls(tabrix::excel::WriteXls(*book), kMaxCells);
  } catch (const tabrix::excel::FileError&) {
  }
  return 0;
}
