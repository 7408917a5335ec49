// Reading constructs that the fixtures do not hold: shared formulas, inline and formula
// strings, dates written as ISO text, cells without addresses, theme colours, and the
// defaults of a workbook without a styles part.
#include <gtest/gtest.h>

#include "excel_test_support.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/xlsx_reader.h"

namespace tabrix::excel {
namespace {

// Holds the opening tag alone; ReadSheet adds the closing one.
const std::string kMain = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

// The body brings its own sheetData, which lets a test put further elements such as hyperlinks
// after it. Empty styles stand for a workbook without a styles part. The last argument is handed
// to PackWorksheet, and the 1904 test uses it to pass a workbookPr element.
std::unique_ptr<Workbook> ReadSheet(const std::string& body, const std::string& styles = {}, const std::string& extra = {}) {
  return ReadXlsx(testing::PackWorksheet(kMain + body + "</worksheet>", styles, extra));
}

// The cell with the ref attribute gives the text, and the others name it by si and receive it
// moved by their distance from that cell. B1 is one column to the right, so B1 becomes C1 and
// C1:D1 becomes D1:E1. A3 is two rows down, so B1 becomes B3. $C$1 is absolute and stays the same
// in each.
TEST(XlsxReader, SharedFormulasAreExpandedPerCell) {
  auto book = ReadSheet(
      "<sheetData><row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:B3\" si=\"0\">B1*2+$C$1+SUM(C1:D1)</f><v>1</v></c>"
      "<c r=\"B1\"><f t=\"shared\" si=\"0\"/><v>2</v></c></row>"
      "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" si=\"0\"/></c><c r=\"B3\"><f t=\"shared\" si=\"7\"/><v>5</v></c></row></sheetData>");
  const Sheet& s = book->SheetAt(0);
  struct { const char* cell; const char* formula; } cases[] = {
      {"A1", "B1*2+$C$1+SUM(C1:D1)"},
      {"B1", "C1*2+$C$1+SUM(D1:E1)"},
      {"A3", "B3*2+$C$1+SUM(C3:D3)"},
      {"B3", ""},  // names a shared formula that was never given: the cached value stands
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(s.cells.Find(*ParseCellRef(c.cell))->Formula(), c.formula);
  }
  // Row 3, column 2 is B3, whose formula came out empty while its cached value was kept.
  EXPECT_EQ(s.cells.Find({3, 2})->value.AsNumber(), 5);
}

// Neither the row nor the cells give an address, so positions come from order: the row is row 1
// and the nth c element is column n. Adding a cell in the middle shifts the number of every check
// after it.
TEST(XlsxReader, ValueTypes) {
  std::string sheet =
      "<sheetData><row><c><is><t>inline</t></is></c><c t=\"inlineStr\"><is><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r></is></c>"
      "<c t=\"str\"><f>A1&amp;\"!\"</f><v>inline!</v></c><c t=\"b\"><v>0</v></c><c t=\"e\"><v>#VALUE!</v></c>"
      "<c t=\"d\"><v>2024-03-15</v></c><c t=\"d\"><v>2024-03-15T18:00:00</v></c><c t=\"d\"><v>1900-02-28</v></c>"
      "<c><v> 1.5e3 </v></c><c><f>NOW()</f></c><c t=\"s\"/></row></sheetData>";
  auto book = ReadSheet(sheet);
  const Sheet& s = book->SheetAt(0);
  // Returns the pointer from Find, so the checks below can reach both the value and the formula of
  // a cell.
  auto at = [&](uint32_t col) { return s.cells.Find({1, col}); };
  EXPECT_TRUE(at(1)->value.IsEmpty()) << "inline text without t=\"inlineStr\" is not a value";
  EXPECT_EQ(at(2)->value.AsText(), "rich");
  // Has to stop the test on a mismatch, as the next line reads the second run.
  ASSERT_EQ(at(2)->value.Runs().size(), 2u);
  EXPECT_TRUE(at(2)->value.Runs()[1].font->bold);
  EXPECT_EQ(at(3)->value.AsText(), "inline!");
  EXPECT_EQ(at(3)->Formula(), "A1&\"!\"");
  // The kind is checked as well as the value, so a cell that merely reads as false does not pass
  // for a Boolean.
  EXPECT_EQ(at(4)->value.Kind(), ValueKind::kBool);
  EXPECT_FALSE(at(4)->value.AsBool());
  EXPECT_EQ(at(5)->value.AsText(), "#VALUE!");
  // Dates become serial day numbers, with the time as a fraction of a day: 18:00 is 18/24, hence
  // 45366.75 in the next check.
  EXPECT_DOUBLE_EQ(at(6)->value.AsNumber(), 45366);
  EXPECT_DOUBLE_EQ(at(7)->value.AsNumber(), 45366.75);
  // Day 1 is 1900-01-01, so 28 February is 31 + 28 = 59. It is the last date before the format's
  // day 60, the 29 February 1900 that did not exist, after which serials run one higher than a
  // true count of days.
  EXPECT_DOUBLE_EQ(at(8)->value.AsNumber(), 59);
  EXPECT_DOUBLE_EQ(at(9)->value.AsNumber(), 1500);
  // A formula without a cached value keeps its text and leaves the value empty; it is not read as
  // zero.
  EXPECT_EQ(at(10)->Formula(), "NOW()");
  EXPECT_TRUE(at(10)->value.IsEmpty());
  // A shared string cell without a v element reads as empty and does not fail the open.
  EXPECT_TRUE(at(11)->value.IsEmpty());

  auto book1904 = ReadSheet("<sheetData><row><c t=\"d\"><v>1904-01-02</v></c></row></sheetData>", {},
                            "<workbookPr date1904=\"1\"/>");
  // With date1904 set, day 0 is 1904-01-01 and the next day is 1. Under the 1900 system the same
  // date would be 1463, so the flag has to be known by the time the cell is converted.
  EXPECT_DOUBLE_EQ(book1904->SheetAt(0).cells.Find({1, 1})->value.AsNumber(), 1);
  EXPECT_THROW(ReadSheet("<sheetData><row><c t=\"d\"><v>15/03/2024</v></c></row></sheetData>"), FileError);
}

// The second xf points by index into the fonts, fills and borders lists, and its expected values
// come from entry 1 of each. The other xf elements cover the bare defaults, a built-in number
// format and an unknown one.
TEST(XlsxReader, ThemeAndPaletteColoursInStyles) {
  std::string styles =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<numFmts><numFmt numFmtId=\"170\" formatCode=\"0.000\"/></numFmts>"
      "<fonts><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/></font>"
      "<font><b/><u/><sz val=\"9\"/><color indexed=\"12\"/><name val=\"Arial\"/></font></fonts>"
      "<fills><fill><patternFill/></fill><fill><patternFill patternType=\"lightGrid\"><fgColor theme=\"4\" tint=\"0.5\"/>"
      "<bgColor indexed=\"64\"/></patternFill></fill></fills>"
      "<borders><border><left/></border><border diagonalDown=\"1\"><diagonal style=\"hair\"><color rgb=\"FF00FF00\"/></diagonal></border></borders>"
      "<cellXfs><xf/><xf numFmtId=\"170\" fontId=\"1\" fillId=\"1\" borderId=\"1\"><alignment horizontal=\"right\" "
      "textRotation=\"255\" indent=\"2\"/><protection locked=\"0\"/></xf><xf numFmtId=\"14\"/><xf numFmtId=\"300\"/></cellXfs>"
      "<colors><indexedColors><rgbColor rgb=\"FF010203\"/></indexedColors></colors></styleSheet>";
  auto book = ReadSheet("<sheetData/>", styles);
  ASSERT_EQ(book->styles.Size(), 4u);
  const CellFormat& plain = book->styles.At(0);
  EXPECT_EQ(plain.font.colour, Colour::Rgb(0x000000));
  const CellFormat& f = book->styles.At(1);
  EXPECT_EQ(f.numberFormat, "0.000");
  EXPECT_TRUE(f.font.bold);
  EXPECT_EQ(f.font.underline, Underline::kSingle);
  // The part's own palette gives one colour, for index 0. Index 12 lies beyond it and still
  // resolves to the standard blue, so a short custom palette does not remove the remaining
  // entries.
  EXPECT_EQ(f.font.colour, Colour::Rgb(0x0000FF));
  EXPECT_EQ(f.fill.pattern, Pattern::kLightGrid);
  // A positive tint lightens, so the expected value is paler than the plain colour of theme slot
  // 4.
  EXPECT_EQ(f.fill.foreground, Colour::Rgb(0xA2B8E2));
  // Index 64 stands for the system colour and is no palette entry, so it reads as automatic
  // instead of as a fixed RGB value.
  EXPECT_TRUE(f.fill.background.automatic);
  EXPECT_EQ(f.borders.diagonal.style, BorderStyle::kHair);
  EXPECT_TRUE(f.borders.diagonalDown);
  EXPECT_EQ(f.alignment.horizontal, HorizontalAlignment::kRight);
  // 255 is a marker for letters stacked upright, not an angle, so it maps to a constant of its
  // own.
  EXPECT_EQ(f.alignment.rotation, kStackedRotation);
  EXPECT_EQ(f.alignment.indent, 2);
  EXPECT_FALSE(f.protection.locked);
  // The styles part defines no format 14. It is one of the built-in ids, so its code has to come
  // from the reader's own table.
  EXPECT_EQ(book->styles.At(2).numberFormat, "m/d/yyyy");
  EXPECT_EQ(book->styles.At(3).numberFormat, "General") << "an unknown format id reads as General";
}

// Also covers row attributes and a link inside the workbook. The hyperlink has a location but no
// relationship id, so its target stays empty.
TEST(XlsxReader, WorkbookWithoutStylesHasTheDefaultFormat) {
  auto book = ReadSheet("<sheetData><row r=\"2\" ht=\"20\" customHeight=\"1\" hidden=\"1\"><c r=\"C2\"><v>7</v></c>"
                        "</row></sheetData><hyperlinks><hyperlink ref=\"C2\" location=\"S!A1\" display=\"go\"/></hyperlinks>");
  const Sheet& s = book->SheetAt(0);
  EXPECT_EQ(book->styles.Size(), 1u);
  EXPECT_EQ(s.cells.Find({2, 3})->value.AsNumber(), 7);
  EXPECT_TRUE(s.RowHidden(2));
  EXPECT_DOUBLE_EQ(s.RowHeight(2), 20);
  ASSERT_EQ(s.hyperlinks.size(), 1u);
  EXPECT_EQ(s.hyperlinks[0].location, "S!A1");
  EXPECT_EQ(s.hyperlinks[0].target, "");
  EXPECT_THROW(ReadSheet("<sheetData><row><c s=\"1\"><v>1</v></c></row></sheetData>"), FileError)
      << "a format index into a table of one";
}

}  // namespace
}  // namespace tabrix::excel

namespace tabrix::excel {
namespace {

// Numbers read exactly as the general conversion reads them, on the short path and the long.
TEST(XlsxReader, NumbersReadLikeTheGeneralConversion) {
  // Covers both sides of the 15-digit edge, exponents, a trailing point and the smallest positive
  // double, 4.9406564584124654e-324, which a conversion by scaling with powers of ten can easily
  // flush to zero.
  const char* texts[] = {"0", "-0", "85", "-12.5", "0.1", "0.30000000000000004", "123456789012345", "1234567890123456",
                         "99999999999999.9", "1.5e3", "-1E-300", "4.9406564584124654e-324", "0.875", "45366.75", "7."};
  std::string row = "<row r=\"1\">";
  for (const char* t : texts) row += std::string("<c><v>") + t + "</v></c>";
  auto book = ReadXlsx(testing::PackWorksheet(
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + row + "</row></sheetData></worksheet>"));
  for (size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(texts[i]);
    // An exact comparison again; 0.30000000000000004 and 0.3 are different doubles, and a
    // tolerance would hide a loss of the last digit.
    EXPECT_EQ(book->SheetAt(0).cells.Find({1, uint32_t(i + 1)})->value.AsNumber(), std::strtod(texts[i], nullptr));
  }
}

}  // namespace
}  // namespace tabrix::excel
