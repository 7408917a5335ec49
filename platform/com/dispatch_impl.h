// CDispatchImpl<T>: late-bound calls through one static member table per class, in the style
// of a Lua registration list. A class lists each member once with the handlers it has:
//
//   std::span<const CDispMember<CRange>> CRange::GetMemberTable() {
//     static const CDispMember<CRange> kMembers[] = {
//         {"Value", &CRange::GetValue, &CRange::PutValue, nullptr},
//         {"Select", nullptr, nullptr, &CRange::Select},
//     };
//     return kMembers;
//   }
//
// and names itself with `static constexpr const char* s_szTypeName = "Range";`. Names match
// ignoring ASCII case. A property read falls back to the method and a method call to the
// property read, as Basic callers mix the two; a write needs a put handler.
#pragma once

#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/disp_params.h"
#include "platform/com/dispatch_exception.h"

template <class T>
struct CDispMember {
  const char* pszName;
  VARIANT (T::*pfnGet)(CDispParams& args);
  void (T::*pfnPut)(CDispParams& args, const VARIANT& value);
  VARIANT (T::*pfnMethod)(CDispParams& args);
};

namespace dispatch_detail {

inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Inline: every late-bound call hashes and compares its member name.
inline bool NameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}
// name with ASCII letters in lower case, the key of member lookups.
std::string LowerName(std::string_view name);
// Hash and equality of member names ignoring ASCII case, so that a lookup needs no lowered
// copy of the name it is given.
struct NameHash {
  size_t operator()(std::string_view name) const noexcept {
    size_t hash = 14695981039346656037ull;  // FNV-1a over the lowered letters
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
    return hash;
  }
};
struct NameEqual {
  bool operator()(std::string_view a, std::string_view b) const noexcept { return NameEquals(a, b); }
};
[[noreturn]] void ThrowUnknownMember(const char* pszType, std::string_view member);
[[noreturn]] void ThrowWrongKind(const char* pszType, const char* pszMember, WORD wFlags);
[[noreturn]] void ThrowNoValueToPut(const char* pszMember);
[[noreturn]] void ThrowHandlerFailure(const char* pszType, const char* pszMember, const char* pszWhat);

}  // namespace dispatch_detail

template <class T>
class CDispatchImpl : public CComObjectBase {
 public:
  VARIANT Invoke(std::string_view member, WORD wFlags, std::span<const VARIANT> args) final {
    CheckConnected(member);
    const CDispMember<T>* entry = Find(member);
    if (entry == nullptr) dispatch_detail::ThrowUnknownMember(T::s_szTypeName, member);
    try {
      return Call(*entry, wFlags, args);
    } catch (const CDispatchException&) {
      throw;
    } catch (const std::exception& e) {
      dispatch_detail::ThrowHandlerFailure(T::s_szTypeName, entry->pszName, e.what());
    }
  }

  const char* GetTypeName() const final { return T::s_szTypeName; }

  std::vector<DISPMEMBERINFO> GetMembers() const final {
    std::vector<DISPMEMBERINFO> members;
    for (const CDispMember<T>& m : T::GetMemberTable()) {
      members.push_back({m.pszName == nullptr ? "" : m.pszName, m.pfnGet != nullptr,
                         m.pfnPut != nullptr, m.pfnMethod != nullptr});
    }
    return members;
  }

 protected:
  using CComObjectBase::CComObjectBase;

 private:
  // Looked up through an index built on the first call: the module makes several calls per
  // cell it grades, and a walk over a long table comparing names costs more than the call.
  // The keys view the names of the static member table.
  using Index = std::unordered_map<std::string_view, const CDispMember<T>*, dispatch_detail::NameHash,
                                   dispatch_detail::NameEqual>;
  static const CDispMember<T>* Find(std::string_view member) {
    static const Index index = [] {
      Index built;
      for (const CDispMember<T>& m : T::GetMemberTable()) {
        if (m.pszName != nullptr) built.emplace(m.pszName, &m);
      }
      return built;
    }();
    auto found = index.find(member);
    return found == index.end() ? nullptr : found->second;
  }

  VARIANT Call(const CDispMember<T>& m, WORD wFlags, std::span<const VARIANT> args) {
    T& self = static_cast<T&>(*this);
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      if (m.pfnPut == nullptr) dispatch_detail::ThrowWrongKind(T::s_szTypeName, m.pszName, wFlags);
      if (args.empty()) dispatch_detail::ThrowNoValueToPut(m.pszName);
      CDispParams params(m.pszName, args.first(args.size() - 1));
      (self.*m.pfnPut)(params, args.back());
      return VARIANT();
    }
    CDispParams params(m.pszName, args);
    bool get = (wFlags & DISPATCH_PROPERTYGET) != 0;
    bool method = (wFlags & DISPATCH_METHOD) != 0;
    if (get && m.pfnGet != nullptr) return (self.*m.pfnGet)(params);
    if (method && m.pfnMethod != nullptr) return (self.*m.pfnMethod)(params);
    if (get && m.pfnMethod != nullptr) return (self.*m.pfnMethod)(params);
    if (method && m.pfnGet != nullptr) return (self.*m.pfnGet)(params);
    dispatch_detail::ThrowWrongKind(T::s_szTypeName, m.pszName, wFlags);
  }
};
