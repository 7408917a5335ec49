// Window actions on the authoring window.
#include "host/author_window.h"

#include <stdexcept>
#include <vector>

#include "host/window_actions.h"
#include "platform/win/message.h"
#include "platform/win/text.h"
#include "platform/win/window.h"
#include "platform/win/window_focus.h"
#include "platform/win/window_pos.h"

namespace {

// Ids and messages of the authoring window's controls.
constexpr int kCategoryComboId = 0;
// The ids are what Child compares with each control's GWL_ID, so they must agree with those the
// authoring window gives its controls.
constexpr int kSubItemListId = 1;
constexpr int kOptListId = 3;
constexpr int kDescriptionId = 23;
constexpr WORD kSelectionChange = 1;  // CBN_SELCHANGE
constexpr UINT kComboSetSelection = 0x014E;
constexpr UINT kComboFind = 0x0158;
constexpr UINT kListFind = 0x01A2;
// Lies in the WM_USER range, where a message has a meaning only to the window class that defines
// it. Tick sends the row as its first parameter and 1 or 0 as its second.
constexpr UINT kListSetCheck = WM_USER + 0x101;
// Weight turns a row into a click position with this height: row 0 is clicked at y = 3 and row 2
// at y = 35, so rows count from 0.
constexpr int kRowHeight = 16;
constexpr WPARAM kEnter = 0x0D;

std::string ClassOf(HWND hwnd) {
  // The zeroed buffer gives an empty name when the call fails, which matches no class.
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

void SendCharacters(HWND hwnd, const std::string& gbk) {
  // The byte is unsigned so that GBK bytes above 0x7F are not sign-extended in WPARAM. A two-byte
  // character goes out as two messages, lead byte first.
  for (unsigned char byte : gbk) SendMessageA(hwnd, WM_CHAR, byte, 0);
}

}  // namespace

bool AuthoringWindow::IsOpen() { return FindTopWindow("Excel出题工具") != nullptr; }

AuthoringWindow AuthoringWindow::Find() {
  HWND hwnd = FindTopWindow("Excel出题工具");
  if (hwnd == nullptr) throw std::runtime_error("the authoring window is not open");
  return AuthoringWindow(hwnd);
}

HWND AuthoringWindow::Child(const char* class_name, int id) const {
  // Passing the previous child back continues the search after it. Direct children are covered,
  // not the controls nested inside them.
  for (HWND child = FindWindowExA(hwnd_, nullptr, class_name, nullptr); child != nullptr;
       child = FindWindowExA(hwnd_, child, class_name, nullptr)) {
    if (GetWindowLongA(child, GWL_ID) == id) return child;
  }
  throw std::runtime_error(std::string("the authoring window has no ") + class_name + " " +
                           std::to_string(id));
}

void AuthoringWindow::Choose(const std::string& category) const {
  HWND combo = Child("ComboBox", kCategoryComboId);
  const std::string name = Utf8ToGbk(category);
  // The start index -1 searches from the top of the list. The name is in GBK because the window's
  // texts are.
  const LRESULT index = SendMessageA(combo, kComboFind, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(name.c_str()));
  if (index < 0) throw std::runtime_error("no category " + category);
  SendMessageA(combo, kComboSetSelection, static_cast<WPARAM>(index), 0);
  // Setting a combo's selection by message does not notify its parent, so the notification a
  // user's choice would cause is sent by hand. Without it the window would not learn of the new
  // category.
  SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(kCategoryComboId, kSelectionChange),
               reinterpret_cast<LPARAM>(combo));
}

void AuthoringWindow::Tick(const std::string& sub_item, bool checked) const {
  HWND list = Child("ListBox", kSubItemListId);
  const std::string name = Utf8ToGbk(sub_item);
  const LRESULT index = SendMessageA(list, kListFind, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(name.c_str()));
  if (index < 0) throw std::runtime_error("no sub-item " + sub_item);
  // Sends the wanted state and not a toggle, so one method serves both tick and untick.
  SendMessageA(list, kListSetCheck, static_cast<WPARAM>(index), checked ? 1 : 0);
}

void AuthoringWindow::Press(const std::string& caption) const { PressButton(hwnd_, caption); }

void AuthoringWindow::Drop(const std::string& caption) const { DropDown(hwnd_, caption); }

void AuthoringWindow::Weight(int row, const std::string& value) const {
  HWND list = Child("SysListView32", kOptListId);
  // A double-click on the weight column opens the editor, which takes the focus.
  SendMessageA(list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, row * kRowHeight + 3));
  // Lets queued messages run before the focus is read.
  PumpMessages();
  HWND editor = GetFocus();
  // GetFocus sees the calling thread's windows. The class test keeps the characters from going to
  // some other control when no editor opened.
  if (editor == nullptr || ClassOf(editor) != "Edit") {
    throw std::runtime_error("no weight editor for row " + std::to_string(row));
  }
  // Emptied first so that the new value replaces the old one. Digits are the same bytes in UTF-8
  // and GBK, so the value needs no conversion.
  SetWindowTextA(editor, "");
  SendCharacters(editor, value);
  SendMessageA(editor, WM_CHAR, kEnter, 0);
}

void AuthoringWindow::Type(const std::string& text) const {
  // Unlike Weight this does not empty the control first, so the characters join whatever text it
  // already holds.
  SendCharacters(Child(nullptr, kDescriptionId), Utf8ToGbk(text));
}

// Posted, not sent: the call returns before the window has handled the message, so IsOpen can
// still be true right after it.
void AuthoringWindow::Close() const { PostMessageA(hwnd_, WM_CLOSE, 0, 0); }

void AuthoringWindow::Print() const { PrintWindow(hwnd_); }
