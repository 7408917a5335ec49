// Typed input and assigned values turned into cell contents, and recalculation.
#include "platform/excel/object_model/cell_input.h"

#include <cmath>

#include "platform/com/cell_error.h"
#include "platform/com/variant_number.h"
#include "platform/excel/object_model/date_system.h"
#include "platform/excel/object_model/formula_eval.h"
#include "platform/excel/object_model/number_format.h"
#include "platform/win/text.h"

namespace tabrix::excel::om {
namespace {

constexpr const char* kDateFormat = "yyyy-m-d";

void SetFormatIfGeneral(Workbook& book, Cell& cell, const char* code) {
  // Works on a copy, since formats in the table are shared by index. Interning the changed copy
  // moves just this cell to another index.
  CellFormat format = book.styles.At(cell.style);
  // A number format already chosen for the cell wins over the one implied by the input.
  if (format.numberFormat != "General") return;
  format.numberFormat = code;
  cell.style = book.styles.Intern(format);
}

// "2003-2-21" or "2003/2/21": a date serial; 0 when the text is not such a date.
double ParseDate(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char s1 = 0, s2 = 0, rest = 0;
  // The sixth conversion exists to catch trailing text: "2003-2-21" converts 5 items, "2003-2-21x"
  // converts 6 and "2003-2" only 3.
  if (std::sscanf(text.c_str(), "%d%c%d%c%d%c", &y, &s1, &m, &s2, &d, &rest) != 5) return 0;
  if (s1 != s2 || (s1 != '-' && s1 != '/')) return 0;
  return SerialOf(y, m, d);
}

// A typed entry replaces the cell's formula, and takes it out of any array formula it was in.
void Put(Cell& cell, CellValue value) {
  cell.value = std::move(value);
  cell.SetFormula({});
  cell.SetArrayRef({});
}

}  // namespace

void EnterCellText(Workbook& book, Sheet& sheet, CellRef ref, const std::u16string& text16) {
  std::string text = Utf16ToUtf8(text16);
  Cell& cell = sheet.cells.Ensure(ref);
  // Under the text format even "=A1" or "12" is stored as a string, so this branch must come
  // before the formula and number tests.
  bool textFormat = book.styles.At(cell.style).numberFormat == "@";
  if (text.empty()) {
    Put(cell, CellValue());
  } else if (textFormat) {
    Put(cell, CellValue::String(text));
  } else if (text[0] == '=' && text.size() > 1) {
    // A lone "=" is not a formula and goes on to the later branches.
    cell.SetFormula(text.substr(1));
    cell.SetArrayRef({});
    // A newly entered formula that Evaluate gives no result for shows #NAME?, because any value
    // left in the cell belonged to its earlier content.
    cell.value = Evaluate(book, sheet, cell.Formula()).value_or(CellValue::Error("#NAME?"));
  } else if (text == "TRUE" || text == "true" || text == "FALSE" || text == "false") {
    Put(cell, CellValue::Bool(text[0] == 'T' || text[0] == 't'));
  } else {
    bool overflow = false;
    // "12.5%" is parsed as 12.5 and stored as 0.125; the size test keeps a lone "%" from being
    // parsed as an empty number.
    bool percent = text.size() > 1 && text.back() == '%';
    std::string digits = percent ? text.substr(0, text.size() - 1) : text;
    auto number = ParseNumberText(Utf8ToUtf16(digits), &overflow);
    if (number) {
      Put(cell, CellValue::Number(percent ? *number / 100 : *number));
      if (percent) SetFormatIfGeneral(book, cell, "0%");
    } else if (double serial = ParseDate(text); serial > 0) {
      // ParseDate's serial is converted to the workbook's own date system before it is stored.
      Put(cell, CellValue::Number(SerialInSystem(serial, book.date1904)));
      SetFormatIfGeneral(book, cell, kDateFormat);
    } else {
      Put(cell, CellValue::String(text));
    }
  }
  // Drops a cell that holds nothing and has the default format, so clearing cells leaves no blank
  // records. A formatted cell stays. The reference cell must not be used after this.
  if (cell.value.IsEmpty() && !cell.HasFormula() && cell.style == 0) sheet.cells.Erase(ref);
  Recalculate(book);
}

void StoreCellValue(Workbook& book, Sheet& sheet, CellRef ref, const VARIANT& value) {
  switch (value.Type()) {
    case VT_BSTR:
      EnterCellText(book, sheet, ref, std::u16string(value.GetBstrView()));
      return;
    case VT_EMPTY: case VT_NULL:
      // Clearing goes through the empty-text branch, which also removes the formula and keeps the
      // cell's format.
      EnterCellText(book, sheet, ref, u"");
      return;
    case VT_BOOL:
      // Tested against 0 because an automation true is -1, not 1.
      Put(sheet.cells.Ensure(ref), CellValue::Bool(value.GetBool() != 0));
      return;
    case VT_ERROR: {
      const char* text = CellErrorText(value.GetError());
      // An error code with no text of its own is stored as #N/A.
      Put(sheet.cells.Ensure(ref), CellValue::Error(*text != '\0' ? text : "#N/A"));
      return;
    }
    case VT_DATE: {
      Cell& cell = sheet.cells.Ensure(ref);
      double date = value.GetDate();
      Put(cell, CellValue::Number(SerialOfOleDate(date, book.date1904)));
      // A date without a fraction is a whole day and gets the date-only format; 37673.5 carries a
      // time (noon), so hours and minutes are shown as well.
      SetFormatIfGeneral(book, cell, std::floor(date) == date ? kDateFormat : "yyyy-m-d h:mm");
      return;
    }
    default:
      Put(sheet.cells.Ensure(ref), CellValue::Number(value.ChangeType(VT_R8).GetR8()));
      return;
  }
}

// Shares the typed-input path, so a cell with the text format keeps the formula as a plain string.
void StoreCellFormula(Workbook& book, Sheet& sheet, CellRef ref, const std::u16string& formula) {
  EnterCellText(book, sheet, ref, formula);
}

// Formulas are evaluated in sheet order, twice, so that a formula reading a later formula
// sees its new value; a formula outside the calculator keeps its value.
void Recalculate(Workbook& book) {
  // If A1 reads B1 and B1 reads a changed C1, the first pass computes A1 from the old B1 and then
  // updates B1; the second pass corrects A1.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < book.SheetCount(); ++i) {
      Sheet& sheet = book.SheetAt(i);
      for (const auto& [row, cells] : sheet.cells.Rows()) {
        for (const auto& [col, cell] : cells) {
          if (!cell.HasFormula()) continue;
          // Rows() is walked as const, so the write goes through Find. It replaces only the value
          // and adds or erases no cell, which leaves the iteration intact.
          if (auto value = Evaluate(book, sheet, cell.Formula())) sheet.cells.Find({row, col})->value = *value;
        }
      }
    }
  }
}

// Only the formulas without a value, in the same order and passes as Recalculate.
void CalculateMissingValues(Workbook& book) {
  // The list is fixed before anything is calculated. Testing for empty values again in the second
  // pass would skip the formulas that the first pass had just filled.
  std::vector<std::pair<size_t, CellRef>> missing;
  for (size_t i = 0; i < book.SheetCount(); ++i) {
    for (const auto& [row, cells] : book.SheetAt(i).cells.Rows()) {
      for (const auto& [col, cell] : cells) {
        if (cell.HasFormula() && cell.value.IsEmpty()) missing.push_back({i, CellRef{row, col}});
      }
    }
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& [i, ref] : missing) {
      Sheet& sheet = book.SheetAt(i);
      Cell* cell = sheet.cells.Find(ref);
      // A formula without a result stays empty here, unlike in EnterCellText, which stores #NAME?.
      if (auto value = Evaluate(book, sheet, cell->Formula())) cell->value = *value;
    }
  }
}

}  // namespace tabrix::excel::om
