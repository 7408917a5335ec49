// The small controls on the headless window manager: what a person's choice tells the parent,
// what the programmatic calls keep quiet about, notifications handed back to the control that
// sent them, typing into a field, the spin's range, tooltips, menus and the refusing dialog.
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/check_list_box.h"
#include "platform/mfc/combo_box.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/edit.h"
#include "platform/mfc/menu.h"
#include "platform/mfc/rich_edit_view.h"
#include "platform/mfc/spin_button_ctrl.h"
#include "platform/mfc/tool_tip_ctrl.h"
#include "platform/win/keyboard.h"
#include "platform/win/user_scripted.h"

namespace {

// The rectangle is given as left, top, right, bottom. The spin's click test uses one of its own,
// because its cases depend on the height.
constexpr RECT kRect{0, 0, 120, 160};

// A top-level window that logs the WM_COMMAND and WM_VSCROLL it gets.
class CParentWnd : public CWnd {
 public:
  // Must succeed before a control is created, since the tests pass this window as the parent. It
  // is a popup without an owner.
  BOOL CreateTop() {
    return CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, RECT{0, 0, 400, 300}, nullptr,
                    0);
  }
  // Only wParam is kept: the control's id in the low word and the notification code in the high
  // word, so one comparison with MAKEWPARAM checks both.
  std::vector<WPARAM> m_commands;
  // The low word is the scroll code and the high word the position.
  std::vector<WPARAM> m_scrolls;

 protected:
  // Logs before the base class sees the message, so an entry appears whether or not anything
  // handles it; the result is the base's.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_COMMAND) m_commands.push_back(wParam);
    if (msg == WM_VSCROLL) m_scrolls.push_back(wParam);
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

// A combo that handles its own selection changes, as a derived control does.
class CSelfNotifiedCombo : public CComboBox {
 public:
  int m_nChanges = 0;

 protected:
  // Returning TRUE marks the notification as handled and *result becomes its answer; FALSE lets it
  // go on to the parent. The test below expects the parent's log to stay empty, so the control has
  // to be asked before the parent's WindowProc runs.
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM, LRESULT* result) override {
    if (msg != WM_COMMAND || HIWORD(wParam) != CBN_SELCHANGE) return FALSE;
    ++m_nChanges;
    *result = 0;
    return TRUE;
  }
};

TEST(ComboBox, OnlyAPersonsChoiceTellsTheParentAndTheSelectionFollowsItsItem) {
  CParentWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, kRect, &parent, 9));
  combo.AddString("工作薄");
  combo.AddString("工作表");
  // The data belongs to the item and not to the index: it is set at 1 here and read back at 2 once
  // "first" has been inserted ahead of it.
  combo.SetItemData(1, 0x02000000);
  combo.SetCurSel(1);
  EXPECT_TRUE(parent.m_commands.empty()) << "SetCurSel is silent";
  combo.InsertString(0, "first");
  EXPECT_EQ(combo.GetCurSel(), 2) << "an item inserted before the selection moves it on";
  EXPECT_EQ(combo.GetItemData(2), 0x02000000u);
  // With three items the valid indexes are 0 to 2. A bad index does not just fail: it also clears
  // the selection, which was 2.
  EXPECT_EQ(combo.SetCurSel(7), CB_ERR);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  // One past the last item. The refusal must also be silent, because the parent's log is expected
  // to hold a single command after the next choice.
  EXPECT_FALSE(combo.SelectByUser(3));
  ASSERT_TRUE(combo.SelectByUser(1));
  ASSERT_EQ(parent.m_commands.size(), 1u);
  EXPECT_EQ(parent.m_commands[0], MAKEWPARAM(9, CBN_SELCHANGE));
  // Index 1 is the item first added at 0, moved on by the insertion.
  EXPECT_EQ(std::string(combo.GetLBText(combo.GetCurSel())), "工作薄");
  combo.EnableWindow(FALSE);
  EXPECT_FALSE(combo.SelectByUser(0)) << "a disabled box cannot be chosen from";
}

TEST(ComboBox, ANotificationTheControlHandlesItselfNeverReachesTheParent) {
  CParentWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CSelfNotifiedCombo combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE, kRect, &parent, 9));
  combo.AddString("a");
  // Goes through the path that notifies; SetCurSel would leave the counter at 0.
  combo.SelectByUser(0);
  EXPECT_EQ(combo.m_nChanges, 1);
  EXPECT_TRUE(parent.m_commands.empty());
}

TEST(CheckListBox, KeepsTextsDataAndCheckStatesPerItem) {
  CParentWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CCheckListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS, kRect, &parent, 1));
  struct Case {
    const char* text;
    DWORD_PTR data;
    int check;
  };
  // The data values and neighbouring check states differ, so a mix-up between items would show.
  const Case cases[] = {{"字体", 0x1, 1}, {"字形", 0x2, 0}, {"字号", 0x4, 1}};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(list.InsertString(i, cases[i].text), i);
    list.SetItemData(i, cases[i].data);
    list.SetCheck(i, cases[i].check);
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].text);
    EXPECT_EQ(std::string(list.GetText(i)), cases[i].text);
    EXPECT_EQ(list.GetItemData(i), cases[i].data);
    EXPECT_EQ(list.GetCheck(i), cases[i].check);
  }
  EXPECT_EQ(list.FindStringExact("字号"), 2);
  // Inserting, setting data and SetCheck have all run by now, and none of them may notify.
  EXPECT_TRUE(parent.m_commands.empty());
  // Unlike SetCheck, this stands for a person's tick: it changes the state and sends
  // CLBN_CHKCHANGE.
  ASSERT_TRUE(list.SetCheckByUser(1, 1));
  EXPECT_EQ(list.GetCheck(1), 1);
  ASSERT_EQ(parent.m_commands.size(), 1u);
  EXPECT_EQ(parent.m_commands[0], MAKEWPARAM(1, CLBN_CHKCHANGE));
  list.ResetContent();
  EXPECT_EQ(list.GetCount(), 0);
  // Item 0 was checked before the reset, so a check state left behind would show here as 1. An
  // index without an item reads as unchecked.
  EXPECT_EQ(list.GetCheck(0), 0);
}

TEST(Edit, TypedCharactersGoToTheEndAndBackspaceTakesAWholeCharacter) {
  CParentWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_BORDER, kRect, &parent, 0));
  edit.SetWindowText("3");
  edit.SendMessage(WM_CHAR, '4');
  // The field is created without ES_MULTILINE, so Return must add nothing to the text.
  edit.SendMessage(WM_CHAR, VK_RETURN_CHAR);
  EXPECT_EQ(std::string(edit.GetWindowText()), "34");
  edit.SetWindowText("分5数");
  // The last character takes two bytes in these strings; removing only one would leave half a
  // character behind.
  edit.SendMessage(WM_CHAR, VK_BACK_CHAR);
  EXPECT_EQ(std::string(edit.GetWindowText()), "分5");
  // Three backspaces for the two characters left: "分5" becomes "分", then empty, and the third must
  // do nothing on empty text.
  edit.SendMessage(WM_CHAR, VK_BACK_CHAR);
  edit.SendMessage(WM_CHAR, VK_BACK_CHAR);
  edit.SendMessage(WM_CHAR, VK_BACK_CHAR);
  EXPECT_EQ(std::string(edit.GetWindowText()), "");
}

TEST(SpinButton, StaysInItsRangeAndTellsTheParentOfAClick) {
  CParentWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, kRect, &parent, 10));
  spin.SetRange(0, 100);
  struct Case {
    int set;
    int kept;
  };
  // The range includes both ends, and a position outside it is moved to the nearer end: -3 becomes
  // 0 and 101 becomes 100.
  const Case cases[] = {{50, 50}, {-3, 0}, {101, 100}};
  for (const Case& c : cases) {
    spin.SetPos(c.set);
    EXPECT_EQ(spin.GetPos(), c.kept) << c.set;
  }
  EXPECT_TRUE(parent.m_scrolls.empty());
  // The position is still 100 from the last case, so this step cannot move it, yet the parent is
  // told all the same.
  spin.Step(1);
  spin.SetPos(99);
  spin.Step(1);
  // One message for each Step; the SetPos between them adds none. The second step goes from 99 to
  // 100, so both messages carry 100.
  ASSERT_EQ(parent.m_scrolls.size(), 2u);
  EXPECT_EQ(parent.m_scrolls[0], MAKEWPARAM(SB_THUMBPOSITION, 100));
  EXPECT_EQ(parent.m_scrolls[1], MAKEWPARAM(SB_THUMBPOSITION, 100));
}

TEST(SpinButton, AClickOnTheUpperHalfStepsUpAndOnTheLowerHalfDown) {
  CParentWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CSpinButtonCtrl spin;
  // At a height of 20 the halves meet at y 10: 0 to 9 steps up, 10 to 19 steps down.
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 16, 20}, &parent, 10));
  spin.SetRange(0, 100);
  spin.SetPos(50);
  struct Case {
    int y;
    int pos;
  };
  // Each case starts where the one before ended: 50 goes to 51, 52, 51 and back to 50. The order
  // of the rows therefore matters.
  const Case cases[] = {{0, 51}, {9, 52}, {10, 51}, {19, 50}};
  for (const Case& c : cases) {
    spin.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(8, c.y));
    EXPECT_EQ(spin.GetPos(), c.pos) << "y " << c.y;
  }
  EXPECT_EQ(parent.m_scrolls.size(), 4u);
}

TEST(ToolTip, ShowsTheTextOfARegisteredToolOnlyWhileActive) {
  CParentWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CEdit tool, other;
  ASSERT_TRUE(tool.Create(WS_CHILD, kRect, &parent, 1));
  ASSERT_TRUE(other.Create(WS_CHILD, kRect, &parent, 2));
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&parent));
  EXPECT_FALSE(tip.IsWindowVisible());
  ASSERT_TRUE(tip.AddTool(&tool, "字体"));
  // The tip finds the tool by the window handle in the message, so the other fields can stay zero.
  MSG move{tool.m_hWnd, WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
  tip.RelayEvent(&move);
  EXPECT_EQ(std::string(tip.GetShownText()), "") << "inactive";
  tip.Activate(TRUE);
  MSG elsewhere{other.m_hWnd, WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
  tip.RelayEvent(&elsewhere);
  EXPECT_EQ(std::string(tip.GetShownText()), "") << "not a tool";
  tip.RelayEvent(&move);
  EXPECT_EQ(std::string(tip.GetShownText()), "字体");
  EXPECT_EQ(std::string(tip.GetWindowText()), "字体") << "a display reads the tip's window text";
  MSG press{tool.m_hWnd, WM_LBUTTONDOWN, 0, 0, 0, {0, 0}};
  tip.RelayEvent(&press);
  EXPECT_EQ(std::string(tip.GetShownText()), "");
  EXPECT_EQ(std::string(tip.GetWindowText()), "");
  // Shows the text again after the press hid it; otherwise the check after deactivating would pass
  // with nothing to hide.
  tip.RelayEvent(&move);
  tip.Activate(FALSE);
  EXPECT_EQ(std::string(tip.GetWindowText()), "") << "deactivating hides the text";
}

TEST(Menu, PutsItsItemsToTheUserAndRefusesAGreyedChoice) {
  CParentWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 460, "编辑");
  menu.AppendMenu(MF_STRING | MF_GRAYED, 461, "删除");
  CScriptedUser user;
  CScopedUser scoped(user);
  // The answer has to be queued before TrackPopupMenu, which returns only once a choice has been
  // made.
  user.ExpectMenu(460);
  // With TPM_RETURNCMD the chosen item's id is the return value.
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 5, 5, &parent), 460);
  ASSERT_EQ(user.Transcript().size(), 1u);
  EXPECT_EQ(user.Transcript()[0].vecItems.size(), 2u);
  EXPECT_TRUE(user.Transcript()[0].vecItems[1].bGrayed);
  user.ExpectMenu(461);
  // A scripted choice of the greyed item is an error that throws, not a menu that returns nothing.
  EXPECT_ANY_THROW(menu.TrackPopupMenu(TPM_RETURNCMD, 5, 5, &parent));
}

TEST(Controls, ADisplayOrAScriptReachesTheItemsByMessage) {
  CParentWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE, kRect, &parent, 0));
  combo.AddString("工作薄");
  combo.AddString("工作表");
  EXPECT_EQ(combo.SendMessage(CB_GETCOUNT), 2);
  // A start index of -1 searches from the first item.
  EXPECT_EQ(combo.SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>("工作表")),
            1);
  // "工作" begins both items but equals neither, so an exact search must miss.
  EXPECT_EQ(combo.SendMessage(CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>("工作")), CB_ERR);
  combo.SendMessage(CB_SETCURSEL, 1);
  EXPECT_EQ(combo.SendMessage(CB_GETCURSEL), 1);
  EXPECT_TRUE(parent.m_commands.empty()) << "CB_SETCURSEL is silent, as SetCurSel";

  CCheckListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, kRect, &parent, 1));
  list.AddString("字体");
  // The search starts after item 0 and wraps round, so the only item is still found.
  EXPECT_EQ(list.SendMessage(LB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>("字体")), 0);
  EXPECT_EQ(list.SendMessage(CLB_SETCHECK, 0, 1), 0);
  EXPECT_EQ(list.SendMessage(CLB_GETCHECK, 0), 1);
  EXPECT_EQ(parent.m_commands.size(), 1u) << "CLB_SETCHECK is a person's tick";
  EXPECT_EQ(list.SendMessage(CLB_SETCHECK, 5, 1), LB_ERR);
}

TEST(Controls, ADisplayReadsTheItemTextsByMessage) {
  CParentWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE, kRect, &parent, 0));
  combo.AddString("工作表");
  CCheckListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, kRect, &parent, 1));
  // An empty item has length 0, which must stay distinct from the -1 for no item.
  list.AddString("");
  list.AddString("字形");
  struct Case {
    CWnd* control;
    UINT lengthMessage;
    UINT textMessage;
    int index;
    int expected;  // the length, or -1 for no item
    const char* text;
  };
  const Case cases[] = {
      {&combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, 0, 6, "工作表"},
      {&combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, 1, CB_ERR, ""},
      {&combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, -1, CB_ERR, ""},
      {&list, LB_GETTEXTLEN, LB_GETTEXT, 0, 0, ""},
      {&list, LB_GETTEXTLEN, LB_GETTEXT, 1, 4, "字形"},
      {&list, LB_GETTEXTLEN, LB_GETTEXT, 2, LB_ERR, ""},
  };
  for (const Case& c : cases) {
    // For the -1 case the cast gives the largest WPARAM, which must be refused like an index past
    // the end.
    const auto index = static_cast<WPARAM>(c.index);
    EXPECT_EQ(c.control->SendMessage(c.lengthMessage, index), c.expected) << c.index;
    // The initial text shows whether a failing call wrote anything. Sixteen bytes are enough for
    // the longest text here, six bytes and its terminator.
    char buffer[16] = "untouched";
    EXPECT_EQ(c.control->SendMessage(c.textMessage, index, reinterpret_cast<LPARAM>(buffer)),
              c.expected);
    EXPECT_STREQ(buffer, c.expected < 0 ? "untouched" : c.text) << c.index;
    // A null buffer is refused even for a valid index. LB_ERR and CB_ERR are both -1, so one check
    // serves both controls.
    EXPECT_EQ(c.control->SendMessage(c.textMessage, index, 0), CB_ERR) << "no buffer";
  }
}

TEST(RichEditViewTyping, CharactersGoInAtTheSelectionUnlessTheViewIsReadOnly) {
  CParentWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  struct Case {
    const char* what;
    DWORD style;
    const char* expected;
  };
  const Case cases[] = {{"editable", 0, "把A\r\n"}, {"read-only", ES_READONLY, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRichEditView view;
    // The view is a local object, so it must not delete itself when its window is destroyed.
    view.m_bAutoDelete = false;
    ASSERT_TRUE(view.Create(WS_CHILD | ES_MULTILINE | c.style, kRect, &parent, 23));
    // Each byte is sent as its own WM_CHAR, so the view has to join the two halves of "把". The
    // unsigned type keeps high bytes from being sign-extended. Backspace then removes B, and
    // Return adds the break that reads back as "\r\n".
    for (unsigned char key : std::string("把AB\b\r")) view.SendMessage(WM_CHAR, key);
    EXPECT_EQ(view.GetRichEditCtrl().GetWindowText(), c.expected);
    view.DestroyWindow();
  }
}

// The caret keys move the caret by characters and lines; Delete takes the next character or
// the selection. "成绩\rAB": positions 0..5, the break at 2.
TEST(RichEditViewTyping, CaretKeysAndDeleteWorkAsInAnEditControl) {
  CParentWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  struct Case {
    long start;
    long end;
    std::vector<WPARAM> keys;
    const char* typed;  // typed after the keys
    const char* expected;
  };
  // The typed x marks where the caret ended up. From 5, two lefts reach 3, in front of A. Right on
  // the selection 1 to 4 drops it and stays at its end, between A and B. End from 0 stops at 2,
  // before the break. Delete on 1 to 4 removes "绩", the break and A, leaving "成B"; at 5 there is
  // nothing to take.
  const Case cases[] = {
      {5, 5, {VK_LEFT, VK_LEFT}, "x", "成绩\r\nxAB"},
      {0, 0, {VK_LEFT}, "x", "x成绩\r\nAB"},
      {5, 5, {VK_RIGHT}, "x", "成绩\r\nABx"},
      {1, 4, {VK_RIGHT}, "x", "成绩\r\nAxB"},
      {4, 4, {VK_HOME}, "x", "成绩\r\nxAB"},
      {0, 0, {VK_END}, "x", "成绩x\r\nAB"},
      {3, 3, {VK_END}, "x", "成绩\r\nABx"},
      {0, 0, {VK_DELETE}, "", "绩\r\nAB"},
      {1, 4, {VK_DELETE}, "", "成B"},
      {5, 5, {VK_DELETE}, "", "成绩\r\nAB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    CRichEditView view;
    view.m_bAutoDelete = false;
    ASSERT_TRUE(view.Create(WS_CHILD | ES_MULTILINE, kRect, &parent, 23));
    for (unsigned char key : std::string("成绩\rAB")) view.SendMessage(WM_CHAR, key);
    // Typing left the caret at the end, so the starting selection is set before the keys are sent.
    view.SendMessage(EM_SETSEL, static_cast<WPARAM>(c.start), static_cast<LPARAM>(c.end));
    for (WPARAM key : c.keys) view.SendMessage(WM_KEYDOWN, key);
    for (unsigned char key : std::string(c.typed)) view.SendMessage(WM_CHAR, key);
    EXPECT_EQ(view.GetRichEditCtrl().GetWindowText(), c.expected);
    view.DestroyWindow();
  }
}

TEST(RichEditViewTyping, ADisplayPlacesTheCaretByMessage) {
  CParentWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CRichEditView view;
  view.m_bAutoDelete = false;
  ASSERT_TRUE(view.Create(WS_CHILD | ES_MULTILINE, kRect, &parent, 23));
  for (unsigned char key : std::string("成绩\rAB")) view.SendMessage(WM_CHAR, key);
  struct Case {
    long start;
    long end;
    // Differs from what was set only for 0 to -1, which selects everything and reads back as 0 to
    // 5.
    long gotStart;
    long gotEnd;
  };
  // Positions count characters: a Chinese character and a paragraph break are one each.
  const Case cases[] = {{1, 1, 1, 1}, {3, 5, 3, 5}, {0, -1, 0, 5}, {4, 4, 4, 4}};
  for (const Case& c : cases) {
    view.SendMessage(EM_SETSEL, static_cast<WPARAM>(c.start), static_cast<LPARAM>(c.end));
    // 99 lies beyond any position in this text, so an output that was never written would show.
    DWORD start = 99;
    DWORD end = 99;
    // The selection comes back twice: through the two pointers, and packed into the result with
    // the start in the low word.
    const LRESULT both = view.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                          reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, static_cast<DWORD>(c.gotStart)) << c.start << "," << c.end;
    EXPECT_EQ(end, static_cast<DWORD>(c.gotEnd)) << c.start << "," << c.end;
    EXPECT_EQ(both, MAKELONG(c.gotStart, c.gotEnd));
  }
  // Null pointers are allowed, and the packed result still reports the last case's caret at 4.
  EXPECT_EQ(view.SendMessage(EM_GETSEL, 0, 0), MAKELONG(4, 4)) << "no buffers";
  view.SendMessage(EM_SETSEL, 1, 1);
  view.SendMessage(WM_CHAR, 'x');
  EXPECT_EQ(view.GetRichEditCtrl().GetWindowText(), "成x绩\r\nAB") << "typing goes in there";
  view.DestroyWindow();
}

TEST(Dialog, TheBaseDialogAsksNothingAndIsCancelled) {
  CDialog dialog(4011);
  // No scripted user is installed here, so the base class has to return by itself, and callers see
  // a dialog that was not confirmed.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetTemplateId(), 4011u);
}

}  // namespace
