// Macro-enabled workbooks and templates open and save in their own kind: the main part keeps
// its content type and the macro project its bytes; saved in a kind without macros, the
// project is left out.
#include <gtest/gtest.h>

#include <algorithm>

#include "excel_test_support.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/xlsx_reader.h"
#include "platform/excel/xlsx/xlsx_writer.h"

namespace tabrix::excel {
namespace {

// Test packages are made by unzipping the base fixture, patching a few strings in its XML parts
// and zipping it again. AsKind does the patching; the tests pass its result to ReadXlsx, save the
// book with WriteXlsx, and then look both at the raw entries of the saved archive and at the book
// that reading it again gives. The kKinds table drives the round trip. The writer is expected to
// follow the book's documentKind, both for the content type of the main part and for keeping or
// dropping the macro project.
constexpr const char* kWorkbookType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr const char* kVbaRelationship =
    "http://schemas.microsoft.com/office/2006/relationships/vbaProject";
// A macro project is binary: zero bytes, high bytes and what looks like XML must all survive.
const std::string kVbaBytes("\xD0\xCF\x11\xE0\x00\x01<x>\xFF\xFE\r\n\x00", 14);

// A missing entry gives a marker text instead of an exception, so a failed comparison prints which
// entry was absent.
std::string EntryOf(const std::string& zip, const std::string& name) {
  for (const auto& [entry, data] : testing::Unzip(zip)) {
    if (entry == name) return data;
  }
  return "<no entry " + name + ">";
}

bool HasEntry(const std::string& zip, const std::string& name) {
  auto entries = testing::Unzip(zip);
  return std::any_of(entries.begin(), entries.end(),
                     [&](const auto& e) { return e.first == name; });
}

// Replaces the first match only. ASSERT_NE needs a function returning void and leaves just this
// one, so after a miss the caller goes on with the text unchanged, in a test already marked as
// failed.
void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
  size_t pos = text.find(from);
  ASSERT_NE(pos, std::string::npos) << "no " << from;
  text.replace(pos, from.size(), to);
}

// The base fixture as a document of another main content type, with a macro project when asked.
std::string AsKind(const std::string& mainType, bool withMacros) {
  auto entries = testing::Unzip(testing::ReadFileBytes(testing::WorkbookPath("base")));
  for (auto& [name, data] : entries) {
    if (name == "[Content_Types].xml") {
      // For kWorkbookType itself this swaps the text for the same text, but it still checks that
      // the fixture declares that type.
      ReplaceOnce(data, kWorkbookType, mainType);
      if (withMacros) {
        // The matched tag start is put back at the end of the replacement, so the new Default
        // lands in front of the first existing one.
        ReplaceOnce(data, "<Default ",
                    "<Default Extension=\"bin\" "
                    "ContentType=\"application/vnd.ms-office.vbaProject\"/><Default ");
      }
    } else if (name == "xl/_rels/workbook.xml.rels" && withMacros) {
      ReplaceOnce(data, "</Relationships>",
                  std::string("<Relationship Id=\"rIdVba\" Type=\"") + kVbaRelationship +
                      "\" Target=\"vbaProject.bin\"/></Relationships>");
    } else if (name == "xl/workbook.xml" && withMacros) {
      // The pattern has no blank after the name, so an element without attributes would match too;
      // the sheetPr pattern below ends in a blank and needs an attribute to follow.
      ReplaceOnce(data, "<workbookPr", "<workbookPr codeName=\"ThisWorkbook\"");
    } else if (name == "xl/worksheets/sheet1.xml" && withMacros) {
      ReplaceOnce(data, "<sheetPr ", "<sheetPr codeName=\"Tabelle1\" ");
    }
  }
  if (withMacros) entries.push_back({"xl/vbaProject.bin", kVbaBytes});
  return testing::Zip(entries);
}

struct KindCase {
  const char* name;
  const char* mainType;
  DocumentKind kind;
  // Decides both whether AsKind adds the project and whether the round trip expects it back.
  bool macros;
};

// A later test takes the macro-enabled workbook as kKinds[1], so that row must keep its place.
const KindCase kKinds[] = {
    {"workbook", kWorkbookType, DocumentKind::kWorkbook, false},
    {"macro-enabled workbook", "application/vnd.ms-excel.sheet.macroEnabled.main+xml",
     DocumentKind::kMacroWorkbook, true},
    {"template", "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml",
     DocumentKind::kTemplate, false},
    {"macro-enabled template", "application/vnd.ms-excel.template.macroEnabled.main+xml",
     DocumentKind::kMacroTemplate, true},
};

TEST(DocumentKinds, OpenAndSaveInTheirOwnKindWithTheMacroProjectByteForByte) {
  auto plain = ReadXlsx(testing::ReadFileBytes(testing::WorkbookPath("base")));
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    auto book = ReadXlsx(AsKind(c.mainType, c.macros));
    EXPECT_EQ(book->documentKind, c.kind);
    EXPECT_EQ(book->SheetAt(0).cells.Find({2, 1})->value.AsText(),
              plain->SheetAt(0).cells.Find({2, 1})->value.AsText());
    std::string saved = WriteXlsx(*book);
    std::string types = EntryOf(saved, "[Content_Types].xml");
    // The pattern spans both attributes up to the closing quote, so it ties the type to the main
    // part; it also depends on the writer's attribute order and single blank.
    EXPECT_NE(
        types.find(std::string("PartName=\"/xl/workbook.xml\" ContentType=\"") + c.mainType + "\""),
        std::string::npos)
        << types;
    auto reopened = ReadXlsx(saved);
    EXPECT_EQ(reopened->documentKind, c.kind);
    if (c.macros) {
      EXPECT_EQ(EntryOf(saved, "xl/vbaProject.bin"), kVbaBytes);
      // The bytes alone are not enough: the workbook reaches the project through this
      // relationship, and the package must declare its type.
      EXPECT_NE(EntryOf(saved, "xl/_rels/workbook.xml.rels").find(kVbaRelationship),
                std::string::npos);
      EXPECT_NE(types.find("application/vnd.ms-office.vbaProject"), std::string::npos);
      EXPECT_NE(EntryOf(saved, "xl/workbook.xml").find("codeName=\"ThisWorkbook\""),
                std::string::npos);
      // A second save, from the reopened book, shows that reading the writer's own output loses
      // nothing of the project.
      EXPECT_EQ(EntryOf(WriteXlsx(*reopened), "xl/vbaProject.bin"), kVbaBytes);
      // The macro project names its sheet modules by the sheets' code names.
      EXPECT_EQ(book->SheetAt(0).codeName, "Tabelle1");
      EXPECT_EQ(reopened->SheetAt(0).codeName, "Tabelle1");
      // The second sheet was given no code name, so it must read back as empty and not as an
      // invented one.
      EXPECT_EQ(reopened->SheetAt(1).codeName, "");
    }
  }
}

TEST(DocumentKinds, CodeNamesOfWorksheetsAndChartSheetsAreKept) {
  auto book = testing::RichWorkbook();
  // The indexes below rely on the sheet order of RichWorkbook; this stops the test if the chart
  // sheet moves.
  ASSERT_EQ(book->SheetAt(1).Kind(), SheetKind::kChartSheet);
  book->SheetAt(0).codeName = "Tabelle1";
  book->SheetAt(1).codeName = "Diagramm1";
  auto reopened = ReadXlsx(WriteXlsx(*book));
  EXPECT_EQ(reopened->SheetAt(0).codeName, "Tabelle1");
  EXPECT_EQ(reopened->SheetAt(1).codeName, "Diagramm1");
  EXPECT_EQ(reopened->SheetAt(2).codeName, "");
}

TEST(DocumentKinds, KindsWithoutMacrosLeaveTheMacroProjectOut) {
  const DocumentKind plainKinds[] = {DocumentKind::kWorkbook, DocumentKind::kTemplate};
  for (DocumentKind kind : plainKinds) {
    auto book = ReadXlsx(AsKind(kKinds[1].mainType, true));
    // The book was read with a project and only its kind is changed, so the writer has to drop the
    // project because of the kind.
    book->documentKind = kind;
    std::string saved = WriteXlsx(*book);
    EXPECT_FALSE(HasEntry(saved, "xl/vbaProject.bin"));
    EXPECT_EQ(EntryOf(saved, "xl/_rels/workbook.xml.rels").find(kVbaRelationship),
              std::string::npos);
    // The short search text covers a content type as well as a part name that mentions the
    // project.
    EXPECT_EQ(EntryOf(saved, "[Content_Types].xml").find("vbaProject"), std::string::npos);
    EXPECT_EQ(ReadXlsx(saved)->documentKind, kind);
  }
}

TEST(DocumentKinds, OtherDocumentsAreStillRefused) {
  const char* foreign[] = {
      "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml",
      "application/vnd.ms-excel.addin.macroEnabled.main+xml", "application/xml"};
  for (const char* type : foreign) {
    SCOPED_TRACE(type);
    try {
      ReadXlsx(AsKind(type, false));
      // Reached only when nothing was thrown; an exception other than FileError leaves the test
      // body and is reported by gtest as a failure.
      ADD_FAILURE() << "opened";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Kind(), FileErrorKind::kNotWorkbook);
      EXPECT_NE(std::string(e.what()).find(type), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tabrix::excel
