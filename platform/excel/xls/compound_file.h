// The compound file container of legacy binary workbooks: a little file system of sectors in
// one file (a header, the sector allocation table and its extension list, a mini stream with
// its own table for small streams, and a directory of storages and streams).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::excel::xls {

struct CompoundStream {
  std::string name;  // UTF-8
  std::string data;
};

// Reads the streams at the top of a compound file. Every chain is checked: a sector past the
// end of the file, a loop, a stream longer than its chain or a broken directory throws
// FileError(kCorrupt), so no input makes it read out of bounds or run forever.
class CompoundFileReader {
 public:
  explicit CompoundFileReader(std::string_view bytes);

  // The streams directly inside the root storage, in directory order.
  const std::vector<CompoundStream>& Streams() const { return streams_; }
  // The stream of that name (ASCII case ignored); nullptr when there is none.
  const CompoundStream* Find(std::string_view name) const;

 private:
  struct Entry;

  void ReadHeader();
  void ReadFat();
  std::vector<Entry> ReadDirectory();
  std::string ReadChain(uint32_t start, uint64_t size, bool mini) const;
  void CollectStreams(const std::vector<Entry>& entries);

  std::string_view bytes_;
  uint32_t sectorShift_ = 9;
  uint32_t miniShift_ = 6;
  uint32_t miniCutoff_ = 4096;
  uint32_t fatSectors_ = 0, firstDirectory_ = 0, firstMiniFat_ = 0, miniFatSectors_ = 0;
  uint32_t firstDifat_ = 0, difatSectors_ = 0;
  std::vector<uint32_t> fat_, miniFat_;
  std::string miniStream_;
  std::vector<CompoundStream> streams_;
};

// The bytes of a compound file (512-byte sectors) holding the streams in its root storage.
std::string WriteCompoundFile(const std::vector<CompoundStream>& streams);

}  // namespace tabrix::excel::xls
