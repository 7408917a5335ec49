#include "platform/libreoffice/document_windows.h"

#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>

#include "platform/com/dispatch_exception.h"
#include "platform/com/dispatch_impl.h"
#include "platform/libreoffice/frame_tracking.h"
#include "platform/libreoffice/office.h"
#include "platform/libreoffice/office_ending.h"
#include "platform/libreoffice/workbook_files.h"

namespace lo {
namespace {

class DocumentWindow : public CDispatchImpl<DocumentWindow> {
 public:
  static constexpr const char* s_szTypeName = "Window";
  static std::span<const CDispMember<DocumentWindow>> GetMemberTable();
  DocumentWindow(const std::shared_ptr<Office>& office, Reference<css::frame::XModel> document)
      : CDispatchImpl(office->Server()), office_(office), document_(std::move(document)) {}
  ~DocumentWindow() override {
    if (ProcessEnding()) Forget(document_);
  }

 private:
  VARIANT GetVisible(CDispParams&) {
    Reference<css::awt::XWindow> window = FrameWindowOf(document_);
    Reference<css::awt::XWindow2> shown(window, css::uno::UNO_QUERY);
    return VARIANT::Bool(shown.is() ? bool(shown->isVisible()) : visible_);
  }
  // A headless office has no window to show: the setting is only kept.
  void PutVisible(CDispParams&, const VARIANT& value) {
    visible_ = value.ChangeType(VT_BOOL).GetBool() != VARIANT_FALSE;
    Reference<css::awt::XWindow> window = FrameWindowOf(document_);
    if (!window.is()) return;
    window->setVisible(visible_);
    if (!visible_) ActivateShownDocumentInsteadOf(*office_, document_);
  }

  std::shared_ptr<Office> office_;
  Reference<css::frame::XModel> document_;
  bool visible_ = true;
};

std::span<const CDispMember<DocumentWindow>> DocumentWindow::GetMemberTable() {
  using W = DocumentWindow;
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

}  // namespace lo
