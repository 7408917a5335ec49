// The authoring window's commands on a live workspace: choosing a category, adding an
// operation from the spreadsheet's state, the refusals of an add, cancelling by the caption
// the command bar shows, editing, deleting, saving with the host's notification, the test run,
// closing with the save question, and what the workspace reports to the window.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "MakeTopicWnd_test.h"
#include "OptTopic/Tabrix/ExcelConnection.h"
#include "platform/win/message.h"

namespace {

// Drives the authoring window as a teacher would, by choosing a category, ticking sub-items and
// sending commands, and then compares the window's controls with the workspace's records. A bench
// supplies the window, its workspace, a scripted user for the dialogs and a list of what the host
// received. Much depends on order: a workbook must be open before the font category can be chosen,
// the cell change comes after that choice, and dialogs are scripted before the command that raises
// them. Posted messages take effect only when the queue is pumped, and some tests use this to tell
// posted from sent.
constexpr DWORD kFont = 0x07000000;  // 单元格字体
// The category is the top byte of an operation code, so 7 << 24 is kFont. The low bits name
// sub-items, as in kFont | 0x2.
constexpr int kFontCategory = 7;

// The name must be exactly 32 upper-case hexadecimal digits; dashes, braces or lower-case letters
// fail.
bool IsGuidName(const std::string& name) {
  return name.size() == 32 && name.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

std::vector<int> CheckStates(CSubItemList& list) {
  std::vector<int> states;
  for (int i = 0; i < list.GetCount(); ++i) states.push_back(list.GetCheck(i));
  return states;
}

std::vector<std::string> Weights(COptListCtrl& list) {
  std::vector<std::string> weights;
  for (int i = 0; i < list.GetItemCount(); ++i) {
    // Column 0 holds the weight and column 1 the operation's text.
    weights.emplace_back(list.GetListCtrl().GetItemText(i, 0));
  }
  return weights;
}

// The bench with the teacher's workbook open and the font category chosen, its snapshot taken.
class FontQuestion : public AuthoringWindowBench {
 public:
  FontQuestion() {
    // The workbook has to be open first, since choosing this category without one resets the
    // choice.
    OpenTeacherBook("base");
    ChooseCategory(kFontCategory);
  }
  // Makes A1:B2 bold and adds the 字形 operation through the window.
  void AddBold() {
    // The cells change only now, after the constructor chose the category and its snapshot was
    // taken, so the new state differs from the snapshot.
    RangeOf(teacher(), "Sheet1", "A1:B2").GetFont().SetProperty("Bold", VARIANT::Bool(true));
    Select("Sheet1", "A1:B2");
    TickOnly({"字形"});
    Command(MAKETOPIC_ACTIONBAR);
  }
};

TEST(MakeTopicCommandsTest, ChoosingACategoryListsItsSubItemsCheckedOrNot) {
  struct Case {
    const char* what;
    int category;
    bool checked;
  };
  const Case cases[] = {
      {"0x02 (工作表) checks them all", 0x02, true},
      {"0x07 (单元格字体) checks them all", 0x07, true},
      {"0x12 (行隐藏) leaves them unchecked", 0x12, false},
      {"0x14 (工作表隐藏) leaves them unchecked", 0x14, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AuthoringWindowBench bench;
    bench.OpenTeacherBook("base");
    bench.ChooseCategory(c.category);
    CSubItemList& list = bench.wnd().GetSubItemList();
    ASSERT_GT(list.GetCount(), 0);
    // The expected list is as long as the actual one and holds only ones or only zeros, so a
    // single sub-item in the wrong state fails the case.
    EXPECT_EQ(CheckStates(list),
              std::vector<int>(static_cast<size_t>(list.GetCount()), c.checked ? 1 : 0));
    // The combo box reports the whole code and not the category number: 0x12 is expected as
    // 0x12000000.
    EXPECT_EQ(bench.wnd().GetCategoryCombo().GetSelectedCode(), static_cast<DWORD>(c.category)
                                                                    << 24);
    EXPECT_FALSE(bench.wnd().GetCategoryCombo().IsPromptVisible());
    EXPECT_EQ(bench.Hint(),
              std::string(bench.catalog().GetHint(static_cast<DWORD>(c.category) << 24)));
    DWORD bit = 0;
    // The list keeps each sub-item's bit as item data. Row 0 is compared with the bit the catalog
    // gives for sub-item 0.
    bench.catalog().GetSubItem(static_cast<DWORD>(c.category) << 24, 0, bit);
    EXPECT_EQ(list.GetItemData(0), bit);
  }
}

TEST(MakeTopicCommandsTest, ACategoryThatCannotBePreparedIsReset) {
  AuthoringWindowBench bench;  // no workbook open: the font category needs one
  bench.ChooseCategory(kFontCategory);
  EXPECT_EQ(bench.wnd().GetCategoryCombo().GetCurSel(), CB_ERR);
  EXPECT_TRUE(bench.wnd().GetCategoryCombo().IsPromptVisible());
  EXPECT_EQ(bench.wnd().GetSubItemList().GetCount(), 0);
}

TEST(MakeTopicCommandsTest, AnAddWithoutCategoryOrSubItemIsRefusedOnTheMessageLine) {
  {
    AuthoringWindowBench bench;
    bench.Command(MAKETOPIC_ACTIONBAR);
    EXPECT_EQ(bench.Hint(), "请在组合框中选择你想要添加的操作！");
    EXPECT_EQ(bench.wnd().GetHintLabel().GetColor(), RGB(255, 0, 0));
  }
  {
    FontQuestion bench;
    // Choosing the font category ticks all of its sub-items, so they must be unticked to reach
    // this refusal.
    bench.TickOnly({});
    bench.Command(MAKETOPIC_ACTIONBAR);
    EXPECT_EQ(bench.Hint(), "请在列表框中选中你想要添加的操作的具体内容！");
    EXPECT_EQ(bench.op().GetCount(), 0);
  }
}

TEST(MakeTopicCommandsTest, AddingRecordsTheOperationAndShowsItsRowWithTheWholeWeight) {
  FontQuestion bench;
  bench.AddBold();
  ASSERT_EQ(bench.op().GetCount(), 1);
  COptListCtrl& list = bench.wnd().GetOptList();
  ASSERT_EQ(list.GetItemCount(), 1);
  // A single operation carries the full weight of 100.
  EXPECT_EQ(Weights(list), std::vector<std::string>{"100"});
  EXPECT_EQ(std::string(list.GetListCtrl().GetItemText(0, 1)),
            std::string(bench.op().m_Records[0].szText));
  EXPECT_EQ(std::string(bench.wnd().GetActionBar().GetCancelCaption()), "取消添加");
  EXPECT_TRUE(bench.wnd().GetActionBar().m_bCancelAvailable);
  EXPECT_EQ(bench.wnd().GetCategoryCombo().GetCurSel(), CB_ERR) << "ready for the next one";
  EXPECT_EQ(bench.wnd().GetSubItemList().GetCount(), 0);
}

// Cancel, by the caption the bar shows; each case sets the caption up as the window would.
TEST(MakeTopicCommandsTest, CancelDoesWhatTheCaptionSays) {
  struct Case {
    const char* what;
    int recorded;         // operations recorded through AddRecorded first
    const char* prepare;  // what is done before the cancel: "", "choose", "delete", "edit"
    const char* caption;  // set on the bar when not made by prepare
    int count;            // the workspace's records after the cancel
    int rows;             // the list's rows after the cancel
    bool available;       // cancel still available
    bool categoryChosen;  // a category still selected
  };
  const Case cases[] = {
      {"取消添加 with a category chosen: only the choice goes", 1, "choose", "取消添加", 1, 1, true,
       false},
      {"取消添加 otherwise: the last operation goes", 2, "", "取消添加", 1, 1, false, false},
      {"取消添加 with nothing recorded", 0, "", "取消添加", 0, 0, false, false},
      {"取消删除: the deleted operation comes back", 2, "delete", nullptr, 2, 2, false, false},
      {"退出编辑: edit mode ends", 2, "edit", nullptr, 2, 2, false, false},
      {"another caption: only cancel goes", 1, "", "其它", 1, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AuthoringWindowBench bench;
    bench.OpenTeacherBook("base");
    for (int i = 0; i < c.recorded; ++i) {
      bench.AddRecorded(kFont | 0x2, ("操作" + std::to_string(i)).c_str());
      AuthoringWindowBench::Pump();
    }
    ASSERT_EQ(bench.wnd().GetOptList().GetItemCount(), c.recorded);
    CActionBar& bar = bench.wnd().GetActionBar();
    const std::string prepare = c.prepare;
    if (prepare == "choose") bench.ChooseCategory(kFontCategory);
    if (prepare == "delete" || prepare == "edit") {
      // Delete and edit work on the selected row, so row 0 is selected first. After a delete one
      // of the two records is left, and the cancel has to bring the count back to 2.
      bench.wnd().GetOptList().SetSelectedItem(0);
      bench.Command(prepare == "delete" ? MAKETOPIC_DELETE : MAKETOPIC_EDIT);
    }
    // A null caption means that the delete or edit command has already set the caption and made
    // cancel available; setting it here would hide a mistake in that.
    if (c.caption != nullptr) {
      bar.SetCancelCaption(c.caption);
      bar.m_bCancelAvailable = TRUE;
    }
    // The caption alone does not decide. With 取消添加 and a category chosen, the one record stays and
    // cancel remains available for it. Without a category, the last of two records goes, one is
    // left, and cancel is used up.
    bench.Command(MAKETOPIC_CANCEL);
    EXPECT_EQ(bench.op().GetCount(), c.count);
    EXPECT_EQ(bench.wnd().GetOptList().GetItemCount(), c.rows);
    EXPECT_EQ(bar.m_bCancelAvailable != FALSE, c.available);
    EXPECT_EQ(bench.wnd().GetCategoryCombo().GetCurSel() != CB_ERR, c.categoryChosen);
    // Edit mode disables the list and the category box, so both must be usable again whichever way
    // the cancel went.
    EXPECT_TRUE(IsWindowEnabled(bench.wnd().GetOptList().m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(bench.wnd().GetCategoryCombo().m_hWnd));
  }
}

TEST(MakeTopicCommandsTest, WithCancelUnavailableTheCancelButtonAndMenuItemDoNothing) {
  AuthoringWindowBench bench;
  bench.OpenTeacherBook("base");
  bench.AddRecorded(kFont | 0x2, "操作");
  AuthoringWindowBench::Pump();
  CActionBar& bar = bench.wnd().GetActionBar();
  bar.m_bCancelAvailable = FALSE;
  CFlatButton& cancel = bar.GetButton(1);
  cancel.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
  // The release lies outside the button, which still sends the command when it can, as the next
  // test shows. That nothing is removed is therefore due to the cleared flag.
  cancel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(500, 500));
  AuthoringWindowBench::Pump();
  EXPECT_EQ(bench.op().GetCount(), 1);
  // The menu part of the bar shows the cancel caption greyed; choosing "退出" posts the exit.
  bench.user().ExpectMenu(ACTIONBAR_FIRST_BUTTON + 4);
  // This press goes to the bar itself and not to one of its buttons, and it opens the menu. The
  // scripted choice was set up beforehand because the menu is answered during this call.
  bar.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(100, 5));
  const std::vector<CPromptRecord> asked = bench.user().Transcript();
  ASSERT_EQ(asked.size(), 1u);
  ASSERT_EQ(asked[0].vecItems.size(), 4u);
  EXPECT_EQ(asked[0].vecItems[0].strText, "取消添加");
  EXPECT_TRUE(asked[0].vecItems[0].bGrayed);
  // The exit is only posted, so the save question comes up while the queue is pumped. It can
  // therefore still be scripted here, after the menu was answered.
  bench.user().ExpectMessageBox("当前试题还没有保存，是现在否保存?", IDCANCEL);
  AuthoringWindowBench::Pump();
  EXPECT_TRUE(IsWindow(bench.wnd().m_hWnd)) << "cancelled at the save question";
  EXPECT_EQ(bench.user().Pending(), 0u);
}

TEST(MakeTopicCommandsTest, AFlatButtonReleasedOutsideItStillSendsItsCommand) {
  FontQuestion bench;
  RangeOf(bench.teacher(), "Sheet1", "A1:B2").GetFont().SetProperty("Bold", VARIANT::Bool(true));
  bench.Select("Sheet1", "A1:B2");
  bench.TickOnly({"字形"});
  CFlatButton& add = bench.wnd().GetActionBar().GetButton(0);
  // The mouse move makes the button hot. The release far outside must both send the command and
  // clear that state.
  add.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  EXPECT_TRUE(add.IsHot());
  add.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3, 3));
  add.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(900, 900));
  AuthoringWindowBench::Pump();
  EXPECT_EQ(bench.op().GetCount(), 1);
  EXPECT_FALSE(add.IsHot());
}

TEST(MakeTopicCommandsTest, EditDisablesTheListAndARecordedEditEnablesItAgain) {
  FontQuestion bench;
  bench.AddBold();
  COptListCtrl& list = bench.wnd().GetOptList();
  list.SetSelectedItem(0);
  bench.Command(MAKETOPIC_EDIT);
  EXPECT_EQ(std::string(bench.wnd().GetActionBar().GetCancelCaption()), "退出编辑");
  EXPECT_FALSE(IsWindowEnabled(list.m_hWnd));
  EXPECT_FALSE(IsWindowEnabled(bench.wnd().GetCategoryCombo().m_hWnd));
  // The category box shows the edited record's category without its sub-item bits.
  EXPECT_EQ(bench.wnd().GetCategoryCombo().GetSelectedCode(), kFont);
  // The edited operation recorded again: the row's text is replaced, not appended.
  bench.TickOnly({"字形"});
  // The same command that adds an operation stores the edit while edit mode is on. The row count
  // staying at 1 shows that no second row was made.
  bench.Command(MAKETOPIC_ACTIONBAR);
  EXPECT_EQ(list.GetItemCount(), 1);
  EXPECT_TRUE(IsWindowEnabled(list.m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(bench.wnd().GetCategoryCombo().m_hWnd));
}

TEST(MakeTopicCommandsTest, DeleteRemovesTheSelectedRowAndOffersToTakeItBack) {
  AuthoringWindowBench bench;
  bench.OpenTeacherBook("base");
  bench.Command(MAKETOPIC_DELETE);  // nothing selected: nothing happens
  bench.AddRecorded(kFont | 0x2, "第一");
  bench.AddRecorded(kFont | 0x4, "第二");
  AuthoringWindowBench::Pump();
  COptListCtrl& list = bench.wnd().GetOptList();
  // Row 0 is 第一, so after the delete 第二 must have moved up into row 0.
  list.SetSelectedItem(0);
  bench.Command(MAKETOPIC_DELETE);
  EXPECT_EQ(bench.op().GetCount(), 1);
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(std::string(list.GetListCtrl().GetItemText(0, 1)), "第二");
  EXPECT_EQ(std::string(bench.wnd().GetActionBar().GetCancelCaption()), "取消删除");
  EXPECT_TRUE(bench.wnd().GetActionBar().m_bCancelAvailable);
}

TEST(MakeTopicCommandsTest, TheWorkspacesReportsReachTheBarAndTheHost) {
  AuthoringWindowBench bench;
  CActionBar& bar = bench.wnd().GetActionBar();
  struct Case {
    WPARAM wParam;
    const char* caption;
    bool available;
  };
  const Case cases[] = {{2, "取消编辑", true}, {1, "取消添加", true}, {7, "取消添加", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wParam);
    // The flag is cleared before each message, so a set flag can only come from that message and
    // not from the case before.
    bar.m_bCancelAvailable = FALSE;
    bench.wnd().SendMessage(WM_OPTSTORED, c.wParam, 0);
    EXPECT_EQ(std::string(bar.GetCancelCaption()), c.caption);
    EXPECT_EQ(std::string(bar.GetButton(1).GetWindowText()), c.caption);
    EXPECT_EQ(bar.m_bCancelAvailable != FALSE, c.available);
  }
  // The name is compared as a pointer: the window passes lParam on unchanged and does not copy the
  // text.
  static const char name[] = "Q1";
  bench.wnd().SendMessage(WM_OPTNOTIFY, (1u << 24) | 258, reinterpret_cast<LPARAM>(name));
  ASSERT_EQ(bench.notes().size(), 1u) << "sent, not posted: it is there at once";
  // The value is 0x01000102: 1 in the top byte and 258, or 0x102, in the low word.
  EXPECT_EQ(bench.notes()[0].wParam, (1u << 24) | 258u);
  EXPECT_EQ(bench.notes()[0].lParam, reinterpret_cast<LPARAM>(name));
}

TEST(MakeTopicCommandsTest, SavingNotifiesTheHostWithTheNewNameAndEmptiesTheWindow) {
  FontQuestion bench;
  bench.AddBold();
  CMyRichEditView& view = *bench.wnd().GetDescriptionView();
  view.GetRichEditCtrl().SetWindowText("把A1:B2设为粗体。");
  testing::internal::CaptureStdout();
  bench.Command(MAKETOPIC_SAVE);
  const std::string trace = testing::internal::GetCapturedStdout();
  ASSERT_EQ(bench.notes().size(), 1u) << trace << bench.Hint();
  EXPECT_EQ(bench.notes()[0].wParam, (1u << 24) | 258u);
  EXPECT_TRUE(IsGuidName(bench.notes()[0].text)) << bench.notes()[0].text;
  // The name sent to the host is the file's name without the .dat extension.
  EXPECT_TRUE(bench.questions().Exists(bench.notes()[0].text + ".dat"));
  EXPECT_EQ(bench.wnd().GetOptList().GetItemCount(), 0);
  EXPECT_EQ(view.GetRichEditCtrl().GetTextLength(), 0);
}

TEST(MakeTopicCommandsTest, TheTestRunSavesClosesAndPostsBothPathsToTheHost) {
  FontQuestion bench;
  bench.AddBold();
  bench.wnd().GetDescriptionView()->GetRichEditCtrl().SetWindowText("描述");
  // The path is copied before the run, which closes the window and deletes the folder.
  const std::string tempDir(bench.op().m_strTempDir);
  testing::internal::CaptureStdout();
  bench.wnd().SendMessage(WM_COMMAND, MAKETOPIC_TEST, 0);
  testing::internal::GetCapturedStdout();
  // The queue has not been pumped yet, so a notification that was sent would already be in the
  // list. The one found after the pump must have been posted.
  EXPECT_TRUE(bench.notes().empty()) << "no notification of the save, and the test's is posted";
  AuthoringWindowBench::Pump();
  ASSERT_EQ(bench.notes().size(), 1u);
  // The low word is 0x102, as for a save; only the top byte, 0xFE instead of 1, marks the test
  // run.
  EXPECT_EQ(bench.notes()[0].wParam, 0xFE000102u);
  const char* buffer = reinterpret_cast<const char*>(bench.notes()[0].lParam);
  const std::string dat = buffer;
  // The buffer holds two zero-terminated strings back to back, so the second starts one byte after
  // the end of the first: a 20-character path puts it at offset 21. It is read after the window
  // has closed, so it must outlive the window.
  const std::string temp = buffer + dat.size() + 1;
  EXPECT_EQ(dat, std::string(bench.op().m_strQuestionDir + bench.op().m_strQuestionName + ".dat"));
  EXPECT_EQ(temp, tempDir);
  EXPECT_FALSE(bench.temp().Exists("")) << "the temporary work folder is deleted";
  EXPECT_FALSE(IsWindow(bench.wnd().m_hWnd)) << "closed";
}

TEST(MakeTopicCommandsTest, ClosingAsksOnlyWithOperationsAndCancelKeepsTheWindow) {
  struct Case {
    const char* what;
    bool recorded;
    int answer;  // 0: no question expected
    bool stays;
    bool saved;
  };
  const Case cases[] = {
      {"nothing recorded: no question", false, 0, false, false},
      {"Cancel: the window stays", true, IDCANCEL, true, false},
      {"No: closed without saving", true, IDNO, false, false},
      {"Yes: saved, then closed", true, IDYES, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FontQuestion bench;
    if (c.recorded) bench.AddBold();
    // The description is filled in for every case, so the first one also shows that text alone,
    // without an operation, does not raise the question.
    bench.wnd().GetDescriptionView()->GetRichEditCtrl().SetWindowText("描述");
    if (c.answer != 0) bench.user().ExpectMessageBox("当前试题还没有保存，是现在否保存?", c.answer);
    testing::internal::CaptureStdout();
    bench.wnd().SendMessage(WM_CLOSE);
    testing::internal::GetCapturedStdout();
    // An expected question that was never asked would still be pending here.
    EXPECT_EQ(bench.user().Pending(), 0u);
    EXPECT_EQ(IsWindow(bench.wnd().m_hWnd) != FALSE, c.stays);
    EXPECT_EQ(bench.notes().size(), c.saved ? 1u : 0u);
  }
}

TEST(MakeTopicCommandsTest, TheHelpTipShowsTheChosenCategorysHelp) {
  AuthoringWindowBench bench;
  bench.Command(MAKETOPIC_SUBITEM_HELP);
  EXPECT_FALSE(bench.wnd().GetHelpTip().IsWindowVisible()) << "no category chosen";
  bench.OpenTeacherBook("base");
  bench.ChooseCategory(kFontCategory);
  bench.Command(MAKETOPIC_CATEGORY_HELP);
  CHelpTip& tip = bench.wnd().GetHelpTip();
  EXPECT_TRUE(tip.IsWindowVisible());
  const std::string text = tip.GetText().GetRichEditCtrl().GetWindowText();
  EXPECT_NE(text.find("适用于:"), std::string::npos) << text;
  // The outline is tied to the tip's size: point 2 lies at x = 240 - 9 = 231, and point 9 lies at
  // the tip's full height.
  EXPECT_EQ(tip.GetTipWidth(), 240);
  const POINT* outline = tip.GetOutline();
  EXPECT_EQ(outline[2].x, 240 - 9);
  EXPECT_EQ(outline[9].y, tip.GetTipHeight());
}

TEST(MakeTopicCommandsTest, ANewWindowOfTheSameObjectStartsAfresh) {
  AuthoringWindowBench bench;
  bench.OpenTeacherBook("base");
  bench.AddRecorded(kFont | 0x2, "操作");
  // The caption is changed from its starting value, so finding 取消添加 after the new creation proves
  // that it was set again and not just left as it was.
  bench.wnd().GetActionBar().SetCancelCaption("取消删除");
  bench.wnd().DestroyWindow();
  // Only the window is new; the object and its members are the same. State left from the first
  // window, such as the row or the caption, would show up in the checks below.
  ASSERT_TRUE(bench.wnd().CreateAuthoringWindow());
  EXPECT_EQ(bench.wnd().GetCategoryCombo().GetCount(), 20);
  EXPECT_EQ(bench.wnd().GetOptList().GetListCtrl().GetColumnCount(), 2);
  EXPECT_EQ(bench.wnd().GetOptList().GetItemCount(), 0);
  EXPECT_EQ(std::string(bench.wnd().GetActionBar().GetCancelCaption()), "取消添加");
  EXPECT_FALSE(bench.wnd().GetActionBar().m_bCancelAvailable);
  EXPECT_TRUE(bench.wnd().IsDocked());
}

}  // namespace
