// Keys and committed input-method text as WM_CHAR.
#include "platform/display/peer_typing.h"

#include <QKeyEvent>

#include "platform/display/peer_text.h"
#include "platform/win/message.h"

namespace {

constexpr WPARAM kBackspace = 0x08;
constexpr WPARAM kEnter = 0x0D;
constexpr WPARAM kEscape = 0x1B;

}  // namespace

bool TypeKey(HWND hwnd, const QKeyEvent& event) {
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
  if (event.text().isEmpty() || !event.text().at(0).isPrint()) return false;
  TypeText(hwnd, event.text());
  return true;
}

void TypeText(HWND hwnd, const QString& text) {
  for (unsigned char byte : GbkFromQString(text)) SendMessageA(hwnd, WM_CHAR, byte, 0);
}
