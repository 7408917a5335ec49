// OpenDocument spreadsheets through the object model: one opened from .ods or .fods reports
// FileFormat 60 and saves in its own kind (the flat form under a .fods name); SaveAs with 60
// turns any workbook into one, and another FileFormat turns it back.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "om_test_support.h"
#include "platform/win/paths.h"

using namespace om_test;

namespace {

constexpr long kXlsx = 51, kXls = 56, kOds = 60;

class OdsFileFormatTest : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("om_ods_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    ExcelTest::TearDown();
  }
  std::string ModulePath(const std::string& name) const { return LinuxToModulePath((dir_ / name).string()); }
  // What the file's first bytes show it holds.
  std::string ContentOf(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::string head(60, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    if (head.starts_with("PK") && head.find("mimetypeapplication/vnd.oasis") != std::string::npos) return "ods";
    if (head.starts_with("PK")) return "xlsx";
    if (head.starts_with("\xD0\xCF")) return "xls";
    return head.starts_with("<?xml") ? "fods" : "other";
  }
  long FileFormat() { return Get(book_, "FileFormat").GetI4(); }
  void Reopen(const std::string& name) {
    Call(book_, "Close", {VARIANT::Bool(false)});
    book_ = CallObj(Obj(app_, "Workbooks"), "Open", {S(ModulePath(name).c_str())});
  }
  void Copy(const std::string& fixture, const std::string& name) const {
    std::filesystem::copy_file(std::string(TABRIX_TEST_DATA_DIR) + "/workbooks/ods/" + fixture, dir_ / name);
  }

  std::filesystem::path dir_;
};

TEST_F(OdsFileFormatTest, SavingKeepsTheKindUnlessSaveAsNamesAnother) {
  struct Step {
    const char* name;
    std::optional<long> saveAsFormat;  // SaveAs with this FileFormat; nullopt: SaveAs without one
    const char* content;
    long reported;                     // FileFormat afterwards and after opening it again
  } steps[] = {
      {"first.ods", kOds, "ods", kOds},
      {"kept.xlsx", std::nullopt, "ods", kOds},  // the kind it has, under any name
      {"flat.fods", std::nullopt, "fods", kOds},
      {"back.xlsx", kXlsx, "xlsx", kXlsx},
      {"legacy.xls", kXls, "xls", kXls},
      {"again.ods", kOds, "ods", kOds},
  };
  AddBook();
  Put(Range("A1"), "Value", S("kept"));
  Put(Range("B2"), "Formula", S("=SUM(1,2)"));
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
}

// A fixture saved by another application: Save writes it back in its form, with its charts.
TEST_F(OdsFileFormatTest, SaveWritesAnOpenedFileInItsOwnForm) {
  for (const char* name : {"chart_type.ods", "chart_type.fods"}) {
    SCOPED_TRACE(name);
    Copy(name, name);
    book_ = CallObj(Obj(app_, "Workbooks"), "Open", {S(ModulePath(name).c_str())});
    EXPECT_EQ(FileFormat(), kOds);
    CComPtr<IDispatch> data = CallObj(Obj(book_, "Worksheets"), "Item", {S("Data")});
    Put(CallObj(data, "Range", {S("B2")}), "Value", VARIANT::R8(999));
    Call(book_, "Save");
    EXPECT_EQ(ContentOf(name), std::string(name).ends_with(".fods") ? "fods" : "ods");
    Reopen(name);
    data = CallObj(Obj(book_, "Worksheets"), "Item", {S("Data")});
    EXPECT_EQ(Get(CallObj(data, "Range", {S("B2")}), "Value").GetR8(), 999);
    EXPECT_EQ(Get(CallObj(data, "ChartObjects"), "Count").GetI4(), 1);
    Call(book_, "Close", {VARIANT::Bool(false)});
    book_ = nullptr;
  }
}

}  // namespace
