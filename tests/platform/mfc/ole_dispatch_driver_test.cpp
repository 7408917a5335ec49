// The dispatch driver: reference ownership, creation by ProgID, calls by name, the empty driver.
#include "platform/mfc/ole_dispatch_driver.h"

#include <gtest/gtest.h>

#include "platform/com/com.h"

namespace {

// A counter object: "Total" read-write, "Add(n)" a method, "Self" returns itself.
class CCounter : public CDispatchImpl<CCounter> {
 public:
  static constexpr const char* s_szTypeName = "Counter";
  // Each row gives a name, a getter, a putter and a method, with nullptr for what the member does
  // not support. The table is a function-local static, so the span returned stays valid after the
  // call.
  static std::span<const CDispMember<CCounter>> GetMemberTable() {
    static const CDispMember<CCounter> kMembers[] = {
        {"Total", &CCounter::GetTotal, &CCounter::PutTotal, nullptr},
        {"Add", nullptr, nullptr, &CCounter::Add},
        {"Self", &CCounter::GetSelf, nullptr, nullptr},
    };
    return kMembers;
  }
  // Counts the counters in existence, so a test can tell a leaked object from a released one
  // without touching a pointer that may be dead.
  static int s_nLive;
  explicit CCounter(std::shared_ptr<CComServer> pServer = nullptr)
      : CDispatchImpl<CCounter>(std::move(pServer)) {
    ++s_nLive;
  }
  ~CCounter() override { --s_nLive; }

 private:
  VARIANT GetTotal(CDispParams&) { return VARIANT::I4(m_nTotal); }
  // Converts before storing, so the text "5" is accepted and kept as the number 5.
  void PutTotal(CDispParams&, const VARIANT& value) { m_nTotal = value.ChangeType(VT_I4).GetI4(); }
  // Argument positions count from 1. The new total is both stored and returned.
  VARIANT Add(CDispParams& args) { return VARIANT::I4(m_nTotal += args.GetI4(1)); }
  VARIANT GetSelf(CDispParams&) { return VARIANT::Dispatch(this); }

  LONG m_nTotal = 0;
};
int CCounter::s_nLive = 0;

// A new counter whose one reference the caller owns.
LPDISPATCH NewCounter() { return CreateComObject<CCounter>().Detach(); }

// The downcast is unchecked, so the pointer must be to a CCounter; it must also still be alive.
ULONG RefCount(LPDISPATCH lpDispatch) { return static_cast<CCounter*>(lpDispatch)->GetRefCount(); }

TEST(OleDispatchDriver, EmptyDriverDoesNothing) {
  COleDispatchDriver empty;
  EXPECT_EQ(empty.m_lpDispatch, nullptr);
  // Through an empty driver, reads and calls give an empty value and writes are ignored, with no
  // exception.
  EXPECT_TRUE(empty.GetProperty("Anything", {VARIANT::I4(1)}).IsEmpty());
  EXPECT_TRUE(empty.InvokeMethod("Anything").IsEmpty());
  empty.SetProperty("Anything", VARIANT::I4(1));
  // Reading an object through an empty driver gives another empty driver.
  COleDispatchDriver font(empty.GetProperty("Font"));
  EXPECT_EQ(font.m_lpDispatch, nullptr);
  EXPECT_EQ(empty.DetachDispatch(), nullptr);
  empty.ReleaseDispatch();
}

TEST(OleDispatchDriver, OwnsOneReferenceAndReleasesIt) {
  // Comparing with the count at the start keeps the test independent of counters made elsewhere.
  int before = CCounter::s_nLive;
  {
    // The driver takes over the reference it is given without adding one, so the count stays at 1.
    COleDispatchDriver driver(NewCounter());
    EXPECT_EQ(RefCount(driver.m_lpDispatch), 1u);
    COleDispatchDriver copy(driver);
    EXPECT_EQ(RefCount(driver.m_lpDispatch), 2u);
    COleDispatchDriver other(NewCounter());
    other = copy;  // releases its own counter, shares the first
    EXPECT_EQ(CCounter::s_nLive, before + 1);
    EXPECT_EQ(RefCount(driver.m_lpDispatch), 3u);
    // A move hands the reference over: the count stays at 3, while the copies above raised it by
    // one each.
    COleDispatchDriver moved(std::move(other));
    EXPECT_EQ(other.m_lpDispatch, nullptr);  // NOLINT: moved-from state is specified
    EXPECT_EQ(RefCount(driver.m_lpDispatch), 3u);
    copy.ReleaseDispatch();
    EXPECT_EQ(RefCount(driver.m_lpDispatch), 2u);
  }
  EXPECT_EQ(CCounter::s_nLive, before);
}

TEST(OleDispatchDriver, AttachAndDetachHandOverReferences) {
  LPDISPATCH lpCounter = NewCounter();
  {
    COleDispatchDriver borrowed;
    borrowed.AttachDispatch(lpCounter, FALSE);  // not released when done
  }
  // Still 1 after the borrowing driver is gone; had that driver released it, the counter would
  // already be destroyed here.
  EXPECT_EQ(RefCount(lpCounter), 1u);
  COleDispatchDriver driver;
  driver.AttachDispatch(lpCounter);
  LPDISPATCH lpBack = driver.DetachDispatch();
  EXPECT_EQ(driver.m_lpDispatch, nullptr);
  EXPECT_EQ(lpBack, lpCounter);
  EXPECT_EQ(RefCount(lpBack), 1u);
  // DetachDispatch passed the reference back to the test, which has to release it or the counter
  // leaks.
  lpBack->Release();
}

TEST(OleDispatchDriver, CallsByName) {
  COleDispatchDriver driver(NewCounter());
  driver.SetProperty("Total", VARIANT::Bstr(u"5"));
  // Names are matched without case, and 5 + 2 gives 7, which also shows that the text set above
  // was stored as a number.
  EXPECT_EQ(VariantToString(driver.InvokeMethod("add", {VARIANT::I4(2)})), "VT_I4 7");
  EXPECT_EQ(VariantToString(driver.GetProperty("TOTAL")), "VT_I4 7");
  COleDispatchDriver self(driver.GetProperty("Self"));
  EXPECT_EQ(self.m_lpDispatch, driver.m_lpDispatch);
  // The object returned by Self carries a reference of its own, held by the second driver.
  EXPECT_EQ(RefCount(driver.m_lpDispatch), 2u);
  try {
    driver.InvokeMethod("Add", {VARIANT::Bstr(u"x")});
    ADD_FAILURE() << "no exception";
  } catch (const CDispatchException& e) {
    EXPECT_STREQ(e.what(), "bad argument #1 to 'Add' (number expected, got VT_BSTR \"x\")");
  }
  EXPECT_THROW(driver.GetProperty("Nope"), CDispatchException);
}

TEST(OleDispatchDriver, ObjectFromAValueThatIsNoObject) {
  EXPECT_THROW(COleDispatchDriver(VARIANT::I4(1)), CDispatchException);
  // A null object is still of object type and gives an empty driver, whereas a number is refused.
  COleDispatchDriver nothing(VARIANT::Dispatch(nullptr));
  EXPECT_EQ(nothing.m_lpDispatch, nullptr);
}

TEST(OleDispatchDriver, CreateDispatchByProgId) {
  // The factory makes a new counter for each creation. The registration outlives the driver, so it
  // is removed below, which also sets up the failing case.
  RegisterProgId("Counter.Application", [] { return CComPtr<IDispatch>(CreateComObject<CCounter>()); });
  COleDispatchDriver driver;
  // Starts as a failure code, so the S_OK checked later must have come from the call.
  HRESULT hr = E_FAIL;
  EXPECT_TRUE(driver.CreateDispatch("Counter.Application", &hr));
  EXPECT_EQ(hr, S_OK);
  ASSERT_NE(driver.m_lpDispatch, nullptr);
  // Only the driver's reference is left; the smart pointer the factory returned has given up its
  // own.
  EXPECT_EQ(RefCount(driver.m_lpDispatch), 1u);
  UnregisterProgId("Counter.Application");

  // Not installed: the driver is left empty and reports why.
  EXPECT_FALSE(driver.CreateDispatch("Counter.Application", &hr));
  EXPECT_EQ(hr, CO_E_CLASSSTRING);
  // The driver held a live counter before this call, so a failed creation also lets go of the old
  // object.
  EXPECT_EQ(driver.m_lpDispatch, nullptr);
  EXPECT_FALSE(driver.CreateDispatch(nullptr));
}

TEST(OleDispatchDriver, CallsFailOnceTheServerHasEnded) {
  auto server = std::make_shared<CComServer>("counter.exe");
  COleDispatchDriver driver(CreateComObject<CCounter>(server).Detach());
  EXPECT_EQ(VariantToString(driver.GetProperty("Total")), "VT_I4 0");
  // The driver still holds its reference, yet calls must now fail with RPC_E_DISCONNECTED instead
  // of reaching the object.
  server->Disconnect();
  try {
    driver.GetProperty("Total");
    ADD_FAILURE() << "no exception";
  } catch (const CDispatchException& e) {
    EXPECT_EQ(e.GetHResult(), RPC_E_DISCONNECTED);
  }
  driver.ReleaseDispatch();  // releasing still works
}

}  // namespace
