// The disconnected check of automation objects.
#include "platform/com/com_object.h"

#include "platform/com/dispatch_exception.h"

void CComObjectBase::CheckConnected(std::string_view member) const {
  if (m_pServer != nullptr && !m_pServer->IsConnected()) {
    throw CDispatchException(RPC_E_DISCONNECTED,
                             "call to '" + std::string(member) + "' of " + GetTypeName() +
                                 " failed: the server " + m_pServer->GetName() + " has ended");
  }
}
