// Format detection, and reading and writing workbook files on the file system.
#include "platform/excel/xlsx/workbook_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/excel/ods/ods_reader.h"
#include "platform/excel/ods/ods_writer.h"
#include "platform/excel/xls/xls_reader.h"
#include "platform/excel/xls/xls_writer.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/xlsx_reader.h"
#include "platform/excel/xlsx/xlsx_writer.h"

namespace tabrix::excel {
namespace {

// Opening reads the whole file into memory, picks a reader from the leading bytes and puts the
// path in front of a reader's error. Saving goes the other way: the book is turned into bytes
// first, and these reach the target through a temporary file and a rename. The caller's format
// picks the writer, and the name matters only for the form of an OpenDocument file.
constexpr std::string_view kZipMagic("PK\x03\x04", 4);
constexpr std::string_view kEmptyZipMagic("PK\x05\x06", 4);
constexpr std::string_view kCompoundFileMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

std::string SystemMessage() { return std::strerror(errno); }

// Ignores case, so "Book.FODS" matches; a path under five characters leaves the tail empty and
// gives false.
bool EndsWithFlatExtension(const std::string& path) {
  std::string tail = path.size() >= 5 ? path.substr(path.size() - 5) : "";
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".fods";
}

std::string WorkbookBytes(const Workbook& book, const std::string& path, WorkbookFormat format) {
  switch (format) {
    case WorkbookFormat::kLegacyXls: return WriteXls(book);
    case WorkbookFormat::kOpenDocument:
      return WriteOpenDocument(book, EndsWithFlatExtension(path) ? OpenDocumentForm::kFlat : OpenDocumentForm::kPackage);
    // An unknown format is written as xlsx.
    case WorkbookFormat::kXlsx:
    case WorkbookFormat::kUnknown: break;
  }
  return WriteXlsx(book);
}

}  // namespace

WorkbookFormat DetectFormat(std::string_view head) {
  // Asked before the zip test because an OpenDocument package is a zip too and would pass for
  // xlsx.
  if (LooksLikeOpenDocument(head)) return WorkbookFormat::kOpenDocument;
  if (head.starts_with(kZipMagic) || head.starts_with(kEmptyZipMagic)) return WorkbookFormat::kXlsx;
  if (head.starts_with(kCompoundFileMagic)) return WorkbookFormat::kLegacyXls;
  return WorkbookFormat::kUnknown;
}

std::unique_ptr<Workbook> OpenWorkbookBytes(std::string bytes, const ZipLimits& limits) {
  switch (DetectFormat(bytes)) {
    case WorkbookFormat::kXlsx: return ReadXlsx(std::move(bytes), limits);
    case WorkbookFormat::kLegacyXls: return ReadXls(bytes, limits.maxCells);
    case WorkbookFormat::kOpenDocument: return ReadOpenDocument(std::move(bytes), limits);
    case WorkbookFormat::kUnknown: break;
  }
  throw FileError(FileErrorKind::kNotWorkbook, "the file is not a workbook (neither xlsx nor xls content)");
}

std::unique_ptr<Workbook> OpenWorkbookFile(const std::string& path, const ZipLimits& limits, WorkbookFormat* format) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(FileErrorKind::kIo, "cannot open " + path + ": " + SystemMessage());
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  // A failed tellg gives -1, which the cast below would turn into a huge size and report as too
  // large.
  if (size < 0) throw FileError(FileErrorKind::kIo, "cannot read " + path);
  if (uint64_t(size) > kMaxWorkbookFileSize) throw FileError(FileErrorKind::kTooLarge, path + " is too large for a workbook");
  in.seekg(0);
  std::string bytes(size_t(size), '\0');
  if (!in.read(bytes.data(), size)) throw FileError(FileErrorKind::kIo, "cannot read " + path + ": " + SystemMessage());
  // Set before the bytes are moved away, and before parsing, so the caller learns the format even
  // when the open throws.
  if (format) *format = DetectFormat(bytes);
  try {
    return OpenWorkbookBytes(std::move(bytes), limits);
  } catch (const FileError& e) {
    throw FileError(e.Kind(), path + ": " + e.what());
  }
}

void SaveWorkbookFile(const Workbook& book, const std::string& path, WorkbookFormat format) {
  std::string bytes = WorkbookBytes(book, path, format);
  // In the target's directory because rename cannot cross file systems; mkstemp replaces the X's
  // in place, so temp then holds the real name.
  std::string temp = path + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) throw FileError(FileErrorKind::kIo, "cannot write " + path + ": " + SystemMessage());
  size_t written = 0;
  while (written < bytes.size()) {
    // One write may take only part of the bytes, so the loop goes on from the count written so
    // far.
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Taken before close and remove, which may change errno.
      std::string message = SystemMessage();
      ::close(fd);
      std::remove(temp.c_str());
      throw FileError(FileErrorKind::kIo, "cannot write " + path + ": " + message);
    }
    written += size_t(n);
  }
  // A file made by mkstemp is private to its owner; a saved workbook gets the usual mode.
  mode_t mask = umask(0);
  // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives mode
  // 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  // A write error may show up only at close, and then the rename is not tried.
  if (::close(fd) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::string message = SystemMessage();
    std::remove(temp.c_str());
    throw FileError(FileErrorKind::kIo, "cannot write " + path + ": " + message);
  }
}

}  // namespace tabrix::excel
