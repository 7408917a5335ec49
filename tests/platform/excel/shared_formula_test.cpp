// Shared formulas stay shared: a block stores its text once however long the text and the
// block, the limit on formula text counts it once, and saving writes the block shared again,
// so that a saved workbook reads back under the limits that the original read under.
#include <gtest/gtest.h>

#include <functional>

#include "excel_test_support.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/xlsx_reader.h"
#include "platform/excel/xlsx/xlsx_writer.h"

namespace tabrix::excel {
namespace {

const std::string kMain =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
constexpr int kRows = 200;

// A formula of about length characters with relative and absolute references.
std::string LongFormula(size_t length) {
  std::string text = "$C$1";
  while (text.size() < length) text += "+SUM(A1:A2)";
  return text;
}

// Column B of rows 1 to kRows: one shared formula anchored in B1, or the same formula written
// out in every cell.
std::string FormulaColumn(const std::string& formula, bool shared) {
  std::string rows = "<row r=\"1\"><c r=\"B1\"><f" +
                     std::string(shared ? " t=\"shared\" ref=\"B1:B200\" si=\"0\"" : "") + ">" +
                     formula + "</f><v>1</v></c></row>";
  for (int r = 2; r <= kRows; ++r) {
    std::string f = shared ? "<f t=\"shared\" si=\"0\"/>" : "<f>" + formula + "</f>";
    rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"B" + std::to_string(r) + "\">" + f +
            "<v>1</v></c></row>";
  }
  return testing::PackWorksheet(kMain + rows + "</sheetData></worksheet>");
}

ZipLimits FormulaLimit(uint64_t bytes) {
  ZipLimits limits;
  limits.maxFormulaText = bytes;
  return limits;
}

std::string SheetXml(const std::string& package) {
  for (const auto& [name, data] : testing::Unzip(package)) {
    if (name == "xl/worksheets/sheet1.xml") return data;
  }
  return {};
}

size_t Occurrences(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos;
       at = text.find(piece, at + piece.size()))
    ++count;
  return count;
}

TEST(SharedFormulas, TheLimitOnFormulaTextCountsASharedTextOnce) {
  const std::string formula = LongFormula(10000);  // 200 cells of it are 2 MB written out
  auto shared = ReadXlsx(FormulaColumn(formula, true), FormulaLimit(1u << 20));
  const Cell* last = shared->SheetAt(0).cells.Find({kRows, 2});
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Formula().substr(0, 20), "$C$1+SUM(A200:A201)+");
  EXPECT_EQ(last->Shared()->formula, shared->SheetAt(0).cells.Find({1, 2})->Shared()->formula)
      << "one text for the block";
  try {
    ReadXlsx(FormulaColumn(formula, false), FormulaLimit(1u << 20));
    ADD_FAILURE() << "opened without an error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Kind(), FileErrorKind::kTooLarge);
    EXPECT_NE(std::string(e.what()).find("the workbook's formulas are larger than 1 MB"),
              std::string::npos)
        << e.what();
  }
}

// Whatever became of the block, every cell reads back the formula it had, and the block's
// text is written once.
TEST(SharedFormulas, SavingWritesTheBlockSharedAndEveryCellReadsBackItsFormula) {
  const std::string formula = LongFormula(10000);
  struct Case {
    const char* name;
    std::function<void(Sheet&)> edit;
    size_t texts;  // times the block's text is written out
  } cases[] = {
      {"as read", [](Sheet&) {}, 1},
      {"a cell of the block given its own formula",
       [](Sheet& s) {
         s.cells.Find({7, 2})->SetFormula("A1*2");
       },
       1},
      {"a cell of the block copied to another column",
       [](Sheet& s) {
         Cell copy = *s.cells.Find({7, 2});
         s.cells.Ensure({7, 4}) = copy;
       },
       1},
      {"the anchor given a constant: each cell is written with its own text",
       [](Sheet& s) {
         s.cells.Find({1, 2})->SetFormula("");
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto book = ReadXlsx(FormulaColumn(formula, true));
    c.edit(book->SheetAt(0));
    const std::string saved = WriteXlsx(*book);
    if (c.texts == 1) {
      EXPECT_EQ(Occurrences(SheetXml(saved), formula.substr(0, 200)), 1u);
      EXPECT_LT(saved.size(), 64000u);
    }
    auto again = ReadXlsx(saved);
    EXPECT_EQ(again->SheetAt(0).cells, book->SheetAt(0).cells);
    EXPECT_EQ(again->SheetAt(0).cells.Find({5, 2})->Formula(),
              book->SheetAt(0).cells.Find({5, 2})->Formula());
  }
}

}  // namespace
}  // namespace tabrix::excel
