// One instance of the embedded spreadsheet application with one workbook open read-only, for
// the tools. The instance is quit when the session ends.
#pragma once

#include <string>

#include "platform/com/unknown.h"

class SpreadsheetSession {
 public:
  // Starts the application; throws CDispatchException when it cannot be created.
  SpreadsheetSession();
  ~SpreadsheetSession();
  SpreadsheetSession(const SpreadsheetSession&) = delete;
  SpreadsheetSession& operator=(const SpreadsheetSession&) = delete;

  // Opens the workbook at a Linux path (UTF-8); throws CDispatchException.
  void Open(const std::string& path);
  IDispatch* Application() const { return app_; }
  IDispatch* Workbook() const { return book_; }

 private:
  CComPtr<IDispatch> app_;
  CComPtr<IDispatch> book_;
};
