// Editing the operation list: storing payloads by category, the 100-record limit, deleting,
// editing and the four kinds of undo.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/OptTopic/ComFile/optdata_fixture.h"

namespace {

// Drives a workspace's operation list through storing, editing, deleting, undoing, listing and
// resetting, and checks the record table and payload pointers directly after each step. PayloadOf
// copies exactly dwPayloadSize bytes of a slot, so embedded and trailing zeros count in a
// comparison, and a record without a payload reads as empty without its pointer being used. The
// ListEditing cases start from three stored records, and their undo calls depend on order: the
// delete or edit has to come before the undo that reverses it.
std::string PayloadOf(const COptData& workspace, int i) {
  const OptRecord& record = workspace.m_Records[i];
  if (record.dwPayloadSize == 0) return std::string();
  return std::string(reinterpret_cast<const char*>(workspace.m_pPayload[i]), record.dwPayloadSize);
}

// GoogleTest builds a new fixture object for each test, so records and undo copies cannot carry
// over from one case to the next.
class ListEditing : public ::testing::Test {
 protected:
  // Three records, each with a payload naming it.
  void SetUp() override {
    // The order fixes the slots the cases rely on: first is 0, second is 1, third is 2. A failed
    // ASSERT here also keeps the test body from running on a partly filled list.
    for (const char* name : {"first", "second", "third"}) ASSERT_TRUE(AddText(name));
  }
  // The name serves as both record text and payload. Category 0x14 stores the payload with its
  // terminator, so "first" takes 6 bytes.
  BOOL AddText(const char* name) {
    return workspace.StoreOperation(0x14000001, name, name, nullptr, 0);
  }

  CTestWorkspace workspace;
};

// The top byte of the code decides how the payload arguments are read: as an area list, text with
// a number, plain text, or not at all.
TEST(StoreOperation, PayloadsByCategory) {
  CTestWorkspace workspace;
  AreaListHeader head = MakeAreaListHeader(2, "Book1", "Sheet1");
  CellArea areas[2] = {{1, 1, 1, 1}, {2, 5, 2, 3}};
  ASSERT_TRUE(workspace.StoreOperation(0x07000001, "areas", &head, areas, 0));
  ASSERT_TRUE(workspace.StoreOperation(0x13000001, "hide column", "Sheet1", nullptr, 5));
  ASSERT_TRUE(workspace.StoreOperation(0x01000001, "open", "sales.xls", nullptr, 0));
  // Category 0x03 carries no payload, so the string passed here must be dropped, leaving size 0
  // and a null pointer in slot 3.
  ASSERT_TRUE(workspace.StoreOperation(0x03000001, "chart", "ignored", nullptr, 0));
  // With a count of 0 the null area pointer is acceptable, and the payload is the 66-byte header
  // alone.
  AreaListHeader page = MakeAreaListHeader(0, "Book1", "Sheet1");
  ASSERT_TRUE(workspace.StoreOperation(0x0E000001, "page", &page, nullptr, 0));
  EXPECT_EQ(workspace.GetCount(), 5);

  // The header is a 2-byte count and two 32-byte names, 66 bytes; two areas of 12 bytes follow it,
  // which makes 90.
  std::string expectedAreas(reinterpret_cast<const char*>(&head), 66);
  expectedAreas.append(reinterpret_cast<const char*>(areas), 24);
  EXPECT_EQ(PayloadOf(workspace, 0), expectedAreas);
  EXPECT_EQ(workspace.m_Records[0].dwPayloadSize, 90u);
  // The explicit length keeps the embedded zeros: 6 letters, a terminator and the number 5 as 4
  // little-endian bytes make 11.
  EXPECT_EQ(PayloadOf(workspace, 1), std::string("Sheet1\0\x05\0\0\0", 11));
  EXPECT_EQ(PayloadOf(workspace, 2), std::string("sales.xls", 10));
  EXPECT_EQ(workspace.m_Records[3].dwPayloadSize, 0u);
  EXPECT_EQ(workspace.m_pPayload[3], nullptr);
  EXPECT_EQ(workspace.m_Records[4].dwPayloadSize, 66u);
}

TEST(StoreOperation, ThreeAreasMake102Bytes) {
  CTestWorkspace workspace;
  AreaListHeader head = MakeAreaListHeader(3, "Book1", "Sheet1");
  CellArea areas[3] = {};
  ASSERT_TRUE(workspace.StoreOperation(0x04000001, "", &head, areas, 0));
  // 66 bytes of header plus 3 areas of 12 bytes.
  EXPECT_EQ(workspace.m_Records[0].dwPayloadSize, 102u);
}

TEST(StoreOperation, LongTextIsCutAt191Bytes) {
  CTestWorkspace workspace;
  std::string text(300, 'x');
  ASSERT_TRUE(workspace.StoreOperation(0x02000001, text.c_str(), nullptr, nullptr, 0));
  EXPECT_EQ(std::string(workspace.m_Records[0].szText), std::string(191, 'x'));
  EXPECT_EQ(workspace.m_Records[0].szText[191], 0);
}

// A double-byte character across the 191st byte is left out whole: half of one would turn the
// text's end, and every place it is shown, into a wrong character.
TEST(StoreOperation, LongTextIsNeverCutInsideACharacter) {
  // After 190 single bytes a pair would fill bytes 191 and 192, so it is dropped. After 189 the
  // first pair ends exactly on byte 191 and stays, while the second goes.
  const struct {
    std::string text;
    std::string stored;
  } cases[] = {
      {std::string(190, 'x') + "\xD6\xD0\xCE\xC4", std::string(190, 'x')},
      {std::string(189, 'x') + "\xD6\xD0\xCE\xC4", std::string(189, 'x') + "\xD6\xD0"},
      {std::string(191, 'x') + "\xD6\xD0", std::string(191, 'x')},
  };
  for (const auto& c : cases) {
    CTestWorkspace workspace;
    ASSERT_TRUE(workspace.StoreOperation(0x02000001, c.text.c_str(), nullptr, nullptr, 0));
    EXPECT_EQ(std::string(workspace.m_Records[0].szText), c.stored);
  }
}

TEST(StoreOperation, RefusesUnknownCategoriesAndTheHundredAndFirst) {
  CTestWorkspace workspace;
  // 0x15 and 0x00 lie just outside the accepted categories 0x01 to 0x14; a refusal must leave the
  // count alone.
  EXPECT_FALSE(workspace.StoreOperation(0x15000001, "unknown", nullptr, nullptr, 0));
  EXPECT_FALSE(workspace.StoreOperation(0x00000001, "none", nullptr, nullptr, 0));
  EXPECT_EQ(workspace.GetCount(), 0);
  for (int i = 0; i < OPT_MAX_RECORDS; ++i)
    ASSERT_TRUE(workspace.StoreOperation(0x14000001, "t", "Sheet1", nullptr, 0));
  // Capturing starts only after the list is full, so the text found below can come only from the
  // refused call.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(workspace.StoreOperation(0x14000001, "t", "Sheet1", nullptr, 0));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("AddOperation"), std::string::npos);
  EXPECT_EQ(workspace.GetCount(), OPT_MAX_RECORDS);
}

TEST_F(ListEditing, DeleteThenCancelDeleteBringsTheRecordBackAtTheEnd) {
  ASSERT_TRUE(workspace.DeleteOperation(1));
  ASSERT_EQ(workspace.GetCount(), 2);
  EXPECT_STREQ(workspace.m_Records[0].szText, "first");
  EXPECT_STREQ(workspace.m_Records[1].szText, "third");
  EXPECT_EQ(PayloadOf(workspace, 1), std::string("third", 6));
  // The third record moved down to slot 1 together with its payload, so the vacated slot must not
  // keep a pointer.
  EXPECT_EQ(workspace.m_pPayload[2], nullptr);

  workspace.Undo(OPTUNDO_DELETE);
  ASSERT_EQ(workspace.GetCount(), 3);
  EXPECT_STREQ(workspace.m_Records[2].szText, "second");
  EXPECT_EQ(PayloadOf(workspace, 2), std::string("second", 7));
  // One copy comes back once.
  workspace.Undo(OPTUNDO_DELETE);
  EXPECT_EQ(workspace.GetCount(), 3);
}

TEST_F(ListEditing, EditStoredThenCancelEditRestoresTheRecord) {
  EXPECT_EQ(workspace.BeginEdit(0), 0x14000001u);
  // While record 0 is being edited the count drops to 0, although the later records stay in their
  // slots. The next store therefore fills slot 0, and the count goes back to 3.
  EXPECT_EQ(workspace.GetCount(), 0);
  ASSERT_TRUE(workspace.StoreOperation(0x12000001, "new", "Sheet2", nullptr, 7));
  EXPECT_EQ(workspace.GetCount(), 3);
  EXPECT_EQ(workspace.m_Records[0].dwCode, 0x12000001u);
  EXPECT_STREQ(workspace.m_Records[1].szText, "second");

  workspace.Undo(OPTUNDO_EDIT);
  EXPECT_EQ(workspace.GetCount(), 3);
  EXPECT_EQ(workspace.m_Records[0].dwCode, 0x14000001u);
  EXPECT_STREQ(workspace.m_Records[0].szText, "first");
  EXPECT_EQ(PayloadOf(workspace, 0), std::string("first", 6));
  // Undoing the edit also leaves the restored record's text in m_strUndoText.
  EXPECT_EQ(workspace.m_strUndoText, CString("first"));
}

TEST_F(ListEditing, QuitEditingRestoresRecordAndCount) {
  EXPECT_EQ(workspace.BeginEdit(1), 0x14000001u);
  // No store came between, so quitting has to bring back both the record and the count that
  // BeginEdit lowered.
  workspace.Undo(OPTUNDO_QUIT);
  EXPECT_FALSE(workspace.m_bEditing);
  ASSERT_EQ(workspace.GetCount(), 3);
  EXPECT_STREQ(workspace.m_Records[1].szText, "second");
  EXPECT_EQ(PayloadOf(workspace, 1), std::string("second", 7));
  // Quitting again, or cancelling an edit that was dropped, changes nothing.
  workspace.Undo(OPTUNDO_QUIT);
  workspace.Undo(OPTUNDO_EDIT);
  EXPECT_EQ(workspace.GetCount(), 3);
  EXPECT_EQ(PayloadOf(workspace, 1), std::string("second", 7));
}

TEST_F(ListEditing, OutOfRangeAndOtherKindsDoNothing) {
  // Valid indexes are 0 to 2. The result 0 cannot be mistaken for a stored code, because category
  // 0 is refused on storing.
  EXPECT_EQ(workspace.BeginEdit(3), 0u);
  EXPECT_EQ(workspace.BeginEdit(-1), 0u);
  EXPECT_FALSE(workspace.DeleteOperation(3));
  workspace.Undo(0);
  workspace.Undo(5);
  EXPECT_EQ(workspace.GetCount(), 3);
  EXPECT_FALSE(workspace.m_bEditing);
}

TEST_F(ListEditing, CancelAddDropsTheLastRecordsPayload) {
  workspace.Undo(OPTUNDO_ADD);
  EXPECT_EQ(workspace.GetCount(), 2);
  EXPECT_EQ(workspace.m_pPayload[2], nullptr);
  EXPECT_STREQ(workspace.m_Records[2].szText, "third");  // the bytes stay in the slot
}

// A list control that records the rows it is given.
struct CRecordingList {
  struct Row {
    CString weight, text;
    DWORD data = 0;
  };
  std::vector<Row> rows;
  // The inserted text is column 0, the weight. The index must not exceed the current row count,
  // and the returned row is what the two setters below address.
  int InsertItem(int index, const char* text) {
    rows.insert(rows.begin() + index, Row{text, "", 0});
    return index;
  }
  void SetItemText(int row, int column, const char* text) {
    // Only column 1 is kept; text set for another column is ignored.
    if (column == 1) rows[static_cast<size_t>(row)].text = text;
  }
  void SetItemData(int row, DWORD data) { rows[static_cast<size_t>(row)].data = data; }
};

TEST_F(ListEditing, FillListShowsWeightTextAndCode) {
  // The weight is set straight in the record, so the list must show it as the text "35" in the row
  // with the same index.
  workspace.m_Records[1].dwWeight = 35;
  CRecordingList list;
  workspace.FillList(list);
  ASSERT_EQ(list.rows.size(), 3u);
  EXPECT_EQ(list.rows[1].weight, CString("35"));
  EXPECT_EQ(list.rows[1].text, CString("second"));
  EXPECT_EQ(list.rows[1].data, 0x14000001u);
}

TEST(Workspace, FreshStateAndReset) {
  CTestWorkspace workspace;
  EXPECT_EQ(workspace.GetCount(), 0);
  EXPECT_EQ(workspace.m_strQuestionDir, CString(".\\"));
  EXPECT_EQ(workspace.m_strDescDir, CString(".\\"));
  EXPECT_EQ(workspace.m_nMode, 0);
  EXPECT_EQ(workspace.m_hNotifyWnd, nullptr);
  const CString& temp = workspace.m_strTempDir;
  ASSERT_GT(temp.GetLength(), 6);
  EXPECT_EQ(temp.Right(6), CString("@#$%&\\"));
  std::string linux;
  // The folder is held in module form and has to be converted before the file system can confirm
  // that building the workspace created it.
  ASSERT_TRUE(ModuleToLinuxPath(temp.str(), &linux));
  EXPECT_TRUE(std::filesystem::is_directory(linux));

  ASSERT_TRUE(workspace.StoreOperation(0x14000001, "t", "Sheet1", nullptr, 0));
  // Reset must drop the stored payload as well as the count, and leave a header with its magic and
  // record offset filled in.
  workspace.Reset();
  EXPECT_EQ(workspace.GetCount(), 0);
  EXPECT_EQ(workspace.m_pPayload[0], nullptr);
  EXPECT_EQ(workspace.m_Header.dwMagic, OPT_MAGIC);
  EXPECT_EQ(workspace.m_Header.dwRecordOffset, 148u);
}

}  // namespace
