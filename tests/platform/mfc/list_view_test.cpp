// The list window over the windowless list control: the selection stays on its row, label
// rectangles and hit tests follow the column widths and the fixed row height, and a
// double-click selects the row and tells the parent which one.
#include "platform/mfc/list_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class CParentWnd : public CWnd {
 public:
  BOOL CreateTop() {
    return CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, RECT{0, 0, 400, 300}, nullptr,
                    0);
  }
  std::vector<NMITEMACTIVATE> m_doubleClicks;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_NOTIFY) {
      const auto* head = reinterpret_cast<const NMHDR*>(lParam);
      if (head->code == NM_DBLCLK) {
        m_doubleClicks.push_back(*reinterpret_cast<const NMITEMACTIVATE*>(lParam));
      }
    }
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

class ListView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.CreateTop());
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_SINGLESEL | LVS_NOCOLUMNHEADER,
                              RECT{0, 0, 300, 200}, &m_parent, 3));
    m_list.GetListCtrl().InsertColumn(0, "分数", LVCFMT_LEFT, 28);
    m_list.GetListCtrl().InsertColumn(1, "描述", LVCFMT_LEFT, 1500);
    for (const char* weight : {"33", "33", "34"}) m_list.InsertItem(m_list.GetItemCount(), weight);
  }
  CParentWnd m_parent;
  CListView m_list;
};

TEST_F(ListView, TheSelectionStaysOnItsRowWhileRowsComeAndGo) {
  struct Case {
    const char* what;
    int select;
    bool insertFirst;  // else delete row 0
    int expected;
  };
  const Case cases[] = {
      {"insert before", 1, true, 2},
      {"delete before", 2, false, 1},
      {"delete the selected row", 0, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_list.DeleteAllItems();
    for (const char* weight : {"33", "33", "34"}) m_list.InsertItem(m_list.GetItemCount(), weight);
    ASSERT_TRUE(m_list.SetSelectedItem(c.select));
    if (c.insertFirst) {
      m_list.InsertItem(0, "0");
    } else {
      m_list.DeleteItem(0);
    }
    EXPECT_EQ(m_list.GetSelectedItem(), c.expected);
  }
  EXPECT_FALSE(m_list.SetSelectedItem(9));
}

TEST_F(ListView, LabelRectanglesFollowTheColumnWidthsAndTheRowHeight) {
  struct Case {
    int row, column;
    UINT area;
    RECT expected;
  };
  const Case cases[] = {
      {0, 0, LVIR_LABEL, {0, 0, 28, 16}},
      {2, 0, LVIR_LABEL, {0, 32, 28, 48}},
      {1, 1, LVIR_LABEL, {28, 16, 1528, 32}},
      {1, 0, LVIR_BOUNDS, {0, 16, 1528, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.column << "," << c.area);
    RECT rect{};
    ASSERT_TRUE(m_list.GetSubItemRect(c.row, c.column, c.area, &rect));
    EXPECT_EQ(rect.left, c.expected.left);
    EXPECT_EQ(rect.top, c.expected.top);
    EXPECT_EQ(rect.right, c.expected.right);
    EXPECT_EQ(rect.bottom, c.expected.bottom);
  }
  RECT rect{};
  EXPECT_FALSE(m_list.GetSubItemRect(3, 0, LVIR_LABEL, &rect));
  EXPECT_FALSE(m_list.GetSubItemRect(0, 2, LVIR_LABEL, &rect));
  EXPECT_EQ(m_list.HitTest(POINT{5, 47}), 2);
  EXPECT_EQ(m_list.HitTest(POINT{5, 48}), -1);
}

TEST_F(ListView, ADoubleClickSelectsTheRowAndTellsTheParentWhichOne) {
  m_list.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 20));
  EXPECT_EQ(m_list.GetSelectedItem(), 1);
  ASSERT_EQ(m_parent.m_doubleClicks.size(), 1u);
  EXPECT_EQ(m_parent.m_doubleClicks[0].iItem, 1);
  EXPECT_EQ(m_parent.m_doubleClicks[0].hdr.idFrom, 3u);
  EXPECT_EQ(m_parent.m_doubleClicks[0].ptAction.x, 10);
  m_list.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 100));
  EXPECT_EQ(m_list.GetSelectedItem(), -1) << "a click below the rows selects none";
}

TEST_F(ListView, ADisplayReadsTheRowsByMessage) {
  m_list.GetListCtrl().SetItemText(1, 1, "单元格字体");
  m_list.SetSelectedItem(1);
  EXPECT_EQ(m_list.SendMessage(LVM_GETITEMCOUNT), 3);
  EXPECT_EQ(m_list.SendMessage(LVM_GETCOLUMNWIDTH, 1), 1500);
  EXPECT_EQ(m_list.SendMessage(LVM_GETCOLUMNWIDTH, 2), 0) << "no third column";
  EXPECT_EQ(m_list.SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  EXPECT_EQ(m_list.SendMessage(LVM_GETNEXTITEM, 1, LVNI_SELECTED), -1);
  struct Case {
    int row;
    int column;
    int buffer;  // cchTextMax
    const char* expected;
  };
  // Cut before a character that would not fit with the terminator; nothing for no such row or
  // column.
  const Case cases[] = {
      {1, 1, 64, "单元格字体"},
      {1, 1, 6, "单元"},
      {1, 1, 5, "单元"},
      {1, 1, 1, ""},
      {0, 0, 64, "33"},
      {5, 0, 64, ""},
      {0, 7, 64, ""},
  };
  for (const Case& c : cases) {
    char text[64] = "untouched";
    LVITEMA item{};
    item.iSubItem = c.column;
    item.pszText = text;
    item.cchTextMax = c.buffer;
    const LRESULT length = m_list.SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(c.row),
                                              reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, c.expected) << c.row << "," << c.column << " in " << c.buffer;
    EXPECT_EQ(length, static_cast<LRESULT>(std::strlen(c.expected)));
  }
  EXPECT_EQ(m_list.SendMessage(LVM_GETITEMTEXTA, 0, 0), 0) << "no item";
}

}  // namespace
