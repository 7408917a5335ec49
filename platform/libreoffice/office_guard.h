// The office's exceptions raised in this library's own automation objects become the
// application's error, naming the member that failed.
#pragma once

#include <string>

#include "platform/libreoffice/uno.h"
#include "platform/libreoffice/vba_object.h"

namespace lo {

template <class Call>
auto Guarded(const char* member, Call call) -> decltype(call()) {
  try {
    return call();
  } catch (const css::uno::Exception& e) {
    FailCall(std::string(member) + ": " + Utf8(e.Message));
  }
}

}  // namespace lo
