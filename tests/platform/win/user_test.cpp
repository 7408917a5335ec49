// The pluggable user: the scripted user's expectations and refusals, MessageBoxA, the terminal
// user's reading of answers, and popup menus put to the user.
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/win/text.h"
#include "platform/win/user_menu.h"
#include "platform/win/user_scripted.h"
#include "platform/win/user_terminal.h"
#include "tests/platform/win/window_probe.h"

namespace {

// Checks how questions reach whichever user is installed and what comes back as the answer.
// CScopedUser installs a CScriptedUser, whose expectations are queued first and then used up by
// MessageBoxA, TrackPopupMenu or direct CurrentUser() calls; a question that does not fit raises
// CUnexpectedPrompt. CTerminalUser is called directly on string streams, so its typed input and
// its output are both plain test data. Prompts travel as GBK, while the terminal reads and writes
// UTF-8.
const std::string kSavePrompt = Utf8ToGbk("当前试题还没有保存，是现在否保存?");

TEST(User, WithoutAnInstalledUserEveryQuestionFailsAndNamesIt) {
  try {
    MessageBoxA(nullptr, "Nobody there?", "Caption", MB_OK);
    FAIL() << "a message box without a user must not be answered";
  } catch (const CUnexpectedPrompt& e) {
    // The exception quotes the prompt, so a failing run shows which question nobody was there to
    // answer.
    EXPECT_NE(std::string(e.what()).find("Nobody there?"), std::string::npos);
  }
}

TEST(ScriptedUser, AnswersExpectedMessageBoxesInOrder) {
  CScriptedUser user;
  CScopedUser scoped(user);
  user.ExpectMessageBox(kSavePrompt, IDCANCEL);
  // Expectations are met in the order they were added, so this one may only be asked second.
  user.ExpectMessageBox("second", IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, kSavePrompt.c_str(), "Tabrix", MB_YESNOCANCEL | MB_ICONQUESTION),
            IDCANCEL);
  EXPECT_EQ(MessageBoxA(nullptr, "second", nullptr, MB_OK), IDOK);
  // Zero pending shows that both expectations were used up, not just that the answers were right.
  EXPECT_EQ(user.Pending(), 0u);
  const auto transcript = user.Transcript();
  ASSERT_EQ(transcript.size(), 2u);
  EXPECT_EQ(transcript[0].nType, MB_YESNOCANCEL | MB_ICONQUESTION);
  // The second box was given a null caption, which is recorded as the default caption "Error".
  EXPECT_EQ(transcript[1].strCaption, "Error");
}

TEST(ScriptedUser, RefusesWhatTheScriptDoesNotExpect) {
  // Each case fills the script, asks one question, and names a piece of text the exception must
  // contain.
  struct Case {
    const char* name;
    std::function<void(CScriptedUser&)> script;
    std::function<void()> ask;
    const char* mustMention;
  };
  const Case cases[] = {
      {"message box when nothing is expected", [](CScriptedUser&) {},
       [] { MessageBoxA(nullptr, "Surprise!", "c", MB_OK); }, "Surprise!"},
      {"message box with another text",
       [](CScriptedUser& u) { u.ExpectMessageBox("Expected text", IDOK); },
       [] { MessageBoxA(nullptr, "Actual text", "c", MB_OK); }, "Actual text"},
      {"an answer the box does not offer",
       [](CScriptedUser& u) { u.ExpectMessageBox("Save?", IDOK); },
       [] { MessageBoxA(nullptr, "Save?", "c", MB_YESNO); }, "no button OK"},
      {"input dialog where a message box is expected",
       [](CScriptedUser& u) { u.ExpectMessageBox("Box", IDOK); },
       [] {
         INPUTREQUEST r;
         r.strPrompt = "Row:";
         CurrentUser().AskText(r);
       },
       "input dialog \"Row:\""},
      {"a greyed menu item", [](CScriptedUser& u) { u.ExpectMenu(155); },
       [] {
         POPUPMENUREQUEST r;
         r.items = {POPUPMENUITEM{155, "Cancel", true, false, false}};
         CurrentUser().AskMenuChoice(r);
       },
       "greyed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new user per case keeps an expectation left over from a refused question out of the next
    // case.
    CScriptedUser user;
    CScopedUser scoped(user);
    c.script(user);
    try {
      c.ask();
      // ADD_FAILURE records the failure and goes on, so the remaining cases still run; FAIL would
      // leave the test.
      ADD_FAILURE() << "the question was answered";
    } catch (const CUnexpectedPrompt& e) {
      EXPECT_NE(std::string(e.what()).find(c.mustMention), std::string::npos) << e.what();
    }
  }
}

TEST(ScriptedUser, AnswersDialogsOrCancelsThem) {
  CScriptedUser user;
  CScopedUser scoped(user);
  // The questions below must come in this same order, each of the kind and, for inputs, with the
  // prompt named here.
  user.ExpectOpenFile(std::string("Z:\\tmp\\book.xls"));
  // An empty optional scripts a cancelled dialog, which the caller gets back as std::nullopt.
  user.ExpectSaveFile(std::nullopt);
  user.ExpectInput("Row:", std::string("5"));
  user.ExpectInput("Column:", std::nullopt);
  FONTCHOICE font;
  font.strFaceName = "Song";
  font.lWeight = 700;
  user.ExpectFont(font);
  user.ExpectObject(std::nullopt);
  FILEDIALOGREQUEST open;
  EXPECT_EQ(CurrentUser().AskFileName(open), std::optional<std::string>("Z:\\tmp\\book.xls"));
  FILEDIALOGREQUEST save;
  // This flag alone makes it a save request; the untouched request above counts as an open one.
  save.bOpen = false;
  EXPECT_EQ(CurrentUser().AskFileName(save), std::nullopt);
  INPUTREQUEST row;
  row.strPrompt = "Row:";
  EXPECT_EQ(CurrentUser().AskText(row), std::optional<std::string>("5"));
  INPUTREQUEST column;
  column.strPrompt = "Column:";
  EXPECT_EQ(CurrentUser().AskText(column), std::nullopt);
  const auto chosen = CurrentUser().AskFont(FONTREQUEST{});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->lWeight, 700);
  EXPECT_EQ(CurrentUser().AskObject(OBJECTREQUEST{}), std::nullopt);
  EXPECT_EQ(user.Pending(), 0u);
}

TEST(MessageBox, ResultsAreAlwaysOneOfTheButtonsAsked) {
  struct Case {
    UINT type;
    std::vector<int> buttons;
    int defaultButton;
  };
  const Case cases[] = {
      {MB_OK, {IDOK}, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
      {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDYES},
      {MB_YESNO | MB_DEFBUTTON4, {IDYES, IDNO}, IDYES},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY},
  };
  // The default button must exist in the box: MB_DEFBUTTON2 on OK and Cancel gives IDCANCEL, but
  // MB_DEFBUTTON4 on Yes and No points past the end and falls back to the first, IDYES.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(MessageBoxButtons(c.type), c.buttons);
    EXPECT_EQ(MessageBoxDefaultButton(c.type), c.defaultButton);
  }
}

struct CTerminalCase {
  const char* name;
  // What is typed, one line per attempt; the stream ends after the last line.
  std::string input;
  UINT type;
  int expected;
};

TEST(TerminalUser, ReadsMessageBoxAnswersByNumberNameOrLetter) {
  const CTerminalCase cases[] = {
      {"number", "2\n", MB_YESNOCANCEL, IDNO},
      {"name", "cancel\n", MB_YESNOCANCEL, IDCANCEL},
      {"first letter", "y\n", MB_YESNO, IDYES},
      {"empty line takes the default", "\n", MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {"nonsense is asked again", "maybe\nno\n", MB_YESNO, IDNO},
      {"end of input cancels", "", MB_YESNOCANCEL, IDCANCEL},
      {"end of input without cancel takes the default", "", MB_YESNO, IDYES},
  };
  for (const CTerminalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own streams, so unread input cannot answer the next case.
    std::istringstream in(c.input);
    std::ostringstream out;
    CTerminalUser user(in, out);
    // The prompt goes in as GBK and is looked for below as UTF-8, so the check fails if the user
    // prints the bytes unconverted.
    EXPECT_EQ(user.AskMessageBox(nullptr, Utf8ToGbk("保存?"), "Tabrix", c.type), c.expected);
    EXPECT_NE(out.str().find("保存?"), std::string::npos);  // shown as UTF-8
  }
}

TEST(TerminalUser, ConvertsTypedTextToGbkAndCancelsOnEmptyOrEnd) {
  // Four answers, one line per question below: a path, an empty line that cancels, a font
  // description and a menu number. Changing the order of the questions would hand them the wrong
  // lines.
  std::istringstream in("D:\\考试\\a.xls\n\n宋体 12 bold #FF0000\n2\n");
  std::ostringstream out;
  CTerminalUser user(in, out);
  FILEDIALOGREQUEST open;
  EXPECT_EQ(user.AskFileName(open), std::optional<std::string>(Utf8ToGbk("D:\\考试\\a.xls")));
  EXPECT_EQ(user.AskFileName(open), std::nullopt);
  const auto font = user.AskFont(FONTREQUEST{});
  ASSERT_TRUE(font);
  EXPECT_EQ(font->strFaceName, Utf8ToGbk("宋体"));
  // The font size is in tenths of a point, so the typed 12 becomes 120; "bold" becomes weight 700.
  EXPECT_EQ(font->nPointSizeTenths, 120);
  EXPECT_EQ(font->lWeight, 700);
  EXPECT_EQ(font->crColor, RGB(255, 0, 0));
  POPUPMENUREQUEST menu;
  menu.items = {POPUPMENUITEM{466, "a", false, false, false},
                POPUPMENUITEM{0, "", false, false, true},
                POPUPMENUITEM{461, "b", false, false, false}};
  // The typed 2 counts only items that can be chosen. The separator gets no number, so 2 is
  // command 461 and not the second entry of the list.
  EXPECT_EQ(user.AskMenuChoice(menu), 461u);
  INPUTREQUEST input;
  EXPECT_EQ(user.AskText(input), std::nullopt);  // the input has ended
}

TEST(PopupMenu, TheChosenCommandIsPostedToTheOwnerAfterItCouldUpdateTheMenu) {
  CMessageLog log;
  HMENU menu = CreatePopupMenu();
  CProbe probe{"owner",
               &log,
               [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
                 // For WM_INITMENUPOPUP, wParam carries the menu handle. Returning nullopt
                 // afterwards still lets the default procedure see the message.
                 if (m == WM_INITMENUPOPUP)
                   EnableMenuItem(reinterpret_cast<HMENU>(w), 155, MF_BYCOMMAND | MF_ENABLED);
                 return std::nullopt;
               },
               {}};
  HWND owner = CreateProbe(&probe, WS_POPUP, RECT{0, 0, 10, 10});
  // Greyed at first, so choosing 155 works only if the owner enables it before the user is asked.
  AppendMenuA(menu, MF_STRING | MF_GRAYED, 155, "Cancel");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, 156, "Save");
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(GetMenuState(menu, 155, MF_BYCOMMAND), MF_GRAYED);
  CScriptedUser user;
  CScopedUser scoped(user);
  user.ExpectMenu(155);  // enabled by the owner's WM_INITMENUPOPUP
  // Zero scripts a menu closed without a choice.
  user.ExpectMenu(0);
  user.ExpectMenu(156);
  EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTALIGN, 10, 20, 0, owner, nullptr));
  EXPECT_TRUE(log.Of({WM_COMMAND}).empty());  // posted, not sent
  // The command sits in the queue until this pump dispatches it to the owner's log.
  PumpPending();
  ASSERT_EQ(log.Of({WM_COMMAND}).size(), 1u);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
  // With TPM_RETURNCMD the choice is the return value and no WM_COMMAND is posted, so the count
  // below stays at the one from the first call.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, 0, owner, nullptr), 156);
  PumpPending();
  EXPECT_EQ(log.Of({WM_COMMAND}).size(), 1u);
  // The first transcript entry holds the items as the user saw them, so item 0 no longer being
  // grey shows that the owner's update came before the question.
  const auto items = user.Transcript().front().vecItems;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_FALSE(items[0].bGrayed);
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(menu));
  DestroyWindow(owner);
}

}  // namespace
