// Workbook.FileFormat reads the kind a workbook opened as or was saved as; SaveAs with a
// FileFormat saves in that kind; a macro project survives Open and Save byte for byte.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "om_test_support.h"
#include "platform/excel/xlsx/zip_archive.h"
#include "platform/win/paths.h"

using namespace om_test;

namespace {

// The length is passed explicitly because the data holds a zero byte: built from the bare literal,
// the string would end after four bytes and the comparisons would prove little about binary data.
const std::string kVbaBytes("\xD0\xCF\x11\xE0\x00\x7F<b/>\xFF", 10);

class FileFormatTest : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("om_formats_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The base class is torn down first, so the folder is deleted after its cleanup has run and
    // not under it.
    ExcelTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::string ModulePath(const std::string& name) {
    return LinuxToModulePath((dir_ / name).string());
  }
  std::string LinuxPath(const std::string& name) { return (dir_ / name).string(); }
  CComPtr<IDispatch> Open(const std::string& name) {
    return CallObj(Obj(app_, "Workbooks"), "Open", {S(ModulePath(name).c_str())});
  }
  std::filesystem::path dir_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Entry(const std::string& path, const std::string& name) {
  tabrix::excel::ZipReader zip(ReadAll(path), {});
  return zip.Has(name) ? zip.Read(name) : "<none>";
}

// Changes the first occurrence only. The callers search for a closing tag and put it back at the
// end of the replacement, so the new element lands as the last child.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  size_t pos = text.find(from);
  ASSERT_NE(pos, std::string::npos) << from;
  text.replace(pos, from.size(), to);
}

// Gives a saved macro-enabled workbook a macro project, as the application that made it would.
void AddMacroProject(const std::string& path) {
  // The package is read into memory and its file closed before anything is written, so the same
  // path can be overwritten at the end. The workbook must not hold a macro project yet, since the
  // loop copies all entries and one more is added after it.
  tabrix::excel::ZipReader zip(ReadAll(path), {});
  tabrix::excel::ZipWriter out;
  for (const std::string& name : zip.Names()) {
    std::string data = zip.Read(name);
    if (name == "[Content_Types].xml") {
      // A package part needs both a content type and a relationship that leads to it. The
      // relationship's target is relative to the xl folder, so "vbaProject.bin" there and
      // "/xl/vbaProject.bin" here name the same entry.
      Replace(data, "</Types>",
              "<Override PartName=\"/xl/vbaProject.bin\" "
              "ContentType=\"application/vnd.ms-office.vbaProject\"/></Types>");
    } else if (name == "xl/_rels/workbook.xml.rels") {
      Replace(data, "</Relationships>",
              "<Relationship Id=\"rIdVba\" "
              "Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" "
              "Target=\"vbaProject.bin\"/></Relationships>");
    }
    out.Add(name, data);
  }
  out.Add("xl/vbaProject.bin", kVbaBytes);
  std::ofstream(path, std::ios::binary) << out.Finish();
}

TEST_F(FileFormatTest, SaveAsWritesTheKindItsFileFormatNamesAndOpenReadsItBack) {
  struct Case {
    const char* file;
    long format;
    const char* mainType;
  } cases[] = {{"m.xlsm", 52, "ms-excel.sheet.macroEnabled.main+xml"},
               {"t.xltx", 54, "spreadsheetml.template.main+xml"},
               {"mt.xltm", 53, "ms-excel.template.macroEnabled.main+xml"},
               {"w.xlsx", 51, "spreadsheetml.sheet.main+xml"}};
  AddBook();
  EXPECT_EQ(Describe(Get(book_, "FileFormat")), "VT_I4 51");
  // One workbook passes through the four kinds in turn, so each SaveAs must also change the kind
  // left by the one before. The w.xlsx case comes last and returns it to 51.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Call(book_, "SaveAs", {S(ModulePath(c.file).c_str()), VARIANT::I4(c.format)});
    EXPECT_EQ(Get(book_, "FileFormat").GetI4(), c.format);
    EXPECT_NE(Entry(LinuxPath(c.file), "[Content_Types].xml").find(c.mainType), std::string::npos);
  }
  Call(book_, "Close", {VARIANT::Bool(false)});
  // The first loop asked the workbook in memory; this one opens the files, so the kind must come
  // from what was written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CComPtr<IDispatch> book = Open(c.file);
    EXPECT_EQ(Get(book, "FileFormat").GetI4(), c.format);
    Call(book, "Close", {VARIANT::Bool(false)});
  }
  book_ = Open("w.xlsx");
  // A format this application cannot write fails and leaves the workbook's kind as it was.
  EXPECT_THROW(Call(book_, "SaveAs", {S(ModulePath("x.csv").c_str()), VARIANT::I4(6)}),
               CDispatchException);
  EXPECT_EQ(Get(book_, "FileFormat").GetI4(), 51);
  // The refused save must not leave a file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(LinuxPath("x.csv")));
}

TEST_F(FileFormatTest, MacroProjectSurvivesSaveAndIsLeftOutOfAWorkbookWithoutMacros) {
  AddBook();
  Call(book_, "SaveAs", {S(ModulePath("m.xlsm").c_str()), VARIANT::I4(52)});
  Call(book_, "Close", {VARIANT::Bool(false)});
  // The project is patched into the file while the workbook is closed; Open then has to load it
  // and Save has to write it back along with the edited cell.
  AddMacroProject(LinuxPath("m.xlsm"));
  book_ = Open("m.xlsm");
  Put(Range("A1"), "Value", S("changed"));
  Call(book_, "Save");
  EXPECT_EQ(Entry(LinuxPath("m.xlsm"), "xl/vbaProject.bin"), kVbaBytes);
  EXPECT_NE(Entry(LinuxPath("m.xlsm"), "[Content_Types].xml").find("sheet.macroEnabled.main+xml"),
            std::string::npos);
  // Saved without a FileFormat, a workbook keeps its kind whatever the name.
  Call(book_, "SaveAs", {S(ModulePath("copy.bin").c_str())});
  EXPECT_EQ(Entry(LinuxPath("copy.bin"), "xl/vbaProject.bin"), kVbaBytes);
  // An explicit 51 changes the kind to one without macros, so the project must be gone from the
  // package, although the same workbook wrote it to copy.bin just before.
  Call(book_, "SaveAs", {S(ModulePath("plain.xlsx").c_str()), VARIANT::I4(51)});
  EXPECT_EQ(Entry(LinuxPath("plain.xlsx"), "xl/vbaProject.bin"), "<none>");
  EXPECT_EQ(Get(Open("plain.xlsx"), "FileFormat").GetI4(), 51);
}

}  // namespace
