// The office's C++ UNO headers this library uses, in one include, and small helpers around
// them: the generated headers carry the office types, the SDK's the runtime.
#pragma once

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/script/XInvocation.hpp>
#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/Sequence.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

#include <initializer_list>
#include <string>
#include <string_view>

namespace lo {

namespace css = ::com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::XInterface;
using rtl::OUString;

inline Sequence<Any> Args(std::initializer_list<Any> values) {
  Sequence<Any> sequence(static_cast<sal_Int32>(values.size()));
  Any* out = sequence.getArray();
  for (const Any& value : values) *out++ = value;
  return sequence;
}

inline OUString Ou(std::u16string_view text) {
  // sal_Unicode is a 16-bit integer type of its own in the SDK's public headers.
  return OUString(reinterpret_cast<const sal_Unicode*>(text.data()),
                  static_cast<sal_Int32>(text.size()));
}
inline OUString OuUtf8(std::string_view utf8) {
  return rtl::OStringToOUString(rtl::OString(utf8.data(), static_cast<sal_Int32>(utf8.size())),
                                RTL_TEXTENCODING_UTF8);
}
inline std::string Utf8(const OUString& text) {
  return rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr();
}
inline std::u16string_view View(const OUString& text) {
  return std::u16string_view(reinterpret_cast<const char16_t*>(text.getStr()),
                             static_cast<size_t>(text.getLength()));
}

css::beans::PropertyValue Property(const char* name, const Any& value);

}  // namespace lo
