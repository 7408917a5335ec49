// The toy object's members.
#include "toy_object.h"

#include <stdexcept>
#include <string>

// Implements a small automation object whose table maps each member name to a getter, a setter and
// a method, with null where the member has no such form. Handlers take their arguments by
// position, counted from 1, and hand back a VARIANT. The constructor and destructor keep a count
// of live instances shared by the whole class.
int CToy::s_nLive = 0;

std::span<const CDispMember<CToy>> CToy::GetMemberTable() {
  // Static because the returned span only points at the table, which must outlive the call.
  static const CDispMember<CToy> kMembers[] = {
      {"Value", &CToy::GetValue, &CToy::PutValue, nullptr},
      {"Count", &CToy::GetCount, nullptr, nullptr},
      {"Item", &CToy::GetItem, nullptr, nullptr},
      {"Add", nullptr, nullptr, &CToy::Add},
      {"Child", &CToy::GetChild, nullptr, nullptr},
      {"Fail", nullptr, nullptr, &CToy::Fail},
      {"Close", nullptr, nullptr, &CToy::Close},
  };
  return kMembers;
}

CToy::CToy(std::shared_ptr<CComServer> pServer) : CDispatchImpl<CToy>(std::move(pServer)) { ++s_nLive; }

CToy::~CToy() { --s_nLive; }

VARIANT CToy::GetValue(CDispParams& args) {
  args.CheckCount(0);
  return m_varValue;
}

void CToy::PutValue(CDispParams& args, const VARIANT& value) {
  args.CheckCount(0);
  m_varValue = value;
}

VARIANT CToy::GetCount(CDispParams& args) {
  args.CheckCount(0);
  // Count reports how many times Close has run on this instance.
  return VARIANT::I4(m_nCloseCount);
}

// Item(index[, upper]): "item <index>", in capitals when upper is true.
VARIANT CToy::GetItem(CDispParams& args) {
  // Two is the most arguments accepted, not an exact number, since upper may be left out.
  args.CheckCount(2);
  LONG index = args.GetI4(1);
  if (index < 1) args.BadArgument(1, "index out of range", DISP_E_BADINDEX);
  bool upper = args.GetBool(2, false);
  std::string text = (upper ? "ITEM " : "item ") + std::to_string(index);
  return VARIANT::BstrUtf8(text);
}

// Add(a[, b = 1]) → a + b.
VARIANT CToy::Add(CDispParams& args) {
  args.CheckCount(2);
  // With b left out, Add(2) gives 2 + 1.0 = 3.
  return VARIANT::R8(args.GetR8(1) + args.GetR8(2, 1.0));
}

VARIANT CToy::GetChild(CDispParams& args) {
  args.CheckCount(0);
  // The child is created with its parent's server, so both share one.
  CComPtr<CToy> child = CreateComObject<CToy>(GetServer());
  return VARIANT::Dispatch(child);
}

// A standard exception carries no HRESULT, unlike CDispatchException, so this exercises the
// handling of unexpected errors.
VARIANT CToy::Fail(CDispParams&) { throw std::runtime_error("the toy broke"); }

VARIANT CToy::Close(CDispParams& args) {
  args.CheckCount(0);
  ++m_nCloseCount;
  return VARIANT();
}
