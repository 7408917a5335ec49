// Fixture access, archive editing and a workbook with every modelled fact, for the tests.
#include "excel_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/excel/xlsx/zip_archive.h"

namespace tabrix::excel::testing {

// Everything here works on whole files and archives held in strings. DataDir is the root from
// which the fixture paths are built, and the FixtureSet methods apply one naming scheme to each
// format's folder. Unzip and Zip turn an archive into a list of name and content pairs and back in
// the same order, which EditEntry uses to change one entry and PackWorksheet to build a package
// from text. RichWorkbook needs no file at all: it fills a model in code with values chosen to be
// hard to write and read back.
std::string DataDir() {
  const char* env = std::getenv("TABRIX_TEST_DATA");
  // The pointer is tested before it is read. A variable that is set but empty counts as unset and
  // falls back to the folder compiled in.
  return env && *env ? env : TABRIX_TEST_DATA_DIR;
}

std::string WorkbookPath(const std::string& fixture) { return DataDir() + "/workbooks/" + fixture + ".xlsx"; }

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  // The iterator does not descend, so workbooks in subfolders such as xls are not listed here.
  for (const auto& entry : std::filesystem::directory_iterator(DataDir() + "/workbooks")) {
    if (entry.path().extension() == ".xlsx") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting gives the same order on each machine.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> FixtureSet::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(DataDir() + "/" + folder)) {
    // The whole extension is compared, so a .props.json file beside the workbook is skipped, and
    // ".xls" does not match ".xlsx".
    if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Inverse of Names: a stem listed there gives back the path of its file.
std::string FixtureSet::Path(const std::string& fixture) const {
  return DataDir() + "/" + folder + "/" + fixture + extension;
}

std::string FixtureSet::OraclePath(const std::string& fixture) const {
  return DataDir() + "/" + folder + "/" + fixture + ".props.json";
}

// The set is built on the first call and lives until the program ends, so its address can be taken
// while another file's static objects, such as test parameters, are still being set up.
const FixtureSet& XlsxFixtures() {
  static const FixtureSet set{"workbooks", ".xlsx", "xlsx"};
  return set;
}

const FixtureSet& XlsFixtures() {
  static const FixtureSet set{"workbooks/xls", ".xls", "xls"};
  return set;
}

std::string ReadFileBytes(const std::string& path) {
  // Binary mode keeps line ends and other bytes as they are, which archive contents depend on.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tabrix-excel-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place and creates the folder, so the same string,
  // its length unchanged, is the path to return.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Removes the folder with all its contents; a path that does not exist is not an error.
void RemoveTree(const std::string& dir) { std::filesystem::remove_all(dir); }

std::vector<std::pair<std::string, std::string>> Unzip(const std::string& bytes) {
  ZipReader zip(bytes, ZipLimits{});
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& name : zip.Names()) entries.emplace_back(name, zip.Read(name));
  return entries;
}

std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
  ZipWriter writer;
  for (const auto& [name, data] : entries) writer.Add(name, data);
  return writer.Finish();
}

// Entries that are not named keep their content and their order. Should a name occur twice, the
// edit runs on each of them.
std::string EditEntry(const std::string& bytes, const std::string& name, const std::function<bool(std::string&)>& edit) {
  auto entries = Unzip(bytes);
  std::vector<std::pair<std::string, std::string>> kept;
  bool found = false;
  for (auto& [entryName, data] : entries) {
    if (entryName == name) {
      // Set before the edit runs, so an entry that the edit erases still counts as found.
      found = true;
      // Skipping the append below is what erases the entry.
      if (!edit(data)) continue;
    }
    kept.emplace_back(entryName, data);
  }
  // Without this a misspelt name would hand back an unchanged archive, and a test could pass
  // without its edit.
  if (!found) throw std::runtime_error("no entry " + name);
  return Zip(kept);
}

// The texts are inserted as given, without escaping, so callers can pass odd or broken XML. Only
// the workbook part gets a content type of its own; the sheet and styles parts fall under the xml
// default and are tied to the workbook by their relationships. The id rId1 in the sheet element
// must match the one in the workbook's relationships.
std::string PackWorksheet(const std::string& sheetXml, const std::string& stylesXml, const std::string& workbookExtra) {
  const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::vector<std::pair<std::string, std::string>> entries = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>"},
      {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" + rels + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rels +
                              "\">" + workbookExtra + "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
           rels + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>" +
           (stylesXml.empty() ? "" : "<Relationship Id=\"rId2\" Type=\"" + rels + "/styles\" Target=\"styles.xml\"/>") +
           "</Relationships>"},
      {"xl/worksheets/sheet1.xml", sheetXml}};
  // Goes with the rId2 relationship above: both appear or neither does, so no relationship points
  // at a missing part.
  if (!stylesXml.empty()) entries.emplace_back("xl/styles.xml", stylesXml);
  return Zip(entries);
}

std::unique_ptr<Workbook> RichWorkbook() {
  auto book = std::make_unique<Workbook>();
  book->styles.Default().font = Font{"宋体", 11, false, false, false, Underline::kNone, VerticalPosition::kBaseline, {}, 2, 134, ""};
  // A copy of format 0, so fields not set below keep that format's values.
  CellFormat fancy = book->styles.At(0);
  fancy.numberFormat = "0.00%";
  fancy.font.bold = true;
  fancy.font.italic = true;
  fancy.font.underline = Underline::kDouble;
  fancy.font.colour = Colour::Rgb(0x0070C0);
  fancy.fill = Fill{Pattern::kDarkTrellis, Colour::Rgb(0xFF0000), Colour::Rgb(0x00FF00)};
  fancy.borders.left = {BorderStyle::kThick, Colour::Rgb(0x123456)};
  fancy.borders.bottom = {BorderStyle::kMediumDashDotDot, Colour::Auto()};
  fancy.borders.diagonal = {BorderStyle::kHair, Colour::Rgb(0x00FF00)};
  fancy.borders.diagonalUp = true;
  fancy.alignment = Alignment{HorizontalAlignment::kCenterContinuous, VerticalAlignment::kDistributed, 3, 135, true, true};
  fancy.protection = Protection{false, true};
  // Cells, columns and rows below refer to the format by this index, not by the object.
  uint32_t fancyIndex = book->styles.Add(fancy);

  // This reference is used again after more sheets are inserted, so InsertSheet must leave
  // existing sheets where they are in memory. The name has a blank and non-ASCII letters, which is
  // why the references below quote it.
  Sheet& data = book->InsertSheet(0, "数据 Data");
  // Blanks at both ends and markup characters: the text survives only if blanks are preserved and
  // the characters escaped.
  data.cells.Ensure({1, 1}).value = CellValue::String("  leading & <trailing>  ");
  // The sum is 0.30000000000000004 as a double, so it needs 17 significant digits to come back
  // exactly.
  data.cells.Ensure({1, 2}).value = CellValue::Number(0.1 + 0.2);
  Cell& styled = data.cells.Ensure({2, 1});
  styled.value = CellValue::Number(-1e-300);
  styled.style = fancyIndex;
  data.cells.Ensure({2, 2}).value = CellValue::Bool(false);
  data.cells.Ensure({3, 1}).value = CellValue::Error("#N/A");
  Cell& formula = data.cells.Ensure({3, 2});
  formula.SetFormula("IF(A1=\"x\",\"yes\",\"no\")");
  // The stored result agrees with the formula: A1 does not hold "x", so the IF gives "no".
  formula.value = CellValue::String("no");
  Font super = book->styles.At(0).font;
  super.position = VerticalPosition::kSuperscript;
  // The run texts joined, "x" and "2", must equal the cell text "x2". The first run has no font of
  // its own.
  data.cells.Ensure({4, 1}).value = CellValue::String("x2", {{"x", std::nullopt}, {"2", super}});
  // The last cell of the .xls grid, IV65536, with a line break in its text.
  data.cells.Ensure({65536, 256}).value = CellValue::String("line1\nline2");
  // Control characters and text that looks like the format's own escapes.
  data.cells.Ensure({6, 1}).value = CellValue::String("bell\a_x0041_ tab\t cr\r");
  data.columns[2] = ColumnInfo{20.5, true, false, fancyIndex, 1};
  data.columns[3] = ColumnInfo{0, false, true, 0, 0};
  data.rows[2] = RowInfo{33.75, true, false, fancyIndex, 0};
  data.rows[5] = RowInfo{0, false, true, std::nullopt, 2};
  data.defaultColumnWidth = 10.5;
  // A10:C11, clear of the cells filled above.
  data.Merge(Area{{10, 1}, {11, 3}});
  data.comments[{1, 1}] = Comment{"老师", "第一行\n第二行", false};
  data.comments[{3, 2}] = Comment{"", "shown", true};
  data.hyperlinks.push_back(Hyperlink{{{1, 2}, {1, 2}}, "https://example.com/a?b=1&c=2", "", "tip", "show"});
  // No target, only a place inside the workbook, and an area of two cells, B2:C2.
  data.hyperlinks.push_back(Hyperlink{{{2, 2}, {2, 3}}, "", "'数据 Data'!A1", "", ""});
  PageSetup& page = data.pageSetup;
  // The values are matched to fields by position. Many neighbours are of the same type, so a field
  // added or moved in PageSetup can shift them without a compile error.
  page = PageSetup{0.25, 0.5, 1.25, 1.5, 0.2, 0.4, Orientation::kLandscape, 9, 85, true, 2, 0, 5, true,
                   PageOrder::kOverThenDown, true, true, PrintComments::kAtEnd, true, true, true, true, true, true,
                   "&L左&C&\"Arial,Bold\"&12中&R&P/&N", "&C&D", "even", "evenf", "first", "firstf"};
  Chart chart;
  chart.name = "图表 1";
  chart.title = "销售";
  chart.kind = ChartKind::kBar;
  chart.barDirection = BarDirection::kBar;
  chart.grouping = ChartGrouping::kPercentStacked;
  // The first series takes its name from a cell, the second has a literal name with quotes in it
  // and no categories.
  chart.series = {{"'数据 Data'!$B$1", "", "'数据 Data'!$A$2:$A$5", "'数据 Data'!$B$2:$B$5"},
                  {"", "literal \"name\"", "", "'数据 Data'!$C$2:$C$5"}};
  chart.anchor = ChartAnchor{ChartAnchor::Kind::kTwoCell, 4, 1, 100, 200, 10, 15, 300, 400, 1000, 2000, 3000000, 2000000, "oneCell"};
  data.charts.push_back(chart);
  Chart pie = chart;
  pie.kind = ChartKind::kPie;
  pie.threeD = true;
  pie.varyColors = true;
  pie.barDirection = BarDirection::kColumn;  // pie charts have neither direction nor grouping
  pie.grouping = ChartGrouping::kStandard;
  pie.hasLegend = false;
  pie.anchor.kind = ChartAnchor::Kind::kOneCell;
  // A one-cell anchor holds a start cell and a size but no end cell or editAs, so what was copied
  // from the bar chart is cleared; it would have no place in the file.
  pie.anchor.toCol = pie.anchor.toRow = 0;
  pie.anchor.toColOffset = pie.anchor.toRowOffset = 0;
  pie.anchor.editAs.clear();
  data.charts.push_back(pie);

  // Tests address the sheets by index, so the chart sheet has to stay second.
  Sheet& chartSheet = book->InsertSheet(1, "Chart1", SheetKind::kChartSheet);
  Chart scatter;
  scatter.kind = ChartKind::kScatter;
  scatter.scatterStyle = "marker";
  scatter.grouping = ChartGrouping::kStandard;
  scatter.series = {{"", "", "'数据 Data'!$A$2:$A$5", "'数据 Data'!$B$2:$B$5"}};
  chartSheet.charts.push_back(scatter);
  chartSheet.pageSetup.orientation = Orientation::kLandscape;

  Sheet& hidden = book->InsertSheet(2, "Very hidden");
  hidden.visibility = SheetVisibility::kVeryHidden;
  hidden.cells.Ensure({1, 1}).value = CellValue::Number(42);
  book->InsertSheet(3, "Hidden").visibility = SheetVisibility::kHidden;

  // The scope is the sheet's id and not its position, as opposed to Total below, which has no
  // sheet and belongs to the whole workbook.
  book->names.push_back(DefinedName{kPrintAreaName, data.Id(), "'数据 Data'!$A$1:$E$20", false});
  // Title columns and title rows share one name, joined by a comma.
  book->names.push_back(DefinedName{kPrintTitlesName, data.Id(), "'数据 Data'!$A:$A,'数据 Data'!$2:$2", false});
  book->names.push_back(DefinedName{"Total", std::nullopt, "'数据 Data'!$B$2", false});
  book->activeSheet = 0;
  book->date1904 = true;
  return book;
}

}  // namespace tabrix::excel::testing
