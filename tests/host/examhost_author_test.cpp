// examhost author and examhost edit end to end: a teacher's session script drives the
// authoring window through the exports of libTabrix.so, and what the host is told is printed.
// A new question is saved under a new name (event 1), an edited one under its own (event 2);
// a question the script did not expect fails the run with its text.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// What one finished examhost process left behind. A test makes an AuthorSession, passes it
// arguments and a script, and judges the run by these fields. The exit code is 0 for success, 1
// for a run that failed on the way and 2 for a script that did not parse. Output and errors are
// kept apart because notify, prompt and inspect lines are looked for in out and the reasons for a
// failure in err.
struct ExamhostRun {
  int exitCode;
  std::string out;
  std::string err;
};

// A scratch folder with the teacher's workbook, the question and description folders, and the
// module's temporary folder and registry.
class AuthorSession {
 public:
  // The process id keeps test programs running at the same time apart, and the counter keeps the
  // sessions within one program apart.
  AuthorSession()
      : root_(fs::temp_directory_path() /
              ("tabrix-author-" + std::to_string(getpid()) + "-" + std::to_string(++count_))) {
    // q and d are passed as the question and description folders, while tmp and reg reach the
    // module through the environment in Examhost.
    for (const char* folder : {"q", "d", "tmp", "reg"}) fs::create_directories(root_ / folder);
    // Without the variable the path is relative, so the tests then have to be started from the
    // folder that contains tests/data.
    const char* data = std::getenv("TABRIX_TEST_DATA");
    fs::copy_file(fs::path(data ? data : "tests/data") / "workbooks/base.xlsx",
                  root_ / "teacher.xlsx");
  }
  ~AuthorSession() { fs::remove_all(root_); }

  // Runs examhost with args after writing script; {root} in either is this folder.
  ExamhostRun Examhost(std::string args, std::string script) const {
    // Both strings were taken by value, so filling them in leaves the caller's text with its
    // placeholders, ready for another session.
    Fill(args);
    Fill(script);
    // The stream is a temporary that is closed at the end of this statement, so the script is
    // completely on disk before the program starts.
    std::ofstream(root_ / "script.txt") << script;
    // The shell splits this line, so args may hold several words. popen returns a single stream,
    // which is why standard error goes to a file, and the empty standard input keeps the program
    // from waiting for a terminal.
    const std::string command = "env TMPDIR=" + (root_ / "tmp").string() +
                                " TABRIX_REGISTRY_ROOT=" + (root_ / "reg").string() + " " +
                                EXAMHOST_PATH + " " + args + " --script " +
                                (root_ / "script.txt").string() + " 2>" +
                                (root_ / "err.txt").string() + " </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    // Reading to the end comes first, since a child blocked on a full pipe would never exit.
    // pclose then waits for the process, so err.txt is complete when it is read below.
    const int status = pclose(pipe);
    std::ifstream err(root_ / "err.txt");
    // A process ended by a signal has no exit code and is reported as -1, which matches none of
    // the codes the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out,
            std::string(std::istreambuf_iterator<char>(err), {})};
  }
  // The placeholders stay in the text; Examhost replaces them, as it does in the script.
  std::string Author() const { return "author --questions {root}/q --descriptions {root}/d"; }
  bool Exists(const std::string& relative) const { return fs::exists(root_ / relative); }
  fs::path Path(const std::string& relative) const { return root_ / relative; }

 private:
  void Fill(std::string& text) const {
    // Searches from the start after each replacement, which ends because the folder's path does
    // not itself contain the placeholder. The 6 is the length of "{root}".
    for (size_t at; (at = text.find("{root}")) != std::string::npos;) {
      text.replace(at, 6, root_.string());
    }
  }
  static inline int count_ = 0;
  fs::path root_;
};

// The teacher opens the workbook, makes A1:B2 bold, records it as the 字形 sub-item of the cell
// font, describes it and saves.
constexpr const char* kBoldQuestion =
    "call app Workbooks.Open \"Z:{root}/teacher.xlsx\"\n"
    "choose 单元格字体\n"
    "set Sheet1!A1:B2 Font.Bold true\n"
    "select Sheet1!A1:B2\n"
    "untick 字体\nuntick 字号\nuntick 颜色\nuntick 下划线\nuntick 特殊效果\n"
    "press 添加操作\n"
    "type 把A1:B2设为粗体。\n"
    "print inspect Sheet1!A1 Font.Bold\n"
    "press 保存试题\n";

// Applied before Examhost fills in {root}, so it changes the slashes written in the script and not
// those of the folder's path: "Z:{root}/teacher.xlsx" becomes "Z:{root}\teacher.xlsx".
std::string ModuleSlashes(std::string script) {
  // "Z:/x/y" as the module writes it: "Z:\x\y".
  for (size_t at = script.find("Z:"); at != std::string::npos; at = script.find("Z:", at + 1)) {
    // Stops at the closing quote. A path without one would have the slashes of the whole remaining
    // script turned as well.
    for (size_t i = at; i < script.size() && script[i] != '"'; ++i) {
      if (script[i] == '/') script[i] = '\\';
    }
  }
  return script;
}

// Finds the first notification of this event whose name is exactly 32 upper-case hexadecimal
// digits followed by a line end. An empty result means the host was not told, or was told a name
// of another form.
std::string NotifiedName(const std::string& out, int event) {
  std::smatch match;
  const std::regex line("notify " + std::to_string(event) + " ([0-9A-F]{32})\n");
  return std::regex_search(out, match, line) ? match[1].str() : "";
}

TEST(ExamhostAuthor, ANewQuestionIsSavedUnderANewNameAndTheHostToldWithEvent1) {
  AuthorSession session;
  const ExamhostRun run = session.Examhost(session.Author(), ModuleSlashes(kBoldQuestion));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Sheet1!A1 Font.Bold VT_BOOL true\n"), std::string::npos) << run.out;
  const std::string name = NotifiedName(run.out, 1);
  ASSERT_FALSE(name.empty()) << run.out;
  // The question and its description share the notified name and differ in folder and extension.
  EXPECT_TRUE(session.Exists("q/" + name + ".dat"));
  EXPECT_TRUE(session.Exists("d/" + name + ".rtf"));
}

TEST(ExamhostAuthor, AnEditedQuestionIsSavedBackUnderItsOwnNameWithEvent2) {
  AuthorSession session;
  // Authored in the same session, because the second run needs the question and description files
  // the first one left in the scratch folder.
  const ExamhostRun authored = session.Examhost(session.Author(), ModuleSlashes(kBoldQuestion));
  const std::string name = NotifiedName(authored.out, 1);
  ASSERT_FALSE(name.empty()) << authored.out << authored.err;
  const ExamhostRun edited = session.Examhost(
      "edit {root}/q/" + name + ".dat --descriptions {root}/d", "weight 0 100\npress 保存试题\n");
  ASSERT_EQ(edited.exitCode, 0) << edited.out << edited.err;
  // The whole output is compared, so a second notification or a newly made name would fail the
  // test.
  EXPECT_EQ(edited.out, "notify 2 " + name + "\n");
}

// The file dialog of a save-as operation, the font and object dialogs of the description and
// the menu of the add button are answered from the script, and what they gave is recorded.
TEST(ExamhostAuthor, DialogsAndMenusAreAnsweredFromTheScript) {
  AuthorSession session;
  // An expect line stands before the action that raises its prompt, since the answer has to be
  // ready when the dialog opens. The last pair saves the question: drop opens the add button's
  // menu and the expected answer picks the save entry from it.
  const std::string script = "open {root}/teacher.xlsx\n"
                             "choose 工作薄\n"
                             "untick 打开\n"
                             "tick 另存\n"
                             "expect 另存为 -> {root}/成绩汇总.xls\n"
                             "press 添加操作\n"
                             "expect 字体 -> 宋体 14 bold italic\n"
                             "press 字体\n"
                             "type 另存为成绩汇总。\n"
                             "expect 插入对象 -> Cancel\n"
                             "press 示例对象\n"
                             "expect 菜单 -> 保存试题\n"
                             "drop 添加操作\n";
  const ExamhostRun run = session.Examhost(session.Author(), script);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The file line is matched up to the arrow, because the path after it depends on the scratch
  // folder.
  for (const char* line : {"prompt file: 另存为 -> ", "prompt font: 字体 -> 宋体 14 bold italic\n",
                           "prompt object: 插入对象 -> Cancel\n", "prompt menu: 菜单 -> 保存试题\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  const std::string name = NotifiedName(run.out, 1);
  ASSERT_FALSE(name.empty()) << run.out;
  std::ifstream question(session.Path("q/" + name + ".dat"), std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(question), {});
  // The script is UTF-8, but the question file stores the name converted: four characters in two
  // bytes each, followed by the plain extension.
  EXPECT_NE(bytes.find("\xb3\xc9\xbc\xa8\xbb\xe3\xd7\xdc.xls"), std::string::npos)
      << "the save-as name in GBK";
  std::ifstream description(session.Path("d/" + name + ".rtf"), std::ios::binary);
  const std::string rtf(std::istreambuf_iterator<char>(description), {});
  // The bold and italic of the scripted font answer must appear as RTF control words next to each
  // other.
  EXPECT_NE(rtf.find("\\b\\i"), std::string::npos) << rtf;
  // RTF counts font sizes in half points, so the 14 of the answer is written as 28.
  EXPECT_NE(rtf.find("\\fs28"), std::string::npos) << rtf;
}

// Every kind of target names the object a person would point at.
TEST(ExamhostAuthor, TargetsNameRangesSheetsChartsAndTheActiveObjects) {
  AuthorSession session;
  const char* data = std::getenv("TABRIX_TEST_DATA");
  const std::string charts = (fs::path(data ? data : "tests/data") / "workbooks/chart_type.xlsx");
  const ExamhostRun run = session.Examhost(session.Author(),
                                           "open \"" + charts + "\"\n"
                                           "select Data!B2:C3\n"
                                           "print inspect Data!A1 Row\n"
                                           "print inspect Data Name\n"
                                           "print inspect Data#1 HasTitle\n"
                                           "print inspect selection Address\n"
                                           "print inspect sheet Name\n"
                                           "print inspect book Name\n"
                                           "print inspect Workbook Sheets.Count\n"
                                           "print inspect app Workbooks.Count\n"
                                           "print inspect Data#7 HasTitle\n");
  // The failure is intended: the script's last line asks for a chart that is not there. The lines
  // before it have already run, so their output can still be checked.
  ASSERT_EQ(run.exitCode, 1) << run.out << run.err;
  for (const char* line :
       {"Data!A1 Row VT_I4 1\n", "Data Name VT_BSTR \"Data\"\n", "Data#1 HasTitle VT_BOOL",
        "selection Address VT_BSTR \"$B$2:$C$3\"\n", "sheet Name VT_BSTR \"Data\"\n",
        "book Name VT_BSTR \"chart_type.xlsx\"\n", "Workbook Sheets.Count VT_I4 3\n",
        "app Workbooks.Count VT_I4 1\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  EXPECT_NE(run.err.find("script.txt:11: "), std::string::npos) << "no seventh chart: " << run.err;
}

TEST(ExamhostAuthor, AScriptWithAFaultRunsNothingAndNamesTheLine) {
  // The first case begins with a valid line, which shows that the whole script is parsed before
  // its first action runs.
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"choose 单元格字体\njump 3\n", "line 2: unknown action jump"},
      {"set Sheet1!A1 Value two\n", "line 1: bad value two"},
      {"wait soon\n", "line 1: wait takes a whole number"},
      {"print everything\n", "line 1: print window | print display | print inspect TARGET PROPS"},
      {"expect 提示\n", "line 1: expect TEXT -> ANSWER"},
      {"call app \"Workbooks.Open\n", "line 1: unterminated string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    AuthorSession session;
    const ExamhostRun run = session.Examhost(session.Author(), c.script);
    // 2 sets a script that cannot be read apart from a run that started and failed, which gives 1.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

TEST(ExamhostAuthor, AQuestionTheScriptDidNotExpectFailsTheRunWithItsText) {
  struct Case {
    const char* what;
    std::string options;
    std::string script;
    std::string prompt;  // in the error; empty: none
  };
  // Leaves an added operation that has not been saved, the state in which closing raises the
  // question. The cases append their own last lines to it.
  const std::string unsaved = ModuleSlashes(
      "call app Workbooks.Open \"Z:{root}/teacher.xlsx\"\nchoose 单元格字体\n"
      "set Sheet1!A1:B2 Font.Bold true\nselect Sheet1!A1:B2\npress 添加操作\n");
  // The first two cases differ in the expect line alone: the same prompt fails the run when it
  // comes unannounced and passes when it has an answer. The third has no close line, so the prompt
  // comes from the closing at the end of the script.
  const Case cases[] = {
      {"closing with an unsaved operation asks to save", "", unsaved + "close\n",
       "当前试题还没有保存，是现在否保存?"},
      {"the same question expected is answered", "",
       unsaved + "expect 当前试题还没有保存，是现在否保存? -> No\nclose\n", ""},
      {"the end of the script closes as the host does before it exits", "", unsaved,
       "当前试题还没有保存，是现在否保存?"},
      {"no spreadsheet: the module's message", "--no-spreadsheet ", "press 添加操作\n",
       "系统没有检测到Excel，请确认本机已正确安装Excel组件!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AuthorSession session;
    const ExamhostRun run = session.Examhost(c.options + session.Author(), c.script);
    // An empty prompt marks the case that must succeed, so there is no error text to look for.
    if (c.prompt.empty()) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      continue;
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("unexpected prompt: " + c.prompt), std::string::npos) << run.err;
  }
}

TEST(ExamhostAuthor, AnExpectedMessageOfAMissingSpreadsheetStillFailsTheStart) {
  AuthorSession session;
  const ExamhostRun run =
      session.Examhost("--no-spreadsheet " + session.Author(),
                       "expect 系统没有检测到Excel，请确认本机已正确安装Excel组件! -> OK\n");
  // Expecting the message deals with the prompt but not with its cause: the window still cannot
  // start, so the run fails with the return value of SetTQ as its reason.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("SetTQ returned 0"), std::string::npos) << run.err;
  // The answered prompt must not be reported as well, unlike in the last case of the test above,
  // where the same message came unannounced.
  EXPECT_EQ(run.err.find("unexpected"), std::string::npos) << run.err;
}

}  // namespace
