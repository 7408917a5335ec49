// One connection to an office process that the connection started: its component context,
// its desktop, the office's spreadsheet automation application and the Invocation adapters
// through which calls reach the office's objects. Quit ends the office; so does the last
// release of the connection.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <com/sun/star/beans/XIntrospectionAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <cppuhelper/weakref.hxx>

#include "platform/com/com_object.h"
#include "platform/libreoffice/office_presence.h"
#include "platform/libreoffice/office_process.h"
#include "platform/libreoffice/uno.h"

namespace lo {

class Office : public std::enable_shared_from_this<Office> {
 public:
  // Starts an office (headless when TABRIX_OFFICE_HEADLESS is set and not "0", or when there
  // is no display) and connects to it. Throws CDispatchException(CO_E_SERVER_EXEC_FAILURE).
  static std::shared_ptr<Office> Start();
  ~Office();

  bool Headless() const { return headless_; }
  const std::shared_ptr<CComServer>& Server() const { return server_; }

  // The adapter that calls object's members as an automation caller does.
  Reference<css::script::XInvocation> Adapter(const Reference<XInterface>& object);
  // What the office knows of object's methods and properties.
  Reference<css::beans::XIntrospectionAccess> Introspect(const Reference<XInterface>& object);
  // The office's automation Application object.
  Reference<XInterface> Application() const { return application_; }
  Reference<css::frame::XComponentLoader> Loader() const { return loader_; }
  Reference<css::uno::XComponentContext> Context() const { return context_; }

  // The workbook document made active last, or when that one was closed another open one; the
  // office's own notion of the active document leaves out hidden ones. A document whose window
  // was hidden is not active, as in the embedded application. Null when none is open.
  Reference<css::frame::XModel> ActiveDocument();
  void SetActiveDocument(const Reference<css::frame::XModel>& document);
  // Window.Visible of document's window, kept here: a headless office has no window to ask.
  void SetWindowHidden(const Reference<css::frame::XModel>& document, bool hidden);
  bool WindowHidden(const Reference<css::frame::XModel>& document);
  // With a display, the main window "XLMAIN" follows document's window from now on.
  void TrackWindow(const Reference<css::frame::XModel>& document);

  // Ends the office: its documents are closed unsaved, the process ends (killed when it does
  // not end by itself within a few seconds) and every object of the connection fails from now
  // on. Nothing happens a second time. While the process ends (ProcessEnding) the office is
  // killed and the connection's references are forgotten.
  void Quit();

 private:
  Office() = default;
  void Connect();
  // Makes the office's Application reachable by GetActiveObject while the office runs.
  void Announce();
  // Closes the office's documents unsaved and asks its desktop to end.
  void EndDocuments();
  void ForgetConnection();

  bool headless_ = true;
  std::unique_ptr<OfficeProcess> process_;
  std::unique_ptr<OfficePresence> presence_;
  std::shared_ptr<CComServer> server_ = std::make_shared<CComServer>("Excel.Application");
  Reference<css::uno::XComponentContext> context_;
  Reference<css::frame::XComponentLoader> loader_;
  Reference<XInterface> application_;
  Reference<XInterface> invocationFactory_;
  Reference<XInterface> introspection_;
  DWORD activeCookie_ = 0;
  std::mutex quitMutex_;
  std::mutex activeMutex_;
  bool HiddenLocked(const Reference<css::frame::XModel>& document) const;
  // Documents in the order they were made active, the last one last.
  std::vector<css::uno::WeakReference<css::frame::XModel>> activated_;
  std::vector<css::uno::WeakReference<css::frame::XModel>> hidden_;
};

}  // namespace lo
