// The one error kind of the workbook file codecs: why a workbook could not be opened or saved.
// Messages name the file's part and the problem so that a user can act on them.
#pragma once

#include <stdexcept>
#include <string>

namespace tabrix::excel {

enum class FileErrorKind {
  kIo,           // the file could not be read or written
  kUnsupported,  // a known format this build cannot open (legacy binary workbooks)
  kNotWorkbook,  // the content is not a workbook at all
  kCorrupt,      // a broken archive, a missing part, malformed XML, bad references
  kTooLarge,     // sizes past the limits (entries that expand too far, absurd dimensions)
};

const char* ToString(FileErrorKind kind);

class FileError : public std::runtime_error {
 public:
  FileError(FileErrorKind kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}
  FileErrorKind Kind() const { return kind_; }

 private:
  FileErrorKind kind_;
};

}  // namespace tabrix::excel
