/*
 * Gives a workbook a collection with one window whose Visible shows and hides the document's
 * frame, and answers selection calls through the document's view. NewDocumentWindows makes the
 * collection and its Item makes the window object; both hold the office and the document. Where a
 * document has no frame window, the hidden flag kept in Office stands in for it. SelectRange and
 * SelectedCells work on the view themselves and pass the call on to the office's own member when
 * the view cannot serve it.
 */
#include "platform/libreoffice/document_windows.h"

#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <string>

#include "platform/com/dispatch_exception.h"
#include "platform/com/dispatch_impl.h"
#include "platform/libreoffice/calc_range.h"
#include "platform/libreoffice/frame_tracking.h"
#include "platform/libreoffice/office.h"
#include "platform/libreoffice/office_ending.h"
#include "platform/libreoffice/vba_object.h"
#include "platform/libreoffice/workbook_files.h"

namespace lo {
namespace {

// Keeps no state of its own beyond the two references: visibility lives in the frame and in
// Office, so several objects made for the same document agree with each other.
class DocumentWindow : public CDispatchImpl<DocumentWindow> {
 public:
  static constexpr const char* s_szTypeName = "Window";
  static std::span<const CDispMember<DocumentWindow>> GetMemberTable();
  DocumentWindow(const std::shared_ptr<Office>& office, Reference<css::frame::XModel> document)
      : CDispatchImpl(office->Server()), office_(office), document_(std::move(document)) {}
  // The body of a destructor runs before the members are destroyed, so Forget gets document_ while
  // the reference is still held.
  ~DocumentWindow() override {
    if (ProcessEnding()) Forget(document_);
  }

 private:
  VARIANT GetVisible(CDispParams&) {
    Reference<css::awt::XWindow> window = FrameWindowOf(document_);
    Reference<css::awt::XWindow2> shown(window, css::uno::UNO_QUERY);
    // The frame window answers when there is one; otherwise a document counts as visible unless
    // PutVisible has marked it hidden.
    return VARIANT::Bool(shown.is() ? bool(shown->isVisible()) : !office_->WindowHidden(document_));
  }
  // A headless office has no window to show: the setting is only kept. A shown window makes
  // its workbook the active one; a hidden one hands that on to another shown workbook, also in
  // the office's own notion of the active document.
  void PutVisible(CDispParams&, const VARIANT& value) {
    const bool visible = value.ChangeType(VT_BOOL).GetBool() != VARIANT_FALSE;
    Reference<css::awt::XWindow> window = FrameWindowOf(document_);
    // The window is shown or hidden before another document is activated in its place. Without a
    // frame window both steps are skipped and just the kept setting changes.
    if (window.is()) {
      window->setVisible(visible);
      if (!visible) ActivateShownDocumentInsteadOf(*office_, document_);
    }
    // Recorded with or without a frame window, so GetVisible has an answer when the document has
    // none.
    office_->SetWindowHidden(document_, !visible);
    if (visible) office_->SetActiveDocument(document_);
  }

  std::shared_ptr<Office> office_;
  Reference<css::frame::XModel> document_;
};

std::span<const CDispMember<DocumentWindow>> DocumentWindow::GetMemberTable() {
  using W = DocumentWindow;
  // The columns are name, getter, setter and method. The table is static because the returned span
  // points into it.
  static const CDispMember<W> kMembers[] = {
      {"Visible", &W::GetVisible, &W::PutVisible, nullptr},
  };
  return kMembers;
}

class DocumentWindows : public CDispatchImpl<DocumentWindows> {
 public:
  static constexpr const char* s_szTypeName = "Windows";
  static std::span<const CDispMember<DocumentWindows>> GetMemberTable();
  DocumentWindows(const std::shared_ptr<Office>& office, Reference<css::frame::XModel> document)
      : CDispatchImpl(office->Server()), office_(office), document_(std::move(document)) {}
  ~DocumentWindows() override {
    if (ProcessEnding()) Forget(document_);
  }

 private:
  VARIANT GetCount(CDispParams&) { return VARIANT::I4(1); }
  VARIANT Item(CDispParams& args) {
    // The collection holds exactly one window, so 1 is the single valid index; 0 and 2 both raise
    // the bad index error.
    if (args.GetI4(1) != 1) throw CDispatchException(DISP_E_BADINDEX, "Windows.Item: no such window");
    CComPtr<IDispatch> window(new DocumentWindow(office_, document_));
    return VARIANT::Dispatch(window);
  }

  std::shared_ptr<Office> office_;
  Reference<css::frame::XModel> document_;
};

std::span<const CDispMember<DocumentWindows>> DocumentWindows::GetMemberTable() {
  using W = DocumentWindows;
  static const CDispMember<W> kMembers[] = {
      {"Count", &W::GetCount, nullptr, nullptr},
      {"Item", nullptr, nullptr, &W::Item},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewDocumentWindows(const std::shared_ptr<Office>& office,
                                      const Reference<css::frame::XModel>& document) {
  return CComPtr<IDispatch>(new DocumentWindows(office, document));
}

// The areas as given, through the view: the office's own Select widens them over merged cells.
VARIANT SelectRange(VbaObject& range, WORD wFlags, std::span<const VARIANT> args) {
  Reference<css::frame::XModel> document = DocumentAbove(range);
  Reference<css::view::XSelectionSupplier> view(document->getCurrentController(), css::uno::UNO_QUERY);
  // A document without a controller, or with one that cannot select, leaves the call to the office
  // with its flags and arguments unchanged.
  if (!view.is()) return range.CallOffice("Select", wFlags, args);
  SelectAreas(range, document);
  return VARIANT();
}

VARIANT SelectedCells(VbaObject& application, WORD wFlags, std::span<const VARIANT> args) {
  const std::shared_ptr<Office>& office = application.GetOffice();
  Reference<css::frame::XModel> document = office->ActiveDocument();
  // This comes before the workbook is looked up and before the office is asked, as both need an
  // open document; the caller gets an empty object reference.
  if (!document.is()) return VARIANT::Dispatch(nullptr);
  // book holds the wrapper while SelectionOf works on it, since SelectionOf is given a plain
  // reference.
  VARIANT book = VbaObject::Wrap(office, WorkbookOf(*office, document));
  VARIANT cells = SelectionOf(*dynamic_cast<VbaObject*>(book.GetDispatch()), document);
  // Shapes and charts the office reports as it sees them.
  if (cells.Type() == VT_EMPTY) return application.CallOffice("Selection", wFlags, args);
  return cells;
}

}  // namespace lo
