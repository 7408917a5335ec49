// CMakeTopicWnd: the commands of the authoring window and the workspace's reports about
// recorded operations. Adding, editing, deleting and cancelling keep the category combo, the
// sub-item list, the operation list and the cancel command of the bar in step with the
// workspace's operation list.
#include <string>

#include "OptTopic/Tabrix/MakeTopicWnd.h"
#include "OptTopic/Tabrix/Operation.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "OptTopic/Tabrix/SysTool.h"
#include "platform/win/message_beep.h"
#include "platform/win/shell.h"

namespace {

constexpr WPARAM kTestRunEvent = 0xFE000102;  // event 254 of module kind 258
constexpr const char* kHelpFileName = "Tevrex_MakeTopic.chm";

// Categories whose sub-items start unchecked: opening or saving a workbook, hiding rows,
// columns or sheets, where the teacher picks the one sub-item meant.
bool StartsUnchecked(DWORD category) {
  // The category number is the top byte of an operation code and the sub-item bits lie below it:
  // 0x12000000 >> 24 gives 0x12, whichever low bits are set.
  const DWORD number = category >> 24;
  return number == 0x01 || number == 0x12 || number == 0x13 || number == 0x14;
}

// The saved question file and the temporary work folder of the last test run, one after the
// other, each zero-terminated; the host's notification points at it.
std::string& TestPathsBuffer() {
  // A static, because OnTestRun posts a raw pointer into this text and returns before the host
  // reads it. The next test run overwrites it.
  static std::string paths;
  return paths;
}

}  // namespace

// Read as a plain C string this gives the question file alone; the folder starts one past the
// first terminator.
const char* CMakeTopicWnd::TestBuffer() { return TestPathsBuffer().c_str(); }

void CMakeTopicWnd::OnCommand(UINT id) {
  switch (id) {
    case MAKETOPIC_ACTIONBAR:
      OnAdd();
      break;
    case MAKETOPIC_CANCEL:
      OnCancel();
      break;
    case MAKETOPIC_SAVE:
      OnSave(TRUE);
      break;
    case MAKETOPIC_TEST:
      OnTestRun();
      break;
    case MAKETOPIC_EXIT:
      PostMessage(WM_CLOSE);
      break;
    case MAKETOPIC_EDIT:
      OnEdit();
      break;
    case MAKETOPIC_DELETE:
      OnDelete();
      break;
    case MAKETOPIC_FONT:
      if (m_pView != nullptr) m_pView->ChooseFont();
      break;
    case MAKETOPIC_SAMPLE:
      if (m_pView != nullptr) m_pView->InsertSampleObject();
      break;
    case MAKETOPIC_HELP:
      OnHelpFile();
      break;
    case MAKETOPIC_WEIGHT:
      m_OptList.WeightAction();
      break;
    case MAKETOPIC_CATEGORY_CHOSEN:
      OnCategoryChosen();
      break;
    case MAKETOPIC_APPEND_ROW_TEXT:
      if (m_pView != nullptr) m_pView->AppendNumberedItem(m_OptList.m_strRowText);
      break;
    case MAKETOPIC_CATEGORY_HELP:
    case MAKETOPIC_SUBITEM_HELP:
      OnShowHelpTip(id);
      break;
    default:
      break;  // 458, 459, 462 and the controls' own notifications
  }
}

// Refills the sub-item list for the chosen category and lets the workspace judge the choice before
// anything is added. A code of 0 means that no category is chosen and leaves the list as it was.
void CMakeTopicWnd::OnCategoryChosen() {
  const DWORD code = m_CategoryCombo.GetSelectedCode();
  if (code == 0) return;
  ShowHint(OPT_HINT_BLUE, m_pCatalog->GetHint(code));
  m_SubItemList.ResetContent();
  DWORD mask = 0;
  // The loop has no count to run to: an empty name from the catalogue ends it.
  for (int i = 0;; ++i) {
    DWORD bit = 0;
    const CString name = m_pCatalog->GetSubItem(code, i, bit);
    if (name.IsEmpty()) break;
    m_SubItemList.InsertString(i, name);
    m_SubItemList.SetItemData(i, bit);
    // Such a row stays unchecked and its bit stays out of mask, so the check below then sees the
    // bare category code.
    if (StartsUnchecked(code)) continue;
    m_SubItemList.SetCheck(i, 1);
    mask |= bit;
  }
  // With category 0x02000000 and checked bits 1 and 4 the workspace is asked about 0x02000005.
  // PrepareOpt runs only after CheckAddOpt has agreed, and not for category 0x01. A refusal from
  // either takes the choice back.
  if (!m_pOperation->CheckAddOpt(code | mask) ||
      ((code >> 24) != 0x01 && !m_pOperation->PrepareOpt())) {
    ResetCategory();
  }
}

// Combo and list are cleared together, so no sub-items of an earlier category stay on show under
// the prompt.
void CMakeTopicWnd::ResetCategory() {
  m_CategoryCombo.SetCurSel(CB_ERR);
  m_CategoryCombo.ShowPrompt();
  m_SubItemList.ResetContent();
}

// Needs a category and at least one checked sub-item; without either it beeps, shows a red hint
// and changes nothing.
void CMakeTopicWnd::OnAdd() {
  DWORD code = m_CategoryCombo.GetSelectedCode();
  if (code == 0) {
    MessageBeep(MB_ICONQUESTION);
    ShowHint(OPT_HINT_RED, m_pCatalog->GetHint(2));
    return;
  }
  const DWORD bits = m_SubItemList.GetCheckedBits();
  if (bits == 0) {
    MessageBeep(MB_ICONQUESTION);
    ShowHint(OPT_HINT_RED, m_pCatalog->GetHint(1));
    return;
  }
  code |= bits;
  // Asked again although OnCategoryChosen did so, because the teacher may have changed the checks
  // since then. A refusal keeps the choice on show.
  if (!m_pOperation->CheckAddOpt(code)) return;
  // The new row comes with WM_OPTITEM; cancel is offered whatever the capture made of it.
  m_pOperation->CaptureOperation(code);
  m_ActionBar.SetCancelCaption("取消添加");
  m_ActionBar.m_bCancelAvailable = TRUE;
}

// The caption of the cancel command is the state that selects what is undone. These texts must
// therefore match, character for character, the ones set in CreateChildren, OnAdd, OnEdit,
// OnDelete and OnOptStored.
void CMakeTopicWnd::OnCancel() {
  const CString caption = m_ActionBar.GetCancelCaption();
  if (caption == "取消编辑") {
    m_pOperation->Undo(OPTUNDO_EDIT);
  } else if (caption == "取消添加") {
    // Cancelling an add takes two steps: a category still chosen is dropped first, and only a
    // further cancel removes the operation added last.
    if (m_CategoryCombo.GetCurSel() != CB_ERR) {
      ResetCategory();
      return;  // cancel stays available for the operation added last
    }
    if (m_pOperation->GetCount() > 0) {
      m_pOperation->Undo(OPTUNDO_ADD);
      // OnOptItem appends new operations, so the last row is the one to go.
      if (m_OptList.GetItemCount() > 0) m_OptList.DeleteItem(m_OptList.GetItemCount() - 1);
    }
  } else if (caption == "取消删除") {
    m_pOperation->Undo(OPTUNDO_DELETE);
  } else if (caption == "退出编辑") {
    m_pOperation->Undo(OPTUNDO_QUIT);
    ResetCategory();
    // Takes back the disabling done in OnEdit. OnOptItem reads the enabled state of the list to
    // tell an add from an edit, so a list left disabled would send the next new operation into an
    // existing row.
    m_OptList.EnableWindow(TRUE);
    m_CategoryCombo.EnableWindow(TRUE);
  }
  m_ActionBar.m_bCancelAvailable = FALSE;
}

void CMakeTopicWnd::OnEdit() {
  m_ActionBar.SetCancelCaption("退出编辑");
  m_ActionBar.m_bCancelAvailable = TRUE;
  const int row = m_OptList.GetSelectedItem();
  if (row < 0) return;
  const DWORD code = m_pOperation->BeginEdit(row);
  // A code of 0 means that no edit has begun, so list and combo stay usable. Otherwise both are
  // locked until OnOptItem or the quit command enables them again.
  if (code != 0) {
    m_OptList.EnableWindow(FALSE);
    m_CategoryCombo.EnableWindow(FALSE);
  }
  m_CategoryCombo.SelectCategory(code);
}

void CMakeTopicWnd::OnDelete() {
  const int row = m_OptList.GetSelectedItem();
  // The workspace deletes first and the row follows only on success. Rows and operations share one
  // index, so removing just one of them would shift every later row against its operation.
  if (row < 0 || !m_pOperation->DeleteOperation(row)) return;
  m_ActionBar.SetCancelCaption("取消删除");
  m_ActionBar.m_bCancelAvailable = TRUE;
  m_OptList.DeleteItem(row);
}

// A failed save returns before anything is cleared, so the teacher keeps the description and the
// rows. The test run passes FALSE for notify and goes on only when this returns TRUE.
BOOL CMakeTopicWnd::OnSave(BOOL notify) {
  if (m_pView == nullptr) return FALSE;
  if (!m_pOperation->SaveTQ(m_pView->GetRichEditCtrl(), m_OptList.GetListCtrl(), notify)) {
    return FALSE;
  }
  m_pView->ClearText();
  m_OptList.DeleteAllItems();
  return TRUE;
}

void CMakeTopicWnd::OnTestRun() {
  if (!OnSave(FALSE)) return;
  std::string& paths = TestPathsBuffer();
  const CString question =
      m_pOperation->m_strQuestionDir + m_pOperation->m_strQuestionName + ".dat";
  paths.assign(question.c_str());
  // The terminators are stored as characters of the string. For the file C:\q\a.dat, 10 characters
  // long, the folder begins at offset 11.
  paths.push_back('\0');
  paths.append(m_pOperation->m_strTempDir.c_str());
  paths.push_back('\0');
  CSysTool().DeleteTree(m_pOperation->m_strTempDir);
  // Posted rather than sent, so this handler finishes before the window closes.
  PostMessage(WM_CLOSE);
  ::PostMessageA(m_hHostWnd, WM_USER + 1, kTestRunEvent, reinterpret_cast<LPARAM>(paths.data()));
}

void CMakeTopicWnd::OnHelpFile() {
  CSysTool tool;
  const CString path = tool.ModuleFolder(nullptr) + kHelpFileName;
  if (!tool.FileExists(path)) return;
  ShellExecuteA(m_hWnd, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

void CMakeTopicWnd::OnShowHelpTip(UINT id) {
  const POINT point =
      id == MAKETOPIC_CATEGORY_HELP ? m_CategoryCombo.GetMenuPoint() : m_SubItemList.GetMenuPoint();
  const int index = m_CategoryCombo.GetCurSel();
  if (index == CB_ERR) return;
  // The row number serves as the category number: row 3 asks for the help of 0x03000000. The order
  // of the combo must keep to the category numbers.
  m_HelpTip.Fill(m_pCatalog->GetHelp(static_cast<DWORD>(index) << 24));
  m_HelpTip.ShowAt(point);
}

// Bit 0 of wParam must be set for the message to count; the high word is the row of an edited
// operation, so 0x00020001 means row 2. An enabled list marks an added operation, a disabled one
// the end of an edit begun in OnEdit.
void CMakeTopicWnd::OnOptItem(WPARAM wParam, LPARAM lParam) {
  if ((wParam & 1) == 0) return;
  const char* text = reinterpret_cast<const char*>(lParam);
  if (::IsWindowEnabled(m_OptList.m_hWnd)) {
    m_OptList.AppendRow(text);
    // Weights are spread anew only here, since an edit leaves the number of rows as it was.
    m_OptList.EqualizeWeights();
  } else {
    const int index = static_cast<int>(wParam >> 16);
    if (m_OptList.GetItemCount() > 0 && index < m_OptList.GetItemCount()) {
      m_OptList.GetListCtrl().SetItemText(index, 1, text);
    }
    m_OptList.EnableWindow(TRUE);
    m_CategoryCombo.EnableWindow(TRUE);
  }
  ResetCategory();
}

// Matches the cancel caption to what was stored, 1 for an added and 2 for an edited operation, so
// that OnCancel picks the fitting undo. Other values are ignored.
void CMakeTopicWnd::OnOptStored(WPARAM wParam) {
  if (wParam != 1 && wParam != 2) return;
  m_ActionBar.SetCancelCaption(wParam == 1 ? "取消添加" : "取消编辑");
  m_ActionBar.m_bCancelAvailable = TRUE;
}
