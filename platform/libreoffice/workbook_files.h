// The office's documents behind workbooks: loading a file of a module path, finding the
// document of a workbook object, storing it as xlsx and closing it.
#pragma once

#include <span>
#include <string>

#include <com/sun/star/frame/XModel.hpp>

#include "platform/com/variant.h"
#include "platform/libreoffice/uno.h"

namespace lo {

class Office;
class VbaObject;

// The file URL of a module path ("Z:\home\ann\q.xlsx"); raises the application's error for a
// path the module cannot name.
OUString FileUrlOfModulePath(const std::string& modulePath);
// The module path of a file URL; "" for a document never saved.
std::string ModulePathOfFileUrl(const OUString& url);

// Loads the file (hidden when the office is headless), makes it the active workbook and returns
// the office's automation Workbook object over it.
Reference<XInterface> OpenWorkbook(Office& office, const OUString& url, bool readOnly);
// Makes document the office's current one, which ActiveWorkbook and ActiveSheet give; a hidden
// document becomes current only so.
void ActivateDocument(Office& office, const Reference<css::frame::XModel>& document);
// When document, whose window was just hidden, is the active one: the last other open document
// whose window shows becomes active, as the embedded application makes another workbook active.
void ActivateShownDocumentInsteadOf(Office& office, const Reference<css::frame::XModel>& document);
// The office's automation Workbook object over document.
Reference<XInterface> WorkbookOf(Office& office, const Reference<css::frame::XModel>& document);
// The document a Workbook object works on; raises the application's error when there is none.
Reference<css::frame::XModel> DocumentOf(VbaObject& workbook);
// The document an object works on, found up the objects it came from: its workbook's, or for
// objects of the Application the active workbook's. Raises the application's error when none.
Reference<css::frame::XModel> DocumentAbove(VbaObject& object);
// Stores document at url (its own location when url is empty) as an xlsx file; a copy leaves
// the document where it was.
void StoreAsXlsx(const Reference<css::frame::XModel>& document, const OUString& url);
void StoreCopyAsXlsx(const Reference<css::frame::XModel>& document, const OUString& url);
void CloseDocument(const Reference<css::frame::XModel>& document);

// Workbooks.Count and Workbooks.Item as the documents are now. The office's collection keeps
// the documents open when it was made, and its item of one closed since takes the office down;
// so each call asks the Application for a collection of its own.
VARIANT CountOpenWorkbooks(VbaObject& workbooks, WORD wFlags, std::span<const VARIANT> args);
VARIANT OpenWorkbookItem(VbaObject& workbooks, WORD wFlags, std::span<const VARIANT> args);

}  // namespace lo
