#include "platform/com/active_objects.h"

#include <gtest/gtest.h>

#include "tests/platform/com/toy_object.h"

namespace {

// A source that gives object while it runs, as a server whose application may end.
ACTIVEOBJECTSOURCE SourceOf(const CComPtr<IDispatch>& object, const bool* running) {
  return [object, running] { return *running ? object : CComPtr<IDispatch>(); };
}

TEST(ActiveObjectsTest, TheLatestRunningApplicationIsFoundIgnoringCase) {
  CComPtr<IDispatch> first(new CToy());
  CComPtr<IDispatch> second(new CToy());
  bool firstRuns = true, secondRuns = true;
  const DWORD firstCookie = RegisterActiveObject("Toy.Application", SourceOf(first, &firstRuns));
  const DWORD secondCookie = RegisterActiveObject("toy.application", SourceOf(second, &secondRuns));
  EXPECT_EQ(GetActiveObject("TOY.Application").p, second.p);
  secondRuns = false;  // the latest ended without revoking yet: the earlier one still runs
  EXPECT_EQ(GetActiveObject("Toy.Application").p, first.p);
  RevokeActiveObject(firstCookie);
  EXPECT_FALSE(GetActiveObject("Toy.Application"));
  RevokeActiveObject(secondCookie);
  EXPECT_FALSE(GetActiveObject("Other.Application"));
}

TEST(ActiveObjectsTest, RevokingReleasesWhatTheEntryHeld) {
  const int before = CToy::s_nLive;
  bool runs = true;
  const DWORD cookie = RegisterActiveObject("Toy.Application", SourceOf(new CToy(), &runs));
  EXPECT_EQ(CToy::s_nLive, before + 1);
  RevokeActiveObject(cookie);
  EXPECT_EQ(CToy::s_nLive, before);
}

}  // namespace
