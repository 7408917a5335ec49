// `tabrix show` and `tabrix extract` run as a user runs them: every question file of the test
// data shown, an authored question's records, payloads and description, its workbooks taken
// out and graded back, and the errors of files that are not question files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the show and extract commands in child processes and judges them by exit code, parsed JSON
// lines and messages. Show is tried on a whole folder tree of fixtures and then pinned in detail
// on one sample question. Extract is checked end to end: the workbooks it writes go back into
// grade, so a start and a model file that were swapped would show up as wrong scores. Files
// written along the way go into a Scratch folder that lives as long as its test.
std::string Questions() { return ToolTestDataDir() + "/questions"; }
// The path climbs two levels from the test data folder, so pointing TABRIX_TEST_DATA elsewhere
// also moves the place where the sample is looked for.
std::string SampleQuestion() { return ToolTestDataDir() + "/../../samples/question.dat"; }

TEST(TabrixShow, EveryValidQuestionFileIsShownAndInvalidOnesAreRefused) {
  std::vector<std::string> files;
  for (const std::string& folder : {Questions(), Questions() + "/answer-files"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".dat") files.push_back(entry.path().string());
    }
  }
  // Without a lower bound the loop below would pass on an empty list and prove nothing.
  ASSERT_GE(files.size(), 10u);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    // A fixture's name decides what is expected of it: bad_size.dat must end with exit code 1, the
    // others with 0.
    const bool bad = file.find("bad_") != std::string::npos;
    ToolRun run = RunTabrix({"show", file, "--json"});
    EXPECT_EQ(run.exitCode, bad ? 1 : 0) << run.err;
    if (bad) {
      EXPECT_NE(run.err.find("is not a valid question or answer file: "), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "") << "the reader's trace goes into the message, not to standard output";
      continue;
    }
    // RunTabrix keeps just the lines that parse as JSON, so one entry means the report is a
    // complete document on a single line. The assertion also guards the lines[0] access that
    // follows.
    ASSERT_EQ(run.lines.size(), 1u) << run.out;
    EXPECT_EQ(run.lines[0]["module_kind"], 258);
    ToolRun text = RunTabrix({"show", file});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("operations, module kind 258"), std::string::npos);
  }
}

TEST(TabrixShow, RecordsPayloadsAttachmentsAndDescriptionOfAnAuthoredQuestion) {
  ToolRun run = RunTabrix({"show", SampleQuestion(), "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json& q = run.lines.at(0);
  ASSERT_EQ(q["records"].size(), 7u);
  // A nullptr payload stands for JSON null, a record that carries no payload. An empty list of
  // areas has to be spelled json::array(), because empty braces would make null and the comparison
  // would fail.
  struct Expected { const char* code; const char* category; json subItems; int weight; json payload; } expected[] = {
      {"0x07000002", "单元格字体", {"字形"}, 13, {{"book", "start.xlsx"}, {"sheet", "Sheet1"}, {"areas", {"A1:B2"}}}},
      {"0x12000001", "行隐藏", {"隐藏"}, 13, {{"sheet", "Sheet1"}, {"row", 12}}},
      {"0x0E000001", "页面设置-页面", {"方向"}, 20, {{"book", "start.xlsx"}, {"sheet", "Data"}, {"areas", json::array()}}},
      {"0x02000001", "工作表", {"工作表操作"}, 15, nullptr},
  };
  // Pairs each row above with a record position, so expected[1] is compared with record 4. Both
  // arrays must keep the same length and order. Records 1 to 3 are covered by the count of seven
  // alone.
  const int index[] = {0, 4, 5, 6};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const json& r = q["records"][index[i]];
    EXPECT_EQ(r["code"], expected[i].code);
    EXPECT_EQ(r["category"], expected[i].category);
    EXPECT_EQ(r["sub_items"], expected[i].subItems);
    EXPECT_EQ(r["weight"], expected[i].weight);
    EXPECT_EQ(r["payload"], expected[i].payload);
    EXPECT_EQ(r["result"], "0x00000000");
  }
  ASSERT_EQ(q["attachments"].size(), 1u);
  EXPECT_EQ(q["attachments"][0]["name"], "start.xlsx");
  EXPECT_GT(q["model_answer_bytes"], 0);
  // rfind with position 0 can match only at the start, which makes this a prefix test; the rest of
  // the description is free to vary.
  EXPECT_EQ(q["description"].get<std::string>().rfind("打开工作簿“成绩表”，按要求完成下列操作：", 0), 0u);
}

TEST(TabrixExtract, TheWorkbooksAndDescriptionComeOutAndGradeAsTheyShould) {
  Scratch dir;
  ToolRun run = RunTabrix({"extract", SampleQuestion(), "--out", dir / "exam"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"start.xlsx", "model-start.xlsx", "question.rtf"}) {
    EXPECT_TRUE(fs::exists(dir / ("exam/" + std::string(name)))) << name;
  }
  EXPECT_EQ(ReadAll(dir / "exam/question.rtf").rfind("{\\rtf", 0), 0u);
  // Grades two submissions in one run, and the scores are expected in argument order. The model
  // workbook must earn all 100 points and the untouched start workbook none.
  ToolRun graded = RunTabrix({"grade", SampleQuestion(), dir / "exam/model-start.xlsx", dir / "exam/start.xlsx",
                              "--json", "--out", dir / "graded"});
  ASSERT_EQ(graded.lines.size(), 2u) << graded.out << graded.err;
  EXPECT_EQ(graded.lines[0]["score"], 100);
  EXPECT_EQ(graded.lines[1]["score"], 0);

  ToolRun only = RunTabrix({"extract", SampleQuestion(), "--start", "--out", dir / "start-only"});
  ASSERT_EQ(only.exitCode, 0) << only.err;
  // A default directory_iterator is the end, so the distance counts the entries: with --start
  // exactly one file may be written.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "start-only"), fs::directory_iterator()), 1);
}

TEST(TabrixExtract, UsageAndBadFiles) {
  Scratch dir;
  // Exit code 2 marks a command line that cannot be used, 1 a well-formed command whose file is
  // unreadable or invalid.
  struct Case { std::vector<std::string> args; int exitCode; const char* message; } cases[] = {
      {{"extract", SampleQuestion()}, 2, "--out is missing"},
      {{"extract", "--out", dir / "x"}, 2, "no question file given"},
      {{"extract", SampleQuestion(), "--all", "--out", dir / "x"}, 2, "unrecognized option '--all'"},
      {{"extract", Questions() + "/answer-files/bad_size.dat", "--out", dir / "x"}, 1, "not a valid question"},
      {{"extract", dir / "none.dat", "--out", dir / "x"}, 1, "is not a file that can be read"},
      {{"show"}, 2, "no question file given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    ToolRun run = RunTabrix(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
