// Zip reading and writing in memory. Entries are read by inflating their data, found through the
// central directory, straight from the bytes; archives are written with the zip library's file
// functions over a memory stream.
#include "platform/excel/xlsx/zip_archive.h"

#include <libdeflate.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/zip_entry_name.h"
#include "platform/excel/xlsx/zip_memory_stream.h"

namespace tabrix::excel {
namespace {

constexpr uLong kEncryptedFlag = 1u << 0;
constexpr uLong kUtf8NameFlag = 1u << 11;
// 1980-01-02 00:00 as a DOS date and time: the same in every time zone.
constexpr uLong kFixedDosTime = ((0u << 9) | (1u << 5) | 2u) << 16;
// Version 2.0 of the format, made on MS-DOS (no Unix permissions in the attributes).
constexpr uLong kVersionMadeBy = 20;
// Level 1, the fastest: a graded workbook is written once and read back rarely.
constexpr int kDeflateLevel = 1;
constexpr size_t kMaxChunk = 1u << 30;  // the library reads and writes at most an int at once

std::string Lowercase(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return s;
}

FileError NotAZip(const std::string& why) {
  return FileError(FileErrorKind::kCorrupt, "not a readable zip archive: " + why);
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

ZipReader::ZipReader(std::string data, ZipLimits limits)
    : data_(std::move(data)), inflater_(libdeflate_alloc_decompressor(), libdeflate_free_decompressor), limits_(limits) {
  if (!inflater_) throw std::bad_alloc();
  ReadDirectory();
}

ZipReader::~ZipReader() = default;

// The entries' names and records, in archive order.
void ZipReader::ReadDirectory() {
  std::optional<ZipDirectory> directory = FindZipDirectory(data_);
  if (!directory) throw NotAZip("no intact end of central directory");
  directory_ = *directory;
  if (directory_.entries > limits_.maxEntries) {
    throw FileError(FileErrorKind::kTooLarge,
                    "the archive has too many entries (" + std::to_string(directory_.entries) + ")");
  }
  uint64_t position = directory_.firstRecord;
  for (uint64_t i = 0; i < directory_.entries; ++i) {
    std::optional<ZipDirectoryRecord> record = ReadZipRecord(data_, directory_, position);
    if (!record) throw NotAZip("damaged central directory record " + std::to_string(i + 1));
    position = record->next;
    auto decoded = DecodeEntryName(record->name, record->flags & kUtf8NameFlag);
    if (!decoded) throw NotAZip("entry name " + std::to_string(i + 1) + " is not valid UTF-8");
    byName_.emplace(Lowercase(*decoded), names_.size());
    names_.push_back(std::move(*decoded));
    records_.push_back(*record);
  }
}

const ZipDirectoryRecord* ZipReader::Find(const std::string& name) const {
  auto it = byName_.find(Lowercase(name));
  return it == byName_.end() ? nullptr : &records_[it->second];
}

bool ZipReader::Has(const std::string& name) const { return Find(name) != nullptr; }

std::string ZipReader::Read(const std::string& name) { return Read(name, false); }

std::string ZipReader::ReadStreamed(const std::string& name) { return Read(name, true); }

std::string ZipReader::Read(const std::string& name, bool streamed) {
  const ZipDirectoryRecord* entry = Find(name);
  if (!entry) throw FileError(FileErrorKind::kCorrupt, "missing part " + name);
  auto damaged = [&](const std::string& why) { return FileError(FileErrorKind::kCorrupt, "damaged part " + name + ": " + why); };
  const ZipDirectoryRecord& info = *entry;
  // The declared size is what is allocated and all the entry may expand to, so the limits hold
  // before a byte is inflated; data that would expand further is damaged.
  const uint64_t size = info.uncompressedSize;
  if (size > limits_.maxEntrySize || (!streamed && size > limits_.maxDocumentSize)) {
    throw FileError(FileErrorKind::kTooLarge, "part " + name + " expands past the size limit");
  }
  if (ExpandedBytes() + size > limits_.maxTotalSize) {
    throw FileError(FileErrorKind::kTooLarge, "the archive expands past the size limit");
  }
  if (ExpandedBytes() + size > limits_.memoryBudget) {
    throw FileError(FileErrorKind::kTooLarge, "part " + name + " expands past the size limit: the workbook needs more than its memory budget of " +
                                                  std::to_string(limits_.memoryBudget >> 20) + " MB");
  }
  if (info.flags & kEncryptedFlag) throw damaged("it is encrypted");
  if (info.method != 0 && info.method != Z_DEFLATED) {
    throw damaged("unknown compression method " + std::to_string(info.method));
  }
  // Deflate expands at most 1032 times (a run of 258 bytes from two bits): a larger declared
  // size is a lie, refused before it is allocated.
  if (info.method == Z_DEFLATED && size / 1032 > info.compressedSize + 1) {
    throw damaged("it declares " + std::to_string(size) + " bytes, more than its compressed data can hold");
  }
  const std::optional<uint64_t> dataStart = ZipDataStart(data_, directory_, info);
  if (!dataStart) throw damaged("its local header does not match the directory");
  const uint64_t start = *dataStart;
  if (start > data_.size() || info.compressedSize > data_.size() - start) throw damaged("the compressed data is cut short");
  const char* packed = data_.data() + start;
  std::string content(size_t(info.uncompressedSize), '\0');
  size_t produced = 0;
  if (info.method == 0) {
    produced = size_t(std::min<uint64_t>(info.compressedSize, info.uncompressedSize));
    if (info.compressedSize > info.uncompressedSize) throw damaged("it holds more than the " + std::to_string(info.uncompressedSize) + " bytes declared");
    std::memcpy(content.data(), packed, produced);
  } else {
    switch (libdeflate_deflate_decompress(inflater_.get(), packed, size_t(info.compressedSize), content.data(),
                                          content.size(), &produced)) {
      case LIBDEFLATE_SUCCESS: break;
      case LIBDEFLATE_INSUFFICIENT_SPACE:
        throw damaged("it holds more than the " + std::to_string(info.uncompressedSize) + " bytes declared");
      default: throw damaged("the compressed data is broken");
    }
  }
  if (produced != info.uncompressedSize) {
    throw damaged("it holds " + std::to_string(produced) + " bytes, not the " +
                  std::to_string(info.uncompressedSize) + " declared");
  }
  if (libdeflate_crc32(0, content.data(), content.size()) != info.crc) throw damaged("bad checksum");
  (streamed ? streamedRead_ : totalRead_) += size;
  return content;
}

void ZipWriter::Add(std::string name, std::string data) { entries_.emplace_back(std::move(name), std::move(data)); }

void ZipWriter::Prepend(std::string name, std::string data) {
  entries_.emplace_front(std::move(name), std::move(data));
}

void ZipWriter::AddStored(std::string name, std::string data) {
  stored_.insert(name);
  Add(std::move(name), std::move(data));
}

namespace {

using Compressor = std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)>;

// Deflates data whole with libdeflate, which at its fastest level beats zlib's fastest in both
// time and size; empty on failure.
std::string Deflate(libdeflate_compressor* compressor, const std::string& data) {
  std::string packed(libdeflate_deflate_compress_bound(compressor, data.size()), '\0');
  packed.resize(libdeflate_deflate_compress(compressor, data.data(), data.size(), packed.data(), packed.size()));
  return packed;
}

// Writes one entry, deflated here (unless stored) and handed to the library as raw data; false
// when either fails.
bool WriteEntry(zipFile archive, libdeflate_compressor* compressor, const std::string& name, const std::string& data,
                bool stored) {
  const std::string packed = stored ? data : Deflate(compressor, data);
  if (!stored && packed.empty()) return false;
  zip_fileinfo info{};
  info.dosDate = kFixedDosTime;
  int zip64 = data.size() >= 0xFFFFFFFFu || packed.size() >= 0xFFFFFFFFu ? 1 : 0;
  if (zipOpenNewFileInZip4_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, stored ? 0 : Z_DEFLATED,
                              stored ? 0 : kDeflateLevel, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                              kVersionMadeBy,
                              kUtf8NameFlag, zip64) != ZIP_OK) {
    return false;
  }
  bool ok = true;
  for (size_t at = 0; ok && at < packed.size(); at += kMaxChunk) {
    ok = zipWriteInFileInZip(archive, packed.data() + at, unsigned(std::min(kMaxChunk, packed.size() - at))) == ZIP_OK;
  }
  const uLong crc = libdeflate_crc32(0, data.data(), data.size());
  return zipCloseFileInZipRaw64(archive, data.size(), crc) == ZIP_OK && ok;
}

// Entries in the order added; one added again under the same name takes the first one's place.
std::vector<const std::pair<std::string, std::string>*> Unique(
    const std::deque<std::pair<std::string, std::string>>& entries) {
  std::vector<const std::pair<std::string, std::string>*> unique;
  std::unordered_map<std::string, size_t> slot;
  for (const auto& entry : entries) {
    auto [it, added] = slot.emplace(entry.first, unique.size());
    if (added) {
      unique.push_back(&entry);
    } else {
      unique[it->second] = &entry;
    }
  }
  return unique;
}

}  // namespace

std::string ZipWriter::Finish() {
  std::string bytes;
  ZipMemoryStream stream;
  stream.out = &bytes;
  zlib_filefunc64_def functions = ZipMemoryFileFunctions(&stream);
  // One compressor for all entries: setting one up costs more than deflating a small entry.
  Compressor compressor(libdeflate_alloc_compressor(kDeflateLevel), libdeflate_free_compressor);
  if (!compressor) throw std::bad_alloc();
  zipFile archive = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
  if (!archive) throw FileError(FileErrorKind::kIo, "cannot create the archive");
  for (const auto* entry : Unique(entries_)) {
    const std::string& name = entry->first;
    bool nameOk = name.size() <= 0xFFFF && name.find('\0') == std::string::npos && IsUtf8(name);
    if (!nameOk || !WriteEntry(archive, compressor.get(), name, entry->second, stored_.count(name) > 0)) {
      zipClose(archive, nullptr);
      throw FileError(FileErrorKind::kIo, "cannot add " + name);
    }
  }
  if (zipClose(archive, nullptr) != ZIP_OK) throw FileError(FileErrorKind::kIo, "cannot finish the archive");
  entries_.clear();
  stored_.clear();
  return bytes;
}

}  // namespace tabrix::excel
