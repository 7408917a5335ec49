// Chart records nest in BEGIN and END records: the chart holds its frame, its series, the axis
// group with the chart group (type, legend) and the title. Series given as lists rather than
// references have their items in cells after the chart, under SIINDEX records.
#include "platform/excel/xls/xls_chart_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/excel/model/units.h"
#include "platform/excel/xls/biff_record.h"
#include "platform/excel/xls/biff_writer.h"
#include "platform/excel/xls/utf16.h"
#include "platform/excel/xls/xls_chart_records.h"

namespace tabrix::excel::xls {
namespace {

constexpr uint16_t kChartSubstream = 0x0020;
// The chart reader throws on a 256th SERIES record, so Run and SeriesData both stop at this count
// and agree on which series exist.
constexpr size_t kMaxSeries = 255;
constexpr int64_t kDefaultWidth = 8666049, kDefaultHeight = 6293304;  // EMU, as a chart sheet's

// Packs the body of a record made only of 16-bit fields: Data({1, 0, 0}) is six bytes. Bodies with
// fields of other widths are built with a ByteWriter instead.
std::string Data(std::initializer_list<uint32_t> u16s) {
  ByteWriter b;
  for (uint32_t v : u16s) b.U16(v);
  return b.Take();
}

// Cells a series reference spans; 0 when it is no plain area.
uint32_t CellCount(const std::string& ref) {
  // The last '!' ends the sheet name, since a quoted name may hold one itself. Sheet1!$B$2:$B$5
  // becomes B2:B5, which is 4 rows by 1 column, so 4.
  size_t bang = ref.rfind('!');
  std::string plain;
  for (char c : ref.substr(bang == std::string::npos ? 0 : bang + 1)) {
    if (c != '$') plain += c;
  }
  auto area = ParseArea(plain);
  if (!area) return 0;
  return (area->last.row - area->first.row + 1) * (area->last.col - area->first.col + 1);
}

// A short string with an 8-bit count, as SERIESTEXT holds it: the first 255 units of the text.
std::string ShortString(const std::string& utf16) {
  ByteWriter b;
  // The count is in UTF-16 units, not bytes, and has one byte to hold it, so callers pass the text
  // through Short first.
  b.U8(uint32_t(utf16.size() / 2));
  // Flag 0 is followed by the low byte of each unit, which comes first in little-endian order;
  // flag 1 by the full units. "Qty" becomes 03 00 51 74 79.
  if (FitsNarrow(utf16)) {
    b.U8(0);
    for (size_t i = 0; i < utf16.size(); i += 2) b.U8(uint8_t(utf16[i]));
  } else {
    b.U8(1).Bytes(utf16);
  }
  return b.Take();
}

// One item of a list: a number, or a text in double quotes.
struct ListItem {
  bool text = false;
  std::string value;  // the text, unquoted
  double number = 0;
};

// The items of an array constant ({1,2.5} or {"a","b"}); nullopt when text is none.
std::optional<std::vector<ListItem>> ParseList(const std::string& list) {
  // "{}" passes and gives an empty list, which is not the same as nullopt: Series still writes it
  // as a literal, with a count of 0.
  if (list.size() < 2 || list.front() != '{' || list.back() != '}') return std::nullopt;
  std::vector<ListItem> items;
  // The index of the closing brace bounds every scan below, so the brace is never taken as part of
  // an item.
  size_t at = 1, end = list.size() - 1;
  while (at < end) {
    ListItem item;
    if (list[at] == '"') {
      item.text = true;
      // Separators inside quotes are plain text. For "a""b" the first inner quote is followed by
      // another, so one quote is kept and the scan goes on; the last quote stands alone and ends
      // the item as a"b. Reaching the brace first means the text was never closed.
      for (++at; at < end; ++at) {
        if (list[at] == '"' && !(at + 1 < end && list[at + 1] == '"')) break;
        if (list[at] == '"') ++at;  // a doubled quote
        item.value += list[at];
      }
      if (at >= end) return std::nullopt;
      ++at;
    } else {
      // No separator is found after the last item, hence the min with end: in {1,2.5} the second
      // item starts at 3 and runs to the brace at 6.
      size_t stop = list.find_first_of(",;", at);
      std::string number = list.substr(at, std::min(stop, end) - at);
      char* rest = nullptr;
      item.number = std::strtod(number.c_str(), &rest);
      // The whole piece must be a number. An item such as TRUE, or the empty one in {,1}, rejects
      // the entire list rather than being dropped, which would shift the later items to other
      // points.
      if (number.empty() || *rest != '\0') return std::nullopt;
      at = std::min(stop, end);
    }
    items.push_back(std::move(item));
    // Row and column separators count alike, so {1,2;3,4} is flattened to four items in reading
    // order. A separator just before the brace adds no item.
    if (at < end && list[at] != ',' && list[at] != ';') return std::nullopt;
    if (at < end) ++at;
  }
  return items;
}

// Writes one chart as a single run of records into out_. Series states the counts and kinds of
// each series' data, while the items of lists come only at the end, from SeriesData; the two are
// tied by the series' index. Run hands out the buffer, so an instance serves one call, and the
// state and chart it refers to must outlive it.
class ChartWriter {
 public:
  ChartWriter(WriteState& state, const Chart& chart) : state_(state), chart_(chart) {}

  std::string Run() {
    ByteWriter bof;
    bof.U16(0x0600).U16(kChartSubstream).U16(0x0DBB).U16(0x07CC).U32(0).U32(6);
    out_.Record(rt::kBof, bof.Str());
    out_.Record(ct::kUnits, Data({0}));
    out_.Record(ct::kChart, Frame());
    Begin();
    AutoFrame();
    size_t series = std::min(chart_.series.size(), kMaxSeries);
    if (series < chart_.series.size())
      state_.Trace("a chart has more series than xls holds; those past the 255th are left out");
    for (size_t i = 0; i < series; ++i) Series(i);
    out_.Record(ct::kShtProps, Data({0x000A, 0}));
    out_.Record(ct::kAxesUsed, Data({1}));
    AxisGroup();
    if (!chart_.title.empty()) Title();
    // The chart's own block must be closed before the list cells: the chart reader takes NUMBER
    // and LABEL records only when no BEGIN is open.
    End();
    SeriesData();
    out_.Record(rt::kEof, {});
    return out_.Take();
  }

 private:
  // The UTF-16 of a title or series name, cut where the format's count ends.
  std::string Short(const std::string& utf8) {
    constexpr size_t kMaxUnits = 255;
    std::string utf16 = Utf16FromUtf8(utf8);
    if (utf16.size() <= kMaxUnits * 2) return utf16;
    state_.Trace("a chart title or series name longer than xls holds is cut short");
    utf16.resize(kMaxUnits * 2);
    // The last byte is the high byte of the last unit, and 0xD8 to 0xDB there mark the first half
    // of a surrogate pair whose second half was cut off. Dropping it leaves 254 units.
    if ((uint8_t(utf16.back()) & 0xFC) == 0xD8) utf16.resize(utf16.size() - 2);  // no half pair
    return utf16;
  }

  void Begin() { out_.Record(ct::kBegin, {}); }
  void End() { out_.Record(ct::kEnd, {}); }

  std::string Frame() const {
    // Width and height fall back separately, so a chart that states only one of them keeps it.
    int64_t width = chart_.anchor.width > 0 ? chart_.anchor.width : kDefaultWidth;
    int64_t height = chart_.anchor.height > 0 ? chart_.anchor.height : kDefaultHeight;
    // Sizes are points in 16.16 fixed point: 12700 EMU are 1 point, stored as 65536. The chart
    // reader's Frame does the reverse, after skipping the two position fields.
    auto fixed = [](int64_t emu) {
      return uint32_t(std::llround(EmuToPoints(double(emu)) * 65536));
    };
    ByteWriter b;
    b.U32(0).U32(0).U32(fixed(width)).U32(fixed(height));
    return b.Take();
  }

  // A frame sized by its reader, with an automatic border and area.
  void AutoFrame() {
    out_.Record(ct::kFrame, Data({0, 3}));
    Begin();
    ByteWriter line, area;
    line.U32(0).U16(0).U16(0xFFFF).U16(0x0009).U16(0x004D);
    out_.Record(ct::kLineFormat, line.Str());
    area.U32(0x00FFFFFF).U32(0).U16(1).U16(0x0003).U16(0x004E).U16(0x004D);
    out_.Record(ct::kAreaFormat, area.Str());
    End();
  }

  void Series(size_t index) {
    const ChartSeries& s = chart_.series[index];
    auto values = ParseList(s.valuesRef), categories = ParseList(s.categoriesRef);
    // The first category decides for the whole list, so {"a",1} is declared as text. Categories
    // given as a cell reference are declared with 1 whatever the cells hold.
    bool textCategories = categories && !categories->empty() && categories->front().text;
    // A list counts its items and a reference its cells: {10,20,30} gives 3. A reference that is
    // no plain area, such as a defined name, gives 0.
    uint32_t categoryCount = categories ? uint32_t(categories->size()) : CellCount(s.categoriesRef);
    uint32_t valueCount = values ? uint32_t(values->size()) : CellCount(s.valuesRef);
    out_.Record(ct::kSeries, Data({textCategories ? 3u : 1u, 1, categoryCount, valueCount, 1, 0}));
    Begin();
    Reference(0, s.nameRef, !s.nameLiteral.empty());
    // A cell reference for the name wins over a literal one. The SERIESTEXT has to come straight
    // after the AI record with id 0, since the chart reader takes it as the name only while that
    // was the last AI read.
    if (s.nameRef.empty() && !s.nameLiteral.empty())
      out_.Record(ct::kSeriesText, Data({0}) + ShortString(Short(s.nameLiteral)));
    // For a list the reference is passed empty, so that Reference neither encodes nor reports it
    // and writes kind 1; the chart reader then looks for the items among the cells after the
    // chart.
    Reference(1, values ? std::string() : s.valuesRef, values.has_value());
    Reference(2, categories ? std::string() : s.categoriesRef, categories.has_value());
    Reference(3, {}, false);
    SeriesFormat(index);
    out_.Record(ct::kSerToCrt, Data({0}));
    End();
  }

  // An AI record: a reference to cells, a literal (a name given as text, or a list whose
  // items follow the chart), or nothing.
  void Reference(uint8_t id, const std::string& ref, bool literal) {
    std::optional<std::string> tokens;
    // Text that starts with a brace gets here only if ParseList refused it. It is not encoded as a
    // formula, but reported and left out.
    if (!ref.empty() && ref.front() != '{') tokens = EncodeFormula(ref, state_.tables);
    if (!ref.empty() && !tokens)
      state_.Trace("a chart series reference or list that xls cannot hold is left out");
    ByteWriter b;
    // Kind 2 is followed by formula tokens, kind 1 marks a literal and kind 0 nothing. Encoded
    // tokens take precedence over the literal flag, and without them the size is 0 and no bytes
    // follow.
    b.U8(id).U8(tokens ? 2 : literal ? 1 : 0).U16(0).U16(0);
    b.U16(tokens ? uint32_t(tokens->size()) : 0).Bytes(tokens ? *tokens : std::string());
    out_.Record(ct::kAi, b.Str());
  }

  // The items of the series given as lists: DIMENSIONS, then a SIINDEX record for values,
  // categories and bubble sizes, each followed by its cells (row: item, column: series).
  void SeriesData() {
    size_t series = std::min(chart_.series.size(), kMaxSeries);
    std::vector<std::optional<std::vector<ListItem>>> values, categories;
    size_t rows = 0;
    for (size_t i = 0; i < series; ++i) {
      // Parses the same strings as Series did, so a series has cells here exactly when its AI
      // record was written as a literal.
      values.push_back(ParseList(chart_.series[i].valuesRef));
      categories.push_back(ParseList(chart_.series[i].categoriesRef));
      for (const auto* list : {&values.back(), &categories.back()})
        rows = std::max(rows, *list ? (*list)->size() : 0);
    }
    // Without items, be it for lack of lists or because all are empty, neither DIMENSIONS nor
    // SIINDEX records are written.
    if (rows == 0) return;
    // Item stores the point in a 16-bit row field, which tells apart rows 0 to 65535; items past
    // that are not written.
    rows = std::min<size_t>(rows, 65536);
    ByteWriter dimensions;
    dimensions.U32(0).U32(uint32_t(rows)).U16(0).U16(uint32_t(series)).U16(0);
    out_.Record(rt::kDimensions, dimensions.Str());
    // The cast gives all three elements the one type the braced list needs. The last kind gets its
    // SIINDEX record but no cells, as the break shows.
    for (uint16_t kind : {ct::kValuesData, ct::kCategoriesData, uint16_t(3)}) {
      out_.Record(ct::kSiIndex, Data({kind}));
      if (kind == 3) break;
      const auto& lists = kind == ct::kValuesData ? values : categories;
      for (size_t i = 0; i < series; ++i) {
        if (!lists[i]) continue;
        for (size_t k = 0; k < std::min(rows, lists[i]->size()); ++k) Item((*lists[i])[k], k, i);
      }
    }
  }

  // The chart reader files each cell by the last SIINDEX kind, then column, then row: the second
  // value of the first series is row 1, column 0.
  void Item(const ListItem& item, size_t point, size_t series) {
    ByteWriter b;
    b.U16(uint32_t(point)).U16(uint32_t(series)).U16(0);
    if (item.text) {
      b.Bytes(UnicodeString16(item.value));
      out_.Record(rt::kLabel, b.Str());
    } else {
      b.F64(item.number);
      out_.Record(rt::kNumber, b.Str());
    }
  }

  // Markers, lines, smoothing and explosion belong to the chart, not to a series, so every series
  // gets the same block. The chart reader takes them from the block of series 0 alone.
  void SeriesFormat(size_t index) {
    ByteWriter b;
    // 0xFFFF in place of a point number means the whole series; with a point number there the
    // chart reader would ignore the block.
    b.U16(0xFFFF).U16(uint32_t(index)).U16(uint32_t(index)).U16(0);
    out_.Record(ct::kDataFormat, b.Str());
    Begin();
    bool pointed = chart_.kind == ChartKind::kLine || chart_.kind == ChartKind::kScatter ||
                   chart_.kind == ChartKind::kRadar;
    // Only the absence of lines is written: 5 is the style for no line, and without this record
    // the chart reader assumes lines.
    if (chart_.kind == ChartKind::kScatter && !chart_.lines) {
      ByteWriter line;
      line.U32(0).U16(5).U16(0xFFFF).U16(0).U16(0x004D);
      out_.Record(ct::kLineFormat, line.Str());
    }
    if (pointed) {
      ByteWriter marker;  // an automatic marker, or none
      // The chart reader sees markers if the automatic bit is set or the marker type is not 0, so
      // both fields must be 0 to turn them off.
      marker.U32(0).U32(0).U16(chart_.markers ? 2 : 0).U16(chart_.markers ? 1 : 0);
      marker.U16(0x4D).U16(0x4D).U32(100);
      out_.Record(ct::kMarkerFormat, marker.Str());
    }
    if (chart_.smooth) out_.Record(ct::kSerFmt, Data({1}));
    if (chart_.exploded) out_.Record(ct::kPieFormat, Data({25}));
    End();
  }

  // The pie kinds get neither axes nor the plot area frame, which Axes writes as well.
  bool HasAxes() const {
    return chart_.kind != ChartKind::kPie && chart_.kind != ChartKind::kDoughnut &&
           chart_.kind != ChartKind::kOfPie;
  }

  void AxisGroup() {
    ByteWriter parent;
    parent.U16(0).U32(0x0130).U32(0x02D0).U32(0x0DD1).U32(0x0AEB);
    out_.Record(ct::kAxisParent, parent.Str());
    Begin();
    out_.Record(ct::kPos, Data({2, 2, 0, 0, 0x0255, 0, 0x0F50, 0, 0x0CF4, 0}));
    if (HasAxes()) Axes();
    ByteWriter format;
    // The vary-colors flag comes after 16 bytes that the chart reader skips. This record also
    // opens the chart group: type, 3-D and drop bar records count for the reader only after it.
    format.Zeros(16).U16(chart_.varyColors ? 1 : 0).U16(0);
    out_.Record(ct::kChartFormat, format.Str());
    Begin();
    ChartType();
    if (chart_.threeD) out_.Record(ct::kChart3d, Data({20, 15, 30, 100, 100, 150, 0x0005}));
    if (chart_.hasLegend) Legend();
    if (chart_.upDownBars) {
      out_.Record(ct::kDropBar, Data({150}));
      out_.Record(ct::kDropBar, Data({150}));
    }
    End();
    End();
  }

  void Axes() {
    ByteWriter axis;
    // The first field tells the axes apart: 0 for the one with a CATSERRANGE record, 1 for the one
    // with a VALUERANGE.
    axis.U16(0).Zeros(16);
    out_.Record(ct::kAxis, axis.Str());
    Begin();
    out_.Record(ct::kCatSerRange, Data({1, 1, 1, 1}));
    out_.Record(ct::kAxcExt, Data({0, 0, 1, 0, 1, 0, 0, 0, 0x00EF}));
    out_.Record(ct::kTick, Tick());
    End();
    ByteWriter value;
    value.U16(1).Zeros(16);
    out_.Record(ct::kAxis, value.Str());
    Begin();
    ByteWriter range;
    range.F64(0).F64(0).F64(0).F64(0).F64(0).U16(0x011F);
    out_.Record(ct::kValueRange, range.Str());
    out_.Record(ct::kTick, Tick());
    End();
    out_.Record(ct::kPlotArea, {});
    AutoFrame();
  }

  static std::string Tick() {
    ByteWriter b;
    b.U8(2).U8(0).U8(3).U8(1).U32(0).Zeros(16).U16(0x0023).U16(0x004D).U16(0);
    return b.Take();
  }

  void ChartType() {
    using G = ChartGrouping;
    // Both are 0 or 1, ready to be shifted into flag bits. Percent stacking sets both, and the
    // chart reader tests the percent bit first.
    uint16_t stacked = chart_.grouping == G::kStacked || chart_.grouping == G::kPercentStacked;
    uint16_t percent = chart_.grouping == G::kPercentStacked;
    switch (chart_.kind) {
      case ChartKind::kBar:
        // Direction is bit 0, stacked bit 1 and percent bit 2, so horizontal bars stacked to
        // percent give 1 + 2 + 4 = 7.
        out_.Record(ct::kBar, Data({stacked ? 100u : 0u, 150,
                                    (chart_.barDirection == BarDirection::kBar ? 0x01u : 0u) |
                                        stacked << 1 | percent << 2}));
        break;
      case ChartKind::kLine:
      case ChartKind::kStock:
        // Line and area records have no direction bit, so the stacking bits sit one lower than for
        // bars: percent stacking gives 1 + 2 = 3.
        out_.Record(ct::kLine, Data({uint32_t(stacked | percent << 1)}));
        break;
      case ChartKind::kArea:
        out_.Record(ct::kArea, Data({uint32_t(stacked | percent << 1)}));
        break;
      case ChartKind::kPie:
      case ChartKind::kDoughnut:
        // Pie and doughnut share a record; a second field above 0 makes it a doughnut.
        out_.Record(ct::kPie, Data({0, chart_.kind == ChartKind::kDoughnut ? 50u : 0u, 0}));
        break;
      case ChartKind::kScatter:
      case ChartKind::kBubble:
        out_.Record(ct::kScatter, Data({100, 1, chart_.kind == ChartKind::kBubble ? 1u : 0u}));
        break;
      case ChartKind::kRadar:
        // Only the "filled" style has a record type of its own; any other style reads back as
        // "marker".
        out_.Record(chart_.radarStyle == "filled" ? ct::kRadarArea : ct::kRadar, Data({0, 0}));
        break;
      case ChartKind::kSurface:
        // The bit means filled surfaces, so it is the inverse of wireframe.
        out_.Record(ct::kSurface, Data({chart_.wireframe ? 0u : 1u}));
        break;
      case ChartKind::kOfPie: {
        ByteWriter b;
        b.U8(chart_.barOfPie ? 2 : 1).U8(1).U16(0).U16(2).U16(0).U16(75).U16(150).F64(0).U16(0);
        out_.Record(ct::kBopPop, b.Str());
        break;
      }
    }
    if (chart_.kind == ChartKind::kStock)
      state_.Trace("a stock chart is written to xls as a line chart");
  }

  void Legend() {
    ByteWriter b;
    b.U32(0x0D67).U32(0x06F9).U32(0x0213).U32(0x0335).U8(3).U8(1).U16(0x001F);
    out_.Record(ct::kLegend, b.Str());
    Begin();
    out_.Record(ct::kPos, Data({5, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    End();
  }

  // Order matters to the chart reader: TEXT starts a new text, SERIESTEXT fills it, and OBJECTLINK
  // with 1 in its first field makes it the chart's title. A link written before the text would
  // leave the title empty.
  void Title() {
    ByteWriter text;
    text.U8(2).U8(2).U16(1).U32(0).Zeros(16).U16(0x0081).U16(0x7FFF).U16(0).U16(0);
    out_.Record(ct::kText, text.Str());
    Begin();
    out_.Record(ct::kPos, Data({2, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    out_.Record(ct::kFontX, Data({0}));
    ByteWriter ai;
    ai.U8(0).U8(1).U16(0).U16(0).U16(0);
    out_.Record(ct::kAi, ai.Str());
    out_.Record(ct::kSeriesText, Data({0}) + ShortString(Short(chart_.title)));
    out_.Record(ct::kObjectLink, Data({1, 0, 0}));
    End();
  }

  WriteState& state_;
  const Chart& chart_;
  BiffWriter out_;
};

}  // namespace

std::string WriteChartStream(WriteState& state, const Chart& chart) {
  return ChartWriter(state, chart).Run();
}

}  // namespace tabrix::excel::xls
