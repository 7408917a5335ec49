// GBK <-> UTF-16 for the peers, through the platform's own converters.
#include "platform/display/peer_text.h"

#include "platform/win/text.h"
#include "platform/win/window.h"

// Converts whole strings by their stored length and reads window text and class names as GBK
// bytes, which callers pass through these converters to reach Qt.
QString QStringFromGbk(const std::string& gbk) {
  const std::u16string utf16 = GbkToUtf16(gbk);
  return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string GbkFromQString(const QString& text) {
  return Utf16ToGbk(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<size_t>(text.size())));
}

std::string WindowTextOf(HWND hwnd) {
  // One byte more for the terminating null, which GetWindowTextA writes but leaves out of its
  // result; the resize then cuts it off.
  std::string buffer(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  buffer.resize(
      static_cast<size_t>(GetWindowTextA(hwnd, buffer.data(), static_cast<int>(buffer.size()))));
  return buffer;
}

std::string ClassNameOf(HWND hwnd) {
  char buffer[256] = {};
  GetClassNameA(hwnd, buffer, sizeof buffer);
  return buffer;
}
