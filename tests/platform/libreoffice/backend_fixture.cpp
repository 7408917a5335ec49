/*
 * Gives each test a running spreadsheet application and a new workbook of the backend it asks for.
 * CreateSpreadsheet sets the process's registry root, backend choice and ProgID just before
 * CreateObject and resets those three afterwards, whether or not the start succeeded. SharedOffice
 * does this once for LibreOffice and keeps either the application or the reason it failed in
 * State(), which the tests of the binary share. BothBackends borrows that office or starts its own
 * embedded application, and the global environment quits the office after the last test.
 */
#include "backend_fixture.h"

#include <cstdlib>

#include "platform/com/server_choice.h"
#include "platform/excel/object_model/registration.h"
#include "platform/win/registry.h"

namespace backend_test {
namespace {

using om_test::Call;
using om_test::CallObj;
using om_test::Obj;

struct SharedOfficeState {
  CComPtr<IDispatch> app;
  std::string unavailable;
};

SharedOfficeState& State() {
  static SharedOfficeState state;
  return state;
}

// Quits the shared office when the binary ends.
class OfficeEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    if (!State().app) return;
    try {
      Call(State().app, "Quit");
    } catch (const CDispatchException&) {
      // A test ended it already.
    }
    State().app.Release();
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new OfficeEnvironment);

}  // namespace

const char* BackendName(Backend backend) {
  return backend == Backend::kEmbedded ? "embedded" : "libreoffice";
}

HRESULT CreateSpreadsheet(Backend backend, CComPtr<IDispatch>* app) {
  SetRegistryRoot(TABRIX_BUILD_REGISTRY);
  setenv("TABRIX_OFFICE_HEADLESS", "1", 1);
  setenv(kSpreadsheetChoiceVariable, BackendName(backend), 1);
  UnregisterProgId("Excel.Application");
  tabrix::excel::om::RegisterExcelApplication();
  HRESULT hr = CreateObject("Excel.Application", app);
  UnregisterProgId("Excel.Application");
  unsetenv(kSpreadsheetChoiceVariable);
  SetRegistryRoot("");
  return hr;
}

IDispatch* SharedOffice() {
  SharedOfficeState& state = State();
  // A failed start is remembered too: later calls return null at once instead of trying again.
  if (!state.app && state.unavailable.empty()) {
    HRESULT hr = CreateSpreadsheet(Backend::kLibreOffice, &state.app);
    if (FAILED(hr)) state.unavailable = std::string("LibreOffice does not start: ") + HResultName(hr);
  }
  return state.app;
}

const std::string& OfficeUnavailableReason() { return State().unavailable; }

void BothBackends::SetUp() {
  if (GetParam() == Backend::kEmbedded) {
    ASSERT_EQ(CreateSpreadsheet(Backend::kEmbedded, &app_), S_OK);
  } else {
    app_ = SharedOffice();
    if (!app_) GTEST_SKIP() << OfficeUnavailableReason();
  }
  book_ = CallObj(Obj(app_, "Workbooks"), "Add");
}

void BothBackends::TearDown() {
  // TearDown also runs after SetUp skipped or failed, when book_ is still null.
  if (book_) {
    try {
      Call(book_, "Close", {VARIANT::Bool(false)});
    } catch (const CDispatchException&) {
      // The test closed it.
    }
  }
  book_.Release();
  // The shared office is only let go here, since quitting it would take it from the tests that
  // follow.
  if (app_ && GetParam() == Backend::kEmbedded) Call(app_, "Quit");
  app_.Release();
}

CComPtr<IDispatch> BothBackends::Sheet1() {
  return CallObj(Obj(book_, "Worksheets"), "Item", {VARIANT::I4(1)});
}

CComPtr<IDispatch> BothBackends::Range(const char* address) {
  return Obj(Sheet1(), "Range", {om_test::S(address)});
}

}  // namespace backend_test
