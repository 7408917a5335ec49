// Weights and descriptions of the recorded operations in the authoring window: equal shares,
// the in-place weight editor with its refusals and its spin, and a row's description appended
// to the question's description as the next numbered item, placeholders in red.
#include <gtest/gtest.h>

#include "MakeTopicWnd_test.h"
#include "platform/win/window_focus.h"

namespace {

constexpr DWORD kFont = 0x07000000;

std::vector<std::string> Weights(COptListCtrl& list) {
  std::vector<std::string> weights;
  for (int i = 0; i < list.GetItemCount(); ++i) {
    weights.emplace_back(list.GetListCtrl().GetItemText(i, 0));
  }
  return weights;
}

// The bench with rows recorded, the first selected.
class WeightedRows : public AuthoringWindowBench {
 public:
  explicit WeightedRows(int rows) {
    OpenTeacherBook("base");
    for (int i = 0; i < rows; ++i) AddRecorded(kFont | 0x2, ("操作" + std::to_string(i)).c_str());
    wnd().GetOptList().SetSelectedItem(0);
  }
  // A double-click at x on row 0 of the operation list.
  void DoubleClick(int x) {
    wnd().GetOptList().SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(x, 3));
    Pump();
  }
  void Type(const std::string& keys) {
    for (char key : keys) {
      wnd().GetOptList().GetWeightEdit().SendMessage(WM_CHAR, static_cast<unsigned char>(key));
    }
    Pump();
  }
};

TEST(MakeTopicWeightsTest, RowsShareTheHundredAndTheLastTakesTheRest) {
  struct Case {
    int rows;
    std::vector<std::string> weights;
  };
  const Case cases[] = {
      {1, {"100"}},
      {3, {"33", "33", "34"}},
      {4, {"25", "25", "25", "25"}},
      {7, {"14", "14", "14", "14", "14", "14", "16"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    WeightedRows bench(c.rows);
    EXPECT_EQ(Weights(bench.wnd().GetOptList()), c.weights);
  }
}

TEST(MakeTopicWeightsTest, TheWeightEditorTakesAValueFromZeroToAHundred) {
  struct Case {
    const char* what;
    std::string keys;
    std::vector<std::string> refusals;  // message boxes, in order
    const char* weight;                 // row 0's weight afterwards
  };
  const Case cases[] = {
      {"a digit after the 0 shown",
       "\b\b\b"
       "05\r",
       {},
       "05"},
      {"a new weight",
       "\b\b\b"
       "50\r",
       {},
       "50"},
      {"a letter is refused and dropped",
       "\b\b\b"
       "4x0\r",
       {"请输入数字!"},
       "40"},
      {"101 is refused at the next key and never reaches the list",
       "\b\b\b"
       "101\r",
       {"请输入0-100之间的数字!"},
       "33"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeightedRows bench(3);
    bench.DoubleClick(10);
    CWeightEdit& editor = bench.wnd().GetOptList().GetWeightEdit();
    ASSERT_TRUE(editor.IsWindowVisible());
    EXPECT_EQ(std::string(editor.GetWindowText()), "33");
    EXPECT_EQ(GetFocus(), editor.m_hWnd);
    RECT rect{};
    editor.GetWindowRect(&rect);
    EXPECT_EQ(rect.right - rect.left, 40) << "from the label's left to x = 40";
    for (const std::string& refusal : c.refusals) bench.user().ExpectMessageBox(refusal, IDOK);
    bench.Type(c.keys);
    SetFocus(bench.wnd().m_hWnd);  // the editor loses the focus: it commits and hides
    EXPECT_EQ(bench.user().Pending(), 0u);
    EXPECT_FALSE(editor.IsWindowVisible());
    EXPECT_EQ(std::string(bench.wnd().GetOptList().GetListCtrl().GetItemText(0, 0)), c.weight);
  }
}

TEST(MakeTopicWeightsTest, TheSpinFollowsTheTextAndTheTextTheSpin) {
  WeightedRows bench(3);
  bench.DoubleClick(10);
  CWeightEdit& editor = bench.wnd().GetOptList().GetWeightEdit();
  EXPECT_EQ(editor.GetSpin().GetPos(), 33);
  bench.Type("\b");
  EXPECT_EQ(editor.GetSpin().GetPos(), 3);
  editor.GetSpin().Step(1);
  EXPECT_EQ(std::string(editor.GetWindowText()), "4");
}

TEST(MakeTopicWeightsTest, ADoubleClickOnTheDescriptionAppendsItAsTheNextNumberedItem) {
  struct Case {
    const char* what;
    const char* before;  // the description before
    const char* label;   // the new item's label
  };
  const Case cases[] = {
      {"an empty description starts at 1", "", "1) "},
      {"after 9 comes A", "题目\r\n9) 前一项", "A) "},
      {"after C comes D", "1) x\r\nC) y\r\n说明", "D) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeightedRows bench(1);
    CRichEditCtrl& description = bench.wnd().GetDescriptionView()->GetRichEditCtrl();
    description.SetWindowText(c.before);
    bench.DoubleClick(100);
    EXPECT_FALSE(bench.wnd().GetOptList().GetWeightEdit().IsWindowVisible());
    const std::string text = description.GetWindowText();
    const std::string expected =
        std::string(c.before) + (*c.before != '\0' ? "\r\n" : "") + c.label + "操作0";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(std::string(bench.wnd().GetOptList().m_strRowText), "操作0");
  }
}

TEST(MakeTopicWeightsTest, PlaceholdersOfAnAppendedItemAreRedAndTheRestBlack) {
  WeightedRows bench(0);
  bench.AddRecorded(kFont | 0x2, "设置(由老师给出具体操作描述或示例)");
  bench.wnd().GetOptList().SetSelectedItem(0);
  bench.DoubleClick(100);
  CRichEditCtrl& description = bench.wnd().GetDescriptionView()->GetRichEditCtrl();
  FINDTEXTEX find{{0, -1}, "(由老师给出具体操作描述或示例)", {-1, -1}};
  ASSERT_GE(description.FindText(FR_DOWN, &find), 0);
  struct Case {
    const char* what;
    long from, to;
    COLORREF colour;
  };
  const Case cases[] = {
      {"the label and text", 0, 3, RGB(0, 0, 0)},
      {"the placeholder", find.chrgText.cpMin, find.chrgText.cpMax, RGB(255, 0, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    description.SetSel(c.from, c.to);
    CHARFORMAT format{};
    format.cbSize = sizeof format;
    description.GetSelectionCharFormat(format);
    EXPECT_EQ(format.crTextColor, c.colour);
  }
}

}  // namespace
