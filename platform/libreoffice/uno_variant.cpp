/*
 * Converts automation values to the office's and back by switching on the type each value carries.
 * ToAny and ToVariant handle single values and pass arrays to helpers, which call them again for
 * each element, so one element without a counterpart fails the whole array with
 * DISP_E_TYPEMISMATCH. The office handle goes along on the way back because any element may be an
 * object that needs wrapping. No state is kept between calls.
 */
#include "platform/libreoffice/uno_variant.h"

#include <com/sun/star/bridge/oleautomation/Currency.hpp>
#include <com/sun/star/bridge/oleautomation/Date.hpp>
#include <com/sun/star/script/ArrayWrapper.hpp>

#include <limits>

#include "platform/com/dispatch_exception.h"
#include "platform/com/safearray.h"
#include "platform/libreoffice/vba_object.h"

namespace lo {
namespace {

namespace ole = css::bridge::oleautomation;

// Picks the width by value, not by the caller's type: a VT_I4 of 7 goes as a 16-bit number, while
// 40000 exceeds 32767 and stays 32-bit.
Any WholeNumber(long value) {
  if (value >= std::numeric_limits<sal_Int16>::min() &&
      value <= std::numeric_limits<sal_Int16>::max()) {
    return Any(static_cast<sal_Int16>(value));
  }
  return Any(static_cast<sal_Int32>(value));
}

// One dimension becomes a flat sequence, two a sequence of rows. Lower bounds are not carried
// over.
Any ArrayToAny(const SAFEARRAY& array) {
  if (array.GetDim() == 1) {
    Sequence<Any> items(static_cast<sal_Int32>(array.GetElementCount()));
    Any* out = items.getArray();
    for (const VARIANT& element : array.GetElements()) *out++ = ToAny(element);
    return Any(items);
  }
  if (array.GetDim() != 2) {
    throw CDispatchException(DISP_E_TYPEMISMATCH, "only arrays of one or two dimensions are values");
  }
  // Counted from both bounds, so any lower bound works: 1 to 3 and 0 to 2 both give three rows.
  const LONG rows = array.GetUBound(1) - array.GetLBound(1) + 1;
  const LONG columns = array.GetUBound(2) - array.GetLBound(2) + 1;
  Sequence<Sequence<Any>> table(rows);
  std::span<const VARIANT> elements = array.GetElements();
  for (LONG r = 0; r < rows; ++r) {
    Sequence<Any> row(columns);
    // The elements are read row by row: with 2 rows of 3 columns, r = 1 and c = 0 is element 3.
    for (LONG c = 0; c < columns; ++c) row.getArray()[c] = ToAny(elements[size_t(r * columns + c)]);
    table.getArray()[r] = row;
  }
  return Any(table);
}

VARIANT TableToVariant(const Sequence<Sequence<Any>>& table, const std::shared_ptr<Office>& office) {
  const ULONG rows = static_cast<ULONG>(table.getLength());
  // The first row sets the width, and an empty table has no row to ask. In the loop below, longer
  // rows are cut to that width and shorter ones leave their last elements unset.
  const ULONG columns = rows == 0 ? 0 : static_cast<ULONG>(table[0].getLength());
  SAFEARRAY array({{rows, 1}, {columns, 1}});
  for (ULONG r = 0; r < rows; ++r) {
    for (ULONG c = 0; c < columns && c < static_cast<ULONG>(table[r].getLength()); ++c) {
      array.PutElement({LONG(r + 1), LONG(c + 1)}, ToVariant(table[r][c], office));
    }
  }
  return VARIANT::Array(std::move(array));
}

// A flat list is 0-based, unlike the 1-based table.
VARIANT ListToVariant(const Sequence<Any>& items, const std::shared_ptr<Office>& office) {
  SAFEARRAY array({{static_cast<ULONG>(items.getLength()), 0}});
  for (sal_Int32 i = 0; i < items.getLength(); ++i) {
    array.PutElement({LONG(i)}, ToVariant(items[i], office));
  }
  return VARIANT::Array(std::move(array));
}

}  // namespace

Any ToAny(const VARIANT& value) {
  switch (value.Type()) {
    case VT_EMPTY:
    case VT_NULL:
      return Any();
    case VT_ERROR:
      if (value.IsMissing()) return Any();
      // An error value other than the omitted argument travels as its plain code, so it comes back
      // as a number.
      return Any(static_cast<sal_Int32>(value.GetError()));
    case VT_I1:
      return WholeNumber(value.GetI1());
    case VT_UI1:
      return WholeNumber(value.GetUI1());
    case VT_I2:
      return Any(value.GetI2());
    case VT_I4:
      return WholeNumber(value.GetI4());
    case VT_R4:
      return Any(static_cast<double>(value.GetR4()));
    case VT_R8:
      return Any(value.GetR8());
    case VT_BOOL:
      return Any(value.GetBool() != VARIANT_FALSE);
    case VT_BSTR:
      return Any(Ou(value.GetBstrView()));
    case VT_DATE:
      return Any(ole::Date(value.GetDate()));
    case VT_CY:
      // Both sides hold currency as a 64-bit integer in ten-thousandths (1.25 is 12500), so it is
      // copied without rounding.
      return Any(ole::Currency(value.GetCy().int64));
    case VT_DECIMAL:
      // Goes through a double, so digits beyond a double's precision are lost.
      return Any(value.ChangeType(VT_R8).GetR8());
    case VT_DISPATCH: {
      Reference<XInterface> object = VbaObject::UnoObjectOf(value.GetDispatch());
      // A null object pointer is let through as an empty reference; only an actual object that
      // yields no office object is refused.
      if (!object.is() && value.GetDispatch() != nullptr) {
        throw CDispatchException(DISP_E_TYPEMISMATCH, "the object is not the office's");
      }
      return Any(object);
    }
    default:
      // Arrays are recognised here because their type matches none of the cases above.
      if (value.IsArray()) return ArrayToAny(value.GetArray());
      throw CDispatchException(DISP_E_TYPEMISMATCH, "the value has no counterpart in the office");
  }
}

VARIANT ToVariant(const Any& value, const std::shared_ptr<Office>& office) {
  switch (value.getValueTypeClass()) {
    case css::uno::TypeClass_VOID:
      return VARIANT();
    case css::uno::TypeClass_BOOLEAN:
      return VARIANT::Bool(*static_cast<const sal_Bool*>(value.getValue()));
    case css::uno::TypeClass_BYTE:
    case css::uno::TypeClass_SHORT:
    case css::uno::TypeClass_UNSIGNED_SHORT: {
      sal_Int32 number = 0;
      value >>= number;
      return VARIANT::I2(static_cast<SHORT>(number));
    }
    case css::uno::TypeClass_LONG:
    case css::uno::TypeClass_UNSIGNED_LONG:
    case css::uno::TypeClass_ENUM: {
      sal_Int32 number = 0;
      value >>= number;
      return VARIANT::I4(number);
    }
    case css::uno::TypeClass_HYPER:
    case css::uno::TypeClass_FLOAT:
    case css::uno::TypeClass_DOUBLE: {
      double number = 0;
      value >>= number;
      return VARIANT::R8(number);
    }
    case css::uno::TypeClass_STRING:
      return VARIANT::Bstr(View(*static_cast<const OUString*>(value.getValue())));
    case css::uno::TypeClass_INTERFACE: {
      Reference<XInterface> object(value, css::uno::UNO_QUERY);
      return VbaObject::Wrap(office, object);
    }
    // Structs and sequences share a type class among many types, so they are told apart below by
    // trying each extraction, which fails unless the type fits.
    default:
      break;
  }
  ole::Date date;
  if (value >>= date) return VARIANT::Date(date.Value);
  ole::Currency currency;
  if (value >>= currency) return VARIANT::Cy(CY{currency.Value});
  // The office's automation objects hand out cell arrays wrapped, with their lower bound.
  css::script::ArrayWrapper wrapper;
  // The wrapper's own lower bound is dropped: the array inside is converted afresh, and its shape
  // decides between 1-based and 0-based.
  if (value >>= wrapper) return ToVariant(wrapper.Array, office);
  Sequence<Sequence<Any>> table;
  if (value >>= table) return TableToVariant(table, office);
  Sequence<Any> items;
  if (value >>= items) return ListToVariant(items, office);
  throw CDispatchException(DISP_E_TYPEMISMATCH,
                           "the office's value of type " + Utf8(value.getValueTypeName()) +
                               " has no automation counterpart");
}

}  // namespace lo
