// The non-template parts of late-bound dispatch: name matching and the error texts.
#include "platform/com/dispatch_impl.h"

#include <string>

std::string dispatch_detail::LowerName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return lower;
}

void dispatch_detail::ThrowUnknownMember(const char* pszType, std::string_view member) {
  throw CDispatchException(DISP_E_UNKNOWNNAME,
                           "unknown member '" + std::string(member) + "' of " + pszType);
}

void dispatch_detail::ThrowWrongKind(const char* pszType, const char* pszMember, WORD wFlags) {
  std::string what = (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) ? "cannot be set"
                     : (wFlags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))   ? "cannot be read or called"
                                                                             : "needs a call kind";
  throw CDispatchException(wFlags == 0 ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND,
                           "'" + std::string(pszMember) + "' of " + pszType + " " + what);
}

void dispatch_detail::ThrowNoValueToPut(const char* pszMember) {
  throw CDispatchException(DISP_E_BADPARAMCOUNT,
                           "wrong number of arguments to '" + std::string(pszMember) +
                               "' (a value to assign expected)");
}

void dispatch_detail::ThrowHandlerFailure(const char* pszType, const char* pszMember,
                                          const char* pszWhat) {
  throw CDispatchException(DISP_E_EXCEPTION,
                           "'" + std::string(pszMember) + "' of " + pszType + " failed: " + pszWhat);
}
