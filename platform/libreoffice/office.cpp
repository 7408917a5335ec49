// Connecting: the office is started, then its pipe is tried until it answers or the office
// gives up; the local UNO runtime is bootstrapped once per process from the office's own
// fundamentalrc.
#include "platform/libreoffice/office.h"

#include <cppuhelper/bootstrap.hxx>

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XDesktop.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XSingleServiceFactory.hpp>
#include <com/sun/star/beans/XIntrospection.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/com/active_objects.h"
#include "platform/com/dispatch_exception.h"
#include "platform/libreoffice/office_ending.h"
#include "platform/libreoffice/vba_object.h"

namespace lo {
namespace {

// Counts from the first attempt in Connect and is checked only after a refused one; an office that
// has already ended is reported without waiting for it.
constexpr auto kConnectTimeout = std::chrono::seconds(60);
constexpr auto kQuitGrace = std::chrono::seconds(5);

// The runtime finds the office's type and service libraries through URE_BOOTSTRAP (without it
// the first call crashes); one the environment sets already is kept.
Reference<css::uno::XComponentContext> LocalContext() {
  // The static's initializer runs once even when threads race here; if the bootstrap throws, the
  // static stays unset and the next call tries again.
  static Reference<css::uno::XComponentContext> context = [] {
    setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" TABRIX_OFFICE_PROGRAM_DIR "/fundamentalrc", 0);
    return cppu::defaultBootstrap_InitialComponentContext();
  }();
  return context;
}

// A non-empty TABRIX_OFFICE_HEADLESS decides alone: "0" asks for a window even without a display,
// "1" or "no" for none. When it is unset or empty, DISPLAY decides.
bool WantsHeadless() {
  const char* setting = std::getenv("TABRIX_OFFICE_HEADLESS");
  if (setting != nullptr && *setting != '\0') return std::strcmp(setting, "0") != 0;
  const char* display = std::getenv("DISPLAY");
  return display == nullptr || *display == '\0';
}

[[noreturn]] void FailStart(const std::string& why) {
  throw CDispatchException(CO_E_SERVER_EXEC_FAILURE, "cannot start the office: " + why);
}

}  // namespace

css::beans::PropertyValue Property(const char* name, const Any& value) {
  css::beans::PropertyValue property;
  property.Name = OUString::createFromAscii(name);
  property.Value = value;
  return property;
}

// Stale offices are killed before their profile folders are removed, so that none still writes
// into a folder being deleted. A failure at any later step goes through Quit, which copes with a
// half-built connection, and reaches the caller as a CDispatchException.
std::shared_ptr<Office> Office::Start() {
  EndStaleOffices();
  RemoveStaleProfiles();
  std::shared_ptr<Office> office(new Office());
  office->headless_ = WantsHeadless();
  try {
    office->process_ = OfficeProcess::Start(office->headless_);
    office->Connect();
    // Must stay behind Connect, which sets up the local runtime: statics are destroyed in reverse
    // order of construction, so ProcessEnding turns true before the runtime's earlier statics go.
    WatchProcessEnd();
    office->presence_ = std::make_unique<OfficePresence>(office);
    office->Announce();
  } catch (const css::uno::Exception& e) {
    office->Quit();
    FailStart(Utf8(e.Message));
  } catch (const std::runtime_error& e) {
    office->Quit();
    // FailStart's own exceptions from Connect arrive here too; they pass on unchanged instead of
    // getting the message prefix twice.
    if (dynamic_cast<const CDispatchException*>(&e) != nullptr) throw;
    FailStart(e.what());
  }
  return office;
}

Office::~Office() { Quit(); }

void Office::Announce() {
  // The registration holds only a weak pointer: a shared one would keep the office from ending
  // with its last outside release.
  std::weak_ptr<Office> weak = shared_from_this();
  activeCookie_ = RegisterActiveObject("Excel.Application", [weak]() -> CComPtr<IDispatch> {
    std::shared_ptr<Office> office = weak.lock();
    // After Quit the Office may still be held by someone while its application_ is already empty;
    // the caller then gets a null object.
    if (office == nullptr || !office->Server()->IsConnected()) return CComPtr<IDispatch>();
    return VbaObject::New(office, office->Application());
  });
}

void Office::Connect() {
  Reference<css::bridge::XUnoUrlResolver> resolver =
      css::bridge::UnoUrlResolver::create(LocalContext());
  const OUString url =
      OuUtf8("uno:pipe,name=" + process_->PipeName() + ";urp;StarOffice.ComponentContext");
  const auto deadline = std::chrono::steady_clock::now() + kConnectTimeout;
  Reference<XInterface> remote;
  while (!remote.is()) {
    try {
      remote = resolver->resolve(url);
    } catch (const css::connection::NoConnectException&) {
      // Asked before the deadline, so an office that dies at startup fails at once and not after
      // 60 seconds.
      if (!process_->Running()) FailStart("the office ended before it accepted a connection");
      if (std::chrono::steady_clock::now() > deadline) FailStart("the office does not answer");
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  context_.set(remote, css::uno::UNO_QUERY_THROW);
  Reference<css::lang::XMultiComponentFactory> services = context_->getServiceManager();
  loader_.set(css::frame::Desktop::create(context_), css::uno::UNO_QUERY_THROW);
  application_ = services->createInstanceWithContext("ooo.vba.excel.Application", context_);
  // A service the office does not know may come back as a null reference without an exception;
  // checking here makes the start fail rather than some later call.
  if (!application_.is()) FailStart("the office has no spreadsheet automation objects");
  invocationFactory_ = services->createInstanceWithContext("com.sun.star.script.Invocation", context_);
  if (!invocationFactory_.is()) FailStart("the office has no Invocation service");
  introspection_ = services->createInstanceWithContext("com.sun.star.beans.Introspection", context_);
  if (!introspection_.is()) FailStart("the office has no Introspection service");
}

// After Quit invocationFactory_ is empty and the throwing query raises a UNO exception, so callers
// never receive a null adapter.
Reference<css::script::XInvocation> Office::Adapter(const Reference<XInterface>& object) {
  Reference<css::lang::XSingleServiceFactory> factory(invocationFactory_, css::uno::UNO_QUERY_THROW);
  // "FromOLE" makes the adapter answer as the office's own automation bridge does: properties
  // and methods by their automation names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  Reference<XInterface> adapter =
      factory->createInstanceWithArguments(Args({Any(object), Any(OUString("FromOLE"))}));
#pragma GCC diagnostic pop
  return Reference<css::script::XInvocation>(adapter, css::uno::UNO_QUERY_THROW);
}

Reference<css::beans::XIntrospectionAccess> Office::Introspect(const Reference<XInterface>& object) {
  Reference<css::beans::XIntrospection> introspection(introspection_, css::uno::UNO_QUERY_THROW);
  return introspection->inspect(Any(object));
}

namespace {

// Whether document is still open: a closed one no longer has a controller.
bool IsOpen(const Reference<css::frame::XModel>& document) {
  // A disposed document or a lost connection throws on the call; both count as closed.
  try {
    return document.is() && document->getCurrentController().is();
  } catch (const css::uno::Exception&) {
    return false;
  }
}

}  // namespace

// Walks back from the latest activation to the first document that is open and not hidden: with A,
// B, C activated in turn, C closed and B hidden, the answer is A. Only when none qualifies are the
// desktop's components searched.
Reference<css::frame::XModel> Office::ActiveDocument() {
  {
    // The lock must end with this block: WindowHidden and SetActiveDocument below take the same
    // non-recursive mutex. Inside it HiddenLocked is used for that reason.
    std::lock_guard<std::mutex> guard(activeMutex_);
    for (auto at = activated_.rbegin(); at != activated_.rend(); ++at) {
      Reference<css::frame::XModel> document = *at;
      if (IsOpen(document) && !HiddenLocked(document)) return document;
    }
  }
  // The active workbook was closed: another open one becomes active, as in the embedded
  // application.
  Reference<css::frame::XDesktop> desktop(loader_, css::uno::UNO_QUERY);
  if (!desktop.is()) return nullptr;
  Reference<css::container::XEnumeration> each = desktop->getComponents()->createEnumeration();
  Reference<css::frame::XModel> last;
  while (each->hasMoreElements()) {
    // Components that are not documents give a null reference here, which IsOpen rejects.
    Reference<css::frame::XModel> document(each->nextElement(), css::uno::UNO_QUERY);
    if (IsOpen(document) && !WindowHidden(document)) last = document;
  }
  if (last.is()) SetActiveDocument(last);
  return last;
}

// Moves document to the end without duplicates, dropping dead entries on the way: A, B becomes B,
// A when A is activated. Null adds an empty entry, which ActiveDocument passes over and the next
// call removes.
void Office::SetActiveDocument(const Reference<css::frame::XModel>& document) {
  std::lock_guard<std::mutex> guard(activeMutex_);
  std::erase_if(activated_, [&](const css::uno::WeakReference<css::frame::XModel>& each) {
    Reference<css::frame::XModel> known = each;
    return !known.is() || known == document;
  });
  activated_.emplace_back(document);
}

// The activation list is left alone, so a document shown again regains its old rank: after A, B,
// hiding B makes A active and showing B makes B active again.
void Office::SetWindowHidden(const Reference<css::frame::XModel>& document, bool hidden) {
  std::lock_guard<std::mutex> guard(activeMutex_);
  std::erase_if(hidden_, [&](const css::uno::WeakReference<css::frame::XModel>& each) {
    Reference<css::frame::XModel> known = each;
    return !known.is() || known == document;
  });
  if (hidden) hidden_.emplace_back(document);
}

bool Office::WindowHidden(const Reference<css::frame::XModel>& document) {
  std::lock_guard<std::mutex> guard(activeMutex_);
  return HiddenLocked(document);
}

// The caller holds activeMutex_.
bool Office::HiddenLocked(const Reference<css::frame::XModel>& document) const {
  for (const auto& each : hidden_) {
    Reference<css::frame::XModel> known = each;
    if (known.is() && known == document) return true;
  }
  return false;
}

// The lock keeps Quit from destroying presence_ during the call; after Quit this does nothing.
void Office::TrackWindow(const Reference<css::frame::XModel>& document) {
  std::lock_guard<std::mutex> guard(quitMutex_);
  if (presence_) presence_->Track(document);
}

// A set process_ marks an office not yet ended; it is reset last, and a later call returns at
// once. The server is disconnected before the references are emptied.
void Office::Quit() {
  std::lock_guard<std::mutex> guard(quitMutex_);
  if (!process_) return;
  if (activeCookie_ != 0) RevokeActiveObject(activeCookie_);
  activeCookie_ = 0;
  server_->Disconnect();
  if (ProcessEnding()) {
    ForgetConnection();
  } else {
    // The order matters: the window listeners go while the windows still exist, EndDocuments needs
    // loader_, and releasing remote references needs the office still running, so the process is
    // ended last.
    presence_.reset();
    EndDocuments();
    application_.clear();
    invocationFactory_.clear();
    introspection_.clear();
    loader_.clear();
    context_.clear();
    SetActiveDocument(nullptr);
  }
  // Zero grace skips the wait for a voluntary exit; otherwise the office gets five seconds after
  // terminate before it is killed.
  process_->End(ProcessEnding() ? std::chrono::milliseconds(0) : kQuitGrace);
  process_.reset();
}

void Office::EndDocuments() {
  try {
    // Empty when Connect failed before it had the desktop.
    if (!loader_.is()) return;
    Reference<css::frame::XDesktop> desktop(loader_, css::uno::UNO_QUERY);
    Reference<css::container::XEnumerationAccess> components(
        desktop.is() ? desktop->getComponents() : nullptr, css::uno::UNO_QUERY);
    Reference<css::container::XEnumeration> each =
        components.is() ? components->createEnumeration() : nullptr;
    while (each.is() && each->hasMoreElements()) {
      Reference<css::util::XCloseable> document(each->nextElement(), css::uno::UNO_QUERY);
      // A document that refuses to close throws, which leaves the loop and skips terminate;
      // process_->End in Quit then ends the office.
      if (document.is()) document->close(true);
    }
    if (desktop.is()) desktop->terminate();
  } catch (const css::uno::Exception&) {
    // The office went away while it was being ended; the process is ended in any case.
  }
}

void Office::ForgetConnection() {
  // The window tracking's listeners would be taken off the office's windows: let it go unfreed.
  (void)presence_.release();
  // Forget builds an empty reference over the old one, so the member's destructor later has
  // nothing to release.
  Forget(application_);
  Forget(invocationFactory_);
  Forget(introspection_);
  Forget(loader_);
  Forget(context_);
  // The documents made active and hidden: their weak references are dropped unreleased too.
  Forget(activated_);
  Forget(hidden_);
}

}  // namespace lo
