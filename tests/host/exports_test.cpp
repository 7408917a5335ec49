// The exports of libTabrix.so, loaded as the host loads it, on answer files written by another
// program from the published layout: reports byte for byte, scores, per-operation items.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "host/module_library.h"
#include "platform/excel/object_model/instance.h"
#include "platform/excel/object_model/registration.h"
#include "platform/win/handles.h"
#include "platform/win/paths.h"
#include "platform/win/processes.h"
#include "platform/win/text.h"
#include "platform/win/user_scripted.h"
#include "platform/win/window.h"

namespace {

namespace fs = std::filesystem;

// Loads libTabrix.so through ModuleLibrary and calls its exports directly, checking most results
// against expected.json or fixed values. The fixture sets the environment before loading, and the
// tests share that one module, its scratch folder and the state it keeps between calls, such as
// the enumeration cache. Paths go in as module paths and text comes back as GBK, so helpers
// convert both. Tests that register a virtual process or a spreadsheet application take it away
// again before they end.
std::string DataDir() {
  const char* dir = std::getenv("TABRIX_TEST_DATA");
  return std::string(dir ? dir : "tests/data") + "/questions/answer-files/";
}

// Each pair of digits becomes one byte, so "D55C" gives D5 5C. An empty string gives no bytes, and
// a single digit left at the end is ignored.
std::string HexToBytes(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

// Loads the module once for the suite, with its temporary folder and registry in a scratch
// folder so that the run touches nothing of the user's.
class Exports : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the name keeps two runs at the same time out of each other's folder.
    scratch_ =
        new fs::path(fs::temp_directory_path() / ("tabrix-exports-" + std::to_string(getpid())));
    fs::create_directories(*scratch_ / "registry");
    // Both variables are set before the library is loaded, so even code that runs during loading
    // sees the scratch locations. The final 1 replaces a value the environment already has.
    setenv("TMPDIR", scratch_->c_str(), 1);
    setenv("TABRIX_REGISTRY_ROOT", (*scratch_ / "registry").c_str(), 1);
    library_ = new ModuleLibrary(TABRIX_MODULE_PATH);
  }
  static void TearDownTestSuite() {
    // The library is deleted while its scratch folder still exists; only then is the folder
    // removed.
    delete library_;
    fs::remove_all(*scratch_);
    delete scratch_;
  }
  const ModuleExports& m() { return library_->exports(); }
  static std::string ModulePath(const std::string& name) {
    return LinuxToModulePath(DataDir() + name);
  }
  static nlohmann::json Expected() {
    std::ifstream in(DataDir() + "expected.json");
    return nlohmann::json::parse(in);
  }

  // Plain pointers tie both objects to SetUpTestSuite and TearDownTestSuite instead of to static
  // construction and destruction. They are null outside that span, so m() is usable only within
  // it.
  static fs::path* scratch_;
  static ModuleLibrary* library_;
};

fs::path* Exports::scratch_ = nullptr;
ModuleLibrary* Exports::library_ = nullptr;

TEST_F(Exports, DescribesTheModule) {
  short kind = 0;
  EXPECT_STREQ(m().GetDesc(&kind), "Excel");
  EXPECT_EQ(kind, 258);
}

TEST_F(Exports, ReportsScoresAndItemsOfEveryAnswerFile) {
  const nlohmann::json cases = Expected();
  for (const auto& [name, expected] : cases.items()) {
    SCOPED_TRACE(name);
    std::string file = ModulePath(name + ".dat");
    // An invalid file is refused by each export in its own way: an empty report, a score of 0 and
    // an enumeration that ends at once. There is nothing further to compare for it.
    if (!expected["valid"].get<bool>()) {
      EXPECT_STREQ(m().GetStuInfo(file.c_str()), "");
      EXPECT_EQ(m().Answer(nullptr, file.c_str(), "", 0, 0, 1, 0), 0);
      short kind;
      int category, percent;
      char buffer[64];
      EXPECT_EQ(m().EnumTestInfo(file.c_str(), 0, &kind, &category, &percent, buffer), 0);
      continue;
    }
    // The report is compared as GBK bytes, without conversion, so a difference in encoding shows
    // up as well as one in wording.
    EXPECT_EQ(std::string(m().GetStuInfo(file.c_str())),
              HexToBytes(expected["report_gbk_hex"].get<std::string>()));
    EXPECT_EQ(m().Answer(nullptr, file.c_str(), "", 0, 0, 1, 0), expected["score"].get<int>());
    const auto& items = expected["enum"];
    // The loop goes one index past the last item: with two items, 0 and 1 must return 1, and 2
    // must return 0. That last call also ends the enumeration; stopping short would leave the
    // cache filled, and the next file would be answered with this file's items.
    for (short i = 0; i <= static_cast<short>(items.size()); ++i) {
      short kind = 0;
      int category = 0, percent = 0;
      char buffer[64] = {};
      int more = m().EnumTestInfo(file.c_str(), i, &kind, &category, &percent, buffer);
      if (i == static_cast<short>(items.size())) {
        EXPECT_EQ(more, 0);
        break;
      }
      // A call that returns 0 need not have filled the outputs, so the test stops here instead of
      // comparing them.
      ASSERT_EQ(more, 1) << "item " << i;
      EXPECT_EQ(kind, 258);
      EXPECT_EQ(category, items[i][0].get<int>());
      EXPECT_EQ(percent, items[i][1].get<int>());
      EXPECT_EQ(GbkToUtf8(buffer), items[i][2].get<std::string>());
    }
  }
}

TEST_F(Exports, AnAbandonedEnumerationKeepsServingItsFileUntilItEnds) {
  std::string two = ModulePath("two_halves.dat");
  std::string one = ModulePath("one_font_half.dat");
  short kind;
  int category, percent;
  char name[64];
  ASSERT_EQ(m().EnumTestInfo(two.c_str(), 0, &kind, &category, &percent, name), 1);
  // The file name is read only when the cache is empty: item 1 still comes from two_halves.
  ASSERT_EQ(m().EnumTestInfo(one.c_str(), 1, &kind, &category, &percent, name), 1);
  EXPECT_EQ(category, 0x09000000);
  // Index 2 lies past the two items of two_halves, the file still being served. The 0 ends that
  // enumeration, so the next call with index 0 reads one_font_half and gets its category,
  // 0x07000000.
  EXPECT_EQ(m().EnumTestInfo(one.c_str(), 2, &kind, &category, &percent, name), 0);
  ASSERT_EQ(m().EnumTestInfo(one.c_str(), 0, &kind, &category, &percent, name), 1);
  EXPECT_EQ(category, 0x07000000);
  // Running to the end again leaves the cache empty for whichever test comes next.
  EXPECT_EQ(m().EnumTestInfo(one.c_str(), 1, &kind, &category, &percent, name), 0);
}

TEST_F(Exports, NamesTheResultWorkbookInTheTemporaryWorkFolder) {
  // Only the last part of the path counts, and .xls is added after the existing extension: q1.dat
  // becomes q1.dat.xls, not q1.xls.
  std::string result = m().GetResultFile("Z:\\a\\q1.dat");
  std::string folder = LinuxToModulePath(scratch_->string()) + "\\@#$%&\\";
  EXPECT_EQ(result, folder + "q1.dat.xls");
  std::string linux_folder;
  ASSERT_TRUE(ModuleToLinuxPath(folder.c_str(), &linux_folder));
  // The folder has to be on disk by the time the name is returned, so that a caller can save there
  // directly.
  EXPECT_TRUE(fs::is_directory(linux_folder));
}

TEST_F(Exports, ClearTestDeletesTheWorkingFilesOfTheTestAndNothingElse) {
  // two_halves.dat carries the starting workbook 成绩表.xls and no workbook-open operation.
  fs::path work = *scratch_ / "@#$%&";
  const std::string book = "\xE6\x88\x90\xE7\xBB\xA9\xE8\xA1\xA8.xls";  // 成绩表.xls
  // Three names belong to the test: the starting workbook, the same name with a further .xls, and
  // the result workbook named after the answer file as GetResultFile does.
  const fs::path deleted[] = {work / book, work / (book + ".xls"), work / "two_halves.dat.xls"};
  for (const fs::path& p : deleted) std::ofstream(p) << "x";
  fs::path dir = *scratch_ / "operation";
  fs::create_directories(dir);
  // This file has the same name as one that must go, so the test shows that the folder decides,
  // not the name alone.
  std::ofstream(dir / book) << "the candidate's workbook stays";

  std::string dir_module = LinuxToModulePath(dir.string());
  m().ClearTest(ModulePath("two_halves.dat").c_str(), dir_module.c_str());
  for (const fs::path& p : deleted) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::exists(dir / book));
}

// Without a spreadsheet application the authoring starts tell the user the module's message,
// return 0 and leave neither a window nor a spreadsheet process behind.
TEST_F(Exports, AuthoringWithoutASpreadsheetFailsAndLeavesNothingBehind) {
  struct Case {
    const char* what;
    bool edit;
  };
  const Case cases[] = {{"SetTQ", false}, {"EditDatFile", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CScriptedUser user;
    CScopedUser scoped(user);
    // The literal is UTF-8 while the module's text is GBK, hence the conversion. The expected box
    // is answered with OK, and Pending drops to 0 only once it has been shown.
    user.ExpectMessageBox(Utf8ToGbk("系统没有检测到Excel，请确认本机已正确安装Excel组件!"), IDOK);
    const std::string question = ModulePath("one_font_full.dat");
    const int result = c.edit ? m().EditDatFile(nullptr, question.c_str(), nullptr)
                              : m().SetTQ(nullptr, "", "", "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(user.Pending(), 0u) << "the message was shown";
    EXPECT_EQ(FindWindowA(nullptr, Utf8ToGbk("Excel出题工具").c_str()), nullptr);
    EXPECT_EQ(FindWindowA("XLMAIN", nullptr), nullptr);
    DWORD ids[1024];
    DWORD bytes = 0;
    ASSERT_TRUE(EnumProcesses(ids, sizeof ids, &bytes));
    // EnumProcesses reports bytes, not a count: with a 4-byte DWORD, 12 means three processes.
    for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
      char name[MAX_PATH] = {};
      HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]);
      // A process that cannot be opened is skipped. For one that opens but gives no name, the
      // zeroed buffer reads as an empty string and matches nothing.
      if (process == nullptr) continue;
      GetModuleFileNameExA(process, nullptr, name, MAX_PATH);
      CloseHandle(process);
      EXPECT_EQ(std::string(name).find("excel.exe"), std::string::npos) << name;
    }
    m().ClearBefExit();  // nothing open: nothing happens
  }
}

}  // namespace

namespace {

TEST_F(Exports, ScoringAnAnswerFileLeavesASpreadsheetTheModuleDidNotStart) {
  bool terminated = false;
  // The callback holds terminated by reference, so the process must be unregistered before this
  // test returns.
  const DWORD id = RegisterVirtualProcess("excel.exe", [&](UINT) { terminated = true; });
  EXPECT_EQ(m().Answer(nullptr, ModulePath("two_halves.dat").c_str(), "", 0, 0, 1, 0), 75);
  EXPECT_FALSE(terminated) << "the candidate's own spreadsheet keeps running";
  UnregisterVirtualProcess(id);
}

TEST_F(Exports, AnOperationFolderEndingInADoubleByteCharacterGetsItsSeparator) {
  // 誠 is D5 5C in GBK: its trail byte is the code of "\".
  const fs::path dir = *scratch_ / "\xE8\xAA\xA0";
  fs::create_directories(dir);
  fs::copy_file(DataDir() + "../../../../samples/question.dat", *scratch_ / "answer.dat",
                fs::copy_options::overwrite_existing);
  const std::string folder = LinuxToModulePath(dir.string());
  // Checks the premise of the test: the folder's last byte equals a backslash. Code that looked at
  // that byte alone would add no separator and join the file name to the folder name.
  ASSERT_EQ(static_cast<unsigned char>(folder.back()), 0x5C);
  const std::string answer = LinuxToModulePath((*scratch_ / "answer.dat").string());
  // Registered before Answer, because this call, unlike the score-only ones above, is given an
  // operation folder and lays out the starting workbook.
  tabrix::excel::om::RegisterExcelApplication();
  EXPECT_EQ(m().Answer(nullptr, answer.c_str(), folder.c_str(), 60, 60, 0, 0), 0);
  EXPECT_TRUE(fs::exists(dir / "start.xlsx"))
      << "the starting workbook is laid out inside the folder, not beside it";
  // ClearBefExit has to end the instance that Answer left running; the check comes before the
  // application is unregistered.
  m().ClearBefExit();
  EXPECT_TRUE(tabrix::excel::om::RunningInstances().empty());
  tabrix::excel::om::UnregisterExcelApplication();
}

}  // namespace
