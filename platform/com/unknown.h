// The interfaces of automation objects: IUnknown (reference counting) and IDispatch (calls by
// member name), and CComPtr, the intrusive pointer that holds one reference.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/variant.h"

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

struct IUnknown {
  // Both return the new count; Release destroys the object when it reaches 0.
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

// What a member of an object's table offers, as GetMembers reports it.
struct DISPMEMBERINFO {
  std::string strName;
  bool bGet;
  bool bPut;
  bool bMethod;
};

struct IDispatch : IUnknown {
  // Calls member (matched ignoring ASCII case) as wFlags says: DISPATCH_PROPERTYGET,
  // DISPATCH_PROPERTYPUT (the new value is the last of args) or DISPATCH_METHOD. args are in
  // call order; an omitted optional argument is VARIANT::Missing(). Throws CDispatchException.
  virtual VARIANT Invoke(std::string_view member, WORD wFlags, std::span<const VARIANT> args) = 0;
  // The object's class name in the object model ("Range"), for messages and dumps.
  virtual const char* GetTypeName() const = 0;
  virtual std::vector<DISPMEMBERINFO> GetMembers() const = 0;
};

using LPUNKNOWN = IUnknown*;
using LPDISPATCH = IDispatch*;

// Holds one reference to a T (an IUnknown); copying AddRefs, destruction Releases.
template <class T>
class CComPtr {
 public:
  CComPtr() noexcept = default;
  // AddRefs p, as the ATL pointer does.
  CComPtr(T* pOther) noexcept : p(pOther) {  // NOLINT: implicit like its model
    if (p != nullptr) p->AddRef();
  }
  CComPtr(const CComPtr& other) noexcept : CComPtr(other.p) {}
  template <class U>
  CComPtr(const CComPtr<U>& other) noexcept : CComPtr(other.p) {}
  CComPtr(CComPtr&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
  ~CComPtr() { Release(); }

  CComPtr& operator=(CComPtr other) noexcept {
    std::swap(p, other.p);
    return *this;
  }

  T* operator->() const noexcept { return p; }
  T& operator*() const noexcept { return *p; }
  explicit operator bool() const noexcept { return p != nullptr; }
  operator T*() const noexcept { return p; }  // NOLINT: as the ATL pointer

  // Takes over a reference the caller already owns.
  void Attach(T* pNew) noexcept {
    Release();
    p = pNew;
  }
  // Hands the reference to the caller.
  T* Detach() noexcept { return std::exchange(p, nullptr); }
  void Release() noexcept {
    if (T* old = std::exchange(p, nullptr)) old->Release();
  }

  T* p = nullptr;
};
