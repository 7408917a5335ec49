// A Strict package (the same workbook under the Strict namespaces and relationship types)
// reads as the transitional one does and saves in the transitional form.
#include <gtest/gtest.h>

#include "excel_test_support.h"
#include "platform/excel/model/model_dump.h"
#include "platform/excel/xlsx/xlsx_reader.h"
#include "platform/excel/xlsx/xlsx_writer.h"

namespace tabrix::excel {
namespace {

// Transitional URIs and their Strict forms, longer before the shorter ones they begin with.
const std::pair<std::string, std::string> kToStrict[] = {
    {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties",
     "http://purl.oclc.org/ooxml/officeDocument/relationships/extendedProperties"},
    {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
     "http://purl.oclc.org/ooxml/officeDocument/relationships"},
    {"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties",
     "http://purl.oclc.org/ooxml/officeDocument/extendedProperties"},
    {"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes",
     "http://purl.oclc.org/ooxml/officeDocument/docPropsVTypes"},
    {"http://schemas.openxmlformats.org/spreadsheetml/2006/main",
     "http://purl.oclc.org/ooxml/spreadsheetml/main"},
    {"http://schemas.openxmlformats.org/drawingml/2006/main",
     "http://purl.oclc.org/ooxml/drawingml/main"},
    {"http://schemas.openxmlformats.org/drawingml/2006/chart",
     "http://purl.oclc.org/ooxml/drawingml/chart"},
    {"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
     "http://purl.oclc.org/ooxml/drawingml/spreadsheetDrawing"},
};

// Changes the text in place. The search resumes behind the inserted text, which matters when the
// replacement contains the piece it replaces: "<workbook " is still found at the start of its own
// replacement, and searching from there again would never end. The piece to replace must not be
// empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
}

std::string AsStrict(const std::string& transitional) {
  auto entries = testing::Unzip(transitional);
  for (auto& [name, data] : entries) {
    // The table's order matters here. If the shorter relationships URI went first, the longer one
    // would keep its "extended-properties" ending and no longer match its own entry.
    for (const auto& [from, to] : kToStrict) ReplaceAll(data, from, to);
    // The trailing blank limits the match to the root element and leaves names such as workbookPr
    // alone.
    if (name == "xl/workbook.xml")
      ReplaceAll(data, "<workbook ", "<workbook conformance=\"strict\" ");
  }
  return testing::Zip(entries);
}

TEST(StrictPackages, ReadAsTheTransitionalOnesAndSaveTheTransitionalForm) {
  for (const char* fixture :
       {"base", "chart_type", "comment_text", "hyperlink_address", "page_header"}) {
    SCOPED_TRACE(fixture);
    std::string transitional = testing::ReadFileBytes(testing::WorkbookPath(fixture));
    std::string strict = AsStrict(transitional);
    // Guards against a conversion that changed nothing, which would compare a package with itself.
    ASSERT_NE(strict.size(), transitional.size());
    auto expected = ReadXlsx(transitional);
    auto read = ReadXlsx(strict);
    std::string saved = WriteXlsx(*read);
    // The saved packages must match byte for byte, so no trace of the Strict origin may reach any
    // part.
    EXPECT_EQ(saved, WriteXlsx(*expected));
    for (const auto& [name, data] : testing::Unzip(saved)) {
      EXPECT_EQ(data.find("purl.oclc.org"), std::string::npos) << name;
    }
    // Equal saves could both lack the same thing; reading one back and comparing it with the model
    // first read rules that out.
    EXPECT_EQ(DumpWorkbook(*ReadXlsx(saved)), DumpWorkbook(*expected));
  }
}

// A cell text that mentions a Strict namespace is a text, not a namespace.
TEST(StrictPackages, TextsThatNameAStrictNamespaceStayAsTheyAre) {
  const std::string text = "see http://purl.oclc.org/ooxml/spreadsheetml/main";
  // The worksheet itself is Strict, so namespaces are being translated while the same URI stands
  // in the cell's text.
  auto book = ReadXlsx(testing::PackWorksheet(
      "<worksheet xmlns=\"http://purl.oclc.org/ooxml/spreadsheetml/main\"><sheetData><row r=\"1\">"
      "<c r=\"A1\" t=\"inlineStr\"><is><t>" +
      text + "</t></is></c></row></sheetData></worksheet>"));
  EXPECT_EQ(book->SheetAt(0).cells.Find({1, 1})->value.AsText(), text);
}

}  // namespace
}  // namespace tabrix::excel
