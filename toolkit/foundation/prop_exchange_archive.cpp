/*
 * Moves typed values straight to or from a CArchive, with the direction taken from the archive
 * itself. ExchangeProperty picks the stream operator by type code, and variants pass through the
 * two operators defined here, which put a type word before the value. A section is a new exchange
 * over the same archive pointer, so it carries on at its parent's stream position. ExchangeSchema
 * must be called at the same point in loading as in storing, because it looks only at the next
 * four bytes.
 */
#include "toolkit/foundation/prop_exchange_archive.h"

#include <cstdlib>
#include <cstring>

namespace {
const DWORD kSchemaMarker = 0x0FF0ADBF;
}  // namespace

// The type word tells the reader how many bytes follow, so each case here must keep the same width
// as its twin in operator>>.
CArchive& operator<<(CArchive& ar, const VARIANT& var) {
  ar << static_cast<WORD>(var.vt);
  switch (var.vt) {
    case VT_BOOL: ar << static_cast<WORD>(var.boolVal); break;
    case VT_UI1: ar << var.bVal; break;
    case VT_I2: ar << static_cast<WORD>(var.iVal); break;
    case VT_I4:
    case VT_ERROR: ar << var.lVal; break;
    case VT_UI2: ar << var.uiVal; break;
    case VT_UI4:
    case VT_INT:
    case VT_UINT: ar << static_cast<DWORD>(var.ulVal); break;
    case VT_I8:
    case VT_UI8: ar << var.llVal; break;
    case VT_CY: ar << var.cyVal.Lo << var.cyVal.Hi; break;
    case VT_R4: ar << var.fltVal; break;
    case VT_R8: ar << var.dblVal; break;
    case VT_DATE: ar << var.date; break;
    case VT_BSTR: {
      // The length is in bytes, not characters: L"ab" writes 4 and then four bytes. A null string
      // writes 0 and so loads back as an empty, allocated one.
      DWORD nBytes = var.bstrVal ? SysStringByteLen(var.bstrVal) : 0;
      ar << nBytes;
      if (nBytes) ar.Write(var.bstrVal, nBytes);
      break;
    }
    default: break;  // empty, null and objects carry no value
  }
  return ar;
}

// The target must already be a valid variant, since its old content is released first. The value
// is built in a local, so an exception from the archive leaves the target empty rather than half
// filled.
CArchive& operator>>(CArchive& ar, VARIANT& var) {
  VariantClear(&var);
  WORD vt = 0;
  ar >> vt;
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  switch (vt) {
    case VT_BOOL: { WORD w; ar >> w; v.boolVal = static_cast<VARIANT_BOOL>(w); break; }
    case VT_UI1: ar >> v.bVal; break;
    case VT_I2: { WORD w; ar >> w; v.iVal = static_cast<SHORT>(w); break; }
    case VT_I4:
    case VT_ERROR: ar >> v.lVal; break;
    case VT_UI2: ar >> v.uiVal; break;
    case VT_UI4:
    case VT_INT:
    case VT_UINT: { DWORD d; ar >> d; v.ulVal = d; break; }
    case VT_I8:
    case VT_UI8: ar >> v.llVal; break;
    case VT_CY: ar >> v.cyVal.Lo >> v.cyVal.Hi; break;
    case VT_R4: ar >> v.fltVal; break;
    case VT_R8: ar >> v.dblVal; break;
    case VT_DATE: ar >> v.date; break;
    case VT_BSTR: {
      DWORD nBytes = 0;
      ar >> nBytes;
      if (nBytes > KTArchiveBytesLeft(ar)) AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
      v.bstrVal = SysAllocStringByteLen(nullptr, nBytes);
      if (!v.bstrVal) AfxThrowMemoryException();
      // A plain VARIANT has no destructor, so the string must be freed by hand before the throw.
      if (ar.Read(v.bstrVal, nBytes) != nBytes) {
        SysFreeString(v.bstrVal);
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
      }
      break;
    }
    default:
      v.vt = VT_EMPTY;
      break;
  }
  // A plain structure copy hands the string over to the target; clearing the local afterwards
  // would free it under the caller.
  var = v;
  return ar;
}

// The archive is borrowed, so it must outlive this exchange and the sections made from it.
CKTPropExchangeArchive::CKTPropExchangeArchive(CArchive& ar) : m_pArchive(&ar) { m_bLoading = ar.IsLoading(); }

BOOL CKTPropExchangeArchive::ExchangeProperty(LPCSTR, WORD vtProp, void* pvProp, const void*) {
  PrepareExchange();
  CArchive& ar = *m_pArchive;
  // A null pointer leaves the stream untouched, so a routine must pass null in both directions or
  // in neither.
  if (!pvProp) return TRUE;
  if (m_bLoading) {
    switch (vtProp) {
      case VT_UI1: ar >> *static_cast<BYTE*>(pvProp); break;
      case VT_I2: ar >> *static_cast<WORD*>(pvProp); break;
      // BOOL is the four-byte Windows type here, while a VT_BOOL inside a variant takes two bytes.
      case VT_I4:
      case VT_BOOL: ar >> *static_cast<DWORD*>(pvProp); break;
      case VT_R4: ar >> *static_cast<float*>(pvProp); break;
      case VT_R8: ar >> *static_cast<double*>(pvProp); break;
      case VT_CY: {
        CY* cy = static_cast<CY*>(pvProp);
        ar >> cy->Lo >> cy->Hi;
        break;
      }
      // The pointer must be to a COleDateTime object, not to the bare DATE that a variant holds.
      case VT_DATE: ar >> *static_cast<COleDateTime*>(pvProp); break;
      case VT_VARIANT: ar >> *static_cast<VARIANT*>(pvProp); break;
      case VT_LPSTR: ar >> *static_cast<CString*>(pvProp); break;
      case VT_KT_RECT: {
        RECT* rc = static_cast<RECT*>(pvProp);
        ar >> rc->left >> rc->top >> rc->right >> rc->bottom;
        break;
      }
      case VT_KT_SIZE: {
        SIZE* sz = static_cast<SIZE*>(pvProp);
        ar >> sz->cx >> sz->cy;
        break;
      }
      default: break;  // BSTR and unknown codes are not carried
    }
  } else {
    switch (vtProp) {
      case VT_UI1: ar << *static_cast<const BYTE*>(pvProp); break;
      case VT_I2: ar << *static_cast<const WORD*>(pvProp); break;
      case VT_I4:
      case VT_BOOL: ar << *static_cast<const DWORD*>(pvProp); break;
      case VT_R4: ar << *static_cast<const float*>(pvProp); break;
      case VT_R8: ar << *static_cast<const double*>(pvProp); break;
      case VT_CY: {
        const CY* cy = static_cast<const CY*>(pvProp);
        ar << cy->Lo << cy->Hi;
        break;
      }
      case VT_DATE: ar << *static_cast<const COleDateTime*>(pvProp); break;
      case VT_VARIANT: ar << *static_cast<const VARIANT*>(pvProp); break;
      case VT_LPSTR: ar << *static_cast<const CString*>(pvProp); break;
      case VT_KT_RECT: {
        const RECT* rc = static_cast<const RECT*>(pvProp);
        ar << rc->left << rc->top << rc->right << rc->bottom;
        break;
      }
      case VT_KT_SIZE: {
        const SIZE* sz = static_cast<const SIZE*>(pvProp);
        ar << sz->cx << sz->cy;
        break;
      }
      default: break;
    }
  }
  return TRUE;
}

// Stored as a count followed by the bytes. When loading, a null pData asks for a malloc buffer
// that the caller then owns, and nBytes receives its size. Otherwise nBytes is the capacity of the
// caller's buffer: 16 accepts a stored 10 and refuses a stored 20.
BOOL CKTPropExchangeArchive::ExchangeBlob(LPCSTR, BYTE*& pData, DWORD& nBytes) {
  PrepareExchange();
  CArchive& ar = *m_pArchive;
  if (!m_bLoading) {
    ar.WriteCount(nBytes);
    if (nBytes) ar.Write(pData, nBytes);
    return TRUE;
  }
  DWORD_PTR n = ar.ReadCount();
  if (n > KTArchiveBytesLeft(ar)) return FALSE;  // a count longer than the stream is damage
  if (!pData) {
    // An empty blob still asks for one byte, because malloc(0) may return null and would look like
    // a failed allocation.
    pData = static_cast<BYTE*>(malloc(n ? n : 1));
    if (!pData) return FALSE;
    nBytes = static_cast<DWORD>(n);
  } else if (nBytes < n) {
    return FALSE;
  }
  return ar.Read(pData, static_cast<UINT>(n)) == n;
}

BOOL CKTPropExchangeArchive::ExchangeRuntimeClass(LPCSTR, CRuntimeClass*& pClass, CRuntimeClass* pDefaultClass) {
  PrepareExchange();
  if (!m_bLoading) {
    m_pArchive->WriteClass(pClass);
    return TRUE;
  }
  UINT nSchema = 0;
  pClass = m_pArchive->ReadClass(pDefaultClass, &nSchema);
  // The schema stored with the class replaces the one this exchange had, so GetSchema answers for
  // that class from here on.
  if (pClass) m_nSchema = nSchema;
  return pClass != nullptr;
}

BOOL CKTPropExchangeArchive::ExchangeObjectInstance(CObject*& pObject, CRuntimeClass* pObjectRuntime) {
  if (!CKTPropExchange::ExchangeObjectInstance(pObject, pObjectRuntime)) return FALSE;
  // Gives the object its number in the archive's table, so later references to it resolve. It
  // happens in both directions to keep the numbering in step.
  m_pArchive->MapObject(pObject);
  return TRUE;
}

CArchive* CKTPropExchangeArchive::GetArchive(LPCSTR) { return m_pArchive; }

// Nothing to close: GetArchive handed out the live archive itself, not a separate one.
void CKTPropExchangeArchive::ReleaseArchive(LPCSTR, CArchive*) {}

// The name is ignored. The new object starts with a reference count of 1, which belongs to the
// caller.
CKTPropExchange* CKTPropExchangeArchive::GetSection(LPCSTR) {
  CKTPropExchangeArchive* pSection = new CKTPropExchangeArchive(*m_pArchive);
  pSection->InitSection(this);
  return pSection;
}

void CKTPropExchangeArchive::WriteCount(DWORD dwCount) { m_pArchive->WriteCount(dwCount); }

DWORD CKTPropExchangeArchive::ReadCount() { return static_cast<DWORD>(m_pArchive->ReadCount()); }

void CKTPropExchangeArchive::Write(LPCSTR, const void* lpBuf, UINT nCount) { m_pArchive->Write(lpBuf, nCount); }

UINT CKTPropExchangeArchive::Read(LPCSTR, void* lpBuf, UINT nCount) { return m_pArchive->Read(lpBuf, nCount); }

void CKTPropExchangeArchive::ExchangeSchema() {
  CArchive& ar = *m_pArchive;
  if (!m_bLoading) {
    ar << kSchemaMarker << static_cast<DWORD>(m_nSchema);
    return;
  }
  // Looks at the next four bytes without taking them.
  DWORD marker = 0;
  bool hasFour = true;
  // With one byte left in the buffer, for example, three more are requested. A stream too short to
  // supply them raises an exception, which is caught and treated as a missing marker.
  if (ar.m_lpBufMax - ar.m_lpBufCur < 4) {
    try {
      ar.FillBuffer(static_cast<UINT>(4 - (ar.m_lpBufMax - ar.m_lpBufCur)));
    } catch (CArchiveException* e) {
      e->Delete();
      hasFour = false;
    }
  }
  // Copied rather than read through a DWORD pointer, since the buffer position need not be
  // aligned.
  if (hasFour) memcpy(&marker, ar.m_lpBufCur, 4);
  if (hasFour && marker == kSchemaMarker) {
    // The marker is consumed only on a match; otherwise these four bytes are ordinary data that
    // the next read must still find.
    ar.m_lpBufCur += 4;
    DWORD nSchema = 0;
    ar >> nSchema;
    m_nSchema = nSchema;
  } else {
    m_nSchema = 17;
  }
}

ULONGLONG KTArchiveBytesLeft(CArchive& ar) { return platform::ArchiveBytesLeft(ar); }
