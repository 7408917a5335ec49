// Grading records of every category against workbooks saved by a real spreadsheet application,
// in the embedded spreadsheet: each variant of the base workbook as model answer, graded with
// itself, with the base workbook and with a submission that has only part of the change; then
// the comparisons whose rules the workbooks show best (dates, letter case, formulas, comments,
// hyperlinks, zoom, margins, sheet order, chart location, hidden rows and sheets).
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "LiveGrading_test.h"
#include "OptTopic/Tabrix/ExcelChart.h"
#include "OptTopic/Tabrix/ExcelPageSetup.h"

namespace {

using Edit = std::function<void(const Workbook&)>;

// A workbook that takes part in grading: a fixture, changed through the object model when
// edit is set.
struct Book {
  // Default arguments and an implicit constructor let the tables write a workbook in braces: {} is
  // an absent one with a null fixture, {"base"} a fixture as saved, and {"font_bold", kAlsoSize14}
  // a fixture with a further change made after opening.
  Book(const char* name = nullptr, Edit change = {}) : fixture(name), edit(std::move(change)) {}
  const char* fixture;  // null: no such workbook in this row
  Edit edit;
};

// Where a record applies, as capture stores it.
struct Place {
  // The kind decides which of the other fields PayloadOf reads. A Place left at its defaults is
  // kNone and gives an empty payload, whatever the other fields hold.
  enum Kind { kNone, kCells, kPage, kLine, kSheet } kind = kNone;
  const char* sheet = "";
  std::vector<CellArea> areas;  // kCells
  LONG number = 0;              // kLine: the row or column
};

// "B3" or "B3:D6" as a CellArea.
CellArea Area(const std::string& a1) {
  // Splits one corner into its letters and its digits. The letters count in base 26 with A as 1,
  // so "AB12" goes 1, then 1 * 26 + 2 = 28, giving column 28 and row 12. Digits must follow the
  // letters, as std::stol throws when it finds no number.
  auto corner = [](const std::string& text, LONG* row, SHORT* column) {
    size_t i = 0;
    int letters = 0;
    for (; i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])); ++i)
      letters = letters * 26 + (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
    *column = static_cast<SHORT>(letters);
    *row = std::stol(text.substr(i));
  };
  // Rows and columns stay 1-based, as in the address: "B3:D6" becomes rows 3 to 6 and columns 2 to
  // 4. The corners are not sorted, so the text must name the upper left one first.
  CellArea area{};
  const size_t colon = a1.find(':');
  // Without a colon the position is npos, and substr(0, npos) hands over the whole text, so this
  // line serves a single cell and a range alike.
  corner(a1.substr(0, colon), &area.nFirstRow, &area.nFirstColumn);
  if (colon == std::string::npos) {
    // A single cell is an area whose last corner equals its first: "B3" gives row 3 to 3 and
    // column 2 to 2.
    area.nLastRow = area.nFirstRow;
    area.nLastColumn = area.nFirstColumn;
  } else {
    corner(a1.substr(colon + 1), &area.nLastRow, &area.nLastColumn);
  }
  return area;
}

// The areas keep the order in which they are written. The row with three areas relies on this to
// have the changed one, B3:D6, come last, so that a comparison which stopped after the first area
// would pass base by mistake.
Place Cells(const char* sheet, std::vector<std::string> areas) {
  Place place{Place::kCells, sheet, {}, 0};
  for (const std::string& a : areas) place.areas.push_back(Area(a));
  return place;
}
Place Page(const char* sheet) { return {Place::kPage, sheet, {}, 0}; }
Place Line(const char* sheet, LONG number) { return {Place::kLine, sheet, {}, number}; }
Place SheetName(const char* sheet) { return {Place::kSheet, sheet, {}, 0}; }
// For records that concern the workbook as a whole, the order of sheet names and the chart: their
// payload is empty.
const Place kWorkbook{};

// Builds the bytes that go with a record's code. The workbook name and the sheet names are those
// of the model answer, also when another workbook is graded, so the model must be open before this
// is called. Line and sheet records carry no workbook name.
std::vector<BYTE> PayloadOf(const Place& place, const Workbook& model) {
  const CString book = model.GetName();
  switch (place.kind) {
    case Place::kCells: return CellAreasPayload(book, place.sheet, place.areas);
    case Place::kPage: return PageSetupPayload(book, place.sheet);
    case Place::kLine: return LinePayload(place.sheet, place.number);
    case Place::kSheet: return SheetNamePayload(place.sheet);
    // Leaves the switch for the empty payload below. Naming the kind instead of using a default
    // lets a compiler warn when a new kind is not handled here.
    case Place::kNone: break;
  }
  return {};
}

// The file format a workbook of a row is opened in: the fixtures as saved in xlsx, or as
// converted to legacy binary workbooks (tests/data/workbooks/xls; the patched fixtures exist
// in xlsx only).
enum class Format { kXlsx, kXls };

Workbook OpenBook(LiveSpreadsheet& excel, const Book& book, const std::string& role, Format format = Format::kXlsx) {
  const std::string fixture = book.fixture;
  const bool xls = format == Format::kXls && !fixture.starts_with("patched/");
  // LibreOffice's export keeps no chart sheets (its chart_to_sheet.xls has Chart1 as a worksheet
  // whose chart names no cells): the xls of that fixture is our writer's, from the xlsx.
  const std::string folder = fixture == "chart_to_sheet" ? "xls/ours/" : "xls/";
  Workbook opened = xls ? excel.Open(folder + fixture, role, false, ".xls") : excel.Open(fixture, role);
  if (book.edit && !opened.IsEmpty()) book.edit(opened);
  return opened;
}

// Object-model values used by the edits.
constexpr LONG kXlTop = -4160;
// Used by kDashed to differ from border_style in the line style alone.
constexpr LONG kXlDash = -4115;
constexpr LONG kXlLine = 4;
constexpr LONG kXlPaperLetter = 1;
// A third state beside shown and hidden. A user cannot bring such a sheet back from the unhide
// dialog, and it can be set through the object model, which is why an edit makes it and not a
// separate fixture.
constexpr LONG kXlSheetVeryHidden = 2;

// Members go by name, so a misspelled one is not noticed until the edit runs against the
// application.
void Put(const COleDispatchDriver& object, const char* member, const VARIANT& value) {
  object.SetProperty(member, value);
}
// Needs a sheet called Data that still holds the chart as its first embedded object; the index
// starts at 1. It therefore does not suit rename_sheet, where the sheet has a Chinese name, or
// chart_to_sheet, where the chart has a sheet of its own.
Chart DataChart(const Workbook& book) { return SheetOf(book, "Data").GetChartObjects().GetItem(1).GetChart(); }

// Edits.
const Edit kAlsoSize14 = [](const Workbook& b) { Put(RangeOf(b, "Sheet1", "A1:B2").GetFont(), "Size", VARIANT::R8(14)); };
const Edit kAlsoTop = [](const Workbook& b) { Put(RangeOf(b, "Sheet1", "B3:E7"), "VerticalAlignment", VARIANT::I4(kXlTop)); };
const Edit kAlsoRow3Height30 = [](const Workbook& b) { Put(RangeOf(b, "Sheet1", "A3").GetEntireRow(), "RowHeight", VARIANT::R8(30)); };
const Edit kDashed = [](const Workbook& b) { Put(RangeOf(b, "Sheet1", "A2:E7").GetBorders(), "LineStyle", VARIANT::I4(kXlDash)); };
const Edit kAlsoLetter = [](const Workbook& b) { Put(SheetOf(b, "Data").GetPageSetup(), "PaperSize", VARIANT::I4(kXlPaperLetter)); };
const Edit kA4Bold = [](const Workbook& b) { Put(RangeOf(b, "Sheet1", "A4").GetFont(), "Bold", VARIANT::Bool(true)); };
const Edit kAlsoLine = [](const Workbook& b) { Put(DataChart(b), "ChartType", VARIANT::I4(kXlLine)); };

// One record and the results it must give for up to three submissions. The top byte of a code is
// the category and the low bits are its sub-items; a result holds the bits that passed. With code
// 0x08000007 and a result of 0x5, sub-items 0x1 and 0x4 passed and 0x2 failed.
struct Row {
  const char* name;
  Book model;      // the model answer
  DWORD code;      // the record's code
  Place place;     // the record's payload
  // Equals the low bits of the code in each row, since a model answer must pass all that is asked
  // of it.
  DWORD asModel;   // the model answer as submission
  // Not always 0: a sub-item that the variant did not change is the same in base.xlsx and passes.
  // For wrap_merge the code asks for 0x1F and base gets 0x0F, so 0x10 is the one sub-item that
  // tells them apart.
  DWORD asBase;    // base.xlsx as submission
  // Left as {} where the row has no such submission; asPartial is then not looked at.
  Book partial;    // a submission with part of the change
  DWORD asPartial;
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      // Cell contents and formats.
      {"cell_text: contents", {"cell_text"}, 0x04000001, Cells("Sheet1", {"A1:A10"}), 0x1, 0x0, {}, 0},
      {"number_format: number type", {"number_format"}, 0x05000001, Cells("Sheet1", {"B3:D6"}), 0x1, 0x0, {}, 0},
      {"align_h: horizontal", {"align_h"}, 0x06000001, Cells("Sheet1", {"B3:E7"}), 0x1, 0x0, {}, 0},
      {"align_h and top: horizontal, vertical", {"align_h", kAlsoTop}, 0x06000003, Cells("Sheet1", {"B3:E7"}), 0x3,
       0x0, {"align_h"}, 0x1},
      {"wrap_merge: all five alignment sub-items", {"wrap_merge"}, 0x0600001F, Cells("Sheet1", {"B18:E18"}), 0x1F,
       0x0F, {}, 0},
      {"font_bold: style", {"font_bold"}, 0x07000002, Cells("Sheet1", {"A1:B2"}), 0x2, 0x0, {}, 0},
      {"font_bold and 14 pt: style, size", {"font_bold", kAlsoSize14}, 0x07000006, Cells("Sheet1", {"A1:B2"}), 0x6,
       0x0, {"font_bold"}, 0x2},
      {"font_size: all six font sub-items", {"font_size"}, 0x0700003F, Cells("Sheet1", {"A3:A6"}), 0x3F, 0x3B,
       {}, 0},
      {"font_colour: colour", {"font_colour"}, 0x07000008, Cells("Sheet1", {"B3:D6"}), 0x8, 0x0, {}, 0},
      {"border_style: shape, line style, colour", {"border_style"}, 0x08000007, Cells("Sheet1", {"A2:E7"}), 0x7,
       0x4, {"border_style", kDashed}, 0x5},
      {"fill_colour: colour, pattern", {"fill_colour"}, 0x09000003, Cells("Sheet1", {"A2:E2"}), 0x3, 0x0, {}, 0},
      {"column_width: width", {"column_width"}, 0x0A000001, Cells("Sheet1", {"B3"}), 0x1, 0x0, {}, 0},
      {"row_height: height", {"row_height"}, 0x0A000002, Cells("Sheet1", {"B3"}), 0x2, 0x0, {}, 0},
      {"column_width and row 3 of 30 pt, column_width submitted", {"column_width", kAlsoRow3Height30}, 0x0A000003,
       Cells("Sheet1", {"B3"}), 0x3, 0x0, {"column_width"}, 0x1},
      {"column_width and row 3 of 30 pt, row_height submitted", {"column_width", kAlsoRow3Height30}, 0x0A000003,
       Cells("Sheet1", {"B3"}), 0x3, 0x0, {"row_height"}, 0x2},
      {"column_width: whole column B", {"column_width"}, 0x0A000001, Cells("Sheet1", {"B1:B65536"}), 0x1, 0x0, {},
       0},
      // Column A is mixed in the variant only (row 2 is mixed in both: H2 has a fill of its own).
      {"fill_colour: whole column A", {"fill_colour"}, 0x09000001, Cells("Sheet1", {"A1:A65536"}), 0x1, 0x0, {}, 0},
      {"font_colour: three areas, the last changed", {"font_colour"}, 0x07000008,
       Cells("Sheet1", {"A3:A6", "E3:E6", "B3:D6"}), 0x8, 0x0, {}, 0},
      {"comment_text: text", {"comment_text"}, 0x0B000001, Cells("Sheet1", {"B14"}), 0x1, 0x0, {}, 0},
      {"formula: formula", {"formula"}, 0x0C000001, Cells("Sheet1", {"C20"}), 0x1, 0x0, {"formula_constant"}, 0x0},
      {"hyperlink_address: address, text, tip", {"hyperlink_address"}, 0x0D000007, Cells("Sheet1", {"B15"}), 0x7,
       0x6, {}, 0},
      // Cells the application reports as it shows them: an edge drawn on some cells only,
      // characters formatted apart from their cell, a formula the file holds no value for.
      {"border_partial: left edge drawn on some cells", {"patched/border_partial"}, 0x08000007,
       Cells("Sheet1", {"A2:E7"}), 0x7, 0x4, {"border_style"}, 0x4},
      {"rich_text: one superscript character", {"patched/rich_text"}, 0x07000020, Cells("Sheet1", {"A3"}), 0x20,
       0x0, {}, 0},
      {"rich_text: every character bold, the cell format not", {"patched/rich_text"}, 0x07000002,
       Cells("Sheet1", {"A4"}), 0x2, 0x0, {"base", kA4Bold}, 0x2},
      {"formula_uncached: formula", {"patched/formula_uncached"}, 0x0C000001, Cells("Sheet1", {"C20"}), 0x1, 0x0,
       {"formula"}, 0x1},
      {"cell_text: the whole sheet", {"cell_text"}, 0x04000001, Cells("Sheet1", {"A1:IV65536"}), 0x1, 0x0, {}, 0},
      // Page setup.
      {"page_landscape: orientation", {"page_landscape"}, 0x0E000001, Page("Data"), 0x1, 0x0, {}, 0},
      {"page_landscape and letter: all four page sub-items", {"page_landscape", kAlsoLetter}, 0x0E00000F,
       Page("Data"), 0xF, 0xA, {"page_landscape"}, 0xB},
      {"page_margins: margins", {"page_margins"}, 0x0F000001, Page("Sheet1"), 0x1, 0x0, {}, 0},
      {"page_header: header, footer", {"page_header"}, 0x10000003, Page("Sheet1"), 0x3, 0x2, {}, 0},
      {"print_area: all four sheet sub-items", {"print_area"}, 0x1100000F, Page("Sheet1"), 0xF, 0xE, {}, 0},
      // Hidden rows, columns and sheets.
      {"hide_row: hide", {"hide_row"}, 0x12000001, Line("Sheet1", 12), 0x1, 0x0, {}, 0},
      {"unhide_row: unhide", {"unhide_row"}, 0x12000002, Line("Sheet1", 16), 0x2, 0x0, {}, 0},
      {"hide_column: hide, unhide", {"hide_column"}, 0x13000003, Line("Sheet1", 4), 0x3, 0x0, {}, 0},
      {"zero_size: column D 0 wide, not marked hidden", {"patched/zero_size"}, 0x13000003, Line("Sheet1", 4), 0x3,
       0x0, {"hide_column"}, 0x3},
      {"zero_size: row 12 0 high, not marked hidden", {"patched/zero_size"}, 0x12000001, Line("Sheet1", 12), 0x1,
       0x0, {"hide_row"}, 0x1},
      {"hide_sheet: hide", {"hide_sheet"}, 0x14000001, SheetName("Data"), 0x1, 0x0, {}, 0},
      {"unhide_sheet: unhide", {"unhide_sheet"}, 0x14000002, SheetName("Hidden"), 0x2, 0x0, {}, 0},
      // Worksheets.
      {"rename_sheet: names in order", {"rename_sheet"}, 0x02000001, kWorkbook, 0x1, 0x0, {}, 0},
      {"insert_sheet: names in order", {"insert_sheet"}, 0x02000001, kWorkbook, 0x1, 0x0, {}, 0},
      {"move_sheet: names in order", {"move_sheet"}, 0x02000001, kWorkbook, 0x1, 0x0, {}, 0},
      // Charts.
      {"chart_type: all four chart sub-items", {"chart_type"}, 0x0300000F, kWorkbook, 0xF, 0xE, {}, 0},
      {"chart_plotby: all four chart sub-items", {"chart_plotby"}, 0x0300000F, kWorkbook, 0xF, 0xB, {}, 0},
      {"chart_plotby as line: all four chart sub-items", {"chart_plotby", kAlsoLine}, 0x0300000F, kWorkbook, 0xF,
       0xA, {"chart_type"}, 0xB},
      {"chart_to_sheet: all four chart sub-items", {"chart_to_sheet"}, 0x0300000F, kWorkbook, 0xF, 0x7, {}, 0},
  };
  return rows;
}

// The formats of the model answer and of the submissions, each pair graded alike.
struct FormatPair {
  const char* name;
  Format model;
  Format submissions;
};

class OperationFixturesFormats : public ::testing::TestWithParam<FormatPair> {};

TEST_P(OperationFixturesFormats, EveryVariantPassesItselfAndBaseFailsWhatItChanged) {
  const FormatPair formats = GetParam();
  LiveSpreadsheet excel;
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    Workbook model = OpenBook(excel, row.model, "model", formats.model);
    ASSERT_FALSE(model.IsEmpty());
    const std::vector<BYTE> payload = PayloadOf(row.place, model);

    Workbook same = OpenBook(excel, row.model, "same", formats.submissions);
    EXPECT_EQ(excel.Judge(same, model, row.code, payload), row.asModel) << "the model answer as submission";
    EXPECT_EQ(excel.trace(), "");
    Workbook base = OpenBook(excel, {"base"}, "base", formats.submissions);
    EXPECT_EQ(excel.Judge(base, model, row.code, payload), row.asBase) << "base.xlsx as submission";
    EXPECT_EQ(excel.trace(), "");
    if (row.partial.fixture != nullptr) {
      Workbook partial = OpenBook(excel, row.partial, "partial", formats.submissions);
      EXPECT_EQ(excel.Judge(partial, model, row.code, payload), row.asPartial) << "the partial submission";
      EXPECT_EQ(excel.trace(), "");
    }
    excel.op().CloseAll();
  }
}

INSTANTIATE_TEST_SUITE_P(ModelAndSubmissions, OperationFixturesFormats,
                         ::testing::Values(FormatPair{"xlsx", Format::kXlsx, Format::kXlsx},
                                           FormatPair{"xls", Format::kXls, Format::kXls},
                                           FormatPair{"xlsx_model_xls_submissions", Format::kXlsx, Format::kXls},
                                           FormatPair{"xls_model_xlsx_submissions", Format::kXls, Format::kXlsx}),
                         [](const auto& param) { return std::string(param.param.name); });

// Edits of the comparison rules' cases.
std::string UpperAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
Edit CellText(const char* sheet, const char* cell, std::function<std::string(std::string)> change) {
  return [=](const Workbook& b) {
    Range range = RangeOf(b, sheet, cell);
    Put(range, "Value", XlText(change(std::string(XlToText(range.GetValue()))).c_str()));
  };
}
const Edit kB9General = [](const Workbook& b) {
  Range b9 = RangeOf(b, "Sheet1", "B9");
  Put(b9, "NumberFormat", XlText("General"));
  EXPECT_EQ(XlToText(b9.GetNumberFormatLocal()), "G/通用格式");
};
// The workbook moved to the 1904 date system: the serials stay, so the dates move four years.
const Edit kSwitchedTo1904 = [](const Workbook& b) { Put(b, "Date1904", VARIANT::Bool(true)); };
// The same, with the dates entered again: other serials, the same dates.
const Edit kSameDatesIn1904 = [](const Workbook& b) {
  Range b9 = RangeOf(b, "Sheet1", "B9");
  const VARIANT date = b9.GetValue();
  ASSERT_EQ(date.Type(), VT_DATE);
  kSwitchedTo1904(b);
  Put(b9, "Value", date);
  EXPECT_EQ(XlToDouble(b9.GetProperty("Value2")), date.GetDate() - 1462);
};
const Edit kLinkAddressUpper = [](const Workbook& b) {
  Hyperlink link = RangeOf(b, "Sheet1", "B15").GetHyperlinks().GetItem(1);
  const std::string upper = UpperAscii(std::string(link.GetAddress()));
  ASSERT_NE(upper, std::string(link.GetAddress()));
  Put(link, "Address", XlText(upper.c_str()));
  EXPECT_EQ(std::string(link.GetAddress()), upper);
};
Edit LeftMarginPlus(double points) {
  return [=](const Workbook& b) {
    PageSetup page = SheetOf(b, "Sheet1").GetPageSetup();
    Put(page, "LeftMargin", VARIANT::R8(page.GetLeftMargin() + points));
  };
}
const Edit kSheet1LowerCase = [](const Workbook& b) { Put(SheetOf(b, "Sheet1"), "Name", XlText("sheet1")); };
Edit VeryHidden(const char* sheet) {
  return [=](const Workbook& b) {
    Put(SheetOf(b, sheet), "Visible", VARIANT::I4(kXlSheetVeryHidden));
    EXPECT_EQ(SheetOf(b, sheet).GetVisible(), kXlSheetVeryHidden);
  };
}

Edit Bold(const char* address) {
  return [=](const Workbook& b) { Put(RangeOf(b, "Sheet1", address).GetFont(), "Bold", VARIANT::Bool(true)); };
}
Edit NumberFormat(const char* address, const char* code) {
  return [=](const Workbook& b) { Put(RangeOf(b, "Sheet1", address), "NumberFormat", XlText(code)); };
}
Edit Plus(const char* cell, double amount) {
  return [=](const Workbook& b) {
    Range range = RangeOf(b, "Sheet1", cell);
    Put(range, "Value", VARIANT::R8(XlToDouble(range.GetValue()) + amount));
  };
}

// Unlike a Row, a case is a single grading, and either side may be edited. This allows the same
// pair in both directions, such as a date against its serial and the serial against the date.
struct RuleCase {
  const char* name;
  Book model;
  Book submission;
  DWORD code;
  // Turned into a payload with the model's names, so after rename_sheet a case has to use the
  // Chinese sheet name.
  Place place;
  // The bits of code that pass. Where hide and unhide are both asked for, 0x3, the answer is 0x3
  // or 0x0, because both bits test whether the two sides are in the same state.
  DWORD expected;
};

const std::vector<RuleCase>& RuleCases() {
  const Place b9 = Cells("Sheet1", {"B9"});
  const Place d2 = Cells("Data", {"D2"});
  const Place c20 = Cells("Sheet1", {"C20"});
  const Place b7 = Cells("Sheet1", {"B7"});
  const Place b14 = Cells("Sheet1", {"B14"});
  const Place b15 = Cells("Sheet1", {"B15"});
  const Place table = Cells("Sheet1", {"A1:E20"});
  static const std::vector<RuleCase> cases = {
      // Contents are read in the model's number format.
      {"a date against its serial in a General cell", {"base"}, {"base", kB9General}, 0x04000001, b9, 0x1},
      {"a serial in a General cell against the date", {"base", kB9General}, {"base"}, 0x04000001, b9, 0x1},
      {"a date of the 1904 system against the same date", {"base"}, {"base", kSameDatesIn1904}, 0x04000001, b9, 0x1},
      {"a serial kept through a change to the 1904 system", {"base"}, {"base", kSwitchedTo1904}, 0x04000001, b9,
       0x0},
      {"a text retyped as it was", {"base"}, {"base", CellText("Data", "D2", [](std::string t) { return t; })},
       0x04000001, d2, 0x1},
      {"a text in upper case", {"base"}, {"base", CellText("Data", "D2", UpperAscii)}, 0x04000001, d2, 0x0},
      // Numbers within 0.0000001; a currency cell reads as currency, to four decimals.
      {"a number off by 0.00000001", {"base"}, {"base", Plus("B20", 0.00000001)}, 0x04000001,
       Cells("Sheet1", {"B20"}), 0x1},
      {"a number off by 0.000001", {"base"}, {"base", Plus("B20", 0.000001)}, 0x04000001, Cells("Sheet1", {"B20"}),
       0x0},
      {"an amount off by 0.000001", {"base"}, {"base", Plus("B11", 0.000001)}, 0x04000001, Cells("Sheet1", {"B11"}),
       0x1},
      {"an amount off by 0.001", {"base"}, {"base", Plus("B11", 0.001)}, 0x04000001, Cells("Sheet1", {"B11"}), 0x0},
      // A table of mixed formats compares as its cells do one by one, where whole blocks of it
      // share a format on both sides and where they do not.
      {"a table whose date cell is General", {"base"}, {"base", kB9General}, 0x04000001, table, 0x1},
      {"a table whose amount is off by 0.001", {"base"}, {"base", Plus("B11", 0.001)}, 0x04000001, table, 0x0},
      {"a table whose last number is off by 0.000001", {"base"}, {"base", Plus("B20", 0.000001)}, 0x04000001,
       table, 0x0},
      {"a table whose serials were kept through a change to the 1904 system", {"base"},
       {"base", kSwitchedTo1904}, 0x04000001, table, 0x0},
      {"a table whose scores show two decimals", {"base"}, {"base", NumberFormat("B3:E7", "0.00")}, 0x04000001,
       table, 0x1},
      {"scores shown as dates against the same numbers", {"base", NumberFormat("B3:E7", "yyyy-m-d")}, {"base"},
       0x04000001, Cells("Sheet1", {"B3:E7"}), 0x1},
      {"scores shown as dates, one of them changed", {"base", NumberFormat("B3:E7", "yyyy-m-d")},
       {"base", Plus("D5", 1)}, 0x04000001, Cells("Sheet1", {"B3:E7"}), 0x0},
      // A property mixed within the area is Null: unequal to a uniform value, equal to Null.
      {"half the area bold", {"font_bold"}, {"base", Bold("A1:A2")}, 0x07000002, Cells("Sheet1", {"A1:B2"}), 0x0},
      {"both areas mixed in other ways", {"font_bold"}, {"base", Bold("A1:A2")}, 0x07000002,
       Cells("Sheet1", {"A1:C2"}), 0x2},
      // Formulas: a formula with the model's value, whatever its text; never a constant.
      {"the model's formula", {"formula"}, {"formula"}, 0x0C000001, c20, 0x1},
      {"a constant of the formula's value", {"formula"}, {"formula_constant"}, 0x0C000001, c20, 0x0},
      {"a formula where the model typed a constant", {"formula_constant"}, {"formula"}, 0x0C000001, c20, 0x0},
      {"another formula of the same value", {"base"}, {"formula_equivalent"}, 0x0C000001, b7, 0x1},
      // Comment texts: blanks and line breaks do not count, letter case does.
      {"a comment changed by spaces and a line break", {"base"}, {"comment_text_space"}, 0x0B000001, b14, 0x1},
      {"a comment changed by letter case", {"base"}, {"comment_text_case"}, 0x0B000001, b14, 0x0},
      {"a comment in other words", {"base"}, {"comment_text"}, 0x0B000001, b14, 0x0},
      // Hyperlinks: the address ignoring case.
      {"another hyperlink address", {"hyperlink_address"}, {"base"}, 0x0D000001, b15, 0x0},
      {"the address in upper case", {"hyperlink_address"}, {"hyperlink_address", kLinkAddressUpper}, 0x0D000001,
       b15, 0x1},
      {"the display text kept with another address", {"hyperlink_address"}, {"base"}, 0x0D000002, b15, 0x2},
      {"no hyperlink on either side", {"base"}, {"base"}, 0x0D000007, b14, 0x0},
      // Sheet names in GBK reach the sheets they name.
      {"page setup of a sheet named in Chinese", {"rename_sheet"}, {"rename_sheet"}, 0x0E00000F, Page("数据"), 0xF},
      {"a sheet named in Chinese, hidden against shown", {"rename_sheet"}, {"rename_sheet"}, 0x14000001,
       SheetName("数据"), 0x1},
      {"a row of a sheet named in Chinese", {"rename_sheet"}, {"rename_sheet"}, 0x12000003, Line("数据", 3), 0x3},
      {"cells of a sheet named in Chinese", {"rename_sheet"}, {"rename_sheet"}, 0x04000001, Cells("数据", {"A1:C5"}),
       0x1},
      {"the series after the data sheet was renamed", {"rename_sheet"}, {"base"}, 0x03000006, kWorkbook, 0x4},
      // Zoom: only two integer zooms compare; a page fitted to pages reads no zoom.
      {"zoom 80 against zoom 80", {"base"}, {"base"}, 0x0E000002, Page("Sheet1"), 0x2},
      {"fit to pages against zoom 80", {"base"}, {"page_fit"}, 0x0E000002, Page("Sheet1"), 0x0},
      {"fit to pages against fit to pages", {"page_fit"}, {"page_fit"}, 0x0E000002, Page("Sheet1"), 0x0},
      // Margins within 0.0001 pt.
      {"margins off by 0.00005 pt", {"page_margins"}, {"page_margins", LeftMarginPlus(0.00005)}, 0x0F000001,
       Page("Sheet1"), 0x1},
      {"margins off by 0.001 pt", {"page_margins"}, {"page_margins", LeftMarginPlus(0.001)}, 0x0F000001,
       Page("Sheet1"), 0x0},
      {"the base margins", {"page_margins"}, {"base"}, 0x0F000001, Page("Sheet1"), 0x0},
      // Sheet names in order, exactly.
      {"the moved sheet", {"move_sheet"}, {"move_sheet"}, 0x02000001, kWorkbook, 0x1},
      {"the sheet not moved", {"move_sheet"}, {"base"}, 0x02000001, kWorkbook, 0x0},
      {"a sheet inserted instead of moved", {"move_sheet"}, {"insert_sheet"}, 0x02000001, kWorkbook, 0x0},
      {"a sheet renamed instead of moved", {"move_sheet"}, {"rename_sheet"}, 0x02000001, kWorkbook, 0x0},
      {"a name differing in letter case", {"base"}, {"base", kSheet1LowerCase}, 0x02000001, kWorkbook, 0x0},
      // Chart location: the name of the sheet that holds the chart.
      {"the chart on its own sheet", {"chart_to_sheet"}, {"chart_to_sheet"}, 0x03000008, kWorkbook, 0x8},
      {"the chart left on Data", {"chart_to_sheet"}, {"base"}, 0x03000008, kWorkbook, 0x0},
      {"the chart changed in type on Data", {"chart_to_sheet"}, {"chart_type"}, 0x03000008, kWorkbook, 0x0},
      {"the chart left on Data, other sub-items", {"chart_to_sheet"}, {"base"}, 0x03000007, kWorkbook, 0x7},
      // Chart style: the variants of a type differ; the data source whatever the references' spelling.
      {"a line with markers against a plain line", {"charts/line_markers"}, {"chart_type"}, 0x03000001,
       kWorkbook, 0x0},
      {"a line with markers against itself", {"charts/line_markers"}, {"charts/line_markers"}, 0x03000001,
       kWorkbook, 0x1},
      {"scatter with lines against markers only", {"charts/scatter_lines"}, {"charts/scatter_markers"},
       0x03000001, kWorkbook, 0x0},
      {"the series references spelled by another program", {"chart_type"}, {"charts/refs_spelled"}, 0x0300000F,
       kWorkbook, 0xF},
      {"a plain line with spelled references against markers", {"charts/line_markers"}, {"charts/refs_spelled"},
       0x0300000F, kWorkbook, 0xE},
      // Hidden rows both ways: hide and unhide are judged alike.
      {"row 12 not hidden", {"hide_row"}, {"base"}, 0x12000003, Line("Sheet1", 12), 0x0},
      {"row 16 hidden against hidden", {"hide_row"}, {"base"}, 0x12000003, Line("Sheet1", 16), 0x3},
      {"row 16 not shown again", {"unhide_row"}, {"hide_row"}, 0x12000003, Line("Sheet1", 16), 0x0},
      {"row 16 shown again", {"unhide_row"}, {"unhide_row"}, 0x12000003, Line("Sheet1", 16), 0x3},
      {"column F hidden against hidden", {"hide_column"}, {"base"}, 0x13000003, Line("Sheet1", 6), 0x3},
      // A very hidden sheet counts as shown.
      {"Data very hidden against hidden", {"hide_sheet"}, {"base", VeryHidden("Data")}, 0x14000001,
       SheetName("Data"), 0x0},
      {"Data very hidden against shown", {"base"}, {"base", VeryHidden("Data")}, 0x14000001, SheetName("Data"), 0x1},
      {"Hidden very hidden against shown again", {"unhide_sheet"}, {"base", VeryHidden("Hidden")}, 0x14000002,
       SheetName("Hidden"), 0x2},
      {"Hidden left hidden against shown again", {"unhide_sheet"}, {"base"}, 0x14000002, SheetName("Hidden"), 0x0},
  };
  return cases;
}

// A submission saved as an OpenDocument spreadsheet grades as the same submission in xlsx: each
// variant and the base workbook against each variant's model answer. The patched workbooks
// exist only as xlsx, and headers and footers differ in spelling: the xlsx writes the font of
// each section (&"DejaVu Sans,Book"&10), an OpenDocument file only its text.
TEST(OperationFixturesTest, AnOpenDocumentSubmissionGradesAsTheSameSubmissionInXlsx) {
  LiveSpreadsheet excel;
  for (const Row& row : Rows()) {
    const std::string fixture = row.model.fixture;
    const bool headers = row.code >> 24 == 0x10;
    if (row.model.edit || headers || fixture.starts_with("patched/")) continue;
    for (const std::string& submitted : {fixture, std::string("base")}) {
      for (const char* extension : {".fods", ".ods"}) {
        SCOPED_TRACE(std::string(row.name) + ", " + submitted + extension);
        Workbook model = OpenBook(excel, row.model, "model");
        Workbook xlsx = excel.Open(submitted, "xlsx");
        Workbook ods = excel.Open("ods/" + submitted + extension, "ods");
        ASSERT_FALSE(ods.IsEmpty());
        const DWORD expected = excel.Judge(xlsx, model, row.code, PayloadOf(row.place, model));
        EXPECT_EQ(excel.Judge(ods, model, row.code, PayloadOf(row.place, model)), expected);
        EXPECT_EQ(excel.trace(), "");
        excel.op().CloseAll();
      }
    }
  }
}

// Runs each case on freshly opened workbooks, so an edit made for one case cannot reach the next.
TEST(OperationFixturesTest, ComparisonRulesOnRealWorkbooks) {
  LiveSpreadsheet excel;
  for (const RuleCase& c : RuleCases()) {
    SCOPED_TRACE(c.name);
    Workbook model = OpenBook(excel, c.model, "model");
    Workbook submission = OpenBook(excel, c.submission, "submission");
    // Both checks can wait until here, because OpenBook does not run an edit on an empty workbook.
    ASSERT_FALSE(model.IsEmpty());
    ASSERT_FALSE(submission.IsEmpty());
    // The submission comes first and the model second. Swapped arguments would go unnoticed where
    // the rule works both ways, but not for a case such as a sheet that is missing on one side.
    EXPECT_EQ(excel.Judge(submission, model, c.code, PayloadOf(c.place, model)), c.expected);
    EXPECT_EQ(excel.trace(), "");
    excel.op().CloseAll();
  }
}

// Contents are read with the model's format on the submission's cell; the cell gets its own back.
TEST(OperationFixturesTest, ContentsComparisonLeavesTheSubmissionsFormats) {
  LiveSpreadsheet excel;
  // The two sides differ in B9's format and not in its value, so the comparison has to change the
  // submission's format for a while to read both alike.
  Workbook model = OpenBook(excel, {"base", kB9General}, "model");
  Workbook submission = OpenBook(excel, {"base"}, "submission");
  Range b9 = RangeOf(submission, "Sheet1", "B9");
  const CString before = XlToText(b9.GetNumberFormatLocal());
  // With equal formats at the start, a format that was never put back would look the same as one
  // that was.
  ASSERT_NE(before, "G/通用格式");
  // The area takes in the cells above and below B9, so the format must come back in a record of
  // several cells and not just of one.
  EXPECT_EQ(excel.Judge(submission, model, 0x04000001, PayloadOf(Cells("Sheet1", {"B8:B10"}), model)), 0x1u);
  EXPECT_EQ(XlToText(b9.GetNumberFormatLocal()), before);
  // The model is the source of the format and must not change either.
  EXPECT_EQ(XlToText(RangeOf(model, "Sheet1", "B9").GetNumberFormatLocal()), "G/通用格式");
}

// A block of cells read at once under the model's format gets the submission's own back.
TEST(OperationFixturesTest, ContentsComparisonOfABlockLeavesTheSubmissionsFormats) {
  LiveSpreadsheet excel;
  Workbook model = OpenBook(excel, {"base"}, "model");
  Workbook submission = OpenBook(excel, {"base", NumberFormat("B3:E7", "yyyy-m-d")}, "submission");
  EXPECT_EQ(excel.Judge(submission, model, 0x04000001, PayloadOf(Cells("Sheet1", {"B3:E7"}), model)), 0x1u);
  EXPECT_EQ(XlToText(RangeOf(submission, "Sheet1", "B3:E7").GetNumberFormatLocal()), "yyyy-m-d");
  EXPECT_EQ(RangeOf(submission, "Sheet1", "C4").GetValue().Type(), VT_DATE);
  EXPECT_EQ(XlToText(RangeOf(model, "Sheet1", "B3:E7").GetNumberFormatLocal()), "G/通用格式");
}

// The data source is compared with the model's chart switched to the submission's orientation;
// the model's chart is switched back, so grading again against the open model gives the same.
TEST(OperationFixturesTest, DataSourceLeavesTheModelsChartInItsOwnOrientation) {
  LiveSpreadsheet excel;
  // The chart's orientation differs between the two workbooks, so the data source cannot be
  // compared without switching one of them.
  Workbook model = OpenBook(excel, {"chart_plotby"}, "model");
  Workbook submission = OpenBook(excel, {"base"}, "submission");
  const LONG own = DataChart(model).GetPlotBy();
  // Makes sure that a switch is needed; with the same orientation on both sides the checks below
  // would hold without one.
  ASSERT_NE(own, DataChart(submission).GetPlotBy());
  // The formula of the first series depends on the orientation, so it shows whether the chart is
  // really back and not just its PlotBy value.
  const CString firstSeries = DataChart(model).GetSeriesCollection().GetItem(1).GetFormulaR1C1();
  // The second round starts from what the first one left behind. A model still in the submission's
  // orientation could then pass the series as well, giving 0x6 instead of 0x2.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // The data source (0x2) passes in the common orientation, and the series (0x4) fails because
    // each chart is read in its own.
    EXPECT_EQ(excel.Judge(submission, model, 0x03000006, {}), 0x2u);
    EXPECT_EQ(excel.trace(), "");
    EXPECT_EQ(DataChart(model).GetPlotBy(), own);
    EXPECT_EQ(DataChart(model).GetSeriesCollection().GetItem(1).GetFormulaR1C1(), firstSeries);
  }
}

}  // namespace
