// Late-bound call helpers and the instance fixture of the object-model tests.
#include "om_test_support.h"

#include <vector>

#include "platform/excel/object_model/registration.h"

namespace om_test {

namespace {
// Funnels every late-bound call through Invoke, where the wrappers differ only in the flag and in
// how they pack arguments or unwrap an object. A null object raises std::runtime_error, which
// tests expecting CDispatchException do not mistake for a refusal by the object. The fixture
// starts an instance for each test and adds a workbook the first time a sheet or range is asked
// for.
VARIANT Invoke(IDispatch* object, const char* member, WORD flags, std::vector<VARIANT> args) {
  if (object == nullptr) throw std::runtime_error(std::string("call to ") + member + " on Nothing");
  return object->Invoke(member, flags, args);
}
}  // namespace

VARIANT Get(IDispatch* object, const char* member, std::initializer_list<VARIANT> args) {
  return Invoke(object, member, DISPATCH_PROPERTYGET, std::vector<VARIANT>(args));
}

// The new value goes last, behind any index arguments: indexes 1 and 2 with value v are passed as
// 1, 2, v.
void Put(IDispatch* object, const char* member, VARIANT value, std::initializer_list<VARIANT> args) {
  std::vector<VARIANT> all(args);
  all.push_back(std::move(value));
  Invoke(object, member, DISPATCH_PROPERTYPUT, std::move(all));
}

VARIANT Call(IDispatch* object, const char* member, std::initializer_list<VARIANT> args) {
  return Invoke(object, member, DISPATCH_METHOD, std::vector<VARIANT>(args));
}

CComPtr<IDispatch> Obj(IDispatch* object, const char* member, std::initializer_list<VARIANT> args) {
  VARIANT v = Get(object, member, args);
  return CComPtr<IDispatch>(v.GetDispatch());
}

CComPtr<IDispatch> CallObj(IDispatch* object, const char* member, std::initializer_list<VARIANT> args) {
  VARIANT v = Call(object, member, args);
  return CComPtr<IDispatch>(v.GetDispatch());
}

VARIANT S(const char* utf8) { return VARIANT::BstrUtf8(utf8); }
std::string Describe(const VARIANT& v) { return VariantToString(v); }

// Registration comes first because CreateObject looks the class up by name. If creation fails, the
// test body is skipped but TearDown still runs, hence its check of app_.
void ExcelTest::SetUp() {
  tabrix::excel::om::RegisterExcelApplication();
  ASSERT_EQ(CreateObject("Excel.Application", &app_), S_OK);
}

// References are dropped from the inside out: the workbook before Quit, the application before its
// class is unregistered.
void ExcelTest::TearDown() {
  book_.Release();
  if (app_) {
    try {
      Call(app_, "Quit");
    } catch (const CDispatchException&) {
      // The test ended the instance itself.
    }
  }
  app_.Release();
  tabrix::excel::om::UnregisterExcelApplication();
}

CComPtr<IDispatch> ExcelTest::AddBook() {
  book_ = CallObj(Obj(app_, "Workbooks"), "Add");
  return book_;
}

// The workbook is added once and then reused, so repeated Range calls in a test reach the same
// sheet.
CComPtr<IDispatch> ExcelTest::Sheet1() {
  if (!book_) AddBook();
  return CallObj(Obj(book_, "Sheets"), "Item", {VARIANT::I4(1)});
}

CComPtr<IDispatch> ExcelTest::Range(const char* address) { return Obj(Sheet1(), "Range", {S(address)}); }

}  // namespace om_test
