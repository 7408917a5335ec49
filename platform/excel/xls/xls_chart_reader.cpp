// Chart records nest in BEGIN and END records; what a record means depends on the object it
// belongs to, so the reader follows the last SERIES or TEXT record: AI and SERIESTEXT records
// after a SERIES name its references and its name, a SERIESTEXT after a TEXT is that text's,
// which an OBJECTLINK then ties to the title. Series given as lists rather than references
// take their values from the cells after the SIINDEX records at the end of the substream.
#include "platform/excel/xls/xls_chart_reader.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/excel/model/units.h"
#include "platform/excel/xls/xls_chart_records.h"
#include "platform/excel/xlsx/file_error.h"

namespace tabrix::excel::xls {
namespace {

constexpr size_t kMaxSeries = 255;
constexpr size_t kMaxPoints = 1 << 20;  // the series data kept of one chart
constexpr uint16_t kWholeSeries = 0xFFFF;

ChartGrouping Stacking(uint16_t flags, uint16_t stackedBit, uint16_t percentBit,
                       ChartGrouping plain) {
  if (flags & percentBit) return ChartGrouping::kPercentStacked;
  if (flags & stackedBit) return ChartGrouping::kStacked;
  return plain;
}

class ChartReader {
 public:
  ChartReader(RecordReader& records, ReadState& state) : records_(records), state_(state) {}

  Chart Run() {
    Record r;
    int depth = 1;  // substreams inside a chart's are skipped
    while (records_.Next(r)) {
      if (r.type == rt::kBof) ++depth;
      if (r.type == rt::kEof && --depth == 0) break;
      if (depth == 1) Dispatch(r);
    }
    if (chart_.kind == ChartKind::kLine || chart_.kind == ChartKind::kScatter ||
        chart_.kind == ChartKind::kRadar)
      chart_.markers = firstMarkers_;
    if (chart_.kind == ChartKind::kScatter) chart_.lines = firstLines_;
    chart_.smooth = firstSmooth_;
    chart_.hasLegend = legend_;
    FillLiterals();
    chart_.plotBy = DerivePlotBy(chart_.series);
    return std::move(chart_);
  }

 private:
  enum class Owner { kNone, kSeries, kText };

  void Dispatch(const Record& r) {
    RecordCursor in(r);
    switch (r.type) {
      case ct::kChart:
        Frame(in);
        break;
      case ct::kBegin:
        ++nesting_;
        break;
      case ct::kEnd:
        if (--nesting_ <= formatNesting_) firstSeriesFormat_ = false;
        break;
      case ct::kSeries:
        if (chart_.series.size() >= kMaxSeries)
          throw FileError(FileErrorKind::kTooLarge, "a chart has too many series");
        chart_.series.emplace_back();
        owner_ = Owner::kSeries;
        break;
      case ct::kText:
        owner_ = Owner::kText;
        text_.clear();
        break;
      case ct::kAi:
        if (owner_ == Owner::kSeries) Ai(in);
        break;
      case ct::kSeriesText:
        SeriesText(in);
        break;
      case ct::kObjectLink:
        if (owner_ == Owner::kText && in.U16() == 1) chart_.title = text_;
        break;
      case ct::kDataFormat:
        DataFormat(in);
        break;
      case ct::kMarkerFormat:
        if (firstSeriesFormat_) MarkerFormat(in);
        break;
      case ct::kLineFormat:
        if (firstSeriesFormat_) LineFormat(in);
        break;
      case ct::kSerFmt:
        if (firstSeriesFormat_) firstSmooth_ = (in.U16() & 0x01) != 0;
        break;
      case ct::kPieFormat:
        if (firstSeriesFormat_) chart_.exploded = in.U16() > 0;
        break;
      case ct::kChartFormat:
        ++groups_;
        if (groups_ == 1) {
          in.Skip(16);
          chart_.varyColors = (in.U16() & 0x01) != 0;
        }
        owner_ = Owner::kNone;
        break;
      case ct::kLegend:
        legend_ = true;
        break;
      case ct::kSiIndex:
        dataKind_ = in.U16();
        break;
      case rt::kNumber:
      case rt::kLabel:
        if (nesting_ == 0) DataCell(r.type, in);
        break;
      case ct::kChart3d:
        if (groups_ == 1) chart_.threeD = true;
        break;
      case ct::kDropBar:
        if (groups_ == 1) chart_.upDownBars = true;
        break;
      default:
        if (groups_ == 1 && !typed_) ChartType(r.type, in);
        break;
    }
  }

  void Frame(RecordCursor& in) {
    in.Skip(8);
    auto fixed = [](uint32_t v) { return int64_t(std::llround(PointsToEmu(v / 65536.0))); };
    chart_.anchor.width = fixed(in.U32());
    chart_.anchor.height = fixed(in.U32());
  }

  void Ai(RecordCursor& in) {
    uint8_t id = in.U8(), kind = in.U8();
    in.Skip(4);
    uint16_t size = in.U16();
    lastAi_ = id;
    if (kind == 1 && (id == 1 || id == 2)) literals_.push_back({chart_.series.size() - 1, id});
    if (kind != 2) return;  // only references name cells; literals and defaults do not
    std::string tokens = in.Bytes(std::min<size_t>(size, in.Remaining()));
    std::optional<std::string> text = DecodeFormula(tokens, {}, 0, 0, state_.names);
    if (!text) {
      state_.Trace("a chart series reference cannot be read; it is left out");
      return;
    }
    ChartSeries& s = chart_.series.back();
    std::string ref = NormalSeriesReference(*text);
    if (id == 0) s.nameRef = ref;
    if (id == 1) s.valuesRef = ref;
    if (id == 2) s.categoriesRef = ref;
  }

  void SeriesText(RecordCursor& in) {
    in.U16();
    std::string text = in.String8();
    if (owner_ == Owner::kText) text_ = std::move(text);
    if (owner_ == Owner::kSeries && lastAi_ == 0 && chart_.series.back().nameRef.empty())
      chart_.series.back().nameLiteral = std::move(text);
  }

  void DataFormat(RecordCursor& in) {
    uint16_t point = in.U16();
    in.U16();
    uint16_t series = in.U16();
    firstSeriesFormat_ = point == kWholeSeries && series == 0;
    formatNesting_ = nesting_;
  }

  // A cell of the series data: row is the point, column the series.
  void DataCell(uint16_t type, RecordCursor& in) {
    uint16_t point = in.U16(), series = in.U16();
    in.U16();
    std::string item;
    if (type == rt::kNumber) {
      char text[32];
      std::snprintf(text, sizeof text, "%.15g", in.F64());
      item = text;
    } else {
      item = "\"";
      for (char c : in.String16()) item += c == '"' ? std::string("\"\"") : std::string(1, c);
      item += "\"";
    }
    if (points_ < kMaxPoints) {
      data_[{dataKind_, series}][point] = std::move(item);
      ++points_;
    }
  }

  // The series given as lists, as array constants: {1,2.5} or {"a","b"}.
  void FillLiterals() {
    for (const auto& [series, id] : literals_) {
      uint16_t kind = id == 1 ? ct::kValuesData : ct::kCategoriesData;
      auto cells = data_.find({kind, uint16_t(series)});
      if (cells == data_.end() || series >= chart_.series.size()) continue;
      std::string array = "{";
      for (const auto& [point, item] : cells->second) array += (array.size() > 1 ? "," : "") + item;
      array += "}";
      (id == 1 ? chart_.series[series].valuesRef : chart_.series[series].categoriesRef) = array;
    }
  }

  void LineFormat(RecordCursor& in) {
    in.Skip(4);
    firstLines_ = in.U16() != 5;  // 5: no line
  }

  void MarkerFormat(RecordCursor& in) {
    in.Skip(8);
    uint16_t marker = in.U16(), flags = in.U16();
    firstMarkers_ = (flags & 0x01) != 0 || marker != 0;  // automatic, or a marker of its own
  }

  void ChartType(uint16_t type, RecordCursor& in) {
    typed_ = true;
    switch (type) {
      case ct::kBar: {
        in.Skip(4);
        uint16_t flags = in.U16();
        chart_.kind = ChartKind::kBar;
        chart_.barDirection = (flags & 0x01) ? BarDirection::kBar : BarDirection::kColumn;
        chart_.grouping = Stacking(flags, 0x02, 0x04, ChartGrouping::kClustered);
        break;
      }
      case ct::kLine:
      case ct::kArea:
        chart_.kind = type == ct::kLine ? ChartKind::kLine : ChartKind::kArea;
        chart_.grouping = Stacking(in.U16(), 0x01, 0x02, ChartGrouping::kStandard);
        break;
      case ct::kPie:
        in.U16();
        chart_.kind = in.U16() > 0 ? ChartKind::kDoughnut : ChartKind::kPie;
        chart_.grouping = ChartGrouping::kStandard;
        break;
      case ct::kScatter:
        in.Skip(4);
        chart_.kind = (in.U16() & 0x01) ? ChartKind::kBubble : ChartKind::kScatter;
        chart_.grouping = ChartGrouping::kStandard;
        break;
      case ct::kRadar:
      case ct::kRadarArea:
        chart_.kind = ChartKind::kRadar;
        chart_.radarStyle = type == ct::kRadarArea ? "filled" : "marker";
        chart_.grouping = ChartGrouping::kStandard;
        break;
      case ct::kSurface:
        chart_.kind = ChartKind::kSurface;
        chart_.wireframe = (in.U16() & 0x01) == 0;
        chart_.grouping = ChartGrouping::kStandard;
        break;
      case ct::kBopPop:
        chart_.kind = ChartKind::kOfPie;
        chart_.barOfPie = in.U8() == 2;
        chart_.grouping = ChartGrouping::kStandard;
        break;
      default:
        typed_ = false;  // a record of the group before its type
        break;
    }
  }

  RecordReader& records_;
  ReadState& state_;
  Chart chart_;
  Owner owner_ = Owner::kNone;
  std::string text_;
  int lastAi_ = -1;
  std::vector<std::pair<size_t, uint8_t>> literals_;  // (series, AI id) given as lists
  uint16_t dataKind_ = 0;                             // of the last SIINDEX record
  std::map<std::pair<uint16_t, uint16_t>, std::map<uint16_t, std::string>>
      data_;  // by kind, series
  size_t points_ = 0;
  int groups_ = 0;
  int nesting_ = 0;        // BEGIN records not yet ended
  int formatNesting_ = 0;  // the nesting of the DATAFORMAT record last read
  bool typed_ = false;
  bool legend_ = false;
  bool firstSeriesFormat_ = false;
  bool firstMarkers_ = true, firstLines_ = true, firstSmooth_ = false;
};

}  // namespace

Chart ReadChartStream(RecordReader& records, ReadState& state) {
  return ChartReader(records, state).Run();
}

}  // namespace tabrix::excel::xls
