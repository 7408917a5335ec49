// One Series of a chart: its SERIES formula in A1 (Formula) and R1C1 (FormulaR1C1) form,
// and its name.
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"
#include "platform/excel/object_model/range_address.h"

namespace tabrix::excel::om {
namespace {

// Presents one series of a chart as an automation object with readable members only. It stores the
// sheet reference and two positions, and Model looks the series up again on each call, so answers
// follow the current chart and a position that no longer exists fails. Both formula getters build
// the SERIES text from that model.
class SeriesObject : public Object<SeriesObject> {
 public:
  static constexpr const char* s_szTypeName = "Series";
  static std::span<const CDispMember<SeriesObject>> GetMemberTable();
  SeriesObject(std::shared_ptr<Instance> app, SheetRef sheet, int chart, size_t series)
      : Object(std::move(app)), sheet_(std::move(sheet)), chart_(chart), series_(series) {}

 private:
  ChartSeries& Model() {
    Sheet& sheet = sheet_.Get();
    // A negative chart index selects the sheet's first chart.
    size_t c = chart_ < 0 ? 0 : size_t(chart_);
    if (c >= sheet.charts.size() || series_ >= sheet.charts[c].series.size()) Fail("the series has been deleted");
    return sheet.charts[c].series[series_];
  }
  // Positions count from 0 here and from 1 in the SERIES formula, hence the + 1.
  VARIANT GetFormula(CDispParams&) { return Text(SeriesFormula(Model(), int(series_ + 1))); }
  VARIANT GetFormulaR1C1(CDispParams&) {
    return Text(FormulaToR1C1(SeriesFormula(Model(), int(series_ + 1)), CellRef{1, 1}));
  }
  VARIANT GetName(CDispParams&) {
    const ChartSeries& s = Model();
    // A literal name wins over a reference; with neither, the name is empty. A reference is
    // returned as its text, not as the cell's value.
    if (!s.nameLiteral.empty() || s.nameRef.empty()) return Text(s.nameLiteral);
    return Text(s.nameRef);
  }

  SheetRef sheet_;
  int chart_;
  size_t series_;
};

std::span<const CDispMember<SeriesObject>> SeriesObject::GetMemberTable() {
  using S = SeriesObject;
  static const CDispMember<S> kMembers[] = {
      {"Formula", &S::GetFormula, nullptr, nullptr},
      {"FormulaR1C1", &S::GetFormulaR1C1, nullptr, nullptr},
      {"Name", &S::GetName, nullptr, nullptr},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewSeries(const Instance_& app, const SheetRef& sheet, int chartIndex, size_t series);
CComPtr<IDispatch> NewSeries(const Instance_& app, const SheetRef& sheet, int chartIndex, size_t series) {
  return CreateComObject<SeriesObject>(app, sheet, chartIndex, series);
}

}  // namespace tabrix::excel::om
