// Worksheet.CodeName and Workbook.CodeName: the names in the workbook's macro project, read
// from the file and kept when the workbook is saved again; empty where the file has none.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "om_test_support.h"
#include "platform/excel/xlsx/zip_archive.h"
#include "platform/win/paths.h"

using namespace om_test;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The first occurrence of the anchor is used. ASSERT_NE needs a function returning void and leaves
// this helper alone, so after a missing anchor is recorded the caller goes on with the text
// unchanged.
void InsertAfter(std::string& text, const std::string& anchor, const std::string& inserted) {
  size_t pos = text.find(anchor);
  ASSERT_NE(pos, std::string::npos) << anchor;
  text.insert(pos + anchor.size(), inserted);
}

std::string FixturePath() {
  const char* dir = std::getenv("TABRIX_TEST_DATA");
  return std::string(dir != nullptr ? dir : TABRIX_TEST_DATA_DIR) + "/workbooks/base.xlsx";
}

class CodeNameTest : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    // The process id keeps test processes that run side by side out of one another's folder; tests
    // in one process reuse the name, which works because TearDown deletes the folder.
    dir_ = std::filesystem::temp_directory_path() / ("om_code_name_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    // The base workbook and its first sheet with code names.
    tabrix::excel::ZipReader zip(ReadAll(FixturePath()), {});
    tabrix::excel::ZipWriter out;
    for (const std::string& name : zip.Names()) {
      std::string data = zip.Read(name);
      // This anchor ends in a space, so the element must already carry an attribute, and the new
      // one goes in front of it. The workbook's anchor has no space and so also matches an element
      // without attributes.
      if (name == "xl/worksheets/sheet1.xml") InsertAfter(data, "<sheetPr ", "codeName=\"Tabelle1\" ");
      if (name == "xl/workbook.xml") InsertAfter(data, "<workbookPr", " codeName=\"DieseArbeitsmappe\"");
      out.Add(name, data);
    }
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test opens it.
    std::ofstream(dir_ / "coded.xlsx", std::ios::binary) << out.Finish();
  }
  void TearDown() override {
    ExcelTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  CComPtr<IDispatch> Open(const std::string& name) {
    return CallObj(Obj(app_, "Workbooks"), "Open", {S(LinuxToModulePath((dir_ / name).string()).c_str())});
  }
  static CComPtr<IDispatch> SheetOf(IDispatch* book, int index) {
    return CallObj(Obj(book, "Sheets"), "Item", {VARIANT::I4(index)});
  }
  std::filesystem::path dir_;
};

TEST_F(CodeNameTest, ReadFromTheFileAndKeptThroughSaveAs) {
  book_ = Open("coded.xlsx");
  EXPECT_EQ(Get(SheetOf(book_, 1), "CodeName").GetBstrUtf8(), "Tabelle1");
  // SetUp patches sheet1.xml alone, so the second sheet must read as an empty string and not fail.
  EXPECT_EQ(Get(SheetOf(book_, 2), "CodeName").GetBstrUtf8(), "");
  EXPECT_EQ(Get(book_, "CodeName").GetBstrUtf8(), "DieseArbeitsmappe");
  Call(book_, "SaveAs", {S(LinuxToModulePath((dir_ / "again.xlsx").string()).c_str())});
  Call(book_, "Close", {VARIANT::Bool(false)});
  // Reopening takes the names from again.xlsx, not from the workbook that was in memory.
  book_ = Open("again.xlsx");
  EXPECT_EQ(Get(SheetOf(book_, 1), "CodeName").GetBstrUtf8(), "Tabelle1");
  EXPECT_EQ(Get(book_, "CodeName").GetBstrUtf8(), "DieseArbeitsmappe");
}

}  // namespace
