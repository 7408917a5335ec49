// Page setup, hyperlink and comment records of a worksheet.
#include "platform/excel/xls/xls_sheet_parts.h"

#include <cstring>

#include "platform/excel/xls/utf16.h"

namespace tabrix::excel::xls {
namespace {

// Translates sheet records other than cells into the model. Page records and hyperlinks are
// applied one at a time, each from its own record, while a tooltip needs its hyperlink to be in
// the sheet already. A comment is spread over three records, so NoteCollector gathers the parts as
// they arrive and joins them by object id in AddTo, which must be called after the last of them.
constexpr uint16_t kNoteObject = 0x19;

// The fit-to-page flag of WSBOOL.
constexpr uint16_t kFitToPage = 0x0100;

const char kUrlMoniker[16] = {'\xE0', '\xC9', '\xEA', '\x79', '\xF9', '\xBA', '\xCE', '\x11',
                              '\x8C', '\x82', '\x00', '\xAA', '\x00', '\x4B', '\xA9', '\x0B'};
const char kFileMoniker[16] = {'\x03', '\x03', '\x00', '\x00', '\x00', '\x00', '\x00', '\x00',
                               '\xC0', '\x00', '\x00', '\x00', '\x00', '\x00', '\x00', '\x46'};

void ReadSetup(RecordCursor& in, PageSetup& page) {
  uint16_t paper = in.U16(), scale = in.U16();
  int16_t first = int16_t(in.U16());
  uint16_t wide = in.U16(), tall = in.U16(), flags = in.U16();
  in.Skip(4);
  page.headerMargin = in.F64();
  page.footerMargin = in.F64();
  page.order = (flags & 0x01) ? PageOrder::kOverThenDown : PageOrder::kDownThenOver;
  page.blackAndWhite = (flags & 0x08) != 0;
  page.draft = (flags & 0x10) != 0;
  // Bit 0x20 turns comments on and 0x200 chooses where: 0x220 prints them at the end, 0x20 as
  // displayed, and 0x200 alone prints none.
  page.comments = !(flags & 0x20)   ? PrintComments::kNone
                  : (flags & 0x200) ? PrintComments::kAtEnd
                                    : PrintComments::kAsDisplayed;
  page.useFirstPageNumber = (flags & 0x80) != 0;
  page.firstPageNumber = first;
  page.fitToWidth = wide;
  page.fitToHeight = tall;
  // Paper size, scale and orientation then keep the values the page already has; the fields
  // assigned above hold either way.
  if (flags & 0x04) return;  // the printer fields are not set
  page.paperSize = paper;
  page.scale = scale;
  if (!(flags & 0x40))
    page.orientation = (flags & 0x02) ? Orientation::kPortrait : Orientation::kLandscape;
}

std::string PieceText(RecordCursor& in) {
  // A header or footer record without data stands for an empty text and has no string to read.
  if (in.AtEnd()) return {};
  return in.String16();
}

// A length-prefixed UTF-16 string of a hyperlink, its count in characters with the final null.
std::string HyperlinkString(RecordCursor& in) {
  uint32_t count = in.U32();
  // A count too large for the record is cut to the whole characters left: 7 bytes allow 3.
  if (count > in.Remaining() / 2) count = uint32_t(in.Remaining() / 2);
  std::string text = Utf8FromUtf16(in.Bytes(size_t(count) * 2));
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

std::string Moniker(RecordCursor& in) {
  std::string clsid = in.Bytes(16);
  if (std::memcmp(clsid.data(), kUrlMoniker, 16) == 0) {
    uint32_t length = in.U32();
    // The length here is in bytes, unlike the character count in HyperlinkString. Data after the
    // first null is dropped.
    std::string url = Utf8FromUtf16(in.Bytes(std::min<size_t>(length, in.Remaining())));
    if (size_t end = url.find('\0'); end != std::string::npos) url.resize(end);
    return url;
  }
  if (std::memcmp(clsid.data(), kFileMoniker, 16) == 0) {
    uint16_t up = in.U16();
    uint32_t ansiLength = in.U32();
    // Read even when a Unicode path follows and replaces it, because the cursor has to pass it.
    std::string path = in.Bytes(ansiLength);
    if (size_t end = path.find('\0'); end != std::string::npos) path.resize(end);
    in.Skip(24);
    uint32_t unicodeSize = in.U32();
    if (unicodeSize > 0) {
      uint32_t bytes = in.U32();
      in.U16();
      path = Utf8FromUtf16(in.Bytes(bytes));
    }
    // The path is stored without its parent steps: up = 2 with "a.xls" gives "../../a.xls".
    std::string prefix;
    for (uint16_t i = 0; i < up; ++i) prefix += "../";
    return prefix + path;
  }
  return {};
}

Area ReadArea(RecordCursor& in) {
  uint16_t r1 = in.U16(), r2 = in.U16(), c1 = in.U16(), c2 = in.U16();
  // The file counts from 0 and stores both rows before both columns; the model counts from 1. Rows
  // 0 to 4 in column 1 become rows 1 to 5 in column 2.
  return Area{{r1 + 1u, c1 + 1u}, {std::max(r1, r2) + 1u, std::max(c1, c2) + 1u}};
}

}  // namespace

bool ReadPageRecord(const Record& record, PageSetup& page) {
  RecordCursor in(record);
  switch (record.type) {
    case rt::kSetup:
      ReadSetup(in, page);
      return true;
    case rt::kLeftMargin:
      page.leftMargin = in.F64();
      return true;
    case rt::kRightMargin:
      page.rightMargin = in.F64();
      return true;
    case rt::kTopMargin:
      page.topMargin = in.F64();
      return true;
    case rt::kBottomMargin:
      page.bottomMargin = in.F64();
      return true;
    case rt::kHCenter:
      page.centerHorizontally = in.U16() != 0;
      return true;
    case rt::kVCenter:
      page.centerVertically = in.U16() != 0;
      return true;
    case rt::kPrintGridlines:
      page.gridLines = in.U16() != 0;
      return true;
    case rt::kPrintHeaders:
      page.headings = in.U16() != 0;
      return true;
    case rt::kHeader:
      page.oddHeader = PieceText(in);
      return true;
    case rt::kFooter:
      page.oddFooter = PieceText(in);
      return true;
    case rt::kWsBool:
      page.fitToPage = (in.U16() & kFitToPage) != 0;
      return true;
    default:
      return false;
  }
}

void ReadHyperlink(const Record& record, Sheet& sheet) {
  RecordCursor in(record);
  Hyperlink link;
  link.ref = ReadArea(in);
  // Skips the class id and the version of the hyperlink data.
  in.Skip(16 + 4);
  uint32_t flags = in.U32();
  if (flags & 0x14) link.display = HyperlinkString(in);
  // Read for its length alone: the strings follow each other without offsets, so each one flagged
  // must be consumed in this order.
  if (flags & 0x80) HyperlinkString(in);  // the target frame
  if (flags & 0x01) link.target = (flags & 0x100) ? HyperlinkString(in) : Moniker(in);
  if (flags & 0x08) link.location = HyperlinkString(in);
  // A link that leads nowhere is not added.
  if (link.target.empty() && link.location.empty()) return;
  sheet.hyperlinks.push_back(std::move(link));
}

void ReadHyperlinkTooltip(const Record& record, Sheet& sheet) {
  RecordCursor in(record);
  in.Skip(4);
  Area ref = ReadArea(in);
  std::string tip = Utf8FromUtf16(in.Bytes(in.Remaining() & ~size_t(1)));
  if (size_t end = tip.find('\0'); end != std::string::npos) tip.resize(end);
  // Searched from the back, so the tip goes to the latest hyperlink with exactly this area.
  // Without a match it is dropped.
  for (auto it = sheet.hyperlinks.rbegin(); it != sheet.hyperlinks.rend(); ++it) {
    if (it->ref == ref) {
      it->tooltip = tip;
      return;
    }
  }
}

void NoteCollector::Obj(const Record& record) {
  RecordCursor in(record);
  uint16_t ft = in.U16();
  in.U16();
  if (ft != 0x15) return;
  uint16_t kind = in.U16();
  lastObject_ = in.U16();
  lastIsNote_ = kind == kNoteObject;
}

void NoteCollector::Txo(const Record& record) {
  // A TXO record carries no object id; its text belongs to the OBJ record before it, and texts of
  // other objects are passed over.
  if (!lastIsNote_) return;
  RecordCursor in(record);
  in.Skip(10);
  uint16_t length = in.U16();
  std::string text;
  // The characters are in the piece after the record's own data, beginning with a flag byte that
  // tells one-byte from two-byte characters.
  if (length > 0 && in.NextPiece()) {
    bool wide = (in.U8() & 0x01) != 0;
    text = in.Characters(length, wide);
  }
  std::erase(text, '\r');
  texts_[lastObject_] = std::move(text);
  // Cleared so that another TXO without a new OBJ cannot overwrite this text.
  lastIsNote_ = false;
}

void NoteCollector::Note(const Record& record) {
  RecordCursor in(record);
  uint16_t row = in.U16(), col = in.U16(), flags = in.U16(), object = in.U16();
  std::string author = in.AtEnd() ? std::string() : in.String16();
  // Kept with the object id instead of the text, so a note and its text may arrive in either
  // order.
  notes_.push_back({{row + 1u, col + 1u}, object, std::move(author), (flags & 0x02) != 0});
}

void NoteCollector::AddTo(Sheet& sheet) const {
  for (const Placed& n : notes_) {
    auto text = texts_.find(n.object);
    // A note whose object has no text gives no comment. If two notes name the same cell, the later
    // one stays.
    if (text == texts_.end()) continue;
    sheet.comments[n.cell] = Comment{n.author, text->second, n.visible};
  }
}

}  // namespace tabrix::excel::xls
