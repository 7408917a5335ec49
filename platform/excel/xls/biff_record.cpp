// Record framing and field reading of binary workbook streams.
#include "platform/excel/xls/biff_record.h"

#include <cstring>

#include "platform/excel/xls/utf16.h"
#include "platform/excel/xlsx/file_error.h"

namespace tabrix::excel::xls {
namespace {

[[noreturn]] void Short() {
  throw FileError(FileErrorKind::kCorrupt, "a record ends before its fields do");
}

}  // namespace

bool RecordReader::NextHeader(uint16_t& type, std::string_view& data) {
  if (pos_ + 4 > stream_.size()) return false;
  auto byte = [this](size_t k) { return uint16_t(uint8_t(stream_[pos_ + k])); };
  type = uint16_t(byte(0) | byte(1) << 8);
  size_t length = size_t(byte(2) | byte(3) << 8);
  if (pos_ + 4 + length > stream_.size()) {
    throw FileError(FileErrorKind::kCorrupt, "a record's length runs past the end of its stream");
  }
  data = stream_.substr(pos_ + 4, length);
  pos_ += 4 + length;
  return true;
}

bool RecordReader::Next(Record& record) {
  record.pieces.clear();
  record.offset = pos_;
  std::string_view data;
  if (!NextHeader(record.type, data)) return false;
  record.pieces.push_back(data);
  for (;;) {
    size_t before = pos_;
    uint16_t type = 0;
    if (!NextHeader(type, data)) break;
    if (type != rt::kContinue) {
      pos_ = before;
      break;
    }
    record.pieces.push_back(data);
  }
  return true;
}

std::string_view RecordCursor::Take(size_t count) {
  while (piece_ < pieces_.size() && pos_ == pieces_[piece_].size() && count > 0) {
    ++piece_;
    pos_ = 0;
  }
  if (piece_ >= pieces_.size() || pieces_[piece_].size() - pos_ < count) Short();
  std::string_view out = pieces_[piece_].substr(pos_, count);
  pos_ += count;
  return out;
}

uint8_t RecordCursor::U8() {
  std::string b = Bytes(1);
  return uint8_t(b[0]);
}

uint16_t RecordCursor::U16() {
  std::string b = Bytes(2);
  return uint16_t(uint8_t(b[0]) | uint8_t(b[1]) << 8);
}

uint32_t RecordCursor::U32() {
  std::string b = Bytes(4);
  return uint32_t(uint8_t(b[0])) | uint32_t(uint8_t(b[1])) << 8 | uint32_t(uint8_t(b[2])) << 16 |
         uint32_t(uint8_t(b[3])) << 24;
}

double RecordCursor::F64() {
  std::string b = Bytes(8);
  double value;
  std::memcpy(&value, b.data(), 8);
  return value;
}

std::string RecordCursor::Bytes(size_t count) {
  if (count > Remaining()) Short();
  std::string out;
  out.reserve(count);
  while (out.size() < count) {
    size_t here = std::min(RemainingInPiece(), count - out.size());
    if (here == 0) {
      NextPiece();
      continue;
    }
    out.append(Take(here));
  }
  return out;
}

void RecordCursor::Skip(size_t count) {
  if (count > Remaining()) Short();
  while (count > 0) {
    size_t here = std::min(RemainingInPiece(), count);
    if (here == 0) {
      NextPiece();
      continue;
    }
    pos_ += here;
    count -= here;
  }
}

size_t RecordCursor::Remaining() const {
  if (piece_ >= pieces_.size()) return 0;
  size_t total = pieces_[piece_].size() - pos_;
  for (size_t k = piece_ + 1; k < pieces_.size(); ++k) total += pieces_[k].size();
  return total;
}

size_t RecordCursor::RemainingInPiece() const {
  return piece_ < pieces_.size() ? pieces_[piece_].size() - pos_ : 0;
}

bool RecordCursor::NextPiece() {
  if (piece_ + 1 >= pieces_.size()) return false;
  ++piece_;
  pos_ = 0;
  return true;
}

std::string RecordCursor::Characters(size_t cch, bool wide) {
  std::string utf16;  // wide characters collected as UTF-16, narrow ones widened
  utf16.reserve(cch * 2);
  size_t done = 0;
  while (done < cch) {
    if (RemainingInPiece() == 0) {
      if (!NextPiece()) Short();
      wide = (U8() & 0x01) != 0;  // a continued string restates its width
      continue;
    }
    size_t width = wide ? 2 : 1;
    size_t here = std::min(RemainingInPiece() / width, cch - done);
    if (here == 0) Short();
    std::string_view chunk = Take(here * width);
    if (wide) {
      utf16.append(chunk);
    } else {
      for (char c : chunk) {
        utf16 += c;
        utf16 += '\0';
      }
    }
    done += here;
  }
  return Utf8FromUtf16(utf16);
}

std::string RecordCursor::StringBody(size_t cch, std::vector<std::pair<uint16_t, uint16_t>>* runs) {
  uint8_t flags = U8();
  size_t runCount = (flags & 0x08) ? U16() : 0;
  size_t extSize = (flags & 0x04) ? U32() : 0;
  std::string text = Characters(cch, (flags & 0x01) != 0);
  for (size_t i = 0; i < runCount; ++i) {
    uint16_t at = U16(), font = U16();
    if (runs) runs->push_back({at, font});
  }
  Skip(extSize);
  return text;
}

std::string RecordCursor::String16(std::vector<std::pair<uint16_t, uint16_t>>* runs) {
  return StringBody(U16(), runs);
}

std::string RecordCursor::String8() { return StringBody(U8(), nullptr); }

}  // namespace tabrix::excel::xls
