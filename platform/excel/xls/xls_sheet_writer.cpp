// The substream of one sheet: page setup, sizes, rows and cells with their formulas, the
// drawing objects (charts, then the notes' boxes) with the notes, the window, merged areas and
// hyperlinks. A chart sheet's substream is its chart's.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/excel/xls/biff_record.h"
#include "platform/excel/xls/biff_writer.h"
#include "platform/excel/xls/utf16.h"
#include "platform/excel/xls/xls_chart_writer.h"
#include "platform/excel/xls/xls_formula_reader.h"
#include "platform/excel/xls/xls_write_state.h"

namespace tabrix::excel::xls {
namespace {

// Builds the record stream of one sheet from the model. A chart sheet goes whole to the chart
// writer; otherwise Run calls one method per group of records in a fixed order, and each appends
// to out_. Positions count from 1 in the model and from 0 in the file, so 1 is taken off on
// writing. Content past row 65536 or column 256 is left out or cut at the edge. The shared state
// supplies string indexes and formula tables and collects each sheet's drawing, so the order in
// which sheets are written decides their drawing numbers.
constexpr uint32_t kRows = 65536;
constexpr uint32_t kColumns = 256;
// A full record takes 2 + 1026 * 8 = 8210 bytes, which stays under the 8224 bytes of data that a
// BIFF8 record can hold.
constexpr size_t kMergesPerRecord = 1026;
constexpr size_t kRowBlock = 32;
constexpr size_t kMaxObjects = 0xFFFF;  // object ids are 16-bit

// Neither this array nor the next ends in a null, and both contain zero bytes, so they have to be
// written with an explicit length of 16.
const char kStdLink[16] = {'\xD0', '\xC9', '\xEA', '\x79', '\xF9', '\xBA', '\xCE', '\x11',
                           '\x8C', '\x82', '\x00', '\xAA', '\x00', '\x4B', '\xA9', '\x0B'};
const char kUrlMoniker[16] = {'\xE0', '\xC9', '\xEA', '\x79', '\xF9', '\xBA', '\xCE', '\x11',
                              '\x8C', '\x82', '\x00', '\xAA', '\x00', '\x4B', '\xA9', '\x0B'};

std::string U16Data(uint32_t v) {
  ByteWriter b;
  b.U16(v);
  return b.Take();
}

std::string F64Data(double v) {
  ByteWriter b;
  b.F64(v);
  return b.Take();
}

// A UTF-16 string with its count in characters, the final null included.
void HyperlinkString(ByteWriter& out, const std::string& utf8) {
  // The count is in characters where a URL's is in bytes: "abc" is 6 bytes of UTF-16, so 4 is
  // written, then the 6 bytes and a 2-byte null.
  std::string utf16 = Utf16FromUtf8(utf8);
  out.U32(uint32_t(utf16.size() / 2 + 1)).Bytes(utf16).U16(0);
}

class SheetWriter {
 public:
  SheetWriter(WriteState& state, const Sheet& sheet, size_t index)
      : state_(state), sheet_(sheet), index_(index) {}

  std::string Run() {
    // Just the first chart is written here, since the substream of a chart sheet is a single
    // chart.
    if (IsChartSheet(sheet_)) return WriteChartStream(state_, sheet_.charts.front());
    if (sheet_.Kind() == SheetKind::kChartSheet)
      state_.Trace("chart sheet " + sheet_.Name() + " has no chart; it is written as a worksheet");
    ByteWriter bof;
    bof.U16(0x0600).U16(0x0010).U16(0x0DBB).U16(0x07CC).U32(0).U32(6);
    out_.Record(rt::kBof, bof.Str());
    Page();
    Sizes();
    Cells();
    Objects();
    Window();
    Merges();
    Hyperlinks();
    out_.Record(rt::kEof, {});
    return out_.Take();
  }

 private:
  void Page() {
    const PageSetup& p = sheet_.pageSetup;
    // In the order the format's own writers use: readers take some settings from the
    // records before them.
    ByteWriter height;
    // Heights are stored in twentieths of a point: 15 becomes 300.
    height.U16(sheet_.defaultRowsHidden ? 0x02 : 0)
        .U16(uint32_t(std::lround(sheet_.defaultRowHeight * 20)));
    out_.Record(rt::kDefaultRowHeight, height.Str());
    out_.Record(rt::kWsBool, U16Data(0x04C1 | (p.fitToPage ? 0x0100 : 0)));
    out_.Record(rt::kPrintHeaders, U16Data(p.headings));
    out_.Record(rt::kPrintGridlines, U16Data(p.gridLines));
    out_.Record(0x0082, U16Data(1));  // GRIDSET: the gridline setting was made
    if (!p.oddHeader.empty()) out_.Record(rt::kHeader, UnicodeString16(p.oddHeader));
    if (!p.oddFooter.empty()) out_.Record(rt::kFooter, UnicodeString16(p.oddFooter));
    out_.Record(rt::kHCenter, U16Data(p.centerHorizontally));
    out_.Record(rt::kVCenter, U16Data(p.centerVertically));
    out_.Record(rt::kLeftMargin, F64Data(p.leftMargin));
    out_.Record(rt::kRightMargin, F64Data(p.rightMargin));
    out_.Record(rt::kTopMargin, F64Data(p.topMargin));
    out_.Record(rt::kBottomMargin, F64Data(p.bottomMargin));
    out_.Record(rt::kSetup, Setup(p));
  }

  static std::string Setup(const PageSetup& p) {
    // The default orientation sets both 0x02 and 0x40, giving 0x42, while portrait gives 0x02 and
    // landscape neither. Comments at the end of the sheet set 0x20 and 0x200 together.
    uint32_t flags =
        (p.order == PageOrder::kOverThenDown ? 0x01 : 0) |
        (p.orientation != Orientation::kLandscape ? 0x02 : 0) | (p.blackAndWhite ? 0x08 : 0) |
        (p.draft ? 0x10 : 0) | (p.comments != PrintComments::kNone ? 0x20 : 0) |
        (p.orientation == Orientation::kDefault ? 0x40 : 0) | (p.useFirstPageNumber ? 0x80 : 0) |
        (p.comments == PrintComments::kAtEnd ? 0x200 : 0);
    ByteWriter b;
    b.U16(uint32_t(p.paperSize)).U16(uint32_t(p.scale)).U16(uint32_t(int16_t(p.firstPageNumber)));
    b.U16(uint32_t(p.fitToWidth)).U16(uint32_t(p.fitToHeight)).U16(flags).U16(600).U16(600);
    b.F64(p.headerMargin).F64(p.footerMargin).U16(1);
    return b.Take();
  }

  void Sizes() {
    out_.Record(rt::kDefColWidth, U16Data(uint32_t(sheet_.baseColumnWidth)));
    if (sheet_.defaultColumnWidth > 0)
      out_.Record(0x0099, U16Data(uint32_t(std::lround(sheet_.defaultColumnWidth * 256))));
    // Neighbouring columns with equal settings share one COLINFO record. Columns 2, 3 and 4 with
    // the same info give one record for 1 to 3. The walk relies on the columns being in ascending
    // order, and so can stop at the first one past the limit.
    for (auto it = sheet_.columns.begin(); it != sheet_.columns.end();) {
      uint32_t first = it->first;
      if (first > kColumns) break;
      const ColumnInfo& info = it->second;
      uint32_t last = first;
      auto next = std::next(it);
      // A gap in the column numbers ends the run, since the columns in between have no settings of
      // their own.
      while (next != sheet_.columns.end() && next->first == last + 1 && next->first <= kColumns &&
             next->second == info) {
        last = next->first;
        ++next;
      }
      // A column without a width of its own takes the one the sheet computes for the first column
      // of the run.
      double width = info.width > 0 ? info.width : sheet_.ColumnWidth(first);
      ByteWriter b;
      // A run to the last column is written as running past it, as the format's own writers do.
      b.U16(first - 1)
          .U16(last == kColumns ? kColumns : last - 1)
          .U16(uint32_t(std::lround(std::min(width, 255.0) * 256)))
          .U16(WriteState::XfOf(info.style));
      // The outline level goes in bits 8 to 10, where ColInfo in the reader looks for it: a hidden
      // column at level 2 gives 0x0201.
      b.U16((info.hidden ? 0x01 : 0) | (info.customWidth ? 0x02 : 0) |
            uint32_t(info.outlineLevel & 0x07) << 8)
          .U16(0);
      out_.Record(rt::kColInfo, b.Str());
      it = next;
    }
  }

  void Cells() {
    std::optional<Area> bounds = sheet_.cells.Bounds();
    ByteWriter dims;
    uint32_t lastRow = bounds ? std::min(bounds->last.row, kRows) : 0,
             lastCol = bounds ? std::min(bounds->last.col, kColumns) : 0;
    // The first row and column count from 0 and the last ones are one past the end, so a last
    // position needs no subtraction: B3:D10 gives rows 2 and 10, columns 1 and 4.
    dims.U32(bounds ? bounds->first.row - 1 : 0)
        .U32(lastRow)
        .U16(bounds ? bounds->first.col - 1 : 0)
        .U16(lastCol)
        .U16(0);
    out_.Record(rt::kDimensions, dims.Str());
    std::vector<uint32_t> rows;
    for (const auto& [row, info] : sheet_.rows) rows.push_back(row);
    for (const auto& [row, cells] : sheet_.cells.Rows()) rows.push_back(row);
    // A row can have settings, cells or both, so the two lists are joined, sorted and freed of
    // duplicates; each row then gets one ROW record.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (!rows.empty() && rows.back() > kRows) {
      state_.Trace("rows past 65536 of sheet " + sheet_.Name() +
                   " do not fit an xls file; they are left out");
      rows.erase(std::upper_bound(rows.begin(), rows.end(), kRows), rows.end());
    }
    // Rows go out in blocks of 32, first the ROW records of the block and then its cells, so 40
    // rows give a block of 32 and one of 8.
    for (size_t start = 0; start < rows.size(); start += kRowBlock) {
      size_t end = std::min(rows.size(), start + kRowBlock);
      for (size_t i = start; i < end; ++i) RowRecord(rows[i]);
      for (size_t i = start; i < end; ++i) RowCells(rows[i]);
    }
  }

  void RowRecord(uint32_t row) {
    auto info = sheet_.rows.find(row);
    RowInfo r = info != sheet_.rows.end() ? info->second : RowInfo{};
    auto cells = sheet_.cells.Rows().find(row);
    // The last column is one past the end, as in DIMENSIONS: cells in B and D give 1 and 4. A row
    // without cells keeps 0 and 0.
    uint32_t first = 0, last = 0;
    if (cells != sheet_.cells.Rows().end() && !cells->second.empty()) {
      first = cells->second.front().first - 1;
      last = std::min(cells->second.back().first, kColumns);
    }
    double height = r.height > 0 ? r.height : sheet_.defaultRowHeight;
    ByteWriter b;
    b.U16(row - 1)
        .U16(first)
        .U16(last)
        .U16(uint32_t(std::lround(height * 20)) & 0x7FFF)
        .U16(0)
        .U16(0);
    // Bit 0x80 says that the row has a format of its own; the reader ignores the XF field without
    // it, and 15 is written as a filler.
    b.U16(uint32_t(r.outlineLevel & 0x07) | (r.hidden ? 0x20 : 0) | (r.customHeight ? 0x40 : 0) |
          (r.style ? 0x80 : 0) | 0x100);
    b.U16(r.style ? WriteState::XfOf(*r.style) : 15);
    out_.Record(rt::kRow, b.Str());
  }

  void RowCells(uint32_t row) {
    auto cells = sheet_.cells.Rows().find(row);
    if (cells == sheet_.cells.Rows().end()) return;
    for (const auto& [col, cell] : cells->second) {
      // Cells come in ascending columns, so the first one past the limit means the rest of the row
      // is past it too.
      if (col > kColumns) {
        state_.Trace("columns past IV of sheet " + sheet_.Name() +
                     " do not fit an xls file; they are left out");
        break;
      }
      CellRecord(row - 1, col - 1, cell);
    }
  }

  void CellRecord(uint32_t row, uint32_t col, const Cell& cell) {
    ByteWriter b;
    b.U16(row).U16(col).U16(WriteState::XfOf(cell.style));
    // FormulaRecord adds nothing to b before it can return false, so b still holds just the row,
    // column and XF and can start a plain value record.
    if (cell.HasFormula() && FormulaRecord(b, row, col, cell)) return;
    const CellValue& v = cell.value;
    switch (v.Kind()) {
      case ValueKind::kEmpty:
        out_.Record(rt::kBlank, b.Str());
        break;
      case ValueKind::kNumber:
        b.F64(v.AsNumber());
        out_.Record(rt::kNumber, b.Str());
        break;
      case ValueKind::kString:
        b.U32(state_.StringIndex(v, state_.book.styles.At(cell.style).font));
        out_.Record(rt::kLabelSst, b.Str());
        break;
      case ValueKind::kBool:
        // The second byte tells the two uses of BOOLERR apart: 0 for a boolean, 1 for an error
        // code.
        b.U8(v.AsBool()).U8(0);
        out_.Record(rt::kBoolErr, b.Str());
        break;
      case ValueKind::kError:
        // An error text without a code of its own is written as 0x2A, which is #N/A.
        b.U8(ErrorCode(v.AsText()).value_or(0x2A)).U8(1);
        out_.Record(rt::kBoolErr, b.Str());
        break;
    }
  }

  // Writes the FORMULA record (and what follows it); false when the formula cannot be written.
  bool FormulaRecord(ByteWriter& b, uint32_t row, uint32_t col, const Cell& cell) {
    std::optional<std::string> tokens = EncodeFormula(cell.Formula(), state_.tables);
    if (!tokens) {
      state_.Trace("a formula of sheet " + sheet_.Name() +
                   " cannot be written in xls; its cell keeps the value");
      return false;
    }
    std::optional<Area> array = cell.ArrayRef().empty() ? std::nullopt : ParseArea(cell.ArrayRef());
    const CellValue& v = cell.value;
    if (v.Kind() == ValueKind::kNumber) {
      b.F64(v.AsNumber());
    } else {
      // A result that is no number is a kind, a data byte and a closing 0xFFFF. TRUE becomes 01 00
      // 01 00 00 00 FF FF. Empty text has kind 3 and needs no STRING record; other text has kind 0
      // and gets one below.
      uint8_t kind = v.Kind() == ValueKind::kBool    ? 1
                     : v.Kind() == ValueKind::kError ? 2
                     : v.AsText().empty()            ? 3
                                                     : 0;
      uint8_t data = v.Kind() == ValueKind::kBool    ? v.AsBool()
                     : v.Kind() == ValueKind::kError ? ErrorCode(v.AsText()).value_or(0x2A)
                                                     : 0;
      b.U8(kind).U8(0).U8(data).U8(0).U8(0).U8(0).U8(0xFF).U8(0xFF);
    }
    b.U16(0).U32(0);  // the cached result stands until the reader recalculates
    if (array) {
      // For an array formula the cell holds a 5-byte pointer, 0x01 with a row and column, and the
      // tokens go into the ARRAY record after it. The reader's Formula recognises this form.
      b.U16(5).U8(0x01).U16(row).U16(col);
    } else {
      b.U16(uint32_t(tokens->size())).Bytes(*tokens);
    }
    out_.Record(rt::kFormula, b.Str());
    if (array) {
      ByteWriter a;
      a.U16(array->first.row - 1)
          .U16(std::min(array->last.row, kRows) - 1)
          .U8(array->first.col - 1)
          .U8(std::min(array->last.col, kColumns) - 1);
      a.U16(0).U32(0).U16(uint32_t(tokens->size())).Bytes(*tokens);
      out_.Record(rt::kArray, a.Str());
    }
    // Comes after any ARRAY record; the reader keeps the formula cell in mind across it.
    if (v.Kind() == ValueKind::kString && !v.AsText().empty())
      out_.Record(rt::kString, UnicodeString16(v.AsText()));
    return true;
  }

  // The comment pointer refers into sheet_.comments, which this class does not change, so it stays
  // valid for the whole run.
  struct NoteObject {
    CellRef cell;
    const Comment* comment;
  };

  void Objects() {
    std::vector<NoteObject> notes;
    for (const auto& [cell, comment] : sheet_.comments) {
      if (cell.row <= kRows && cell.col <= kColumns) notes.push_back({cell, &comment});
    }
    if (notes.size() < sheet_.comments.size())
      state_.Trace("comments past the last row or column of xls are left out");
    // Charts and notes share the object ids, and charts come first. The inner min keeps the
    // unsigned subtraction from wrapping: 10 charts leave room for 65525 notes.
    size_t room = kMaxObjects - std::min(kMaxObjects, sheet_.charts.size());
    if (notes.size() > room) {
      state_.Trace("comments past the 65535 objects a sheet of xls holds are left out");
      notes.resize(room);
    }
    std::vector<DrawingShape> shapes;
    for (const Chart& chart : sheet_.charts)
      shapes.push_back({DrawingShape::Kind::kChart, ChartClientAnchor(chart.anchor, sheet_), false,
                        chart.name});
    for (const NoteObject& n : notes)
      shapes.push_back({DrawingShape::Kind::kNote, NoteAnchor(n.cell), !n.comment->visible, ""});
    if (shapes.empty()) return;
    // Drawings are numbered from 1 across the workbook. A later drawing starts at the cluster
    // after the previous one's last: if that began at 1 and took 2 clusters, this one begins at 3.
    DrawingCluster info{uint32_t(state_.drawings.size() + 1), 1, uint32_t(shapes.size() + 1)};
    if (!state_.drawings.empty())
      info.firstCluster = state_.drawings.back().firstCluster + state_.drawings.back().Clusters();
    state_.drawings.push_back(info);
    SheetDrawingRecords drawing = WriteSheetDrawing(info, shapes);
    for (size_t i = 0; i < shapes.size(); ++i) {
      // Ids follow the order of the shapes, from 1. With 2 charts and 3 notes, the charts are 1
      // and 2 and the notes 3 to 5.
      uint16_t object = uint16_t(i + 1);
      // The drawing record has to come before its OBJ record, because a reader takes a chart's
      // position from it.
      out_.Record(rt::kMsoDrawing, drawing.shapes[i]);
      if (i < sheet_.charts.size()) {
        out_.Record(rt::kObj, ChartObject(object));
        std::string chart = WriteChartStream(state_, sheet_.charts[i]);
        // The chart's stream is already made of complete records, so it is copied as it stands.
        out_.Raw(chart);
        continue;
      }
      out_.Record(rt::kObj, NoteObjectRecord(object));
      // The text boxes are indexed by shape, not by note, so the charts' places are counted too.
      out_.Record(rt::kMsoDrawing, drawing.textBoxes[i]);
      NoteText(notes[i - sheet_.charts.size()].comment->text);
    }
    // NOTE records follow once the objects are written; each names its box by the same id, so the
    // sum here must match the numbering above.
    for (size_t i = 0; i < notes.size(); ++i)
      Note(notes[i], uint16_t(sheet_.charts.size() + i + 1));
  }

  static std::string ChartObject(uint16_t id) {
    ByteWriter b;
    // The length 0x12 covers the 18 bytes after it: three 2-byte fields and 12 zeros.
    b.U16(0x15).U16(0x12).U16(0x05).U16(id).U16(0x6011).Zeros(12);  // a locked, printed chart
    b.U32(0);                                                           // the end of the object
    return b.Take();
  }

  static std::string NoteObjectRecord(uint16_t id) {
    ByteWriter b;
    b.U16(0x15).U16(0x12).U16(0x19).U16(id).U16(0x4011).Zeros(12);  // a locked, printed note
    // The length 0x16 covers 16 + 2 + 4 = 22 bytes.
    b.U16(0x0D).U16(0x16).Zeros(16).U16(0).U32(0);                    // the note's own part
    b.U32(0);                                                           // the end of the object
    return b.Take();
  }

  // The TXO record of a note: its text in CONTINUE records, then its formatting runs.
  void NoteText(const std::string& text) {
    std::string utf16 = Utf16FromUtf8(text);
    size_t count = utf16.size() / 2;
    if (count > 0xFFFF) {
      state_.Trace("a comment longer than xls holds is cut short");
      count = 0xFFFF;
      utf16.resize(count * 2);
    }
    ByteWriter txo;
    // The 16 is the size of the two 8-byte runs written at the end. Empty text states 0 for both
    // and gets no further pieces.
    txo.U16(0x0012).U16(0).Zeros(6).U16(uint32_t(count)).U16(count ? 16 : 0).U16(0).U16(0);
    std::vector<std::string> pieces{txo.Take()};
    bool narrow = FitsNarrow(utf16);
    // One byte of each piece goes to the flag that says whether its characters are narrow. With
    // 8224 bytes to a record, that leaves 8223 narrow or 4111 wide characters, so 9000 narrow ones
    // make pieces of 8223 and 777.
    size_t perPiece = narrow ? kMaxRecordData - 1 : (kMaxRecordData - 1) / 2;
    for (size_t at = 0; at < count; at += perPiece) {
      size_t n = std::min(perPiece, count - at);
      std::string piece(1, narrow ? '\0' : '\1');
      for (size_t i = at; i < at + n; ++i) {
        // The text is little-endian, so the byte at 2 * i is the low one; FitsNarrow has found
        // that the high ones are not needed.
        if (narrow) piece += utf16[2 * i];
        else piece.append(utf16, 2 * i, 2);
      }
      pieces.push_back(std::move(piece));
    }
    if (count > 0) {
      ByteWriter runs;
      // The first run starts at character 0 and the second marks the end of the text at count.
      runs.U16(0).U16(0).U32(0).U16(uint32_t(count)).U16(0).U32(0);
      pieces.push_back(runs.Take());
    }
    out_.Pieces(rt::kTxo, pieces);
  }

  void Note(const NoteObject& n, uint16_t object) {
    ByteWriter b;
    b.U16(n.cell.row - 1).U16(n.cell.col - 1).U16(n.comment->visible ? 0x02 : 0).U16(object);
    b.Bytes(UnicodeString16(n.comment->author)).U8(0);  // and an unused byte
    out_.Record(rt::kNote, b.Str());
  }

  void Window() {
    bool active = state_.book.activeSheet == index_;
    ByteWriter b;
    b.U16(0x06B6 | (active ? 0x0600 : 0)).U16(0).U16(0).U32(64).U16(0).U16(0).U32(0);
    out_.Record(rt::kWindow2, b.Str());
  }

  void Merges() {
    std::vector<Area> areas;
    for (const Area& a : sheet_.merges) {
      // An area that reaches past the limits is left out whole rather than cut. The rest is split
      // by record: 2000 areas give 1026 and 974.
      if (a.last.row <= kRows && a.last.col <= kColumns) areas.push_back(a);
    }
    for (size_t start = 0; start < areas.size(); start += kMergesPerRecord) {
      size_t end = std::min(areas.size(), start + kMergesPerRecord);
      ByteWriter b;
      b.U16(uint32_t(end - start));
      for (size_t i = start; i < end; ++i) {
        b.U16(areas[i].first.row - 1)
            .U16(areas[i].last.row - 1)
            .U16(areas[i].first.col - 1)
            .U16(areas[i].last.col - 1);
      }
      out_.Record(rt::kMergedCells, b.Str());
    }
  }

  void Hyperlinks() {
    for (const Hyperlink& h : sheet_.hyperlinks) {
      if (h.ref.last.row > kRows || h.ref.last.col > kColumns) continue;
      ByteWriter ref;
      ref.U16(h.ref.first.row - 1)
          .U16(h.ref.last.row - 1)
          .U16(h.ref.first.col - 1)
          .U16(h.ref.last.col - 1);
      ByteWriter b;
      b.Bytes(ref.Str()).Bytes(std::string_view(kStdLink, 16)).U32(2);
      // The flags announce which optional parts follow, and the parts must then come in the order
      // display, target, location. A link with a display text and a target has 0x17.
      uint32_t flags = (h.target.empty() ? 0 : 0x03) | (h.display.empty() ? 0 : 0x14) |
                       (h.location.empty() ? 0 : 0x08);
      b.U32(flags);
      if (!h.display.empty()) HyperlinkString(b, h.display);
      if (!h.target.empty()) {
        std::string url = Utf16FromUtf8(h.target);
        // This length is in bytes and includes the final null: a URL of 10 characters gives 22.
        b.Bytes(std::string_view(kUrlMoniker, 16)).U32(uint32_t(url.size() + 2)).Bytes(url).U16(0);
      }
      if (!h.location.empty()) HyperlinkString(b, h.location);
      out_.Record(rt::kHlink, b.Str());
      if (h.tooltip.empty()) continue;
      ByteWriter tip;
      // The tooltip is a record of its own that repeats its type and the link's area ahead of the
      // text.
      tip.U16(rt::kHlinkTooltip).U16(0).Bytes(ref.Str()).Bytes(Utf16FromUtf8(h.tooltip)).U16(0);
      out_.Record(rt::kHlinkTooltip, tip.Str());
    }
  }

  WriteState& state_;
  const Sheet& sheet_;
  size_t index_;
  BiffWriter out_;
};

}  // namespace

std::string WriteSheetStream(WriteState& state, const Sheet& sheet, size_t index) {
  return SheetWriter(state, sheet, index).Run();
}

}  // namespace tabrix::excel::xls
