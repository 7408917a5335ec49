// Reading a zip archive's central directory. All arithmetic on positions wraps as unsigned
// 64-bit numbers do, and every read is checked against the end of the bytes.
#include "platform/excel/xlsx/zip_directory.h"

#include <string.h>

#include <algorithm>

namespace tabrix::excel {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kRecordSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint64_t kSearchedBytes = 0xFFFF;  // the end record lies in the last 64 KiB
constexpr uint64_t kRecordSize = 46;
constexpr uint64_t kLocalHeaderSize = 30;
constexpr uint16_t kZip64Extra = 0x0001;
constexpr uint32_t kInZip64Extra = 0xFFFFFFFF;  // a 32-bit field whose value is in the zip64 extra field
constexpr uint16_t kDataDescriptorFlag = 1u << 3;

// Little-endian fields read one after another from a position, byte by byte. A field that
// runs past the end of the bytes is not an error: each missing byte repeats the field's last
// byte read (0 when none was), which keeps archives opening exactly as they always have. What
// fails the reader is a position past the end or a name cut short.
class FieldReader {
 public:
  FieldReader(std::string_view data, uint64_t at) : data_(data), at_(at), ok_(at <= data.size()) {}

  uint64_t Read(int bytes) {
    if (!ok_) return 0;
    uint64_t value = 0;
    uint64_t last = 0;
    for (int i = 0; i < bytes; ++i) {
      if (at_ < data_.size()) last = static_cast<unsigned char>(data_[size_t(at_++)]);
      value |= last << (8 * i);
    }
    return value;
  }
  uint16_t U16() { return uint16_t(Read(2)); }
  uint32_t U32() { return uint32_t(Read(4)); }
  uint64_t U64() { return Read(8); }
  // Bytes that must all be there.
  std::string_view Bytes(uint64_t count) {
    if (!ok_ || data_.size() - at_ < count) {
      ok_ = false;
      return {};
    }
    std::string_view bytes = data_.substr(size_t(at_), size_t(count));
    at_ += count;
    return bytes;
  }
  // Moves on by count bytes, which must not pass the end.
  void Seek(uint64_t count) {
    if (!ok_ || data_.size() - at_ < count) ok_ = false;
    else at_ += count;
  }
  bool Ok() const { return ok_; }

 private:
  std::string_view data_;
  uint64_t at_;
  bool ok_;
};

// The last position in the final 64 KiB where signature starts; 0 when there is none (a
// signature at the very start does not count: an archive has something before its end).
uint64_t FindSignature(std::string_view data, uint32_t signature) {
  const uint64_t size = data.size();
  if (size < 5) return 0;
  const uint64_t lowest = size - std::min(kSearchedBytes, size);
  const int first = int(signature & 0xFF);
  // From the end back, by the signature's first byte.
  for (uint64_t stop = size - 3; stop > lowest;) {
    const void* hit = memrchr(data.data() + lowest, first, size_t(stop - lowest));
    if (!hit) return 0;
    const uint64_t at = uint64_t(static_cast<const char*>(hit) - data.data());
    if (FieldReader(data, at).U32() == signature) return at;
    stop = at;
  }
  return 0;
}

// The position of the zip64 end record that a locator points to; 0 when there is none.
uint64_t FindZip64End(std::string_view data) {
  const uint64_t locator = FindSignature(data, kZip64LocatorSignature);
  if (locator == 0) return 0;
  FieldReader in(data, locator + 4);
  const uint32_t disk = in.U32();
  const uint64_t end = in.U64();
  const uint32_t disks = in.U32();
  if (disk != 0 || disks != 1) return 0;
  FieldReader record(data, end);
  return record.U32() == kZip64EndSignature && record.Ok() ? end : 0;
}

}  // namespace

std::optional<ZipDirectory> FindZipDirectory(std::string_view data) {
  uint64_t end = FindZip64End(data);
  uint64_t disk = 0, directoryDisk = 0, entries = 0, allEntries = 0, size = 0, offset = 0;
  bool ok = false;
  if (end != 0) {
    FieldReader in(data, end + 4);
    in.U64();  // the record's size
    in.U32();  // the versions
    disk = in.U32();
    directoryDisk = in.U32();
    entries = in.U64();
    allEntries = in.U64();
    size = in.U64();
    offset = in.U64();
    ok = in.Ok();
  } else {
    end = FindSignature(data, kEndSignature);
    if (end == 0) return std::nullopt;
    FieldReader in(data, end + 4);
    disk = in.U16();
    directoryDisk = in.U16();
    entries = in.U16();
    allEntries = in.U16();
    size = in.U32();
    offset = in.U32();
    in.U16();  // the comment's length
    ok = in.Ok();
  }
  // One disk only, and the directory ends where the end record starts or before.
  if (!ok || allEntries != entries || disk != 0 || directoryDisk != 0 || end < offset + size) return std::nullopt;
  return ZipDirectory{offset, entries, end - (offset + size)};
}

std::optional<ZipDirectoryRecord> ReadZipRecord(std::string_view data, const ZipDirectory& directory, uint64_t position) {
  FieldReader in(data, position + directory.shift);
  if (in.U32() != kRecordSignature) return std::nullopt;
  ZipDirectoryRecord record;
  in.U32();  // the versions
  record.flags = in.U16();
  record.method = in.U16();
  in.U32();  // the time
  record.crc = in.U32();
  record.compressedSize = in.U32();
  record.uncompressedSize = in.U32();
  const uint16_t nameSize = in.U16();
  const uint16_t extraSize = in.U16();
  const uint16_t commentSize = in.U16();
  in.U64();  // the disk, the attributes
  record.localHeader = in.U32();
  record.name = in.Bytes(nameSize);
  // The zip64 field holds, in this order, whichever of the sizes and the local header's position
  // are too large for their own fields. Each field's header is read where the one before ends.
  for (uint64_t read = 0; read < extraSize && in.Ok(); ) {
    const uint16_t id = in.U16();
    const uint16_t size = in.U16();
    if (id == kZip64Extra) {
      if (record.uncompressedSize == kInZip64Extra) record.uncompressedSize = in.U64();
      if (record.compressedSize == kInZip64Extra) record.compressedSize = in.U64();
      if (record.localHeader == kInZip64Extra) record.localHeader = in.U64();
    } else {
      in.Seek(size);
    }
    read += 4u + size;
  }
  if (!in.Ok()) return std::nullopt;
  record.next = position + kRecordSize + nameSize + extraSize + commentSize;
  return record;
}

std::optional<uint64_t> ZipDataStart(std::string_view data, const ZipDirectory& directory, const ZipDirectoryRecord& record) {
  const uint64_t header = record.localHeader + directory.shift;
  FieldReader in(data, header);
  const uint32_t signature = in.U32();
  in.U16();  // the version
  const uint16_t flags = in.U16();
  const uint16_t method = in.U16();
  in.U32();  // the time
  const uint32_t crc = in.U32();
  const uint32_t compressedSize = in.U32();
  const uint32_t uncompressedSize = in.U32();
  const uint16_t nameSize = in.U16();
  const uint16_t extraSize = in.U16();
  if (!in.Ok() || signature != kLocalSignature || method != record.method || nameSize != record.name.size()) {
    return std::nullopt;
  }
  if (!(flags & kDataDescriptorFlag)) {
    // A size of all ones stands for one in the local zip64 field, which is not compared.
    auto differs = [](uint32_t local, uint64_t central) { return local != kInZip64Extra && local != central; };
    if (crc != record.crc || differs(compressedSize, record.compressedSize) ||
        differs(uncompressedSize, record.uncompressedSize)) {
      return std::nullopt;
    }
  }
  return header + kLocalHeaderSize + nameSize + extraSize;
}

}  // namespace tabrix::excel
