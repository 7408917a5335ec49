// Errors and value helpers shared by the objects of the model.
#include "platform/excel/object_model/object_base.h"

#include "platform/com/bstr.h"
#include "platform/com/dispatch_exception.h"
#include "platform/com/variant_text.h"
#include "platform/win/text.h"

namespace tabrix::excel::om {

void Fail(const std::string& message, HRESULT hr) { throw CDispatchException(hr, message); }

std::shared_ptr<Instance> InstanceOf(IDispatch* object) {
  auto* base = dynamic_cast<ObjectBase*>(object);
  return base == nullptr ? nullptr : base->GetInstance();
}

VARIANT Text(const std::string& utf8) { return VARIANT::BstrUtf8(utf8); }
VARIANT Long(long value) { return VARIANT::I4(static_cast<LONG>(value)); }
VARIANT Bool(bool value) { return VARIANT::Bool(value); }
VARIANT Double(double value) { return VARIANT::R8(value); }

std::string ArgText(CDispParams& args, UINT position) {
  // Text is read in place, without a copy of its UTF-16 characters.
  const VARIANT& arg = args.Get(position);
  if (arg.Type() == VT_BSTR) return Utf16TextToUtf8(arg.GetBstrView());
  return Utf16TextToUtf8(args.GetString(position));
}

namespace {
VARIANT Converted(const VARIANT& value, VARTYPE vt) {
  VARIANT result;
  HRESULT hr = VariantChangeType(&result, &value, VARIANT_ALPHABOOL, vt);
  if (FAILED(hr)) Fail("value " + VariantToString(value) + " cannot be used here", hr);
  return result;
}
}  // namespace

std::string ValueText(const VARIANT& value) {
  // Text needs no conversion, and a copy of it would cost an allocation per call.
  if (value.Type() == VT_BSTR) return value.GetBstrUtf8();
  return Converted(value, VT_BSTR).GetBstrUtf8();
}
long ValueLong(const VARIANT& value) { return Converted(value, VT_I4).GetI4(); }
double ValueDouble(const VARIANT& value) { return Converted(value, VT_R8).GetR8(); }
bool ValueBool(const VARIANT& value) { return Converted(value, VT_BOOL).GetBool() != 0; }

}  // namespace tabrix::excel::om
