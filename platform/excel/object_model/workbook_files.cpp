// Opening and saving workbook files for Workbooks.Open, Save, SaveAs and SaveCopyAs.
#include "platform/excel/object_model/workbook_files.h"

#include <cctype>

#include "platform/excel/object_model/cell_input.h"
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/workbook_file.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"

namespace tabrix::excel::om {
namespace {

// Translates module paths and FileFormat numbers into the Linux paths and formats the file codecs
// take, and turns their FileError into an error quoting the path the caller gave. Loading and
// storing resolve the path first, so a bad name fails before a file is touched. The path is
// converted to GBK because ModuleToLinuxPath expects the module's encoding.
std::string LinuxPathOf(const std::string& utf8Path) {
  std::string linux;
  if (utf8Path.empty() || !ModuleToLinuxPath(Utf8ToGbk(utf8Path), &linux)) {
    Fail("'" + utf8Path + "' is not a valid file name");
  }
  return linux;
}

long FileFormatOf(WorkbookFormat format) {
  switch (format) {
    case WorkbookFormat::kLegacyXls: return kXlExcel8;
    case WorkbookFormat::kOpenDocument: return kXlOpenDocumentSpreadsheet;
    case WorkbookFormat::kXlsx:
    case WorkbookFormat::kUnknown: break;
  }
  return kXlOpenXmlWorkbook;
}

// Any unlisted number would become xlsx here, so StoreWorkbook first has StorableLinuxPath refuse
// everything but 51, 56 and 60.
WorkbookFormat WorkbookFormatOf(long fileFormat) {
  if (fileFormat == kXlExcel8) return WorkbookFormat::kLegacyXls;
  if (fileFormat == kXlOpenDocumentSpreadsheet) return WorkbookFormat::kOpenDocument;
  return WorkbookFormat::kXlsx;
}

// Shared by StoreWorkbook and CheckStorable so that both refuse alike. The format is tested first,
// so its error wins when the path is bad too.
std::string StorableLinuxPath(const std::string& utf8Path, long fileFormat) {
  if (fileFormat != kXlOpenXmlWorkbook && fileFormat != kXlExcel8 && fileFormat != kXlOpenDocumentSpreadsheet) {
    Fail("'" + utf8Path + "' cannot be saved in file format " + std::to_string(fileFormat));
  }
  return LinuxPathOf(utf8Path);
}

}  // namespace

ModulePath SplitModulePath(const std::string& utf8Path) {
  // The last separator of either sort counts: "Z:/a\b.xls" gives "Z:/a" and "b.xls". A path ending
  // in a slash gives an empty name.
  size_t slash = utf8Path.find_last_of("\\/");
  if (slash == std::string::npos) return {"", utf8Path};
  return {utf8Path.substr(0, slash), utf8Path.substr(slash + 1)};
}

std::unique_ptr<Workbook> LoadWorkbook(const std::string& utf8Path, long* fileFormat) {
  std::string linux = LinuxPathOf(utf8Path);
  try {
    WorkbookFormat format = WorkbookFormat::kXlsx;
    std::unique_ptr<Workbook> book = OpenWorkbookFile(linux, {}, &format);
    // Written only after the file has opened; on failure the caller's variable keeps its value.
    if (fileFormat) *fileFormat = FileFormatOf(format);
    CalculateMissingValues(*book);
    return book;
  } catch (const FileError& e) {
    if (e.Kind() == FileErrorKind::kIo) {
      Fail("'" + utf8Path + "' could not be found or read. " + e.what());
    }
    Fail("'" + utf8Path + "' cannot be opened: " + e.what());
  }
}

void StoreWorkbook(const Workbook& book, const std::string& utf8Path, long fileFormat) {
  std::string linux = StorableLinuxPath(utf8Path, fileFormat);
  try {
    SaveWorkbookFile(book, linux, WorkbookFormatOf(fileFormat));
  } catch (const FileError& e) {
    Fail("'" + utf8Path + "' could not be saved: " + e.what());
  }
}

void CheckStorable(const std::string& utf8Path, long fileFormat) { StorableLinuxPath(utf8Path, fileFormat); }

bool SamePath(const std::string& a, const std::string& b) {
  // Swapping slashes and folding ASCII case never change the byte count, so paths of different
  // length cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] == '/' ? '\\' : a[i];
    char y = b[i] == '/' ? '\\' : b[i];
    // The casts matter for UTF-8 bytes above 127: where char is signed they are negative, which
    // tolower does not accept.
    if (std::tolower(static_cast<unsigned char>(x)) != std::tolower(static_cast<unsigned char>(y))) return false;
  }
  return true;
}

}  // namespace tabrix::excel::om
