// The Chart object, for an embedded chart (a worksheet and the chart's index) or a chart
// sheet (which is also a sheet: Name, Visible, Index, Move, Delete, Activate). ChartType and
// PlotBy use the application's constants; SetSourceData and PlotBy rebuild the series;
// Location moves the chart between a chart sheet and a worksheet.
#include "platform/excel/object_model/chart_source.h"
#include "platform/excel/object_model/enums.h"
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"
#include "platform/excel/object_model/range_address.h"
#include "platform/excel/object_model/sheet_ops.h"

namespace tabrix::excel::om {

// Implements the Chart automation object over a sheet reference and a chart index, where a
// negative index means a chart sheet whose chart is entry 0 of its list. The object holds no
// pointer to the chart; Model() finds it again on use and fails once the index is past the end.
// SetSourceData and PlotBy hand a cell range to the series builder and store what it returns.
// Location copies the chart, removes the original and returns a new object for the new place.
// Member tables at the end tie automation names to these methods.
bool WorksheetOf(IDispatch* object, SheetRef* sheet);
CComPtr<IDispatch> NewSeries(const Instance_& app, const SheetRef& sheet, int chartIndex, size_t series);

namespace {

constexpr long xlLocationAsNewSheet = 1;
constexpr long xlLocationAsObject = 2;

class ChartObjectModel : public Object<ChartObjectModel> {
 public:
  static constexpr const char* s_szTypeName = "Chart";
  static std::span<const CDispMember<ChartObjectModel>> GetMemberTable();
  ChartObjectModel(std::shared_ptr<Instance> app, SheetRef sheet, int index)
      : Object(std::move(app)), sheet_(std::move(sheet)), index_(index) {}
  const SheetRef& Ref() const { return sheet_; }
  bool IsChartSheet() const { return index_ < 0; }

 private:
  // The reference returned points into the sheet's chart list, so it must not be used after a
  // chart is added to or erased from that list.
  Chart& Model() {
    Sheet& sheet = sheet_.Get();
    size_t i = index_ < 0 ? 0 : size_t(index_);
    if (i >= sheet.charts.size()) Fail("the chart has been deleted");
    return sheet.charts[i];
  }
  void Changed() { sheet_.book->saved = false; }

  VARIANT GetChartType(CDispParams&) { return Long(ChartTypeValue(Model())); }
  void PutChartType(CDispParams&, const VARIANT& v) {
    // An unknown constant fails here, before the workbook is marked as changed.
    if (!ApplyChartType(Model(), ValueLong(v))) Fail("ChartType: unknown chart type " + std::to_string(ValueLong(v)));
    Changed();
  }
  VARIANT GetPlotBy(CDispParams&) { return Long(Model().plotBy == PlotBy::kRows ? xlRows : xlColumns); }
  void PutPlotBy(CDispParams&, const VARIANT& v) {
    long by = ValueLong(v);
    if (by != xlRows && by != xlColumns) Fail("PlotBy: unknown value " + std::to_string(by));
    Rebuild(by == xlRows ? PlotBy::kRows : PlotBy::kColumns);
  }
  // Works back from the series' references to the range they span, then splits that range again in
  // the wanted orientation. If no reference can be resolved, as in a chart without series, the
  // series stay as they are and only the orientation is recorded.
  void Rebuild(PlotBy by) {
    Chart& chart = Model();
    auto source = SourceOfSeries(sheet_.Model(), chart.series);
    if (source) {
      // Receives the same value as by, since an orientation is passed in; the builder needs
      // somewhere to write it.
      PlotBy chosen;
      chart.series = SeriesFromSource(*source->sheet, source->area, by, &chosen);
    }
    chart.plotBy = by;
    Changed();
  }
  // SetSourceData(Source, PlotBy).
  VARIANT SetSourceData(CDispParams& args) {
    RangeRef range;
    if (!RangeOf(args.GetDispatch(1), &range)) args.BadArgument(1, "a range expected");
    // Series store their source as a sheet name and address with no workbook, so a range of
    // another workbook would be looked up in this one.
    if (range.sheet.book != sheet_.book) args.BadArgument(1, "a range of the chart's workbook expected");
    std::optional<PlotBy> by;
    // When PlotBy is missing, by stays empty and the shape of the range decides; a value other
    // than xlRows means columns.
    if (!args.IsMissing(2)) by = args.GetI4(2) == xlRows ? PlotBy::kRows : PlotBy::kColumns;
    Chart& chart = Model();
    PlotBy chosen;
    // Only the first area of a multiple selection is charted.
    chart.series = SeriesFromSource(range.sheet.Get(), range.areas[0], by, &chosen);
    chart.plotBy = chosen;
    Changed();
    return VARIANT();
  }
  // SeriesCollection(Index): the collection without an index, one series with it.
  VARIANT SeriesCollection(CDispParams& args);
  VARIANT GetHasTitle(CDispParams&) { return Bool(!Model().title.empty()); }
  VARIANT GetName(CDispParams&) { return Text(IsChartSheet() ? sheet_.Get().Name() : Model().name); }
  void PutName(CDispParams&, const VARIANT& v) {
    if (IsChartSheet()) RenameSheet(sheet_, ValueText(v));
    else Model().name = ValueText(v);
    Changed();
  }
  // Location(Where, Name): as a new chart sheet, or embedded in the worksheet named Name.
  VARIANT Location(CDispParams& args) {
    long where = args.GetI4(1);
    // A copy is needed because Remove destroys the original, and for a chart sheet the whole sheet
    // with it.
    Chart chart = Model();
    Workbook& book = sheet_.Model();
    if (where == xlLocationAsNewSheet) {
      std::string name = args.IsMissing(2) ? "" : ArgText(args, 2);
      if (name.empty()) {
        // The empty name forces a first round, then the number rises until the name is free: with
        // Chart1 and Chart2 taken, the result is Chart3.
        for (int n = 1; name.empty() || book.FindSheet(name) != nullptr; ++n) name = "Chart" + std::to_string(n);
      }
      // Checked before anything is removed, so a refused name leaves the chart where it was.
      if (!book.IsValidSheetName(name)) Fail("Location: '" + name + "' cannot be a sheet name");
      // Read before Remove, because a chart sheet no longer has a position afterwards. The new
      // sheet goes in at the index of the chart's old sheet.
      size_t at = *book.IndexOf(sheet_.Get());
      Remove();
      Sheet& target = book.InsertSheet(at, name, SheetKind::kChartSheet);
      target.charts.push_back(chart);
      book.activeSheet = *book.IndexOf(target);
      Changed();
      return DispatchOf(CreateComObject<ChartObjectModel>(instance_, SheetRef{sheet_.book, target.Id()}, -1));
    }
    if (where != xlLocationAsObject) args.BadArgument(1, "xlLocationAsNewSheet or xlLocationAsObject expected");
    Sheet* target = book.FindSheet(ArgText(args, 2));
    if (target == nullptr || target->Kind() != SheetKind::kWorksheet) Fail("Location: no worksheet named '" + ArgText(args, 2) + "'");
    // The chart is already embedded in the target sheet, so nothing moves and this same object is
    // returned.
    if (!IsChartSheet() && target->Id() == sheet_.sheetId) return DispatchOf(CComPtr<IDispatch>(this));
    // Removing a chart sheet changes the workbook's list of sheets, so the target is remembered by
    // id and found again afterwards instead of being kept as a pointer.
    uint32_t targetId = target->Id();
    // A zero width is taken as having no placement to carry over, so the chart gets a fixed
    // two-cell anchor; otherwise it keeps its anchor.
    if (chart.anchor.width == 0) chart.anchor = ChartAnchor{ChartAnchor::Kind::kTwoCell, 1, 1, 0, 0, 8, 16, 0, 0, 0, 0, 0, 0, ""};
    Remove();
    Sheet& holder = *book.FindSheetById(targetId);
    holder.charts.push_back(chart);
    Changed();
    return DispatchOf(CreateComObject<ChartObjectModel>(instance_, SheetRef{sheet_.book, targetId}, int(holder.charts.size() - 1)));
  }
  // Takes the chart out of its place: a chart sheet goes, an embedded chart leaves its sheet.
  void Remove() {
    if (IsChartSheet()) {
      Workbook& book = sheet_.Model();
      size_t index = *book.IndexOf(sheet_.Get());
      book.RemoveSheet(index);
      // Keeps the active index within the list: if the last of three sheets was active at index 2
      // and goes, the index becomes 1. The test for an empty list stops the unsigned count minus
      // one from wrapping round.
      if (book.SheetCount() > 0) book.activeSheet = std::min(book.activeSheet, book.SheetCount() - 1);
    } else {
      Sheet& sheet = sheet_.Get();
      sheet.charts.erase(sheet.charts.begin() + index_);
    }
  }

  // Sheet members of a chart sheet.
  void RequireChartSheet() {
    if (!IsChartSheet()) Fail("an embedded chart is not a sheet");
  }
  VARIANT GetVisible(CDispParams&) {
    RequireChartSheet();
    return Long(VisibilityValue(sheet_.Get().visibility));
  }
  void PutVisible(CDispParams&, const VARIANT& v) {
    RequireChartSheet();
    // A Boolean is mapped to visible or hidden; another type of value is read as a visibility
    // constant and passed on.
    SetSheetVisibility(sheet_, v.Type() == VT_BOOL ? (v.GetBool() ? xlSheetVisible : xlSheetHidden) : ValueLong(v));
  }
  VARIANT GetIndex(CDispParams&) {
    RequireChartSheet();
    return Long(SheetIndex(sheet_));
  }
  VARIANT Activate(CDispParams&) {
    // For an embedded chart this does nothing and still succeeds. Select is tied to the same
    // method.
    if (IsChartSheet()) ActivateSheet(App(), sheet_);
    return VARIANT();
  }
  VARIANT Delete(CDispParams&) {
    if (IsChartSheet()) DeleteSheet(App(), sheet_);
    else Remove();
    Changed();
    return VARIANT();
  }
  VARIANT Move(CDispParams& args) {
    RequireChartSheet();
    MoveSheet(sheet_, args);
    return VARIANT();
  }

  SheetRef sheet_;
  // Zero-based position in the sheet's chart list, or negative for a chart sheet.
  int index_;
};

// Remembers the chart's place and not its series, so Count follows later changes such as a new
// SetSourceData.
class SeriesCollectionObject : public Object<SeriesCollectionObject> {
 public:
  static constexpr const char* s_szTypeName = "SeriesCollection";
  static std::span<const CDispMember<SeriesCollectionObject>> GetMemberTable();
  SeriesCollectionObject(std::shared_ptr<Instance> app, SheetRef sheet, int index)
      : Object(std::move(app)), sheet_(std::move(sheet)), index_(index) {}

  size_t Count() {
    Sheet& sheet = sheet_.Get();
    size_t i = index_ < 0 ? 0 : size_t(index_);
    if (i >= sheet.charts.size()) Fail("the chart has been deleted");
    return sheet.charts[i].series.size();
  }
  VARIANT GetCount(CDispParams&) { return Long(long(Count())); }
  VARIANT Item(CDispParams& args) {
    long i = args.GetI4(1);
    // Callers count from 1, so Item(1) is series 0. Testing i < 1 first keeps a negative number
    // from being cast to a huge unsigned one.
    if (i < 1 || size_t(i) > Count()) Fail("SeriesCollection.Item: index out of range", DISP_E_BADINDEX);
    return DispatchOf(NewSeries(instance_, sheet_, index_, size_t(i - 1)));
  }

 private:
  SheetRef sheet_;
  int index_;
};

std::span<const CDispMember<SeriesCollectionObject>> SeriesCollectionObject::GetMemberTable() {
  using S = SeriesCollectionObject;
  static const CDispMember<S> kMembers[] = {
      {"Count", &S::GetCount, nullptr, nullptr},
      {"Item", nullptr, nullptr, &S::Item},
  };
  return kMembers;
}

// Defined down here because it creates a SeriesCollectionObject and calls its Item, which needs
// the complete class.
VARIANT ChartObjectModel::SeriesCollection(CDispParams& args) {
  // Called only for its check, so a deleted chart fails here instead of yielding a collection.
  Model();
  auto all = CreateComObject<SeriesCollectionObject>(instance_, sheet_, index_);
  if (args.IsMissing(1)) return DispatchOf(all);
  return all->Item(args);
}

std::span<const CDispMember<ChartObjectModel>> ChartObjectModel::GetMemberTable() {
  using C = ChartObjectModel;
  // Each row holds a name, getter, setter and method, with nullptr for what the member lacks;
  // HasTitle has no setter and so is read-only.
  static const CDispMember<C> kMembers[] = {
      {"ChartType", &C::GetChartType, &C::PutChartType, nullptr},
      {"PlotBy", &C::GetPlotBy, &C::PutPlotBy, nullptr},
      {"SetSourceData", nullptr, nullptr, &C::SetSourceData},
      {"SeriesCollection", nullptr, nullptr, &C::SeriesCollection},
      {"HasTitle", &C::GetHasTitle, nullptr, nullptr},
      {"Name", &C::GetName, &C::PutName, nullptr},
      {"Location", nullptr, nullptr, &C::Location},
      {"Visible", &C::GetVisible, &C::PutVisible, nullptr},
      {"Index", &C::GetIndex, nullptr, nullptr},
      {"Activate", nullptr, nullptr, &C::Activate},
      {"Select", nullptr, nullptr, &C::Activate},
      {"Delete", nullptr, nullptr, &C::Delete},
      {"Move", nullptr, nullptr, &C::Move},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewChart(const Instance_& app, const SheetRef& sheet, int chartIndex) {
  Sheet& model = sheet.Get();
  // A chart sheet that has no chart yet is given an empty one, so that Model() finds entry 0.
  if (chartIndex < 0 && model.charts.empty()) model.charts.emplace_back();
  return CreateComObject<ChartObjectModel>(app, sheet, chartIndex);
}

bool SheetOf(IDispatch* object, SheetRef* sheet) {
  if (WorksheetOf(object, sheet)) return true;
  auto* chart = dynamic_cast<ChartObjectModel*>(object);
  // An embedded chart is refused although it is a Chart too, because its reference names the
  // worksheet that holds it. The cast gives null for other kinds of object.
  if (chart == nullptr || !chart->IsChartSheet()) return false;
  *sheet = chart->Ref();
  return true;
}

}  // namespace tabrix::excel::om
