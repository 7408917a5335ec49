// Record framing for writing binary workbook streams.
#include "platform/excel/xls/biff_writer.h"

#include "platform/excel/xls/biff_record.h"
#include "platform/excel/xls/utf16.h"

namespace tabrix::excel::xls {

// Frames data as records of type, length and bytes, with no more than kMaxRecordData in each one
// that Record writes. Record cuts its data without regard to fields: 10000 bytes become 8224 and a
// CONTINUE of 1776. ContinuedData picks its own breaks, so that numbers stay whole and strings
// resume properly, and its pieces have the shape BiffWriter::Pieces writes out uncut.
void BiffWriter::Record(uint16_t type, std::string_view data) {
  size_t first = std::min(data.size(), kMaxRecordData);
  out_.U16(type).U16(uint32_t(first)).Bytes(data.substr(0, first));
  for (size_t pos = first; pos < data.size(); pos += kMaxRecordData) {
    size_t size = std::min(data.size() - pos, kMaxRecordData);
    out_.U16(rt::kContinue).U16(uint32_t(size)).Bytes(data.substr(pos, size));
  }
}

void BiffWriter::Pieces(uint16_t type, const std::vector<std::string>& pieces) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    // An empty first piece is still written, because its header carries the record's type; a later
    // empty piece would only add an empty CONTINUE.
    if (i > 0 && pieces[i].empty()) continue;
    out_.U16(i == 0 ? type : rt::kContinue).U16(uint32_t(pieces[i].size())).Bytes(pieces[i]);
  }
}

ContinuedData& ContinuedData::Fixed(const std::string& bytes) {
  // A field that does not fit whole moves to a new piece: with 3 bytes of room, a U32 starts the
  // next one.
  if (Room() < bytes.size()) pieces_.emplace_back();
  pieces_.back() += bytes;
  return *this;
}

ContinuedData& ContinuedData::U16(uint32_t v) {
  ByteWriter b;
  b.U16(v);
  return Fixed(b.Take());
}

ContinuedData& ContinuedData::U32(uint32_t v) {
  ByteWriter b;
  b.U32(v);
  return Fixed(b.Take());
}

ContinuedData& ContinuedData::String(const std::string& utf8,
                                     const std::vector<std::pair<uint16_t, uint16_t>>& runs) {
  std::string utf16 = Utf16FromUtf8(utf8);
  size_t count = std::min<size_t>(utf16.size() / 2, 0xFFFF);
  bool narrow = FitsNarrow(utf16);
  ByteWriter head;
  head.U16(uint32_t(count)).U8((narrow ? 0 : 1) | (runs.empty() ? 0 : 0x08));
  if (!runs.empty()) head.U16(uint32_t(runs.size()));
  Fixed(head.Take());
  size_t width = narrow ? 1 : 2;
  for (size_t done = 0; done < count;) {
    // A wide character is not halved: with 5 bytes of room two characters go in, the last byte
    // stays unused and the next piece opens with the flag byte.
    if (Room() < width) {
      pieces_.emplace_back(1, char(narrow ? 0 : 1));  // the continued string restates its width
    }
    size_t here = std::min(count - done, Room() / width);
    for (size_t k = done; k < done + here; ++k) {
      pieces_.back() += utf16[2 * k];
      if (!narrow) pieces_.back() += utf16[2 * k + 1];
    }
    done += here;
  }
  for (const auto& [at, font] : runs) {
    ByteWriter run;
    run.U16(at).U16(font);
    Fixed(run.Take());
  }
  return *this;
}

bool FitsNarrow(const std::string& utf16) {
  // Odd offsets hold the high bytes of the little-endian units; empty text counts as narrow.
  for (size_t i = 1; i < utf16.size(); i += 2) {
    if (utf16[i] != 0) return false;
  }
  return true;
}

std::string UnicodeString16(const std::string& utf8) {
  std::string utf16 = Utf16FromUtf8(utf8).substr(0, 2 * 0xFFFF);
  ByteWriter out;
  bool narrow = FitsNarrow(utf16);
  out.U16(uint32_t(utf16.size() / 2)).U8(narrow ? 0 : 1);
  if (narrow) {
    for (size_t i = 0; i < utf16.size(); i += 2) out.U8(uint8_t(utf16[i]));
  } else {
    out.Bytes(utf16);
  }
  return out.Take();
}

}  // namespace tabrix::excel::xls
