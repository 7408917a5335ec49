// The grading driver: JudgeOpt grades one record by dispatching on its category to the cell
// comparison or the workbook, sheet, chart, page-setup and hiding comparisons, and applies the
// open rule; GradeTest is the "grade" button of an answering run.
#include "OptTopic/ComFile/OptScore.h"
#include "OptTopic/Tabrix/ExcelConnection.h"
#include "OptTopic/Tabrix/Operation.h"
#include "OptTopic/Tabrix/OperationBits.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "platform/com/dispatch_exception.h"
#include "platform/win/files.h"
#include "platform/win/window.h"

namespace {

// Grades records against a pair of open workbooks, the candidate's and a model made for the
// purpose. GradeTest obtains the pair, JudgeAll takes the records in turn, and JudgeOpt splits a
// code into its category (top byte) and sub-item bits (the rest) to choose the comparison. Results
// are stored in the records, so the summary has to come after JudgeAll.
constexpr int kJudgeOptLine = 3011;
// Category 1 in the top byte, sub-item bit 1 below it: the record for opening the workbook.
constexpr DWORD kOpenCode = 0x01000001;

// The highest sub-item bit of each cell category (4 to 13).
DWORD CellCategoryMaxBit(DWORD category) {
  // Bits double from 1, so a limit of 32 for category 7 spans six sub-items, while the categories
  // left to the default have just one.
  switch (category) {
    case 6: return 16;
    case 7: return 32;
    case 8:
    case 9:
    case 13: return 4;
    case 10: return 2;
    default: return 1;
  }
}

}  // namespace

void COperation::JudgeCells(DWORD code, const Workbook& candidate, const Workbook& expected,
                            DWORD& work, DWORD& result, const BYTE* payload, DWORD payloadSize) {
  int count = 0;
  const CellArea* areas = PayloadAreas(payload, payloadSize, &count);
  if (areas == nullptr) {
    work = 0;
    return;
  }
  VARIANT name = XlText(PayloadAreaSheet(payload, payloadSize));
  Worksheet sheetA = candidate.GetSheets().GetItem(name);
  Worksheet sheetB = expected.GetSheets().GetItem(name);
  if (sheetA.IsEmpty() || sheetB.IsEmpty()) {
    work = 0;
    return;
  }
  // The category stays in the top byte here so that adding a bit gives CmpCells a complete code
  // for one sub-item: category 7 with bit 4 becomes 0x07000004. CellCategoryMaxBit wants the plain
  // number, hence the shift.
  const DWORD category = code & OPT_CATEGORY_MASK;
  WalkBits(work, result, CellCategoryMaxBit(category >> 24), [&](DWORD bit) {
    return CmpCells(category | bit, sheetA, sheetB, areas, static_cast<WORD>(count)) != 0;
  });
}

// The return value is 0 on every path; the outcome is in result.
int COperation::JudgeOpt(COleDispatchDriver candidate, COleDispatchDriver expected, DWORD code,
                         DWORD& result, const BYTE* payload, DWORD payloadSize) {
  // Cleared before anything can fail, so a record that cannot be graded does not keep marks from
  // an earlier run.
  result = 0;
  try {
    Workbooks books = App().GetWorkbooks();
    if (books.IsEmpty() || books.GetCount() == 0) return 0;
    const Workbook a(candidate);
    const Workbook b(expected);
    DWORD work = code & OPT_SUBITEM_MASK;
    const DWORD category = code >> 24;
    if (category == 1) {
      JudgeWorkbook(work, result, payload, payloadSize);
    } else if (category == 2) {
      JudgeSheetNames(a, b, work, result);
    } else if (category == 3) {
      JudgeChart(a, b, work, result);
    } else if (category >= 4 && category <= 13) {
      JudgeCells(code, a, b, work, result, payload, payloadSize);
    } else if (category >= 14 && category <= 17) {
      JudgePageSetup(code, a, b, work, result, payload, payloadSize);
    } else if (category == 18 || category == 19) {
      JudgeHidden(code, a, b, work, result, payload, payloadSize);
    } else if (category == 20) {
      JudgeSheetVisible(a, b, work, result, payload, payloadSize);
    }
  } catch (const CDispatchException&) {
    // An error ends this record only. The method still returns normally, and JudgeAll goes on with
    // the next one.
    Trace("JudgeOpt", kJudgeOptLine);
  }
  ApplyOpenRule(result);
  return 0;
}

// A candidate who got any sub-item right must have opened the workbook.
void COperation::ApplyOpenRule(DWORD result) {
  // Acts only on a record that earned something. A cell record with result 4, for example, also
  // sets bit 1 in the first record whose code is 0x01000001.
  if ((result & OPT_SUBITEM_MASK) == 0) return;
  for (int i = 0; i < m_nCount; ++i) {
    if (m_Records[i].dwCode == kOpenCode) {
      m_Records[i].dwResult |= 1;
      return;
    }
  }
}

void COperation::JudgeAll(const COleDispatchDriver& candidate, const COleDispatchDriver& expected) {
  for (int i = 0; i < m_nCount; ++i) {
    OptRecord& record = m_Records[i];
    const BYTE* payload = record.dwPayloadSize != 0 ? m_pPayload[i] : nullptr;
    // Pointer and size are passed as a pair: without a loaded block the size is given as 0,
    // whatever the record says.
    JudgeOpt(candidate, expected, record.dwCode, record.dwResult, payload,
             payload != nullptr ? record.dwPayloadSize : 0);
  }
}

// Returns 0 with the report untouched when there is no connection or either workbook cannot be
// obtained.
int COperation::GradeTest(CString& report) {
  if (m_pExcel == nullptr) return 0;
  // An open dialog makes Excel refuse automation calls, so popups are closed before the first one.
  CExcelConnection::CloseExcelPopups(ExcelMainWnd(), TRUE, m_hNotifyWnd);
  const CString copy = m_strAnswerBook + ".xls";
  COleDispatchDriver candidate;
  try {
    // The Excel window is gone, so a new connection is made and a copy of the answer book is
    // graded. The old application reference is dropped before reconnecting.
    if (!IsWindow(ExcelMainWnd())) {
      CopyFileA(m_strAnswerBook, copy, FALSE);
      m_pExcel->m_App.ReleaseDispatch();
      if (!m_pExcel->ConnectExcel()) return 0;
      App().SetVisible(TRUE);
      if (!OpenObject(candidate, copy, m_bOptOpened, 1)) return 0;
    } else if (!GetActiveObject(candidate)) {
      App().SetVisible(TRUE);
      CloseAll();
      if (!OpenObject(candidate, m_strAnswerBook, m_bOptOpened, 1)) return 0;
    }
  } catch (const CDispatchException&) {
    Trace("GradeTest", kJudgeOptLine);
    return 0;
  }

  const CString model = m_strTempDir + m_strFileName + "1" + ".xls";
  // The model file must exist before OpenObject, which refuses a missing path. It is opened with
  // its windows hidden.
  MakeAnswerFile(model);
  COleDispatchDriver expected;
  if (!OpenObject(expected, model, FALSE, 0)) return 0;

  JudgeAll(candidate, expected);

  if (!m_bOptOpened) {
    // References still held would keep the Excel process alive after Quit, so both workbooks are
    // released first.
    candidate.ReleaseDispatch();
    expected.ReleaseDispatch();
    CloseAll();
    try {
      App().Quit();
    } catch (const CDispatchException&) {
      // The instance is let go below in any case.
    }
    m_pExcel->m_App.ReleaseDispatch();
    m_pExcel->m_hMainWnd = nullptr;
    m_pExcel->m_bConnected = false;
    DeleteFileA(copy);
  }
  return ScoreSummary(report);
}
