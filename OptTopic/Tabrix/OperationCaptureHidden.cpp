// Capture of hidden and shown rows, columns and sheets. Nothing hidden can be selected, so the
// teacher types the row or column number or the sheet name; the item must have gone the way
// the sub-item says (hidden or shown) since the starting workbook. These routines clear the
// sub-item bits of the code on every exit, which ends the dispatch loop after one call.
#include <cctype>
#include <climits>

#include "OptTopic/Tabrix/InputDlg.h"
#include "OptTopic/Tabrix/OperationCapture.h"
#include "platform/win/user.h"

namespace {

constexpr DWORD kHide = 0x1;
constexpr const char* kNoBookOrSheet = "无法获得当前工作薄或工作表！";

// Which way an item went against the direction asked for.
enum class CDirection { kAsAsked, kNotHidden, kHiddenBefore, kNotShown, kShownBefore };

CDirection CheckDirection(bool hide, bool hiddenNow, bool hiddenAtStart) {
  if (hide) {
    if (!hiddenNow) return CDirection::kNotHidden;
    return hiddenAtStart ? CDirection::kHiddenBefore : CDirection::kAsAsked;
  }
  if (hiddenNow) return CDirection::kNotShown;
  return hiddenAtStart ? CDirection::kAsAsked : CDirection::kShownBefore;
}

// Refuses unless the item went the way asked for; item names it ("第3行", "表\"Data\"").
void RequireDirection(const CCapture& capture, bool hide, bool hiddenNow, bool hiddenAtStart,
                      const CString& item) {
  switch (CheckDirection(hide, hiddenNow, hiddenAtStart)) {
    case CDirection::kAsAsked:
      return;
    case CDirection::kNotHidden:
      capture.Refuse(item + "并没有被设置为隐藏属性");
    case CDirection::kHiddenBefore:
      capture.Refuse(item + "本来就具有隐藏属性");
    case CDirection::kNotShown:
      capture.Refuse(item + "并没有被取消隐藏属性");
    case CDirection::kShownBefore:
      capture.Refuse(item + "本来就不具有隐藏属性");
  }
}

// Refuses a code with a sub-item the hidden categories do not have, before anything is asked.
void RequireKnownSubItems(CCapture& capture) {
  capture.ForEachSubItem(
      [](DWORD bit) { return bit <= 0x2 ? CaptureResult::kDropped : CaptureResult::kUnhandled; });
}

// What the teacher typed in the input dialog; a cancelled dialog or an empty entry refuses
// with nothingEntered.
CString AskEntry(const CCapture& capture, const char* prompt, const char* nothingEntered) {
  CInputDlg dialog(CWnd::FromHandlePermanent(capture.Op().m_hNotifyWnd));
  dialog.m_strPrompt = prompt;
  if (dialog.DoModal() != IDOK || dialog.m_strValue.IsEmpty()) capture.Refuse(nothingEntered);
  return dialog.m_strValue;
}

// The entry read as a signed decimal number: leading blanks skipped, an optional sign, then the
// digits up to the first other character; 0 without digits. A number beyond 32 bits stops at
// the largest (or smallest) one, which is no row or column either.
LONG EnteredNumber(const CString& entry) {
  const char* p = entry.c_str();
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
  }
  return static_cast<LONG>(negative ? -value : value);
}

// Whether the entire row or column through address is hidden on sheet.
bool LineHidden(const CCapture& capture, const Worksheet& sheet, const VARIANT& address,
                bool rows) {
  const Range cell = sheet.GetRange(address);
  capture.Require(!cell.IsEmpty());
  const Range line = rows ? cell.GetEntireRow() : cell.GetEntireColumn();
  capture.Require(!line.IsEmpty());
  return XlToBool(line.GetHidden()) != FALSE;
}

// The texts of a row or column capture.
struct CLineTexts {
  const char* prompt;          // of the input dialog
  const char* nothingEntered;  // the dialog cancelled or left empty
  const char* invalid;         // no such row or column on the sheet
  const char* word;            // 行 or 列
};

CLineTexts LineTexts(bool rows, bool hide) {
  if (rows) {
    return {hide ? "隐藏的行:" : "取消隐藏的行:", "没有输入行号，没有操作可添加！",
            "输入的行号无效！", "行"};
  }
  return {hide ? "隐藏的列:" : "取消隐藏的列:", "没有输入列号，没有操作可添加！",
          "输入的列号无效！", "列"};
}

}  // namespace

int COperation::OptForCellsHidden(DWORD& code) {
  const bool rows = (code >> 24) == 18;
  return RunCapture(code, "OptForCellsHidden", 2218, true, [&](CCapture& capture) {
    RequireKnownSubItems(capture);
    const bool hide = (capture.Requested() & kHide) != 0;
    capture.Stage(kNoBookOrSheet);
    COleDispatchDriver active;
    capture.Require(GetActiveObject(active));
    const Worksheet sheet = App().GetActiveSheet();
    capture.Require(!sheet.IsEmpty());
    const CString sheetName = sheet.GetName();
    COleDispatchDriver startSheet;
    capture.Require(SearchSheet(m_Target, sheetName, startSheet));
    const CLineTexts texts = LineTexts(rows, hide);
    const CString entry = AskEntry(capture, texts.prompt, texts.nothingEntered);
    capture.Stage(texts.invalid);
    const LONG number = EnteredNumber(entry);
    // The cell in column 1 of the row, or in row 1 of the column; no cell for a number that
    // names no row or column, which the spreadsheet rejects.
    const VARIANT address = XlText(rows ? CellAddress(number, 1) : CellAddress(1, number));
    const bool hiddenNow = LineHidden(capture, sheet, address, rows);
    const bool hiddenAtStart = LineHidden(capture, Worksheet(startSheet), address, rows);
    CString item;
    item.Format("第%d%s", static_cast<int>(number), texts.word);
    RequireDirection(capture, hide, hiddenNow, hiddenAtStart, item);
    CString description;
    description.Format(hide ? "隐藏\"%s\"表中的第%d%s" : "显示\"%s\"表中的第%d%s",
                       static_cast<const char*>(sheetName), static_cast<int>(number), texts.word);
    const BOOL stored = AddOperation(capture.Category() | capture.Requested(), description,
                                     sheetName.c_str(), static_cast<int>(number));
    return capture.Finish(stored, description);
  });
}

int COperation::OptForSheetsHidden(DWORD& code) {
  return RunCapture(code, "OptForCellsHidden", 2302, true, [&](CCapture& capture) {
    RequireKnownSubItems(capture);
    const bool hide = (capture.Requested() & kHide) != 0;
    capture.Stage(kNoBookOrSheet);
    COleDispatchDriver active;
    capture.Require(GetActiveObject(active));
    const CString name = AskEntry(capture, hide ? "隐藏的表的名称:" : "取消隐藏的表的名称:",
                                  "没有输入表的名称，没有操作可添加！");
    capture.Stage("没有此名称的表！");
    COleDispatchDriver startSheet;
    COleDispatchDriver sheet;
    capture.Require(SearchSheet(m_Target, name, startSheet));
    capture.Require(SearchSheet(active, name, sheet));
    const bool hiddenNow = Worksheet(sheet).GetVisible() == 0;
    const bool hiddenAtStart = Worksheet(startSheet).GetVisible() == 0;
    CString item;
    item.Format("表\"%s\"", static_cast<const char*>(name));
    RequireDirection(capture, hide, hiddenNow, hiddenAtStart, item);
    CString description;
    description.Format(hide ? "隐藏表\"%s\"" : "显示表\"%s\"", static_cast<const char*>(name));
    const BOOL stored =
        AddOperation(capture.Category() | capture.Requested(), description, name.c_str());
    return capture.Finish(stored, description);
  });
}
