// Reports: the candidate's report text and score of an answer file, the score summary, the
// result workbook's name, the result block, and the answer files of the shared fixtures.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "OptTopic/ComFile/OptData.h"
#include "OptTopic/ComFile/OptScore.h"
#include "platform/win/text.h"
#include "tests/OptTopic/ComFile/optdata_fixture.h"

namespace {

// Writes small answer files into a scratch folder, or takes the shared fixtures, and compares the
// report text, score and result block the workspace makes of them. GetStuInfo and GetScore are
// given a path and work from the file, ScoreSummary works from the records in memory, and
// SendResult takes its path from m_strFilePath, which therefore has to be set first. The result
// block is one static buffer that successive SendResult calls share. Report texts are GBK bytes,
// so comparisons with UTF-8 fixture data go through hex or a conversion.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  // Two digits make one byte, so "b4f0" gives 0xB4 0xF0. Writing the test as i + 1 < size keeps an
  // empty string from wrapping around and drops an unpaired last digit.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// Follows a font record in the report when some of its sub-items were missed. It has a CRLF
// inside, while the report around it uses plain line feeds.
const char* const kFontKnowledge =
    "单元格字体操作要求掌握知识点:\r\n\t1)知道如何设置单元格的各种属性;";

struct ReportCase {
  const char* name;
  std::vector<OptRecord> records;
  std::string report;
  int score;
};

// A record's points are its weight times the achieved sub-items over the required ones, and the
// total adds them up. In the fourth case the first record earns its full 50 and the second, with
// one bit of two, earns 50 * 1 / 2 = 25, giving 75. A fully achieved record is reduced to one
// phrase without its sub-items, and a total of 100 replaces the total line by the congratulation.
TEST(Report, TextAndScoreOfAnswerFiles) {
  const ReportCase cases[] = {
      {"font and style, one of two achieved",
       {MakeRecord(0x07000003, 0x1, 100)},
       std::string(
           "答题情况:\n    1) \"单元格字体\"操作(权重100%):  字体<对>;  字形<错>;\t得分50%\n    ") +
           kFontKnowledge + "\n\n\n总分数: 50%",
       50},
      {"both achieved",
       {MakeRecord(0x07000003, 0x3, 100)},
       "答题情况:\n    1) \"单元格字体\"操作(权重100%):\t全对\n\n\n恭喜你,本题满分！",
       100},
      {"no records", {}, "答题情况:\n\n总分数: 0%", 0},
      {"two records of 50, one full, one half",
       {MakeRecord(0x07000001, 0x1, 50), MakeRecord(0x09000003, 0x2, 50)},
       std::string("答题情况:\n    1) \"单元格字体\"操作(权重50%):\t全对\n\n") +
           "    2) \"单元格图案\"操作(权重50%):  背景色<错>;  图案<对>;\t得分25%\n    " +
           "单元格图案操作要求掌握知识点:\r\n\t1)知道如何设置单元格的各种属性;\n\n\n总分数: 75%",
       75},
      {"three sub-items of weight 10, two achieved",
       {MakeRecord(0x07000007, 0x5, 10)},
       std::string("答题情况:\n    1) \"单元格字体\"操作(权重10%):  字体<对>;  字形<错>;  "
                   "字号<对>;\t得分6%\n    ") +
           kFontKnowledge + "\n\n\n总分数: 6%",
       6},
  };
  CScratchFolder folder;
  CTestWorkspace workspace;
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The same file name is overwritten in each round, so both calls below must read the file
    // afresh and keep nothing from the case before.
    folder.Write("a.dat", BuildQuestionFile(c.records));
    EXPECT_EQ(workspace.GetStuInfo(folder.Module("a.dat")).str(), c.report);
    EXPECT_EQ(workspace.GetScore(folder.Module("a.dat")), c.score);
  }
}

// Unlike the report, the summary lists the sub-items of a fully achieved record too and adds no
// knowledge text. Here 60 * 2 / 2 + 40 * 0 / 1 gives 60.
TEST(Report, ScoreSummaryOfTheRecordsInMemory) {
  CTestWorkspace workspace;
  workspace.m_Records[0] = MakeRecord(0x07000003, 0x3, 60);
  workspace.m_Records[1] = MakeRecord(0x12000001, 0x0, 40);
  // The records were put into the array directly, so the count has to be set by hand.
  workspace.m_nCount = 2;
  CString summary;
  EXPECT_EQ(workspace.ScoreSummary(summary), 60);
  EXPECT_EQ(summary.str(),
            "分数统计:\n    1) \"单元格字体\"操作(权重60%):  字体<对>;  字形<对>;\t得分60%\n"
            "    2) \"行隐藏\"操作(权重40%):  隐藏<错>;\t得分0%\n\n总分数: 60%");
}

// Only the last part of the path is kept, ".xls" is added after the existing extension, and a name
// without a folder gives the same result.
TEST(Report, ResultFileIsInTheWorkFolder) {
  CTestWorkspace workspace;
  EXPECT_EQ(workspace.GetResultFile("C:\\a\\q1.dat"), workspace.m_strTempDir + "q1.dat.xls");
  EXPECT_EQ(workspace.GetResultFile("q1.dat"), workspace.m_strTempDir + "q1.dat.xls");
}

TEST(ResultBlock, HoldsScorePathAndReport) {
  CScratchFolder folder;
  folder.Write("q.dat", BuildQuestionFile({MakeRecord(0x07000003, 0x1, 100)}));
  CTestWorkspace workspace;
  workspace.m_strTempDir = "D:\\work\\folder\\for\\results\\";  // 26 bytes; + "q.dat.xls" = 35
  workspace.m_strFilePath = folder.Module("q.dat");
  // The score in the block is the argument, not the file's own: this file would score 50, and 80
  // must arrive.
  workspace.SendResult(80);
  const BYTE* block = COptData::ResultBlock();
  LONG score;
  std::memcpy(&score, block, 4);
  EXPECT_EQ(score, 80);
  EXPECT_EQ(std::memcmp(block + 4, "\0\0\0\0", 4), 0);
  std::string path = reinterpret_cast<const char*>(block + 8);
  EXPECT_EQ(path, "D:\\work\\folder\\for\\results\\q.dat.xls");
  // The report begins right after the path's terminator, at 8 + path length + 1. The path here is
  // 36 bytes long, so that is byte 45.
  std::string report = reinterpret_cast<const char*>(block + 9 + path.size());
  EXPECT_EQ(report, workspace.GetStuInfo(folder.Module("q.dat")).str());
  // Eight leading bytes, the two texts and their two terminators. All bytes from here on must be
  // zero, so nothing of an earlier, longer result may remain in the shared block.
  size_t end = 10 + path.size() + report.size();
  for (size_t i = end; i < OPT_RESULT_BLOCK_SIZE; ++i) ASSERT_EQ(block[i], 0) << i;
}

TEST(ResultBlock, LongReportIsCutToFit) {
  CScratchFolder folder;
  std::vector<OptRecord> records;
  for (int i = 0; i < 100; ++i) records.push_back(MakeRecord(0x07000003, 0x1, 1));
  folder.Write("q.dat", BuildQuestionFile(records));
  CTestWorkspace workspace;
  workspace.m_strFilePath = folder.Module("q.dat");
  CString report = workspace.GetStuInfo(workspace.m_strFilePath);
  // Guards the premise: if the report fitted into the block, the checks below would not exercise
  // the cut at all.
  ASSERT_GT(report.GetLength(), OPT_RESULT_BLOCK_SIZE);
  workspace.SendResult(50);
  const BYTE* block = COptData::ResultBlock();
  std::string path = reinterpret_cast<const char*>(block + 8);
  EXPECT_EQ(path, workspace.GetResultFile(workspace.m_strFilePath).str());
  std::string cut = reinterpret_cast<const char*>(block + 9 + path.size());
  EXPECT_EQ(block[OPT_RESULT_BLOCK_SIZE - 1], 0);
  // The sum is the position of the cut text's terminator. It is the last byte of the block when
  // the text fills it, or one byte earlier when the final byte would have been half of a
  // double-byte character; giving up more than that fails.
  EXPECT_GE(9 + path.size() + cut.size(), static_cast<size_t>(OPT_RESULT_BLOCK_SIZE - 2));
  EXPECT_EQ(cut, report.str().substr(0, cut.size()));
  // The cut falls between characters: the text converts without a replacement character.
  EXPECT_EQ(GbkToUtf8(cut).find("\xEF\xBF\xBD"), std::string::npos);
}

// The shared answer files: the report bytes, the score and the per-operation summary.
TEST(FixtureAnswerFiles, ReportScoreAndSummary) {
  std::ifstream in(TestData("questions/answer-files/expected.json"));
  ASSERT_TRUE(in) << "missing fixture";
  nlohmann::json expected = nlohmann::json::parse(in);
  CTestWorkspace workspace;
  for (auto& [name, want] : expected.items()) {
    SCOPED_TRACE(name);
    CString path(LinuxToModulePath(TestData("questions/answer-files/" + name + ".dat")));
    OptHeader header;
    std::vector<OptRecord> records;
    // A file marked invalid gives an empty report and a score of 0, and both ways of loading
    // records refuse it. The loop then moves on before reading the other expected values.
    if (!want["valid"].get<bool>()) {
      EXPECT_TRUE(workspace.GetStuInfo(path).IsEmpty());
      EXPECT_EQ(workspace.GetScore(path), 0);
      EXPECT_FALSE(COptData::ReadRecordTable(path, header, records));
      EXPECT_FALSE(workspace.ImportFile(path));
      continue;
    }
    // The expected report is stored as hex because JSON text is UTF-8 and could not carry the GBK
    // bytes unchanged.
    EXPECT_EQ(workspace.GetStuInfo(path).str(), FromHex(want["report_gbk_hex"].get<std::string>()));
    EXPECT_EQ(workspace.GetScore(path), want["score"].get<int>());
    ASSERT_TRUE(COptData::ReadRecordTable(path, header, records));
    // Must stop on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(records.size(), want["enum"].size());
    for (size_t i = 0; i < records.size(); ++i) {
      const nlohmann::json& item = want["enum"][i];
      // Each expected entry holds the category, the percentage achieved and the category name in
      // UTF-8, in that order.
      EXPECT_EQ(OptCodeCategory(records[i].dwCode), item[0].get<DWORD>());
      EXPECT_EQ(OptRecordPercent(records[i].dwCode, records[i].dwResult), item[1].get<DWORD>());
      CTestNames names;
      EXPECT_EQ(GbkToUtf8(names.GetCategoryName(records[i].dwCode).str()),
                item[2].get<std::string>());
    }
    EXPECT_TRUE(workspace.ImportFile(path));
  }
}

// The shared question files load with their codes and weights, and once a grading's result
// bits are written into a copy, that copy scores as expected.
TEST(FixtureQuestionFiles, LoadAndScore) {
  std::ifstream in(TestData("questions/expected.json"));
  ASSERT_TRUE(in) << "missing fixture";
  nlohmann::json expected = nlohmann::json::parse(in);
  CScratchFolder folder;
  for (auto& [name, want] : expected.items()) {
    SCOPED_TRACE(name);
    // A new workspace for each file, so the counts and attachments checked below come from this
    // import alone.
    CTestWorkspace workspace;
    ASSERT_TRUE(workspace.ImportFile(CString(LinuxToModulePath(TestData("questions/" + name)))));
    ASSERT_EQ(static_cast<size_t>(workspace.GetCount()), want["codes"].size());
    for (int i = 0; i < workspace.GetCount(); ++i) {
      EXPECT_EQ(workspace.m_Records[i].dwCode, want["codes"][i].get<DWORD>());
      EXPECT_EQ(workspace.m_Records[i].dwWeight, want["weights"][i].get<DWORD>());
      // A question file has not been graded, so no result bit may be set yet.
      EXPECT_EQ(workspace.m_Records[i].dwResult, 0u);
    }
    // Stops here unless there is exactly one attachment, because the next check reads entry 0.
    ASSERT_EQ(workspace.m_nAttachCount, 1);
    EXPECT_EQ(PayloadText(workspace.m_pAttachData[0], workspace.m_Attach[0].dwSize),
              CString("成绩表.xlsx"));
    std::string original = CScratchFolder::ReadLinux(TestData("questions/" + name));
    for (auto& [submission, graded] : want["submissions"].items()) {
      SCOPED_TRACE(submission);
      // Each submission starts from the ungraded bytes, so result bits of the previous one cannot
      // leak into its score.
      std::string answer = original;
      for (size_t i = 0; i < graded["result"].size(); ++i) {
        DWORD result = graded["result"][i].get<DWORD>();
        // Overwrites the result field in place, 4 bytes into record i. Record 2, for example, is
        // patched at the record offset + 2 * sizeof(OptRecord) + 4. The expected list must not
        // have more entries than the file has records.
        std::memcpy(answer.data() + workspace.m_Header.dwRecordOffset + i * sizeof(OptRecord) + 4,
                    &result, 4);
      }
      folder.Write("answer.dat", answer);
      EXPECT_EQ(workspace.GetScore(folder.Module("answer.dat")), graded["score"].get<int>());
    }
  }
}

}  // namespace
