// The two spreadsheets side by side in one test binary: the embedded application, started per
// test, and LibreOffice Calc through its registered server library, started once for the whole
// binary (an office takes over a second to start) and given a fresh workbook per test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "om_test_support.h"

namespace backend_test {

enum class Backend { kEmbedded, kLibreOffice };
const char* BackendName(Backend backend);

// The running LibreOffice application of this binary; null when the office cannot start (the
// reason is in OfficeUnavailableReason()).
IDispatch* SharedOffice();
const std::string& OfficeUnavailableReason();
// Starts the application the ProgID table and the registry give for the choice in force.
HRESULT CreateSpreadsheet(Backend backend, CComPtr<IDispatch>* app);

// A test run once per spreadsheet: app_ and a new workbook book_ of the backend in GetParam().
class BothBackends : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  void TearDown() override;
  CComPtr<IDispatch> Sheet1();
  CComPtr<IDispatch> Range(const char* address);

  CComPtr<IDispatch> app_;
  CComPtr<IDispatch> book_;
};

}  // namespace backend_test
