// Writing the records of a binary workbook stream: data longer than a record may hold goes
// on in CONTINUE records, and the shared string table splits its strings where the format
// says a continued string restates its character width.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/excel/xls/byte_cursor.h"

namespace tabrix::excel::xls {

inline constexpr size_t kMaxRecordData = 8224;

class BiffWriter {
 public:
  // Appends a record, continued in CONTINUE records when longer than a record may be.
  void Record(uint16_t type, std::string_view data);
  // Appends a record whose pieces were split by their writer (the first is the record's own).
  void Pieces(uint16_t type, const std::vector<std::string>& pieces);
  // Appends records written elsewhere (a substream).
  void Raw(std::string_view records) { out_.Bytes(records); }
  size_t Size() const { return out_.Size(); }
  void PatchU32(size_t pos, uint32_t v) { out_.PatchU32(pos, v); }
  std::string Take() { return out_.Take(); }

 private:
  ByteWriter out_;
};

// A record's data built in pieces that each fit a record, strings split as the SST needs.
class ContinuedData {
 public:
  ContinuedData() : pieces_(1) {}
  ContinuedData& U8(uint32_t v) { return Fixed(std::string(1, char(v & 0xFF))); }
  ContinuedData& U16(uint32_t v);
  ContinuedData& U32(uint32_t v);
  // A string with a 16-bit count and rich-text runs (character index, font record index).
  ContinuedData& String(const std::string& utf8,
                        const std::vector<std::pair<uint16_t, uint16_t>>& runs = {});
  const std::vector<std::string>& Pieces() const { return pieces_; }

 private:
  ContinuedData& Fixed(const std::string& bytes);  // kept within one piece
  size_t Room() const { return kMaxRecordData - pieces_.back().size(); }

  std::vector<std::string> pieces_;
};

// The bytes of a string with a 16-bit count (flags, then characters), narrow when it can be.
std::string UnicodeString16(const std::string& utf8);
// Whether UTF-16 text fits one byte per character.
bool FitsNarrow(const std::string& utf16);

}  // namespace tabrix::excel::xls
