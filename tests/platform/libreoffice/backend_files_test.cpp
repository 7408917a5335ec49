// Workbook files the grading fixtures use, opened in both spreadsheets and read cell by cell as
// the module reads them: every property must read the same in both, but for the deliberate
// differences listed with their reasons.
#include <cctype>
#include <cmath>
#include <cstdlib>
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

std::string DataDir() {
  const char* dir = std::getenv("TABRIX_TEST_DATA");
  return dir != nullptr ? dir : TABRIX_TEST_DATA_DIR;
}

// What the module reads of a cell: a path of members from the cell's Range, the last one read.
struct Read {
  const char* object;  // "" for the range itself, else a member giving an object ("Font")
  const char* member;
};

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
};

std::string ReadOne(IDispatch* from, const Read& read) {
  try {
    IDispatch* target = from;
    CComPtr<IDispatch> part;
    if (*read.object) target = part = Obj(from, read.object);
    if (target == nullptr) return "Nothing";
    return Describe(Get(target, read.member));
  } catch (const CDispatchException& e) {
    return "error " + std::string(HResultName(e.GetHResult())) + " " + e.what();
  }
}

struct Difference {
  const char* read;       // "Formula"
  const char* embedded;   // Describe() of the embedded application's value
  const char* office;     // and of LibreOffice's
  const char* why;
};

const Difference kDifferences[] = {
    {"NumberFormat", "VT_BSTR \"[$-409]yyyy\\\\-mm\\\\-dd\"", "VT_BSTR \"YYYY-MM-DD\"",
     "the office's own date codes"},
    {"NumberFormat", "VT_BSTR \"\\\"TRUE\\\";\\\"TRUE\\\";\\\"FALSE\\\"\"", "VT_BSTR \"BOOLEAN\"",
     "the office's own code for truth values"},
    {"Formula", "VT_BSTR \"TRUE\"", "VT_BSTR \"=TRUE()\"",
     "the office loads a truth value of a file as the formula =TRUE(), which its automation "
     "objects cannot tell from one typed"},
};

// Reads whose numbers the office keeps in other units, so that they read back a little off.
struct Tolerance {
  const char* read;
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
bool NumberOf(const std::string& value, double* number) {
  if (value.rfind("VT_R8 ", 0) != 0) return false;
  *number = std::stod(value.substr(6));
  return true;
}

// A header or footer without the font codes the embedded application keeps from the file
// ("&\"DejaVu Sans,Book\"&10Title" -> "Title"): the office gives only the text.
std::string WithoutFontCodes(std::string value) {
  for (;;) {
    size_t at = value.find("&\\\"");
    if (at == std::string::npos) break;
    size_t end = value.find("\\\"", at + 3);
    if (end == std::string::npos) break;
    value.erase(at, end + 2 - at);
  }
  for (size_t at = value.find('&'); at != std::string::npos; at = value.find('&', at)) {
    size_t digits = at + 1;
    while (digits < value.size() && std::isdigit(static_cast<unsigned char>(value[digits]))) ++digits;
    if (digits > at + 1) value.erase(at, digits - at); else ++at;
  }
  return value;
}

// Whether a differing pair of lines is one of the listed differences.
bool Deliberate(const std::string& embedded, const std::string& office) {
  if (embedded.substr(0, embedded.find(" = ")) != office.substr(0, office.find(" = "))) return false;
  for (const Tolerance& t : kTolerances) {
    double a = 0, b = 0;
    if (embedded.find(std::string(" ") + t.read + " = ") != std::string::npos &&
        NumberOf(ValueOf(embedded), &a) && NumberOf(ValueOf(office), &b) && std::abs(a - b) <= t.within) {
      return true;
    }
  }
  if ((embedded.find("Header = ") != std::string::npos || embedded.find("Footer = ") != std::string::npos) &&
      WithoutFontCodes(ValueOf(embedded)) == ValueOf(office)) {
    return true;
  }
  // The office reads a file's number formats into its own codes, without their locale.
  const std::string locale = "VT_BSTR \"[$-409]";
  if (embedded.find(" NumberFormat = ") != std::string::npos &&
      ValueOf(embedded).rfind(locale, 0) == 0 &&
      "VT_BSTR \"" + ValueOf(embedded).substr(locale.size()) == ValueOf(office)) {
    return true;
  }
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
  std::string linuxPath = DataDir() + "/workbooks/" + file;
  CComPtr<IDispatch> book =
      CallObj(Obj(app, "Workbooks"), "Open", {VARIANT::BstrGbk(LinuxToModulePath(linuxPath))});
  CComPtr<IDispatch> sheets = Obj(book, "Worksheets");
  std::vector<std::string> lines;
  const long count = Get(sheets, "Count").ChangeType(VT_I4).GetI4();
  for (long i = 1; i <= count; ++i) {
    CComPtr<IDispatch> each = CallObj(sheets, "Item", {VARIANT::I4(i)});
    for (const Read& read : kSheetReads) {
      lines.push_back("sheet " + std::to_string(i) + " " + read.object + (*read.object ? "." : "") +
                      read.member + " = " + ReadOne(each, read));
    }
  }
  CComPtr<IDispatch> sheet = CallObj(sheets, "Item", {VARIANT::I4(1)});
  for (char column = 'A'; column <= 'C'; ++column) {
    for (int row = 1; row <= 6; ++row) {
      const std::string address = column + std::to_string(row);
      CComPtr<IDispatch> cell = Obj(sheet, "Range", {S(address.c_str())});
      for (const Read& read : kReads) {
        lines.push_back(address + " " + read.object + (*read.object ? "." : "") + read.member +
                        " = " + ReadOne(cell, read));
      }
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
      lines.push_back(address + " Borders(9).LineStyle = " +
                      ReadOne(CallObj(cell, "Borders", {VARIANT::I4(9)}), {"", "LineStyle"}));
    }
  }
  Call(book, "Close", {VARIANT::Bool(false)});
  return lines;
}

TEST(BackendFiles, FixtureWorkbooksReadAlikeInBothSpreadsheets) {
  IDispatch* office = SharedOffice();
  if (office == nullptr) GTEST_SKIP() << OfficeUnavailableReason();
  CComPtr<IDispatch> embedded;
  ASSERT_EQ(CreateSpreadsheet(Backend::kEmbedded, &embedded), S_OK);
  // BACKEND_FILES=a.xlsx,b.xlsx reads other fixtures instead, to look into one.
  const char* files = std::getenv("BACKEND_FILES");
  std::vector<std::string> names;
  if (files != nullptr) {
    std::string all = files;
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
    ASSERT_EQ(got.size(), expected.size());
    int shown = 0;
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
    std::vector<std::string> expected = ReadLinks(embedded, file, "B15");
    EXPECT_EQ(ReadLinks(office, file, "B15"), expected);
    EXPECT_NE(expected.front(), "Count = 0");
  }
  Call(embedded, "Quit");
}

}  // namespace
}  // namespace backend_test
