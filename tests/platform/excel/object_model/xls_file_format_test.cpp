// The format a workbook is saved in: the one it was opened in, unless SaveAs names another
// with FileFormat (51 xlsx, 56 xls); Workbook.FileFormat reports it, and the file's content
// (not its name) tells the format when it is opened again.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "om_test_support.h"
#include "platform/win/paths.h"

using namespace om_test;

namespace {

constexpr long kXlsx = 51, kXls = 56;

class XlsFileFormatTest : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("om_formats_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    ExcelTest::TearDown();
  }
  std::string ModulePath(const std::string& name) const { return LinuxToModulePath((dir_ / name).string()); }
  // "xls" or "xlsx", as the file's first bytes show.
  std::string ContentOf(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    char head[2] = {};
    in.read(head, 2);
    return head[0] == 'P' && head[1] == 'K' ? "xlsx" : head[0] == '\xD0' && head[1] == '\xCF' ? "xls" : "other";
  }
  long FileFormat() { return Get(book_, "FileFormat").GetI4(); }
  void Reopen(const std::string& name) {
    Call(book_, "Close", {VARIANT::Bool(false)});
    book_ = CallObj(Obj(app_, "Workbooks"), "Open", {S(ModulePath(name).c_str())});
  }

  std::filesystem::path dir_;
};

TEST_F(XlsFileFormatTest, SavingKeepsTheFormatUnlessSaveAsNamesAnother) {
  struct Step {
    const char* name;
    std::optional<long> saveAsFormat;  // SaveAs with this FileFormat; nullopt: SaveAs without one
    const char* content;               // what the file holds
    long reported;                     // FileFormat afterwards and after opening it again
  } steps[] = {
      {"new.xls", std::nullopt, "xlsx", kXlsx},  // a new workbook is xlsx, whatever its name
      {"legacy.xls", kXls, "xls", kXls},
      {"kept.xlsx", std::nullopt, "xls", kXls},  // the format it has, under any name
      {"back.xlsx", kXlsx, "xlsx", kXlsx},
      {"again.xls", kXls, "xls", kXls},
  };
  AddBook();
  Put(Range("A1"), "Value", S("kept"));
  Put(Range("B2"), "Formula", S("=SUM(1,2)"));
  EXPECT_EQ(FileFormat(), kXlsx);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    std::string path = ModulePath(s.name);
    if (s.saveAsFormat) {
      Call(book_, "SaveAs", {S(path.c_str()), VARIANT::I4(*s.saveAsFormat)});
    } else {
      Call(book_, "SaveAs", {S(path.c_str())});
    }
    EXPECT_EQ(ContentOf(s.name), s.content);
    EXPECT_EQ(FileFormat(), s.reported);
    Reopen(s.name);
    EXPECT_EQ(FileFormat(), s.reported);
    EXPECT_EQ(Get(Range("A1"), "Value").GetBstrUtf8(), "kept");
    EXPECT_EQ(Get(Range("B2"), "Formula").GetBstrUtf8(), "=SUM(1,2)");
    EXPECT_EQ(Get(Range("B2"), "Value").GetR8(), 3);
  }
  // Save writes the format the workbook has: it was opened from xls.
  Put(Range("A1"), "Value", S("saved"));
  Call(book_, "Save");
  EXPECT_EQ(ContentOf("again.xls"), "xls");
  Reopen("again.xls");
  EXPECT_EQ(Get(Range("A1"), "Value").GetBstrUtf8(), "saved");
}

TEST_F(XlsFileFormatTest, AFormatThatCannotBeWrittenIsRefused) {
  AddBook();
  // Text files (6) are not written.
  EXPECT_THROW(Call(book_, "SaveAs", {S(ModulePath("sheet.csv").c_str()), VARIANT::I4(6)}), CDispatchException);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "sheet.csv"));
  EXPECT_EQ(FileFormat(), kXlsx);
}

}  // namespace
