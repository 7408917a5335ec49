// Workbook files the grading fixtures use, opened in both spreadsheets and read cell by cell as
// the module reads them: every property must read the same in both, but for the deliberate
// differences listed with their reasons.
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
    {"EntireColumn", "Hidden"},
};

struct Difference {
  const char* read;       // "Formula"
  const char* embedded;   // Describe() of the embedded application's value
  const char* office;     // and of LibreOffice's
  const char* why;
};

const Difference kDifferences[] = {
    {"NumberFormat", "VT_BSTR \"[$-409]0.00\"", "VT_BSTR \"0.00\"",
     "the office reads a file's number formats into its own codes, dropping the locale"},
    {"NumberFormat", "VT_BSTR \"[$-409]yyyy\\\\-mm\\\\-dd\"", "VT_BSTR \"YYYY-MM-DD\"",
     "the office's own date codes"},
    {"NumberFormat", "VT_BSTR \"\\\"TRUE\\\";\\\"TRUE\\\";\\\"FALSE\\\"\"", "VT_BSTR \"BOOLEAN\"",
     "the office's own code for truth values"},
    {"Formula", "VT_BSTR \"TRUE\"", "VT_BSTR \"=TRUE()\"",
     "the office loads a truth value of a file as the formula =TRUE(), which its automation "
     "objects cannot tell from one typed"},
};

// Whether a differing pair of lines is one of the listed differences.
bool Deliberate(const std::string& embedded, const std::string& office) {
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

// "A1 Font.Size = VT_R8 11" lines of every read of the cells A1:D10 of the first sheet.
std::vector<std::string> ReadCells(IDispatch* app, const std::string& file) {
  std::string linuxPath = DataDir() + "/workbooks/" + file;
  CComPtr<IDispatch> book =
      CallObj(Obj(app, "Workbooks"), "Open", {VARIANT::BstrGbk(LinuxToModulePath(linuxPath))});
  CComPtr<IDispatch> sheet = CallObj(Obj(book, "Worksheets"), "Item", {VARIANT::I4(1)});
  std::vector<std::string> lines;
  for (char column = 'A'; column <= 'D'; ++column) {
    for (int row = 1; row <= 10; ++row) {
      const std::string address = column + std::to_string(row);
      CComPtr<IDispatch> cell = Obj(sheet, "Range", {S(address.c_str())});
      for (const Read& read : kReads) {
        std::string line = address + " " + read.object + (*read.object ? "." : "") + read.member + " = ";
        try {
          IDispatch* target = cell;
          CComPtr<IDispatch> part;
          if (*read.object) target = part = Obj(cell, read.object);
          line += Describe(Get(target, read.member));
        } catch (const CDispatchException& e) {
          line += "error " + std::string(HResultName(e.GetHResult()));
        }
        lines.push_back(line);
      }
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
  for (const char* file :
       {"base.xlsx", "font_size.xlsx", "fill_colour.xlsx", "formula.xlsx", "hide_row.xlsx"}) {
    SCOPED_TRACE(file);
    std::vector<std::string> expected = ReadCells(embedded, file);
    std::vector<std::string> got = ReadCells(office, file);
    ASSERT_EQ(got.size(), expected.size());
    int shown = 0;
    for (size_t i = 0; i < got.size() && shown < 20; ++i) {
      if (got[i] != expected[i] && !Deliberate(expected[i], got[i])) {
        ADD_FAILURE() << "embedded: " << expected[i] << "\nlibreoffice: " << got[i];
        ++shown;
      }
    }
  }
  Call(embedded, "Quit");
}

}  // namespace
}  // namespace backend_test
