// SAFEARRAY storage and bounds checks, and the Windows-style functions over heap arrays.
#include "platform/com/safearray.h"

#include <limits>
#include <new>
#include <string>

#include "platform/com/dispatch_exception.h"

namespace {

// Elements are VARIANTs of 24 bytes; keep the total well inside what a vector can hold.
constexpr ULONGLONG kMaxElements = 1ull << 28;

}  // namespace

// All bounds are checked and the element count is worked out before any element is allocated, so
// rejected bounds cost no element storage. A dimension of zero elements is accepted and makes the
// whole array empty.
SAFEARRAY::SAFEARRAY(std::span<const SAFEARRAYBOUND> bounds) : m_bounds(bounds.begin(), bounds.end()) {
  if (bounds.empty()) throw CDispatchException(E_INVALIDARG, "an array needs at least one dimension");
  ULONGLONG count = 1;
  for (const SAFEARRAYBOUND& b : bounds) {
    // The upper bound lLbound + cElements - 1 must be a LONG as well.
    if (static_cast<LONGLONG>(b.lLbound) + b.cElements - 1 > std::numeric_limits<LONG>::max()) {
      throw CDispatchException(E_INVALIDARG, "array bounds exceed the index range");
    }
    // The limit is tested after each factor, not once at the end: count is at most 2^28 before a
    // multiplication by a 32-bit value, so the product stays below 2^60 and cannot wrap.
    count *= b.cElements;
    if (count > kMaxElements) throw CDispatchException(E_OUTOFMEMORY, "array too large");
  }
  m_elements.resize(static_cast<size_t>(count));
}

LONG SAFEARRAY::GetLBound(UINT nDim) const {
  if (nDim < 1 || nDim > GetDim()) {
    throw CDispatchException(DISP_E_BADINDEX, "array has no dimension " + std::to_string(nDim));
  }
  return m_bounds[nDim - 1].lLbound;
}

LONG SAFEARRAY::GetUBound(UINT nDim) const {
  // GetLBound also rejects a bad nDim, which keeps the m_bounds access on the next line in range.
  LONG lLbound = GetLBound(nDim);
  // Lower bound 1 with 3 elements gives 3. An empty dimension ends one below its start, so lower
  // bound 1 gives 0 and a loop from lower to upper bound runs zero times.
  return static_cast<LONG>(static_cast<LONGLONG>(lLbound) + m_bounds[nDim - 1].cElements - 1);
}

size_t SAFEARRAY::Offset(std::span<const LONG> indices) const {
  if (indices.size() != m_bounds.size()) {
    throw CDispatchException(DISP_E_BADINDEX, "array of " + std::to_string(m_bounds.size()) +
                                                  " dimensions indexed with " +
                                                  std::to_string(indices.size()));
  }
  size_t offset = 0;
  for (size_t d = 0; d < m_bounds.size(); ++d) {
    // Widened first, because the difference of two LONGs can overflow a LONG.
    LONGLONG pos = static_cast<LONGLONG>(indices[d]) - m_bounds[d].lLbound;
    if (pos < 0 || pos >= static_cast<LONGLONG>(m_bounds[d].cElements)) {
      throw CDispatchException(DISP_E_BADINDEX, "index " + std::to_string(indices[d]) +
                                                    " out of bounds in dimension " +
                                                    std::to_string(d + 1));
    }
    // Each step scales the offset so far by the size of the next dimension. With bounds 1 to 2 and
    // 1 to 3, the index {2, 3} gives 1, then 1 * 3 + 2 = 5, the last of six elements.
    offset = offset * m_bounds[d].cElements + static_cast<size_t>(pos);
  }
  return offset;
}

const VARIANT& SAFEARRAY::GetElement(std::span<const LONG> indices) const {
  return m_elements[Offset(indices)];
}

VARIANT& SAFEARRAY::GetElement(std::span<const LONG> indices) { return m_elements[Offset(indices)]; }

const VARIANT& SAFEARRAY::GetElement(std::initializer_list<LONG> indices) const {
  return GetElement(std::span<const LONG>(indices.begin(), indices.size()));
}

void SAFEARRAY::PutElement(std::span<const LONG> indices, VARIANT value) {
  m_elements[Offset(indices)] = std::move(value);
}

void SAFEARRAY::PutElement(std::initializer_list<LONG> indices, VARIANT value) {
  PutElement(std::span<const LONG>(indices.begin(), indices.size()), std::move(value));
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* rgsabound) {
  // Null is the only sign of failure, so the reason the constructor gave is lost. On success the
  // caller owns the array and frees it with SafeArrayDestroy.
  if (vt != VT_VARIANT || cDims == 0 || rgsabound == nullptr) return nullptr;
  try {
    return new SAFEARRAY(std::span<const SAFEARRAYBOUND>(rgsabound, cDims));
  } catch (const CDispatchException&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  // Deleting null does nothing, so a null array also returns S_OK.
  delete psa;
  return S_OK;
}

UINT SafeArrayGetDim(const SAFEARRAY* psa) { return psa == nullptr ? 0 : psa->GetDim(); }

namespace {

// Runs an element or bound access and turns its exception back into the HRESULT.
template <class F>
HRESULT Guarded(const SAFEARRAY* psa, const void* pOut, F&& f) {
  // Both pointers are tested before f runs, so the lambdas below may dereference them freely. For
  // a put, pOut is the value to read, not an output.
  if (psa == nullptr || pOut == nullptr) return E_INVALIDARG;
  try {
    f();
  } catch (const CDispatchException& e) {
    return e.GetHResult();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

}  // namespace

HRESULT SafeArrayGetLBound(const SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  // The assignment happens only after GetLBound returns, so a bad dimension leaves *plLbound
  // untouched.
  return Guarded(psa, plLbound, [&] { *plLbound = psa->GetLBound(nDim); });
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  return Guarded(psa, plUbound, [&] { *plUbound = psa->GetUBound(nDim); });
}

HRESULT SafeArrayGetElement(const SAFEARRAY* psa, const LONG* rgIndices, VARIANT* pv) {
  // Guarded does not see this pointer, so it is tested here. The list carries no length: GetDim()
  // entries are read from it.
  if (rgIndices == nullptr) return E_INVALIDARG;
  return Guarded(psa, pv, [&] {
    *pv = psa->GetElement(std::span<const LONG>(rgIndices, psa->GetDim()));
  });
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* rgIndices, const VARIANT* pv) {
  if (rgIndices == nullptr) return E_INVALIDARG;
  return Guarded(psa, pv, [&] {
    // PutElement takes its value by copy, so the caller keeps its own *pv.
    psa->PutElement(std::span<const LONG>(rgIndices, psa->GetDim()), *pv);
  });
}
