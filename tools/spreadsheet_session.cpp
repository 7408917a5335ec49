// Starting the embedded application by its ProgID and opening a workbook in module path form.
#include "tools/spreadsheet_session.h"

#include <filesystem>

#include "platform/com/com.h"
#include "platform/excel/object_model/registration.h"
#include "platform/win/paths.h"

SpreadsheetSession::SpreadsheetSession() {
  tabrix::excel::om::RegisterExcelApplication();
  HRESULT hr = CreateObject("Excel.Application", &app_);
  if (FAILED(hr) || !app_) throw CDispatchException(hr, "cannot start the spreadsheet application");
}

SpreadsheetSession::~SpreadsheetSession() {
  try {
    if (book_) {
      VARIANT dontSave = VARIANT::Bool(false);
      book_->Invoke("Close", DISPATCH_METHOD, std::span(&dontSave, 1));
    }
    if (app_) app_->Invoke("Quit", DISPATCH_METHOD, {});
  } catch (const CDispatchException&) {
    // The instance is going away; nothing is left to do with it.
  }
}

void SpreadsheetSession::Open(const std::string& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  VARIANT name = VARIANT::BstrGbk(LinuxToModulePath(ec ? path : absolute.string()));
  VARIANT books = app_->Invoke("Workbooks", DISPATCH_PROPERTYGET, {});
  VARIANT book = books.GetDispatch()->Invoke("Open", DISPATCH_METHOD, std::span(&name, 1));
  book_ = CComPtr<IDispatch>(book.GetDispatch());
}
