// VbaObject: an automation object over one of the office's spreadsheet automation objects.
// A call goes to the member the office's object has under the same name, through an Invocation
// adapter, unless the member is one where the office answers otherwise than the embedded
// application (vba_members.h): then this library's own handler serves it.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/libreoffice/uno.h"

namespace lo {

class Office;

class VbaObject : public CComObjectBase {
 public:
  // A VT_DISPATCH of a new VbaObject over object (Nothing for a null object); parent is the
  // object whose member gave it, if any.
  static VARIANT Wrap(const std::shared_ptr<Office>& office, const Reference<XInterface>& object,
                      VbaObject* parent = nullptr);
  static CComPtr<IDispatch> New(const std::shared_ptr<Office>& office,
                                const Reference<XInterface>& object, VbaObject* parent = nullptr);
  // The office's object behind an automation object; null for any other object.
  static Reference<XInterface> UnoObjectOf(IDispatch* object);
  // Once the process ends, the office's references are forgotten (office_ending.h).
  ~VbaObject() override;

  VARIANT Invoke(std::string_view member, WORD wFlags, std::span<const VARIANT> args) override;
  const char* GetTypeName() const override { return type_.c_str(); }
  std::vector<DISPMEMBERINFO> GetMembers() const override;

  const std::shared_ptr<Office>& GetOffice() const { return office_; }
  const Reference<XInterface>& UnoObject() const { return object_; }
  // The object whose member gave this one (the Range of a Font); null when unknown.
  VbaObject* Parent() const { return parent_.p; }
  // The index this object was given by as an item of its collection; 0 when unknown.
  long ItemIndex() const { return itemIndex_; }
  void SetItemIndex(long index) { itemIndex_ = index; }
  // The office's own member, whatever handler this library has for it.
  VARIANT CallOffice(std::string_view member, WORD wFlags, std::span<const VARIANT> args);
  // The office's property read or method call without arguments.
  VARIANT GetOffice(std::string_view member) {
    return CallOffice(member, DISPATCH_PROPERTYGET, {});
  }

 private:
  VbaObject(std::shared_ptr<Office> office, Reference<XInterface> object, VbaObject* parent);
  VARIANT CallAdapter(const OUString& name, WORD wFlags, std::span<const VARIANT> args);
  Sequence<Any> Arguments(const OUString& name, std::span<const VARIANT> args);
  // A value of the office as an automation value; an object knows this one as its parent.
  VARIANT Result(const Any& value);

  std::shared_ptr<Office> office_;
  Reference<XInterface> object_;
  Reference<css::script::XInvocation> adapter_;
  std::string type_;
  CComPtr<VbaObject> parent_;
  long itemIndex_ = 0;
};

// Raises the application's error (as the embedded application raises it) naming what failed.
[[noreturn]] void FailCall(const std::string& message);

}  // namespace lo
