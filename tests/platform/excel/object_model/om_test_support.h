// Late-bound calls for the object-model tests, in the way the module makes them: get, put
// and call by member name with VARIANT arguments, and a fixture that starts an instance.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/com/com.h"

namespace om_test {

VARIANT Get(IDispatch* object, const char* member, std::initializer_list<VARIANT> args = {});
void Put(IDispatch* object, const char* member, VARIANT value, std::initializer_list<VARIANT> args = {});
VARIANT Call(IDispatch* object, const char* member, std::initializer_list<VARIANT> args = {});
// A property that is an object.
CComPtr<IDispatch> Obj(IDispatch* object, const char* member, std::initializer_list<VARIANT> args = {});
CComPtr<IDispatch> CallObj(IDispatch* object, const char* member, std::initializer_list<VARIANT> args = {});
VARIANT S(const char* utf8);
std::string Describe(const VARIANT& v);

class ExcelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Workbooks.Add and its first worksheet.
  CComPtr<IDispatch> AddBook();
  CComPtr<IDispatch> Sheet1();
  CComPtr<IDispatch> Range(const char* address);

  CComPtr<IDispatch> app_;
  CComPtr<IDispatch> book_;
};

}  // namespace om_test
