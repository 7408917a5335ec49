// Capture of the page-setup categories (page, margins, header and footer, sheet): the page
// setup of the active worksheet against that of the worksheet of the same name in the starting
// workbook, member by member. The payload names the workbook and the worksheet and holds no
// areas.
#include <cmath>

#include "OptTopic/Tabrix/OperationCapture.h"

namespace {

// Margins are read in points; below these differences they count as unchanged.
constexpr double kTopMarginTolerance = 0.00001;
constexpr double kHeaderMarginTolerance = 0.00001;
constexpr double kMarginTolerance = 0.0001;

// The comparison is strict, so a difference equal to the tolerance counts as a change. For
// example, 72.0 against 72.00005 differs by 0.00005: for the top margin (0.00001) that is a
// change, for the bottom margin (0.0001) it is not.
bool Close(double a, double b, double tolerance) { return std::fabs(a - b) < tolerance; }
// Letter case is ignored, so a header retyped from "Report" to "REPORT" counts as unchanged and is
// not captured.
bool SameText(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }
// Tests the type tag alone and converts nothing: a Boolean, Null or 16-bit integer fails here.
// CaptureZoom relies on this before it calls GetI4.
bool IsLong(const VARIANT& value) { return value.Type() == VT_I4; }

// An unchanged sub-item goes on the not-done list; a changed one adds its phrase.
CaptureResult Outcome(CCapture& capture, bool unchanged, const CString& phrase) {
  // The phrase is an argument, so callers have already built it by the time this test runs; for an
  // unchanged sub-item it is simply discarded and m_strText stays as it was.
  if (unchanged) return CaptureResult::kNotDone;
  capture.m_strText += phrase;
  return CaptureResult::kChanged;
}

// The zoom cannot be recorded while the sheet is fitted to pages (Zoom then reads False).
CaptureResult CaptureZoom(CCapture& capture, const PageSetup& now, const PageSetup& start) {
  const VARIANT zoom = now.GetZoom();
  const VARIANT wide = now.GetFitToPagesWide();
  const VARIANT tall = now.GetFitToPagesTall();
  // All three values are worded in the phrase through GetI4, so one that is not a long ends the
  // sub-item here, even if the zoom itself was changed.
  if (!IsLong(zoom) || !IsLong(wide) || !IsLong(tall)) return CaptureResult::kNotDone;
  const VARIANT startZoom = start.GetZoom();
  // A starting zoom that is not a long counts as different: False at the start and 100 now gives a
  // captured change. The type test must stay first, as it guards the GetI4 call. The two page
  // counts do not take part in the comparison; they only word the phrase.
  const bool unchanged = IsLong(startZoom) && startZoom.GetI4() == zoom.GetI4();
  return Outcome(
      capture, unchanged,
      COptCatalog::MakePhrase(capture.Category(), 0x2, zoom.GetI4(), wide.GetI4(), tall.GetI4()));
}

// The same bit means something else in each category, so this switch is valid only after
// CapturePageSetupItem has chosen by category. Here the values are whole numbers and are compared
// exactly, without a tolerance.
CaptureResult CapturePage(CCapture& capture, DWORD bit, const PageSetup& now,
                          const PageSetup& start) {
  const DWORD category = capture.Category();
  switch (bit) {
    case 0x1: {
      const LONG orientation = now.GetOrientation();
      return Outcome(capture, orientation == start.GetOrientation(),
                     COptCatalog::MakePhrase(category, bit, orientation));
    }
    case 0x2:
      return CaptureZoom(capture, now, start);
    case 0x4: {
      const LONG paper = now.GetPaperSize();
      return Outcome(capture, paper == start.GetPaperSize(),
                     COptCatalog::MakePhrase(category, bit, paper));
    }
    case 0x8: {
      const LONG first = now.GetFirstPageNumber();
      return Outcome(capture, first == start.GetFirstPageNumber(),
                     COptCatalog::MakePhrase(category, bit, first));
    }
    default:
      return CaptureResult::kUnhandled;
  }
}

CaptureResult CaptureMargins(CCapture& capture, DWORD bit, const PageSetup& now,
                             const PageSetup& start) {
  const DWORD category = capture.Category();
  switch (bit) {
    case 0x1: {
      const double top = now.GetTopMargin();
      const double bottom = now.GetBottomMargin();
      const double left = now.GetLeftMargin();
      const double right = now.GetRightMargin();
      // The four margins form one sub-item: changing the left one alone captures it, and the
      // phrase then states all four in the order top, bottom, left, right.
      const bool unchanged = Close(top, start.GetTopMargin(), kTopMarginTolerance) &&
                             Close(bottom, start.GetBottomMargin(), kMarginTolerance) &&
                             Close(left, start.GetLeftMargin(), kMarginTolerance) &&
                             Close(right, start.GetRightMargin(), kMarginTolerance);
      return Outcome(capture, unchanged,
                     COptCatalog::MakePhrase(category, bit, top, bottom, left, right));
    }
    case 0x2: {
      const double header = now.GetHeaderMargin();
      const double footer = now.GetFooterMargin();
      const bool unchanged = Close(header, start.GetHeaderMargin(), kHeaderMarginTolerance) &&
                             Close(footer, start.GetFooterMargin(), kMarginTolerance);
      return Outcome(capture, unchanged, COptCatalog::MakePhrase(category, bit, header, footer));
    }
    case 0x4: {
      const BOOL horizontally = now.GetCenterHorizontally();
      const BOOL vertically = now.GetCenterVertically();
      // Both centring flags must match the start for the sub-item to count as unchanged; if one
      // differs, the phrase words both.
      const bool unchanged = horizontally == start.GetCenterHorizontally() &&
                             vertically == start.GetCenterVertically();
      return Outcome(capture, unchanged,
                     COptCatalog::MakePhrase(category, bit, horizontally, vertically));
    }
    default:
      return CaptureResult::kUnhandled;
  }
}

CaptureResult CaptureHeaderFooter(CCapture& capture, DWORD bit, const PageSetup& now,
                                  const PageSetup& start) {
  const DWORD category = capture.Category();
  switch (bit) {
    case 0x1: {
      const CString left = now.GetLeftHeader();
      const CString centre = now.GetCenterHeader();
      const CString right = now.GetRightHeader();
      // Left, centre and right are judged together, so a change in one part captures all three
      // texts, including those that are empty or were not touched.
      const bool unchanged = SameText(left, start.GetLeftHeader()) &&
                             SameText(centre, start.GetCenterHeader()) &&
                             SameText(right, start.GetRightHeader());
      return Outcome(capture, unchanged,
                     COptCatalog::MakePhrase(category, bit, left, centre, right));
    }
    case 0x2: {
      const CString left = now.GetLeftFooter();
      const CString centre = now.GetCenterFooter();
      const CString right = now.GetRightFooter();
      const bool unchanged = SameText(left, start.GetLeftFooter()) &&
                             SameText(centre, start.GetCenterFooter()) &&
                             SameText(right, start.GetRightFooter());
      return Outcome(capture, unchanged,
                     COptCatalog::MakePhrase(category, bit, left, centre, right));
    }
    default:
      return CaptureResult::kUnhandled;
  }
}

// Five print options share one sub-item, and a difference in one of them captures them all. The
// bit is not passed in: the 0x4 given to MakePhrase has to agree with the case in
// CaptureSheetPrint that calls this.
CaptureResult CapturePrinting(CCapture& capture, const PageSetup& now, const PageSetup& start) {
  const BOOL gridlines = now.GetPrintGridlines();
  const BOOL headings = now.GetPrintHeadings();
  const BOOL blackAndWhite = now.GetBlackAndWhite();
  const LONG comments = now.GetPrintComments();
  const BOOL draft = now.GetDraft();
  const bool unchanged = gridlines == start.GetPrintGridlines() &&
                         headings == start.GetPrintHeadings() &&
                         blackAndWhite == start.GetBlackAndWhite() &&
                         comments == start.GetPrintComments() && draft == start.GetDraft();
  return Outcome(capture, unchanged,
                 COptCatalog::MakePhrase(capture.Category(), 0x4, gridlines, headings,
                                         blackAndWhite, comments, draft));
}

CaptureResult CaptureSheetPrint(CCapture& capture, DWORD bit, const PageSetup& now,
                                const PageSetup& start) {
  const DWORD category = capture.Category();
  switch (bit) {
    case 0x1: {
      const CString area = now.GetPrintArea();
      return Outcome(capture, SameText(area, start.GetPrintArea()),
                     COptCatalog::MakePhrase(category, bit, area));
    }
    case 0x2: {
      const CString rows = now.GetPrintTitleRows();
      const CString columns = now.GetPrintTitleColumns();
      // Title rows and title columns are one sub-item; setting only the rows still puts both texts
      // in the phrase.
      const bool unchanged = SameText(rows, start.GetPrintTitleRows()) &&
                             SameText(columns, start.GetPrintTitleColumns());
      return Outcome(capture, unchanged, COptCatalog::MakePhrase(category, bit, rows, columns));
    }
    case 0x4:
      return CapturePrinting(capture, now, start);
    case 0x8: {
      const LONG order = now.GetOrder();
      return Outcome(capture, order == start.GetOrder(),
                     COptCatalog::MakePhrase(category, bit, order));
    }
    default:
      return CaptureResult::kUnhandled;
  }
}

// Picks the routine by the category number in the top byte of the code: 0x0F000000 >> 24 is 15,
// which leads to the margins. A category outside 14 to 17 makes the requested sub-item unhandled.
CaptureResult CapturePageSetupItem(CCapture& capture, DWORD bit, const PageSetup& now,
                                   const PageSetup& start) {
  switch (capture.Category() >> 24) {
    case 14:
      return CapturePage(capture, bit, now, start);
    case 15:
      return CaptureMargins(capture, bit, now, start);
    case 16:
      return CaptureHeaderFooter(capture, bit, now, start);
    case 17:
      return CaptureSheetPrint(capture, bit, now, start);
    default:
      return CaptureResult::kUnhandled;
  }
}

}  // namespace

// Gathers the two page setups first, then lets the sub-item step append its phrases to m_strText,
// and finally builds the description and stores the operation. The worksheets are only read here.
int COperation::OptForPageSetup(DWORD& code) {
  return RunCapture(code, "OptForPageSetup", 2075, false, [&](CCapture& capture) {
    capture.Stage("无法获得当前工作薄或工作表！");
    COleDispatchDriver active;
    capture.Require(GetActiveObject(active));
    const Worksheet sheet = App().GetActiveSheet();
    capture.Require(!sheet.IsEmpty());
    const CString sheetName = sheet.GetName();
    const CString bookName = Workbook(active).GetName();
    COleDispatchDriver startSheet;
    // The starting worksheet is looked up by the active sheet's current name. The search fills
    // startSheet, so it has to succeed before that is wrapped as a Worksheet below.
    capture.Require(SearchSheet(m_Target, sheetName, startSheet));
    const PageSetup now = sheet.GetPageSetup();
    const PageSetup start = Worksheet(startSheet).GetPageSetup();
    // The sub-item routines read both objects without testing them, so empty ones have to be
    // stopped before the loop.
    capture.Require(!now.IsEmpty() && !start.IsEmpty());
    // The area count is 0, which matches the null area pointer handed to AddOperation. The header
    // is passed by address and must stay alive until that call returns.
    const AreaListHeader header = MakeAreaListHeader(0, bookName, sheetName);
    capture.ForEachSubItem(
        [&](DWORD bit) { return CapturePageSetupItem(capture, bit, now, start); });
    // Added after the loop so that it follows the last phrase, and before the description copies
    // m_strText; text appended later would not reach the stored description.
    capture.m_strText += OPTTEXT_TEACHER_EXAMPLE;
    capture.RequireCapturedAndWarn(true);
    const CString description = CString("按以下要求设置页面.") + capture.m_strText;
    // The casts give both trailing arguments the type of a plain data pointer. In the same
    // positions the hidden-row capture passes a sheet name and a number, so what goes here depends
    // on the category.
    const BOOL stored =
        AddOperation(capture.Captured(), description, static_cast<const void*>(&header),
                     static_cast<const void*>(nullptr));
    return capture.Finish(stored, description);
  });
}
