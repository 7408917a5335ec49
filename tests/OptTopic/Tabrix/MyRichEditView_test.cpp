// The description view: the viewer's folder line (what it names, where it ends, what a click
// opens), the editor's numbered items with their labels and red placeholders, fonts and
// sample objects through the user's dialogs.
#include "OptTopic/Tabrix/MyRichEditView.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "OperationFake_test.h"
#include "platform/com/progid.h"
#include "platform/win/shell.h"
#include "platform/win/user_scripted.h"

namespace {

// Each test gets a view of its own with no window made by the fixture; the tests read results back
// through the view's rich edit control.
class DescriptionViewTest : public ::testing::Test {
 protected:
  // The view is a member here, so MFC's self-deletion must be off: a view that frees itself when
  // its window goes must have come from new, as in the click test.
  DescriptionViewTest() { view_.m_bAutoDelete = false; }
  CRichEditCtrl& Ctrl() { return view_.GetRichEditCtrl(); }
  // The colour of the character at cp.
  COLORREF ColourAt(long cp) {
    // A selection of one character cannot mix two colours. The selection the caller had is lost,
    // so a test that needs it must select again.
    Ctrl().SetSel(cp, cp + 1);
    CHARFORMAT format{};
    // The control tells the versions of this structure apart by cbSize, so it must be set before
    // the call.
    format.cbSize = sizeof format;
    Ctrl().GetSelectionCharFormat(format);
    return format.crTextColor;
  }

  CMyRichEditView view_;
};

TEST_F(DescriptionViewTest, FindsTheOperationFolderInTheFirstLine) {
  struct Case {
    const char* what;
    const char* text;
    const char* folder;
    int bottom;
  };
  const Case cases[] = {
      {"a trailing backslash names the folder itself",
       "本题操作目录:\"D:\\exam\\stu01\\\"\r\n请完成操作", "D:\\exam\\stu01", 16},
      {"without it the parent folder is named", "本题操作目录:\"D:\\exam\\stu01\"\r\n请完成操作",
       "D:\\exam", 16},
      {"a description ending with the line has no clickable line",
       "本题操作目录:\"D:\\exam\\stu01\\\"\r\n", "D:\\exam\\stu01", 0},
      {"a text shorter than 16 characters has none", "目录:\"D:\\a\"\r\nx", "", 0},
      {"a text without the closing quote has none", "本题操作目录: D:\\exam\\stu01\\ 请完成", "",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh view for each case keeps a folder or bottom found by the case before from passing
    // for this one's.
    CMyRichEditView view;
    view.m_bAutoDelete = false;
    view.GetRichEditCtrl().SetWindowText(c.text);
    view.ParseFolderLine();
    EXPECT_EQ(std::string(view.m_strFolder), c.folder);
    EXPECT_EQ(view.m_nFolderLineBottom, c.bottom);
  }
}

TEST_F(DescriptionViewTest, AClickOnTheFolderLineOpensTheFolderInTheViewer) {
  ScratchFolder scratch;
  std::filesystem::create_directories(scratch.Linux("stu01"));
  CRecordingLauncher launcher;
  SetShellLauncher(&launcher);
  // This view comes from new and keeps self-deletion on, so DestroyWindow at the end also disposes
  // of it.
  CMyRichEditView* view = new CMyRichEditView;
  view->m_bViewer = TRUE;
  ASSERT_TRUE(view->Create(WS_POPUP | ES_MULTILINE, RECT{0, 0, 300, 100}, nullptr, 23));
  CString text = "本题操作目录:\"";
  // The backslash before the closing quote makes the link name stu01 itself and not its parent,
  // and the second line of text is needed for the first to be clickable. ParseFolderLine is not
  // called here: the view must have done that by itself before the click.
  text += scratch.Module("stu01") + "\\\"\r\n请完成操作";
  view->GetRichEditCtrl().SetWindowText(text);
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 40));  // below the line: nothing
  EXPECT_TRUE(launcher.m_launches.empty());
  // The y of 8 lies inside a first line that ends at 16, as in the parsing test, while the 40
  // above lies below it.
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 8));
  ASSERT_EQ(launcher.m_launches.size(), 1u);
  EXPECT_EQ(launcher.m_launches[0].m_strVerb, "explore");
  EXPECT_EQ(launcher.m_launches[0].m_strLinuxPath, scratch.Linux("stu01"));
  // The launcher is a local, so the global pointer to it is cleared before it goes out of scope.
  SetShellLauncher(nullptr);
  view->DestroyWindow();
}

TEST_F(DescriptionViewTest, NumbersItemsAfterTheLastLabelledLine) {
  struct Case {
    const char* what;
    const char* before;
    const char* after;
  };
  // The next label is the next character code, except that 9 jumps over the seven ASCII characters
  // before A. Z (0x5A) therefore goes on to [ (0x5B). Unlabelled lines at the end are passed over
  // when the last label is looked up, and an empty text gets no line break in front.
  const Case cases[] = {
      {"an empty description starts at 1", "", "1) 加粗"},
      {"after 1 comes 2", "1) 输入", "1) 输入\r\n2) 加粗"},
      {"after 9 comes A", "9) 输入", "9) 输入\r\nA) 加粗"},
      {"the last labelled line decides", "A) 输入\r\nC) 合并\r\n说明",
       "A) 输入\r\nC) 合并\r\n说明\r\nD) 加粗"},
      {"after Z comes the next character", "Z) 输入", "Z) 输入\r\n[) 加粗"},
      {"a text without labels starts at 1", "请完成以下操作", "请完成以下操作\r\n1) 加粗"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ctrl().SetWindowText(c.before);
    view_.AppendNumberedItem("加粗");
    EXPECT_EQ(Ctrl().GetWindowText(), c.after);
    long start = -1, end = -1;
    Ctrl().GetSel(start, end);
    EXPECT_EQ(start, 0) << "the caret goes to the start";
  }
}

TEST_F(DescriptionViewTest, ColoursEveryPlaceholderRedAndTheRestBlack) {
  const std::string placeholder = "(由老师给出具体操作描述或示例)";
  Ctrl().SetWindowText(("1) 输入" + placeholder).c_str());
  view_.AppendNumberedItem("加粗");
  view_.AppendNumberedItem(("合并" + placeholder).c_str());
  const std::string text = Ctrl().GetWindowText();
  EXPECT_EQ(ColourAt(0), RGB(0, 0, 0));
  // The label, the blank and the two Chinese characters take positions 0 to 4, so 5 is the
  // placeholder's opening bracket.
  EXPECT_EQ(ColourAt(5), RGB(255, 0, 0)) << "the old placeholder";
  EXPECT_EQ(ColourAt(Ctrl().GetTextLength() - 1), RGB(255, 0, 0)) << "the new placeholder";
  EXPECT_EQ(ColourAt(Ctrl().LineIndex(1)), RGB(0, 0, 0)) << "the item without one";
}

TEST_F(DescriptionViewTest, AppliesTheChosenFontToTheSelectionAndNothingOnCancel) {
  CScriptedUser user;
  CScopedUser scoped(user);
  Ctrl().SetWindowText("说明");
  Ctrl().SetSel(0, -1);
  user.ExpectFont(std::nullopt);
  view_.ChooseFont();
  CHARFORMAT format{};
  format.cbSize = sizeof format;
  Ctrl().GetSelectionCharFormat(format);
  EXPECT_EQ(format.dwEffects & CFE_BOLD, 0u);

  FONTCHOICE font;
  font.strFaceName = "宋体";
  // Tenths of a point: 120 is 12 points, and at 20 twips to the point the control must report 240.
  font.nPointSizeTenths = 120;
  font.lWeight = 700;
  font.bItalic = true;
  font.crColor = RGB(0, 0, 255);
  user.ExpectFont(font);
  view_.ChooseFont();
  // The whole text is still selected from the start of the test; both ChooseFont and this reading
  // depend on it.
  Ctrl().GetSelectionCharFormat(format);
  EXPECT_STREQ(format.szFaceName, "宋体");
  EXPECT_EQ(format.yHeight, 240) << "12 points in twips";
  EXPECT_EQ(format.dwEffects & (CFE_BOLD | CFE_ITALIC), CFE_BOLD | CFE_ITALIC);
  EXPECT_EQ(format.crTextColor, RGB(0, 0, 255));

  font.lWeight = 600;  // only 700 is bold
  user.ExpectFont(font);
  view_.ChooseFont();
  Ctrl().GetSelectionCharFormat(format);
  // The selection was bold after the choice before, so this shows that weight 600 takes bold away
  // and does not merely fail to add it.
  EXPECT_EQ(format.dwEffects & CFE_BOLD, 0u);
}

TEST_F(DescriptionViewTest, InsertsSampleObjectsUpToSixteen) {
  // The factory returns a null pointer, so the insertion has to work with no real object behind
  // the name.
  RegisterProgId("Sample.Object", [] { return CComPtr<IDispatch>(); });
  CScriptedUser user;
  CScopedUser scoped(user);
  view_.AttachDocument(new CMyTestDoc);
  user.ExpectObject(std::nullopt);
  view_.InsertSampleObject();
  EXPECT_EQ(Ctrl().GetObjectCount(), 0);
  OBJECTCHOICE choice;
  choice.strClassName = "Sample.Object";
  choice.bAsIcon = true;
  for (int i = 0; i < CMyRichEditView::kMaxObjects; ++i) {
    // One answer is queued for each call, so Pending() reaches 0 only if every insertion up to the
    // limit asked exactly once.
    user.ExpectObject(choice);
    view_.InsertSampleObject();
  }
  EXPECT_EQ(Ctrl().GetObjectCount(), CMyRichEditView::kMaxObjects);
  EXPECT_EQ(view_.m_nObjectCount, CMyRichEditView::kMaxObjects);
  EXPECT_EQ(view_.m_Objects[0].dwAspect, DVASPECT_ICON);
  ASSERT_NE(view_.m_pActiveItem, nullptr);
  EXPECT_EQ(view_.m_pActiveItem->LastVerb(), OLEIVERB_OPEN);
  view_.InsertSampleObject();  // refused without asking: the scripted user expects nothing
  EXPECT_EQ(user.Pending(), 0u);
  EXPECT_EQ(Ctrl().GetObjectCount(), CMyRichEditView::kMaxObjects);
  UnregisterProgId("Sample.Object");
}

}  // namespace
