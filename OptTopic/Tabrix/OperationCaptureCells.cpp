// Capture of the cell categories: the teacher's selection turned into the area list of the
// payload and the address text of the description, the sub-items of the cell contents (text,
// number format, comment, formula, hyperlink) and the end every cell category shares. The
// sub-items of the cell formats are in OperationCaptureFormats.cpp.
#include "OptTopic/Tabrix/OperationCaptureCells.h"

namespace {

constexpr int kOptForCellsLine = 1753;

constexpr DWORD kContents = OptCategoryValue(4);
constexpr DWORD kNumberFormat = OptCategoryValue(5);
constexpr DWORD kFirstFormat = OptCategoryValue(6);
constexpr DWORD kLastFormat = OptCategoryValue(10);
constexpr DWORD kSize = OptCategoryValue(10);
constexpr DWORD kComment = OptCategoryValue(11);
constexpr DWORD kFormula = OptCategoryValue(12);
constexpr DWORD kHyperlink = OptCategoryValue(13);

constexpr const char* kNoSheet = "无法获得当前工作薄或工作表！";
constexpr const char* kSelectCells = "请选择单元格！";
constexpr const char* kOneAreaOnly = "请不要同时选择多个区域！";
constexpr const char* kOneCellOnly = "请不要同时选择多个单元格！";
constexpr const char* kSheetNameTooLong = "工作表名称太长，请改短后再添加操作！";
constexpr const char* kMixedNumberFormats = "选中的单元格没有系统一数字属性";
constexpr const char* kNoComment = "在选中的单元格中无法获得批注对象";
constexpr const char* kNoHyperlink = "无法获得超级链接属性!";

// The grid of a worksheet: columns A to IV, rows 1 to 65536.
constexpr LONG kSheetColumns = 256;
constexpr LONG kSheetRows = 65536;
// The most areas the payload header can count.
constexpr LONG kMaxAreas = 0xFFFF;
// The bytes of a name that the payload header keeps.
constexpr int kNameFieldBytes = 31;

CellArea MakeArea(LONG firstRow, LONG lastRow, LONG firstColumn, LONG lastColumn) {
  return {firstRow, lastRow, static_cast<SHORT>(firstColumn), static_cast<SHORT>(lastColumn)};
}

// The area as the payload stores it: a whole row or column with the bounds of the grid.
CellArea StoredArea(LONG count, LONG row, LONG column, LONG rows, LONG columns) {
  if (count == 1) return MakeArea(row, row, column, column);
  if (count == kSheetColumns && rows == 1) return MakeArea(row, row, 1, kSheetColumns);
  if (count == kSheetRows && columns == 1) return MakeArea(1, kSheetRows, column, column);
  return MakeArea(row, row + rows - 1, column, column + columns - 1);
}

// Adds one area of the selection to the area list and its reference to the address text; an
// area that cannot be had stays all zero and has no reference.
void AddArea(const Range& area, CCellSelection& cells) {
  if (area.IsEmpty()) {
    cells.m_Areas.push_back(CellArea{});
    return;
  }
  const LONG count = area.GetCount();
  const LONG row = area.GetRow();
  const LONG column = area.GetColumn();
  const LONG rows = area.GetRows().GetCount();
  const LONG columns = area.GetColumns().GetCount();
  const CellArea item = StoredArea(count, row, column, rows, columns);
  cells.m_Areas.push_back(item);
  const CString reference = count == 1 ? COperation::CellAddress(item.nFirstRow, item.nFirstColumn)
                                       : COperation::CellAddress(item.nFirstRow, item.nFirstColumn,
                                                                 item.nLastRow, item.nLastColumn);
  cells.m_strAddress += "[" + reference + "]";
}

// The teacher's active worksheet and its namesake in the starting workbook; the names of the
// workbook and the worksheet go into the header.
void FindSheets(CCapture& capture, const Application& app, CCellSelection& cells) {
  COperation& op = capture.Op();
  capture.Stage(kNoSheet);
  COleDispatchDriver active;
  capture.Require(op.GetActiveObject(active) != FALSE);
  cells.m_Sheet = app.GetActiveSheet();
  capture.Require(!cells.m_Sheet.IsEmpty());
  const CString sheetName = cells.m_Sheet.GetName();
  const CString bookName = Workbook(active).GetName();
  COleDispatchDriver start;
  capture.Require(op.SearchSheet(op.m_Target, sheetName, start) != FALSE);
  cells.m_StartSheet = Worksheet(start);
  // Grading finds the worksheet by the name the payload keeps; a cut name finds none.
  if (sheetName.GetLength() > kNameFieldBytes) capture.Refuse(kSheetNameTooLong);
  SetAreaListName(cells.m_Header.szBook, bookName);
  SetAreaListName(cells.m_Header.szSheet, sheetName);
}

// The stages before the sub-items: the worksheets, the selection and its area list.
CCellSelection SelectedCells(CCapture& capture, const Application& app) {
  CCellSelection cells;
  FindSheets(capture, app, cells);
  capture.Stage(kSelectCells);
  cells.m_Selection = app.GetSelection();
  capture.Require(!cells.m_Selection.IsEmpty());
  const LONG cellCount = cells.m_Selection.GetCount();
  capture.Require(cellCount != 0);
  const Areas areas = cells.m_Selection.GetAreas();
  capture.Require(!areas.IsEmpty());
  const LONG areaCount = areas.GetCount();
  capture.Require(areaCount != 0 && areaCount <= kMaxAreas);
  if (capture.Category() == kHyperlink && areaCount > 1) capture.Refuse(kOneAreaOnly);
  if (capture.Category() == kSize && cellCount > 1) capture.Refuse(kOneCellOnly);
  for (LONG i = 1; i <= areaCount; ++i) AddArea(areas.GetItem(i), cells);
  cells.m_Header.wCount = static_cast<WORD>(areaCount);
  return cells;
}

// Contents and formulas word no values: a change is described by a fixed text.
CaptureResult CaptureFixedText(CCapture& capture, const CCellSelection& cells, const char* text) {
  if (CellsUnchanged(capture, cells, 0x1)) return CaptureResult::kNotDone;
  capture.m_strText += text;
  return CaptureResult::kChanged;
}

// Mixed number formats inside the selection refuse the capture: the teacher must give one.
CaptureResult CaptureNumberFormat(CCapture& capture, const CCellSelection& cells) {
  if (cells.m_Selection.GetNumberFormatLocal().IsNull()) capture.Refuse(kMixedNumberFormats);
  return CaptureFixedText(capture, cells, "数字属性按要求进行设置");
}

// The one sub-item of the contents, number format and formula categories.
CaptureResult CaptureContentItem(CCapture& capture, const CCellSelection& cells, DWORD bit) {
  if (bit != 0x1) return CaptureResult::kUnhandled;
  switch (capture.Category()) {
    case kContents:
      return CaptureFixedText(capture, cells, "文本内容按要求进行修改");
    case kNumberFormat:
      return CaptureNumberFormat(capture, cells);
    case kFormula:
      return CaptureFixedText(capture, cells, "公式按要求进行修改");
    default:
      return CaptureResult::kUnhandled;
  }
}

// The comment described is that of the selection's first cell.
void CaptureComment(CCapture& capture, const CCellSelection& cells) {
  const Comment comment = cells.m_Selection.GetComment();
  if (comment.IsEmpty()) capture.Refuse(kNoComment);
  capture.ForEachSubItem([&](DWORD bit) {
    if (bit != 0x1) return CaptureResult::kUnhandled;
    if (CellsUnchanged(capture, cells, bit)) return CaptureResult::kNotDone;
    capture.m_strText += COptCatalog::MakePhrase(kComment, bit, comment.Text());
    return CaptureResult::kChanged;
  });
}

// The first hyperlink of the selection, which the description words.
Hyperlink FirstHyperlink(const CCapture& capture, const Range& selection) {
  const Hyperlinks links = selection.GetHyperlinks();
  if (links.IsEmpty() || links.GetCount() < 1) capture.Refuse(kNoHyperlink);
  Hyperlink first = links.GetItem(1);
  if (first.IsEmpty()) capture.Refuse(kNoHyperlink);
  return first;
}

void CaptureHyperlink(CCapture& capture, const CCellSelection& cells) {
  const Hyperlink link = FirstHyperlink(capture, cells.m_Selection);
  capture.ForEachSubItem([&](DWORD bit) {
    CString value;
    if (bit == 0x1) {
      if (CellsUnchanged(capture, cells, bit)) return CaptureResult::kNotDone;
      value = link.GetAddress();
    } else if (bit == 0x2) {
      const VARIANT text = cells.m_Selection.GetText();
      if (CellsUnchanged(capture, cells, bit)) return CaptureResult::kNotDone;
      // The selected cells show different texts: the error text of the selection stage.
      if (text.Type() != VT_BSTR) capture.Refuse();
      value = XlToText(text);
    } else if (bit == 0x4) {
      if (CellsUnchanged(capture, cells, bit)) return CaptureResult::kNotDone;
      value = link.GetScreenTip();
    } else {
      return CaptureResult::kUnhandled;
    }
    capture.m_strText += COptCatalog::MakePhrase(kHyperlink, bit, value);
    return CaptureResult::kChanged;
  });
}

// The sub-item step of the cell-content categories; the property text ends with the suffix
// that leaves the details to the teacher.
void CaptureCellContents(CCapture& capture, const CCellSelection& cells) {
  if (capture.Category() == kComment) {
    CaptureComment(capture, cells);
  } else if (capture.Category() == kHyperlink) {
    CaptureHyperlink(capture, cells);
  } else {
    capture.ForEachSubItem([&](DWORD bit) { return CaptureContentItem(capture, cells, bit); });
  }
  capture.m_strText += OPTTEXT_TEACHER_EXAMPLE;
}

}  // namespace

bool CellsUnchanged(const CCapture& capture, const CCellSelection& cells, DWORD bit) {
  return capture.Op().CmpCells(capture.Category() | bit, cells.m_Sheet, cells.m_StartSheet,
                               cells.m_Areas.data(), cells.m_Header.wCount) != 0;
}

int COperation::OptForCells(DWORD& code) {
  return RunCapture(code, "OptForCells", kOptForCellsLine, false, [&](CCapture& capture) {
    const CCellSelection cells = SelectedCells(capture, App());
    if (capture.Category() >= kFirstFormat && capture.Category() <= kLastFormat) {
      CaptureCellFormats(capture, cells);
    } else {
      CaptureCellContents(capture, cells);
    }
    capture.RequireCapturedAndWarn();
    CString description;
    description.Format("请将单元格%s的%s", static_cast<const char*>(cells.m_strAddress),
                       static_cast<const char*>(capture.m_strText));
    const BOOL stored =
        AddOperation(capture.Captured(), description, static_cast<const void*>(&cells.m_Header),
                     static_cast<const void*>(cells.m_Areas.data()));
    return capture.Finish(stored, description);
  });
}
