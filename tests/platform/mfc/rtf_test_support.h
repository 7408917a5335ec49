// Helpers shared by the rich text tests: fixtures from the test data folder, and UTF-16 text
// shown readably in failure messages.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/win/text.h"

inline std::string ReadRtfFixture(const std::string& name) {
  const char* root = std::getenv("TABRIX_TEST_DATA");
  std::string path = std::string(root != nullptr ? root : "tests/data") + "/rtf/" + name;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// UTF-8 for messages, with the control characters of the model made visible.
inline std::string Show(const std::u16string& text) {
  std::u16string visible;
  for (char16_t c : text) {
    switch (c) {
      case u'\r':
        visible += u"<par>";
        break;
      case u'\v':
        visible += u"<line>";
        break;
      case u'\t':
        visible += u"<tab>";
        break;
      case u'\uFFFC':
        visible += u"<obj>";
        break;
      default:
        visible.push_back(c);
    }
  }
  return Utf16ToUtf8(visible);
}
