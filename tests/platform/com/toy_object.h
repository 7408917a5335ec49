// A small automation object for the dispatch tests: a read-write property, a read-only one,
// an indexed property with an optional argument, methods, a child object and a failing
// handler. Counts live instances so tests can see the last release destroy it.
#pragma once

#include <memory>
#include <span>

#include "platform/com/com.h"

class CToy : public CDispatchImpl<CToy> {
 public:
  static constexpr const char* s_szTypeName = "Toy";
  static std::span<const CDispMember<CToy>> GetMemberTable();
  static int s_nLive;

  explicit CToy(std::shared_ptr<CComServer> pServer = nullptr);
  ~CToy() override;

 private:
  VARIANT GetValue(CDispParams& args);
  void PutValue(CDispParams& args, const VARIANT& value);
  VARIANT GetCount(CDispParams& args);
  VARIANT GetItem(CDispParams& args);
  VARIANT Add(CDispParams& args);
  VARIANT GetChild(CDispParams& args);
  VARIANT Fail(CDispParams& args);
  VARIANT Close(CDispParams& args);

  VARIANT m_varValue;
  LONG m_nCloseCount = 0;
};
