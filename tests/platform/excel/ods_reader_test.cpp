// The OpenDocument reader: formulas in A1 form, number styles as format codes, values of every
// type, the fixtures in both forms alike, and damaged or foreign files with a clear error.
#include "platform/excel/ods/ods_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "excel_test_support.h"
#include "platform/excel/model/model_dump.h"
#include "platform/excel/ods/ods_formula.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/workbook_file.h"

namespace tabrix::excel {
namespace {

// The name carries its extension, because fixtures such as base exist both as base.ods and
// base.fods.
std::string OdsPath(const std::string& name) {
  return testing::DataDir() + "/workbooks/ods/" + name;
}

// Outside quoted strings the semicolon between arguments turns into a comma, and so does the union
// sign ~. Inside a string nothing may change, which is why one case hides both a semicolon and
// brackets in "-;[x]". A second corner with a bare dot, as in [Data.B2:.B5], lies on the sheet of
// the first, so Data is written once. When both corners name a sheet, as in [Data.A1:Other.B2],
// both names stay.
TEST(OdsFormulas, ReadInA1Form) {
  struct Case {
    const char* ods;
    const char* a1;
  } cases[] = {
      {"of:=SUM([.B3:.D3])", "SUM(B3:D3)"},
      {"of:=SUM([Data.B2:.B5])", "SUM(Data!B2:B5)"},
      {"of:=[$'My Sheet'.$A$1]+['It''s'.B2]", "'My Sheet'!$A$1+'It''s'!B2"},
      {"of:=CONCATENATE([.A2];\"-;[x]\";[.A3])", "CONCATENATE(A2,\"-;[x]\",A3)"},
      {"of:=SUM([.A1:.A2]~[.C1])", "SUM(A1:A2,C1)"},
      {"of:=[.B2]>[.B3]", "B2>B3"},
      {"of:=1/0", "1/0"},
      {"of:=IF([.A1]=\"say \"\"hi\"\"\";1;2)", "IF(A1=\"say \"\"hi\"\"\",1,2)"},
      {"of:=SUM([Data.A1:Other.B2])", "SUM(Data!A1:Other!B2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ods);
    EXPECT_EQ(ods::FormulaFromOds(c.ods).value_or("<none>"), c.a1);
  }
  // These give no formula at all rather than a partial one: an empty text, a formula without the
  // of:= prefix, a reference whose bracket is not closed, and a prefix with nothing after it.
  for (const char* none : {"", "SUM(A1)", "of:=SUM([.A1", "of:="})
    EXPECT_FALSE(ods::FormulaFromOds(none)) << none;
}

// A flat document with one table whose first row holds the cells given.
std::string FlatDocument(const std::string& styles, const std::string& cells) {
  // Both arguments are pasted in as raw XML, so a caller must pass well-formed markup and do its
  // own escaping, as the style condition with &gt; does. Apart from office, the prefixes are bound
  // to one-letter URIs, so these tests hold only while the reader does not insist on the real
  // namespace URIs. The table is named S, and the case of a name used twice depends on that.
  return "<?xml version=\"1.0\"?><office:document "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:style=\"s\" xmlns:text=\"t\" xmlns:table=\"b\" xmlns:fo=\"f\" xmlns:number=\"n\" "
         "xmlns:calcext=\"c\" "
         "office:mimetype=\"application/"
         "vnd.oasis.opendocument.spreadsheet\"><office:automatic-styles>" +
         styles +
         "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"S\">"
         "<table:table-row>" +
         cells +
         "</table:table-row></table:table></office:spreadsheet></office:body></office:document>";
}

// Each case defines a data style named N and expects the format code a cell using it ends up with.
// In the red case N itself describes negative numbers, and its map sends values of zero or more to
// style P. P therefore becomes the first section and N the second, giving 0.00;[RED]\-0.00. In the
// time case, hours that may run past a day become [h]. In the last case the negative integer count
// leaves a lone # before the point.
TEST(OdsNumberStyles, ReadAsFormatCodes) {
  struct Case {
    const char* name;
    const char* style;
    const char* code;
  } cases[] = {
      {"fixed decimals",
       "<number:number-style style:name=\"N\"><number:number number:decimal-places=\"2\" "
       "number:min-integer-digits=\"1\"/></number:number-style>",
       "0.00"},
      {"thousands",
       "<number:number-style style:name=\"N\"><number:number number:decimal-places=\"0\" "
       "number:min-integer-digits=\"1\" number:grouping=\"true\"/></number:number-style>",
       "#,##0"},
      {"percent",
       "<number:percentage-style style:name=\"N\"><number:number number:decimal-places=\"1\" "
       "number:min-integer-digits=\"1\"/><number:text>%</number:text></number:percentage-style>",
       "0.0%"},
      {"date",
       "<number:date-style style:name=\"N\"><number:year "
       "number:style=\"long\"/><number:text>年</number:text>"
       "<number:month/><number:text>月</number:text><number:day "
       "number:style=\"long\"/></number:date-style>",
       "yyyy\\年m\\月dd"},
      {"time over a day",
       "<number:time-style style:name=\"N\" number:truncate-on-overflow=\"false\"><number:hours/>"
       "<number:text>:</number:text><number:minutes number:style=\"long\"/></number:time-style>",
       "[h]\\:mm"},
      {"currency",
       "<number:currency-style style:name=\"N\"><number:currency-symbol number:language=\"zh\" "
       "number:country=\"CN\">¥</number:currency-symbol><number:number number:decimal-places=\"2\" "
       "number:min-integer-digits=\"1\" number:grouping=\"true\"/></number:currency-style>",
       "[$¥-804]#,##0.00"},
      {"text", "<number:text-style style:name=\"N\"><number:text-content/></number:text-style>",
       "@"},
      {"negative in red",
       "<number:number-style style:name=\"P\"><number:number number:decimal-places=\"2\" "
       "number:min-integer-digits=\"1\"/></number:number-style><number:number-style "
       "style:name=\"N\">"
       "<style:text-properties fo:color=\"#ff0000\"/><number:text>-</number:text><number:number "
       "number:decimal-places=\"2\" number:min-integer-digits=\"1\"/><style:map "
       "style:condition=\"value()&gt;=0\" style:apply-style-name=\"P\"/></number:number-style>",
       "0.00;[RED]\\-0.00"},
      // A damaged file's digit counts are held to what a format keeps; they sized a string.
      {"digit counts past any format",
       "<number:number-style style:name=\"N\"><number:scientific-number "
       "number:decimal-places=\"2000000000\" number:min-integer-digits=\"-5\" "
       "number:min-exponent-digits=\"99999999\"/></number:number-style>",
       "#.000000000000000000000000000000E+000000000000000000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cell does not name the data style directly: it names ce1, a cell style, and ce1 names N.
    // A break in either link would leave the cell without the expected code.
    std::string styles =
        std::string(c.style) +
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:data-style-name=\"N\"/>";
    auto book = ReadOpenDocument(FlatDocument(styles,
                                              "<table:table-cell table:style-name=\"ce1\" "
                                              "office:value-type=\"float\" office:value=\"1\"/>"));
    // References are one-based with the row first, so {1, 1} is A1, the one cell of the document.
    const Cell* cell = book->SheetAt(0).cells.Find({1, 1});
    // A missing cell has to end the test here, since the next check follows the pointer.
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(book->styles.At(cell->style).numberFormat, c.code);
  }
}

// Dates and times become day counts. 2024-03-15 is day 45366, and 18:00 adds 18/24, which gives
// 45366.75. A time of 36 hours is 1.5 days and is not wrapped at midnight. Excel's calendar counts
// a 29 February 1900 that did not exist, so dates before March 1900 need a separate rule:
// 1900-01-01 must give 1, where counting plain days from the base that suits later dates would
// give 2.
TEST(OdsValues, EveryTypeReadsAsTheModelsValue) {
  struct Case {
    const char* name;
    const char* cell;
    CellValue value;
  } cases[] = {
      {"float", "office:value-type=\"float\" office:value=\"-12.5\"", CellValue::Number(-12.5)},
      {"date", "office:value-type=\"date\" office:date-value=\"2024-03-15\"",
       CellValue::Number(45366)},
      {"date and time", "office:value-type=\"date\" office:date-value=\"2024-03-15T18:00:00\"",
       CellValue::Number(45366.75)},
      {"date before March 1900", "office:value-type=\"date\" office:date-value=\"1900-01-01\"",
       CellValue::Number(1)},
      {"time", "office:value-type=\"time\" office:time-value=\"PT36H00M00S\"",
       CellValue::Number(1.5)},
      {"boolean", "office:value-type=\"boolean\" office:boolean-value=\"true\"",
       CellValue::Bool(true)},
      {"string result", "office:value-type=\"string\" office:string-value=\"a-b\"",
       CellValue::String("a-b")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto book =
        ReadOpenDocument(FlatDocument("", std::string("<table:table-cell ") + c.cell + "/>"));
    ASSERT_NE(book->SheetAt(0).cells.Find({1, 1}), nullptr);
    // Plain equality works here because the expected numbers, such as -12.5 and 45366.75, have an
    // exact binary form.
    EXPECT_TRUE(book->SheetAt(0).cells.Find({1, 1})->value == c.value);
  }
  // Runs of spaces are written in OpenDocument as a text:s element with a count, so the two spaces
  // must come from text:c. Paragraphs are joined by a line feed, with none after the last.
  auto text = ReadOpenDocument(
      FlatDocument("",
                   "<table:table-cell office:value-type=\"string\"><text:p>two<text:s "
                   "text:c=\"2\"/>spaces</text:p>"
                   "<text:p>next line</text:p></table:table-cell>"));
  EXPECT_EQ(text->SheetAt(0).cells.Find({1, 1})->value.AsText(), "two  spaces\nnext line");
}

// Reports the first line in which two texts differ.
void ExpectSameLines(const std::string& expected, const std::string& actual) {
  // The two texts are read in step and the comparison stops at the first difference, because one
  // inserted line would otherwise make all the lines after it differ as well.
  std::istringstream a(expected), b(actual);
  std::string lineA, lineB;
  for (int line = 1;; ++line) {
    bool moreA = bool(std::getline(a, lineA)), moreB = bool(std::getline(b, lineB));
    if (!moreA && !moreB) return;
    // The two flags are compared as well as the lines. When one text ends early, its line variable
    // is empty or still holds the previous line, and that could happen to equal the extra line of
    // the other text.
    if (lineA != lineB || moreA != moreB) {
      ADD_FAILURE() << "line " << line << "\nexpected: " << lineA << "\nactual:   " << lineB;
      return;
    }
  }
}

// A dump without the heights of rows of automatic height, which LibreOffice lays out anew with
// the fonts of the machine that converts.
std::string WithoutAutomaticHeights(const std::string& dump) {
  std::istringstream in(dump);
  std::string out, line;
  while (std::getline(in, line)) {
    // Rows with a custom height keep it in the dump, so losing such a height still fails the
    // comparison.
    if (line.starts_with("  row ") && line.find(" custom 0 ") != std::string::npos) {
      // The cut runs from " height " up to " custom ", so "  row 3 height 15 custom 0 " turns into
      // "  row 3 custom 0 ". This depends on the dump writing the height before the custom flag;
      // if that order changes, the length computed here is wrong.
      size_t height = line.find(" height ");
      line.erase(height, line.find(" custom ") - height);
    }
    out += line + "\n";
  }
  return out;
}

// The flat document and the package LibreOffice made from it read as the same workbook.
TEST(OdsFixtures, PackageAndFlatDocumentReadAlike) {
  // Each name listed needs a fixture in both forms, .fods and .ods.
  for (const char* name :
       {"base", "border_style", "page_fit", "wrap_merge", "hide_sheet", "print_area"}) {
    SCOPED_TRACE(name);
    auto flat = OpenWorkbookFile(OdsPath(std::string(name) + ".fods"));
    auto package = OpenWorkbookFile(OdsPath(std::string(name) + ".ods"));
    ExpectSameLines(WithoutAutomaticHeights(DumpWorkbook(*flat)),
                    WithoutAutomaticHeights(DumpWorkbook(*package)));
  }
}

// Makes an edit for testing::EditEntry that changes the first occurrence of a text. The result
// true keeps the entry, while the case of missing content returns false to drop it. The strings
// are captured by value because the function outlives the call that made it.
std::function<bool(std::string&)> Replace(std::string from, std::string to) {
  return [from, to](std::string& xml) {
    size_t pos = xml.find(from);
    // Without this check, a fixture that no longer contains the text would pass through undamaged,
    // and the case would fail later with a misleading message.
    if (pos == std::string::npos) throw std::runtime_error("fixture lacks " + from);
    xml.replace(pos, from.size(), to);
    return true;
  };
}

// A file that is sound but of another document type must give kNotWorkbook, a damaged one
// kCorrupt, and one past the limits kTooLarge. The bare numbers in the edits are text lengths: 46
// is that of the spreadsheet mimetype and 17 that of <table:table-row>. Offsets found in an empty
// FlatDocument also fit one with cells, because the text before the cells is the same in both. The
// last case asks for 16384 columns by 1000000 rows, over 16 billion cells, from a few bytes of
// XML.
TEST(OdsBadFiles, FailWithAClearError) {
  std::string package = testing::ReadFileBytes(OdsPath("base.ods"));
  std::string flat = testing::ReadFileBytes(OdsPath("base.fods"));
  struct Case {
    const char* name;
    std::string bytes;
    FileErrorKind kind;
    const char* message;
  } cases[] = {
      {"text document package",
       testing::EditEntry(package, "mimetype",
                          [](std::string& m) {
                            // The content stays that of a spreadsheet, so it is the mimetype entry
                            // alone that must cause the refusal.
                            m = "application/vnd.oasis.opendocument.text";
                            return true;
                          }),
       FileErrorKind::kNotWorkbook, "not a spreadsheet"},
      {"missing content",
       testing::EditEntry(package, "content.xml", [](std::string&) { return false; }),
       FileErrorKind::kCorrupt, "missing part content.xml"},
      {"malformed content",
       testing::EditEntry(package, "content.xml", Replace("<office:body>", "<office:body")),
       FileErrorKind::kCorrupt, "content.xml"},
      {"flat text document",
       flat.substr(0, flat.find("application/vnd.oasis.opendocument.spreadsheet")) +
           "application/vnd.oasis.opendocument.text" +
           flat.substr(flat.find("application/vnd.oasis.opendocument.spreadsheet") + 46),
       FileErrorKind::kNotWorkbook, "not a spreadsheet"},
      {"truncated flat document", flat.substr(0, flat.size() / 2), FileErrorKind::kCorrupt,
       "malformed XML"},
      {"table name used twice",
       FlatDocument("", "").replace(FlatDocument("", "").find("</office:spreadsheet>"), 0,
                                    "<table:table table:name=\"S\"/>"),
       FileErrorKind::kCorrupt, "used twice"},
      {"no tables",
       FlatDocument("", "")
               .replace(FlatDocument("", "").find("<table:table "), 0, "<x/>")
               .substr(0, 0) +
           "<?xml version=\"1.0\"?><office:document "
           "office:mimetype=\"application/vnd.oasis.opendocument."
           "spreadsheet\"><office:body><office:spreadsheet/></office:body></office:document>",
       FileErrorKind::kCorrupt, "no tables"},
      {"a date that is not a date",
       FlatDocument("",
                    "<table:table-cell office:value-type=\"date\" "
                    "office:date-value=\"someday\"/>"),
       FileErrorKind::kCorrupt, "not a date"},
      {"a cell past the last column",
       FlatDocument("",
                    "<table:table-cell table:number-columns-repeated=\"16384\"/><table:table-cell "
                    "office:value-type=\"float\" office:value=\"1\"/>"),
       FileErrorKind::kCorrupt, "beyond the last column"},
      {"a cell repeated past the limits",
       FlatDocument(
           "",
           "<table:table-cell table:number-columns-repeated=\"16384\" office:value-type=\"float\" "
           "office:value=\"1\"/>")
           .replace(FlatDocument("", "").find("<table:table-row>"), 17,
                    "<table:table-row table:number-rows-repeated=\"1000000\">"),
       FileErrorKind::kTooLarge, "too"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      OpenWorkbookBytes(c.bytes);
      // Reached only when the damaged file opened without an exception.
      ADD_FAILURE() << "opened";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Kind(), c.kind) << e.what();
      // The expected text is a fragment, so the wording around it may change freely. The part it
      // names, such as content.xml, has to stay in the message.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(OdsDetection, ByContentNotByName) {
  EXPECT_EQ(DetectFormat(testing::ReadFileBytes(OdsPath("base.ods"))),
            WorkbookFormat::kOpenDocument);
  EXPECT_EQ(DetectFormat(testing::ReadFileBytes(OdsPath("base.fods"))),
            WorkbookFormat::kOpenDocument);
  // An .xlsx file is a zip package like an .ods file, so being a zip cannot be enough to decide
  // the format.
  EXPECT_EQ(DetectFormat(testing::ReadFileBytes(testing::WorkbookPath("base"))),
            WorkbookFormat::kXlsx);
  // The words office:document appear here as text inside an HTML page, which must not be enough
  // for a flat document.
  EXPECT_EQ(DetectFormat("<html><body>office:document</body></html>"), WorkbookFormat::kUnknown);
  EXPECT_EQ(DetectFormat("Name,Score\n"), WorkbookFormat::kUnknown);
}

}  // namespace
}  // namespace tabrix::excel
