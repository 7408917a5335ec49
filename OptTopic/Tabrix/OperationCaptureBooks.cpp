// Capture of the workbook category (a file opened, the workbook saved under a name) and of the
// worksheet category (any change of the worksheet names and their order).
#include "OptTopic/Tabrix/ExcelApp.h"
#include "OptTopic/Tabrix/OperationCapture.h"
#include "OptTopic/Tabrix/SysTool.h"
#include "platform/com/dispatch_exception.h"
#include "platform/win/user.h"

namespace {

constexpr const char* kWorkbookFilter = "Microsoft Excel 文件 (*.xls)|*.xls||";
constexpr const char* kExtension = ".xls";

// The path the teacher chose in the file dialog; a cancelled dialog refuses with a blank line.
CString AskWorkbookPath(const CCapture& capture, bool open) {
  FILEDIALOGREQUEST request;
  request.bOpen = open;
  request.hwndOwner = capture.Op().m_hNotifyWnd;
  request.strFilter = kWorkbookFilter;
  request.dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  std::optional<std::string> path = CurrentUser().AskFileName(request);
  if (!path) capture.Refuse("");
  return CString(*path);
}

// The name a save-as operation records: the file name of path, ending in ".xls".
CString SaveAsName(const CString& path) {
  CString name = CSysTool().FileNamePart(path);
  // A name of four characters or fewer gets the extension whatever it ends in: "Book1" becomes
  // "Book1.xls", "a.xls" stays, and ".xls" becomes ".xls.xls".
  if (name.GetLength() <= 4 || name.Right(4) != kExtension) name += kExtension;
  return name;
}

// Whether the worksheets of two workbooks differ in number, names or order.
bool SheetNamesDiffer(const Sheets& current, const Sheets& start) {
  const LONG count = current.GetCount();
  if (count != start.GetCount()) return true;
  for (LONG i = 1; i <= count; ++i) {
    const VARIANT index = VARIANT::I4(i);
    try {
      Worksheet a = current.GetItem(index);
      Worksheet b = start.GetItem(index);
      // Names are compared position by position, so swapping two sheets counts as a change, and so
      // does a sheet that cannot be had. Edits inside a sheet go unseen.
      if (a.IsEmpty() || b.IsEmpty() || a.GetName() != b.GetName()) return true;
    } catch (const CDispatchException&) {
      // A COM error while reading a sheet counts as a difference here and does not reach
      // RunCapture, which would end the capture with 0.
      return true;
    }
  }
  return false;
}

}  // namespace

int COperation::OptForWorkbook(DWORD& code) {
  return RunCapture(code, "OptForWorkbook", 671, false, [&](CCapture& capture) {
    // Declared outside the loop because AddOperation takes it after the sub-items are done.
    CString fileName;
    capture.ForEachSubItem([&](DWORD bit) {
      if (bit == 0x1) {
        const CString path = AskWorkbookPath(capture, true);
        if (App().GetWorkbooks().IsEmpty()) capture.Refuse("初始化失败");
        if (!CSysTool().FileExists(path)) capture.Refuse("");
        COleDispatchDriver opened;
        if (!OpenObject(opened, path, TRUE, 0)) capture.Refuse("无法打开");
        fileName = CSysTool().FileNamePart(path);
        capture.m_strText.Format("打开文件\"%s\"", static_cast<const char*>(fileName));
        return CaptureResult::kChanged;
      }
      if (bit == 0x2) {
        Workbooks books = App().GetWorkbooks();
        // Tested before the dialog, so no name is asked for when there is no workbook to save.
        if (books.IsEmpty() || books.GetCount() == 0) capture.Refuse("请先打开一个文档!");
        // Only the name is recorded; this branch makes no save call.
        fileName = SaveAsName(AskWorkbookPath(capture, false));
        capture.m_strText.Format("将当前工作薄保存为\"%s\"", static_cast<const char*>(fileName));
        return CaptureResult::kChanged;
      }
      return CaptureResult::kUnhandled;
    });
    capture.RequireCapturedAndWarn();
    // Shown before storing, so Finish is given true and does not show it again; the message of a
    // refusal from here on comes after it.
    capture.ShowReady();
    if (!PrepareOpt()) capture.Refuse("");
    const BOOL stored = AddOperation(capture.Captured(), capture.m_strText, fileName.c_str());
    return capture.Finish(stored, capture.m_strText, true);
  });
}

int COperation::OptForWorkSheet(DWORD& code) {
  return RunCapture(code, "OptForWorkSheet", 766, false, [&](CCapture& capture) {
    // Without a starting workbook the routine returns 0 with no message and leaves code as it was.
    if (m_Target.m_lpDispatch == nullptr) return 0;
    COleDispatchDriver active;
    if (!GetActiveObject(active)) capture.Refuse("");
    Sheets current = Workbook(active).GetSheets();
    Sheets start = Workbook(m_Target).GetSheets();
    if (current.IsEmpty() || start.IsEmpty()) capture.Refuse("");
    capture.ForEachSubItem([&](DWORD bit) {
      if (bit != 0x1) return CaptureResult::kUnhandled;
      // Unchanged sheets refuse at once instead of returning kNotDone, so the message speaks of
      // worksheets and the general text of RequireCapturedAndWarn is not used.
      if (!SheetNamesDiffer(current, start)) capture.Refuse("你还没有进行关于工作表的操作");
      return CaptureResult::kChanged;
    });
    capture.RequireCapturedAndWarn();
    capture.ShowReady();
    capture.m_strText = CString("操作工作表") + OPTTEXT_TEACHER_EXAMPLE;
    // Only the bits and the text are passed, and the text is the same whatever changed: a rename,
    // a new sheet or a new order.
    const BOOL stored = AddOperation(capture.Captured(), capture.m_strText);
    return capture.Finish(stored, capture.m_strText, true);
  });
}
