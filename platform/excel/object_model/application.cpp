// The Application object: the open workbooks, what is active and selected, the main window's
// visibility and placement, and Quit.
#include "platform/com/dispatch_exception.h"
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"
#include "platform/excel/object_model/range_address.h"
#include "platform/win/window.h"
#include "platform/win/window_pos.h"

namespace tabrix::excel::om {
namespace {

// Serves the application's properties and methods by name, through a table that links each name to
// its handlers. Most state lives outside the object: the active workbook comes from the shared
// Instance, the active cell and selection from that workbook's view of its active sheet, and
// placement from the main window itself, so each read reflects the moment of the call. Without an
// active workbook, ActiveWorkbook, ActiveSheet and Selection give a null object, while members
// that go through RequireActiveBook report an error.
constexpr long xlMaximized = -4137;
constexpr long xlMinimized = -4140;
constexpr long xlNormal = -4143;

class Application : public Object<Application> {
 public:
  static constexpr const char* s_szTypeName = "Application";
  static std::span<const CDispMember<Application>> GetMemberTable();
  explicit Application(std::shared_ptr<Instance> app) : Object(std::move(app)) {}

 private:
  // For members that cannot give a meaningful answer without a workbook. The shared pointer keeps
  // the workbook alive while the caller uses it.
  std::shared_ptr<OpenWorkbook> RequireActiveBook() const {
    auto book = App().ActiveBook();
    if (!book) Fail("there is no active workbook");
    return book;
  }

  VARIANT GetActiveWorkbook(CDispParams&) {
    auto book = App().ActiveBook();
    // A null object rather than an error, so a script can test whether a workbook is open.
    return book ? DispatchOf(NewWorkbook(instance_, book)) : VARIANT::Dispatch(nullptr);
  }
  VARIANT GetActiveSheet(CDispParams&) {
    auto book = App().ActiveBook();
    return book ? DispatchOf(NewSheet(instance_, ActiveSheetOf(book))) : VARIANT::Dispatch(nullptr);
  }
  VARIANT GetActiveCell(CDispParams&) {
    SheetRef sheet = ActiveSheetOf(RequireActiveBook());
    // Only worksheets have cells, so with a chart sheet in front there is no active cell.
    if (sheet.Get().Kind() != SheetKind::kWorksheet) return VARIANT::Dispatch(nullptr);
    CellRef cell = sheet.book->ViewOf(sheet.sheetId).activeCell;
    // A single cell is an area whose first and last corners are the same.
    return DispatchOf(NewRange(instance_, {sheet, {Area{cell, cell}}}));
  }
  VARIANT GetSelection(CDispParams&) {
    auto book = App().ActiveBook();
    if (!book) return VARIANT::Dispatch(nullptr);
    SheetRef sheet = ActiveSheetOf(book);
    // A chart sheet has no cells to select, so its chart is returned instead of a range.
    if (sheet.Get().Kind() == SheetKind::kChartSheet) return DispatchOf(NewChart(instance_, sheet, -1));
    SheetView& view = book->ViewOf(sheet.sheetId);
    return DispatchOf(NewRange(instance_, {sheet, view.selection}));
  }
  VARIANT GetWorkbooks(CDispParams&) { return DispatchOf(NewWorkbooks(instance_)); }
  VARIANT GetSheets(CDispParams&) {
    // Sheets, Worksheets and Charts are the same collection over the active workbook and differ
    // only in the filter.
    return DispatchOf(NewSheets(instance_, RequireActiveBook(), SheetFilter::kAll));
  }
  VARIANT GetWorksheets(CDispParams&) {
    return DispatchOf(NewSheets(instance_, RequireActiveBook(), SheetFilter::kWorksheets));
  }
  VARIANT GetCharts(CDispParams&) {
    return DispatchOf(NewSheets(instance_, RequireActiveBook(), SheetFilter::kCharts));
  }
  VARIANT GetRange(CDispParams& args) {
    SheetRef sheet = ActiveSheetOf(RequireActiveBook());
    // The reference may name several areas. They all land on the sheet that is active now; later
    // activation of another sheet does not enter into this lookup.
    auto areas = ParseGridAreas(ArgText(args, 1));
    if (!areas) Fail("Range: bad reference '" + ArgText(args, 1) + "'");
    return DispatchOf(NewRange(instance_, {sheet, *areas}));
  }
  VARIANT GetVisible(CDispParams&) { return Bool(App().Visible()); }
  void PutVisible(CDispParams&, const VARIANT& value) { App().SetVisible(ValueBool(value)); }
  VARIANT GetHwnd(CDispParams&) {
    // Window handles carry only 32 significant bits, even in a 64-bit process, so narrowing to the
    // 32-bit long of Windows keeps the handle usable.
    return Long(long(reinterpret_cast<std::uintptr_t>(App().MainWindow())));
  }
  VARIANT GetName(CDispParams&) { return Text("Excel"); }
  VARIANT GetVersion(CDispParams&) { return Text("11.0"); }
  VARIANT GetCaption(CDispParams&) {
    char title[256] = {};
    // Titles longer than 255 bytes are cut to leave room for the terminator. The zeroed buffer
    // gives an empty caption if the call fails.
    GetWindowTextA(App().MainWindow(), title, sizeof title);
    return VARIANT::BstrGbk(title);
  }
  VARIANT Quit(CDispParams&) {
    App().End();
    return VARIANT();
  }

  RECT Frame() const {
    // Zeroed first, so a failed call reads as position 0 and size 0 instead of random values.
    RECT rect{};
    GetWindowRect(App().MainWindow(), &rect);
    return rect;
  }
  // Placement in points (0.75 point per pixel at 96 dpi).
  void Place(int which, double points) {
    // MoveWindow sets position and size together, so the current frame supplies the three values
    // that are not being changed. The argument which selects the fourth: 0 left, 1 top, 2 width, 3
    // height.
    RECT r = Frame();
    // Adding 0.5 rounds a positive value to the nearest pixel: 100 points are 133.33 pixels and
    // become 133, which then reads back as 99.75 points.
    int px = int(points / 0.75 + 0.5);
    int x = r.left, y = r.top, cx = r.right - r.left, cy = r.bottom - r.top;
    if (which == 0) x = px;
    if (which == 1) y = px;
    if (which == 2) cx = px;
    if (which == 3) cy = px;
    MoveWindow(App().MainWindow(), x, y, cx, cy, TRUE);
  }
  VARIANT GetLeft(CDispParams&) { return Double(Frame().left * 0.75); }
  VARIANT GetTop(CDispParams&) { return Double(Frame().top * 0.75); }
  VARIANT GetWidth(CDispParams&) { return Double((Frame().right - Frame().left) * 0.75); }
  VARIANT GetHeight(CDispParams&) { return Double((Frame().bottom - Frame().top) * 0.75); }
  void PutLeft(CDispParams&, const VARIANT& v) { Place(0, ValueDouble(v)); }
  void PutTop(CDispParams&, const VARIANT& v) { Place(1, ValueDouble(v)); }
  void PutWidth(CDispParams&, const VARIANT& v) { Place(2, ValueDouble(v)); }
  void PutHeight(CDispParams&, const VARIANT& v) { Place(3, ValueDouble(v)); }
  VARIANT GetWindowState(CDispParams&) {
    HWND hwnd = App().MainWindow();
    return Long(IsZoomed(hwnd) ? xlMaximized : IsIconic(hwnd) ? xlMinimized : xlNormal);
  }
  void PutWindowState(CDispParams&, const VARIANT& value) {
    long state = ValueLong(value);
    // The marker for an unknown state is -1 because 0 is itself a valid command, SW_HIDE.
    int command = state == xlMaximized ? SW_MAXIMIZE : state == xlMinimized ? SW_MINIMIZE
                : state == xlNormal    ? SW_RESTORE : -1;
    if (command < 0) Fail("WindowState: unknown state " + std::to_string(state));
    ShowWindow(App().MainWindow(), command);
  }
  VARIANT GetDisplayAlerts(CDispParams&) { return Bool(displayAlerts_); }
  void PutDisplayAlerts(CDispParams&, const VARIANT& v) { displayAlerts_ = ValueBool(v); }
  VARIANT GetScreenUpdating(CDispParams&) { return Bool(screenUpdating_); }
  void PutScreenUpdating(CDispParams&, const VARIANT& v) { screenUpdating_ = ValueBool(v); }

  // Both flags belong to this object, not to the Instance, and start out true for each new
  // Application.
  bool displayAlerts_ = true;
  bool screenUpdating_ = true;
};

std::span<const CDispMember<Application>> Application::GetMemberTable() {
  using A = Application;
  // The columns are name, getter, setter and method, and a nullptr marks a kind of access that is
  // not offered: Hwnd can only be read and Quit only called. Range is a getter although it takes
  // an argument. The array is static because the returned span points into it.
  static const CDispMember<A> kMembers[] = {
      {"ActiveWorkbook", &A::GetActiveWorkbook, nullptr, nullptr},
      {"ActiveSheet", &A::GetActiveSheet, nullptr, nullptr},
      {"ActiveCell", &A::GetActiveCell, nullptr, nullptr},
      {"Selection", &A::GetSelection, nullptr, nullptr},
      {"Workbooks", &A::GetWorkbooks, nullptr, nullptr},
      {"Sheets", &A::GetSheets, nullptr, nullptr},
      {"Worksheets", &A::GetWorksheets, nullptr, nullptr},
      {"Charts", &A::GetCharts, nullptr, nullptr},
      {"Range", &A::GetRange, nullptr, nullptr},
      {"Visible", &A::GetVisible, &A::PutVisible, nullptr},
      {"Hwnd", &A::GetHwnd, nullptr, nullptr},
      {"Name", &A::GetName, nullptr, nullptr},
      {"Version", &A::GetVersion, nullptr, nullptr},
      {"Caption", &A::GetCaption, nullptr, nullptr},
      {"Left", &A::GetLeft, &A::PutLeft, nullptr},
      {"Top", &A::GetTop, &A::PutTop, nullptr},
      {"Width", &A::GetWidth, &A::PutWidth, nullptr},
      {"Height", &A::GetHeight, &A::PutHeight, nullptr},
      {"WindowState", &A::GetWindowState, &A::PutWindowState, nullptr},
      {"DisplayAlerts", &A::GetDisplayAlerts, &A::PutDisplayAlerts, nullptr},
      {"ScreenUpdating", &A::GetScreenUpdating, &A::PutScreenUpdating, nullptr},
      {"Quit", nullptr, nullptr, &A::Quit},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewApplication(const Instance_& app) { return CreateComObject<Application>(app); }

}  // namespace tabrix::excel::om
