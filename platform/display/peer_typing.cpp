// Keys and committed input-method text as WM_CHAR.
#include "platform/display/peer_typing.h"

#include <QKeyEvent>

#include "platform/display/peer_text.h"
#include "platform/win/keyboard.h"
#include "platform/win/message.h"

namespace {

constexpr WPARAM kBackspace = 0x08;
constexpr WPARAM kEnter = 0x0D;
constexpr WPARAM kEscape = 0x1B;

// The virtual key of a key that moves the caret or deletes, or 0.
WPARAM EditingKey(int key) {
  switch (key) {
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      return 0;
  }
}

}  // namespace

bool TypeKey(HWND hwnd, const QKeyEvent& event) {
  // Caret keys and Delete have no WM_CHAR form, so they are picked out first; 0 means the key is
  // none of them.
  if (const WPARAM key = EditingKey(event.key())) {
    SendMessageA(hwnd, WM_KEYDOWN, key, 0);
    SendMessageA(hwnd, WM_KEYUP, key, 0);
    return true;
  }
  // These keys carry control characters as text, or none, which the isPrint test below would turn
  // down.
  switch (event.key()) {
    case Qt::Key_Backspace:
      SendMessageA(hwnd, WM_CHAR, kBackspace, 0);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      SendMessageA(hwnd, WM_CHAR, kEnter, 0);
      return true;
    case Qt::Key_Escape:
      SendMessageA(hwnd, WM_CHAR, kEscape, 0);
      return true;
    default:
      break;
  }
  // Shift alone has no text, and Ctrl combinations usually give a control character: both return
  // false with nothing sent.
  if (event.text().isEmpty() || !event.text().at(0).isPrint()) return false;
  TypeText(hwnd, event.text());
  return true;
}

void TypeText(HWND hwnd, const QString& text) {
  // The unsigned type keeps bytes from 0x80 up positive in WPARAM. A two-byte character such as 中
  // goes as 0xD6, then 0xD0, each handled before the next is sent.
  for (unsigned char byte : GbkFromQString(text)) SendMessageA(hwnd, WM_CHAR, byte, 0);
}
