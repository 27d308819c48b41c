/*
 * Loads or stores settings as registry values, in the direction fixed at construction. The
 * section's key is opened on demand: PrepareExchange creates or opens it and keeps the handle in
 * m_hSectionKey for later calls. GetSection passes that handle to a child object as a borrowed
 * parent key, so the parent object must outlive its children. ClearSection deletes the key and
 * resets the prepared state, and the next exchange then starts with an empty key.
 */
#include "toolkit/foundation/prop_exchange_registry.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "toolkit/foundation/prop_exchange_text.h"

CKTPropExchangeRegistry::CKTPropExchangeRegistry(BOOL bLoading, HKEY hParentKey, LPCSTR lpszSection)
    : m_hParentKey(hParentKey), m_strSectionName(lpszSection ? lpszSection : "") {
  m_bLoading = bLoading;
  if (!m_hParentKey) {
    // The application's own key (null until it chose a registry key).
    if (CWinApp* app = AfxGetApp()) m_hParentKey = app->GetAppRegistryKey();
    // A key fetched here is closed by the destructor, while one passed in stays the caller's and
    // is left open.
    m_bCloseParentKey = TRUE;
  }
}

CKTPropExchangeRegistry::~CKTPropExchangeRegistry() {
  if (m_hSectionKey) RegCloseKey(m_hSectionKey);
  if (m_bCloseParentKey && m_hParentKey) RegCloseKey(m_hParentKey);
}

BOOL CKTPropExchangeRegistry::PrepareExchange() {
  if (!m_hParentKey) return FALSE;
  // One attempt per section: after a failure, later calls answer FALSE without trying again until
  // ClearSection resets the flag.
  if (!m_bPrepared) {
    m_bPrepared = TRUE;
    HKEY hKey = nullptr;
    // Creating opens the key if it exists, so loading from a missing section leaves an empty key
    // behind.
    if (RegCreateKeyExA(m_hParentKey, m_strSectionName, 0, nullptr, 0, m_bLoading ? KEY_READ : KEY_WRITE, nullptr,
                        &hKey, nullptr) == ERROR_SUCCESS)
      m_hSectionKey = hKey;
  }
  return m_hSectionKey != nullptr;
}

BOOL CKTPropExchangeRegistry::ExchangeProperty(LPCSTR pszPropName, WORD vtProp, void* pvProp, const void* pvDefault) {
  pvDefault = EffectiveDefault(pvDefault);
  if (m_bLoading) {
    if (!PrepareExchange()) return CopyValue(vtProp, pvProp, pvDefault);
    switch (vtProp) {
      case VT_I2:
      case VT_I4:
      case VT_BOOL:
      case VT_UI1: {
        // Four bytes are the limit for a stored integer: longer data makes the query fail and the
        // default applies, while shorter data leaves the upper bytes zero.
        BYTE buf[4] = {};
        DWORD cb = sizeof(buf);
        if (RegQueryValueExA(m_hSectionKey, pszPropName, nullptr, nullptr, buf, &cb) != ERROR_SUCCESS)
          return CopyValue(vtProp, pvProp, pvDefault);
        // Copying the low bytes undoes the widening done when storing: a VT_I2 of -1 is kept as
        // 0x0000FFFF, and its first two bytes give -1 again.
        memcpy(pvProp, buf, ValueSize(vtProp));
        return TRUE;
      }
      case VT_LPSTR:
      case VT_KT_RECT:
      case VT_KT_SIZE: {
        DWORD cb = 0;
        if (RegQueryValueExA(m_hSectionKey, pszPropName, nullptr, nullptr, nullptr, &cb) == ERROR_SUCCESS) {
          // The extra zero byte ends the text even if the stored data has no terminator.
          std::vector<char> text(cb + 1, 0);
          if (RegQueryValueExA(m_hSectionKey, pszPropName, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()),
                               &cb) == ERROR_SUCCESS) {
            text[cb < text.size() ? cb : text.size() - 1] = 0;
            if (vtProp == VT_LPSTR) {
              *static_cast<CString*>(pvProp) = text.data();
              return TRUE;
            }
            if (vtProp == VT_KT_SIZE) {
              int cx, cy;
              if (sscanf(text.data(), "%i, %i", &cx, &cy) == 2) {
                *static_cast<SIZE*>(pvProp) = SIZE{cx, cy};
                return TRUE;
              }
            } else {
              int l, t, r, b;
              if (sscanf(text.data(), "%i, %i, %i, %i", &l, &t, &r, &b) == 4) {
                *static_cast<RECT*>(pvProp) = RECT{l, t, r, b};
                return TRUE;
              }
            }
          }
        }
        return CopyValue(vtProp, pvProp, pvDefault);
      }
      default:
        return FALSE;
    }
  }

  if (!PrepareExchange()) return FALSE;
  if (ValuesEqual(vtProp, pvProp, pvDefault)) {
    // After ClearSection the key starts out empty, so there is no old value to delete.
    if (m_hSectionKey && !m_bSectionCleared) RegDeleteValueA(m_hSectionKey, pszPropName);
    return TRUE;
  }
  switch (vtProp) {
    case VT_I2:
    case VT_I4:
    case VT_BOOL:
    case VT_UI1: {
      DWORD v = 0;
      memcpy(&v, pvProp, ValueSize(vtProp));
      return RegSetValueExA(m_hSectionKey, pszPropName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4) ==
             ERROR_SUCCESS;
    }
    case VT_R4:
    case VT_R8:
      return RegSetValueExA(m_hSectionKey, pszPropName, 0, REG_BINARY, static_cast<const BYTE*>(pvProp),
                            ValueSize(vtProp)) == ERROR_SUCCESS;
    case VT_LPSTR:
    case VT_KT_RECT:
    case VT_KT_SIZE: {
      CString text;
      if (vtProp == VT_LPSTR) {
        // Strings go in without the escapes KTPropValueToText would add, and the loading branch
        // accordingly removes none.
        text = *static_cast<const CString*>(pvProp);
      } else {
        KTPropValueToText(vtProp, pvProp, text);
      }
      // The length counts the terminating zero, so "10, 20" is written as 7 bytes.
      return RegSetValueExA(m_hSectionKey, pszPropName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                            static_cast<DWORD>(text.GetLength() + 1)) == ERROR_SUCCESS;
    }
    default:
      return FALSE;
  }
}

// When loading, a null pData asks for a buffer, which the caller must release with free().
// Otherwise nBytes gives the capacity of the caller's buffer, and a larger stored value is
// refused.
BOOL CKTPropExchangeRegistry::ExchangeBlob(LPCSTR pszPropName, BYTE*& pData, DWORD& nBytes) {
  if (!PrepareExchange()) return FALSE;
  if (!m_bLoading)
    return RegSetValueExA(m_hSectionKey, pszPropName, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
  DWORD cb = 0;
  if (RegQueryValueExA(m_hSectionKey, pszPropName, nullptr, nullptr, nullptr, &cb) != ERROR_SUCCESS) return FALSE;
  bool allocated = false;
  if (!pData) {
    // An empty value still gets one byte, so a non-null pData with nBytes 0 means the value
    // exists.
    pData = static_cast<BYTE*>(malloc(cb ? cb : 1));
    if (!pData) return FALSE;
    nBytes = cb;
    allocated = true;
  } else if (nBytes < cb) {
    return FALSE;
  }
  DWORD got = cb;
  if (RegQueryValueExA(m_hSectionKey, pszPropName, nullptr, nullptr, pData, &got) != ERROR_SUCCESS) {
    if (allocated) {
      free(pData);
      pData = nullptr;
      nBytes = 0;
    }
    return FALSE;
  }
  return TRUE;
}

CKTPropExchange* CKTPropExchangeRegistry::GetSection(LPCSTR pszSection) {
  PrepareExchange();
  auto* pSection = new CKTPropExchangeRegistry(m_bLoading, m_hSectionKey, pszSection);
  pSection->InitSection(this);
  return pSection;
}

void CKTPropExchangeRegistry::ClearSection() {
  m_bSectionCleared = TRUE;
  if (m_hSectionKey) {
    RegCloseKey(m_hSectionKey);
    m_hSectionKey = nullptr;
  }
  if (m_hParentKey) RegDeleteTreeA(m_hParentKey, m_strSectionName);
  m_bPrepared = FALSE;
}

BOOL CKTPropExchangeRegistry::HasValue(LPCSTR pszPropName) {
  return PrepareExchange() &&
         RegQueryValueExA(m_hSectionKey, pszPropName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

BOOL CKTPropExchangeRegistry::HasSection(LPCSTR pszSection) {
  if (!PrepareExchange()) return FALSE;
  HKEY hKey = nullptr;
  // Opening, unlike creating, leaves a missing subkey missing, which CountExistingSections relies
  // on.
  if (RegOpenKeyExA(m_hSectionKey, pszSection, 0, m_bLoading ? KEY_READ : KEY_WRITE, &hKey) != ERROR_SUCCESS)
    return FALSE;
  RegCloseKey(hKey);
  return TRUE;
}

DWORD CKTPropExchangeRegistry::CountExistingSections(LPCSTR lpszPrefix, DWORD nMax) {
  // Storing makes every enumerated section's key, so a count past the
  // existing keys is damage; loading would otherwise create those keys.
  DWORD n = 0;
  CString name;
  while (n < nMax) {
    name.Format("%s%i", lpszPrefix, static_cast<int>(n));
    // Stops at the first gap: with Item0, Item1 and Item3 present and nMax 10, the answer is 2.
    if (!HasSection(name)) break;
    ++n;
  }
  return n;
}
