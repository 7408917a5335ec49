// The headless list control: rows and columns as the operation list uses them (weight in
// column 0, text in column 1, the code as item data), and the indexes it refuses.
#include "platform/mfc/list_ctrl.h"

#include <gtest/gtest.h>

namespace {

TEST(ListCtrlTest, RowsHoldOneTextPerColumnAndAnItemDatum) {
  CListCtrl list;
  EXPECT_EQ(list.InsertColumn(0, "权重", LVCFMT_LEFT, 40), 0);
  EXPECT_EQ(list.InsertColumn(5, "操作", LVCFMT_LEFT, 300), 1) << "an index past the end appends";
  EXPECT_EQ(list.InsertItem(0, "50"), 0);
  EXPECT_EQ(list.InsertItem(9, "30"), 1);
  EXPECT_EQ(list.InsertItem(0, "20"), 0) << "inserting moves the rows below";
  EXPECT_TRUE(list.SetItemText(1, 1, "first"));
  EXPECT_TRUE(list.SetItemData(1, 0x07000002));
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetItemText(0, 0), CString("20"));
  EXPECT_EQ(list.GetItemText(1, 0), CString("50"));
  EXPECT_EQ(list.GetItemText(1, 1), CString("first"));
  EXPECT_EQ(list.GetItemText(2, 1), CString(""));
  EXPECT_EQ(list.GetItemData(1), 0x07000002u);
  EXPECT_EQ(list.GetColumnHeading(1), CString("操作"));
  EXPECT_EQ(list.GetColumnWidth(1), 300);

  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_EQ(list.GetItemText(0, 1), CString("first"));
  EXPECT_TRUE(list.DeleteColumn(0));
  EXPECT_EQ(list.GetItemText(0, 0), CString("first")) << "the columns after it move left";
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST(ListCtrlTest, IndexesOutsideTheListAreRefused) {
  CListCtrl list;
  list.InsertColumn(0, "a");
  list.InsertColumn(1, "b");
  list.InsertItem(0, "x");
  struct Case { int row, column; } cases[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    EXPECT_FALSE(list.SetItemText(c.row, c.column, "y"));
    EXPECT_EQ(list.GetItemText(c.row, c.column), CString(""));
  }
  EXPECT_EQ(list.InsertItem(-1, "z"), -1);
  EXPECT_EQ(list.InsertColumn(-1, "c"), -1);
  EXPECT_FALSE(list.DeleteItem(3));
  EXPECT_FALSE(list.DeleteColumn(2));
  EXPECT_FALSE(list.SetItemData(4, 1));
  EXPECT_EQ(list.GetItemData(4), 0u);
  // Rows made before any column still have their first text.
  CListCtrl bare;
  bare.InsertItem(0, "only");
  EXPECT_EQ(bare.GetItemText(0, 0), CString("only"));
  bare.InsertColumn(0, "heading");
  EXPECT_EQ(bare.GetItemText(0, 0), CString("only"));
}

}  // namespace
