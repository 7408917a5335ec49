// The non-template parts of late-bound dispatch: the member name index and the error texts.
#include "platform/com/dispatch_impl.h"

#include <string>

// Builds the name index that late-bound calls search, and words the errors those calls throw. The
// slot count is a power of two, so masking with size - 1 replaces a modulo: 5 names give 16 slots
// and mask 15. Slots hold the name pointers, not copies, so the strings must outlive the index.
dispatch_detail::CNameIndex::CNameIndex(std::span<const char* const> names) {
  // At most half full, so that probes stay short and always reach a free slot.
  size_t size = 8;
  while (size < 2 * names.size()) size *= 2;
  m_slots.resize(size);
  m_mask = size - 1;
  for (size_t position = 0; position < names.size(); ++position) {
    const char* name = names[position];
    // Find already works on the partly filled table because the slots and the mask are set before
    // the loop. Skipped names still count in position, so a result indexes the original member
    // table.
    if (name == nullptr || Find(name) != npos) continue;
    const std::string_view text(name);
    const uint32_t hash = Hash(text);
    size_t i = hash & m_mask;
    while (m_slots[i].pszName != nullptr) i = (i + 1) & m_mask;
    m_slots[i] = {name, static_cast<uint32_t>(text.size()), hash, position};
  }
}

void dispatch_detail::ThrowUnknownMember(const char* pszType, std::string_view member) {
  throw CDispatchException(DISP_E_UNKNOWNNAME,
                           "unknown member '" + std::string(member) + "' of " + pszType);
}

void dispatch_detail::ThrowWrongKind(const char* pszType, const char* pszMember, WORD wFlags) {
  // Put flags are tested first, as in Call, so a put combined with a get is reported as a failed
  // write.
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
