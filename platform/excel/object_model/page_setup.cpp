// The PageSetup of a worksheet: margins in points, paper, orientation, Zoom (False when the
// sheet is fitted to pages), page counts, first page number (-4105 automatic), order, print
// options, header and footer sections, and print area and titles as absolute A1 text.
#include "platform/excel/model/units.h"
#include "platform/excel/object_model/enums.h"
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"
#include "platform/excel/object_model/range_address.h"

namespace tabrix::excel::om {
namespace {

// A print range typed by a caller ("A1:E20", "$1:$2"), made absolute and sheet-qualified.
std::string QualifiedAreas(const Sheet& sheet, const std::string& text) {
  // The typed text is parsed and rebuilt, not stored as it came. On a sheet named Data, "A1:B2"
  // becomes one area and comes back as "Data!$A$1:$B$2". Text that does not parse raises the error
  // here, before either caller has changed a defined name.
  std::string plain = text;
  // Anything up to the last '!' is cut off, so "Data!A1:B2" is parsed as "A1:B2" and the prefix in
  // the result is taken from the sheet argument.
  size_t bang = plain.rfind('!');
  if (bang != std::string::npos) plain = plain.substr(bang + 1);
  auto areas = ParseGridAreas(plain);
  if (!areas) Fail("'" + text + "' is not a range of the sheet");
  std::string out;
  // The sheet prefix is repeated for each area, and the comma goes only before the second and
  // later ones: "A1:B2,D4:E5" gives "Data!$A$1:$B$2,Data!$D$4:$E$5".
  for (const Area& a : *areas) out += (out.empty() ? "" : ",") + QuoteSheetName(sheet.Name()) + "!" + AbsoluteAddress(a);
  return out;
}

// The object keeps no copy of the settings. Gets and puts reach the live sheet through sheet_, so
// two objects for one sheet see each other's changes, and calls fail once the sheet or its
// workbook has gone. A put converts and checks its value before it writes, so a refused value
// leaves the settings as they were.
class PageSetupObject : public Object<PageSetupObject> {
 public:
  static constexpr const char* s_szTypeName = "PageSetup";
  static std::span<const CDispMember<PageSetupObject>> GetMemberTable();
  PageSetupObject(std::shared_ptr<Instance> app, SheetRef sheet) : Object(std::move(app)), sheet_(std::move(sheet)) {}

 private:
  // The saved flag is cleared before the writable reference is handed out. A put must therefore
  // finish its checks before calling this, or a refused value would still mark the workbook as
  // changed. Code that only reads goes through View(), which leaves the flag alone.
  PageSetup& Setup() {
    sheet_.book->saved = false;  // conservative: any access through a put marks the book
    return sheet_.Get().pageSetup;
  }
  const PageSetup& View() const { return sheet_.Get().pageSetup; }

// Callers work in points while the model holds inches, so both directions convert: a put of 72
// stores 1 inch and reads back as 72. The sign is tested on the caller's value before Setup() is
// called; zero is accepted.
#define TABRIX_MARGIN(Name, field)                                                   \
  VARIANT Get##Name(CDispParams&) { return Double(InchesToPoints(View().field)); }  \
  void Put##Name(CDispParams&, const VARIANT& v) {                                   \
    double points = ValueDouble(v);                                                  \
    if (points < 0) Fail(#Name " cannot be negative");                               \
    Setup().field = PointsToInches(points);                                          \
  }
  TABRIX_MARGIN(LeftMargin, leftMargin)
  TABRIX_MARGIN(RightMargin, rightMargin)
  TABRIX_MARGIN(TopMargin, topMargin)
  TABRIX_MARGIN(BottomMargin, bottomMargin)
  TABRIX_MARGIN(HeaderMargin, headerMargin)
  TABRIX_MARGIN(FooterMargin, footerMargin)
#undef TABRIX_MARGIN

#define TABRIX_FLAG(Name, field)                                       \
  VARIANT Get##Name(CDispParams&) { return Bool(View().field); }      \
  void Put##Name(CDispParams&, const VARIANT& v) { Setup().field = ValueBool(v); }
  TABRIX_FLAG(PrintHeadings, headings)
  TABRIX_FLAG(PrintGridlines, gridLines)
  TABRIX_FLAG(CenterHorizontally, centerHorizontally)
  TABRIX_FLAG(CenterVertically, centerVertically)
  TABRIX_FLAG(BlackAndWhite, blackAndWhite)
  TABRIX_FLAG(Draft, draft)
#undef TABRIX_FLAG

  VARIANT GetPaperSize(CDispParams&) { return Long(View().paperSize); }
  void PutPaperSize(CDispParams&, const VARIANT& v) {
    long size = ValueLong(v);
    // Both ends are allowed, so 1 and 256 pass while 0 and 257 are refused. The bound also keeps
    // the cast to int below from losing digits.
    if (size < 1 || size > 256) Fail("PaperSize: unknown paper " + std::to_string(size));
    Setup().paperSize = int(size);
  }
  VARIANT GetOrientation(CDispParams&) {
    return Long(View().orientation == Orientation::kLandscape ? xlLandscape : xlPortrait);
  }
  void PutOrientation(CDispParams&, const VARIANT& v) {
    long o = ValueLong(v);
    // The conditional below treats whatever is not xlLandscape as portrait, so without this test a
    // wrong number would silently set portrait.
    if (o != xlPortrait && o != xlLandscape) Fail("Orientation: unknown value " + std::to_string(o));
    Setup().orientation = o == xlLandscape ? Orientation::kLandscape : Orientation::kPortrait;
  }
  VARIANT GetFirstPageNumber(CDispParams&) {
    // The stored number counts only while useFirstPageNumber is set; otherwise the caller sees
    // xlAutomatic, whatever number is still stored.
    return Long(View().useFirstPageNumber ? View().firstPageNumber : xlAutomatic);
  }
  void PutFirstPageNumber(CDispParams&, const VARIANT& v) {
    long n = ValueLong(v);
    // Flag and number are kept apart: xlAutomatic only clears the flag and leaves the old number
    // in place, while another value sets both. After 5 and then xlAutomatic, the model still holds
    // 5 but the getter returns xlAutomatic.
    Setup().useFirstPageNumber = n != xlAutomatic;
    if (n != xlAutomatic) Setup().firstPageNumber = int(n);
  }
  VARIANT GetOrder(CDispParams&) {
    return Long(View().order == PageOrder::kOverThenDown ? xlOverThenDown : xlDownThenOver);
  }
  void PutOrder(CDispParams&, const VARIANT& v) {
    long o = ValueLong(v);
    // As with Orientation, unknown values must stop here because the line below maps everything
    // except xlOverThenDown to down-then-over.
    if (o != xlDownThenOver && o != xlOverThenDown) Fail("Order: unknown value " + std::to_string(o));
    Setup().order = o == xlOverThenDown ? PageOrder::kOverThenDown : PageOrder::kDownThenOver;
  }
  VARIANT GetPrintComments(CDispParams&) {
    switch (View().comments) {
      case PrintComments::kAtEnd: return Long(xlPrintSheetEnd);
      case PrintComments::kAsDisplayed: return Long(xlPrintInPlace);
      case PrintComments::kNone: break;
    }
    return Long(xlPrintNoComments);
  }
  void PutPrintComments(CDispParams&, const VARIANT& v) {
    long c = ValueLong(v);
    // Setup() is called only inside a matching branch, so an unknown constant reaches Fail without
    // marking the workbook as changed.
    if (c == xlPrintSheetEnd) Setup().comments = PrintComments::kAtEnd;
    else if (c == xlPrintInPlace) Setup().comments = PrintComments::kAsDisplayed;
    else if (c == xlPrintNoComments) Setup().comments = PrintComments::kNone;
    else Fail("PrintComments: unknown value " + std::to_string(c));
  }
  // Zoom is False while the sheet is fitted to pages; page counts are False when automatic.
  VARIANT GetZoom(CDispParams&) { return View().fitToPage ? Bool(false) : Long(View().scale); }
  void PutZoom(CDispParams&, const VARIANT& v) {
    // The type is tested before any conversion because a Boolean is a mode switch here, not a
    // number. False turns fitting on and leaves scale untouched; True has no meaning and is
    // refused.
    if (v.Type() == VT_BOOL) {
      if (v.GetBool()) Fail("Zoom: True is not a zoom; give a percentage or False");
      Setup().fitToPage = true;
      return;
    }
    long zoom = ValueLong(v);
    if (zoom < 10 || zoom > 400) Fail("Zoom must lie between 10 and 400");
    // A percentage ends fitting as well as setting the scale, since GetZoom returns False for as
    // long as fitToPage is set. The page counts are kept and apply again if Zoom is later set to
    // False.
    Setup().fitToPage = false;
    Setup().scale = int(zoom);
  }
  // Zero is the model's mark for an automatic count. Pages turns it into False for the caller and
  // PagesFrom turns a Boolean back into 0, so a False that was read can be written back unchanged.
  VARIANT Pages(int count) { return count == 0 ? Bool(false) : Long(count); }
  int PagesFrom(const VARIANT& v) {
    if (v.Type() == VT_BOOL) return 0;
    long n = ValueLong(v);
    if (n < 0 || n > 32767) Fail("page count out of range");
    return int(n);
  }
  VARIANT GetFitToPagesWide(CDispParams&) { return Pages(View().fitToWidth); }
  // The right side of an assignment is evaluated first, so PagesFrom can refuse the value before
  // Setup() marks the workbook. Setting a count does not switch fitting on; that is done by
  // setting Zoom to False.
  void PutFitToPagesWide(CDispParams&, const VARIANT& v) { Setup().fitToWidth = PagesFrom(v); }
  VARIANT GetFitToPagesTall(CDispParams&) { return Pages(View().fitToHeight); }
  void PutFitToPagesTall(CDispParams&, const VARIANT& v) { Setup().fitToHeight = PagesFrom(v); }

// Three properties share one stored string, so a put splits it, replaces its own part and joins
// all three again. Setting CenterHeader thus keeps the left and right texts. The value is
// converted before Setup(), so a failed conversion changes nothing.
#define TABRIX_SECTION(Name, field, part)                                              \
  VARIANT Get##Name(CDispParams&) { return Text(SplitHeaderFooter(View().field).part); } \
  void Put##Name(CDispParams&, const VARIANT& v) {                                       \
    HeaderFooterSections s = SplitHeaderFooter(View().field);                            \
    s.part = ValueText(v);                                                               \
    Setup().field = JoinHeaderFooter(s);                                                 \
  }
  TABRIX_SECTION(LeftHeader, oddHeader, left)
  TABRIX_SECTION(CenterHeader, oddHeader, center)
  TABRIX_SECTION(RightHeader, oddHeader, right)
  TABRIX_SECTION(LeftFooter, oddFooter, left)
  TABRIX_SECTION(CenterFooter, oddFooter, center)
  TABRIX_SECTION(RightFooter, oddFooter, right)
#undef TABRIX_SECTION

  VARIANT GetPrintArea(CDispParams&) { return Text(PrintArea(sheet_.Model(), sheet_.Get())); }
  void PutPrintArea(CDispParams&, const VARIANT& v) {
    // False and empty text mean the same here: both end as an empty formula for the name instead
    // of being parsed as a range.
    std::string text = v.Type() == VT_BOOL && !v.GetBool() ? "" : ValueText(v);
    Sheet& sheet = sheet_.Get();
    // The print area lives in a defined name tied to this sheet's id, not in PageSetup, so Setup()
    // is not involved and the workbook is marked by hand, after the name has been set.
    sheet_.Model().SetName(kPrintAreaName, sheet.Id(), text.empty() ? "" : QualifiedAreas(sheet, text));
    sheet_.book->saved = false;
  }
  VARIANT GetPrintTitleRows(CDispParams&) { return Text(PrintTitleRows(sheet_.Model(), sheet_.Get())); }
  VARIANT GetPrintTitleColumns(CDispParams&) { return Text(PrintTitleColumns(sheet_.Model(), sheet_.Get())); }
  // Rows and columns share one defined name, so each put reads the other half back and passes both
  // to SetTitles; writing its own half alone would drop the other.
  void PutPrintTitleRows(CDispParams&, const VARIANT& v) { SetTitles(ValueText(v), PrintTitleColumns(sheet_.Model(), sheet_.Get())); }
  void PutPrintTitleColumns(CDispParams&, const VARIANT& v) { SetTitles(PrintTitleRows(sheet_.Model(), sheet_.Get()), ValueText(v)); }
  void SetTitles(const std::string& rows, const std::string& columns) {
    Sheet& sheet = sheet_.Get();
    std::string formula;
    // Columns come first, then rows. On a sheet Data with columns A:A and rows 1:2, the two parts
    // are joined by a comma, each with its own sheet prefix. If both are empty, the formula stays
    // empty.
    if (!columns.empty()) formula = QualifiedAreas(sheet, columns);
    if (!rows.empty()) formula += (formula.empty() ? "" : ",") + QualifiedAreas(sheet, rows);
    sheet_.Model().SetName(kPrintTitlesName, sheet.Id(), formula);
    sheet_.book->saved = false;
  }

  // Holds the workbook by shared pointer and the sheet by id, so the sheet is looked up again on
  // each use.
  SheetRef sheet_;
};

std::span<const CDispMember<PageSetupObject>> PageSetupObject::GetMemberTable() {
  using P = PageSetupObject;
  // Each row holds a name, a getter, a putter and a method; the last is null throughout because
  // these are all read-write properties. A new property needs a row here to be listed with the
  // others.
  static const CDispMember<P> kMembers[] = {
      {"LeftMargin", &P::GetLeftMargin, &P::PutLeftMargin, nullptr},
      {"RightMargin", &P::GetRightMargin, &P::PutRightMargin, nullptr},
      {"TopMargin", &P::GetTopMargin, &P::PutTopMargin, nullptr},
      {"BottomMargin", &P::GetBottomMargin, &P::PutBottomMargin, nullptr},
      {"HeaderMargin", &P::GetHeaderMargin, &P::PutHeaderMargin, nullptr},
      {"FooterMargin", &P::GetFooterMargin, &P::PutFooterMargin, nullptr},
      {"PrintHeadings", &P::GetPrintHeadings, &P::PutPrintHeadings, nullptr},
      {"PrintGridlines", &P::GetPrintGridlines, &P::PutPrintGridlines, nullptr},
      {"CenterHorizontally", &P::GetCenterHorizontally, &P::PutCenterHorizontally, nullptr},
      {"CenterVertically", &P::GetCenterVertically, &P::PutCenterVertically, nullptr},
      {"BlackAndWhite", &P::GetBlackAndWhite, &P::PutBlackAndWhite, nullptr},
      {"Draft", &P::GetDraft, &P::PutDraft, nullptr},
      {"PaperSize", &P::GetPaperSize, &P::PutPaperSize, nullptr},
      {"Orientation", &P::GetOrientation, &P::PutOrientation, nullptr},
      {"FirstPageNumber", &P::GetFirstPageNumber, &P::PutFirstPageNumber, nullptr},
      {"Order", &P::GetOrder, &P::PutOrder, nullptr},
      {"PrintComments", &P::GetPrintComments, &P::PutPrintComments, nullptr},
      {"Zoom", &P::GetZoom, &P::PutZoom, nullptr},
      {"FitToPagesWide", &P::GetFitToPagesWide, &P::PutFitToPagesWide, nullptr},
      {"FitToPagesTall", &P::GetFitToPagesTall, &P::PutFitToPagesTall, nullptr},
      {"LeftHeader", &P::GetLeftHeader, &P::PutLeftHeader, nullptr},
      {"CenterHeader", &P::GetCenterHeader, &P::PutCenterHeader, nullptr},
      {"RightHeader", &P::GetRightHeader, &P::PutRightHeader, nullptr},
      {"LeftFooter", &P::GetLeftFooter, &P::PutLeftFooter, nullptr},
      {"CenterFooter", &P::GetCenterFooter, &P::PutCenterFooter, nullptr},
      {"RightFooter", &P::GetRightFooter, &P::PutRightFooter, nullptr},
      {"PrintArea", &P::GetPrintArea, &P::PutPrintArea, nullptr},
      {"PrintTitleRows", &P::GetPrintTitleRows, &P::PutPrintTitleRows, nullptr},
      {"PrintTitleColumns", &P::GetPrintTitleColumns, &P::PutPrintTitleColumns, nullptr},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewPageSetup(const Instance_& app, const SheetRef& sheet) {
  // Get() also raises the error for a sheet that has gone, so no object is made for one.
  if (sheet.Get().Kind() != SheetKind::kWorksheet) Fail("a chart sheet has no worksheet page setup");
  return CreateComObject<PageSetupObject>(app, sheet);
}

}  // namespace tabrix::excel::om
