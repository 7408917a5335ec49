// Zip reading and writing on libzip, in memory.
#include "platform/excel/xlsx/zip_archive.h"

#include <zip.h>

#include <memory>

#include "platform/excel/xlsx/file_error.h"

namespace tabrix::excel {
namespace {

// 1980-01-02 00:00 UTC: the DOS epoch plus a day, so that no time zone turns it before 1980.
constexpr time_t kFixedTime = 315619200;

std::string ZipMessage(zip_error_t* error) {
  std::string message = zip_error_strerror(error);
  zip_error_fini(error);
  return message;
}

}  // namespace

const char* ToString(FileErrorKind kind) {
  switch (kind) {
    case FileErrorKind::kIo: return "i/o error";
    case FileErrorKind::kUnsupported: return "unsupported format";
    case FileErrorKind::kNotWorkbook: return "not a workbook";
    case FileErrorKind::kCorrupt: return "corrupt workbook";
    case FileErrorKind::kTooLarge: return "workbook too large";
  }
  return "error";
}

ZipReader::ZipReader(std::string data, ZipLimits limits) : data_(std::move(data)), limits_(limits) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(data_.data(), data_.size(), 0, &error);
  if (!source) throw FileError(FileErrorKind::kCorrupt, "cannot read the archive: " + ZipMessage(&error));
  archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive_) {
    zip_source_free(source);
    throw FileError(FileErrorKind::kCorrupt, "not a readable zip archive: " + ZipMessage(&error));
  }
  zip_error_fini(&error);
  zip_int64_t count = zip_get_num_entries(archive_, 0);
  if (count < 0 || uint64_t(count) > limits_.maxEntries) {
    zip_discard(archive_);
    archive_ = nullptr;
    throw FileError(FileErrorKind::kTooLarge, "the archive has too many entries (" + std::to_string(count) + ")");
  }
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    names_.emplace_back(name ? name : "");
  }
}

ZipReader::~ZipReader() {
  if (archive_) zip_discard(archive_);
}

bool ZipReader::Has(const std::string& name) const {
  return zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE) >= 0;
}

std::string ZipReader::Read(const std::string& name) {
  zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) throw FileError(FileErrorKind::kCorrupt, "missing part " + name);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, zip_uint64_t(index), 0, &stat) != 0) {
    throw FileError(FileErrorKind::kCorrupt, "cannot read part " + name);
  }
  auto tooLarge = [&] {
    return FileError(FileErrorKind::kTooLarge, "part " + name + " expands past the size limit");
  };
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limits_.maxEntrySize) throw tooLarge();
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive_, zip_uint64_t(index), 0),
                                                         zip_fclose);
  if (!file) throw FileError(FileErrorKind::kCorrupt, "cannot open part " + name + ": " + zip_strerror(archive_));
  std::string content;
  if (stat.valid & ZIP_STAT_SIZE) content.reserve(size_t(stat.size));
  char buffer[65536];
  for (;;) {
    zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      throw FileError(FileErrorKind::kCorrupt,
                      "damaged part " + name + ": " + zip_file_strerror(file.get()));
    }
    if (got == 0) break;
    // The declared size may lie, so count what really comes out.
    totalRead_ += uint64_t(got);
    if (content.size() + size_t(got) > limits_.maxEntrySize) throw tooLarge();
    if (totalRead_ > limits_.maxTotalSize) {
      throw FileError(FileErrorKind::kTooLarge, "the archive expands past the size limit");
    }
    content.append(buffer, size_t(got));
  }
  return content;
}

void ZipWriter::Add(std::string name, std::string data) { entries_.emplace_back(std::move(name), std::move(data)); }

void ZipWriter::Prepend(std::string name, std::string data) {
  entries_.emplace_front(std::move(name), std::move(data));
}

std::string ZipWriter::Finish() {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!target) throw FileError(FileErrorKind::kIo, "cannot create the archive: " + ZipMessage(&error));
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(target);
    throw FileError(FileErrorKind::kIo, "cannot create the archive: " + ZipMessage(&error));
  }
  zip_error_fini(&error);
  zip_source_keep(target);
  auto fail = [&](const std::string& what) {
    std::string message = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(target);
    return FileError(FileErrorKind::kIo, message);
  };
  for (const auto& [name, data] : entries_) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (!source) throw fail("cannot add " + name);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      throw fail("cannot add " + name);
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
    zip_file_set_mtime(archive, zip_uint64_t(index), kFixedTime, 0);
  }
  if (zip_close(archive) != 0) throw fail("cannot finish the archive");
  std::string bytes;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(target, &stat) != 0 || zip_source_open(target) != 0) {
    zip_source_free(target);
    throw FileError(FileErrorKind::kIo, "cannot read the finished archive");
  }
  bytes.resize(size_t(stat.size));
  zip_int64_t got = zip_source_read(target, bytes.data(), bytes.size());
  zip_source_close(target);
  zip_source_free(target);
  if (got < 0 || uint64_t(got) != stat.size) throw FileError(FileErrorKind::kIo, "cannot read the finished archive");
  entries_.clear();
  return bytes;
}

}  // namespace tabrix::excel
