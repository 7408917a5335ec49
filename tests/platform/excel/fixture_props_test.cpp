// Every fixture workbook (made by a real spreadsheet application) reads with the facts that
// its props.json reports: values, formulas, number formats, fonts, fills, borders, alignment,
// widths, heights, hidden flags, sheet states, merges, comments, hyperlinks, page setup and
// charts. Where the oracle and the file legitimately disagree, DIFFERENCES.md says why.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "excel_test_support.h"
#include "fixture_truth.h"
#include "platform/excel/model/units.h"
#include "platform/excel/xlsx/tokens.h"
#include "platform/excel/xlsx/workbook_file.h"

namespace tabrix::excel {
namespace {

using nlohmann::json;

// LibreOffice's measure of one character of the default font in points (see DIFFERENCES.md).
constexpr double kCalcPointsPerCharacter = 7.0;

// Each fixture is opened through OpenWorkbookFile and compared with the part of its JSON facts
// that FileTruth picks for the format. FixtureChecker walks that JSON sheet by sheet and looks up
// the matching objects in the model, so the JSON decides what is compared. The small text
// functions before it bring both sides to one spelling where the two differ only in notation.
// SCOPED_TRACE adds fixture, sheet and cell to each message. An ASSERT leaves only the method it
// stands in, and the caller then goes on with its next check.
std::string Hex(uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", rgb);
  return text;
}

// An automatic colour has no number worth comparing, so rgb is ignored for it.
std::string ColourText(const Colour& c) { return c.automatic ? "auto" : Hex(c.rgb); }

// Number format codes compared without locale prefixes, escapes, quotes and case.
std::string NormalFormat(std::string code) {
  // Each pass removes one prefix, so the loop ends. For example "[$-409]d\-mmm" loses its first
  // seven characters and then the backslash, and comes out as "D-MMM".
  for (size_t pos; (pos = code.find("[$-")) != std::string::npos;) {
    size_t close = code.find(']', pos);
    // A prefix that is never closed would be found again on each pass, so the loop has to stop
    // here.
    if (close == std::string::npos) break;
    code.erase(pos, close - pos + 1);
  }
  std::string out;
  for (char c : code) {
    // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the cast.
    if (c != '\\' && c != '"') out += char(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// Makes an absolute reference relative in form: "$A$1:$E$20" becomes "A1:E20".
std::string Unquoted(std::string ref) {
  std::erase(ref, '$');
  return ref;
}

// LibreOffice quotes every non-ASCII sheet name in references; the file need not.
std::string WithoutQuotes(std::string ref) {
  // Apostrophes go wherever they stand, so both sides of a comparison must pass through here.
  std::erase(ref, '\'');
  return ref;
}

// Keeps references to the book and the JSON, so both must outlive the checker.
class FixtureChecker {
 public:
  FixtureChecker(const Workbook& book, const json& oracle) : book_(book), oracle_(oracle) {}

  void Check() {
    std::vector<std::string> names;
    for (size_t i = 0; i < book_.SheetCount(); ++i) names.push_back(book_.SheetAt(i).Name());
    // Compares the order of the sheets as well as their names; the loop below finds sheets by name
    // and would not notice a swap.
    EXPECT_EQ(names, oracle_["sheet_names"].get<std::vector<std::string>>());
    for (const json& s : oracle_["sheets"]) {
      const Sheet* sheet = book_.FindSheet(s["name"]);
      // A missing sheet ends the whole check, since the methods below need a sheet to read from.
      ASSERT_NE(sheet, nullptr) << s["name"];
      SCOPED_TRACE("sheet " + s["name"].get<std::string>());
      EXPECT_EQ(sheet->visibility == SheetVisibility::kVisible, s["visible"].get<bool>());
      CheckCells(*sheet, s["cells"]);
      CheckColumnsAndRows(*sheet, s);
      CheckSheetObjects(*sheet, s);
      CheckPage(*sheet, s["page"]);
      CheckCharts(*sheet, s["charts"]);
    }
  }

 private:
  void CheckCells(const Sheet& sheet, const json& cells) {
    // Goes by the addresses in the JSON; cells that only the book holds are not compared.
    for (const auto& [address, expected] : cells.items()) {
      SCOPED_TRACE("cell " + address);
      auto ref = ParseCellRef(address);
      ASSERT_TRUE(ref);
      const Cell* cell = sheet.cells.Find(*ref);
      Cell empty;
      // A cell absent from the model is checked as a default one, so the JSON may list blank cells
      // and still have their value and format compared.
      if (!cell) cell = &empty;
      CheckValue(*cell, expected);
      const CellFormat& format = book_.styles.At(cell->style);
      // BOOLEAN is LibreOffice's own format for logical values, so there is no matching code in
      // the workbook to compare.
      if (expected["number_format"]["code"] != "BOOLEAN") {
        EXPECT_EQ(NormalFormat(format.numberFormat), NormalFormat(expected["number_format"]["code"]));
      }
      CheckFont(*cell, format.font, expected["font"]);
      CheckFill(format.fill, expected["fill"]);
      CheckBorders(format.borders, expected["borders"]);
      CheckAlignment(format.alignment, expected["alignment"]);
    }
  }

  void CheckValue(const Cell& cell, const json& expected) {
    std::string kind = expected["kind"];
    const CellValue& v = cell.value;
    if (kind == "text") {
      EXPECT_EQ(v.Kind(), ValueKind::kString);
      EXPECT_EQ(v.AsText(), expected["value"].get<std::string>());
    } else if (kind == "number") {
      EXPECT_EQ(v.Kind(), ValueKind::kNumber);
      // The tolerance is absolute, so numbers much smaller than 1e-9 are in effect only checked to
      // be close to zero.
      EXPECT_NEAR(v.AsNumber(), expected["value"].get<double>(), 1e-9);
    } else if (kind == "bool") {
      EXPECT_EQ(v.Kind(), ValueKind::kBool);
      EXPECT_EQ(v.AsBool(), expected["value"].get<bool>());
    } else if (kind == "error") {
      EXPECT_EQ(v.Kind(), ValueKind::kError);
      EXPECT_EQ(v.AsText(), expected["value"].get<std::string>());
    } else if (kind == "unwritten") {
      // For this kind only the presence of a formula is checked, not its stored value.
      EXPECT_TRUE(cell.HasFormula());
    } else {
      // Any kind not named above has to be an empty cell.
      EXPECT_TRUE(v.IsEmpty());
    }
    if (expected.contains("formula_excel")) {
      std::string formula = expected["formula_excel"];
      // A typed TRUE reads back in LibreOffice as the formula =TRUE(); the file holds a constant.
      if (!cell.HasFormula() && (formula == "=TRUE()" || formula == "=FALSE()")) return;
      // The model keeps formulas without the leading equals sign, the JSON with it.
      EXPECT_EQ("=" + cell.Formula(), formula);
    } else {
      // With no formula in the JSON the cell must not have one either.
      EXPECT_EQ(cell.Formula(), "");
    }
  }

  void CheckFont(const Cell& cell, const Font& font, const json& expected) {
    EXPECT_EQ(font.name, expected["name"].get<std::string>());
    EXPECT_DOUBLE_EQ(font.size, expected["size_pt"].get<double>());
    EXPECT_EQ(font.bold, expected["bold"].get<bool>());
    EXPECT_EQ(font.italic, expected["italic"].get<bool>());
    EXPECT_EQ(font.strike, expected["strikeout"].get<bool>());
    EXPECT_EQ(UnderlineToken(font.underline), expected["underline"].get<std::string>());
    EXPECT_EQ(ColourText(font.colour), expected["colour"].get<std::string>());
    // The entry need not be a string; anything else counts as baseline.
    std::string escapement = expected["escapement"].is_string() ? expected["escapement"].get<std::string>() : "baseline";
    // With mixed text the cell's own font cannot tell, so at least one rich text run must be
    // raised or lowered. Runs without a font are passed over, and a cell without runs fails.
    if (escapement.starts_with("mixed")) {
      auto runs = cell.value.Runs();
      bool differs = std::any_of(runs.begin(), runs.end(), [](const RichRun& r) {
        return r.font && r.font->position != VerticalPosition::kBaseline;
      });
      EXPECT_TRUE(differs) << "rich text with super- or subscript runs expected";
    } else {
      VerticalPosition position = escapement == "superscript" ? VerticalPosition::kSuperscript
                                  : escapement == "subscript" ? VerticalPosition::kSubscript
                                                              : VerticalPosition::kBaseline;
      EXPECT_EQ(font.position, position);
    }
  }

  void CheckFill(const Fill& fill, const json& expected) {
    // A null colour means no fill; with a colour the fill must be solid, and a solid fill shows
    // its foreground colour.
    if (expected["colour"].is_null()) {
      EXPECT_EQ(fill.pattern, Pattern::kNone);
      return;
    }
    EXPECT_EQ(fill.pattern, Pattern::kSolid);
    EXPECT_EQ(ColourText(fill.foreground), expected["colour"].get<std::string>());
  }

  void CheckBorders(const Borders& borders, const json& expected) {
    // The name is both the key into the JSON and the trace text of a failure.
    const std::pair<const char*, const BorderEdge*> edges[] = {
        {"left", &borders.left}, {"right", &borders.right}, {"top", &borders.top}, {"bottom", &borders.bottom}};
    for (const auto& [name, edge] : edges) {
      SCOPED_TRACE(name);
      const json& e = expected[name];
      if (e.is_null()) {
        EXPECT_EQ(edge->style, BorderStyle::kNone);
        // An absent edge has no style or colour in the JSON to read.
        continue;
      }
      EXPECT_EQ(BorderStyleToken(edge->style), e["excel_style_derived"].get<std::string>());
      // An edge without a colour is drawn in the automatic colour, black.
      uint32_t rgb = edge->colour.automatic ? 0 : edge->colour.rgb;
      EXPECT_EQ(Hex(rgb), e["colour"].get<std::string>());
    }
    // Only whether there is a diagonal is compared, not its direction. On the model's side that
    // takes a line style and at least one of the two direction flags.
    bool diagonal = !expected["diagonal_down"].is_null() || !expected["diagonal_up"].is_null();
    EXPECT_EQ(diagonal, borders.diagonal.style != BorderStyle::kNone && (borders.diagonalUp || borders.diagonalDown));
  }

  void CheckAlignment(const Alignment& a, const json& expected) {
    EXPECT_EQ(HorizontalToken(a.horizontal), expected["horizontal"].get<std::string>());
    EXPECT_EQ(VerticalToken(a.vertical), expected["vertical"].get<std::string>());
    EXPECT_EQ(a.indent, expected["indent"].get<int>());
    EXPECT_EQ(a.rotation, expected["rotation"].get<int>());
    EXPECT_EQ(a.wrap, expected["wrap"].get<bool>());
    EXPECT_EQ(a.shrink, expected["shrink"].get<bool>());
  }

  void CheckColumnsAndRows(const Sheet& sheet, const json& s) {
    for (const json& c : s["columns"]) {
      SCOPED_TRACE("column " + c["col"].get<std::string>());
      // The JSON gives column letters only; "C" becomes the address "C1", which parses to column
      // 3. The result is used unchecked, so the letters must be valid.
      uint32_t col = ParseCellRef(c["col"].get<std::string>() + "1")->col;
      // Model widths are in characters: 10.5 characters times 7.0 gives 73.5 points.
      EXPECT_NEAR(sheet.ColumnWidth(col) * kCalcPointsPerCharacter, c["width_pt"].get<double>(), 0.1);
      EXPECT_EQ(sheet.ColumnHidden(col), c["hidden"].get<bool>());
    }
    for (const json& r : s["rows"]) {
      uint32_t row = r["row"];
      SCOPED_TRACE("row " + std::to_string(row));
      EXPECT_EQ(sheet.RowHidden(row), r["hidden"].get<bool>());
      // Other rows have only their hidden flag compared.
      if (r["custom_height"].get<bool>()) {
        auto info = sheet.rows.find(row);
        // The iterator is used in the next lines, so a row missing from the map must stop the
        // method here.
        ASSERT_NE(info, sheet.rows.end());
        EXPECT_TRUE(info->second.customHeight);
        EXPECT_NEAR(info->second.height, r["height_pt"].get<double>(), 0.05);
      }
    }
  }

  void CheckSheetObjects(const Sheet& sheet, const json& s) {
    std::vector<std::string> merges;
    for (const Area& a : sheet.merges) merges.push_back(FormatArea(a));
    // The merges must come in the same order, not just be the same areas.
    EXPECT_EQ(merges, s["merged"].get<std::vector<std::string>>());
    // Equal counts, together with finding each listed comment below, rule out extra comments in
    // the model.
    ASSERT_EQ(sheet.comments.size(), s["comments"].size());
    for (const json& c : s["comments"]) {
      auto it = sheet.comments.find(*ParseCellRef(c["cell"].get<std::string>()));
      ASSERT_NE(it, sheet.comments.end()) << c["cell"];
      EXPECT_EQ(it->second.text, c["text"].get<std::string>());
      EXPECT_EQ(it->second.visible, c["visible"].get<bool>());
    }
    // Links are paired by position, so the counts must agree before indexing, and the order
    // matters.
    ASSERT_EQ(sheet.hyperlinks.size(), s["hyperlinks"].size());
    for (size_t i = 0; i < sheet.hyperlinks.size(); ++i) {
      const json& h = s["hyperlinks"][i];
      EXPECT_EQ(FormatArea(sheet.hyperlinks[i].ref), h["cell"].get<std::string>());
      EXPECT_EQ(sheet.hyperlinks[i].target, h["url"].get<std::string>());
      EXPECT_EQ(sheet.hyperlinks[i].display, h["text"].get<std::string>());
    }
  }

  void CheckSection(const std::string& section, const json& expected) {
    // LibreOffice renders fields other than the page number as "???"; only those are comparable.
    for (const json& field : expected["fields"]) {
      // One field of another type gives up the whole section, including its plain text.
      if (field != "PageNumber") return;
    }
    std::string text = HeaderFooterPlainText(section);
    // Page number codes are shown as the first page: "Page &P" becomes "Page 1". The replacement
    // holds no "&P", so the loop ends.
    for (size_t pos; (pos = text.find("&P")) != std::string::npos;) text.replace(pos, 2, "1");
    EXPECT_EQ(text, expected["text"].get<std::string>());
  }

  void CheckPage(const Sheet& sheet, const json& page) {
    const PageSetup& p = sheet.pageSetup;
    EXPECT_EQ(OrientationToken(p.orientation), page["orientation"].get<std::string>());
    EXPECT_EQ(p.paperSize, page["excel_paper_size"].get<int>());
    EXPECT_EQ(p.fitToPage, page["fit_to_pages"].get<bool>());
    // Fit to pages and scale are alternatives, so only the one in force is compared.
    if (p.fitToPage) {
      EXPECT_EQ(p.fitToWidth, page["fit_width_pages"].get<int>());
      EXPECT_EQ(p.fitToHeight, page["fit_height_pages"].get<int>());
    } else {
      EXPECT_EQ(p.scale, page["scale_percent"].get<int>());
    }
    // The stored number counts only while its flag is set; otherwise numbering starts at 1.
    EXPECT_EQ(p.useFirstPageNumber ? p.firstPageNumber : 1, page["first_page_number"].get<int>());
    const json& m = page["excel_margins_inch_derived"];
    const std::pair<const char*, double> margins[] = {{"left", p.leftMargin}, {"right", p.rightMargin},
                                                      {"top", p.topMargin}, {"bottom", p.bottomMargin},
                                                      {"header", p.headerMargin}, {"footer", p.footerMargin}};
    for (const auto& [name, inches] : margins) {
      // A margin that the JSON leaves null is not compared.
      if (!m[name].is_null()) {
        EXPECT_NEAR(inches, m[name].get<double>(), 0.002) << name << " margin";
      }
    }
    EXPECT_EQ(p.centerHorizontally, page["centre_horizontally"].get<bool>());
    EXPECT_EQ(p.centerVertically, page["centre_vertically"].get<bool>());
    // Only the odd page texts are split and compared; even and first page texts are not looked at
    // here.
    HeaderFooterSections header = SplitHeaderFooter(p.oddHeader), footer = SplitHeaderFooter(p.oddFooter);
    CheckSection(header.left, page["header"]["left"]);
    CheckSection(header.center, page["header"]["centre"]);
    CheckSection(header.right, page["header"]["right"]);
    CheckSection(footer.left, page["footer"]["left"]);
    CheckSection(footer.center, page["footer"]["centre"]);
    CheckSection(footer.right, page["footer"]["right"]);
    EXPECT_EQ(p.gridLines, page["print_grid"].get<bool>());
    EXPECT_EQ(p.headings, page["print_headings"].get<bool>());
    EXPECT_EQ(PageOrderToken(p.order), page["page_order"].get<std::string>());
    std::vector<std::string> area;
    std::string printArea = PrintArea(book_, sheet);
    // Put together as the JSON has it, for example Data!A1:E20. Without a print area the list
    // stays empty and must equal an empty list.
    if (!printArea.empty()) area.push_back(sheet.Name() + "!" + Unquoted(printArea));
    EXPECT_EQ(area, page["print_area"].get<std::vector<std::string>>());
    // No titles must become a JSON null, because an empty JSON string would not equal null.
    auto titles = [](const std::string& t) { return t.empty() ? json() : json(t); };
    EXPECT_EQ(titles(PrintTitleRows(book_, sheet)), page["print_title_rows"]);
    EXPECT_EQ(titles(PrintTitleColumns(book_, sheet)), page["print_title_columns"]);
  }

  void CheckCharts(const Sheet& sheet, const json& charts) {
    // Charts and their series are paired by position, so both counts are asserted before indexing.
    ASSERT_EQ(sheet.charts.size(), charts.size());
    for (size_t i = 0; i < charts.size(); ++i) {
      const Chart& chart = sheet.charts[i];
      const json& c = charts[i];
      EXPECT_EQ(chart.title, c["title"].get<std::string>());
      // Only the first chart type of each chart is looked at.
      std::string type = c["chart_types"][0]["excel_type_derived"];
      if (type.starts_with("bar")) {
        EXPECT_EQ(chart.kind, ChartKind::kBar);
        // The direction is part of the type text: barDir=col means upright columns, anything else
        // horizontal bars.
        EXPECT_EQ(chart.barDirection, type.find("barDir=col") != std::string::npos ? BarDirection::kColumn : BarDirection::kBar);
      } else {
        // Any type other than bar or line fails here, so a fixture with another chart kind needs a
        // branch of its own.
        EXPECT_EQ(type, "line");
        EXPECT_EQ(chart.kind, ChartKind::kLine);
      }
      EXPECT_EQ(chart.plotBy == PlotBy::kRows ? "rows" : "columns", c["data_series_in"].get<std::string>());
      ASSERT_EQ(chart.series.size(), c["series"].size());
      for (size_t k = 0; k < chart.series.size(); ++k) {
        // The JSON has one categories reference per chart, so each series must carry that same
        // one.
        EXPECT_EQ(WithoutQuotes(chart.series[k].categoriesRef), WithoutQuotes(c["categories_excel"]));
        EXPECT_EQ(WithoutQuotes(chart.series[k].nameRef), WithoutQuotes(c["series"][k]["excel"]["label"]));
        EXPECT_EQ(WithoutQuotes(chart.series[k].valuesRef), WithoutQuotes(c["series"][k]["excel"]["values-y"]));
      }
      // The anchor counts rows and columns from 0, the cell address from 1: row 3 and column 1
      // give {4, 2}, which is B4.
      EXPECT_EQ(FormatCellRef({chart.anchor.fromRow + 1, chart.anchor.fromCol + 1}), c["shape"]["anchor"].get<std::string>());
      // Sizes in the model are in EMU, 12700 to the point, so 3000000 is about 236.2 points.
      EXPECT_NEAR(EmuToPoints(double(chart.anchor.width)), c["shape"]["width_pt"].get<double>(), 0.2);
      EXPECT_NEAR(EmuToPoints(double(chart.anchor.height)), c["shape"]["height_pt"].get<double>(), 0.2);
    }
  }

  const Workbook& book_;
  const json& oracle_;
};

// The parameter is a pointer to a set that lives as long as the program, so nothing is copied per
// test.
class FixturesOfFormat : public ::testing::TestWithParam<const testing::FixtureSet*> {};

TEST_P(FixturesOfFormat, EveryFixtureReportsWhatTheSpreadsheetApplicationReports) {
  const testing::FixtureSet& set = *GetParam();
  auto names = set.Names();
  // Guards against a wrong or nearly empty data folder, where the loop below would pass with
  // little or nothing checked.
  ASSERT_GE(names.size(), 35u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    json props = json::parse(testing::ReadFileBytes(set.OraclePath(name)));
    auto book = OpenWorkbookFile(set.Path(name));
    // Held in a variable because the checker keeps only a reference to it.
    json truth = testing::FileTruth(props, set.oraclePart);
    FixtureChecker(*book, truth).Check();
  }
}

// The part names xlsx and xls become the suffixes of the test names, so they must be unique and
// hold only characters gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Formats, FixturesOfFormat,
                         ::testing::Values(&testing::XlsxFixtures(), &testing::XlsFixtures()),
                         [](const auto& param) { return param.param->oraclePart; });

// The print-comments setting is read from the file: LibreOffice's import drops it.
TEST(XlsxFixtures, CommentsPrintedAtEndAreRead) {
  auto book = OpenWorkbookFile(testing::WorkbookPath("base"));
  EXPECT_EQ(book->FindSheet("Sheet1")->pageSetup.comments, PrintComments::kAtEnd);
  // A second sheet of the same file without the setting shows that it is read per sheet.
  EXPECT_EQ(book->FindSheet("Data")->pageSetup.comments, PrintComments::kNone);
}

}  // namespace
}  // namespace tabrix::excel
