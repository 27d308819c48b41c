// COleVariant: construction, assignment, type changes and archiving.
#include "platform/afx/afx_olevariant.h"

#include <cstring>

#include "platform/base/codepage.h"

// Wraps a VARIANT so that values are initialized, copied and cleared by the automation functions,
// with failures thrown as library exceptions: out of memory as a memory exception, other failing
// codes as an OLE exception. Constructors initialize first and then set type and value;
// assignments replace the old value, though integer ones can keep a boolean or error type. Narrow
// strings go through SetString, which converts GBK to UTF-16 unless asked to keep the bytes. The
// archive operators put a type word before the value and must agree on the width of each type.
void AfxCheckError(SCODE sc) {
  if (FAILED(sc)) {
    if (sc == E_OUTOFMEMORY) AfxThrowMemoryException();
    AfxThrowOleException(sc);
  }
}

namespace {

void CopyInto(VARIANT* dest, const VARIANT& src) {
  if (dest == &src) return;
  AfxCheckError(::VariantCopy(dest, &src));
}

BSTR BstrFromGbk(LPCSTR psz) {
  // Null is taken as empty text, so the result is a real BSTR of length 0.
  std::u16string w = platform::GbkToUtf16(psz ? psz : "");
  BSTR b = ::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(w.c_str()), (UINT)w.size());
  if (!b) AfxThrowMemoryException();
  return b;
}

}  // namespace

COleVariant::COleVariant(const VARIANT& varSrc) {
  ::VariantInit(this);
  // VariantCopy clears its destination first, so the initialization above must come before it; a
  // garbage type could make it free a garbage pointer.
  CopyInto(this, varSrc);
}
COleVariant::COleVariant(LPCVARIANT pSrc) {
  ::VariantInit(this);
  // A null pointer leaves the variant empty.
  if (pSrc) CopyInto(this, *pSrc);
}
COleVariant::COleVariant(const COleVariant& varSrc) : VARIANT() {
  ::VariantInit(this);
  CopyInto(this, varSrc);
}
COleVariant::COleVariant(LPCSTR lpszSrc) {
  ::VariantInit(this);
  SetString(lpszSrc, VT_BSTR);
}
COleVariant::COleVariant(LPCSTR lpszSrc, VARTYPE vtSrc) {
  ::VariantInit(this);
  SetString(lpszSrc, vtSrc);
}
COleVariant::COleVariant(const CString& strSrc) {
  ::VariantInit(this);
  SetString(strSrc, VT_BSTR);
}
COleVariant::COleVariant(BYTE nSrc) {
  ::VariantInit(this);
  vt = VT_UI1;
  bVal = nSrc;
}
COleVariant::COleVariant(short nSrc, VARTYPE vtSrc) {
  ::VariantInit(this);
  if (vtSrc == VT_BOOL) {
    vt = VT_BOOL;
    // VARIANT_TRUE is -1, so any nonzero number is normalized: 5 is stored as -1.
    boolVal = nSrc ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    vt = VT_I2;
    iVal = nSrc;
  }
}
COleVariant::COleVariant(long lSrc, VARTYPE vtSrc) {
  ::VariantInit(this);
  if (vtSrc == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (vtSrc == VT_ERROR) {
    vt = VT_ERROR;
    scode = (SCODE)lSrc;
  } else if (vtSrc == VT_I8) {
    vt = VT_I8;
    llVal = lSrc;
  } else {
    // Any other requested type, VT_I2 for example, also ends up as VT_I4.
    vt = VT_I4;
    lVal = (LONG)lSrc;
  }
}
COleVariant::COleVariant(int nSrc, VARTYPE vtSrc) : COleVariant((long)nSrc, vtSrc) {}
COleVariant::COleVariant(UINT nSrc) {
  ::VariantInit(this);
  vt = VT_UI4;
  ulVal = nSrc;
}
COleVariant::COleVariant(ULONGLONG nSrc) {
  ::VariantInit(this);
  vt = VT_UI8;
  ullVal = nSrc;
}
COleVariant::COleVariant(float fltSrc) {
  ::VariantInit(this);
  vt = VT_R4;
  fltVal = fltSrc;
}
COleVariant::COleVariant(double dblSrc) {
  ::VariantInit(this);
  vt = VT_R8;
  dblVal = dblSrc;
}
COleVariant::COleVariant(const COleDateTime& timeSrc) {
  ::VariantInit(this);
  vt = VT_DATE;
  date = timeSrc.m_dt;
}
COleVariant::COleVariant(const CY& cySrc) {
  ::VariantInit(this);
  vt = VT_CY;
  cyVal = cySrc;
}

void COleVariant::SetString(LPCSTR lpszSrc, VARTYPE vtSrc) {
  Clear();
  // Both branches store VT_BSTR; VT_BSTRT only selects how the text is held and never becomes the
  // variant's type.
  vt = VT_BSTR;
  if (vtSrc == VT_BSTRT) {
    // The multi-byte text itself, as the library's ANSI BSTRs carry it.
    size_t n = lpszSrc ? strlen(lpszSrc) : 0;
    // The bytes are copied unconverted, so three bytes of text give a BSTR whose byte length is 3.
    bstrVal = ::SysAllocStringByteLen(lpszSrc ? lpszSrc : "", (UINT)n);
    if (!bstrVal) AfxThrowMemoryException();
  } else {
    bstrVal = BstrFromGbk(lpszSrc);
  }
}

const COleVariant& COleVariant::operator=(const VARIANT& varSrc) {
  CopyInto(this, varSrc);
  return *this;
}
const COleVariant& COleVariant::operator=(LPCVARIANT pSrc) {
  // Unlike a copy from a variant, a null pointer is allowed and empties this one.
  if (pSrc) CopyInto(this, *pSrc);
  else Clear();
  return *this;
}
const COleVariant& COleVariant::operator=(const COleVariant& varSrc) {
  CopyInto(this, varSrc);
  return *this;
}
const COleVariant& COleVariant::operator=(LPCSTR lpszSrc) {
  SetString(lpszSrc, VT_BSTR);
  return *this;
}
const COleVariant& COleVariant::operator=(const CString& strSrc) {
  SetString(strSrc, VT_BSTR);
  return *this;
}
const COleVariant& COleVariant::operator=(BYTE nSrc) {
  Clear();
  vt = VT_UI1;
  bVal = nSrc;
  return *this;
}
const COleVariant& COleVariant::operator=(short nSrc) {
  // A boolean stays a boolean, as the library keeps the variant's type.
  if (vt == VT_BOOL) {
    boolVal = nSrc ? VARIANT_TRUE : VARIANT_FALSE;
    return *this;
  }
  Clear();
  vt = VT_I2;
  iVal = nSrc;
  return *this;
}
const COleVariant& COleVariant::operator=(long lSrc) {
  if (vt == VT_BOOL) {
    boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
    return *this;
  }
  // An error variant also keeps its type and takes the number as its code; types other than these
  // two become VT_I4.
  if (vt == VT_ERROR) {
    scode = (SCODE)lSrc;
    return *this;
  }
  Clear();
  vt = VT_I4;
  lVal = (LONG)lSrc;
  return *this;
}
// Forwarded to the long version, so the same types are kept.
const COleVariant& COleVariant::operator=(int nSrc) { return *this = (long)nSrc; }
const COleVariant& COleVariant::operator=(float fltSrc) {
  Clear();
  vt = VT_R4;
  fltVal = fltSrc;
  return *this;
}
const COleVariant& COleVariant::operator=(double dblSrc) {
  Clear();
  vt = VT_R8;
  dblVal = dblSrc;
  return *this;
}
const COleVariant& COleVariant::operator=(const COleDateTime& dateSrc) {
  Clear();
  vt = VT_DATE;
  date = dateSrc.m_dt;
  return *this;
}

bool COleVariant::operator==(const VARIANT& var) const {
  if (&var == this) return true;
  // Nothing is converted: a VT_I2 of 5 and a VT_I4 of 5 are unequal.
  if (var.vt != vt) return false;
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL: return true;
    case VT_BOOL: return var.boolVal == boolVal;
    case VT_UI1: return var.bVal == bVal;
    case VT_I2: return var.iVal == iVal;
    case VT_UI2: return var.uiVal == uiVal;
    case VT_I4: return var.lVal == lVal;
    // Equal bits mean equal values whether signed or not, so one unsigned comparison serves all
    // three.
    case VT_UI4:
    case VT_INT:
    case VT_UINT: return var.ulVal == ulVal;
    case VT_I8:
    case VT_UI8: return var.llVal == llVal;
    case VT_CY: return var.cyVal.int64 == cyVal.int64;
    case VT_R4: return var.fltVal == fltVal;
    case VT_R8: return var.dblVal == dblVal;
    case VT_DATE: return var.date == date;
    case VT_ERROR: return var.scode == scode;
    case VT_BSTR: {
      // Byte lengths suit both wide and byte strings and count embedded nulls. A null BSTR has
      // length 0, so it equals an empty one, and the n == 0 test keeps memcmp away from null
      // pointers.
      UINT n = ::SysStringByteLen(bstrVal);
      return n == ::SysStringByteLen(var.bstrVal) && (n == 0 || memcmp(bstrVal, var.bstrVal, n) == 0);
    }
    case VT_DISPATCH:
    // Compares the interface pointers themselves, so two interfaces of one object may be unequal.
    case VT_UNKNOWN: return var.punkVal == punkVal;
    // Arrays and by-reference values are unequal even with the same contents, unless it is the
    // very same variant.
    default: return false;
  }
}

void COleVariant::ChangeType(VARTYPE vartype, LPVARIANT pSrc) {
  // Without a source the variant is converted in place, and asking for the type it already has
  // does nothing.
  if (!pSrc) pSrc = this;
  if (pSrc != this || vartype != vt) AfxCheckError(::VariantChangeType(this, pSrc, 0, vartype));
}

void COleVariant::Attach(VARIANT& varSrc) {
  Clear();
  // The bits are moved: no string is copied and no reference added.
  memcpy(static_cast<VARIANT*>(this), &varSrc, sizeof varSrc);
  varSrc.vt = VT_EMPTY;  // the value belongs to this object now
}

VARIANT COleVariant::Detach() {
  VARIANT varResult = *this;
  // Only the type is reset. Clearing would free what the returned copy points to, which the caller
  // must now clear.
  vt = VT_EMPTY;
  return varResult;
}

CArchive& operator<<(CArchive& ar, const COleVariant& varSrc) {
  ar << (WORD)varSrc.vt;
  switch (varSrc.vt) {
    // VARIANT_TRUE goes out as 0xFFFF, and the cast on reading makes it -1 again.
    case VT_BOOL: return ar << (WORD)varSrc.boolVal;
    case VT_UI1: return ar << varSrc.bVal;
    case VT_I2: return ar << (WORD)varSrc.iVal;
    case VT_I4: return ar << (LONG)varSrc.lVal;
    case VT_CY: return ar << (DWORD)varSrc.cyVal.Lo << (LONG)varSrc.cyVal.Hi;
    case VT_R4: return ar << varSrc.fltVal;
    case VT_R8: return ar << varSrc.dblVal;
    case VT_DATE: return ar << varSrc.date;
    case VT_ERROR: return ar << (LONG)varSrc.scode;
    case VT_UI2: return ar << varSrc.uiVal;
    case VT_UI4:
    case VT_INT:
    case VT_UINT: return ar << (DWORD)varSrc.ulVal;
    case VT_I8:
    case VT_UI8: return ar << (LONGLONG)varSrc.llVal;
    case VT_BSTR: {
      // The length is in bytes and the terminator is not written: two UTF-16 characters give the
      // number 4 and four bytes. Null also writes 0, so it comes back as an empty string.
      DWORD nLen = varSrc.bstrVal ? ::SysStringByteLen(varSrc.bstrVal) : 0;
      ar << nLen;
      if (nLen) ar.Write(varSrc.bstrVal, nLen);
      return ar;
    }
    default: return ar;  // empty, null and objects carry no value
  }
}

CArchive& operator>>(CArchive& ar, COleVariant& varSrc) {
  // Emptied first, so an exception from a short archive leaves no old value behind; the new one is
  // built in v and handed over when complete.
  varSrc.Clear();
  WORD vt = 0;
  ar >> vt;
  VARIANT v;
  ::VariantInit(&v);
  v.vt = vt;
  switch (vt) {
    case VT_BOOL: {
      WORD w;
      ar >> w;
      v.boolVal = (VARIANT_BOOL)w;
      break;
    }
    case VT_UI1: ar >> v.bVal; break;
    case VT_I2: {
      WORD w;
      ar >> w;
      v.iVal = (SHORT)w;
      break;
    }
    case VT_I4: {
      LONG l;
      ar >> l;
      v.lVal = l;
      break;
    }
    case VT_CY: {
      DWORD lo;
      LONG hi;
      ar >> lo >> hi;
      v.cyVal.Lo = lo;
      v.cyVal.Hi = hi;
      break;
    }
    case VT_R4: ar >> v.fltVal; break;
    case VT_R8: ar >> v.dblVal; break;
    case VT_DATE: ar >> v.date; break;
    case VT_ERROR: {
      LONG l;
      ar >> l;
      v.scode = (SCODE)l;
      break;
    }
    case VT_UI2: ar >> v.uiVal; break;
    case VT_UI4:
    case VT_INT:
    case VT_UINT: {
      DWORD d;
      ar >> d;
      v.ulVal = d;
      break;
    }
    case VT_I8:
    case VT_UI8: {
      LONGLONG n;
      ar >> n;
      v.llVal = n;
      break;
    }
    case VT_BSTR: {
      DWORD nLen = 0;
      ar >> nLen;
      // A stored length of 0x80000006 is read as 6 bytes.
      nLen &= ~0x80000000u;  // the library's Unicode builds mark their strings
      // A null source only reserves the room, to be filled by the read below; length 0 still gives
      // a real BSTR.
      v.bstrVal = ::SysAllocStringByteLen(nullptr, nLen);
      if (!v.bstrVal) AfxThrowMemoryException();
      // v is a plain VARIANT without a destructor, so the string is freed by hand before the
      // throw.
      if (nLen && ar.Read(v.bstrVal, nLen) != nLen) {
        ::SysFreeString(v.bstrVal);
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
      }
      break;
    }
    case VT_EMPTY:
    case VT_NULL:
      break;
    default:
      // The writer put out only the type word for these, so no bytes need skipping.
      v.vt = VT_EMPTY;  // objects are not kept in archives
      break;
  }
  // varSrc takes over the string, so v must not be cleared afterwards.
  varSrc.Attach(v);
  return ar;
}
