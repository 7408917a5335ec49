// Automation values to and from the office's values: numbers, text, truth values, dates,
// currency, arrays (a two-dimensional 1-based SAFEARRAY is a sequence of rows) and objects
// (the office's objects are handed out as VbaObject automation objects).
#pragma once

#include <memory>

#include "platform/com/variant.h"
#include "platform/libreoffice/uno.h"

namespace lo {

class Office;

// An omitted argument, VT_EMPTY and VT_NULL are the void Any. Whole numbers that fit 16 bits
// go as 16-bit ones, as the office's automation objects read small numbers only so. Throws
// CDispatchException(DISP_E_TYPEMISMATCH) for an object that is not the office's, or a type the
// office has no counterpart of.
Any ToAny(const VARIANT& value);
VARIANT ToVariant(const Any& value, const std::shared_ptr<Office>& office);

}  // namespace lo
