// SAFEARRAY: a rectangular array of VARIANTs with any number of dimensions, each with its own
// lower bound (a multi-cell Value is 1-based and two-dimensional: rows, then columns).
// A plain value class; the Windows-style SafeArray* functions work on heap instances.
// Dimensions are numbered from 1; an index list gives one index per dimension, dimension 1
// first, so {row, column} for a cell array.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "platform/com/variant.h"

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

class SAFEARRAY {
 public:
  // Every element starts VT_EMPTY. Throws CDispatchException(E_INVALIDARG) for no dimensions
  // and (E_OUTOFMEMORY) when the element count does not fit.
  explicit SAFEARRAY(std::span<const SAFEARRAYBOUND> bounds);
  SAFEARRAY(std::initializer_list<SAFEARRAYBOUND> bounds)
      : SAFEARRAY(std::span<const SAFEARRAYBOUND>(bounds.begin(), bounds.size())) {}

  UINT GetDim() const { return static_cast<UINT>(m_bounds.size()); }
  // Bounds of dimension nDim (1 … GetDim()); throw CDispatchException(DISP_E_BADINDEX).
  LONG GetLBound(UINT nDim) const;
  LONG GetUBound(UINT nDim) const;
  ULONG GetElementCount() const { return static_cast<ULONG>(m_elements.size()); }

  // The element at indices (one per dimension, each within its bounds); throws
  // CDispatchException(DISP_E_BADINDEX) otherwise.
  const VARIANT& GetElement(std::span<const LONG> indices) const;
  VARIANT& GetElement(std::span<const LONG> indices);
  const VARIANT& GetElement(std::initializer_list<LONG> indices) const;
  void PutElement(std::span<const LONG> indices, VARIANT value);
  void PutElement(std::initializer_list<LONG> indices, VARIANT value);

  // All elements with the last dimension varying fastest (row by row for a cell array).
  std::span<const VARIANT> GetElements() const { return m_elements; }

 private:
  size_t Offset(std::span<const LONG> indices) const;

  std::vector<SAFEARRAYBOUND> m_bounds;  // dimension 1 first
  std::vector<VARIANT> m_elements;
};

// A new heap array of VARIANTs, or null when vt is not VT_VARIANT or the bounds are invalid.
// rgsabound lists cDims bounds, dimension 1 first.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* rgsabound);
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
UINT SafeArrayGetDim(const SAFEARRAY* psa);
HRESULT SafeArrayGetLBound(const SAFEARRAY* psa, UINT nDim, LONG* plLbound);
HRESULT SafeArrayGetUBound(const SAFEARRAY* psa, UINT nDim, LONG* plUbound);
// Copies the element at rgIndices (GetDim() indices, dimension 1 first) into *pv.
HRESULT SafeArrayGetElement(const SAFEARRAY* psa, const LONG* rgIndices, VARIANT* pv);
HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* rgIndices, const VARIANT* pv);
