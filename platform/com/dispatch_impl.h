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

#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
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

// The positions of a member table's names, found ignoring ASCII case. Open addressing over a
// hash of the length and three lowered letters: a lookup hashes in a few steps and, as callers
// spell names the way the table does, usually settles with one exact comparison.
class CNameIndex {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  // names[i] is found at position i; null names are left out, and of two names that match
  // each other the first is kept.
  explicit CNameIndex(std::span<const char* const> names);

  size_t Find(std::string_view name) const {
    const uint32_t hash = Hash(name);
    for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
      const Slot& slot = m_slots[i];
      if (slot.pszName == nullptr) return npos;
      if (slot.hash == hash && slot.nLength == name.size() &&
          (std::string_view(slot.pszName, slot.nLength) == name ||
           NameEquals(std::string_view(slot.pszName, slot.nLength), name)))
        return slot.nPosition;
    }
  }

 private:
  struct Slot {
    const char* pszName = nullptr;  // null: a free slot, which ends a probe
    uint32_t nLength = 0;
    uint32_t hash = 0;
    size_t nPosition = 0;
  };
  static uint32_t Hash(std::string_view name) {
    if (name.empty()) return 0;
    const auto letter = [&](size_t i) {
      return static_cast<uint32_t>(static_cast<unsigned char>(LowerAscii(name[i])));
    };
    uint32_t hash = static_cast<uint32_t>(name.size()) * 0x9E3779B1u;
    hash ^= letter(0) | letter(name.size() / 2) << 8 | letter(name.size() - 1) << 16;
    return hash ^ hash >> 15;
  }

  std::vector<Slot> m_slots;
  size_t m_mask = 0;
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
  static const CDispMember<T>* Find(std::string_view member) {
    static const std::span<const CDispMember<T>> table = T::GetMemberTable();
    static const dispatch_detail::CNameIndex index = [] {
      std::vector<const char*> names;
      for (const CDispMember<T>& m : table) names.push_back(m.pszName);
      return dispatch_detail::CNameIndex(names);
    }();
    const size_t position = index.Find(member);
    return position == dispatch_detail::CNameIndex::npos ? nullptr : &table[position];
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
