// Open, save, reopen gives the same model for every fixture and for a workbook built with one
// of everything; saving twice gives the same bytes; a saved file opens whatever its name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "excel_test_support.h"
#include "platform/excel/model/model_dump.h"
#include "platform/excel/xlsx/workbook_file.h"
#include "platform/excel/xlsx/xlsx_reader.h"
#include "platform/excel/xlsx/xlsx_writer.h"

namespace tabrix::excel {
namespace {

using testing::ReadFileBytes;
using testing::WorkbookPath;

// Compares two dumps and reports the first differing line, not two walls of text.
void ExpectSameDump(const std::string& expected, const std::string& actual) {
  // The usual case ends here, without splitting either text into lines.
  if (expected == actual) return;
  std::istringstream a(expected), b(actual);
  std::string lineA, lineB;
  for (int line = 1;; ++line) {
    // Both streams are read in each pass, without short-circuiting, so that they stay on the same
    // line number even after one has run out.
    bool moreA = bool(std::getline(a, lineA)), moreB = bool(std::getline(b, lineB));
    if (!moreA && !moreB) break;
    // The flags are compared as well as the texts, because a failed getline can leave the previous
    // line in the string. With "x" against "x\nx" the second pass would see "x" on both sides, and
    // the flags alone tell that one dump has ended.
    if (lineA != lineB || moreA != moreB) {
      ADD_FAILURE() << "dumps differ at line " << line << "\nexpected: " << (moreA ? lineA : "<end>")
                    << "\nactual:   " << (moreB ? lineB : "<end>");
      return;
    }
  }
}

// Four checks from one saved copy. The dump comparison comes first because it names the line that
// differs, while operator== just says that something does. The last two demand that the bytes
// depend on the model alone, not on where it came from or on an earlier save. None of them is
// fatal, so one run shows all that fail.
void ExpectRoundTrip(const Workbook& book) {
  std::string saved = WriteXlsx(book);
  auto reopened = ReadXlsx(saved);
  ExpectSameDump(DumpWorkbook(book), DumpWorkbook(*reopened));
  EXPECT_TRUE(book == *reopened);
  EXPECT_EQ(saved, WriteXlsx(*reopened)) << "saving the reopened model gave other bytes";
  EXPECT_EQ(saved, WriteXlsx(book)) << "saving the same model twice gave other bytes";
}

TEST(XlsxRoundTrip, EveryFixtureKeepsItsModelAndBytes) {
  for (const std::string& name : testing::FixtureNames()) {
    SCOPED_TRACE(name);
    auto book = OpenWorkbookFile(WorkbookPath(name));
    ExpectRoundTrip(*book);
  }
}

TEST(XlsxRoundTrip, WorkbookWithEveryModelledFact) {
  auto book = testing::RichWorkbook();
  ExpectRoundTrip(*book);
  auto reopened = ReadXlsx(WriteXlsx(*book));
  // Spot checks that the facts are really there, not only equal on both sides.
  const Sheet& data = reopened->SheetAt(0);
  // Row 65536, column 256 is the last cell of the older .xls grid, so this also shows that a far
  // cell keeps its address.
  EXPECT_EQ(data.cells.Find({65536, 256})->value.AsText(), "line1\nline2");
  EXPECT_EQ(data.cells.Find({1, 1})->value.AsText(), "  leading & <trailing>  ");
  // Each piece needs its own care in XML. The bell character is not allowed there and has to be
  // written as an escape of the form _x0007_. The literal text _x0041_ has that same form and
  // would come back as "A" unless its underscore were escaped. A bare carriage return would be
  // turned into a line feed by the parser.
  EXPECT_EQ(data.cells.Find({6, 1})->value.AsText(), "bell\a_x0041_ tab\t cr\r");
  // The chart sheet keeps its place among the worksheets, so the hidden sheet is still found at
  // index 2.
  EXPECT_EQ(reopened->SheetAt(1).Kind(), SheetKind::kChartSheet);
  EXPECT_EQ(reopened->SheetAt(2).visibility, SheetVisibility::kVeryHidden);
  EXPECT_EQ(data.charts.size(), 2u);
  EXPECT_EQ(PrintTitleRows(*reopened, data), "$2:$2");
  EXPECT_TRUE(reopened->date1904);
}

// The base workbook as text, kept beside the fixture; TABRIX_UPDATE_GOLDEN=1 rewrites it.
TEST(XlsxRoundTrip, BaseWorkbookMatchesItsGoldenDump) {
  std::string dumpPath = testing::DataDir() + "/workbooks/base.dump.txt";
  std::string dump = DumpWorkbook(*OpenWorkbookFile(WorkbookPath("base")));
  // getenv gives null when the variable is unset, so the pointer is tested before it becomes a
  // string. Values other than "1" leave the file alone.
  if (const char* update = std::getenv("TABRIX_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    // The stream is a temporary, closed and flushed at the end of this statement, so the read
    // below sees the new content. A run that updates therefore compares the dump with itself.
    // Binary mode keeps line ends as they are on any platform.
    std::ofstream(dumpPath, std::ios::binary) << dump;
  }
  ExpectSameDump(ReadFileBytes(dumpPath), dump);
}

// The three additions depend on one another: the picture names rId7, the drawing's relationships
// map rId7 to ../media/image1.png, and the archive holds that image. The picture is then followed
// through two saves, so a part kept on the first but lost on the second is noticed as well.
TEST(XlsxRoundTrip, KeptPartsAndRelationshipsSurvive) {
  // A picture in the drawing, a custom part beside the workbook and printer settings.
  std::string bytes = ReadFileBytes(WorkbookPath("base"));
  bytes = testing::EditEntry(bytes, "xl/drawings/drawing1.xml", [](std::string& xml) {
    std::string pic =
        "<xdr:oneCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row>"
        "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx=\"100\" cy=\"100\"/><xdr:pic><xdr:nvPicPr>"
        "<xdr:cNvPr id=\"9\" name=\"Picture\"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed=\"rId7\"/>"
        "</xdr:blipFill><xdr:spPr/></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>";
    // Placed before the closing tag, after the anchors already there, so the existing chart is not
    // disturbed.
    xml.insert(xml.find("</xdr:wsDr>"), pic);
    return true;
  });
  bytes = testing::EditEntry(bytes, "xl/drawings/_rels/drawing1.xml.rels", [](std::string& xml) {
    xml.insert(xml.find("</Relationships>"),
               "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
               "Target=\"../media/image1.png\"/>");
    return true;
  });
  auto entries = testing::Unzip(bytes);
  // The length is given because these are bytes, not text: 8 for the PNG signature and 11 for
  // "-not-really" make 19. The check on the saved package compares against the same number.
  entries.emplace_back("xl/media/image1.png", std::string("\x89PNG\r\n\x1a\n-not-really", 19));
  bytes = testing::Zip(entries);

  auto book = ReadXlsx(bytes);
  auto reopened = ReadXlsx(WriteXlsx(*book));
  auto saved = testing::Unzip(WriteXlsx(*reopened));
  bool image = false, docProps = false;
  for (const auto& [name, data] : saved) {
    if (name == "xl/media/image1.png") image = data.size() == 19;
    if (name == "docProps/core.xml") docProps = true;
  }
  EXPECT_TRUE(image) << "the picture's image was dropped";
  EXPECT_TRUE(docProps) << "the document properties were dropped";
  const Sheet& data = *reopened->FindSheet("Data");
  // The picture alone is kept as raw XML. The chart in the same drawing is modelled and counted
  // below, so it appears neither twice nor among the preserved elements.
  ASSERT_EQ(data.preservedDrawing.elements.size(), 1u);
  // The kept XML still says rId7, so the writer has to give the image relationship that same id
  // for the reference to resolve.
  EXPECT_NE(data.preservedDrawing.elements[0].xml.find("rId7"), std::string::npos);
  ASSERT_EQ(data.charts.size(), 1u);
}

// The name ends in .xls while the content is the format written by the saver, so the reopen cannot
// go by the extension.
TEST(XlsxFile, OpensByContentWhateverTheExtensionAndSavesUnderTheNameGiven) {
  std::string dir = testing::MakeTempDir();
  auto book = OpenWorkbookFile(WorkbookPath("base"));
  std::string asXls = dir + "/saved as.xls";
  SaveWorkbookFile(*book, asXls);
  auto reopened = OpenWorkbookFile(asXls);
  EXPECT_EQ(DumpWorkbook(*book), DumpWorkbook(*reopened));
  // Saving again over an existing file replaces it.
  reopened->SheetAt(0).cells.Ensure({1, 1}).value = CellValue::String("changed");
  SaveWorkbookFile(*reopened, asXls);
  // Opened afresh from disk, so the check reads what the second save wrote and not the model in
  // memory.
  EXPECT_EQ(OpenWorkbookFile(asXls)->SheetAt(0).cells.Find({1, 1})->value.AsText(), "changed");
  // Reached even when a comparison above fails, since none of them is a fatal assertion.
  testing::RemoveTree(dir);
}

}  // namespace
}  // namespace tabrix::excel

namespace tabrix::excel {
namespace {

// Conditional formats point into the styles part's differential formats, header pictures into
// a legacy drawing, array formulas span an area: all must come back as they were.
TEST(XlsxRoundTrip, ConditionalFormatsHeaderPicturesAndArrayFormulas) {
  // The sheet holds two references that lead out of it: dxfId="0" is an index into the dxfs list
  // of the styles part, and rId5 is looked up in the sheet's own relationships. Both are checked
  // by their original numbers after saving, so the things they point to have to keep position 0
  // and id rId5.
  const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string sheet =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rels + "\">"
      "<sheetData><row r=\"1\"><c r=\"A1\"><f t=\"array\" ref=\"A1:A3\">B1:B3*2</f><v>2</v></c><c r=\"B1\"><v>1</v></c></row></sheetData>"
      "<conditionalFormatting sqref=\"B1:B3\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"1\" operator=\"greaterThan\">"
      "<formula>0</formula></cfRule></conditionalFormatting><legacyDrawingHF r:id=\"rId5\"/></worksheet>";
  std::string styles =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><fonts><font><sz val=\"11\"/>"
      "<name val=\"Calibri\"/></font></fonts><fills><fill><patternFill/></fill></fills><borders><border/></borders>"
      "<cellXfs><xf/></cellXfs><dxfs count=\"1\"><dxf><font><b/><color rgb=\"FFFF0000\"/></font></dxf></dxfs></styleSheet>";
  // The relationships and the drawing are added as archive entries. Their target is relative to
  // xl/worksheets, so ../drawings leads to xl/drawings, where the second entry is placed.
  auto entries = testing::Unzip(testing::PackWorksheet(sheet, styles));
  entries.emplace_back("xl/worksheets/_rels/sheet1.xml.rels",
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId5\" Type=\"" + rels + "/vmlDrawing\" Target=\"../drawings/vmlDrawingHF1.vml\"/>"
                       "</Relationships>");
  entries.emplace_back("xl/drawings/vmlDrawingHF1.vml", "<xml><v:shape id=\"CH\"/></xml>");
  auto book = ReadXlsx(testing::Zip(entries));
  auto saved = testing::Unzip(WriteXlsx(*book));
  auto reopened = ReadXlsx(WriteXlsx(*book));
  EXPECT_EQ(DumpWorkbook(*book), DumpWorkbook(*reopened));

  const Cell* array = reopened->SheetAt(0).cells.Find({1, 1});
  EXPECT_EQ(array->Formula(), "B1:B3*2");
  // A1 alone carries the formula; the area it fills is kept as a separate reference and is not
  // worked out from the cells present.
  EXPECT_EQ(array->ArrayRef(), "A1:A3");
  // All start as false and are set on finding the entry, so an absent part fails the checks below
  // just as altered content does.
  bool dxf = false, picture = false, conditional = false;
  for (const auto& [name, data] : saved) {
    if (name == "xl/styles.xml") dxf = data.find("<dxfs count=\"1\"><dxf><font><b/>") != std::string::npos;
    if (name == "xl/drawings/vmlDrawingHF1.vml") picture = true;
    if (name == "xl/worksheets/sheet1.xml") {
      // Both references have to be in the one sheet part; losing either clears the flag.
      conditional = data.find("dxfId=\"0\"") != std::string::npos && data.find("<legacyDrawingHF r:id=\"rId5\"/>") != std::string::npos;
    }
  }
  EXPECT_TRUE(dxf) << "the differential formats were dropped";
  EXPECT_TRUE(picture) << "the header picture drawing was dropped";
  EXPECT_TRUE(conditional) << "the conditional format or the header picture reference was dropped";
}

}  // namespace
}  // namespace tabrix::excel
