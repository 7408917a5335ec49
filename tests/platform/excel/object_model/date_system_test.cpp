// Workbooks in the 1904 date system: Value reads the date the serial means in that system,
// Value2 the serial itself, Text the date; dates written or typed are stored as serials of the
// workbook's system; Workbook.Date1904 reads and changes the system.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "om_test_support.h"
#include "platform/excel/xlsx/zip_archive.h"
#include "platform/win/paths.h"

using namespace om_test;

namespace {

constexpr double k20240315 = 45366;  // the OLE date of 2024-03-15

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Rewrites a saved workbook as one of the 1904 date system, serials untouched.
void MakeDate1904(const std::string& path) {
  tabrix::excel::ZipReader zip(ReadAll(path), {});
  tabrix::excel::ZipWriter out;
  for (const std::string& name : zip.Names()) {
    std::string data = zip.Read(name);
    if (name == "xl/workbook.xml") {
      size_t pos = data.find("<workbookPr/>");
      EXPECT_NE(pos, std::string::npos);
      if (pos != std::string::npos) data.replace(pos, 13, "<workbookPr date1904=\"1\"/>");
    }
    out.Add(name, data);
  }
  std::ofstream(path, std::ios::binary) << out.Finish();
}

struct SerialCase {
  const char* cell;
  double serial;
  const char* format;
  double oleDate;
  const char* text;
};

const SerialCase kSerials[] = {
    {"A1", 0, "yyyy-mm-dd", 1462, "1904-01-01"},
    {"A2", 1, "yyyy-mm-dd", 1463, "1904-01-02"},
    {"A3", 43904, "yyyy-mm-dd", k20240315, "2024-03-15"},
    {"A4", 43904.75, "yyyy-mm-dd hh:mm", k20240315 + 0.75, "2024-03-15 18:00"},
    {"A5", 0.5, "h:mm", 1462.5, "12:00"},
    {"A6", 1.5, "[h]:mm", 1463.5, "36:00"},  // a duration, not a date: the same in either system
    {"A7", 43904, "m\"d\" yyyy", k20240315, "3d 2024"},
};

class Date1904Test : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("om_1904_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    AddBook();
    for (const SerialCase& c : kSerials) {
      Put(Range(c.cell), "NumberFormat", S(c.format));
      Put(Range(c.cell), "Value2", VARIANT::R8(c.serial));
    }
    Call(book_, "SaveAs", {S(Module("dates.xlsx").c_str())});
    Call(book_, "Close", {VARIANT::Bool(false)});
    MakeDate1904((dir_ / "dates.xlsx").string());
    book_ = CallObj(Obj(app_, "Workbooks"), "Open", {S(Module("dates.xlsx").c_str())});
  }
  void TearDown() override {
    ExcelTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::string Module(const std::string& name) { return LinuxToModulePath((dir_ / name).string()); }
  std::filesystem::path dir_;
};

TEST_F(Date1904Test, ValueReadsTheDateValue2TheSerialTextTheDate) {
  EXPECT_EQ(Describe(Get(book_, "Date1904")), "VT_BOOL true");
  for (const SerialCase& c : kSerials) {
    SCOPED_TRACE(c.cell);
    VARIANT value = Get(Range(c.cell), "Value");
    ASSERT_EQ(value.Type(), VT_DATE) << Describe(value);
    EXPECT_DOUBLE_EQ(value.GetDate(), c.oleDate);
    EXPECT_EQ(Describe(Get(Range(c.cell), "Value2")), Describe(VARIANT::R8(c.serial)));
    EXPECT_EQ(Get(Range(c.cell), "Text").GetBstrUtf8(), c.text);
  }
}

TEST_F(Date1904Test, DatesWrittenOrTypedAreStoredInTheWorkbooksSystem) {
  const VARIANT written[] = {VARIANT::Date(k20240315), S("2024-3-15"), S("2024/3/15")};
  for (const VARIANT& v : written) {
    SCOPED_TRACE(Describe(v));
    Put(Range("B1"), "Value", v);
    EXPECT_EQ(Describe(Get(Range("B1"), "Value2")), Describe(VARIANT::R8(43904)));
    EXPECT_DOUBLE_EQ(Get(Range("B1"), "Value").GetDate(), k20240315);
  }
  // Saved and opened again, the system and the serial stay.
  Call(book_, "Save");
  Call(book_, "Close", {VARIANT::Bool(false)});
  book_ = CallObj(Obj(app_, "Workbooks"), "Open", {S(Module("dates.xlsx").c_str())});
  EXPECT_EQ(Describe(Get(book_, "Date1904")), "VT_BOOL true");
  EXPECT_EQ(Get(Range("B1"), "Text").GetBstrUtf8(), "2024-3-15");
}

// As in the application, changing the system keeps the serials, so the dates move four years.
TEST_F(Date1904Test, ChangingTheSystemKeepsTheSerials) {
  Put(book_, "Date1904", VARIANT::Bool(false));
  EXPECT_EQ(Describe(Get(book_, "Date1904")), "VT_BOOL false");
  EXPECT_EQ(Describe(Get(Range("A3"), "Value2")), Describe(VARIANT::R8(43904)));
  EXPECT_EQ(Get(Range("A3"), "Text").GetBstrUtf8(), "2020-03-14");
  EXPECT_EQ(Describe(Get(book_, "Saved")), "VT_BOOL false");
}

}  // namespace
