// The records of a binary workbook stream: a 16-bit type, a 16-bit length and the data, with
// CONTINUE records holding what did not fit. A record is read with its continuations, and
// RecordCursor reads its fields across the pieces, strings included (a string that crosses into
// a continuation starts that piece with a new flag byte for its character width).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::excel::xls {

namespace rt {  // record types
inline constexpr uint16_t kFormula = 0x0006, kEof = 0x000A, kCalcMode = 0x000D, kPrecision = 0x000E;
inline constexpr uint16_t kHeader = 0x0014, kFooter = 0x0015, kExternSheet = 0x0017, kName = 0x0018;
inline constexpr uint16_t kNote = 0x001C, kDateMode = 0x0022, kLeftMargin = 0x0026,
                          kRightMargin = 0x0027;
inline constexpr uint16_t kTopMargin = 0x0028, kBottomMargin = 0x0029, kPrintHeaders = 0x002A;
inline constexpr uint16_t kPrintGridlines = 0x002B, kFont = 0x0031, kContinue = 0x003C,
                          kWindow1 = 0x003D;
inline constexpr uint16_t kDefColWidth = 0x0055, kObj = 0x005D, kColInfo = 0x007D, kGuts = 0x0080;
inline constexpr uint16_t kWsBool = 0x0081, kHCenter = 0x0083, kVCenter = 0x0084,
                          kBoundSheet = 0x0085;
inline constexpr uint16_t kPalette = 0x0092, kSetup = 0x00A1, kMulRk = 0x00BD, kMulBlank = 0x00BE;
inline constexpr uint16_t kRstring = 0x00D6, kDbCell = 0x00D7, kMergedCells = 0x00E5, kXf = 0x00E0;
inline constexpr uint16_t kMsoDrawingGroup = 0x00EB, kMsoDrawing = 0x00EC, kSst = 0x00FC;
inline constexpr uint16_t kLabelSst = 0x00FD, kExtSst = 0x00FF, kSupBook = 0x01AE, kTxo = 0x01B6;
inline constexpr uint16_t kHlink = 0x01B8, kDimensions = 0x0200, kBlank = 0x0201, kNumber = 0x0203;
inline constexpr uint16_t kLabel = 0x0204, kBoolErr = 0x0205, kString = 0x0207, kRow = 0x0208;
inline constexpr uint16_t kIndex = 0x020B, kArray = 0x0221, kDefaultRowHeight = 0x0225;
inline constexpr uint16_t kWindow2 = 0x023E, kRk = 0x027E, kStyle = 0x0293, kFormat = 0x041E;
inline constexpr uint16_t kShrFmla = 0x04BC, kBof = 0x0809, kHlinkTooltip = 0x0800;
inline constexpr uint16_t kCountry = 0x008C, kCodePage = 0x0042;
}  // namespace rt

struct Record {
  uint16_t type = 0;
  size_t offset = 0;                     // of its header in the stream
  std::vector<std::string_view> pieces;  // its data, then each CONTINUE's data
};

// Walks the records of a stream. A length running past the end of the stream throws FileError.
class RecordReader {
 public:
  explicit RecordReader(std::string_view stream) : stream_(stream) {}
  // The next record with the CONTINUE records after it; false at the end of the stream.
  bool Next(Record& record);
  void Seek(size_t offset) { pos_ = offset; }
  size_t Position() const { return pos_; }

 private:
  bool NextHeader(uint16_t& type, std::string_view& data);

  std::string_view stream_;
  size_t pos_ = 0;
};

// Reads a record's fields in order across its pieces.
class RecordCursor {
 public:
  explicit RecordCursor(const Record& record) : pieces_(record.pieces) {}
  explicit RecordCursor(std::string_view data) : own_{data}, pieces_(own_) {}
  RecordCursor(const RecordCursor&) = delete;
  RecordCursor& operator=(const RecordCursor&) = delete;

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  double F64();
  // Bytes taken across pieces as one run (for fields that are not character data).
  std::string Bytes(size_t count);
  void Skip(size_t count);
  size_t Remaining() const;
  bool AtEnd() const { return Remaining() == 0; }
  // Bytes left in the current piece.
  size_t RemainingInPiece() const;
  // Skips to the start of the next piece; false when there is none.
  bool NextPiece();

  // A string with a 16-bit (or 8-bit) character count, its flags, and the optional rich-text
  // runs and extension, all skipped but the runs, which are returned as (char index, font).
  std::string String16(std::vector<std::pair<uint16_t, uint16_t>>* runs = nullptr);
  std::string String8();
  // cch characters in the width the flags give, continuing across pieces.
  std::string Characters(size_t cch, bool wide);

 private:
  std::string_view Take(size_t count);
  std::string StringBody(size_t cch, std::vector<std::pair<uint16_t, uint16_t>>* runs);

  std::vector<std::string_view> own_;
  const std::vector<std::string_view>& pieces_;
  size_t piece_ = 0;
  size_t pos_ = 0;
};

}  // namespace tabrix::excel::xls
