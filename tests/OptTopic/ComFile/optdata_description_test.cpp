// Loading a question's description into the rich edit control: only the description's bytes
// from the middle of the question file, and for the candidate a bold blue first line naming the
// operation folder on the info background.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/mfc/rich_edit_ctrl.h"
#include "tests/OptTopic/ComFile/optdata_fixture.h"

namespace {

// "Sort the list by score." with "score" in bold, in a Chinese font.
const char kDescriptionRtf[] =
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
    "\\f0\\fs20 Sort the list by \\b score\\b0 .\\par}";
constexpr const char* kDescriptionText = "Sort the list by score.";

class DescriptionInQuestionFile : public ::testing::Test {
 protected:
  // A question whose description lies between a payload and the attachment table, with a model
  // answer after it that must not be streamed.
  void SetUp() override {
    folder.Write("desc.rtf", kDescriptionRtf);
    folder.Write("answer.xls", std::string(3000, 'M'));
    CTestWorkspace author;
    author.m_strQuestionDir = folder.Module();
    ASSERT_TRUE(author.StoreOperation(0x01000001, "打开文件", "book.xls", nullptr, 0));
    author.m_Records[0].dwWeight = 100;
    const std::string attachment = std::string("成绩表.xls", 11) + std::string(500, 'A');
    author.m_Attach[0] = {OPT_ATTACH_WORKBOOK, 0, static_cast<DWORD>(attachment.size())};
    author.m_pAttachData[0] = new BYTE[attachment.size()];
    std::memcpy(author.m_pAttachData[0], attachment.data(), attachment.size());
    author.m_nAttachCount = 1;
    ASSERT_TRUE(author.SaveDatFile(folder.Module("q.dat"), folder.Module("answer.xls"),
                                   folder.Module("desc.rtf")));
    ASSERT_TRUE(workspace.ImportFile(folder.Module("q.dat")));
    ASSERT_GT(workspace.m_Header.dwDescOffset, OPT_HEADER_SIZE + sizeof(OptRecord));
    ASSERT_LT(workspace.m_Header.dwDescOffset + workspace.m_Header.dwDescSize,
              workspace.m_Header.dwFileSize);
    workspace.m_strAnswerDir = "D:\\ks\\";
  }

  // The character format of the characters from first to last.
  static CHARFORMAT FormatOf(CRichEditCtrl& control, long first, long last) {
    control.SetSel(first, last);
    CHARFORMAT format{};
    format.cbSize = sizeof format;
    control.GetSelectionCharFormat(format);
    return format;
  }

  CScratchFolder folder;
  CTestWorkspace workspace;
};

TEST_F(DescriptionInQuestionFile, PlainShowsTheDescriptionOnly) {
  CRichEditCtrl control;
  workspace.LoadDescription(control, TRUE);
  EXPECT_EQ(control.GetLine(0), kDescriptionText);
  EXPECT_EQ(control.GetWindowText().find('M'), std::string::npos);
  EXPECT_TRUE(control.IsSystemBackground());
  // The bold word came through the rich text, not as plain text.
  long at = static_cast<long>(std::string(kDescriptionText).find("score"));
  EXPECT_EQ(FormatOf(control, at, at + 5).dwEffects & CFE_BOLD, CFE_BOLD);
}

TEST_F(DescriptionInQuestionFile, ViewerHeadsItWithTheOperationFolderInBoldBlue) {
  CRichEditCtrl control;
  workspace.LoadDescription(control, FALSE);
  const std::string head = "本题操作目录:\"D:\\ks\\\"";
  EXPECT_EQ(control.GetLine(0), head);
  EXPECT_EQ(control.GetLine(1), kDescriptionText);
  EXPECT_EQ(control.GetWindowText().find('M'), std::string::npos);
  EXPECT_FALSE(control.IsSystemBackground());
  EXPECT_EQ(control.GetBackgroundColor(), GetSysColor(COLOR_INFOBK));

  long headLength = control.LineIndex(1) - 1;  // characters before the paragraph break
  CHARFORMAT first = FormatOf(control, 0, headLength);
  EXPECT_EQ(first.dwMask & (CFM_BOLD | CFM_COLOR), CFM_BOLD | CFM_COLOR)
      << "one format over the whole line";
  EXPECT_EQ(first.dwEffects & CFE_BOLD, CFE_BOLD);
  EXPECT_EQ(first.crTextColor, 0xFF0000u);
  CHARFORMAT description = FormatOf(control, control.LineIndex(1), control.LineIndex(1) + 4);
  EXPECT_EQ(description.dwEffects & CFE_BOLD, 0u);
  EXPECT_NE(description.crTextColor, 0xFF0000u);
}

TEST_F(DescriptionInQuestionFile, QuestionWithoutDescriptionLeavesTheControlAlone) {
  workspace.m_Header.dwDescSize = 0;
  CRichEditCtrl control;
  control.SetWindowText("before");
  workspace.LoadDescription(control, FALSE);
  EXPECT_EQ(control.GetWindowText(), "before");
  EXPECT_TRUE(control.IsSystemBackground());
}

}  // namespace
