// The base of every automation object: its reference count, the server it belongs to, and
// CreateComObject, which makes an object and hands out its first reference. When the server
// ends (CComServer::Disconnect), every call to its objects fails, as calls into a process
// that has gone do; the objects themselves live until their last reference is released.
#pragma once

#include <atomic>
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/com/unknown.h"

class CComServer {
 public:
  explicit CComServer(std::string strName) : m_strName(std::move(strName)) {}

  const std::string& GetName() const { return m_strName; }
  bool IsConnected() const { return m_bConnected.load(); }
  // The server has ended; there is no way back.
  void Disconnect() { m_bConnected.store(false); }

 private:
  std::string m_strName;
  std::atomic<bool> m_bConnected{true};
};

class CComObjectBase : public IDispatch {
 public:
  ULONG AddRef() final { return ++m_nRefs; }
  ULONG Release() final {
    assert(m_nRefs > 0);
    ULONG remaining = --m_nRefs;
    if (remaining == 0) delete this;
    return remaining;
  }
  ULONG GetRefCount() const { return m_nRefs.load(); }
  const std::shared_ptr<CComServer>& GetServer() const { return m_pServer; }

 protected:
  // pServer may be null: an object that no server can end.
  explicit CComObjectBase(std::shared_ptr<CComServer> pServer = nullptr)
      : m_pServer(std::move(pServer)) {}
  ~CComObjectBase() override = default;
  CComObjectBase(const CComObjectBase&) = delete;
  CComObjectBase& operator=(const CComObjectBase&) = delete;

  // Throws RPC_E_DISCONNECTED when the server has ended. Inline: every call checks.
  void CheckConnected(std::string_view member) const {
    if (m_pServer != nullptr && !m_pServer->IsConnected()) ThrowDisconnected(member);
  }

 private:
  [[noreturn]] void ThrowDisconnected(std::string_view member) const;

  std::atomic<ULONG> m_nRefs{0};
  std::shared_ptr<CComServer> m_pServer;
};

// A new T holding its first reference.
template <class T, class... Args>
CComPtr<T> CreateComObject(Args&&... args) {
  return CComPtr<T>(new T(std::forward<Args>(args)...));
}
