// The memory budget of an open: a worksheet read without a document may be larger than a
// parsed part may be, cells count against the budget, and either past it fails as too large.
#include <gtest/gtest.h>

#include "excel_test_support.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/xlsx_reader.h"

namespace tabrix::excel {
namespace {

const std::string kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// rows rows of ten numbers, with a comment before the rows when marked (which keeps the reader
// from cutting the rows out, so the whole part is parsed).
std::string Sheet(int rows, const std::string& before = "") {
  std::string data;
  for (int r = 1; r <= rows; ++r) {
    data += "<row r=\"" + std::to_string(r) + "\">";
    for (int c = 0; c < 10; ++c) data += "<c><v>" + std::to_string(r * 10 + c) + "</v></c>";
    data += "</row>";
  }
  return testing::PackWorksheet("<worksheet xmlns=\"" + kMainNs + "\">" + before + "<sheetData>" +
                                data + "</sheetData></worksheet>");
}

std::string Failure(const std::string& bytes, const ZipLimits& limits) {
  try {
    ReadXlsx(bytes, limits);
  } catch (const FileError& e) {
    EXPECT_EQ(e.Kind(), FileErrorKind::kTooLarge) << e.what();
    return e.what();
  }
  return "";
}

TEST(MemoryBudget, AWorksheetIsLimitedByTheBudgetNotByTheSizeOfParsedParts) {
  ZipLimits limits;
  limits.maxDocumentSize = 1u << 20;
  const std::string big = Sheet(8000);  // about 2 MB of rows
  auto book = ReadXlsx(big, limits);
  EXPECT_EQ(book->SheetAt(0).cells.Size(), 80000u);
  EXPECT_EQ(book->SheetAt(0).cells.Find({8000, 10})->value.AsNumber(), 80009);
  // Parsed whole, the same part is held to the size of parsed parts.
  EXPECT_NE(Failure(Sheet(8000, "<!--sheetData-->"), limits).find("expands past the size limit"),
            std::string::npos);
}

TEST(MemoryBudget, CellsPastTheBudgetFailWithIt) {
  ZipLimits limits;
  limits.memoryBudget = 4u << 20;
  EXPECT_NO_THROW(ReadXlsx(Sheet(3000), limits));  // 30 000 cells: some 2.5 MB
  const std::string why = Failure(Sheet(8000), limits);
  EXPECT_NE(why.find("needs more than its memory budget of 4 MB"), std::string::npos) << why;
  limits.memoryBudget = 1u << 20;
  EXPECT_NE(Failure(Sheet(8000), limits).find("memory budget of 1 MB"), std::string::npos);
}

}  // namespace
}  // namespace tabrix::excel
