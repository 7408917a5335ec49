// Little-endian reading and writing of the binary workbook format's fields. Reading past the
// end throws FileError(kCorrupt) naming what was being read, so a short record never reads
// out of bounds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/excel/xlsx/file_error.h"

namespace tabrix::excel::xls {

// Takes apart and builds the fields of binary records, integers byte by byte in little-endian
// order. ByteCursor's reads go through Take, which checks the length before it advances, so pos_
// stays within the data and Remaining cannot wrap below zero. The cursor keeps a view and the what
// pointer without copying, so both must outlive it. ByteWriter appends to a string it owns, and a
// value not known in advance can be written as a placeholder and patched later.
class ByteCursor {
 public:
  ByteCursor(std::string_view data, const char* what) : data_(data), what_(what) {}

  size_t Position() const { return pos_; }
  size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }
  std::string_view Data() const { return data_; }

  uint8_t U8() { return uint8_t(Take(1)[0]); }
  uint16_t U16() {
    std::string_view b = Take(2);
    // The uint8_t casts keep a byte of 0x80 or more from sign-extending into the upper bits.
    return uint16_t(uint8_t(b[0]) | uint8_t(b[1]) << 8);
  }
  uint32_t U32() {
    std::string_view b = Take(4);
    return uint32_t(uint8_t(b[0])) | uint32_t(uint8_t(b[1])) << 8 | uint32_t(uint8_t(b[2])) << 16 |
           uint32_t(uint8_t(b[3])) << 24;
  }
  int16_t I16() { return int16_t(U16()); }
  double F64() {
    std::string_view b = Take(8);
    double value;
    // Copying avoids a misaligned read, since a field may start at an odd offset.
    std::memcpy(&value, b.data(), 8);
    return value;
  }
  std::string_view Bytes(size_t count) { return Take(count); }
  void Skip(size_t count) { Take(count); }
  void Seek(size_t pos) {
    // The end itself is a valid position; only a later non-empty read fails there.
    if (pos > data_.size()) Fail();
    pos_ = pos;
  }

 private:
  std::string_view Take(size_t count) {
    if (count > Remaining()) Fail();
    std::string_view out = data_.substr(pos_, count);
    pos_ += count;
    return out;
  }
  [[noreturn]] void Fail() const {
    throw FileError(FileErrorKind::kCorrupt, std::string(what_) + " ends before its fields do");
  }

  std::string_view data_;
  const char* what_;
  size_t pos_ = 0;
};

// Appends little-endian fields to a byte string.
class ByteWriter {
 public:
  ByteWriter& U8(uint32_t v) {
    out_ += char(v & 0xFF);
    return *this;
  }
  ByteWriter& U16(uint32_t v) { return U8(v).U8(v >> 8); }
  ByteWriter& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  ByteWriter& F64(double v) {
    char b[8];
    std::memcpy(b, &v, 8);
    out_.append(b, 8);
    return *this;
  }
  ByteWriter& Bytes(std::string_view b) {
    out_.append(b);
    return *this;
  }
  ByteWriter& Zeros(size_t count) {
    out_.append(count, '\0');
    return *this;
  }
  size_t Size() const { return out_.size(); }
  // Overwrites a 16-bit field written earlier.
  void PatchU16(size_t pos, uint32_t v) {
    // Both bytes must already have been appended, as patching does not lengthen the buffer.
    out_[pos] = char(v & 0xFF);
    out_[pos + 1] = char((v >> 8) & 0xFF);
  }
  void PatchU32(size_t pos, uint32_t v) {
    PatchU16(pos, v & 0xFFFF);
    PatchU16(pos + 2, v >> 16);
  }
  const std::string& Str() const { return out_; }
  // Moves the buffer out, so the writer's contents are not to be relied on afterwards.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

}  // namespace tabrix::excel::xls
