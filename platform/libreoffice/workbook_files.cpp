// Documents are found by the workbook's name, which the office's Workbook object reports as the
// document's file name or, for one never saved, its title.
#include "platform/libreoffice/workbook_files.h"

#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <osl/file.hxx>

#include <filesystem>
#include <system_error>

#include "platform/libreoffice/frame_tracking.h"
#include "platform/libreoffice/office.h"
#include "platform/libreoffice/vba_object.h"
#include "platform/win/paths.h"

namespace lo {
namespace {

// Carries a workbook file through its life: a module path becomes a file URL, OpenWorkbook loads
// it and makes it active, the store functions write it and CloseDocument ends it. Code holding
// only an automation object gets back to the document through DocumentAbove, which climbs the
// parents to a Workbook and lets DocumentOf search the desktop by name. The active document is
// kept in Office and changed through ActivateDocument. Most failures are raised with FailCall; UNO
// exceptions that are not caught here pass on to the caller.
constexpr const char* kXlsxFilter = "Calc MS Excel 2007 XML";

OUString FileNameOfUrl(const OUString& url) {
  OUString path;
  if (url.isEmpty() || osl::FileBase::getSystemPathFromFileURL(url, path) != osl::FileBase::E_None) {
    return OUString();
  }
  sal_Int32 slash = path.lastIndexOf('/');
  return path.copy(slash + 1);
}

bool IsDocumentNamed(const Reference<css::frame::XModel>& document, const OUString& name) {
  if (FileNameOfUrl(document->getURL()) == name) return true;
  Reference<css::frame::XTitle> title(document, css::uno::UNO_QUERY);
  // The title counts only while the document has no URL, so a saved document whose title differs
  // from its file name is not found by that title.
  return document->getURL().isEmpty() && title.is() && title->getTitle() == name;
}

}  // namespace

OUString FileUrlOfModulePath(const std::string& modulePath) {
  std::string linuxPath;
  // The converted path must be absolute, as a file URL has no place for a relative one; a relative
  // or empty result is refused with the module's own spelling in the message.
  if (!ModuleToLinuxPath(modulePath, &linuxPath) || linuxPath.empty() || linuxPath[0] != '/') {
    FailCall("'" + modulePath + "' is no path of a file the application can reach");
  }
  OUString url;
  if (osl::FileBase::getFileURLFromSystemPath(OuUtf8(linuxPath), url) != osl::FileBase::E_None) {
    FailCall("'" + modulePath + "' cannot be given to the office");
  }
  return url;
}

// Unlike FileUrlOfModulePath this raises nothing: a URL that is no file and a path with no module
// form also give "".
std::string ModulePathOfFileUrl(const OUString& url) {
  OUString path;
  if (url.isEmpty() || osl::FileBase::getSystemPathFromFileURL(url, path) != osl::FileBase::E_None) {
    return "";
  }
  std::string modulePath;
  return LinuxToModulePath(Utf8(path), &modulePath) ? modulePath : "";
}

Reference<XInterface> OpenWorkbook(Office& office, const OUString& url, bool readOnly) {
  Sequence<css::beans::PropertyValue> properties(3);
  properties.getArray()[0] = Property("Hidden", Any(office.Headless()));
  properties.getArray()[1] = Property("ReadOnly", Any(readOnly));
  // Macros in a candidate's file never run.
  properties.getArray()[2] = Property("MacroExecutionMode", Any(sal_Int16(0)));
  Reference<css::lang::XComponent> document;
  try {
    // "_blank" asks for a new frame, so the file does not replace a document already open. The
    // loader may also return an empty reference without throwing, which the model check below
    // turns into an error.
    document = office.Loader()->loadComponentFromURL(url, "_blank", 0, properties);
  } catch (const css::uno::Exception& e) {
    FailCall("cannot open '" + Utf8(url) + "': " + Utf8(e.Message));
  }
  Reference<css::frame::XModel> model(document, css::uno::UNO_QUERY);
  if (!model.is()) FailCall("the office cannot open '" + Utf8(url) + "' as a workbook");
  Reference<XInterface> workbook = WorkbookOf(office, model);
  if (!workbook.is()) {
    // The document is already loaded here; without this close it would stay open in the office
    // with no object leading to it.
    CloseDocument(model);
    FailCall("the office has no Workbook object for '" + Utf8(url) + "'");
  }
  office.TrackWindow(model);
  ActivateDocument(office, model);
  return workbook;
}

Reference<XInterface> WorkbookOf(Office& office, const Reference<css::frame::XModel>& document) {
  Reference<css::lang::XMultiComponentFactory> services = office.Context()->getServiceManager();
  // The arguments are positional: the Application as the workbook's parent first, then the
  // document it works on.
  return services->createInstanceWithArgumentsAndContext(
      "ooo.vba.excel.Workbook", Args({Any(office.Application()), Any(document)}), office.Context());
}

Reference<css::frame::XModel> DocumentOf(VbaObject& workbook) {
  // GetOffice with a name reads the office's own Name past any handler of this library; GetOffice
  // without arguments, two lines on, is the other overload and gives the shared Office.
  VARIANT name = workbook.GetOffice("Name");
  const OUString wanted = name.Type() == VT_BSTR ? Ou(name.GetBstrView()) : OUString();
  Reference<css::frame::XDesktop> desktop(workbook.GetOffice()->Loader(), css::uno::UNO_QUERY_THROW);
  Reference<css::container::XEnumeration> each = desktop->getComponents()->createEnumeration();
  while (each->hasMoreElements()) {
    Reference<css::frame::XModel> document(each->nextElement(), css::uno::UNO_QUERY);
    // The desktop also lists components that are no documents; their query for XModel comes out
    // empty and they are skipped. The first document with the name is returned.
    if (document.is() && IsDocumentNamed(document, wanted)) return document;
  }
  FailCall("no document of the office is the workbook '" + Utf8(wanted) + "'");
}

void ActivateDocument(Office& office, const Reference<css::frame::XModel>& document) {
  office.SetActiveDocument(document);
  Reference<css::frame::XController> controller = document->getCurrentController();
  // A document without a controller or frame still becomes the active one through
  // SetActiveDocument; only the activation of its frame is left out.
  Reference<css::frame::XFrame> frame = controller.is() ? controller->getFrame() : nullptr;
  if (frame.is()) frame->activate();
}

namespace {

bool IsShown(const Reference<css::frame::XModel>& document) {
  Reference<css::awt::XWindow2> window(FrameWindowOf(document), css::uno::UNO_QUERY);
  return window.is() && window->isVisible();
}

}  // namespace

void ActivateShownDocumentInsteadOf(Office& office, const Reference<css::frame::XModel>& document) {
  // Hiding a document that is not active leaves the active one as it is.
  if (office.ActiveDocument() != document) return;
  Reference<css::frame::XDesktop> desktop(office.Loader(), css::uno::UNO_QUERY_THROW);
  Reference<css::container::XEnumeration> each = desktop->getComponents()->createEnumeration();
  Reference<css::frame::XModel> shown;
  while (each->hasMoreElements()) {
    Reference<css::frame::XModel> other(each->nextElement(), css::uno::UNO_QUERY);
    if (other.is() && other != document && other->getCurrentController().is() && IsShown(other)) {
      // The loop runs on without a break, so a later match replaces an earlier one: with A, B and
      // C open and B just hidden, C becomes active if both others show. When none shows, document
      // stays active.
      shown = other;
    }
  }
  if (shown.is()) ActivateDocument(office, shown);
}

namespace {

// The office makes missing folders on the way to a file; the embedded application refuses.
void RequireFolderOf(const OUString& url) {
  OUString path;
  if (osl::FileBase::getSystemPathFromFileURL(url, path) != osl::FileBase::E_None) {
    FailCall("cannot save to '" + Utf8(url) + "'");
  }
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(Utf8(path)).parent_path();
  // The overload with an error code reports a folder that cannot be examined as false instead of
  // throwing a filesystem exception, so the caller gets the application's error in that case too.
  if (!std::filesystem::is_directory(folder, error)) {
    FailCall("cannot save to '" + Utf8(path) + "': the folder " + folder.string() + " is not there");
  }
}

Sequence<css::beans::PropertyValue> XlsxProperties() {
  Sequence<css::beans::PropertyValue> properties(2);
  properties.getArray()[0] = Property("FilterName", Any(OUString::createFromAscii(kXlsxFilter)));
  // An existing file at the target is replaced.
  properties.getArray()[1] = Property("Overwrite", Any(true));
  return properties;
}

}  // namespace

Reference<css::frame::XModel> DocumentAbove(VbaObject& object) {
  // The climb starts at the object itself, so a Workbook is its own answer, and one below a
  // Workbook stops there before reaching the Application. Only an object with no Workbook on its
  // way up gets the active document. A chain that ends early, or no active document, leads to the
  // error, which names the object asked about.
  for (VbaObject* each = &object; each != nullptr; each = each->Parent()) {
    const std::string_view type = each->GetTypeName();
    if (type == "Workbook") return DocumentOf(*each);
    if (type == "Application") {
      Reference<css::frame::XModel> active = object.GetOffice()->ActiveDocument();
      if (active.is()) return active;
      break;
    }
  }
  FailCall(std::string(object.GetTypeName()) + ": its workbook is not known");
}

void StoreAsXlsx(const Reference<css::frame::XModel>& document, const OUString& url) {
  Reference<css::frame::XStorable> storable(document, css::uno::UNO_QUERY_THROW);
  const OUString target = url.isEmpty() ? document->getURL() : url;
  if (target.isEmpty()) FailCall("the workbook has never been saved: it needs a file name");
  RequireFolderOf(target);
  // storeAsURL moves the document to target: its URL, and with it the name DocumentOf searches by,
  // is the new file's from then on.
  storable->storeAsURL(target, XlsxProperties());
}

void StoreCopyAsXlsx(const Reference<css::frame::XModel>& document, const OUString& url) {
  Reference<css::frame::XStorable> storable(document, css::uno::UNO_QUERY_THROW);
  RequireFolderOf(url);
  // storeToURL only writes the file; the document's URL stays, so a later StoreAsXlsx with an
  // empty url still goes to the old place.
  storable->storeToURL(url, XlsxProperties());
}

void CloseDocument(const Reference<css::frame::XModel>& document) {
  Reference<css::util::XCloseable> closeable(document, css::uno::UNO_QUERY);
  if (closeable.is()) {
    // The true hands over ownership: if a listener vetoes the close, the exception reaches the
    // caller and the one that objected has to close the document later. Nothing is stored here, so
    // changes to be kept must be stored before.
    closeable->close(true);
    return;
  }
  Reference<css::lang::XComponent> component(document, css::uno::UNO_QUERY);
  if (component.is()) component->dispose();
}

namespace {

VARIANT CurrentWorkbooks(VbaObject& workbooks) {
  VbaObject* application = workbooks.Parent();
  if (application != nullptr && std::string_view(application->GetTypeName()) == "Application") {
    return application->GetOffice("Workbooks");
  }
  // A collection that does not come from an Application gets a new wrapper over the office's
  // Application to ask instead.
  CComPtr<IDispatch> office = VbaObject::New(workbooks.GetOffice(), workbooks.GetOffice()->Application());
  return office->Invoke("Workbooks", DISPATCH_PROPERTYGET, {});
}

VARIANT CallCurrentWorkbooks(VbaObject& workbooks, std::string_view member, WORD wFlags,
                             std::span<const VARIANT> args) {
  VARIANT current = CurrentWorkbooks(workbooks);
  auto* collection = current.Type() == VT_DISPATCH ? dynamic_cast<VbaObject*>(current.GetDispatch())
                                                   : nullptr;
  if (collection == nullptr) FailCall("the office gives no Workbooks collection");
  // CallOffice goes past this library's handlers; Invoke could find the handler that led here and
  // call it without end. collection is a plain pointer into current, so current has to live until
  // the call returns.
  return collection->CallOffice(member, wFlags, args);
}

}  // namespace

VARIANT CountOpenWorkbooks(VbaObject& workbooks, WORD wFlags, std::span<const VARIANT> args) {
  return CallCurrentWorkbooks(workbooks, "Count", wFlags, args);
}

// The item's parent is the fresh collection, not the one the caller holds, so DocumentAbove climbs
// from it through current objects.
VARIANT OpenWorkbookItem(VbaObject& workbooks, WORD wFlags, std::span<const VARIANT> args) {
  return CallCurrentWorkbooks(workbooks, "Item", wFlags, args);
}

}  // namespace lo
