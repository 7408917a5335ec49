// The comparisons of the categories that are not about cells: workbook open and save-as,
// worksheet names, the chart, page setup, hidden rows and columns, hidden sheets; and the
// finders of a sheet by name and of a workbook's chart.
#include <cmath>

#include "OptTopic/ComFile/VariantEqual.h"
#include "OptTopic/Tabrix/OperationBits.h"
#include "OptTopic/Tabrix/Operation.h"
#include "OptTopic/Tabrix/SysTool.h"
#include "platform/com/dispatch_exception.h"
#include "platform/mfc/file.h"
#include "platform/win/plain_name.h"

namespace {

// These numbers only label the catch site for Trace, next to the function name; they need not
// match the position of the code here.
constexpr int kSearchChartLine = 3073;
constexpr int kSearchSheetLine = 3678;
// The comparison is strict and absolute: 36.0 against 36.00005 counts as equal, 36.0 against
// 36.001 does not.
constexpr double kMarginTolerance = 0.0001;

bool MarginsClose(double a, double b) { return std::fabs(a - b) < kMarginTolerance; }
bool TextsEqualNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// Category and bit are packed into one switch key, with the bit in the low byte: category 14 with
// bit 2 gives 14 * 256 + 2 = 3586. Bits must stay below 256 or they would run into the category. A
// pair without a case, such as category 15 with bit 8, fails instead of passing unnoticed. A new
// case also needs its bit to be within PageSetupMaxBit.
bool PageSetupPasses(DWORD category, DWORD bit, const PageSetup& a, const PageSetup& b) {
  switch (category << 8 | bit) {
    case 14 << 8 | 1: return a.GetOrientation() == b.GetOrientation();
    case 14 << 8 | 2: {
      // Excel returns a number for a fixed scale but a Boolean when the sheet is fitted to pages.
      // Both sides must therefore hold a VT_I4 before the values are read, and two sheets that are
      // both fitted to pages do not pass here.
      VARIANT za = a.GetZoom();
      VARIANT zb = b.GetZoom();
      return za.Type() == VT_I4 && zb.Type() == VT_I4 && za.GetI4() == zb.GetI4();
    }
    case 14 << 8 | 4: return a.GetPaperSize() == b.GetPaperSize();
    case 14 << 8 | 8: return a.GetFirstPageNumber() == b.GetFirstPageNumber();
    case 15 << 8 | 1:
      return MarginsClose(a.GetTopMargin(), b.GetTopMargin()) &&
             MarginsClose(a.GetBottomMargin(), b.GetBottomMargin()) &&
             MarginsClose(a.GetLeftMargin(), b.GetLeftMargin()) &&
             MarginsClose(a.GetRightMargin(), b.GetRightMargin());
    case 15 << 8 | 2:
      return MarginsClose(a.GetHeaderMargin(), b.GetHeaderMargin()) &&
             MarginsClose(a.GetFooterMargin(), b.GetFooterMargin());
    case 15 << 8 | 4:
      return a.GetCenterHorizontally() == b.GetCenterHorizontally() &&
             a.GetCenterVertically() == b.GetCenterVertically();
    case 16 << 8 | 1:
      // Excel keeps the formatting codes inside these strings, so a different font or page-number
      // code makes them differ even where the visible words agree.
      return TextsEqualNoCase(a.GetLeftHeader(), b.GetLeftHeader()) &&
             TextsEqualNoCase(a.GetCenterHeader(), b.GetCenterHeader()) &&
             TextsEqualNoCase(a.GetRightHeader(), b.GetRightHeader());
    case 16 << 8 | 2:
      return TextsEqualNoCase(a.GetLeftFooter(), b.GetLeftFooter()) &&
             TextsEqualNoCase(a.GetCenterFooter(), b.GetCenterFooter()) &&
             TextsEqualNoCase(a.GetRightFooter(), b.GetRightFooter());
    case 17 << 8 | 1: return TextsEqualNoCase(a.GetPrintArea(), b.GetPrintArea());
    case 17 << 8 | 2:
      return TextsEqualNoCase(a.GetPrintTitleRows(), b.GetPrintTitleRows()) &&
             TextsEqualNoCase(a.GetPrintTitleColumns(), b.GetPrintTitleColumns());
    case 17 << 8 | 4:
      return a.GetPrintGridlines() == b.GetPrintGridlines() &&
             a.GetPrintHeadings() == b.GetPrintHeadings() &&
             a.GetBlackAndWhite() == b.GetBlackAndWhite() &&
             a.GetPrintComments() == b.GetPrintComments() && a.GetDraft() == b.GetDraft();
    case 17 << 8 | 8: return a.GetOrder() == b.GetOrder();
    default: return false;
  }
}

// The highest sub-item bit each page-setup category handles.
DWORD PageSetupMaxBit(DWORD category) { return category == 14 || category == 17 ? 8 : category == 15 ? 4 : 2; }

// Series are paired by position, so the same series in another order do not match. The R1C1 text
// of a series formula includes the sheet its ranges come from, so equal cells on a differently
// named sheet differ too.
bool SeriesFormulasEqual(const Chart& candidate, const Chart& expected) {
  SeriesCollection a = candidate.GetSeriesCollection();
  SeriesCollection b = expected.GetSeriesCollection();
  const LONG count = a.GetCount();
  // Two charts without series would otherwise pass the loop below untested; zero series counts as
  // not equal.
  if (count != b.GetCount() || count == 0) return false;
  for (LONG i = 1; i <= count; ++i) {
    if (a.GetItem(i).GetFormulaR1C1() != b.GetItem(i).GetFormulaR1C1()) return false;
  }
  return true;
}

// The data source compared with the expected chart switched to the candidate's orientation.
// The expected chart gets its own orientation back whatever happens, so a later grading of the
// same open model answer is not misled.
bool DataSourceEqual(const Chart& candidate, const Chart& expected) {
  // With the expected chart plotted by columns and the candidate by rows, the expected one is
  // switched to rows, compared and switched back. That way a wrong orientation costs only the bit
  // that JudgeChart checks through GetPlotBy, not the data source bit as well.
  const LONG own = expected.GetPlotBy();
  const LONG wanted = candidate.GetPlotBy();
  if (own == wanted) return SeriesFormulasEqual(candidate, expected);
  expected.SetPlotBy(wanted);
  bool equal = false;
  try {
    equal = SeriesFormulasEqual(candidate, expected);
  } catch (const CDispatchException&) {
    try {
      expected.SetPlotBy(own);
    } catch (const CDispatchException&) {
      // The first error is the one that ends the record.
    }
    // The inner handler has finished by now, so this rethrows the error of the comparison, not one
    // from the restore.
    throw;
  }
  expected.SetPlotBy(own);
  return equal;
}

}  // namespace

// The match is exact, including case, and the first hit wins. `sheet` is assigned only on a match,
// so after FALSE it still holds whatever the caller passed in. An automation error is traced and
// reported as not found.
BOOL COperation::SearchSheet(COleDispatchDriver workbook, CString name, COleDispatchDriver& sheet) {
  if (workbook.m_lpDispatch == nullptr) return FALSE;
  try {
    Sheets sheets = Workbook(workbook).GetSheets();
    if (sheets.IsEmpty()) return FALSE;
    const LONG count = sheets.GetCount();
    for (LONG i = 1; i <= count; ++i) {
      Worksheet item = sheets.GetItem(VARIANT::I4(i));
      if (!item.IsEmpty() && item.GetName() == name) {
        sheet = item;
        return TRUE;
      }
    }
  } catch (const CDispatchException&) {
    Trace("SearchSheet", kSearchSheetLine);
  }
  return FALSE;
}

// The returned text is the name of the worksheet that holds the chart. It is empty for a chart on
// its own sheet and also when there is no chart, so callers must test `chart`, not the text, to
// learn whether one was found.
CString COperation::SearchChart(COleDispatchDriver workbook, COleDispatchDriver& chart) {
  // Releasing first means a chart left over from an earlier call cannot pass for a result.
  chart.ReleaseDispatch();
  CString location;
  if (workbook.m_lpDispatch == nullptr) return location;
  try {
    Workbook book(workbook);
    Charts charts = book.GetCharts();
    // Chart sheets take precedence: embedded charts are looked at only when there are none. In
    // both cases just the first chart counts, and worksheets are tried in tab order.
    if (!charts.IsEmpty() && charts.GetCount() != 0) {
      chart = charts.GetItem(1);
      return location;
    }
    Sheets sheets = book.GetSheets();
    const LONG count = sheets.GetCount();
    for (LONG i = 1; i <= count; ++i) {
      Worksheet sheet = sheets.GetItem(VARIANT::I4(i));
      if (sheet.IsEmpty()) continue;
      ChartObjects objects = sheet.GetChartObjects();
      if (objects.IsEmpty() || objects.GetCount() <= 0) continue;
      Chart found = objects.GetItem(1).GetChart();
      if (found.IsEmpty()) continue;
      chart = found;
      location = sheet.GetName();
      return location;
    }
  } catch (const CDispatchException&) {
    Trace("SearchChart", kSearchChartLine);
  }
  return location;
}

void COperation::JudgeWorkbook(DWORD& work, DWORD& result, const BYTE* payload, DWORD payloadSize) {
  WalkBits(work, result, 2, [&](DWORD bit) {
    if (bit == 1) {
      CFileStatus now;
      // Without a readable file status there is nothing to compare, so the bit fails. Otherwise a
      // change of either the access or the modification time against the stored status is enough.
      if (!CFile::GetStatus(m_strAnswerBook, now)) return false;
      return now.m_atime != m_AnswerStatus.m_atime || now.m_mtime != m_AnswerStatus.m_mtime;
    }
    CString name = PayloadText(payload, payloadSize);
    // The name test comes first and short-circuits, so a name carrying a path is never joined to
    // the answer folder.
    return IsPlainFileName(name) && CSysTool().FileExists(m_strAnswerDir + name);
  });
}

// Names are compared position by position and with case, so the same sheets in a different tab
// order fail.
void COperation::JudgeSheetNames(const Workbook& candidate, const Workbook& expected, DWORD& work,
                                 DWORD& result) {
  WalkBits(work, result, 1, [&](DWORD) {
    Sheets a = candidate.GetSheets();
    Sheets b = expected.GetSheets();
    if (a.IsEmpty() || b.IsEmpty()) return false;
    const LONG count = a.GetCount();
    if (count != b.GetCount()) return false;
    for (LONG i = 1; i <= count; ++i) {
      VARIANT index = VARIANT::I2(static_cast<SHORT>(i));
      if (a.GetItem(index).GetName() != b.GetItem(index).GetName()) return false;
    }
    return true;
  });
}

void COperation::JudgeChart(const Workbook& candidate, const Workbook& expected, DWORD& work,
                            DWORD& result) {
  COleDispatchDriver chartA;
  COleDispatchDriver chartB;
  const CString locationA = SearchChart(candidate, chartA);
  const CString locationB = SearchChart(expected, chartB);
  // A comparison needs both charts. Clearing `work` and leaving before WalkBits means no bit is
  // judged and `result` stays as it came in.
  if (chartA.m_lpDispatch == nullptr || chartB.m_lpDispatch == nullptr) {
    work = 0;
    return;
  }
  Chart a(chartA);
  Chart b(chartB);
  WalkBits(work, result, 8, [&](DWORD bit) {
    switch (bit) {
      case 1: return VariantEqual(a.GetChartType(), b.GetChartType());
      case 2: return DataSourceEqual(a, b);
      case 4: return a.GetPlotBy() == b.GetPlotBy();
      // Two chart sheets both give an empty location and so match, whatever their tabs are called;
      // a chart embedded in Sheet1 does not match one embedded in Sheet2.
      default: return locationA == locationB;
    }
  });
}

void COperation::JudgePageSetup(DWORD code, const Workbook& candidate, const Workbook& expected,
                                DWORD& work, DWORD& result, const BYTE* payload, DWORD payloadSize) {
  // The sheet name is taken from a payload that starts with an AreaListHeader, so anything shorter
  // is turned away before it is read.
  if (payload == nullptr || payloadSize < sizeof(AreaListHeader)) {
    work = 0;
    return;
  }
  VARIANT name = XlText(PayloadAreaSheet(payload, payloadSize));
  Worksheet sheetA = candidate.GetSheets().GetItem(name);
  Worksheet sheetB = expected.GetSheets().GetItem(name);
  if (sheetA.GetPageSetup().IsEmpty() || sheetB.GetPageSetup().IsEmpty()) {
    work = 0;
    return;
  }
  // The category sits in the top byte of the code: 0x0E000000 gives 14.
  const DWORD category = code >> 24;
  WalkBits(work, result, PageSetupMaxBit(category), [&](DWORD bit) {
    return PageSetupPasses(category, bit, sheetA.GetPageSetup(), sheetB.GetPageSetup());
  });
}

void COperation::JudgeHidden(DWORD code, const Workbook& candidate, const Workbook& expected,
                             DWORD& work, DWORD& result, const BYTE* payload, DWORD payloadSize) {
  CString sheetName;
  LONG number = 0;
  COleDispatchDriver sheetA;
  COleDispatchDriver sheetB;
  if (!PayloadTextNumber(payload, payloadSize, &sheetName, &number) ||
      !SearchSheet(candidate, sheetName, sheetA)) {
    work = 0;
    return;
  }
  SearchSheet(expected, sheetName, sheetB);
  // Category 18 is about rows; any other category that arrives here is treated as columns.
  const bool rows = (code >> 24) == 18;
  // One cell is enough to reach the whole line: for number 5 it is row 5, column 1 when judging
  // rows, or row 1, column 5 when judging columns. GetEntireRow or GetEntireColumn then widens it.
  VARIANT address = XlText(rows ? CellAddress(number, 1) : CellAddress(1, number));
  Range lineA = rows ? Worksheet(sheetA).GetRange(address).GetEntireRow()
                     : Worksheet(sheetA).GetRange(address).GetEntireColumn();
  Range lineB = rows ? Worksheet(sheetB).GetRange(address).GetEntireRow()
                     : Worksheet(sheetB).GetRange(address).GetEntireColumn();
  if (lineA.IsEmpty() || lineB.IsEmpty()) {
    work = 0;
    return;
  }
  const bool hiddenA = XlToBool(lineA.GetHidden()) != FALSE;
  const bool hiddenB = XlToBool(lineB.GetHidden()) != FALSE;
  // The bit is ignored because the same answer holds for each one. What counts is agreement with
  // the expected book, so a line visible in both passes as well.
  WalkBits(work, result, 2, [&](DWORD) { return hiddenA == hiddenB; });
}

void COperation::JudgeSheetVisible(const Workbook& candidate, const Workbook& expected, DWORD& work,
                                   DWORD& result, const BYTE* payload, DWORD payloadSize) {
  const CString sheetName = PayloadText(payload, payloadSize);
  COleDispatchDriver sheetA;
  COleDispatchDriver sheetB;
  // The sheet must be found under this exact name in both books; if the candidate renamed it, no
  // bit is judged.
  if (!SearchSheet(candidate, sheetName, sheetA) || !SearchSheet(expected, sheetName, sheetB)) {
    work = 0;
    return;
  }
  const bool shownA = Worksheet(sheetA).GetVisible() != 0;
  const bool shownB = Worksheet(sheetB).GetVisible() != 0;
  WalkBits(work, result, 2, [&](DWORD) { return shownA == shownB; });
}
