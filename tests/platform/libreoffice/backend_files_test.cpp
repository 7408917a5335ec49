// Workbook files the grading fixtures use, opened in both spreadsheets and read cell by cell as
// the module reads them: every property must read the same in both, but for the deliberate
// differences listed with their reasons.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "backend_fixture.h"
#include "platform/win/paths.h"

namespace backend_test {
namespace {

using om_test::Call;
using om_test::CallObj;
using om_test::Describe;
using om_test::Get;
using om_test::Obj;
using om_test::S;

// The environment variable wins over the directory compiled in, and is read again at each call.
// Only an unset variable falls back: one set to the empty string is not null and is used as it
// stands.
std::string DataDir() {
  const char* dir = std::getenv("TABRIX_TEST_DATA");
  return dir != nullptr ? dir : TABRIX_TEST_DATA_DIR;
}

// What the module reads of a cell: a path of members from the cell's Range, the last one read.
struct Read {
  const char* object;  // "" for the range itself, else a member giving an object ("Font")
  const char* member;
};

// ReadCells makes one line per entry, in this order, for each application, and the test pairs the
// two lists by index. An entry added here is therefore compared without further work, under the
// label "Font.Size" or, with an empty object, just "Value".
constexpr Read kReads[] = {
    {"", "Value"},          {"", "Formula"},           {"", "NumberFormat"},
    {"", "HorizontalAlignment"}, {"", "WrapText"},     {"Font", "Bold"},
    {"Font", "Italic"},     {"Font", "Size"},          {"Font", "Name"},
    {"Font", "Color"},      {"Interior", "Color"},     {"EntireRow", "Hidden"},
    {"EntireColumn", "Hidden"}, {"", "RowHeight"},       {"", "ColumnWidth"},
    {"Comment", "Text"},    {"", "MergeCells"},
};

// What the module reads of each sheet: a path of members from the sheet.
constexpr Read kSheetReads[] = {
    {"", "Name"},                   {"", "Visible"},
    {"PageSetup", "Orientation"},   {"PageSetup", "LeftMargin"},  {"PageSetup", "TopMargin"},
    {"PageSetup", "CenterHeader"},  {"PageSetup", "LeftFooter"},  {"PageSetup", "PrintArea"},
    {"PageSetup", "Zoom"},          {"PageSetup", "FitToPagesWide"},
    {"PageSetup", "PrintTitleRows"}, {"PageSetup", "PrintTitleColumns"},
    {"PageSetup", "PrintGridlines"}, {"PageSetup", "PrintHeadings"},
    {"PageSetup", "BlackAndWhite"}, {"PageSetup", "Draft"},   {"PageSetup", "PrintComments"},
};

// Whatever the read leads to becomes text: the described value, "Nothing" when the member gives no
// object, or the error. A failing read thus takes its place in the list like a value, and two
// applications that fail alike compare equal.
std::string ReadOne(IDispatch* from, const Read& read) {
  try {
    IDispatch* target = from;
    CComPtr<IDispatch> part;
    // part holds the reference that target merely points to. It is declared outside the if so that
    // the object lives until Get has read it.
    if (*read.object) target = part = Obj(from, read.object);
    if (target == nullptr) return "Nothing";
    return Describe(Get(target, read.member));
  } catch (const CDispatchException& e) {
    // Both the code and the message go into the text, so two errors with the same code but
    // different wording count as a difference.
    return "error " + std::string(HResultName(e.GetHResult())) + " " + e.what();
  }
}

// An entry excuses a pair of lines only when both values match in full. Should either application
// begin to give another value, the entry no longer applies and the test fails.
struct Difference {
  const char* read;       // "Formula"
  const char* embedded;   // Describe() of the embedded application's value
  const char* office;     // and of LibreOffice's
  const char* why;
};

// The values are compared with the output of Describe(), so they carry its escapes as well as
// those of C++: the first one reaches the comparison as yyyy\\-mm\\-dd, with two backslashes
// before each hyphen.
const Difference kDifferences[] = {
    {"NumberFormat", "VT_BSTR \"[$-409]yyyy\\\\-mm\\\\-dd\"", "VT_BSTR \"YYYY-MM-DD\"",
     "the office's own date codes"},
    {"NumberFormat", "VT_BSTR \"\\\"TRUE\\\";\\\"TRUE\\\";\\\"FALSE\\\"\"", "VT_BSTR \"BOOLEAN\"",
     "the office's own code for truth values"},
    {"PageSetup.PrintComments", "VT_I4 1", "VT_I4 -4142",
     "the office does not load a file's comments printed at the end of the sheet "
     "(cellComments=\"atEnd\"): its sheets print no comments until one sets them to"},
    {"Formula", "VT_BSTR \"TRUE\"", "VT_BSTR \"=TRUE()\"",
     "the office loads a truth value of a file as the formula =TRUE(), which its automation "
     "objects cannot tell from one typed"},
};

// Reads whose numbers the office keeps in other units, so that they read back a little off.
struct Tolerance {
  // Deliberate() looks for this with a space before it and " = " after it, so it must be the whole
  // label as ReadCells writes it, object included: "PageSetup.LeftMargin", not "LeftMargin".
  const char* read;
  // The largest difference accepted, the limit itself included, in the unit the property reads in.
  // With 0.07, widths of 8.43 and 8.38 pass and 8.43 and 8.33 do not.
  double within;
  const char* why;
};

const Tolerance kTolerances[] = {
    {"ColumnWidth", 0.07, "the office keeps widths in hundredths of a millimetre"},
    {"PageSetup.LeftMargin", 0.03, "the office keeps margins in hundredths of a millimetre"},
    {"PageSetup.TopMargin", 0.03, "the office keeps margins in hundredths of a millimetre"},
};

// The value part of a line, and its number when it is one.
std::string ValueOf(const std::string& line) { return line.substr(line.find(" = ") + 3); }
// Only a value described as VT_R8 counts as a number: "VT_R8 11.5" gives 11.5 from its seventh
// character on. For anything else, an integer or an error text included, the result is false and
// number is left alone.
bool NumberOf(const std::string& value, double* number) {
  if (value.rfind("VT_R8 ", 0) != 0) return false;
  *number = std::stod(value.substr(6));
  return true;
}

// A header or footer without the font codes the embedded application keeps from the file
// ("&\"DejaVu Sans,Book\"&10Title" -> "Title"): the office gives only the text.
std::string WithoutFontCodes(std::string value) {
  // Font names go first, while their quotes still mark where they end. The input is described
  // text, so a quote appears as a backslash and a quote, and the three characters searched for are
  // the ampersand and those two. In the example above this pass leaves "&10Title" and the next one
  // "Title".
  for (;;) {
    size_t at = value.find("&\\\"");
    if (at == std::string::npos) break;
    size_t end = value.find("\\\"", at + 3);
    // A font code that is never closed stays in the text, and ends the loop, which would otherwise
    // find the same place again for ever.
    if (end == std::string::npos) break;
    value.erase(at, end + 2 - at);
  }
  // Now the font sizes, an ampersand followed by digits. The run of digits is taken whole, and an
  // ampersand with no digit after it is kept: "&10&P" becomes "&P".
  for (size_t at = value.find('&'); at != std::string::npos; at = value.find('&', at)) {
    size_t digits = at + 1;
    while (digits < value.size() && std::isdigit(static_cast<unsigned char>(value[digits]))) ++digits;
    // After an erase the following text has moved up to at, so the search goes on from the same
    // place. Without one, at must step past the ampersand or it would be found again.
    if (digits > at + 1) value.erase(at, digits - at); else ++at;
  }
  return value;
}

// Whether a differing pair of lines is one of the listed differences.
bool Deliberate(const std::string& embedded, const std::string& office) {
  // The text before " = " says which cell or sheet and which member was read, for example "A1
  // Font.Size". Lines of two different reads are never excused, whatever their values.
  if (embedded.substr(0, embedded.find(" = ")) != office.substr(0, office.find(" = "))) return false;
  // Both values must be numbers for a tolerance to apply, so an error or "Nothing" on one side
  // still counts as a difference.
  for (const Tolerance& t : kTolerances) {
    double a = 0, b = 0;
    if (embedded.find(std::string(" ") + t.read + " = ") != std::string::npos &&
        NumberOf(ValueOf(embedded), &a) && NumberOf(ValueOf(office), &b) && std::abs(a - b) <= t.within) {
      return true;
    }
  }
  // The ends of the labels are enough here: "Header = " is found in "PageSetup.CenterHeader = "
  // and "Footer = " in "PageSetup.LeftFooter = ". Only the embedded value is stripped, and the
  // office must give exactly what remains.
  if ((embedded.find("Header = ") != std::string::npos || embedded.find("Footer = ") != std::string::npos) &&
      WithoutFontCodes(ValueOf(embedded)) == ValueOf(office)) {
    return true;
  }
  // The office reads a file's number formats into its own codes, without their locale.
  const std::string locale = "VT_BSTR \"[$-409]";
  // The prefix includes the opening quote, which is put back before comparing: "[$-409]0.00" in
  // the embedded application matches "0.00" in the office. A format whose codes are also
  // respelled, such as the date in kDifferences, does not match here and needs its own entry.
  if (embedded.find(" NumberFormat = ") != std::string::npos &&
      ValueOf(embedded).rfind(locale, 0) == 0 &&
      "VT_BSTR \"" + ValueOf(embedded).substr(locale.size()) == ValueOf(office)) {
    return true;
  }
  // What is left must be in the table. The label is located in the embedded line, and the office
  // line has to be identical up to the end of the " = ", so that one offset cuts the value out of
  // both.
  for (const Difference& d : kDifferences) {
    const std::string read = std::string(" ") + d.read + " = ";
    size_t at = embedded.find(read);
    if (at == std::string::npos || office.compare(0, at + read.size(), embedded, 0, at + read.size()) != 0) {
      continue;
    }
    if (embedded.substr(at + read.size()) == d.embedded && office.substr(at + read.size()) == d.office) {
      return true;
    }
  }
  return false;
}

// "A1 Font.Size = VT_R8 11" lines of every read of each sheet and of the cells A1:C6 of the
// first sheet.
std::vector<std::string> ReadCells(IDispatch* app, const std::string& file) {
  // The fixture is found by its Linux path, but the application is given the path in the module's
  // form, as the module itself would pass it.
  std::string linuxPath = DataDir() + "/workbooks/" + file;
  CComPtr<IDispatch> book =
      CallObj(Obj(app, "Workbooks"), "Open", {VARIANT::BstrGbk(LinuxToModulePath(linuxPath))});
  CComPtr<IDispatch> sheets = Obj(book, "Worksheets");
  std::vector<std::string> lines;
  // Converted first, so that GetI4 finds a VT_I4 whichever integer type the application counts in.
  const long count = Get(sheets, "Count").ChangeType(VT_I4).GetI4();
  for (long i = 1; i <= count; ++i) {
    CComPtr<IDispatch> each = CallObj(sheets, "Item", {VARIANT::I4(i)});
    // The label holds the sheet's number and not its name, so a name that differs shows up in the
    // Name line alone and the other lines still pair up.
    for (const Read& read : kSheetReads) {
      lines.push_back("sheet " + std::to_string(i) + " " + read.object + (*read.object ? "." : "") +
                      read.member + " = " + ReadOne(each, read));
    }
  }
  CComPtr<IDispatch> sheet = CallObj(sheets, "Item", {VARIANT::I4(1)});
  // Eighteen cells, column by column: A1 to A6, then B1 to B6, then C1 to C6. Empty cells are read
  // too, which compares the defaults of the two applications.
  for (char column = 'A'; column <= 'C'; ++column) {
    for (int row = 1; row <= 6; ++row) {
      // A char plus a string joins them as text: 'B' and "3" give "B3".
      const std::string address = column + std::to_string(row);
      CComPtr<IDispatch> cell = Obj(sheet, "Range", {S(address.c_str())});
      for (const Read& read : kReads) {
        lines.push_back(address + " " + read.object + (*read.object ? "." : "") + read.member +
                        " = " + ReadOne(cell, read));
      }
      // The number of lines from here on depends on the file. If the applications disagree on the
      // count of links, the two lists differ in length, and the caller stops before comparing
      // lines that no longer belong together.
      CComPtr<IDispatch> links = Obj(cell, "Hyperlinks");
      const long linkCount = Get(links, "Count").ChangeType(VT_I4).GetI4();
      lines.push_back(address + " Hyperlinks.Count = " + std::to_string(linkCount));
      for (long i = 1; i <= linkCount; ++i) {
        CComPtr<IDispatch> link = CallObj(links, "Item", {VARIANT::I4(i)});
        for (const char* member : {"Address", "SubAddress", "TextToDisplay"}) {
          lines.push_back(address + " Hyperlinks(" + std::to_string(i) + ")." + member + " = " +
                          ReadOne(link, {"", member}));
        }
      }
      // Borders takes an argument, which a Read cannot express, so it is called here and only
      // LineStyle goes through ReadOne. An error from LineStyle becomes text, but one from Borders
      // itself leaves ReadCells as an exception.
      lines.push_back(address + " Borders(9).LineStyle = " +
                      ReadOne(CallObj(cell, "Borders", {VARIANT::I4(9)}), {"", "LineStyle"}));
    }
  }
  // False closes the workbook without saving. The office instance is shared between tests, so a
  // workbook left open would still be there for the next one.
  Call(book, "Close", {VARIANT::Bool(false)});
  return lines;
}

TEST(BackendFiles, FixtureWorkbooksReadAlikeInBothSpreadsheets) {
  // The office is asked for first, so that a machine without it skips the test before an embedded
  // application is created. The pointer is borrowed: the tests here quit the embedded application
  // they create, never the office.
  IDispatch* office = SharedOffice();
  if (office == nullptr) GTEST_SKIP() << OfficeUnavailableReason();
  CComPtr<IDispatch> embedded;
  ASSERT_EQ(CreateSpreadsheet(Backend::kEmbedded, &embedded), S_OK);
  // BACKEND_FILES=a.xlsx,b.xlsx reads other fixtures instead, to look into one.
  const char* files = std::getenv("BACKEND_FILES");
  std::vector<std::string> names;
  if (files != nullptr) {
    std::string all = files;
    // Splits at the commas. For "a.xlsx,b.xlsx" the first comma is at 6, the second name starts at
    // 7 and runs to the end at 13, and at becomes 14, which ends the loop. A variable set but
    // empty gives no names, and so no file is read.
    for (size_t at = 0; at < all.size();) {
      size_t comma = all.find(',', at);
      if (comma == std::string::npos) comma = all.size();
      names.push_back(all.substr(at, comma - at));
      at = comma + 1;
    }
  } else {
    // One fixture per kind of fact; every fixture reads alike (BACKEND_FILES to check more).
    names = {"base.xlsx",         "font_size.xlsx",     "fill_colour.xlsx", "formula.xlsx",
             "hide_row.xlsx",     "align_h.xlsx",       "column_width.xlsx", "comment_text.xlsx",
             "number_format.xlsx", "page_fit.xlsx",     "page_margins.xlsx", "hyperlink_address.xlsx"};
  }
  for (const std::string& name : names) {
    const char* file = name.c_str();
    SCOPED_TRACE(file);
    std::vector<std::string> expected = ReadCells(embedded, file);
    std::vector<std::string> got = ReadCells(office, file);
    // The loop below pairs lines by index, which means nothing once the lengths differ, so this
    // must stop the test and not merely record a failure.
    ASSERT_EQ(got.size(), expected.size());
    int shown = 0;
    // After 40 failures the rest of the file is passed over, so that one systematic difference
    // does not flood the output. The count starts afresh for each file.
    for (size_t i = 0; i < got.size() && shown < 40; ++i) {
      if (got[i] != expected[i] && !Deliberate(expected[i], got[i])) {
        ADD_FAILURE() << "embedded: " << expected[i] << "\nlibreoffice: " << got[i];
        ++shown;
      }
    }
  }
  Call(embedded, "Quit");
}

// The hyperlinks of a cell: "Count = N" and the members of each.
std::vector<std::string> ReadLinks(IDispatch* app, const std::string& file, const char* address) {
  std::string linuxPath = DataDir() + "/workbooks/" + file;
  CComPtr<IDispatch> book =
      CallObj(Obj(app, "Workbooks"), "Open", {VARIANT::BstrGbk(LinuxToModulePath(linuxPath))});
  CComPtr<IDispatch> sheet = CallObj(Obj(book, "Worksheets"), "Item", {VARIANT::I4(1)});
  CComPtr<IDispatch> links = Obj(Obj(sheet, "Range", {S(address)}), "Hyperlinks");
  const long count = Get(links, "Count").ChangeType(VT_I4).GetI4();
  // The count comes first because the test looks at the front line to see that there was a link at
  // all.
  std::vector<std::string> lines{"Count = " + std::to_string(count)};
  for (long i = 1; i <= count; ++i) {
    CComPtr<IDispatch> link = CallObj(links, "Item", {VARIANT::I4(i)});
    for (const char* member : {"Address", "SubAddress", "TextToDisplay"}) {
      lines.push_back(std::string(member) + " = " + ReadOne(link, {"", member}));
    }
  }
  Call(book, "Close", {VARIANT::Bool(false)});
  return lines;
}

TEST(BackendFiles, AFilesHyperlinksReadAlikeInBothSpreadsheets) {
  IDispatch* office = SharedOffice();
  if (office == nullptr) GTEST_SKIP() << OfficeUnavailableReason();
  CComPtr<IDispatch> embedded;
  ASSERT_EQ(CreateSpreadsheet(Backend::kEmbedded, &embedded), S_OK);
  for (const char* file : {"base.xlsx", "hyperlink_address.xlsx"}) {
    SCOPED_TRACE(file);
    // B15 lies outside the A1:C6 block that ReadCells covers, so these links are compared only
    // here.
    std::vector<std::string> expected = ReadLinks(embedded, file, "B15");
    // The lists are compared whole, without Deliberate(): no difference is accepted for links.
    EXPECT_EQ(ReadLinks(office, file, "B15"), expected);
    // Two empty lists of links would also be equal. This makes sure that the fixture has a link
    // and that it was read.
    EXPECT_NE(expected.front(), "Count = 0");
  }
  Call(embedded, "Quit");
}

// Characters raised and lowered in a file: all of a cell, some of it, none.
TEST(BackendFiles, AFilesSuperscriptsAndSubscriptsReadAlike) {
  IDispatch* office = SharedOffice();
  if (office == nullptr) GTEST_SKIP() << OfficeUnavailableReason();
  CComPtr<IDispatch> embedded;
  ASSERT_EQ(CreateSpreadsheet(Backend::kEmbedded, &embedded), S_OK);
  auto read = [](IDispatch* app) {
    const std::string path = DataDir() + "/workbooks/base.xlsx";
    CComPtr<IDispatch> book = CallObj(Obj(app, "Workbooks"), "Open", {VARIANT::BstrGbk(LinuxToModulePath(path))});
    CComPtr<IDispatch> sheet = CallObj(Obj(book, "Worksheets"), "Item", {VARIANT::I4(1)});
    std::vector<std::string> lines;
    // Single cells first, then ranges over several of them, where the font of the range has to
    // answer for cells that may not agree, and last a cell from elsewhere on the sheet.
    for (const char* address : {"G10", "G11", "G12", "G13", "G10:G12", "G12:G13", "B3"}) {
      for (const char* member : {"Superscript", "Subscript"}) {
        lines.push_back(std::string(address) + " " + member + " = " +
                        ReadOne(Obj(sheet, "Range", {S(address)}), {"Font", member}));
      }
    }
    Call(book, "Close", {VARIANT::Bool(false)});
    return lines;
  };
  const std::vector<std::string> expected = read(embedded);
  EXPECT_EQ(read(office), expected);
  // Equality alone would also hold if both applications raised the same error or saw no raised
  // characters, so one known value is checked outright.
  EXPECT_NE(std::find(expected.begin(), expected.end(), "G12 Superscript = VT_BOOL true"), expected.end());
  Call(embedded, "Quit");
}

// What the module reads of a workbook's charts: the chart sheets, and of every worksheet's
// chart objects their name, the chart's type, orientation and title and each series'
// name and formulas; then the same after the orientation is switched (as grading switches a
// model answer's chart) and after the type is made a line chart.
std::vector<std::string> ReadCharts(IDispatch* app, const std::string& file, bool switchOrientation) {
  std::string linuxPath = DataDir() + "/workbooks/" + file;
  CComPtr<IDispatch> book =
      CallObj(Obj(app, "Workbooks"), "Open", {VARIANT::BstrGbk(LinuxToModulePath(linuxPath))});
  std::vector<std::string> lines{"Charts.Count = " + ReadOne(book, {"Charts", "Count"})};
  CComPtr<IDispatch> sheets = Obj(book, "Worksheets");
  const long count = Get(sheets, "Count").ChangeType(VT_I4).GetI4();
  for (long i = 1; i <= count; ++i) {
    CComPtr<IDispatch> sheet = CallObj(sheets, "Item", {VARIANT::I4(i)});
    const std::string where = "sheet " + std::to_string(i) + " ";
    // Called without an argument, ChartObjects gives the collection; with an index, as in the
    // tests further down, it gives one chart object.
    CComPtr<IDispatch> objects = CallObj(sheet, "ChartObjects");
    const long charts = Get(objects, "Count").ChangeType(VT_I4).GetI4();
    lines.push_back(where + "ChartObjects.Count = " + std::to_string(charts));
    for (long c = 1; c <= charts; ++c) {
      CComPtr<IDispatch> object = CallObj(objects, "Item", {VARIANT::I4(c)});
      const std::string name = Get(object, "Name").GetBstrUtf8();
      lines.push_back(where + "Name = " + name);
      // Looks the chart up by the name it has just reported. The lookup itself may raise an error,
      // outside ReadOne, so it is caught here. Only the code is kept, and kChartDifferences
      // matches on that text.
      std::string byName;
      try {
        byName = Describe(Get(CallObj(objects, "Item", {VARIANT::BstrUtf8(name)}), "Name"));
      } catch (const CDispatchException& e) {
        byName = "error " + std::string(HResultName(e.GetHResult()));
      }
      lines.push_back(where + "Item(Name).Name = " + byName);
      CComPtr<IDispatch> chart = Obj(object, "Chart");
      // Reads the chart as it is at the moment of the call. It runs up to three times on the same
      // chart, and when marks the lines of each pass: "", "switched " or "as line ".
      auto readChart = [&](const std::string& when) {
        for (const char* member : {"ChartType", "PlotBy", "HasTitle", "Name"}) {
          lines.push_back(where + when + member + " = " + ReadOne(chart, {"", member}));
        }
        CComPtr<IDispatch> series = CallObj(chart, "SeriesCollection");
        const long n = Get(series, "Count").ChangeType(VT_I4).GetI4();
        lines.push_back(where + when + "SeriesCollection.Count = " + std::to_string(n));
        for (long k = 1; k <= n; ++k) {
          CComPtr<IDispatch> one = CallObj(chart, "SeriesCollection", {VARIANT::I4(k)});
          for (const char* member : {"Name", "Formula", "FormulaR1C1"}) {
            lines.push_back(where + when + "Series(" + std::to_string(k) + ")." + member + " = " +
                            ReadOne(one, {"", member}));
          }
        }
      };
      readChart("");
      // Charts whose orientation cannot be switched in both applications are read once, as loaded.
      // An error from the Put below would not be caught here and would end the whole read.
      if (!switchOrientation) continue;
      const long by = Get(chart, "PlotBy").ChangeType(VT_I4).GetI4();
      // Turns 1 into 2 and anything else into 1, so the chart really changes, whichever way the
      // file has it.
      om_test::Put(chart, "PlotBy", VARIANT::I4(by == 1 ? 2 : 1));
      readChart("switched ");
      // The orientation is not switched back first: the last pass reads a line chart with the
      // switched series. The changes go no further than the open workbook, which is closed without
      // saving.
      om_test::Put(chart, "ChartType", VARIANT::I4(4));
      readChart("as line ");
    }
  }
  Call(book, "Close", {VARIANT::Bool(false)});
  return lines;
}

// The chart reads that deliberately differ: those of a file (any file when null) whose
// embedded line holds part.
struct ChartDifference {
  const char* file;
  // Searched for anywhere in the embedded line, so "Series(2)." covers the name and both formulas
  // of that series in all three passes, "switched Series(2)." and "as line Series(2)." included.
  const char* part;
  const char* why;
};

const ChartDifference kChartDifferences[] = {
    {"charts/series_literals.xlsx", "Series(2).",
     "the office drops a series' literal name and values (c:tx/c:v, c:numLit) when it loads a "
     "file: the series is there, empty"},
    {nullptr, "Item(Name).Name = error DISP_E_BADINDEX",
     "the embedded application finds by name only a chart the file names; the office also finds "
     "an unnamed chart by the name ChartObject.Name reports for it (\"Chart 1\")"},
};

// Unlike Deliberate(), this looks at the embedded line alone: for a listed read the office may
// give any value.
bool DeliberateInChart(const std::string& file, const std::string& embedded) {
  for (const ChartDifference& d : kChartDifferences) {
    // The null test has to come first, since a std::string must not be compared with a null
    // pointer.
    if ((d.file == nullptr || file == d.file) && embedded.find(d.part) != std::string::npos) return true;
  }
  return false;
}

TEST(BackendFiles, ChartsReadAlikeInBothSpreadsheets) {
  IDispatch* office = SharedOffice();
  if (office == nullptr) GTEST_SKIP() << OfficeUnavailableReason();
  CComPtr<IDispatch> embedded;
  ASSERT_EQ(CreateSpreadsheet(Backend::kEmbedded, &embedded), S_OK);
  struct File {
    const char* name;
    bool switchOrientation;  // see ASwitchTheOfficeCannotMakeLeavesTheChartAsItWas
  };
  // The names are relative to the workbooks directory, and the same string is matched against
  // kChartDifferences, so a file renamed here must be renamed there too.
  for (const File& file : std::initializer_list<File>{
           {"chart_type.xlsx", true}, {"chart_plotby.xlsx", true}, {"chart_to_sheet.xlsx", true},
           {"base.xlsx", true}, {"charts/line_markers.xlsx", true},
           {"charts/scatter_lines.xlsx", false}, {"charts/scatter_markers.xlsx", false},
           {"charts/refs_spelled.xlsx", true}, {"charts/series_literals.xlsx", true}}) {
    SCOPED_TRACE(file.name);
    std::vector<std::string> expected = ReadCharts(embedded, file.name, file.switchOrientation);
    std::vector<std::string> got = ReadCharts(office, file.name, file.switchOrientation);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i] != expected[i] && !DeliberateInChart(file.name, expected[i])) {
        ADD_FAILURE() << "embedded: " << expected[i] << "\nlibreoffice: " << got[i];
      }
    }
  }
  Call(embedded, "Quit");
}

// A scatter chart whose X values lie apart from its Y values: the embedded application makes
// series of the whole block by rows, the office would empty the chart. The office's chart
// refuses the switch with the application's error and keeps its series.
TEST(BackendFiles, ASwitchTheOfficeCannotMakeLeavesTheChartAsItWas) {
  IDispatch* office = SharedOffice();
  if (office == nullptr) GTEST_SKIP() << OfficeUnavailableReason();
  const std::string path = DataDir() + "/workbooks/charts/scatter_lines.xlsx";
  CComPtr<IDispatch> book = CallObj(Obj(office, "Workbooks"), "Open", {VARIANT::BstrGbk(LinuxToModulePath(path))});
  CComPtr<IDispatch> data = CallObj(Obj(book, "Worksheets"), "Item", {S("Data")});
  CComPtr<IDispatch> chart = Obj(CallObj(data, "ChartObjects", {VARIANT::I4(1)}), "Chart");
  try {
    om_test::Put(chart, "PlotBy", VARIANT::I4(1));
    ADD_FAILURE() << "no error";
  } catch (const CDispatchException& e) {
    EXPECT_EQ(e.GetHResult(), MakeHResult(0x800A03EC)) << e.ToString();
  }
  // The refused switch must leave nothing half done: the orientation, the number of series and the
  // ranges are all as loaded. In the formula the X values are in column D and the Y values in
  // column C, under the name in C1.
  EXPECT_EQ(Describe(Get(chart, "PlotBy")), "VT_I4 2");
  EXPECT_EQ(Describe(Get(CallObj(chart, "SeriesCollection"), "Count")), "VT_I4 2");
  EXPECT_EQ(Describe(Get(CallObj(chart, "SeriesCollection", {VARIANT::I4(2)}), "Formula")),
            "VT_BSTR \"=SERIES(Data!$C$1,Data!$D$2:$D$5,Data!$C$2:$C$5,2)\"");
  Call(book, "Close", {VARIANT::Bool(false)});
}

// Closes the workbook that book holds, which must therefore be an open one, and puts the newly
// opened one in its place. The caller then has that one to close. Returns the first chart of the
// sheet "Data".
CComPtr<IDispatch> OpenedDataChart(IDispatch* app, CComPtr<IDispatch>* book, const char* file) {
  const std::string path = DataDir() + "/workbooks/" + file;
  Call(*book, "Close", {VARIANT::Bool(false)});
  *book = CallObj(Obj(app, "Workbooks"), "Open", {VARIANT::BstrGbk(LinuxToModulePath(path))});
  CComPtr<IDispatch> data = CallObj(Obj(*book, "Worksheets"), "Item", {S("Data")});
  return Obj(CallObj(data, "ChartObjects", {VARIANT::I4(1)}), "Chart");
}

// A chart made each type reads back as that type.
TEST_P(BothBackends, AChartTypeSetReadsBack) {
  CComPtr<IDispatch> chart = OpenedDataChart(app_, &book_, "chart_type.xlsx");
  // One chart goes through the whole list, so each type is set on what the previous one left
  // behind. 51 stands at both ends, to check that the chart also finds its way back to it.
  for (long type : {51L, 52L, 53L, 57L, 58L, 59L, 54L, 4L, 63L, 64L, 65L, 66L, 67L, 5L, -4102L, -4120L,
                    1L, 76L, 77L, -4169L, 74L, 75L, 72L, 73L, -4151L, 81L, 82L, 15L, 51L}) {
    SCOPED_TRACE(type);
    om_test::Put(chart, "ChartType", VARIANT::I4(type));
    EXPECT_EQ(Describe(Get(chart, "ChartType")), "VT_I4 " + std::to_string(type));
  }
  try {
    // A number that is no chart type must be refused with the application's error, not accepted or
    // ignored.
    om_test::Put(chart, "ChartType", VARIANT::I4(12345));
    ADD_FAILURE() << "no error";
  } catch (const CDispatchException& e) {
    EXPECT_EQ(e.GetHResult(), MakeHResult(0x800A03EC)) << e.ToString();
  }
}

// The title's text, the legend and a series' values, which only the office's Chart has among
// the two.
TEST(BackendFiles, AChartsTitleAndLegend) {
  IDispatch* office = SharedOffice();
  if (office == nullptr) GTEST_SKIP() << OfficeUnavailableReason();
  // A blank workbook, added only because OpenedDataChart closes the one it is given.
  CComPtr<IDispatch> book = CallObj(Obj(office, "Workbooks"), "Add");
  CComPtr<IDispatch> chart = OpenedDataChart(office, &book, "chart_type.xlsx");
  EXPECT_EQ(Describe(Get(Obj(chart, "ChartTitle"), "Text")), "VT_BSTR \"销售图\"");
  EXPECT_EQ(Describe(Get(chart, "HasLegend")), "VT_BOOL false");
  EXPECT_EQ(Describe(Get(CallObj(chart, "SeriesCollection", {VARIANT::I4(1)}), "Values")),
            "VT_ARRAY [VT_R8 120, VT_R8 80, VT_R8 150, VT_R8 60]");
  om_test::Put(chart, "HasLegend", VARIANT::Bool(true));
  EXPECT_EQ(Describe(Get(chart, "HasLegend")), "VT_BOOL true");
  // Without a title there is no ChartTitle object to give: asking for it raises an error and does
  // not return Nothing.
  om_test::Put(chart, "HasTitle", VARIANT::Bool(false));
  EXPECT_THROW(Get(chart, "ChartTitle"), CDispatchException);
  Call(book, "Close", {VARIANT::Bool(false)});
}

// Items that are not there raise a bad index, as the embedded application raises it.
TEST_P(BothBackends, ChartItemsThatAreNotThereRaiseABadIndex) {
  CComPtr<IDispatch> chart = OpenedDataChart(app_, &book_, "chart_type.xlsx");
  // Taken after OpenedDataChart, which replaces book_: a sheet fetched earlier would belong to the
  // workbook it closed.
  CComPtr<IDispatch> data = CallObj(Obj(book_, "Worksheets"), "Item", {S("Data")});
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  // Each action runs only in the loop below, through references to the locals and the fixture.
  // Chart objects are tried both by an index given to ChartObjects and by a name given to Item, as
  // the two are separate ways into the collection.
  const Case cases[] = {
      {"a chart object past the last", [&] { Call(data, "ChartObjects", {VARIANT::I4(2)}); }},
      {"a chart object of no such name", [&] { Call(Obj(data, "ChartObjects"), "Item", {S("Chart 9")}); }},
      {"a chart sheet", [&] { Call(Obj(book_, "Charts"), "Item", {VARIANT::I4(1)}); }},
      {"a series past the last", [&] { Call(chart, "SeriesCollection", {VARIANT::I4(3)}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.act();
      ADD_FAILURE() << "no error";
    } catch (const CDispatchException& e) {
      EXPECT_EQ(e.GetHResult(), DISP_E_BADINDEX) << e.ToString();
    }
  }
}

}  // namespace
}  // namespace backend_test
