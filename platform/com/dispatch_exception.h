// The one error kind of the automation layer: an HRESULT and a message. Every failing
// automation call, conversion or creation that throws, throws this.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/com/hresult.h"

class CDispatchException : public std::runtime_error {
 public:
  CDispatchException(HRESULT hr, const std::string& strMessage)
      : std::runtime_error(strMessage), m_hr(hr) {}

  HRESULT GetHResult() const { return m_hr; }
  // "DISP_E_UNKNOWNNAME (0x80020006): unknown member 'Foo' of Range".
  std::string ToString() const;

 private:
  HRESULT m_hr;
};
