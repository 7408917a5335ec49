// Capture: the dispatch from an operation's category to its capture routine, and the frame
// every routine runs in (stage error texts, the sub-item loop, refusals, the end).
#include "OptTopic/Tabrix/OperationCapture.h"

#include "OptTopic/Tabrix/ExcelConnection.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "platform/com/dispatch_exception.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

const char* const OPTTEXT_TEACHER_EXAMPLE = "(由老师给出具体操作描述或示例)";

namespace {

constexpr const char* kReady = "请选择要添加的操作";
constexpr const char* kNothingDone = "你还没进行相应的操作，没有操作可添加！";
constexpr const char* kNotDoneWarning = "在选中的操作项中有%s没有进行相应的操作！";
constexpr const char* kUndefined = "操作%08X系统没有定义!";
constexpr const char* kStoreFailed = "保存操作失败!";
constexpr const char* kSeparator = "、";

}  // namespace

// m_dwCode stays a reference to the caller's code, so Finish can clear its sub-item bits; the
// other fields are copies. Code 0x02000003 gives category 0x02000000 and requested 0x3. Captured
// starts with the category, so Captured() can go to AddOperation as it is.
CCapture::CCapture(COperation& op, DWORD& code)
    : m_op(op),
      m_dwCode(code),
      m_dwCategory(code & OPT_CATEGORY_MASK),
      m_dwRequested(code & OPT_SUBITEM_MASK),
      m_dwCaptured(code & OPT_CATEGORY_MASK) {}

void CCapture::ForEachSubItem(const std::function<CaptureResult(DWORD bit)>& handle) {
  DWORD working = m_dwCategory | m_dwRequested;
  for (int k = 0; k < 24; ++k) {
    const DWORD bit = DWORD{1} << k;
    if ((working & bit) == 0) continue;
    // Cleared before the call, so a refusal for an unhandled bit prints the category and the
    // higher bits still waiting, without the bit itself: 0x0100000C refused at 0x4 prints
    // 01000008.
    working &= ~bit;
    switch (handle(bit)) {
      case CaptureResult::kChanged:
        m_dwCaptured |= bit;
        break;
      case CaptureResult::kNotDone:
        m_strNotDone += m_op.Catalog().GetSubItemName(m_dwCategory, bit) + kSeparator;
        break;
      case CaptureResult::kDropped:
        break;
      case CaptureResult::kUnhandled: {
        CString text;
        text.Format(kUndefined, static_cast<unsigned>(working));
        Refuse(text);
      }
    }
  }
}

void CCapture::RequireCapturedAndWarn(bool keepLastSeparator) {
  if (!AnyCaptured()) Refuse(kNothingDone);
  if (m_strNotDone.IsEmpty()) return;
  CString list = m_strNotDone;
  // Counted in bytes, since the separator takes more than one char and Left cuts by char.
  const int separator = static_cast<int>(std::char_traits<char>::length(kSeparator));
  if (!keepLastSeparator) list = list.Left(list.GetLength() - separator);
  CString warning;
  warning.Format(kNotDoneWarning, static_cast<const char*>(list));
  m_op.ShowHint(OPT_HINT_DARK_RED, warning);
}

int CCapture::Finish(BOOL stored, const CString& description, bool readyShown) {
  if (!stored) Refuse(kStoreFailed);
  if (m_op.m_hNotifyWnd != nullptr) {
    // The undo index goes into the high word and 3 into the low: index 2 gives 0x00020003.
    const WPARAM row = static_cast<WPARAM>(static_cast<DWORD>(m_op.m_nUndoIndex)) << 16;
    // SendMessageA returns only after the window has handled the message, so the pointer into
    // description stays valid throughout.
    SendMessageA(m_op.m_hNotifyWnd, WM_OPTITEM, row + 3, reinterpret_cast<LPARAM>(description.c_str()));
  }
  m_dwCode &= OPT_CATEGORY_MASK;
  if (!readyShown) ShowReady();
  return 1;
}

void CCapture::ShowReady() const { m_op.ShowHint(OPT_HINT_BLUE, kReady); }

// Refusals and COM errors are caught here and leave result at 0. Unless clearAlways is set, the
// sub-item bits then stay in code as the routine left them.
int COperation::RunCapture(DWORD& code, const char* label, int line, bool clearAlways,
                           const std::function<int(CCapture&)>& routine) {
  int result = 0;
  try {
    CCapture capture(*this, code);
    result = routine(capture);
  } catch (const CCaptureRefusal& refusal) {
    if (refusal.text.IsEmpty()) ShowHint(OPT_HINT_RED, "");
    else Refuse(refusal.text);
  } catch (const CDispatchException&) {
    Trace(label, line);
  }
  if (clearAlways) code &= OPT_CATEGORY_MASK;
  return result;
}

int COperation::CaptureOperation(DWORD& code) {
  // Checked before the category, so a code with no sub-items returns 1 even when its category is
  // out of range.
  if ((code & OPT_SUBITEM_MASK) == 0) return 1;
  const DWORD category = code >> 24;
  if (category < 1 || category > 20) return 0;
  if (category >= 2 && category <= 17) {
    CExcelConnection::CloseExcelPopups(ExcelMainWnd(), TRUE, m_hNotifyWnd);
  }
  switch (category) {
    case 1: return OptForWorkbook(code);
    case 2: return OptForWorkSheet(code);
    case 3: return OptForChart(code);
    case 14: case 15: case 16: case 17: return OptForPageSetup(code);
    // The loop ends only once the routine has cleared the sub-item bits through its reference to
    // code.
    case 18: case 19:
      while ((code & OPT_SUBITEM_MASK) != 0) OptForCellsHidden(code);
      return 1;
    case 20:
      while ((code & OPT_SUBITEM_MASK) != 0) OptForSheetsHidden(code);
      return 1;
    // The range check above leaves categories 4 to 13 for this branch.
    default: return OptForCells(code);
  }
}
