// The per-cell paths of the sheet reader, which are written out by hand for speed: numbers,
// format and shared-string indices, prefixed element names, rows without cells, and cell
// values that share the text of a shared string.
#include <gtest/gtest.h>

#include <cstdlib>

#include "excel_test_support.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/xlsx_reader.h"
#include "platform/excel/xlsx/xlsx_writer.h"

namespace tabrix::excel {
namespace {

// Feeds small hand-written sheets through ReadXlsx and checks which cells arrive in the sheet's
// cell store, or that the open ends in a FileError. Row markup is wrapped into a worksheet, packed
// with the three-format style table and read; shared strings are added to the finished package
// before reading. Expected values come from strtod, from tables of cases or from a second listing
// of the same cells. Two tests also write the workbook out again, and the last one works on cell
// values alone, without a package.
const std::string kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Three cell formats, so that indices 0-2 exist and 3 does not.
const std::string kStyles =
    "<styleSheet xmlns=\"" + kMainNs +
    "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills><borders "
    "count=\"1\"><border/></borders>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"2\" applyNumberFormat=\"1\"/><xf "
    "numFmtId=\"10\" applyNumberFormat=\"1\"/>"
    "</cellXfs></styleSheet>";

// The rows go in unescaped, so a caller can pass any markup but must escape its own text.
std::string Sheet(const std::string& rows) {
  return "<worksheet xmlns=\"" + kMainNs + "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

// The caller owns the workbook and must keep it while it uses cell pointers or references taken
// from it.
std::unique_ptr<Workbook> ReadRows(const std::string& rows) {
  return ReadXlsx(testing::PackWorksheet(Sheet(rows), kStyles));
}

// The package of PackWorksheet with a shared strings part added.
std::string WithSharedStrings(const std::string& package, const std::string& items) {
  // The package is unpacked, changed and packed again, so the rest of its parts stay as
  // PackWorksheet made them.
  auto entries = testing::Unzip(package);
  for (auto& [name, data] : entries) {
    if (name != "xl/_rels/workbook.xml.rels") continue;
    // Searching from the end puts the new element last inside the root. The target is relative to
    // the folder of the workbook part, so it names the entry appended below.
    data.insert(data.rfind("</Relationships>"),
                "<Relationship Id=\"rId9\" Type=\"" + kRels +
                    "/sharedStrings\" Target=\"sharedStrings.xml\"/>");
  }
  // Items keep their order here, and a cell's index counts them from 0.
  entries.emplace_back("xl/sharedStrings.xml",
                       "<sst xmlns=\"" + kMainNs + "\">" + items + "</sst>");
  return testing::Zip(entries);
}

TEST(XlsxCellPaths, NumbersOnTheShortPathMatchTheGeneralConversion) {
  // Leading points, lone signs of zero, the 15-digit edge of the short path and white space.
  const char* texts[] = {".5",
                         "-.5",
                         "000012",
                         "123456789012.345",
                         "999999999999999",
                         "9999999999999999",
                         "0.000000000000001",
                         "1.0000000000000001",
                         " 42 ",
                         "\t-3.25\n",
                         "+7"};
  // The cells carry no address, so they fill the row from column A on: texts[0] lands in A1, and
  // texts[i] in column i + 1.
  std::string row = "<row r=\"1\">";
  for (const char* t : texts) row += std::string("<c><v>") + t + "</v></c>";
  auto book = ReadRows(row + "</row>");
  for (size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(texts[i]);
    const Cell* cell = book->SheetAt(0).cells.Find({1, uint32_t(i + 1)});
    ASSERT_NE(cell, nullptr);
    // The comparison is exact, with no tolerance, so a result one bit off fails. The 16-digit
    // 9999999999999999 has no double of its own and must become 10000000000000000, and
    // 1.0000000000000001 must become 1.
    EXPECT_EQ(cell->value.AsNumber(), std::strtod(texts[i], nullptr));
  }
}

// strtod alone would let many of these through: it reads 12 from "12a", 1.2 from "1.2.3" and 16
// from "0x10", and it accepts "inf" and "nan". The reader has to demand that the whole text is a
// finite decimal number, so "1e999" fails as well.
TEST(XlsxCellPaths, TextsThatAreNotNumbersFailTheOpen) {
  const char* texts[] = {"",    "-",  ".",    "1.2.3", "--1", "1-",
                         "12a", "1e", "0x10", "inf",   "nan", "1e999"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    // Each text gets a workbook of its own, because the first bad cell ends the open and would
    // hide the texts after it.
    EXPECT_THROW(ReadRows(std::string("<row r=\"1\"><c r=\"A1\"><v>") + t + "</v></c></row>"),
                 FileError);
  }
}

TEST(XlsxCellPaths, FormatIndicesInsideTheTableAreKeptAndOthersFail) {
  struct Case {
    // The raw attribute text. "3" is the first index past the three formats. Leading zeros are
    // accepted, but the blank in " 1" is not, unlike the white space around a cell's number.
    const char* s;
    int style;  // -1: the open fails
  } cases[] = {
      {"0", 0},  {"2", 2},   {"002", 2}, {"-0", 0},  // read as a signed integer, as before
      {"3", -1}, {"-1", -1}, {"", -1},   {"x", -1}, {" 1", -1}, {"99999999999999999999999", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    std::string rows = std::string("<row r=\"1\"><c r=\"A1\" s=\"") + c.s + "\"><v>1</v></c></row>";
    if (c.style < 0) {
      EXPECT_THROW(ReadRows(rows), FileError);
    } else {
      // The temporary workbook lives until the end of the full expression, so the cell pointer is
      // still valid when the style is read.
      EXPECT_EQ(ReadRows(rows)->SheetAt(0).cells.Find({1, 1})->style, uint32_t(c.style));
    }
  }
}

TEST(XlsxCellPaths, CellAddressesInEveryShape) {
  struct Case {
    // Letters count in base 26 with A as 1: XFD is 24*676 + 6*26 + 4 = 16384, the last column, so
    // XFE fails. Lower case, dollar signs and leading zeros are accepted, but "C0000002" with
    // seven digits passes while "C00000002" with eight does not.
    const char* r;
    uint32_t col;  // 0: the open fails
  } cases[] = {
      {"C2", 3},       {"XFD2", 16384},  {"AA2", 27},  {"XFD02", 16384}, {"XFE2", 0},  {"C0000002", 3},
      {"b2", 2},       {"$C$2", 3},      {"C$2", 3},   {"$C2", 3},   {"C02", 3},      {"C00000002", 0},
      {"C3", 0},       {"C1", 0},        {"C", 0},     {"2", 0},     {"", 0},         {"ABCD2", 0},
      {"C2 ", 0},      {"C-2", 0},       {"C20", 0},   {"C9999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    // The row is fixed at 2, so "C1", "C3" and "C20" are well-formed addresses that fail because
    // they name another row.
    std::string rows = std::string("<row r=\"2\"><c r=\"") + c.r + "\"><v>1</v></c></row>";
    if (c.col == 0) {
      EXPECT_THROW(ReadRows(rows), FileError);
    } else {
      auto book = ReadRows(rows);
      EXPECT_NE(book->SheetAt(0).cells.Find({2, c.col}), nullptr);
      // The count shows that the cell was stored at the expected place and nowhere else.
      EXPECT_EQ(book->SheetAt(0).cells.Size(), 1u);
    }
  }
}

TEST(XlsxCellPaths, SharedStringIndicesAndSharedText) {
  // Item 0 is plain text. Item 1 has two runs that join to "rich", the second one bold.
  std::string items =
      "<si><t>first</t></si><si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r></si>";
  auto read = [&](const std::string& cells) {
    return ReadXlsx(WithSharedStrings(
        testing::PackWorksheet(Sheet("<row r=\"1\">" + cells + "</row>"), kStyles), items));
  };
  // A1 and C1 both name item 1 and B1 names item 0, so cell order and table order differ and a
  // reader that ignored the index would be caught.
  auto book = read(
      "<c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"C1\" "
      "t=\"s\"><v>1</v></c>");
  CellStore& cells = book->SheetAt(0).cells;
  EXPECT_EQ(cells.Find({1, 2})->value.AsText(), "first");
  const CellValue& rich = cells.Find({1, 1})->value;
  EXPECT_EQ(rich.AsText(), "rich");
  // An assertion, because the next line indexes the second run.
  ASSERT_EQ(rich.Runs().size(), 2u);
  EXPECT_TRUE(rich.Runs()[1].font->bold);
  EXPECT_EQ(cells.Find({1, 3})->value, rich) << "two cells naming one string read the same value";

  // Cells that share a text stay independent: changing one leaves the other as it was.
  cells.Find({1, 3})->value = CellValue::String("other");
  // A1 is looked up afresh after the change to C1. Both its text and its runs must survive, so an
  // assignment may not write through to shared content.
  EXPECT_EQ(cells.Find({1, 1})->value.AsText(), "rich");
  EXPECT_EQ(cells.Find({1, 1})->value.Runs().size(), 2u);

  // "2" is one past the end of the two-item table; the others are no index at all.
  for (const char* index : {"2", "-1", "", "x"}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(read(std::string("<c r=\"A1\" t=\"s\"><v>") + index + "</v></c>"), FileError);
  }
}

TEST(XlsxCellPaths, PrefixedElementNamesReadLikePlainOnes) {
  // Only the prefix is bound to the main namespace and there is no default one, so the elements
  // are recognised by prefix alone. Attributes stay unprefixed, as they belong to no namespace.
  std::string sheet =
      "<x:worksheet xmlns:x=\"" + kMainNs +
      "\"><x:sheetData><x:row r=\"2\">"
      "<x:c r=\"B2\" s=\"1\"><x:v>4.5</x:v></x:c><x:c r=\"C2\"><x:f>B2*2</x:f><x:v>9</x:v></x:c>"
      "<x:c r=\"D2\" "
      "t=\"inlineStr\"><x:is><x:t>in</x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>";
  auto book = ReadXlsx(testing::PackWorksheet(sheet, kStyles));
  const CellStore& cells = book->SheetAt(0).cells;
  ASSERT_EQ(cells.Size(), 3u);
  EXPECT_EQ(cells.Find({2, 2})->value.AsNumber(), 4.5);
  EXPECT_EQ(cells.Find({2, 2})->style, 1u);
  // The formula text comes back without a leading equals sign.
  EXPECT_EQ(cells.Find({2, 3})->Formula(), "B2*2");
  EXPECT_EQ(cells.Find({2, 4})->value.AsText(), "in");
}

// Cells and rows listed in any order read as the same sheet as the ordered listing: the
// store receives each row's cells sorted. A cell without an address follows the cell listed
// before it, and a cell listed twice takes what each listing gives, in the file's order.
TEST(XlsxCellPaths, CellsListedOutOfOrderReadLikeTheOrderedListing) {
  const std::string ordered =
      "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\" s=\"1\"><v>2</v></c><c r=\"C1\"><v>3</v></c>"
      "<c r=\"D1\"><v>4</v></c></row><row r=\"2\"><c r=\"A2\"><v>5</v></c><c r=\"B2\"><v>6</v></c></row>";
  struct Case {
    const char* name;
    // In the third listing the cell after C1 becomes D1 and, once A1 has moved the position back,
    // the next one becomes B1. In the fourth, the second B1 has a format but no value: it must add
    // style 1 and keep the value 2.
    const char* rows;
  } cases[] = {
      {"right to left",
       "<row r=\"1\"><c r=\"D1\"><v>4</v></c><c r=\"C1\"><v>3</v></c><c r=\"B1\" s=\"1\"><v>2</v></c>"
       "<c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"B2\"><v>6</v></c><c r=\"A2\"><v>5</v></c></row>"},
      {"bottom to top, cells mixed",
       "<row r=\"2\"><c r=\"B2\"><v>6</v></c><c r=\"A2\"><v>5</v></c></row><row r=\"1\"><c r=\"C1\"><v>3</v></c>"
       "<c r=\"A1\"><v>1</v></c><c r=\"D1\"><v>4</v></c><c r=\"B1\" s=\"1\"><v>2</v></c></row>"},
      {"an address-less cell after a cell moved back",
       "<row r=\"1\"><c r=\"C1\"><v>3</v></c><c><v>4</v></c><c r=\"A1\"><v>1</v></c><c s=\"1\"><v>2</v></c></row>"
       "<row r=\"2\"><c r=\"B2\"><v>6</v></c><c r=\"A2\"><v>5</v></c></row>"},
      {"a cell listed twice, the later listing adds its format",
       "<row r=\"1\"><c r=\"D1\"><v>4</v></c><c r=\"B1\"><v>2</v></c><c r=\"C1\"><v>3</v></c><c r=\"A1\"><v>1</v></c>"
       "<c r=\"B1\" s=\"1\"/></row><row r=\"2\"><c r=\"B2\"><v>6</v></c><c r=\"A2\"><v>5</v></c></row>"},
  };
  // A copy, not a reference: the temporary workbook that owns the store is gone after this
  // statement.
  const CellStore expected = ReadRows(ordered)->SheetAt(0).cells;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadRows(c.rows)->SheetAt(0).cells, expected);
  }
}

TEST(XlsxCellPaths, RowsWithoutCellsLeaveNoEmptyRowBehind) {
  // A row whose only content is white space or another element holds no cells; the store
  // must not keep an empty row for it (its bounds read the first and last cell of each row).
  auto book = ReadRows(
      "<row r=\"1\"> </row><row r=\"2\"><c r=\"B2\"><v>1</v></c></row><row "
      "r=\"3\"><extLst/></row>");
  const CellStore& cells = book->SheetAt(0).cells;
  EXPECT_EQ(cells.Rows().size(), 1u);
  ASSERT_TRUE(cells.Bounds().has_value());
  // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
  // inside the braces.
  EXPECT_EQ(*cells.Bounds(), (Area{{2, 2}, {2, 2}}));
  // Writing and reading again shows that the store without the empty rows survives a save
  // unchanged.
  auto again = ReadXlsx(WriteXlsx(*book));
  EXPECT_EQ(again->SheetAt(0).cells, cells);
}

TEST(XlsxCellPaths, ElementTextInEveryShapeAndKeptMixedContent) {
  // The text of an element is its first text child, whether plain, white space only, an
  // entity, CDATA, or followed by more content; kept elements are written back as read.
  struct Case {
    const char* cell;
    // Where a digit follows a hex escape the literal is split in two, since "\x971" would be taken
    // as one escape.
    const char* text;
  } cases[] = {
      {"<c t=\"inlineStr\"><is><t> </t></is></c>", " "},
      {"<c t=\"inlineStr\"><is><t>x &amp; y</t></is></c>", "x & y"},
      {"<c t=\"inlineStr\"><is><t><![CDATA[a<b]]></t></is></c>", "a<b"},
      {"<c t=\"inlineStr\"><is><t>\xE5\x88\x97&#49;</t></is></c>", "\xE5\x88\x97" "1"},
      {"<c t=\"str\"><f>A1&amp;\"!\"</f><v>left<x/>right</v></c>", "left"},
      {"<c t=\"e\"><v><![CDATA[#N/A]]>more</v></c>", "#N/A"},
  };
  std::string row = "<row r=\"1\">";
  // Again without addresses, so case i is read back from column i + 1.
  for (const Case& c : cases) row += c.cell;
  auto book = ReadRows(row + "</row>");
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].cell);
    const Cell* cell = book->SheetAt(0).cells.Find({1, uint32_t(i + 1)});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->value.AsText(), cases[i].text);
  }
  // E1 is the fifth case. Its formula holds an entity, which must be decoded just as value text
  // is.
  EXPECT_EQ(book->SheetAt(0).cells.Find({1, 5})->Formula(), "A1&\"!\"");

  // Text, child elements, CDATA and a lone blank are mixed, so losing the order, the blank or the
  // CDATA form changes the string.
  const std::string kept = "<extLst><ext uri=\"u\"><p>one<b/>two<![CDATA[<3>]]></p><q> </q></ext></extLst>";
  auto withKept = ReadXlsx(testing::PackWorksheet(
      "<worksheet xmlns=\"" + kMainNs + "\"><sheetData/>" + kept + "</worksheet>", kStyles));
  // Stays empty if no entry has the sheet's name, and the search below then fails.
  std::string written;
  for (const auto& [name, data] : testing::Unzip(WriteXlsx(*withKept))) {
    if (name == "xl/worksheets/sheet1.xml") written = data;
  }
  EXPECT_NE(written.find(kept), std::string::npos) << written;
}

TEST(CellValues, EqualityComparesContentNotSharing) {
  // The runs together spell the text. The second has a font and the first has none.
  CellValue a = CellValue::String("text", {RichRun{"te", std::nullopt}, RichRun{"xt", Font{}}});
  CellValue copy = a;
  struct Case {
    const char* name;
    CellValue left, right;
    bool equal;
  } cases[] = {
      {"a copy", a, copy, true},
      {"made twice", CellValue::String("x"), CellValue::String("x"), true},
      {"other runs", a, CellValue::String("text"), false},
      {"error and string of one text", CellValue::Error("#N/A"), CellValue::String("#N/A"), false},
      {"empty and empty string", CellValue(), CellValue::String(""), false},
      {"number and Boolean", CellValue::Number(1), CellValue::Bool(true), false},
      {"empty and empty", CellValue(), CellValue(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing the result of == with a flag lets one table hold equal and unequal pairs. The kind
    // counts as well as the content: the number 1 is not TRUE.
    EXPECT_EQ(c.left == c.right, c.equal);
  }
  // Asking a value for what its kind does not hold gives an empty result, not an error.
  EXPECT_EQ(CellValue::Number(2).AsText(), "");
  EXPECT_TRUE(CellValue::Error("#DIV/0!").Runs().empty());
}

}  // namespace
}  // namespace tabrix::excel
