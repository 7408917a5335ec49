// The central directory of a zip archive held in memory, read straight from its bytes: the end
// record (or its zip64 form) found in the archive's last 64 KiB, then one record per entry, and
// an entry's local header checked against its record before its data is read. Archives with
// bytes before them (a self-extracting stub) are read as the end record places them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tabrix::excel {

// What the directory says of one entry.
struct ZipDirectoryRecord {
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint64_t compressedSize = 0;
  uint64_t uncompressedSize = 0;
  uint64_t localHeader = 0;  // where the entry's local header lies, from the archive's start
  std::string_view name;     // the name's bytes, as the record holds them
  uint64_t next = 0;         // where the next record would lie
};

// Where the directory is: the first record's position and the count of its records.
struct ZipDirectory {
  uint64_t firstRecord = 0;
  uint64_t entries = 0;
  uint64_t shift = 0;  // bytes before the archive proper: record positions are counted without them
};

// The directory of the archive in data; nullopt when there is no intact end record.
std::optional<ZipDirectory> FindZipDirectory(std::string_view data);

// The record at position (as ZipDirectory counts it); nullopt when it is damaged or cut short.
std::optional<ZipDirectoryRecord> ReadZipRecord(std::string_view data, const ZipDirectory& directory, uint64_t position);

// Where the data of the entry starts, when its local header agrees with its record (signature,
// method, name length, and checksum and sizes unless they follow the data); nullopt otherwise.
std::optional<uint64_t> ZipDataStart(std::string_view data, const ZipDirectory& directory, const ZipDirectoryRecord& record);

}  // namespace tabrix::excel
