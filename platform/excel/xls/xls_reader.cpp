// The xls reader: the container, the globals, then each sheet's substream.
#include "platform/excel/xls/xls_reader.h"

#include "platform/excel/xls/compound_file.h"
#include "platform/excel/xls/xls_read_state.h"
#include "platform/excel/xlsx/file_error.h"

namespace tabrix::excel {

// Finds the workbook stream in the container and reads the globals first, because they create the
// sheets and the styles and strings that each sheet's substream is then read against.
std::unique_ptr<Workbook> ReadXls(std::string_view bytes, size_t maxCells) {
  xls::CompoundFileReader container(bytes);
  const xls::CompoundStream* stream = container.Find("Workbook");
  // An older workbook under this name goes through the same version check, and so is reported by
  // its version.
  if (!stream) stream = container.Find("Book");
  if (!stream)
    throw FileError(FileErrorKind::kNotWorkbook, "the compound file holds no workbook stream");
  auto book = std::make_unique<Workbook>();
  xls::ReadState state(*book, maxCells);
  xls::ReadGlobals(stream->data, state);
  for (size_t i = 0; i < state.sheets.size(); ++i) {
    const xls::BoundSheet& s = state.sheets[i];
    if (s.offset >= stream->data.size()) {
      throw FileError(FileErrorKind::kCorrupt,
                      "sheet " + s.name + " starts past the end of the workbook stream");
    }
    // SheetAt(i) matches sheets[i] because the globals add one sheet per entry, in order, to an
    // empty book.
    xls::ReadSheetStream(stream->data, s.offset, state, book->SheetAt(i));
  }
  if (book->SheetCount() == 0)
    throw FileError(FileErrorKind::kCorrupt, "the workbook has no sheets");
  return book;
}

}  // namespace tabrix::excel
