// The sheet data scanner against the parser: every kind of row, plain or not, reads to the same
// model whether the scanner reads it or the whole part is parsed. A comment naming the element
// before the real one keeps the reader from cutting the element out, so the part is parsed.
#include <gtest/gtest.h>

#include "excel_test_support.h"
#include "platform/excel/model/model_dump.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/xlsx_reader.h"

namespace tabrix::excel {
namespace {

// Reads each piece of sheet data twice, from two packages that differ only in one XML comment, and
// requires the same outcome both times. For valid data the outcome is a text dump of the whole
// workbook, with the parsed reading as the reference. For broken data it is the error message, up
// to the offset. A new kind of row needs only a new entry in a table of cases.
const std::string kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Three cell formats, so the s values 1 and 2 used in the cases below are valid.
const std::string kStyles =
    "<styleSheet xmlns=\"" + kMainNs +
    "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills><borders "
    "count=\"1\"><border/></borders><cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"2\"/>"
    "<xf numFmtId=\"10\"/></cellXfs></styleSheet>";

// The default namespace and the prefix x are bound to the same URI, so the data may use plain or
// prefixed names. The merged range after it shows that reading carries on correctly behind the
// sheet data.
std::string Package(const std::string& data, bool parsed) {
  const std::string sheet = "<worksheet xmlns=\"" + kMainNs + "\" xmlns:x=\"" + kMainNs + "\">" +
                            (parsed ? "<!--sheetData-->" : "") + data +
                            "<mergeCells><mergeCell ref=\"A1:B1\"/></mergeCells></worksheet>";
  return testing::PackWorksheet(sheet, kStyles);
}

// Nothing is caught here, so data that either way of reading refuses fails the test with the
// exception.
std::string Dump(const std::string& data, bool parsed) {
  return DumpWorkbook(*ReadXlsx(Package(data, parsed)));
}

TEST(SheetDataScanner, ReadsEveryRowAsTheParserDoes) {
  struct Case {
    const char* name;
    const char* data;
  };
  // The data is spliced in unchanged, and white space, quote style and character references are
  // part of what is tested. Some entries put rows only the parser handles among plain ones, so a
  // switch between the two within one sheet must lose nothing.
  const Case cases[] = {
      {"plain",
       "<sheetData><row r=\"1\" spans=\"1:3\" x14ac:dyDescent=\"0.25\"><c r=\"A1\" "
       "s=\"1\"><v>1.5</v></c>"
       "<c r=\"B1\" t=\"str\"><v>a &amp; b &lt;c&gt; &quot;d&apos;</v></c><c "
       "r=\"C1\"><f>A1&lt;2</f><v>3</v></c>"
       "</row><row r=\"3\" ht=\"20\" customHeight=\"1\" hidden=\"true\" s=\"2\" customFormat=\"1\" "
       "outlineLevel=\"2\"/></sheetData>"},
      {"prefixed names",
       "<x:sheetData><x:row r=\"2\"><x:c r=\"A2\" "
       "t=\"b\"><x:v>1</x:v></x:c></x:row></x:sheetData>"},
      {"no addresses, out of order and twice",
       "<sheetData><row><c><v>1</v></c><c><v>2</v></c></row><row><c r=\"C2\"><v>3</v></c><c "
       "r=\"A2\"><v>4</v></c>"
       "<c r=\"A2\"><v>5</v></c></row></sheetData>"},
      {"formulas",
       "<sheetData><row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A3\" "
       "si=\"0\">B1*2</f><v>2</v></c>"
       "<c r=\"B1\"><f t=\"array\" ref=\"B1:B2\">{1;2}</f><v>1</v></c><c "
       "r=\"C1\"><f>=C2</f><v></v></c></row>"
       "<row r=\"2\"><c r=\"A2\"><f t=\"shared\" si=\"0\"/><v>4</v></c><c r=\"D2\"><f "
       "x:si=\"0\"/></c>"
       "</row></sheetData>"},
      {"empty elements and white space",
       "<sheetData>\n <row r=\"1\">\n  <c r=\"A1\"/>\n  <c r=\"B1\" t=\"str\"><v> </v></c><c "
       "r=\"C1\" t=\"e\"><v/></c>"
       "<c r=\"D1\" t='n'><v>0</v></c>\n </row >\n</sheetData >"},
      {"what only the parser reads",
       "<sheetData><row r=\"1\"><!-- a note --><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c "
       "r=\"A2\" t=\"str\">"
       "<v><![CDATA[<kept>]]></v></c></row><row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>in "
       "line</t></is></c></row>"
       "<row r=\"4\"><c r=\"A4\" t=\"str\"><v>&#x4E2D;&#65;</v></c></row><row r=\"5\"><c r=\"A5\" "
       "t=\"str\">"
       "<v>line\r\nbreak</v></c></row><other><row r=\"9\"/></other><row r=\"6\" x:ht=\"30\"><c "
       "r=\"A6\"><v>6</v>"
       "<extLst/></c></row><?pi x?><row r=\"7\"><c r=\"A7\" "
       "t=\"s&#x61;\"><v>0</v></c></row></sheetData>"},
      {"inline strings and character references",
       "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> "
       "&#21015;1 &#x4E2D;&amp;_x0041_</t>"
       "</is></c><c r=\"B1\" t=\"inlineStr\"><is/></c><c r=\"C1\" "
       "t=\"inlineStr\"><is><t/></is></c><c r=\"D1\" "
       "t=\"inlineStr\"><is><r><rPr><b/></rPr><t>rich</t></r></is></c><c r=\"E1\" "
       "t=\"inlineStr\"><is><t>a</t><t>b</t>"
       "</is></c><c r=\"F1\" t=\"str\"><v>&#65;&#x1F600;&#128;</v></c></row></sheetData>"},
      {"empty", "<sheetData/>"},
      {"a start tag in a comment before the element",
       "<!-- <sheetData> --><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>"},
      {"a second element",
       "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>"
       "<sheetData><row r=\"2\"><c r=\"A2\"><v>2</v></c></row></sheetData>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The dump is kept in a variable because it is also examined for content below.
    const std::string parsed = Dump(c.data, true);
    EXPECT_EQ(Dump(c.data, false), parsed);
    // Two empty dumps would be equal too, so the reference must name a cell in column A. The
    // search for "<c" leaves out the empty element and also the prefixed case, whose cells start
    // with "<x:c".
    if (std::string(c.data).find("<c") != std::string::npos) {
      EXPECT_NE(parsed.find("\"S\"!A"), std::string::npos);
    }
  }
}

// Broken XML inside the element fails as malformed, whoever reads it.
TEST(SheetDataScanner, BrokenXmlFailsAsMalformed) {
  // Each entry breaks a different rule: a mismatched end tag, a missing one, a stray one, an
  // unclosed attribute value, an unclosed comment, and a blank between "<" and the name.
  const char* broken[] = {
      "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</w></c></row></sheetData>",
      "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></sheetData>",
      "<sheetData><row r=\"1\"></row></c><row r=\"2\"/></sheetData>",
      "<sheetData><row r=\"1\"><c r=\"A1\" s=\"1><v>1</v></c></row></sheetData>",
      "<sheetData><row r=\"1\"><!-- open </row></sheetData>",
      "<sheetData>< row r=\"1\"/></sheetData>",
  };
  for (const char* data : broken) {
    SCOPED_TRACE(data);
    // Both stay empty if nothing is thrown, and the searches below then fail, so an open that
    // succeeds is caught without a separate check.
    std::string scanned, parsed;
    try {
      ReadXlsx(Package(data, false));
    } catch (const FileError& e) {
      scanned = e.what();
    }
    // A try block of its own, so that the exception from the first reading does not skip the
    // second.
    try {
      ReadXlsx(Package(data, true));
    } catch (const FileError& e) {
      parsed = e.what();
    }
    // The match stops before the number, because the offsets need not agree: the extra comment
    // alone moves the sheet data 16 bytes further on.
    EXPECT_NE(scanned.find("malformed XML in xl/worksheets/sheet1.xml at offset"),
              std::string::npos)
        << scanned;
    EXPECT_NE(parsed.find("malformed XML in xl/worksheets/sheet1.xml at offset"), std::string::npos)
        << parsed;
  }
}

}  // namespace
}  // namespace tabrix::excel
