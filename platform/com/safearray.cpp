/*
 * Implements arrays of typed elements with any number of dimensions, held as a descriptor block
 * and a separate zeroed data block. Feature flags set at creation from the element type decide how
 * elements are copied and released, so put, get, copy, resize and destroy share the same helpers.
 * Element access turns indices into a byte offset, with the first index varying fastest. The lock
 * count in the descriptor holds off destruction and resizing while raw data pointers are in use.
 */
#include "platform/com/safearray.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/com/dispatch.h"

namespace {

// The element type is kept in front of the descriptor, as the platform does.
const size_t kPrefix = 16;

// Works only on descriptors made by SafeArrayCreate, whose allocation begins kPrefix bytes
// earlier. The prefix is larger than a VARTYPE so that the descriptor stays aligned.
VARTYPE& vtOf(SAFEARRAY* psa) { return *reinterpret_cast<VARTYPE*>(reinterpret_cast<char*>(psa) - kPrefix); }

// Zero marks an element type that arrays cannot hold; SafeArrayCreate refuses it.
ULONG elemSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_DATE: case VT_CY: return 8;
    case VT_BSTR: case VT_UNKNOWN: case VT_DISPATCH: return sizeof(void*);
    case VT_VARIANT: return sizeof(VARIANT);
    case VT_DECIMAL: return sizeof(DECIMAL);
    default: return 0;
  }
}

// One empty dimension makes the whole count zero. The limit of 0x7FFFFFFF kept by creation and
// resizing lets the product fit a ULONG.
ULONG countOf(SAFEARRAY* psa) {
  ULONG n = 1;
  for (USHORT d = 0; d < psa->cDims; ++d) n *= psa->rgsabound[d].cElements;
  return n;
}

// Releases what elements [from, to) own and zeroes them.
void releaseElements(SAFEARRAY* psa, ULONG from, ULONG to) {
  char* base = static_cast<char*>(psa->pvData);
  if (!base) return;
  for (ULONG i = from; i < to; ++i) {
    void* e = base + size_t(i) * psa->cbElements;
    if (psa->fFeatures & FADF_BSTR) {
      SysFreeString(*static_cast<BSTR*>(e));
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
      if (auto* u = *static_cast<IUnknown**>(e)) u->Release();
    } else if (psa->fFeatures & FADF_VARIANT) {
      VariantClear(static_cast<VARIANT*>(e));
    }
  }
  // Zeroed slots read as null pointers or VT_EMPTY, so they can be released or overwritten again
  // without freeing anything twice.
  std::memset(base + size_t(from) * psa->cbElements, 0, size_t(to - from) * psa->cbElements);
}

// Bounds are stored last dimension first, hence the reversed subscript. With bounds 1..3 and 0..3,
// indices {2, 1} give 1 + 1 * 3 = element 4, or byte 16 for VT_I4.
HRESULT offsetOf(SAFEARRAY* psa, LONG* idx, size_t* off) {
  if (!psa || !idx) return E_INVALIDARG;
  size_t o = 0, stride = 1;
  for (USHORT d = 0; d < psa->cDims; ++d) {
    const SAFEARRAYBOUND& b = psa->rgsabound[psa->cDims - 1 - d];
    // Widened before subtracting, since an index and a lower bound of opposite sign can differ by
    // more than a LONG holds.
    long long rel = static_cast<long long>(idx[d]) - b.lLbound;
    if (rel < 0 || rel >= static_cast<long long>(b.cElements)) return DISP_E_BADINDEX;
    o += static_cast<size_t>(rel) * stride;
    stride *= b.cElements;
  }
  *off = o * psa->cbElements;
  return S_OK;
}

// Copies one element value into place, duplicating what it owns.
HRESULT copyIn(SAFEARRAY* psa, void* dst, const void* src) {
  if (psa->fFeatures & FADF_BSTR) {
    BSTR s = *static_cast<const BSTR*>(src);
    // Copies by byte length, which keeps embedded zeros. The duplicate is made before the old
    // string is freed, so running out of memory leaves the destination as it was.
    BSTR n = s ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(s), SysStringByteLen(s)) : nullptr;
    if (s && !n) return E_OUTOFMEMORY;
    SysFreeString(*static_cast<BSTR*>(dst));
    *static_cast<BSTR*>(dst) = n;
  } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    IUnknown* u = *static_cast<IUnknown* const*>(src);
    // AddRef comes before the old pointer's Release: when both are the same object, the reverse
    // order could destroy it midway.
    if (u) u->AddRef();
    if (auto* old = *static_cast<IUnknown**>(dst)) old->Release();
    *static_cast<IUnknown**>(dst) = u;
  } else if (psa->fFeatures & FADF_VARIANT) {
    return VariantCopy(static_cast<VARIANT*>(dst), static_cast<const VARIANT*>(src));
  } else {
    std::memcpy(dst, src, psa->cbElements);
  }
  return S_OK;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
  ULONG size = elemSize(vt);
  if (!size || cDims == 0 || cDims > 0xFFFF || !rgsabound) return nullptr;
  // SAFEARRAY already contains one bound, so only cDims - 1 more are added.
  size_t header = kPrefix + sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
  auto* raw = static_cast<char*>(std::calloc(1, header));
  if (!raw) return nullptr;
  auto* psa = reinterpret_cast<SAFEARRAY*>(raw + kPrefix);
  vtOf(psa) = vt;
  psa->cDims = static_cast<USHORT>(cDims);
  psa->cbElements = size;
  psa->fFeatures = FADF_HAVEVARTYPE;
  if (vt == VT_BSTR) psa->fFeatures |= FADF_BSTR;
  if (vt == VT_UNKNOWN) psa->fFeatures |= FADF_UNKNOWN;
  if (vt == VT_DISPATCH) psa->fFeatures |= FADF_DISPATCH;
  if (vt == VT_VARIANT) psa->fFeatures |= FADF_VARIANT;
  unsigned long long count = 1;
  for (UINT d = 0; d < cDims; ++d) {
    psa->rgsabound[cDims - 1 - d] = rgsabound[d];
    count *= rgsabound[d].cElements;
    // Checked after every factor, so the 64-bit product cannot wrap: 65536 by 65536 gives
    // 4294967296 and is refused.
    if (count > 0x7FFFFFFFull) {
      std::free(raw);
      return nullptr;
    }
  }
  // Zeroed memory gives every element a valid empty value, which copyIn relies on when it releases
  // what a slot held. An empty array still gets storage, so null here means failure.
  psa->pvData = std::calloc(count ? count : 1, size);
  if (!psa->pvData) {
    std::free(raw);
    return nullptr;
  }
  return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
  // The structure takes the count first and the lower bound second, the opposite of the parameter
  // order.
  SAFEARRAYBOUND b = {cElements, lLbound};
  return SafeArrayCreate(vt, 1, &b);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (!psa) return S_OK;
  // A locked array is left whole, because someone may still hold its data pointer.
  if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
  releaseElements(psa, 0, countOf(psa));
  std::free(psa->pvData);
  std::free(reinterpret_cast<char*>(psa) - kPrefix);
  return S_OK;
}

// This is a counter, not a mutex: it does not keep other threads out, and each success needs its
// own SafeArrayUnlock.
HRESULT SafeArrayLock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks >= 0xFFFF) return E_UNEXPECTED;
  ++psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
  if (!psa || !ppvData) return E_INVALIDARG;
  HRESULT hr = SafeArrayLock(psa);
  *ppvData = SUCCEEDED(hr) ? psa->pvData : nullptr;
  return hr;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  if (!psa || !plLbound) return E_INVALIDARG;
  // Dimensions are numbered from 1, leftmost first, so dimension 1 of two is stored at
  // rgsabound[1].
  if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
  *plLbound = psa->rgsabound[psa->cDims - nDim].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  if (!psa || !plUbound) return E_INVALIDARG;
  if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
  // The upper bound is inclusive: lower bound 1 with 3 elements gives 3, and an empty dimension
  // gives one less than its lower bound.
  const SAFEARRAYBOUND& b = psa->rgsabound[psa->cDims - nDim];
  *plUbound = static_cast<LONG>(b.lLbound + static_cast<long long>(b.cElements) - 1);
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }
UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
  if (!psa || !pvt) return E_INVALIDARG;
  *pvt = vtOf(psa);
  return S_OK;
}

// Hands out a pointer into the array itself, without a copy or a lock. A later SafeArrayRedim may
// move the data and leave it dangling.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData) {
  if (!ppvData) return E_INVALIDARG;
  size_t off;
  HRESULT hr = offsetOf(psa, rgIndices, &off);
  if (FAILED(hr)) return hr;
  *ppvData = static_cast<char*>(psa->pvData) + off;
  return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  size_t off;
  HRESULT hr = offsetOf(psa, rgIndices, &off);
  if (FAILED(hr)) return hr;
  void* dst = static_cast<char*>(psa->pvData) + off;
  // Strings and interfaces are passed as the pointer itself.
  if (psa->fFeatures & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH)) return copyIn(psa, dst, &pv);
  // Null is refused only for types passed by address. For strings and interfaces, handled above,
  // it is a value and empties the element.
  if (!pv) return E_INVALIDARG;
  return copyIn(psa, dst, pv);
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (!pv) return E_INVALIDARG;
  size_t off;
  HRESULT hr = offsetOf(psa, rgIndices, &off);
  if (FAILED(hr)) return hr;
  const void* src = static_cast<char*>(psa->pvData) + off;
  // The destination is raw storage: start from an empty value.
  if (psa->fFeatures & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH))
    *static_cast<void**>(pv) = nullptr;
  else if (psa->fFeatures & FADF_VARIANT)
    VariantInit(static_cast<VARIANT*>(pv));
  // The caller receives its own copy and must free the string, release the interface or clear the
  // variant.
  return copyIn(psa, pv, src);
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
  if (!ppsaOut) return E_INVALIDARG;
  *ppsaOut = nullptr;
  if (!psa) return S_OK;
  std::vector<SAFEARRAYBOUND> bounds(psa->cDims);
  // Turns the stored order back to leftmost first, because SafeArrayCreate reverses it again. Both
  // arrays then share one layout and can be copied by flat position.
  for (USHORT d = 0; d < psa->cDims; ++d) bounds[d] = psa->rgsabound[psa->cDims - 1 - d];
  SAFEARRAY* n = SafeArrayCreate(vtOf(psa), psa->cDims, bounds.data());
  if (!n) return E_OUTOFMEMORY;
  ULONG count = countOf(psa);
  for (ULONG i = 0; i < count; ++i) {
    HRESULT hr = copyIn(n, static_cast<char*>(n->pvData) + size_t(i) * n->cbElements,
                        static_cast<char*>(psa->pvData) + size_t(i) * psa->cbElements);
    if (FAILED(hr)) {
      // Releases the elements copied so far; the slots not yet reached are still zero and own
      // nothing.
      SafeArrayDestroy(n);
      return hr;
    }
  }
  *ppsaOut = n;
  return S_OK;
}

HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew) {
  if (!psa || !psaboundNew) return E_INVALIDARG;
  if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
  ULONG oldCount = countOf(psa);
  // The number of elements for each step of the last dimension, the only one that can be resized.
  // It has the largest stride, so existing offsets stay valid: 3 by 4 gives 12 / 4 = 3, and
  // growing to 3 by 6 needs 18.
  ULONG inner = psa->rgsabound[0].cElements ? oldCount / psa->rgsabound[0].cElements : 0;
  if (!psa->rgsabound[0].cElements) {
    // With an empty last dimension the division has nothing to work on, so the other dimensions
    // are multiplied instead.
    inner = 1;
    for (USHORT d = 1; d < psa->cDims; ++d) inner *= psa->rgsabound[d].cElements;
  }
  unsigned long long newCount = static_cast<unsigned long long>(inner) * psaboundNew->cElements;
  if (newCount > 0x7FFFFFFFull) return E_OUTOFMEMORY;
  // Elements cut off must give up what they own before realloc drops their slots. Since they are
  // also zeroed, the array remains usable at its old size if realloc fails.
  if (newCount < oldCount) releaseElements(psa, static_cast<ULONG>(newCount), oldCount);
  void* nd = std::realloc(psa->pvData, (newCount ? newCount : 1) * psa->cbElements);
  if (!nd) return E_OUTOFMEMORY;
  psa->pvData = nd;
  if (newCount > oldCount)
    std::memset(static_cast<char*>(nd) + size_t(oldCount) * psa->cbElements, 0,
                size_t(newCount - oldCount) * psa->cbElements);
  // Replaces the lower bound as well as the count, so existing elements are renumbered when it
  // differs.
  psa->rgsabound[0] = *psaboundNew;
  return S_OK;
}
