// The error of a call to an automation object whose server has ended.
#include "platform/com/com_object.h"

#include "platform/com/dispatch_exception.h"

void CComObjectBase::ThrowDisconnected(std::string_view member) const {
  throw CDispatchException(RPC_E_DISCONNECTED,
                           "call to '" + std::string(member) + "' of " + GetTypeName() +
                               " failed: the server " + m_pServer->GetName() + " has ended");
}
