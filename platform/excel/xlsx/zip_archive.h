// The zip layer of the xlsx codec: reading an archive held in memory with limits on
// the number of entries and on how far they may expand (a zip bomb fails instead of filling
// memory), and writing an archive with fixed timestamps so that equal content gives equal bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/excel/xlsx/zip_directory.h"

struct libdeflate_decompressor;

namespace tabrix::excel {

// Limits of reading a workbook archive, so that a small hostile file cannot take the memory.
// What the parts expand to and the cells read from them count against one memory budget;
// parts parsed into a document, which takes several times its text, have a size of their own.
struct ZipLimits {
  uint64_t maxEntrySize = UINT64_MAX;  // bytes one entry may expand to (beyond the budget)
  uint64_t maxTotalSize = UINT64_MAX;  // bytes all entries read may expand to together
  size_t maxEntries = 20000;
  size_t maxCells = size_t(1) << 24;  // cells of all sheets together: as many as one whole grid
  uint64_t maxFormulaText = 256ull << 20;  // bytes of formula text of all cells (a shared one counts once)
  uint64_t maxPreservedXml = 64ull << 20;  // bytes of XML elements kept without being understood
  // XML tags the parsed parts may hold together for each byte of the file (and at least
  // minTags): a parsed tag takes some 60 bytes, so this bounds the memory by the file's size.
  uint64_t tagsPerByte = 32;
  uint64_t minTags = 1u << 20;
  // Bytes one open may take: every entry's expanded bytes and kCellBytes for each cell.
  uint64_t memoryBudget = 3ull << 30;
  uint64_t maxDocumentSize = 128ull << 20;  // bytes an entry parsed into a document may expand to
};

// What the budget counts for a cell in the model.
constexpr uint64_t kCellBytes = 64;

class ZipReader {
 public:
  // Opens an archive from its bytes; throws FileError (kCorrupt, kTooLarge) when it is not a
  // readable zip or has too many entries.
  ZipReader(std::string data, ZipLimits limits);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const std::vector<std::string>& Names() const { return names_; }
  // Whether an entry of that name exists (part names compare without case).
  bool Has(const std::string& name) const;
  // The entry's expanded bytes; throws FileError when missing, damaged or past the limits.
  std::string Read(const std::string& name);
  // The same for an entry that is read without a document of it, which maxDocumentSize does
  // not limit.
  std::string ReadStreamed(const std::string& name);
  // Bytes of all entries read so far, against the memory budget.
  uint64_t ExpandedBytes() const { return totalRead_ + streamedRead_; }
  const ZipLimits& Limits() const { return limits_; }

 private:
  const ZipDirectoryRecord* Find(const std::string& name) const;
  std::string Read(const std::string& name, bool streamed);
  void ReadDirectory();

  std::string data_;
  std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater_;
  ZipDirectory directory_;
  ZipLimits limits_;
  uint64_t totalRead_ = 0;     // bytes of entries read with Read
  uint64_t streamedRead_ = 0;  // bytes of entries read with ReadStreamed
  std::vector<std::string> names_;
  std::vector<ZipDirectoryRecord> records_;          // by the index of names_; they point into data_
  std::unordered_map<std::string, size_t> byName_;  // ASCII-lowercased name to its first index
};

class ZipWriter {
 public:
  // Adds an entry; entries are written in the order added.
  void Add(std::string name, std::string data);
  // Adds an entry before all others (the content types come first in a package).
  void Prepend(std::string name, std::string data);
  // Adds an entry kept uncompressed (an OpenDocument package's mimetype, readable in place).
  void AddStored(std::string name, std::string data);
  // The finished archive's bytes; throws FileError(kIo) when an entry cannot be written (a name
  // that is not UTF-8 or too long for an archive). An entry added again under the same name
  // keeps the first one's place and takes the new data.
  std::string Finish();

 private:
  std::deque<std::pair<std::string, std::string>> entries_;
  std::unordered_set<std::string> stored_;
};

}  // namespace tabrix::excel
