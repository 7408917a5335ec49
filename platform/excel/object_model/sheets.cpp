// The Sheets collection of a workbook (all sheets, the worksheets only, or the chart sheets
// only as Charts): counting, Item by 1-based index or by name ignoring case, Add. Also the
// SheetRef lookups every sheet-bound object goes through.
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"
#include "platform/excel/object_model/sheet_ops.h"

namespace tabrix::excel::om {

// Turns stored sheet references into live sheets and offers a workbook's sheets as a filtered
// collection. A SheetRef holds the workbook and a sheet id, and each Get looks the sheet up again,
// so a reference to a deleted sheet raises an error instead of reaching freed memory. The
// collection likewise keeps only the workbook and a filter and rebuilds its list of ids for each
// count or lookup, so it follows insertions and deletions. Add hands the insertion to AddSheet.
Sheet& SheetRef::Get() const {
  if (!book || book->closed) Fail("the workbook of this object has been closed");
  Sheet* sheet = book->book->FindSheetById(sheetId);
  if (sheet == nullptr) Fail("the sheet of this object has been deleted");
  return *sheet;
}

Workbook& SheetRef::Model() const {
  // Called for its checks alone: the model is refused for a deleted sheet even while its workbook
  // is still open.
  Get();
  return *book->book;
}

SheetRef ActiveSheetOf(const std::shared_ptr<OpenWorkbook>& book) {
  if (book->closed) Fail("the workbook has been closed");
  Workbook& model = *book->book;
  if (model.SheetCount() == 0) Fail("the workbook has no sheets");
  size_t index = std::min(model.activeSheet, model.SheetCount() - 1);
  // The result carries the id, so it keeps naming this sheet after later moves.
  return {book, model.SheetAt(index).Id()};
}

namespace {

class Sheets : public Object<Sheets> {
 public:
  static constexpr const char* s_szTypeName = "Sheets";
  static std::span<const CDispMember<Sheets>> GetMemberTable();
  Sheets(std::shared_ptr<Instance> app, std::shared_ptr<OpenWorkbook> book, SheetFilter filter)
      : Object(std::move(app)), book_(std::move(book)), filter_(filter) {}

 private:
  // The ids come in workbook order, so an index into a filtered collection skips the sheets of the
  // other kind.
  std::vector<uint32_t> Members() const {
    if (book_->closed) Fail("the workbook has been closed");
    std::vector<uint32_t> ids;
    const Workbook& model = *book_->book;
    for (size_t i = 0; i < model.SheetCount(); ++i) {
      const Sheet& sheet = model.SheetAt(i);
      bool chart = sheet.Kind() == SheetKind::kChartSheet;
      // For kCharts the right side is true and chart sheets match; for kWorksheets it is false and
      // the others match.
      if (filter_ == SheetFilter::kAll || chart == (filter_ == SheetFilter::kCharts)) ids.push_back(sheet.Id());
    }
    return ids;
  }

  VARIANT GetCount(CDispParams&) { return Long(long(Members().size())); }

  VARIANT Item(CDispParams& args) {
    std::vector<uint32_t> ids = Members();
    const VARIANT& index = args.Get(1);
    if (index.Type() == VT_BSTR) {
      // The name is looked up in the whole workbook and then accepted only if the id passes the
      // filter, so asking Charts for a worksheet's name fails.
      const Sheet* sheet = book_->book->FindSheet(index.GetBstrUtf8());
      for (uint32_t id : ids) {
        if (sheet != nullptr && sheet->Id() == id) return DispatchOf(NewSheet(instance_, {book_, id}));
      }
      Fail("Sheets.Item: no sheet named '" + index.GetBstrUtf8() + "'", DISP_E_BADINDEX);
    }
    long i = args.GetI4(1);
    if (i < 1 || size_t(i) > ids.size()) Fail("Sheets.Item: index " + std::to_string(i) + " out of range", DISP_E_BADINDEX);
    return DispatchOf(NewSheet(instance_, {book_, ids[size_t(i - 1)]}));
  }

  // Add(Before, After, Count, Type): Charts.Add adds a chart sheet.
  VARIANT Add(CDispParams& args) {
    SheetKind kind = filter_ == SheetFilter::kCharts ? SheetKind::kChartSheet : SheetKind::kWorksheet;
    if (!args.IsMissing(4) && args.GetI4(4) == -4109) kind = SheetKind::kChartSheet;  // xlChart
    long count = args.GetI4(3, 1);
    if (count < 1) args.BadArgument(3, "a count of at least 1 expected");
    SheetRef added;
    // Before and After are resolved anew on each pass because earlier insertions shift positions:
    // before a sheet at 2, the first goes to 2 and the second to 3. The last sheet added is
    // returned and ends up active.
    for (long i = 0; i < count; ++i) added = AddSheet(App(), book_, kind, args);
    return DispatchOf(NewSheet(instance_, added));
  }

  std::shared_ptr<OpenWorkbook> book_;
  SheetFilter filter_;
};

std::span<const CDispMember<Sheets>> Sheets::GetMemberTable() {
  // Each row holds a name, then getter, setter and method, with nullptr for what the member does
  // not support. The table is static because the returned span only points into it.
  static const CDispMember<Sheets> kMembers[] = {
      {"Count", &Sheets::GetCount, nullptr, nullptr},
      {"Item", nullptr, nullptr, &Sheets::Item},
      {"Add", nullptr, nullptr, &Sheets::Add},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewSheets(const Instance_& app, std::shared_ptr<OpenWorkbook> book, SheetFilter filter) {
  return CreateComObject<Sheets>(app, std::move(book), filter);
}

}  // namespace tabrix::excel::om
