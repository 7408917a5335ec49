// The office's exceptions become the automation layer's: the spreadsheet's own errors the
// application's error, refused arguments a type mismatch, missing members an unknown name, and a
// vanished office a disconnected object.
#include "platform/libreoffice/vba_object.h"

#include <com/sun/star/beans/MethodConcept.hpp>
#include <com/sun/star/beans/UnknownPropertyException.hpp>
#include <com/sun/star/beans/XIntrospectionAccess.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/reflection/InvocationTargetException.hpp>
#include <com/sun/star/reflection/XIdlMethod.hpp>
#include <com/sun/star/script/BasicErrorException.hpp>
#include <com/sun/star/script/CannotConvertException.hpp>

#include <map>
#include <mutex>

#include "platform/com/dispatch_exception.h"
#include "platform/com/dispatch_impl.h"
#include "platform/libreoffice/office.h"
#include "platform/libreoffice/office_ending.h"
#include "platform/libreoffice/uno_variant.h"
#include "platform/libreoffice/vba_members.h"

namespace lo {
namespace {

// Turns a member call by name into a call on the office's object, and the answer back into an
// automation value. Invoke looks for a handler of this library first and otherwise goes through
// CallOffice to CallAdapter, which converts the arguments, tries the name as a property or method
// and hands the outcome to Result. Objects in an answer become new VbaObjects that hold their
// parent, so a chain of calls can be walked back up. UNO exceptions caught in New, Invoke and
// CallOffice leave through Rethrow; parameter counts are cached for the whole process.
constexpr HRESULT kApplicationError = MakeHResult(0x800A03EC);

// "ScVbaRange" -> "Range": the office names its automation classes after the object model's.
std::string TypeNameOf(const Reference<XInterface>& object) {
  Reference<css::lang::XServiceInfo> info(object, css::uno::UNO_QUERY);
  std::string name = info.is() ? Utf8(info->getImplementationName()) : "Object";
  // A prefix counts only at the very start of the name; a name with none of them stays whole. The
  // result matters beyond messages: handlers are looked up by it, and DocumentAbove compares it
  // with "Workbook" and "Application".
  for (const char* prefix : {"ScVba", "SvVba", "Vba"}) {
    if (name.rfind(prefix, 0) == 0) return name.substr(std::char_traits<char>::length(prefix));
  }
  return name;
}

// How many arguments the office's method takes: the adapter wants every one, the omitted
// optional ones as void.
sal_Int32 ParameterCount(Office& office, const Reference<XInterface>& object, const OUString& name,
                         const std::string& type) {
  static std::mutex mutex;
  static std::map<std::string, sal_Int32> counts;
  const std::string key = type + "." + Utf8(name);
  {
    // The lock is released before the office is asked, so no call into the office runs under it.
    // Two threads may both miss and ask; they then store under the same key, which does no harm.
    std::lock_guard<std::mutex> guard(mutex);
    auto found = counts.find(key);
    if (found != counts.end()) return found->second;
  }
  // -1 stands for a method that introspection does not show. It is cached like a real count, and
  // Arguments then falls back to the number of arguments given.
  sal_Int32 count = -1;
  Reference<css::beans::XIntrospectionAccess> introspection = office.Introspect(object);
  if (introspection.is() && introspection->hasMethod(name, css::beans::MethodConcept::ALL)) {
    count = introspection->getMethod(name, css::beans::MethodConcept::ALL)
                ->getParameterTypes()
                .getLength();
  }
  std::lock_guard<std::mutex> guard(mutex);
  counts[key] = count;
  return count;
}

std::string ErrorText(const css::uno::Exception& e) {
  std::string text = Utf8(e.Message);
  size_t at = text.find(" at ./");  // the office's source position, of no use to a caller
  return at == std::string::npos ? text : text.substr(0, at);
}

// Call this only from inside a catch block: the bare throw raises the exception being handled
// again so that its type can be sorted here, and with none in flight it would end the process. The
// general css::uno::Exception has to stay the last handler, since the ones above derive from it.
[[noreturn]] void Rethrow(const std::string& what) {
  try {
    throw;
  } catch (const css::reflection::InvocationTargetException& e) {
    css::script::BasicErrorException basic;
    // The adapter wraps what a called method threw, so the cause is unpacked from the Any.
    // BasicErrorException is tried before the general type because only it carries
    // ErrorMessageArgument. Whatever the wrapped type, the result is the application's error: an
    // IllegalArgumentException thrown inside the method does not become a type mismatch, one that
    // arrives unwrapped does.
    if (e.TargetException >>= basic) {
      FailCall(what + ": " + Utf8(basic.ErrorMessageArgument) + " " + ErrorText(basic));
    }
    css::uno::Exception inner;
    if (e.TargetException >>= inner) FailCall(what + ": " + ErrorText(inner));
    FailCall(what + ": " + ErrorText(e));
  } catch (const css::lang::IllegalArgumentException& e) {
    throw CDispatchException(DISP_E_TYPEMISMATCH, what + ": " + ErrorText(e));
  } catch (const css::script::CannotConvertException& e) {
    throw CDispatchException(DISP_E_TYPEMISMATCH, what + ": " + ErrorText(e));
  } catch (const css::beans::UnknownPropertyException& e) {
    throw CDispatchException(DISP_E_UNKNOWNNAME, what + ": " + ErrorText(e));
  } catch (const css::lang::DisposedException& e) {
    throw CDispatchException(RPC_E_DISCONNECTED, what + ": the office has gone (" + ErrorText(e) + ")");
  } catch (const css::uno::Exception& e) {
    FailCall(what + ": " + ErrorText(e));
  }
}

}  // namespace

void FailCall(const std::string& message) { throw CDispatchException(kApplicationError, message); }

// The base is initialised before the members, so office is still set when Server() is read; after
// the move only office_ may be used, as the body does. Adapter and getImplementationName may throw
// UNO exceptions, which New translates.
VbaObject::VbaObject(std::shared_ptr<Office> office, Reference<XInterface> object, VbaObject* parent)
    : CComObjectBase(office->Server()),
      office_(std::move(office)),
      object_(std::move(object)),
      parent_(parent) {
  adapter_ = office_->Adapter(object_);
  type_ = TypeNameOf(object_);
}

VbaObject::~VbaObject() {
  // In a running process the members release their references themselves. At its end they must be
  // forgotten here, as this body runs before the members' destructors.
  if (!ProcessEnding()) return;
  Forget(object_);
  Forget(adapter_);
}

VARIANT VbaObject::Wrap(const std::shared_ptr<Office>& office, const Reference<XInterface>& object,
                        VbaObject* parent) {
  if (!object.is()) return VARIANT::Dispatch(nullptr);
  CComPtr<IDispatch> wrapped = New(office, object, parent);
  return VARIANT::Dispatch(wrapped);
}

CComPtr<IDispatch> VbaObject::New(const std::shared_ptr<Office>& office,
                                  const Reference<XInterface>& object, VbaObject* parent) {
  try {
    return CComPtr<IDispatch>(new VbaObject(office, object, parent));
  } catch (const css::uno::Exception&) {
    Rethrow("cannot reach the office's object");
  }
}

// The dynamic_cast gives null both for a null pointer and for an object of another class, so
// either yields an empty reference.
Reference<XInterface> VbaObject::UnoObjectOf(IDispatch* object) {
  auto* vba = dynamic_cast<VbaObject*>(object);
  return vba != nullptr ? vba->object_ : Reference<XInterface>();
}

std::vector<DISPMEMBERINFO> VbaObject::GetMembers() const { return {}; }

VARIANT VbaObject::Invoke(std::string_view member, WORD wFlags, std::span<const VARIANT> args) {
  CheckConnected(member);
  // The lookup includes wFlags, so a member can have a handler for reading and still be written by
  // the office, or the reverse.
  if (MemberHandler handler = FindMemberHandler(type_, member, wFlags)) {
    try {
      return handler(*this, wFlags, args);
    } catch (const CDispatchException&) {
      throw;
    } catch (const css::uno::Exception&) {
      Rethrow(type_ + "." + std::string(member));
    }
  }
  return CallOffice(member, wFlags, args);
}

// Skips the handler lookup, which lets a handler call the office's member of its own name without
// entering itself again.
VARIANT VbaObject::CallOffice(std::string_view member, WORD wFlags, std::span<const VARIANT> args) {
  CheckConnected(member);
  const std::string what = type_ + "." + std::string(member);
  try {
    return CallAdapter(OuUtf8(member), wFlags, args);
  } catch (const CDispatchException&) {
    throw;
  } catch (const css::uno::Exception&) {
    Rethrow(what);
  }
}

VARIANT VbaObject::Result(const Any& value) {
  if (value.getValueTypeClass() == css::uno::TypeClass_INTERFACE) {
    Reference<XInterface> object(value, css::uno::UNO_QUERY);
    // The office's automation objects say Null (the value of cells that differ) with an empty
    // reference of no particular interface; an absent object has its interface's type.
    if (!object.is() && value.getValueType() == cppu::UnoType<XInterface>::get()) {
      return VARIANT::Null();
    }
    // Passing this as parent makes the new object hold a reference to it, so the objects above
    // stay alive as long as one below is in use.
    return Wrap(office_, object, this);
  }
  return ToVariant(value, office_);
}

Sequence<Any> VbaObject::Arguments(const OUString& name, std::span<const VARIANT> args) {
  // With a method of three parameters and one argument given, the sequence has three entries: the
  // first converted, the other two left as void Anys. A count below the arguments given, -1
  // included, is raised to their number, so no argument is dropped.
  sal_Int32 count = ParameterCount(*office_, object_, name, type_);
  if (count < static_cast<sal_Int32>(args.size())) count = static_cast<sal_Int32>(args.size());
  Sequence<Any> values(count);
  for (size_t i = 0; i < args.size(); ++i) values.getArray()[i] = ToAny(args[i]);
  return values;
}

VARIANT VbaObject::CallAdapter(const OUString& name, WORD wFlags, std::span<const VARIANT> args) {
  const std::string what = type_ + "." + Utf8(name);
  if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    if (args.size() != 1) {
      throw CDispatchException(DISP_E_BADPARAMCOUNT, what + ": a property with arguments cannot be set");
    }
    adapter_->setValue(name, ToAny(args.back()));
    return VARIANT();
  }
  // Without arguments a property wins over a method of the same name; with arguments the method is
  // tried first and the property serves only as a collection to index. Apart from the property
  // writes above, wFlags plays no part, so a read and a method call take the same path.
  if (args.empty() && adapter_->hasProperty(name)) return Result(adapter_->getValue(name));
  if (adapter_->hasMethod(name)) {
    Sequence<sal_Int16> outIndices;
    Sequence<Any> outValues;
    return Result(adapter_->invoke(name, Arguments(name, args), outIndices, outValues));
  }
  if (adapter_->hasProperty(name)) {
    // A collection property called with an index: the collection's item.
    VARIANT collection = Result(adapter_->getValue(name));
    if (collection.Type() == VT_DISPATCH && collection.GetDispatch() != nullptr) {
      // Goes through Invoke, not CallOffice, so a handler for the collection's Item still applies.
      // Reading Name(2) thus becomes Name, then Item(2) on what it gave. A property whose value is
      // no object falls through to the unknown member error.
      return collection.GetDispatch()->Invoke("Item", DISPATCH_METHOD, args);
    }
  }
  throw CDispatchException(DISP_E_UNKNOWNNAME, "unknown member '" + Utf8(name) + "' of " + type_);
}

}  // namespace lo
