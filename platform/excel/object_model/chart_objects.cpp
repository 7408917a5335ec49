// The embedded charts of a worksheet: the ChartObjects collection (Count, Item, Add at a
// position and size in points) and one ChartObject, whose Chart is the chart itself.
#include "platform/excel/model/units.h"
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"

namespace tabrix::excel::om {
namespace {

// Gives access to the charts embedded in a worksheet through a collection object and an item
// object for a single chart. Both keep a sheet reference, and the item adds a zero-based index, so
// the chart is looked up in the sheet's list on use. Add appends to that list and returns the new
// item, whose Chart property leads on to the object made by NewChart. Deleting through an item
// shortens the list, and an item whose index is then past the end fails when next used.
class ChartObjectItem : public Object<ChartObjectItem> {
 public:
  static constexpr const char* s_szTypeName = "ChartObject";
  static std::span<const CDispMember<ChartObjectItem>> GetMemberTable();
  ChartObjectItem(std::shared_ptr<Instance> app, SheetRef sheet, int index)
      : Object(std::move(app)), sheet_(std::move(sheet)), index_(index) {}

 private:
  Chart& Model() {
    Sheet& sheet = sheet_.Get();
    if (size_t(index_) >= sheet.charts.size()) Fail("the chart object has been deleted");
    return sheet.charts[size_t(index_)];
  }
  VARIANT GetChart(CDispParams&) {
    // The result is dropped; the call makes a deleted chart fail here, before an object is made
    // for it.
    Model();
    return DispatchOf(NewChart(instance_, sheet_, index_));
  }
  VARIANT GetName(CDispParams&) {
    const Chart& chart = Model();
    // A chart without a stored name shows one built from its position, index 0 giving "Chart 1";
    // the model is not changed by this.
    return Text(chart.name.empty() ? "Chart " + std::to_string(index_ + 1) : chart.name);
  }
  void PutName(CDispParams&, const VARIANT& v) { Model().name = ValueText(v); }
  VARIANT Delete(CDispParams&) {
    // Must come before the erase, which is undefined for an index past the end of the list.
    Model();
    Sheet& sheet = sheet_.Get();
    sheet.charts.erase(sheet.charts.begin() + index_);
    sheet_.book->saved = false;
    return VARIANT();
  }
  VARIANT Activate(CDispParams&) {
    Model();
    return VARIANT();
  }

  SheetRef sheet_;
  int index_;
};

std::span<const CDispMember<ChartObjectItem>> ChartObjectItem::GetMemberTable() {
  using C = ChartObjectItem;
  static const CDispMember<C> kMembers[] = {
      {"Chart", &C::GetChart, nullptr, nullptr},
      {"Name", &C::GetName, &C::PutName, nullptr},
      {"Delete", nullptr, nullptr, &C::Delete},
      {"Activate", nullptr, nullptr, &C::Activate},
      {"Select", nullptr, nullptr, &C::Activate},
  };
  return kMembers;
}

class ChartObjects : public Object<ChartObjects> {
 public:
  static constexpr const char* s_szTypeName = "ChartObjects";
  static std::span<const CDispMember<ChartObjects>> GetMemberTable();
  ChartObjects(std::shared_ptr<Instance> app, SheetRef sheet) : Object(std::move(app)), sheet_(std::move(sheet)) {}

 private:
  VARIANT GetCount(CDispParams&) { return Long(long(sheet_.Get().charts.size())); }
  VARIANT Item(CDispParams& args) {
    Sheet& sheet = sheet_.Get();
    const VARIANT& index = args.Get(1);
    // A string is matched as a name even if it looks like a number, so "2" does not mean the
    // second chart. The comparison is exact, and the first match is returned.
    if (index.Type() == VT_BSTR) {
      for (size_t i = 0; i < sheet.charts.size(); ++i) {
        if (sheet.charts[i].name == index.GetBstrUtf8()) return DispatchOf(CreateComObject<ChartObjectItem>(instance_, sheet_, int(i)));
      }
      Fail("ChartObjects.Item: no chart named '" + index.GetBstrUtf8() + "'", DISP_E_BADINDEX);
    }
    long i = args.GetI4(1);
    if (i < 1 || size_t(i) > sheet.charts.size()) Fail("ChartObjects.Item: index out of range", DISP_E_BADINDEX);
    return DispatchOf(CreateComObject<ChartObjectItem>(instance_, sheet_, int(i - 1)));
  }
  // Add(Left, Top, Width, Height) in points: an empty clustered column chart.
  VARIANT Add(CDispParams& args) {
    Sheet& sheet = sheet_.Get();
    Chart chart;
    // The position arrives in points and not in cells, so the anchor is absolute. A point is 12700
    // EMU, so a Left of 72 is stored as 914400.
    chart.anchor.kind = ChartAnchor::Kind::kAbsolute;
    chart.anchor.x = int64_t(PointsToEmu(args.GetR8(1)));
    chart.anchor.y = int64_t(PointsToEmu(args.GetR8(2)));
    chart.anchor.width = int64_t(PointsToEmu(args.GetR8(3)));
    chart.anchor.height = int64_t(PointsToEmu(args.GetR8(4)));
    // Built from the count before the chart is added, so the third chart in the list becomes
    // "Chart 3".
    chart.name = "Chart " + std::to_string(sheet.charts.size() + 1);
    sheet.charts.push_back(chart);
    sheet_.book->saved = false;
    return DispatchOf(CreateComObject<ChartObjectItem>(instance_, sheet_, int(sheet.charts.size() - 1)));
  }

  SheetRef sheet_;
};

std::span<const CDispMember<ChartObjects>> ChartObjects::GetMemberTable() {
  static const CDispMember<ChartObjects> kMembers[] = {
      {"Count", &ChartObjects::GetCount, nullptr, nullptr},
      {"Item", nullptr, nullptr, &ChartObjects::Item},
      {"Add", nullptr, nullptr, &ChartObjects::Add},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewChartObjects(const Instance_& app, const SheetRef& sheet) {
  // A chart sheet keeps its own chart in the same list, so without this test that chart would be
  // offered as an embedded one.
  if (sheet.Get().Kind() != SheetKind::kWorksheet) Fail("a chart sheet has no chart objects");
  return CreateComObject<ChartObjects>(app, sheet);
}

}  // namespace tabrix::excel::om
