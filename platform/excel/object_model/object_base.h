// What every object of the object model shares: the instance it belongs to (so that its calls
// fail once the instance has ended), the errors the application raises, and small helpers to
// build automation values.
#pragma once

#include <memory>
#include <string>

#include "platform/com/dispatch_impl.h"
#include "platform/com/hresult.h"
#include "platform/excel/object_model/instance.h"

namespace tabrix::excel::om {

// The HRESULT the application raises when a member refuses its arguments or its object.
inline constexpr HRESULT kApplicationError = MakeHResult(0x800A03EC);

// Raises the application's error with a message naming what failed.
[[noreturn]] void Fail(const std::string& message, HRESULT hr = kApplicationError);

// The non-template part of every object, through which a caller finds the instance.
class ObjectBase {
 public:
  const std::shared_ptr<Instance>& GetInstance() const { return instance_; }

 protected:
  explicit ObjectBase(std::shared_ptr<Instance> instance) : instance_(std::move(instance)) {
    instance_->ObjectCreated();
  }
  virtual ~ObjectBase() { instance_->ObjectReleased(); }
  Instance& App() const { return *instance_; }

  std::shared_ptr<Instance> instance_;
};

template <class T>
class Object : public CDispatchImpl<T>, public ObjectBase {
 protected:
  // The dispatch base is made first, so the instance can be moved into the object base.
  explicit Object(std::shared_ptr<Instance> instance)
      : CDispatchImpl<T>(instance->Server()), ObjectBase(std::move(instance)) {}
};

// The instance behind an object of the model; null for other objects.
std::shared_ptr<Instance> InstanceOf(IDispatch* object);

// A VT_DISPATCH value holding object (the reference of the pointer is released after).
template <class T>
VARIANT DispatchOf(const CComPtr<T>& object) {
  return VARIANT::Dispatch(object.p);
}
VARIANT Text(const std::string& utf8);
VARIANT Long(long value);
VARIANT Bool(bool value);
VARIANT Double(double value);

// Reads an argument as UTF-8 text.
std::string ArgText(CDispParams& args, UINT position);
std::string ValueText(const VARIANT& value);
long ValueLong(const VARIANT& value);
double ValueDouble(const VARIANT& value);
bool ValueBool(const VARIANT& value);

}  // namespace tabrix::excel::om
