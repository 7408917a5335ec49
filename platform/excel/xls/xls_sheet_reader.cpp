// The substream of one sheet: cells with their values, formats and formulas (shared and
// array formulas resolved once the sheet is read), column widths, row heights, merged areas,
// page setup, hyperlinks, comments and charts (the chart substream of a chart sheet, or one
// after the OBJ record of a chart on a worksheet, placed by the drawing record before it).
#include <cmath>
#include <cstring>
#include <map>

#include "platform/excel/xls/biff_record.h"
#include "platform/excel/xls/xls_chart_reader.h"
#include "platform/excel/xls/xls_drawing_reader.h"
#include "platform/excel/xls/xls_read_state.h"
#include "platform/excel/xls/xls_sheet_parts.h"
#include "platform/excel/xlsx/file_error.h"

namespace tabrix::excel::xls {
namespace {

// Walks the records of one sheet's substream in file order and fills a Sheet from them. Run checks
// the opening BOF, hands a chart sheet whole to the chart reader, and otherwise passes records to
// Dispatch, whose handlers pull fields off a cursor and reach cells through Place. What depends on
// later records waits in member state until the loop ends: formulas that point at a shared or
// array formula, notes and chart positions. Text results and drawing shapes are carried from one
// record to a later one, so record order matters. Broken structure throws FileError.
constexpr uint32_t kColumns = 256;
constexpr uint16_t kChartSubstream = 0x0020;
constexpr uint16_t kChartObject = 0x0005, kNoteObject = 0x0019;

// Unpacks an RK field. Bit 1 chooses between a signed 30-bit integer and the top 30 bits of a
// double whose other bits are zero; bit 0 then divides by 100. So 494 (123 * 4 + 2) gives 123, 495
// gives 1.23 and 0x3FF00000 gives 1.0.
double RkValue(uint32_t rk) {
  double value;
  if (rk & 0x02) {
    // The cast comes before the shift so that the sign is kept: 0xFFFFFFFE is -2 as an int32_t and
    // -1 once shifted.
    value = double(int32_t(rk) >> 2);
  } else {
    uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, 8);
  }
  return (rk & 0x01) ? value / 100 : value;
}

struct SharedFormula {
  Area area;
  std::string tokens, extra;
  bool array = false;
};

// A formula cell that holds just a pointer. The master is the first cell of the area whose formula
// it uses, and the key looked up in shared_.
struct PendingFormula {
  CellRef cell;
  CellRef master;
};

class SheetReader {
 public:
  SheetReader(std::string_view stream, size_t offset, ReadState& state, Sheet& sheet)
      : records_(stream), state_(state), sheet_(sheet) {
    records_.Seek(offset);
  }

  void Run() {
    Record r;
    if (!records_.Next(r) || r.type != rt::kBof) {
      throw FileError(FileErrorKind::kCorrupt,
                      "sheet " + sheet_.Name() + " does not begin with a BOF record");
    }
    if (SubstreamKind(r) == kChartSubstream) {
      sheet_.charts.push_back(ReadChartStream(records_, state_));
      // A chart sheet has no cells to place its chart over, so the anchor goes back to its default
      // and the steps after the loop are skipped.
      sheet_.charts.back().anchor = ChartAnchor{};
      return;
    }
    while (records_.Next(r)) {
      // Substream consumes nested substreams whole, so an EOF seen here is the sheet's own. A
      // stream that stops without one is accepted as read so far.
      if (r.type == rt::kEof) break;
      if (r.type == rt::kBof) {
        Substream(r);
        continue;
      }
      Dispatch(r);
    }
    // A pointing cell can come before the SHRFMLA or ARRAY record it names, so pointers are
    // followed once shared_ is complete.
    ResolvePending();
    notes_.AddTo(sheet_);
    PlaceCharts();
  }

 private:
  static uint16_t SubstreamKind(const Record& bof) {
    RecordCursor in(bof);
    in.U16();
    // The kind is the second field; a BOF too short to hold it counts as kind 0, which is no
    // chart.
    return in.Remaining() >= 2 ? in.U16() : 0;
  }

  // A chart after the OBJ record of a chart object; anything else is skipped.
  void Substream(const Record& bof) {
    bool chart = chartObject_ && SubstreamKind(bof) == kChartSubstream;
    // The mark is used up here, so a second substream without an OBJ record of its own is skipped.
    chartObject_ = false;
    if (!chart) {
      SkipSubstream();
      return;
    }
    sheet_.charts.push_back(ReadChartStream(records_, state_));
    sheet_.charts.back().name = lastShape_.name;
    // Pushed for each chart, even when empty, so that an index means the same chart here and in
    // sheet_.charts.
    chartAnchors_.push_back(lastShape_.anchor);
  }

  // Charts are placed once the sheet's column widths and row heights are known. The frame
  // keeps the size its chart states; the cells' sizes give it where the chart states none.
  void PlaceCharts() {
    for (size_t i = 0; i < chartAnchors_.size(); ++i) {
      if (!chartAnchors_[i]) continue;
      ChartAnchor& anchor = sheet_.charts[i].anchor;
      ChartAnchor placed = ChartAnchorOf(*chartAnchors_[i], sheet_);
      if (anchor.width > 0 && anchor.height > 0) {
        placed.width = anchor.width;
        placed.height = anchor.height;
      }
      anchor = placed;
    }
  }

  void Drawing(const Record& r) {
    std::string data;
    // A long record arrives in several pieces, but the shape data has to be parsed as one run of
    // bytes.
    for (std::string_view piece : r.pieces) data += piece;
    DrawnShape shape = LastShape(data);
    // A drawing record that yields no anchor leaves the last anchored shape in place.
    if (shape.anchor) lastShape_ = std::move(shape);
  }

  void Object(const Record& r) {
    notes_.Obj(r);
    // Cleared before the early return, so an OBJ record of another form cannot leave an earlier
    // chart's mark standing.
    chartObject_ = false;
    RecordCursor in(r);
    uint16_t ft = in.U16();
    in.U16();
    if (ft != 0x15) return;
    uint16_t kind = in.U16();
    chartObject_ = kind == kChartObject;
    if (kind != kChartObject && kind != kNoteObject)
      state_.Trace("pictures and shapes of sheet " + sheet_.Name() +
                   " other than charts and comments are left out");
  }

  void SkipSubstream() {
    state_.Trace("a substream of sheet " + sheet_.Name() + " that is no chart is left out");
    Record r;
    // The BOF that led here is already read, hence the depth of 1. The end of the stream also
    // stops the loop.
    int depth = 1;
    while (depth > 0 && records_.Next(r)) {
      if (r.type == rt::kBof) ++depth;
      if (r.type == rt::kEof) --depth;
    }
  }

  void Dispatch(const Record& r) {
    // A record that ReadPageRecord claims does not reach the switch.
    if (ReadPageRecord(r, sheet_.pageSetup)) return;
    RecordCursor in(r);
    switch (r.type) {
      case rt::kNumber:
        Number(in);
        break;
      case rt::kRk:
        Rk(in);
        break;
      case rt::kMulRk:
        MulRk(in);
        break;
      case rt::kLabelSst:
        LabelSst(in);
        break;
      case rt::kLabel:
      case rt::kRstring:
        Label(in);
        break;
      case rt::kBlank:
        Blank(in);
        break;
      case rt::kMulBlank:
        MulBlank(in);
        break;
      case rt::kBoolErr:
        BoolErr(in);
        break;
      case rt::kFormula:
        Formula(in);
        break;
      case rt::kString:
        StringResult(in);
        break;
      case rt::kShrFmla:
        Shared(in, false);
        break;
      case rt::kArray:
        Shared(in, true);
        break;
      case rt::kColInfo:
        ColInfo(in);
        break;
      case rt::kRow:
        Row(in);
        break;
      case rt::kDefColWidth:
        sheet_.baseColumnWidth = in.U16();
        break;
      case 0x0099:
        sheet_.defaultColumnWidth = in.U16() / 256.0;
        break;  // STANDARDWIDTH
      case rt::kDefaultRowHeight:
        DefaultRowHeight(in);
        break;
      case rt::kMergedCells:
        Merges(in);
        break;
      case rt::kHlink:
        ReadHyperlink(r, sheet_);
        break;
      case rt::kHlinkTooltip:
        ReadHyperlinkTooltip(r, sheet_);
        break;
      case rt::kObj:
        Object(r);
        break;
      case rt::kMsoDrawing:
        Drawing(r);
        break;
      case rt::kTxo:
        notes_.Txo(r);
        break;
      case rt::kNote:
        notes_.Note(r);
        break;
      default:
        break;
    }
  }

  // The cell of a record's row, column and XF fields.
  Cell& At(RecordCursor& in, CellRef* where = nullptr) {
    // Declarators are evaluated left to right, so the reads follow the file's order; as arguments
    // of one call they would have no fixed order.
    uint16_t row = in.U16(), col = in.U16(), xf = in.U16();
    return Place(row, col, xf, where);
  }

  // Finds or creates the cell and sets its style, leaving the value to the caller. The file counts
  // from 0 and CellRef from 1, so row 0, column 0 becomes {1, 1}.
  Cell& Place(uint32_t row, uint32_t col, uint16_t xf, CellRef* where = nullptr) {
    if (col >= kColumns)
      throw FileError(FileErrorKind::kCorrupt,
                      "a cell of sheet " + sheet_.Name() + " lies past the last column");
    CellRef ref{row + 1, col + 1};
    if (where) *where = ref;
    Cell* existing = sheet_.cells.Find(ref);
    if (!existing) {
      // The count lives in the state rather than in this reader and rises for new cells alone, so
      // a record that repeats a cell does not use up the limit.
      if (++state_.cells > state_.maxCells)
        throw FileError(FileErrorKind::kTooLarge, "the workbook has too many cells");
      existing = &sheet_.cells.Ensure(ref);
    }
    existing->style = state_.StyleOf(xf);
    return *existing;
  }

  void Number(RecordCursor& in) {
    Cell& cell = At(in);
    cell.value = CellValue::Number(in.F64());
  }

  void Rk(RecordCursor& in) {
    Cell& cell = At(in);
    cell.value = CellValue::Number(RkValue(in.U32()));
  }

  void MulRk(RecordCursor& in) {
    uint16_t row = in.U16(), col = in.U16();
    // Each cell takes 6 bytes, a 2-byte XF and a 4-byte RK, and a 2-byte last column ends the
    // record: 20 remaining bytes give (20 - 2) / 6 = 3 cells.
    size_t count = (in.Remaining() - 2) / 6;
    for (size_t i = 0; i < count; ++i) {
      // Read in a statement of its own because the right side of the assignment below, which reads
      // the RK value, is evaluated before Place is called.
      uint16_t xf = in.U16();
      Place(row, col + uint32_t(i), xf).value = CellValue::Number(RkValue(in.U32()));
    }
  }

  void LabelSst(RecordCursor& in) {
    Cell& cell = At(in);
    uint32_t index = in.U32();
    if (index >= state_.strings.size()) {
      throw FileError(FileErrorKind::kCorrupt, "a cell of sheet " + sheet_.Name() +
                                                   " names shared string " + std::to_string(index) +
                                                   " of " + std::to_string(state_.strings.size()));
    }
    cell.value = state_.strings[index];
  }

  void Label(RecordCursor& in) {
    Cell& cell = At(in);
    cell.value = CellValue::String(in.String16());
  }

  void Blank(RecordCursor& in) { At(in); }

  void MulBlank(RecordCursor& in) {
    uint16_t row = in.U16(), col = in.U16();
    size_t count = (in.Remaining() - 2) / 2;
    for (size_t i = 0; i < count; ++i) Place(row, col + uint32_t(i), in.U16());
  }

  void BoolErr(RecordCursor& in) {
    Cell& cell = At(in);
    uint8_t value = in.U8(), isError = in.U8();
    cell.value = isError ? CellValue::Error(ErrorText(value)) : CellValue::Bool(value != 0);
  }

  void Formula(RecordCursor& in) {
    CellRef ref;
    Cell& cell = At(in, &ref);
    std::string result = in.Bytes(8);
    in.U16();
    in.U32();
    uint16_t size = in.U16();
    // The stated size is capped at what the record still holds; bytes after the tokens go to
    // extra.
    std::string tokens = in.Bytes(std::min<size_t>(size, in.Remaining()));
    std::string extra = in.Bytes(in.Remaining());
    cell.value = CachedResult(result);
    // Two final 0xFF bytes mark a result that is no number, and kind 0 is text held by a later
    // STRING record. The cell is remembered until that record or the next formula, so a SHRFMLA or
    // ARRAY record may come between.
    bool textResult = uint8_t(result[6]) == 0xFF && uint8_t(result[7]) == 0xFF && result[0] == 0;
    stringResult_ = textResult ? std::optional<CellRef>(ref) : std::nullopt;
    // Five bytes that start with 0x01 are a pointer to the first cell of a shared or array
    // formula: 01 04 00 02 00 names row 4, column 2, kept as {5, 3}.
    if (tokens.size() == 5 && tokens[0] == 0x01) {
      RecordCursor exp(tokens);
      exp.U8();
      uint16_t row = exp.U16(), col = exp.U16();
      pending_.push_back({ref, {row + 1u, col + 1u}});
      return;
    }
    SetFormula(cell, ref, tokens, extra);
  }

  CellValue CachedResult(const std::string& bytes) {
    if (uint8_t(bytes[6]) != 0xFF || uint8_t(bytes[7]) != 0xFF) {
      double value;
      std::memcpy(&value, bytes.data(), 8);
      return CellValue::Number(value);
    }
    switch (bytes[0]) {
      case 1:
        return CellValue::Bool(bytes[2] != 0);
      case 2:
        return CellValue::Error(ErrorText(uint8_t(bytes[2])));
      case 3:
        return CellValue::String("");
      default:
        return CellValue::String("");  // the STRING record that follows holds it
    }
  }

  void StringResult(RecordCursor& in) {
    if (!stringResult_) return;
    if (Cell* cell = sheet_.cells.Find(*stringResult_))
      cell->value = CellValue::String(in.String16());
    stringResult_.reset();
  }

  // Decodes the tokens for the cell at ref. The cell's own zero-based position goes along, which
  // lets one set of shared tokens serve many cells.
  void SetFormula(Cell& cell, CellRef ref, std::string_view tokens, std::string_view extra) {
    std::optional<std::string> text =
        DecodeFormula(tokens, extra, ref.row - 1, ref.col - 1, state_.names);
    if (text) {
      cell.SetFormula(*text);
    } else {
      state_.Trace("a formula of sheet " + sheet_.Name() +
                   " uses tokens that cannot be read; its cell keeps the value");
    }
  }

  void Shared(RecordCursor& in, bool array) {
    SharedFormula f;
    uint16_t r1 = in.U16(), r2 = in.U16();
    uint8_t c1 = in.U8(), c2 = in.U8();
    // A last row or column below the first is raised to it, so the area cannot end before it
    // starts.
    f.area = Area{{r1 + 1u, c1 + 1u}, {std::max(r1, r2) + 1u, std::max(c1, c2) + 1u}};
    f.array = array;
    in.Skip(array ? 6 : 2);
    uint16_t size = in.U16();
    f.tokens = in.Bytes(std::min<size_t>(size, in.Remaining()));
    f.extra = in.Bytes(in.Remaining());
    // Keyed by the first cell of the area, since that is what a pointer names; a later record for
    // the same cell replaces the earlier one.
    shared_[f.area.first] = std::move(f);
  }

  void ResolvePending() {
    for (const PendingFormula& p : pending_) {
      auto it = shared_.find(p.master);
      Cell* cell = sheet_.cells.Find(p.cell);
      if (it == shared_.end() || !cell || !it->second.area.Contains(p.cell)) {
        state_.Trace("a shared formula of sheet " + sheet_.Name() +
                     " is missing; its cells keep their values");
        continue;
      }
      const SharedFormula& f = it->second;
      if (f.array) {
        // An array formula belongs to its first cell; the other cells of the area keep their
        // cached values.
        if (p.cell != f.area.first) continue;
        SetFormula(*cell, p.cell, f.tokens, f.extra);
        cell->SetArrayRef(FormatArea(f.area));
      } else {
        SetFormula(*cell, p.cell, f.tokens, f.extra);
      }
    }
  }

  void ColInfo(RecordCursor& in) {
    uint16_t first = in.U16(), last = in.U16(), width = in.U16(), xf = in.U16(), flags = in.U16();
    ColumnInfo info;
    info.width = width / 256.0;
    info.customWidth = (flags & 0x0002) != 0;  // set by a user rather than fitted
    info.hidden = (flags & 0x0001) != 0;
    info.style = state_.StyleOf(xf);
    info.outlineLevel = (flags >> 8) & 0x07;
    // A last column of 256 is accepted, as the sheet writer's Sizes states it for a run to the
    // end; the cap makes 255 the last index, stored as column 256.
    for (uint32_t c = first; c <= std::min<uint32_t>(last, kColumns - 1); ++c)
      sheet_.columns[c + 1] = info;
  }

  void Row(RecordCursor& in) {
    uint16_t row = in.U16();
    in.Skip(4);
    uint16_t height = in.U16();
    in.Skip(4);
    uint16_t flags = in.U16(), xf = in.U16();
    RowInfo info;
    // Heights are in twentieths of a point, so 300 gives 15; the top bit is not part of the
    // number.
    info.height = (height & 0x7FFF) / 20.0;
    info.customHeight = (flags & 0x0040) != 0;
    info.hidden = (flags & 0x0020) != 0;
    info.outlineLevel = flags & 0x07;
    // The XF field counts just when flag 0x0080 is set, and its index is the low 12 bits.
    if (flags & 0x0080) info.style = state_.StyleOf(xf & 0x0FFF);
    sheet_.rows[row + 1u] = info;
  }

  void DefaultRowHeight(RecordCursor& in) {
    uint16_t flags = in.U16(), height = in.U16();
    sheet_.defaultRowHeight = height / 20.0;
    sheet_.defaultRowsHidden = (flags & 0x02) != 0;
  }

  void Merges(RecordCursor& in) {
    uint16_t count = in.U16();
    for (uint16_t i = 0; i < count; ++i) {
      uint16_t r1 = in.U16(), r2 = in.U16(), c1 = in.U16(), c2 = in.U16();
      if (c1 >= kColumns || c2 >= kColumns) continue;
      sheet_.Merge(Area{{r1 + 1u, c1 + 1u}, {std::max(r1, r2) + 1u, std::max(c1, c2) + 1u}});
    }
  }

  RecordReader records_;
  ReadState& state_;
  Sheet& sheet_;
  std::optional<CellRef> stringResult_;  // the formula cell whose text result the next STRING holds
  std::vector<PendingFormula> pending_;
  std::map<CellRef, SharedFormula> shared_;
  NoteCollector notes_;
  DrawnShape lastShape_;      // the shape the next OBJ record describes
  bool chartObject_ = false;  // the last OBJ record is a chart's
  std::vector<std::optional<ClientAnchor>> chartAnchors_;  // by chart
};

}  // namespace

// The offset must be that of the sheet's BOF record. The sheet is filled in place, so an exception
// leaves in it what was read before.
void ReadSheetStream(std::string_view stream, size_t offset, ReadState& state, Sheet& sheet) {
  SheetReader(stream, offset, state, sheet).Run();
}

}  // namespace tabrix::excel::xls
