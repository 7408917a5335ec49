// A workbook's Windows collection and its one Window: hiding a window hides the workbook,
// and the most recently activated visible workbook becomes the active one.
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"

namespace tabrix::excel::om {
namespace {

// Presents a workbook as having a single window through two small automation objects. The
// collection creates a window object on request, and both hold the same shared OpenWorkbook, where
// the visible flag and the name live. Separate window objects for one workbook therefore agree
// with each other. The window's members go through Book(), which raises an error once the workbook
// is closed.
class WindowObject : public Object<WindowObject> {
 public:
  static constexpr const char* s_szTypeName = "Window";
  static std::span<const CDispMember<WindowObject>> GetMemberTable();
  WindowObject(std::shared_ptr<Instance> app, std::shared_ptr<OpenWorkbook> book)
      : Object(std::move(app)), book_(std::move(book)) {}

 private:
  OpenWorkbook& Book() {
    if (book_->closed) Fail("the window's workbook has been closed");
    return *book_;
  }
  VARIANT GetVisible(CDispParams&) { return Bool(Book().windowVisible); }
  void PutVisible(CDispParams&, const VARIANT& value) {
    OpenWorkbook& book = Book();
    bool visible = ValueBool(value);
    // Assigning the current value does nothing, so setting Visible to true on a window already
    // shown does not bring its workbook to the front.
    if (visible == book.windowVisible) return;
    book.windowVisible = visible;
    // The flag is already updated at this point, so the application sees the new state. Showing
    // the window activates the workbook, while hiding it only refreshes the title.
    if (visible) App().Activate(book);
    else App().UpdateTitle();
  }
  VARIANT GetCaption(CDispParams&) { return Text(Book().name); }
  VARIANT Activate(CDispParams&) {
    App().Activate(Book());
    return VARIANT();
  }

  std::shared_ptr<OpenWorkbook> book_;
};

std::span<const CDispMember<WindowObject>> WindowObject::GetMemberTable() {
  using W = WindowObject;
  static const CDispMember<W> kMembers[] = {
      {"Visible", &W::GetVisible, &W::PutVisible, nullptr},
      {"Caption", &W::GetCaption, nullptr, nullptr},
      {"Activate", nullptr, nullptr, &W::Activate},
  };
  return kMembers;
}

class Windows : public Object<Windows> {
 public:
  static constexpr const char* s_szTypeName = "Windows";
  static std::span<const CDispMember<Windows>> GetMemberTable();
  Windows(std::shared_ptr<Instance> app, std::shared_ptr<OpenWorkbook> book)
      : Object(std::move(app)), book_(std::move(book)) {}

 private:
  VARIANT GetCount(CDispParams&) { return Long(1); }
  VARIANT Item(CDispParams& args) {
    // With one window per workbook, 1 is the sole valid index.
    if (args.GetI4(1) != 1) Fail("Windows.Item: index out of range", DISP_E_BADINDEX);
    // A new object is made on each call; it stays usable after the collection is released because
    // it shares ownership of the workbook.
    return DispatchOf(CreateComObject<WindowObject>(instance_, book_));
  }

  std::shared_ptr<OpenWorkbook> book_;
};

std::span<const CDispMember<Windows>> Windows::GetMemberTable() {
  static const CDispMember<Windows> kMembers[] = {
      {"Count", &Windows::GetCount, nullptr, nullptr},
      {"Item", nullptr, nullptr, &Windows::Item},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewWindows(const Instance_& app, std::shared_ptr<OpenWorkbook> book) {
  return CreateComObject<Windows>(app, std::move(book));
}

}  // namespace tabrix::excel::om
