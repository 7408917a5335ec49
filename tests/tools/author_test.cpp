// `tabrix author` run as a teacher runs it: a question of six operations authored from a
// start and model pair saved by a real spreadsheet application and graded back, an edited
// question, suggestions, and the messages and exit codes of bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/tool_run.h"
#include "tools/author_weights.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the tabrix program on sample workbooks and checks its exit code, JSON lines, messages and
// the question files it writes. AuthorSix writes the question that two tests start from: one reads
// its layout and grades workbooks with it, the other edits it and grades with the result. Each
// test that writes files has its own Scratch folder. The last test calls ShareWeights directly,
// without running the program.
std::string Sample(const std::string& name) { return ToolTestDataDir() + "/../../samples/source/" + name; }

// Seven requests, despite the name. Each is a category with an optional ":sub-item", then "@" and
// a target, "#" and an answer, or "=" and a weight. Only the page setup request gives a weight,
// 20, so the other six have theirs worked out.
const std::vector<std::string> kSixOperations = {
    "--op", "单元格字体:字形@Sheet1!A1:B2",       "--op", "单元格图案:背景色@Sheet1!A2:E2",
    "--op", "单元格数字@Sheet1!B3:D6",            "--op", "单元格对齐:水平对齐@Sheet1!B3:E7",
    "--op", "行隐藏:隐藏@Sheet1#12",              "--op", "页面设置-页面:方向@Data=20",
    "--op", "工作表",
};

// args is a copy, so a list such as pair below can be extended for many cases without changing.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

ToolRun AuthorSix(const std::string& out) {
  return RunTabrix(With({"author", "--start", Sample("start.xlsx"), "--model", Sample("model.xlsx"), "--out", out,
                         "--description-text", "按要求完成六项操作。", "--json"},
                        kSixOperations));
}

TEST(TabrixAuthor, SixOperationsAreCapturedSavedAndGradeTheModelFullAndTheStartZero) {
  Scratch dir;
  const std::string q = dir / "q.dat";
  ToolRun run = AuthorSix(q);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_EQ(run.lines.size(), 1u) << run.out;
  const json& result = run.lines[0];
  ASSERT_EQ(result["operations"].size(), 7u);
  // text is only the start of the expected description, since the rest depends on what was
  // captured; code and weight must match exactly.
  struct Expected { unsigned code; const char* text; int weight; } expected[] = {
      {0x07000002, "请将单元格[A1:B2]的字型设为加粗、", 13},
      {0x09000001, "请将单元格[A2:E2]的背景色", 13},
      {0x05000001, "请将单元格[B3:D6]的数字属性按要求进行设置(由老师给出具体操作描述或示例)", 13},
      {0x06000001, "请将单元格[B3:E7]的", 13},
      {0x12000001, "隐藏\"Sheet1\"表中的第12行", 13},
      {0x0E000001, "按以下要求设置页面.", 20},
      {0x02000001, "操作工作表(由老师给出具体操作描述或示例)", 15},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const json& op = result["operations"][i];
    EXPECT_EQ(op["code"], expected[i].code);
    // rfind with position 0 finds the text only at the very beginning.
    EXPECT_EQ(op["text"].get<std::string>().rfind(expected[i].text, 0), 0u) << op["text"];
    EXPECT_EQ(op["weight"], expected[i].weight);
  }
  // The weights left out share what 20 leaves: 80 / 6 = 13, the last 15.
  EXPECT_EQ(result["weights"], json({13, 13, 13, 13, 13, 20, 15}));

  // What a reader of the published file layout finds in the file.
  ToolRun layout = RunCommand({"python3", ToolTestDataDir() + "/../tools/question_layout.py", q});
  ASSERT_EQ(layout.exitCode, 0) << layout.err;
  const json file = json::parse(layout.out);
  ASSERT_EQ(file["records"].size(), 7u);
  EXPECT_EQ(file["module"], "Tabrix.dll");
  const json& bold = file["records"][0];
  EXPECT_EQ(bold["code"], 0x07000002);
  EXPECT_EQ(bold["weight"], 13);
  EXPECT_EQ(bold["result"], 0);
  EXPECT_EQ(bold["payload"], json({{"book", "start.xlsx"}, {"sheet", "Sheet1"}, {"areas", {{1, 2, 1, 2}}}}));
  // The row comes from the "#12" of the request.
  EXPECT_EQ(file["records"][4]["payload"], json({{"sheet", "Sheet1"}, {"number", 12}}));
  // The request names a sheet but no cells, so areas is an empty array, not a missing key.
  EXPECT_EQ(file["records"][5]["payload"], json({{"book", "start.xlsx"}, {"sheet", "Data"}, {"areas", json::array()}}));
  // The worksheet operation was requested without a target and stores no payload.
  EXPECT_EQ(file["records"][6]["payload"], nullptr);
  ASSERT_EQ(file["attachments"].size(), 1u);
  EXPECT_EQ(file["attachments"][0]["type"], 1);
  EXPECT_EQ(file["attachments"][0]["name"], "start.xlsx");
  EXPECT_GT(file["attachments"][0]["workbook_bytes"], 0) << "the starting snapshot as the spreadsheet saved it";
  EXPECT_TRUE(file["attachments"][0]["workbook_is_zip"]);
  EXPECT_TRUE(file["description_is_rtf"]);
  EXPECT_TRUE(file["model_answer_is_zip"]);

  ToolRun graded = RunTabrix({"grade", q, Sample("model.xlsx"), Sample("start.xlsx"), Sample("partial.xlsx"),
                              "--json", "--out", dir / "graded"});
  ASSERT_EQ(graded.exitCode, 0) << graded.out << graded.err;
  ASSERT_EQ(graded.lines.size(), 3u);
  // Full marks also show that the weights add up: five times 13, 20 and 15 make 100.
  EXPECT_EQ(graded.lines[0]["score"], 100);
  EXPECT_EQ(graded.lines[1]["score"], 0) << "a candidate who did nothing scores nothing";
  // The partial workbook is bold, has two decimals and a landscape Data sheet.
  EXPECT_EQ(graded.lines[2]["score"], 13 + 13 + 20);
}

TEST(TabrixAuthor, RefusalsAndBadInputGetTheirMessageAndExitCode) {
  Scratch dir;
  std::ofstream(dir / "text.xlsx") << "not a workbook";
  // Has no "author" and no "--op": each case adds its own operations, and the loop below puts the
  // command name in front.
  const std::vector<std::string> pair = {"--start", Sample("start.xlsx"), "--model", Sample("model.xlsx"),
                                         "--description-text", "d", "--out", dir / "q.dat"};
  // In these cases exit code 2 goes with a command line that is wrong in itself: an unknown
  // option, category or sub-item, a missing --out, a weight that is no number. Exit code 1 goes
  // with requests that fail against the workbooks or the rules for a question, such as a missing
  // sheet, an unchanged cell or weights of 40 and 50, which make 90 with no operation left to take
  // the other 10.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } cases[] = {
      {"unknown option", With(pair, {"--op", "工作表", "--fast"}), 2, "unrecognized option '--fast'"},
      {"no --out", {"author", "--start", Sample("start.xlsx"), "--model", Sample("model.xlsx"), "--op", "工作表"}, 2,
       "--out is missing"},
      {"unknown category", With(pair, {"--op", "单元格字休@Sheet1!A1"}), 2, "unknown category '单元格字休'"},
      {"unknown sub-item", With(pair, {"--op", "单元格字体:粗细@Sheet1!A1"}), 2, "unknown sub-item '粗细'"},
      {"category number out of range", With(pair, {"--op", "21@Sheet1!A1"}), 2, "unknown category '21'"},
      {"bad weight", With(pair, {"--op", "工作表=abc"}), 2, "must be a whole number"},
      {"missing sheet", With(pair, {"--op", "单元格字体@Sheet9!A1:B2"}), 1, "has no sheet 'Sheet9'"},
      {"not a cell address", With(pair, {"--op", "单元格字体@Sheet1!A1:ZZZ9"}), 1, "is not a cell address"},
      {"nothing changed", With(pair, {"--op", "单元格字体:字形@Sheet1!H2"}), 1, "你还没进行相应的操作，没有操作可添加！"},
      {"weights short of 100", With(pair, {"--op", "单元格字体:字形@Sheet1!A1:B2=40", "--op", "工作表=50"}), 1,
       "总权重不等于100"},
      {"no description", {"author", "--start", Sample("start.xlsx"), "--model", Sample("model.xlsx"), "--out",
                          dir / "q.dat", "--op", "工作表"}, 1, "试题描述不能为空，请输入试题描述!"},
      {"model that does not open", {"author", "--start", Sample("start.xlsx"), "--model", dir / "text.xlsx", "--out",
                                    dir / "q.dat", "--op", "工作表"}, 1, "cannot open"},
      {"missing start", {"author", "--start", dir / "none.xlsx", "--model", Sample("model.xlsx"), "--out",
                         dir / "q.dat", "--op", "工作表"}, 1, "none.xlsx is not a file"},
      {"row to hide not given", With(pair, {"--op", "行隐藏:隐藏@Sheet1"}), 1, "give it after the target as #ANSWER"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases that spell out their whole command line already begin with "author". The loop variable
    // is not const because args is changed here.
    if (c.args.front() != "author") c.args.insert(c.args.begin(), "author");
    ToolRun run = RunTabrix(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // Only part of the message is compared, and it must be on standard error.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The cases share one folder, so a file written by one of them would make the later ones fail
    // here too.
    EXPECT_FALSE(fs::exists(dir / "q.dat")) << "nothing is written when authoring fails";
  }
}

TEST(TabrixAuthor, AnEditedQuestionKeepsItsOperationsAndTheOriginalIsLeftAlone) {
  Scratch dir;
  const std::string q = dir / "q.dat";
  ASSERT_EQ(AuthorSix(q).exitCode, 0);
  // Taken before the edit, so the comparison below covers the whole file.
  const std::string before = ReadAll(q);
  // Drop the hidden row and the worksheet operation, add the worksheet operation back: the
  // weights are shared anew.
  ToolRun edited = RunTabrix({"author", "--edit", q, "--drop", "5", "--drop", "7", "--op", "工作表", "--out",
                              dir / "q2.dat", "--json"});
  ASSERT_EQ(edited.exitCode, 0) << edited.out << edited.err;
  EXPECT_EQ(ReadAll(q), before) << "the question edited is not changed";
  // Seven operations less two plus one leave six: 100 / 6 = 16 for the first five and 100 - 80 =
  // 20 for the last. The page setup operation loses the 20 it was given and gets 16 like the
  // others.
  EXPECT_EQ(edited.lines[0]["weights"], json({16, 16, 16, 16, 16, 20}));
  // Editing without changes keeps the weights as stored.
  ToolRun again = RunTabrix({"author", "--edit", dir / "q2.dat", "--out", dir / "q3.dat", "--json"});
  ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_EQ(again.lines[0]["weights"], json({16, 16, 16, 16, 16, 20}));
  ToolRun graded = RunTabrix({"grade", dir / "q3.dat", Sample("model.xlsx"), Sample("start.xlsx"), "--json",
                              "--out", dir / "graded"});
  ASSERT_EQ(graded.lines.size(), 2u) << graded.out << graded.err;
  // The model still hides row 12, but that operation was dropped, and the remaining weights reach
  // 100 without it.
  EXPECT_EQ(graded.lines[0]["score"], 100);
  EXPECT_EQ(graded.lines[1]["score"], 0);
}

TEST(TabrixAuthor, SuggestionsNameWhatDiffers) {
  ToolRun run = RunTabrix({"author", "--suggest", "--start", Sample("start.xlsx"), "--model", Sample("model.xlsx"),
                           "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_EQ(run.lines.size(), 1u);
  const json& s = run.lines[0]["suggestions"];
  // Looks for the exact request text anywhere in the list, so neither the order nor further
  // suggestions matter.
  auto has = [&](const std::string& request) {
    for (const json& item : s) {
      if (item.get<std::string>() == request) return true;
    }
    return false;
  };
  // Nothing follows the "@", because this operation has no target.
  EXPECT_TRUE(has("工作表:工作表操作@")) << s;
  EXPECT_TRUE(has("行隐藏:隐藏@Sheet1#12")) << s;
  EXPECT_TRUE(has("页面设置-页面:方向@Data")) << s;
  // LibreOffice made the whole merged title bold: A1:E1 and A2:B2.
  EXPECT_TRUE(has("单元格字体:字形@Sheet1!A1:E1,A2:B2")) << s;
  EXPECT_TRUE(has("单元格数字:数字类型@Sheet1!B3:D6")) << s;
}

TEST(TabrixAuthorWeights, LeftOutWeightsShareWhatTheGivenOnesLeave) {
  // What the given weights leave is divided in whole numbers and the last open place takes the
  // remainder: seven open places get 100 / 7 = 14 six times, then 16. With 40 given, the other two
  // share 60. Where no place is open, 40 and 50 stay as they are, although they make only 90.
  // Where 90 and 20 already pass 100, the open place gets 0, not a negative weight.
  struct Case { std::vector<std::optional<int>> given; std::vector<int> shared; } cases[] = {
      {{std::nullopt, std::nullopt, std::nullopt}, {33, 33, 34}},
      {{std::nullopt, std::nullopt, std::nullopt, std::nullopt}, {25, 25, 25, 25}},
      {std::vector<std::optional<int>>(7, std::nullopt), {14, 14, 14, 14, 14, 14, 16}},
      {{40, std::nullopt, std::nullopt}, {40, 30, 30}},
      {{40, 50}, {40, 50}},
      {{90, 20, std::nullopt}, {90, 20, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ShareWeights(c.given), c.shared);
}

}  // namespace
