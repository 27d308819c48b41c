/*
 * Moves named, typed values between an object and a store, with the same calls for loading and
 * storing; m_bLoading decides the direction. The PX_ functions pair a variable with a type code
 * and an optional default and pass both by address to ExchangeProperty. Blobs, runtime classes and
 * serialized objects are built on top of that: an object is written through an in-memory archive,
 * whose bytes become a blob, which is exchanged as text. Lists are numbered sections walked by the
 * enumerator, which needs GetPosition before GetNext. The date locale is shared by all exchanges
 * in the process.
 */
#include "toolkit/foundation/prop_exchange.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
std::atomic<LCID> g_dateLocale{static_cast<LCID>(-1)};
const DWORD kZero = 0;
}  // namespace

// ---- Enumerator

CKTPropExchangeEnumerator::CKTPropExchangeEnumerator(CKTPropExchange* pContainer, LPCSTR lpszSection)
    : m_pExchange(pContainer), m_strPrefix(lpszSection ? lpszSection : ""), m_nCount(0) {}

CKTPropExchangeEnumerator::~CKTPropExchangeEnumerator() = default;

// When storing, nCount is the number of items to write; when loading, the stored count replaces
// it. The position is the one-based item number disguised as a pointer, because 0 has to mean the
// end.
POSITION CKTPropExchangeEnumerator::GetPosition(DWORD nCount, BOOL bUseCountOperation) {
  m_nCount = nCount;
  if (!m_pExchange) return nullptr;
  if (!bUseCountOperation) {
    m_pExchange->ExchangeProperty("Count", VT_I4, &m_nCount, &kZero);
  } else if (m_pExchange->IsLoading()) {
    m_nCount = m_pExchange->ReadCount();
  } else {
    m_pExchange->WriteCount(m_nCount);
  }
  // The stored count may be cut down to the sections that really exist; the base class accepts it
  // unchanged.
  if (m_pExchange->IsLoading()) m_nCount = m_pExchange->CountExistingSections(m_strPrefix, m_nCount);
  return m_nCount ? reinterpret_cast<POSITION>(1) : nullptr;
}

// With prefix "Item" and a count of 2, position 1 opens "Item0" and moves to 2; position 2 opens
// "Item1" and becomes null, since 3 is above the count. pos must not be null on entry.
CKTPropExchange* CKTPropExchangeEnumerator::GetNext(POSITION& pos) {
  UINT_PTR n = reinterpret_cast<UINT_PTR>(pos);
  CString name;
  name.Format("%s%i", m_strPrefix.GetString(), static_cast<int>(n - 1));
  CKTPropExchange* pSection = m_pExchange->GetSection(name);
  ++n;
  pos = n > m_nCount ? nullptr : reinterpret_cast<POSITION>(n);
  return pSection;
}

// ---- Exchange

CKTPropExchange::CKTPropExchange() = default;
CKTPropExchange::~CKTPropExchange() = default;

// The count is kept in a local because the member is gone after the delete. The object must
// therefore have been made with new.
DWORD CKTPropExchange::InternalRelease() {
  DWORD n = --m_dwRef;
  if (n == 0) delete this;
  return n;
}

// Hands the parent's settings to a section, so that nested values follow the same schema and the
// same rules for defaults. The direction flag m_bLoading is not copied here.
void CKTPropExchange::InitSection(CKTPropExchange* pParent) {
  m_nSchema = pParent->m_nSchema;
  m_pCallerData = pParent->m_pCallerData;
  m_bSectionCleared = pParent->m_bSectionCleared;
  m_bDefaultsOnLoad = pParent->m_bDefaultsOnLoad;
  m_bOmitDefaultsOnStore = pParent->m_bOmitDefaultsOnStore;
  m_bIsSection = TRUE;
}

BOOL CKTPropExchange::PrepareExchange() {
  m_bPrepared = TRUE;
  return TRUE;
}

void CKTPropExchange::ClearSection() { m_bSectionCleared = TRUE; }

DWORD CKTPropExchange::CountExistingSections(LPCSTR, DWORD nMax) { return nMax; }

// Blobs as text: each byte as two capital letters, low nibble first.
BOOL CKTPropExchange::ExchangeBlob(LPCSTR pszPropName, BYTE*& pData, DWORD& nBytes) {
  if (!m_bLoading) {
    CString text;
    char* p = text.GetBuffer(static_cast<int>(nBytes) * 2);
    for (DWORD i = 0; i < nBytes; ++i) {
      // 0x4B becomes "LE": the low nibble 11 gives 'L', the high nibble 4 gives 'E'.
      p[2 * i] = static_cast<char>('A' + (pData[i] & 0x0F));
      p[2 * i + 1] = static_cast<char>('A' + (pData[i] >> 4));
    }
    // The length is passed explicitly because the loop writes no terminator.
    text.ReleaseBuffer(static_cast<int>(nBytes) * 2);
    return PX_String(this, pszPropName, text, "");
  }
  CString text;
  if (!PX_String(this, pszPropName, text)) return FALSE;
  DWORD len = static_cast<DWORD>(text.GetLength());
  // An empty blob counts as success and leaves pData as it was, possibly null.
  if (len == 0) {
    nBytes = 0;
    return TRUE;
  }
  if (len % 2) return FALSE;
  DWORD n = len / 2;
  // A null pData asks for a buffer, which the caller must release with free. Otherwise nBytes is
  // the capacity of the caller's buffer, and a longer blob fails before anything is written.
  if (!pData) {
    pData = static_cast<BYTE*>(malloc(n));
    if (!pData) return FALSE;
    nBytes = n;
  } else if (nBytes < n) {
    return FALSE;
  }
  const char* s = text;
  for (DWORD i = 0; i < n; ++i) {
    // Undoes the storing step: "LE" gives 11 + 16 * 4 = 75, which is 0x4B.
    pData[i] = static_cast<BYTE>((s[2 * i] - 'A') + 16 * (s[2 * i + 1] - 'A'));
  }
  return TRUE;
}

namespace {
struct FindClassContext {
  const char* name;
  const CRuntimeClass* found;
};
void MatchClass(const CRuntimeClass* pClass, void* pv) {
  auto* ctx = static_cast<FindClassContext*>(pv);
  // The walk over the classes cannot be stopped from here, so the test of found keeps the first
  // match.
  if (!ctx->found && strcmp(pClass->m_lpszClassName, ctx->name) == 0) ctx->found = pClass;
}
}  // namespace

BOOL CKTPropExchange::ExchangeRuntimeClass(LPCSTR pszPropName, CRuntimeClass*& pClass, CRuntimeClass* pDefaultClass) {
  if (!m_bLoading) {
    if (!pClass) return FALSE;
    CString name(pClass->m_lpszClassName);
    return PX_String(this, pszPropName, name, pDefaultClass ? pDefaultClass->m_lpszClassName : "");
  }
  CString name;
  // No default is passed, so a missing name shows up as a failure and yields pDefaultClass, which
  // may be null, with TRUE. A name that is present but matches no class gives null and FALSE.
  if (!PX_String(this, pszPropName, name)) {
    pClass = pDefaultClass;
    return TRUE;
  }
  FindClassContext ctx{name, nullptr};
  AfxDoForAllClasses(MatchClass, &ctx);
  pClass = const_cast<CRuntimeClass*>(ctx.found);
  return pClass != nullptr;
}

// Exchanges only the object's class, not its data. Loading creates a new object and overwrites
// pObject without deleting what it pointed to; the new object belongs to the caller.
BOOL CKTPropExchange::ExchangeObjectInstance(CObject*& pObject, CRuntimeClass* pObjectRuntime) {
  if (m_bLoading) {
    CRuntimeClass* pClass = nullptr;
    if (!PX_RuntimeClass(this, "Class", pClass, pObjectRuntime) || !pClass) return FALSE;
    CObject* pNew = pClass->CreateObject();
    // A stored class outside the expected family is thrown away, so callers can cast the result to
    // pObjectRuntime's class.
    if (pNew && pObjectRuntime && !pNew->IsKindOf(pObjectRuntime)) {
      delete pNew;
      pNew = nullptr;
    }
    pObject = pNew;
    return pNew != nullptr;
  }
  if (!pObject) return FALSE;
  CRuntimeClass* pClass = pObject->GetRuntimeClass();
  PX_RuntimeClass(this, "Class", pClass, pObjectRuntime);
  return TRUE;
}

// Storing starts with an empty memory file that grows; loading wraps the decoded blob, and null
// means there is none or it is empty. Each archive must go back through ReleaseArchive under the
// same name, since a stored blob is written only there.
CArchive* CKTPropExchange::GetArchive(LPCSTR pszPropName) {
  if (m_bLoading) {
    BYTE* pData = nullptr;
    DWORD nBytes = 0;
    if (!PX_Blob(this, pszPropName, pData, nBytes) || nBytes == 0) {
      free(pData);
      return nullptr;
    }
    CMemFile* pFile = new CMemFile(pData, nBytes);
    return new CArchive(pFile, CArchive::load, 4096);
  }
  CMemFile* pFile = new CMemFile(1024);
  return new CArchive(pFile, CArchive::store, 4096);
}

void CKTPropExchange::ReleaseArchive(LPCSTR pszPropName, CArchive* pArchive) {
  if (!pArchive) return;
  CFile* pFile = pArchive->GetFile();
  // An archive over another kind of file is left alone, neither closed nor deleted.
  if (!pFile || !pFile->IsKindOf(RUNTIME_CLASS(CMemFile))) return;
  CMemFile* pMemFile = static_cast<CMemFile*>(pFile);
  BYTE* pData;
  if (!m_bLoading) {
    // Pushes the archive's 4096-byte buffer into the file; without it the length below would miss
    // the last bytes.
    pArchive->Flush();
    // Read before Detach, which takes the memory away from the file and leaves it empty.
    DWORD nBytes = static_cast<DWORD>(pMemFile->GetLength());
    pData = pMemFile->Detach();
    ExchangeBlob(pszPropName, pData, nBytes);
  } else {
    pData = pMemFile->Detach();
  }
  // Abort closes the archive without touching the file again, so the file can be deleted before
  // the archive.
  pArchive->Abort();
  pMemFile->Close();
  delete pMemFile;
  // Releases both kinds of buffer: the one ExchangeBlob allocated on loading and the one the
  // memory file grew on storing.
  free(pData);
  delete pArchive;
}

void CKTPropExchange::WriteCount(DWORD dwCount) { ExchangeProperty("Count", VT_I4, &dwCount, &kZero); }

DWORD CKTPropExchange::ReadCount() {
  DWORD dwCount = 0;
  ExchangeProperty("Count", VT_I4, &dwCount, &kZero);
  return dwCount;
}

// Meant for a storing exchange, where the bytes are only read, which makes the const_cast
// harmless; on a loading one ExchangeBlob would write into lpBuf.
void CKTPropExchange::Write(LPCSTR pszPropName, const void* lpBuf, UINT nCount) {
  BYTE* pData = static_cast<BYTE*>(const_cast<void*>(lpBuf));
  DWORD nBytes = nCount;
  ExchangeBlob(pszPropName, pData, nBytes);
}

// A blob longer than nCount gives 0 rather than a truncated copy.
UINT CKTPropExchange::Read(LPCSTR pszPropName, void* lpBuf, UINT nCount) {
  BYTE* pData = static_cast<BYTE*>(lpBuf);
  DWORD nBytes = nCount;
  return ExchangeBlob(pszPropName, pData, nBytes) ? nBytes : 0;
}

// Made with new and not kept here, so releasing it is up to the caller.
CKTPropExchangeEnumerator* CKTPropExchange::GetEnumerator(LPCSTR lpszSection) {
  return new CKTPropExchangeEnumerator(this, lpszSection);
}

void CKTPropExchange::ExchangeSchema() {
  const UINT nDefault = 32;
  ExchangeProperty("Schema", VT_I4, &m_nSchema, &nDefault);
}

// Uses the same "Schema" value and member as ExchangeSchema and differs only in the default, 38
// instead of 32.
void CKTPropExchange::ExchangeCurrentSchema() {
  const UINT nDefault = 38;
  ExchangeProperty("Schema", VT_I4, &m_nSchema, &nDefault);
}

void CKTPropExchange::ExchangeLocale() {
  // A local copy is exchanged because the shared value is atomic and cannot be passed as a plain
  // DWORD; only loading writes it back.
  DWORD lcid = GetDateLocale();
  const DWORD nDefault = static_cast<DWORD>(-1);
  ExchangeProperty("Locale", VT_I4, &lcid, &nDefault);
  if (m_bLoading) SetDateLocale(lcid);
}

LCID CKTPropExchange::GetDateLocale() { return g_dateLocale.load(); }
void CKTPropExchange::SetDateLocale(LCID lcid) { g_dateLocale.store(lcid); }

// The size of a value as held in memory. 0 stands both for an unknown type and for VT_LPSTR, whose
// CString must not be handled as raw bytes.
int CKTPropExchange::ValueSize(WORD vtProp) {
  switch (vtProp) {
    case VT_I2: return 2;
    case VT_I4: return 4;
    case VT_R4: return 4;
    case VT_R8: return 8;
    case VT_CY: return 8;
    case VT_DATE: return 12;
    case VT_BSTR: return 4;
    case VT_BOOL: return 4;
    case VT_VARIANT: return 16;
    case VT_UI1: return 1;
    case VT_LPSTR: return 0;
    case VT_KT_RECT: return 16;
    case VT_KT_SIZE: return 8;
    default: return 0;
  }
}

BOOL CKTPropExchange::ValuesEqual(WORD vtProp, const void* pv1, const void* pv2) {
  // Also covers two null pointers, which count as equal.
  if (pv1 == pv2) return TRUE;
  if (!pv1 || !pv2) return FALSE;
  switch (vtProp) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_BOOL:
    case VT_UI1:
    case VT_KT_RECT:
    case VT_KT_SIZE:
      // Compares bytes, not numbers, so 0.0 and -0.0 count as different.
      return memcmp(pv1, pv2, ValueSize(vtProp)) == 0;
    case VT_DATE: {
      const auto* a = static_cast<const COleDateTime*>(pv1);
      const auto* b = static_cast<const COleDateTime*>(pv2);
      if (a->m_status != b->m_status) return FALSE;
      // The tolerance is in days: 5.787037e-6 * 86400 is half a second. Two null dates are equal
      // below, but two invalid ones are not.
      if (a->m_status == COleDateTime::valid) return std::fabs(a->m_dt - b->m_dt) < 5.787037037037037e-6;
      return a->m_status == COleDateTime::null;
    }
    case VT_BSTR: {
      // The arguments point at the string pointers, not at the characters. A null string equals an
      // empty one.
      const WCHAR* a = *static_cast<const WCHAR* const*>(pv1);
      const WCHAR* b = *static_cast<const WCHAR* const*>(pv2);
      if (!a) a = u"";
      if (!b) b = u"";
      while (*a && *a == *b) ++a, ++b;
      return *a == *b;
    }
    case VT_VARIANT: {
      // Works on a copy to get the comparison operator of _variant_t; the copy clears itself on
      // return.
      _variant_t a(*static_cast<const VARIANT*>(pv1));
      return a == *static_cast<const VARIANT*>(pv2);
    }
    case VT_LPSTR:
      return *static_cast<const CString*>(pv1) == *static_cast<const CString*>(pv2);
    default:
      return FALSE;
  }
}

// For VT_BSTR the destination receives a newly allocated string and its old pointer is overwritten
// without being freed, so it must not still own one. For VT_VARIANT the destination must be
// initialised, because VariantCopy clears it first.
BOOL CKTPropExchange::CopyValue(WORD vtProp, void* pvDest, const void* pvSrc) {
  if (!pvSrc || !pvDest) return FALSE;
  switch (vtProp) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_BOOL:
    case VT_UI1:
    case VT_KT_RECT:
    case VT_KT_SIZE:
      memcpy(pvDest, pvSrc, ValueSize(vtProp));
      return TRUE;
    case VT_DATE: {
      auto* d = static_cast<COleDateTime*>(pvDest);
      const auto* s = static_cast<const COleDateTime*>(pvSrc);
      d->m_dt = s->m_dt;
      d->m_status = s->m_status;
      return TRUE;
    }
    case VT_BSTR:
      *static_cast<BSTR*>(pvDest) = SysAllocString(*static_cast<const WCHAR* const*>(pvSrc));
      return TRUE;
    case VT_VARIANT:
      return SUCCEEDED(VariantCopy(static_cast<VARIANT*>(pvDest), static_cast<const VARIANT*>(pvSrc)));
    case VT_LPSTR:
      *static_cast<CString*>(pvDest) = *static_cast<const CString*>(pvSrc);
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- Typed exchange functions

namespace {
// T must have the memory layout that the type code vt stands for, since only an untyped address is
// passed on. Without a default, nullptr is sent.
template <class T>
BOOL Exchange(CKTPropExchange* pPX, LPCSTR name, WORD vt, T& value) {
  return pPX ? pPX->ExchangeProperty(name, vt, &value, nullptr) : FALSE;
}
template <class T>
BOOL Exchange(CKTPropExchange* pPX, LPCSTR name, WORD vt, T& value, T def) {
  return pPX ? pPX->ExchangeProperty(name, vt, &value, &def) : FALSE;
}
}  // namespace

BOOL PX_Byte(CKTPropExchange* pPX, LPCSTR n, BYTE& v, BYTE d) { return Exchange(pPX, n, VT_UI1, v, d); }
BOOL PX_Short(CKTPropExchange* pPX, LPCSTR n, short& v) { return Exchange(pPX, n, VT_I2, v); }
BOOL PX_Short(CKTPropExchange* pPX, LPCSTR n, short& v, short d) { return Exchange(pPX, n, VT_I2, v, d); }
// Shares VT_I2 with the signed version, so only the bits are kept: 65535 travels as -1 and comes
// back as 65535.
BOOL PX_UShort(CKTPropExchange* pPX, LPCSTR n, USHORT& v) { return Exchange(pPX, n, VT_I2, v); }
BOOL PX_UShort(CKTPropExchange* pPX, LPCSTR n, USHORT& v, USHORT d) { return Exchange(pPX, n, VT_I2, v, d); }
BOOL PX_Int(CKTPropExchange* pPX, LPCSTR n, int& v) { return Exchange(pPX, n, VT_I4, v); }
BOOL PX_Int(CKTPropExchange* pPX, LPCSTR n, int& v, int d) { return Exchange(pPX, n, VT_I4, v, d); }
BOOL PX_UInt(CKTPropExchange* pPX, LPCSTR n, UINT& v) { return Exchange(pPX, n, VT_I4, v); }
BOOL PX_UInt(CKTPropExchange* pPX, LPCSTR n, UINT& v, UINT d) { return Exchange(pPX, n, VT_I4, v, d); }
BOOL PX_Long(CKTPropExchange* pPX, LPCSTR n, LONG& v) { return Exchange(pPX, n, VT_I4, v); }
BOOL PX_Long(CKTPropExchange* pPX, LPCSTR n, LONG& v, LONG d) { return Exchange(pPX, n, VT_I4, v, d); }
BOOL PX_DWord(CKTPropExchange* pPX, LPCSTR n, DWORD& v) { return Exchange(pPX, n, VT_I4, v); }
BOOL PX_DWord(CKTPropExchange* pPX, LPCSTR n, DWORD& v, DWORD d) { return Exchange(pPX, n, VT_I4, v, d); }
BOOL PX_Bool(CKTPropExchange* pPX, LPCSTR n, BOOL& v) { return Exchange(pPX, n, VT_BOOL, v); }
BOOL PX_Bool(CKTPropExchange* pPX, LPCSTR n, BOOL& v, BOOL d) { return Exchange(pPX, n, VT_BOOL, v, d); }
BOOL PX_String(CKTPropExchange* pPX, LPCSTR n, CString& v) { return Exchange(pPX, n, VT_LPSTR, v); }
BOOL PX_String(CKTPropExchange* pPX, LPCSTR n, CString& v, LPCSTR d) {
  if (!pPX) return FALSE;
  // A null default means no default at all, which differs from "", a default of empty text.
  if (!d) return pPX->ExchangeProperty(n, VT_LPSTR, &v, nullptr);
  CString def(d);
  return pPX->ExchangeProperty(n, VT_LPSTR, &v, &def);
}
BOOL PX_Bstr(CKTPropExchange* pPX, LPCSTR n, BSTR& v, LPCWSTR d) {
  if (!pPX) return FALSE;
  // Passes the address of d because a VT_BSTR value is reached through a pointer to the string
  // pointer.
  return pPX->ExchangeProperty(n, VT_BSTR, &v, &d);
}
BOOL PX_Float(CKTPropExchange* pPX, LPCSTR n, float& v) { return Exchange(pPX, n, VT_R4, v); }
BOOL PX_Float(CKTPropExchange* pPX, LPCSTR n, float& v, float d) { return Exchange(pPX, n, VT_R4, v, d); }
BOOL PX_Double(CKTPropExchange* pPX, LPCSTR n, double& v) { return Exchange(pPX, n, VT_R8, v); }
BOOL PX_Double(CKTPropExchange* pPX, LPCSTR n, double& v, double d) { return Exchange(pPX, n, VT_R8, v, d); }
BOOL PX_DateTime(CKTPropExchange* pPX, LPCSTR n, COleDateTime& v) { return Exchange(pPX, n, VT_DATE, v); }
BOOL PX_Size(CKTPropExchange* pPX, LPCSTR n, SIZE& v, SIZE d) { return Exchange(pPX, n, VT_KT_SIZE, v, d); }
// POINT and SIZE both consist of two LONGs, so a point can travel as a size with x as cx and y as
// cy.
BOOL PX_Point(CKTPropExchange* pPX, LPCSTR n, POINT& v, POINT d) { return Exchange(pPX, n, VT_KT_SIZE, v, d); }
BOOL PX_Rect(CKTPropExchange* pPX, LPCSTR n, RECT& v, int l, int t, int r, int b) {
  RECT d{l, t, r, b};
  return Exchange(pPX, n, VT_KT_RECT, v, d);
}
BOOL PX_Variant(CKTPropExchange* pPX, LPCSTR n, VARIANT& v, VARIANT d) {
  BOOL ok = pPX ? pPX->ExchangeProperty(n, VT_VARIANT, &v, &d) : FALSE;
  // Takes over the default: d is a shallow copy, so clearing it frees the caller's string or
  // object too. The caller must not clear or reuse that variant afterwards.
  VariantClear(&d);
  return ok;
}
BOOL PX_UInt64(CKTPropExchange* pPX, LPCSTR n, ULONGLONG& v, ULONGLONG d) {
  if (!pPX) return FALSE;
  // Split into two halves to fit a size: 0x0000000500000007 becomes x = 5 and y = 7.
  POINT pt{static_cast<LONG>(v >> 32), static_cast<LONG>(v & 0xFFFFFFFF)};
  POINT def{static_cast<LONG>(d >> 32), static_cast<LONG>(d & 0xFFFFFFFF)};
  BOOL ok = pPX->ExchangeProperty(n, VT_KT_SIZE, &pt, &def);
  // The casts to DWORD stop sign extension: a low half of 0x80000000 is a negative LONG and would
  // otherwise spoil the high half when added.
  if (ok && pPX->m_bLoading) v = (static_cast<ULONGLONG>(static_cast<DWORD>(pt.x)) << 32) + static_cast<DWORD>(pt.y);
  return ok;
}
BOOL PX_RuntimeClass(CKTPropExchange* pPX, LPCSTR n, CRuntimeClass*& pClass, CRuntimeClass* pDefaultClass) {
  return pPX ? pPX->ExchangeRuntimeClass(n, pClass, pDefaultClass) : FALSE;
}
BOOL PX_Blob(CKTPropExchange* pPX, LPCSTR n, BYTE*& pData, DWORD& nBytes) {
  return pPX ? pPX->ExchangeBlob(n, pData, nBytes) : FALSE;
}
BOOL PX_Serialize(CKTPropExchange* pPX, LPCSTR n, CObject* pObject) {
  if (!pPX || !pObject) return FALSE;
  CArchive* pArchive = pPX->GetArchive(n);
  // When loading, a missing or empty blob ends here with the object unchanged.
  if (!pArchive) return FALSE;
  BOOL ok = TRUE;
  try {
    pObject->Serialize(*pArchive);
  } catch (CArchiveException* e) {
    e->Delete();
    ok = FALSE;
  } catch (COleException* e) {
    e->Delete();
    ok = FALSE;
  } catch (...) {
    // Other exceptions pass on to the caller, but the archive and its buffer are released first.
    // In storing mode that release still exchanges the bytes written so far.
    pPX->ReleaseArchive(n, pArchive);
    throw;
  }
  pPX->ReleaseArchive(n, pArchive);
  return ok;
}
