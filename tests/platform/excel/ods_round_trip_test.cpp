// OpenDocument spreadsheets written by the writer: each fixture read, written (package and flat
// form) and read again holds the same model; and what LibreOffice reads from a file we wrote
// is what it reads from the fixture it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "excel_test_support.h"
#include "line_sets.h"
#include "platform/excel/model/model_dump.h"
#include "platform/excel/ods/ods_reader.h"
#include "platform/excel/ods/ods_writer.h"
#include "platform/excel/xlsx/workbook_file.h"

namespace tabrix::excel {
namespace {

std::string OdsDir() { return testing::DataDir() + "/workbooks/ods"; }

// The list comes from the directory, so a new .ods fixture is tested without a change here. It is
// sorted because directory_iterator gives no particular order, and failures should appear in the
// same order on each run.
std::vector<std::string> OdsFixtures() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(OdsDir())) {
    if (entry.path().extension() == ".ods") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The dump with each format index replaced by the format itself, since a reader numbers the
// formats in the order it meets them and a writer may give them in another.
std::string DumpWithoutFormatIndices(const Workbook& book) {
  // Format lines are collected and dropped from the output, and later lines get the collected text
  // in place of the index. This works in one pass only because the dump lists a format before the
  // lines that use it; an index not yet collected stays a number.
  std::map<std::string, std::string> formats;  // "3" -> its lines
  std::istringstream in(DumpWorkbook(book));
  std::string out, line, current;
  while (std::getline(in, line)) {
    if (line.starts_with("format ")) {
      // The index is the word after "format ", and the rest of the line, with its leading space,
      // is the start of the description. A line "format 3 0.00" stores " 0.00" under "3". A space
      // must follow the index, or the next substr throws.
      current = line.substr(7, line.find(' ', 7) - 7);
      formats[current] = line.substr(line.find(' ', 7));
      continue;
    }
    // Indented font, fill, borders and align lines directly below a format belong to it, so they
    // are joined to its description. Two formats that differ only in font then still differ in the
    // result.
    if (!current.empty() && line.starts_with("  ") && !line.starts_with("  \"") && formats.count(current) &&
        (line.starts_with("  font") || line.starts_with("  fill") || line.starts_with("  borders") ||
         line.starts_with("  align"))) {
      formats[current] += "|" + line;
      continue;
    }
    // The first line of another kind closes the format, so an indented line further down the dump
    // that begins with the same word is not added to it.
    current.clear();
    // Lines of the dump refer to a format in two spellings, and the first place of each in a line
    // is looked at.
    for (const char* key : {" s=", " style "}) {
      size_t at = line.find(key);
      if (at == std::string::npos) continue;
      size_t start = at + std::strlen(key), end = line.find(' ', start);
      std::string index = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
      // An index that no format line defined is left as it stands, so a dangling reference stays
      // visible in the comparison.
      if (formats.count(index)) line.replace(start, index.size(), "{" + formats[index] + "}");
    }
    out += line + "\n";
  }
  return out;
}

TEST(OdsRoundTrip, EveryFixtureReadsBackAsItWasRead) {
  auto names = OdsFixtures();
  // Guards against a wrong or empty data directory, with which the loop below would run over
  // nothing and pass.
  ASSERT_GE(names.size(), 30u);
  for (const std::string& name : names) {
    for (OpenDocumentForm form : {OpenDocumentForm::kPackage, OpenDocumentForm::kFlat}) {
      SCOPED_TRACE(name + (form == OpenDocumentForm::kFlat ? " flat" : " package"));
      // The model is read afresh for each form, so writing one form cannot influence the other.
      auto book = ReadOpenDocument(testing::ReadFileBytes(OdsDir() + "/" + name + ".ods"));
      std::string written = WriteOpenDocument(*book, form);
      auto again = ReadOpenDocument(written);
      testing::ExpectSameLines(DumpWithoutFormatIndices(*again), DumpWithoutFormatIndices(*book));
      // Writing the same model twice must give identical bytes, so nothing like the current time
      // may enter the file. The comparison sits inside EXPECT_TRUE so that a failure does not
      // print two whole files.
      EXPECT_TRUE(WriteOpenDocument(*book, form) == written) << "a model gives the same file each time";
    }
  }
}

// The facts LibreOffice reports of a workbook, as our xlsx reader reads its xlsx export: each
// cell's value, formula and format, sheets, sizes, merges, comments, hyperlinks and page setup.
std::string FactsOf(const Workbook& book) {
  // The stream keeps its default precision of six significant digits, so a difference beyond
  // those, for example from converting units, does not show up as a difference in facts.
  std::ostringstream out;
  for (size_t i = 0; i < book.SheetCount(); ++i) {
    const Sheet& s = book.SheetAt(i);
    out << "sheet " << s.Name() << " " << int(s.visibility) << "\n";
    for (const auto& [row, cells] : s.cells.Rows()) {
      for (const auto& [col, cell] : cells) {
        // The format is looked up and written out in full, because two exports may number equal
        // formats differently.
        const CellFormat& f = book.styles.At(cell.style);
        out << FormatCellRef({row, col}) << " " << int(cell.value.Kind()) << " " << cell.value.AsText() << " "
            << cell.value.AsNumber() << " =" << cell.Formula() << " " << f.numberFormat << " " << f.font.name << " "
            << f.font.size << f.font.bold << f.font.italic << f.font.strike << int(f.font.underline) << " "
            << f.font.colour.rgb << " fill " << int(f.fill.pattern) << " " << f.fill.foreground.rgb << " borders "
            << int(f.borders.left.style) << int(f.borders.right.style) << int(f.borders.top.style)
            << int(f.borders.bottom.style) << " align " << int(f.alignment.horizontal) << int(f.alignment.vertical)
            << f.alignment.indent << " " << f.alignment.rotation << f.alignment.wrap << f.alignment.shrink << "\n";
      }
    }
    // Columns that are neither hidden nor of a custom width are left out, as are such rows below,
    // since automatic sizes are no facts of the file.
    for (const auto& [col, info] : s.columns) {
      if (info.customWidth || info.hidden) out << "column " << col << " " << info.width << info.hidden << "\n";
    }
    for (const auto& [row, info] : s.rows) {
      if (info.customHeight || info.hidden) out << "row " << row << " " << info.height << info.hidden << "\n";
    }
    for (const Area& a : s.merges) out << "merge " << FormatArea(a) << "\n";
    for (const auto& [ref, c] : s.comments) out << "comment " << FormatCellRef(ref) << " " << c.text << "\n";
    for (const Hyperlink& h : s.hyperlinks) out << "link " << FormatArea(h.ref) << " " << h.target << "\n";
    for (const Chart& c : s.charts) {
      out << "chart " << int(c.kind) << int(c.barDirection) << int(c.grouping) << c.threeD << " " << c.title
          << " by " << int(c.plotBy) << "\n";
      // Series are numbered from one in their formulas, while k counts from zero.
      for (size_t k = 0; k < c.series.size(); ++k) out << "series " << SeriesFormula(c.series[k], int(k + 1)) << "\n";
    }
    const PageSetup& p = s.pageSetup;
    out << "page " << int(p.orientation) << " " << p.paperSize << " " << p.scale << " " << p.fitToPage << " "
        << p.fitToWidth << "x" << p.fitToHeight << " " << p.leftMargin << " " << p.rightMargin << " "
        << p.topMargin << " " << p.bottomMargin << " " << p.oddHeader << " | " << p.oddFooter << " "
        << p.gridLines << p.headings << p.centerHorizontally << p.centerVertically << "\n";
    // These need the workbook as well as the sheet, because the print area and titles are defined
    // names kept in the book under the sheet's id.
    out << "print area " << PrintArea(book, s) << " titles " << PrintTitleRows(book, s) << " "
        << PrintTitleColumns(book, s) << "\n";
  }
  return out.str();
}

// LibreOffice's xlsx export of a file, read by our reader; nullptr when the conversion fails.
std::unique_ptr<Workbook> ThroughLibreOffice(const std::string& path, const std::string& dir) {
  std::string command = "soffice -env:UserInstallation=file://" + dir + "/profile --headless --convert-to xlsx --outdir '" +
                        dir + "' '" + path + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return nullptr;
  std::string out = dir + "/" + std::filesystem::path(path).stem().string() + ".xlsx";
  // An exit status of zero does not prove that a file was written, so its existence is checked
  // too.
  if (!std::filesystem::exists(out)) return nullptr;
  return OpenWorkbookFile(out);
}

// Runs only where LibreOffice is installed (it is one of the test oracles); skipped elsewhere.
TEST(OdsRoundTrip, LibreOfficeReadsOurFilesAsItReadsTheFixtures) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "soffice is not installed";
  std::string dir = testing::MakeTempDir();
  // The export is named after the stem of its input, so base.ods gives base.xlsx for the fixture
  // and for our copy alike. A directory of their own keeps the fixtures' exports apart from ours.
  std::filesystem::create_directories(dir + "/fixture");
  std::vector<std::string> originals, ours;
  for (const char* name : {"base.ods", "wrap_merge.ods", "page_fit.fods", "hide_sheet.ods", "print_area.fods", "chart_type.ods",
                           "chart_plotby.fods"}) {
    std::string original = OdsDir() + "/" + name;
    std::string mine = dir + "/" + name;
    // Each fixture passes through our reader and our writer here, so a fact lost in either one
    // shows up as a difference below.
    SaveWorkbookFile(*OpenWorkbookFile(original), mine, WorkbookFormat::kOpenDocument);
    originals.push_back(original);
    ours.push_back(mine);
  }
  for (size_t i = 0; i < ours.size(); ++i) {
    SCOPED_TRACE(ours[i]);
    auto expected = ThroughLibreOffice(originals[i], dir + "/fixture");
    auto seen = ThroughLibreOffice(ours[i], dir);
    ASSERT_TRUE(expected && seen) << "LibreOffice could not convert the files";
    // Our reader takes part on both sides, so the comparison shows what LibreOffice saw in the two
    // files and not how our reader understands its export.
    testing::ExpectSameLines(FactsOf(*seen), FactsOf(*expected));
  }
  testing::RemoveTree(dir);
}

}  // namespace
}  // namespace tabrix::excel
