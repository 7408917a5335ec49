// VariantEqual: whether two automation values are the same value, as capture and grading
// compare a recorded value with the current one. Values of different types never match;
// floating-point values match within 1e-7.
#pragma once

#include "platform/com/variant.h"

// True when a and b have the same type and equal values (see the table in VariantEqual.cpp).
// A null string compares as the empty string. Objects, decimals, arrays and references never
// compare equal.
bool VariantEqual(const VARIANT& a, const VARIANT& b);
