// Workbook.SaveCopyAs while a program has said its copies go unread: nothing is written, the
// name is still checked, other saves still write, and copies are written again afterwards.
#include <unistd.h>

#include <filesystem>

#include "om_test_support.h"
#include "platform/com/dispatch_exception.h"
#include "platform/excel/object_model/unread_copies.h"
#include "platform/win/paths.h"

namespace om_test {
namespace {

namespace fs = std::filesystem;
using tabrix::excel::om::SaveCopyAsWrites;
using tabrix::excel::om::UnreadCopiesScope;

class UnreadCopiesTest : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    dir_ = fs::temp_directory_path() / ("om_unread_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    folder_ = LinuxToModulePath(dir_.string());
    AddBook();
    Put(Range("A1"), "Value", S("kept"));
  }
  void TearDown() override {
    fs::remove_all(dir_);
    ExcelTest::TearDown();
  }
  void SaveCopy(const char* name) { Call(book_, "SaveCopyAs", {S((folder_ + "\\" + name).c_str())}); }

  fs::path dir_;
  std::string folder_;
};

TEST_F(UnreadCopiesTest, CopiesAreSkippedOnlyWithinTheScope) {
  ASSERT_TRUE(SaveCopyAsWrites());
  {
    UnreadCopiesScope unread(true);
    EXPECT_FALSE(SaveCopyAsWrites());
    SaveCopy("skipped.xls");
    EXPECT_FALSE(fs::exists(dir_ / "skipped.xls"));
    // A save that keeps the workbook is not a copy: it is written.
    Call(book_, "SaveAs", {S((folder_ + "\\saved.xls").c_str())});
    EXPECT_TRUE(fs::is_regular_file(dir_ / "saved.xls"));
    // A name that cannot be saved under fails as a written copy would.
    EXPECT_THROW(Call(book_, "SaveCopyAs", {S("")}), CDispatchException);
  }
  EXPECT_TRUE(SaveCopyAsWrites());
  SaveCopy("written.xls");
  EXPECT_TRUE(fs::is_regular_file(dir_ / "written.xls"));
  {
    // Asked for nothing, the scope leaves copies written.
    UnreadCopiesScope keep(false);
    SaveCopy("also.xls");
    EXPECT_TRUE(fs::is_regular_file(dir_ / "also.xls"));
  }
}

}  // namespace
}  // namespace om_test
