// The one to-string of CDispatchException.
#include "platform/com/dispatch_exception.h"

#include <cstdio>

// Puts the code before the message; a code that HResultName does not know appears as its
// hexadecimal number alone.
std::string CDispatchException::ToString() const {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(m_hr));
  std::string name = HResultName(m_hr);
  std::string text = name.empty() ? std::string(code) : name + " (" + code + ")";
  return text + ": " + what();
}
