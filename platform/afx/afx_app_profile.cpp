// The application's settings: under HKEY_CURRENT_USER\Software\<registry
// key>\<profile name>\<section> once SetRegistryKey was called, else in the
// program's INI file.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_app_mru.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/registry.h"

// Keeps malloc'ed copies of both names, so the caller's string has to live only for the call. A
// non-null m_pszRegistryKey is what the profile methods below test to pick the registry over the
// INI file, so settings read before this call come from the INI file.
void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
  free(const_cast<char*>(m_pszRegistryKey));
  m_pszRegistryKey = strdup(lpszRegistryKey ? lpszRegistryKey : "");
  // Under the registry the profile name is the application's name.
  free(const_cast<char*>(m_pszProfileName));
  // Falls back from the application name to the executable name and then to an empty string.
  m_pszProfileName = strdup(m_pszAppName ? m_pszAppName : (m_pszExeName ? m_pszExeName : ""));
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
  char szRegistryKey[256] = {};
  ::LoadStringA(AfxGetResourceHandle(), nIDRegistryKey, szRegistryKey, (int)sizeof szRegistryKey);
  SetRegistryKey(szRegistryKey);
}

// Opens the key that holds the sections, creating each level on the way down. The caller owns the
// returned handle and must close it; null means a name is unset or some level could not be
// created.
HKEY CWinApp::GetAppRegistryKey() {
  if (!m_pszRegistryKey || !m_pszProfileName) return nullptr;
  HKEY hAppKey = nullptr, hSoftKey = nullptr, hCompanyKey = nullptr;
  DWORD dw;
  // A fresh profile may not have the Software key yet.
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                        nullptr, &hSoftKey, &dw) == ERROR_SUCCESS) {
    if (::RegCreateKeyExA(hSoftKey, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                          nullptr, &hCompanyKey, &dw) == ERROR_SUCCESS) {
      ::RegCreateKeyExA(hCompanyKey, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                        nullptr, &hAppKey, &dw);
    }
  }
  // The parents can be closed while the child stays open, since a registry handle does not depend
  // on the handle it was opened through.
  if (hSoftKey) ::RegCloseKey(hSoftKey);
  if (hCompanyKey) ::RegCloseKey(hCompanyKey);
  return hAppKey;
}

// The writing counterpart of OpenSectionForReading: a missing section is created. The caller
// closes the handle, and a null result covers a null section name as well as a failed create.
HKEY CWinApp::GetSectionKey(LPCSTR lpszSection) {
  if (!lpszSection) return nullptr;
  HKEY hSectionKey = nullptr;
  HKEY hAppKey = GetAppRegistryKey();
  if (!hAppKey) return nullptr;
  DWORD dw;
  ::RegCreateKeyExA(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                    &hSectionKey, &dw);
  ::RegCloseKey(hAppKey);
  return hSectionKey;
}

namespace {

// The section's key opened for reading, or null where it does not exist:
// a read makes no key, so that reading settings never writes the
// registry's file.
HKEY OpenSectionForReading(LPCSTR registryKey, LPCSTR profileName, LPCSTR section) {
  // Checked before the path is built, because the names are joined as C strings.
  if (!registryKey || !profileName || !section) return nullptr;
  const CString path = CString("Software\\") + registryKey + "\\" + profileName + "\\" + section;
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

}  // namespace

// Removes what is under the key first, then the key itself. The second call may find the key
// already gone with its tree, which counts as success, but a failure of the tree delete is
// returned as it is.
LONG CWinApp::DelRegTree(HKEY hParentKey, const CString& strKeyName) {
  LONG lResult = ::RegDeleteTreeA(hParentKey, strKeyName.GetString());
  if (lResult != ERROR_SUCCESS) return lResult;
  lResult = ::RegDeleteKeyA(hParentKey, strKeyName.GetString());
  return lResult == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : lResult;
}

// Under the registry only a four-byte REG_DWORD counts as a number. A value stored as the text
// "5", for example, gives nDefault.
UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
  if (m_pszRegistryKey) {
    HKEY hSecKey = OpenSectionForReading(m_pszRegistryKey, m_pszProfileName, lpszSection);
    if (!hSecKey) return (UINT)nDefault;
    DWORD dwValue = 0, dwType = 0, dwCount = sizeof(DWORD);
    LONG lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue),
                                      &dwCount);
    ::RegCloseKey(hSecKey);
    if (lResult == ERROR_SUCCESS && dwType == REG_DWORD && dwCount == sizeof(DWORD)) return (UINT)dwValue;
    return (UINT)nDefault;
  }
  // Here m_pszProfileName is the INI file's name, while under the registry the same field names a
  // subkey.
  return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
  if (m_pszRegistryKey) {
    HKEY hSecKey = OpenSectionForReading(m_pszRegistryKey, m_pszProfileName, lpszSection);
    if (!hSecKey) return lpszDefault ? CString(lpszDefault) : CString();
    CString strValue;
    DWORD dwType = 0, dwCount = 0;
    // The first query fetches just the type and size, so the buffer can be made to fit.
    LONG lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    if (lResult == ERROR_SUCCESS && (dwType == REG_SZ || dwType == REG_EXPAND_SZ)) {
      // One spare zero byte ends the text even if the stored value has no terminator, which the
      // registry does not guarantee.
      std::vector<BYTE> buf(dwCount + 1, 0);
      lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, buf.data(), &dwCount);
      strValue = reinterpret_cast<const char*>(buf.data());
    }
    ::RegCloseKey(hSecKey);
    // Tested again because the second query can fail too, for instance when the value grew in
    // between; the default is returned then.
    if (lResult == ERROR_SUCCESS && (dwType == REG_SZ || dwType == REG_EXPAND_SZ)) return strValue;
    return lpszDefault ? CString(lpszDefault) : CString();
  }
  if (!lpszDefault) lpszDefault = "";
  // Grow until the value fits (the profile returns size - 1 when cut).
  std::vector<char> buf(4096);
  for (;;) {
    DWORD n = ::GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault, buf.data(), (DWORD)buf.size(),
                                         m_pszProfileName);
    // A result of 4095 from the 4096-byte buffer may be a cut value, so it is read again with
    // 8192. Doubling stops at 16 MiB, where the text is returned even if cut.
    if (n < buf.size() - 1 || buf.size() >= (1u << 24)) return CString(buf.data(), (int)n);
    buf.resize(buf.size() * 2);
  }
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
  if (m_pszRegistryKey) {
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (!hSecKey) return FALSE;
    // A negative number keeps its bit pattern: -1 is stored as 0xFFFFFFFF, and GetProfileInt hands
    // the same bits back as a UINT.
    DWORD dwValue = (DWORD)nValue;
    LONG lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                                    sizeof dwValue);
    // Closing the key writes the value: a failed write shows there.
    LONG lClose = ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS && lClose == ERROR_SUCCESS;
  }
  // Enough for the longest int, "-2147483648", which takes 12 bytes with its terminator.
  char szT[16];
  snprintf(szT, sizeof szT, "%d", nValue);
  return ::WritePrivateProfileStringA(lpszSection, lpszEntry, szT, m_pszProfileName);
}

// A null entry removes the whole section, a null value removes the one entry, and otherwise the
// text is stored. The entry is tested first, so with both null the section goes.
BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
  if (m_pszRegistryKey) {
    LONG lResult;
    if (!lpszEntry) {
      // The whole section, with anything under it.
      HKEY hAppKey = GetAppRegistryKey();
      if (!hAppKey) return FALSE;
      lResult = ::RegDeleteTreeA(hAppKey, lpszSection);
      if (lResult == ERROR_SUCCESS) lResult = ::RegDeleteKeyA(hAppKey, lpszSection);
      // A section that was never there counts as removed.
      if (lResult == ERROR_FILE_NOT_FOUND) lResult = ERROR_SUCCESS;
      // The first error is the one kept; a failing close only replaces a success.
      if (::RegCloseKey(hAppKey) != ERROR_SUCCESS && lResult == ERROR_SUCCESS) lResult = ERROR_CANTWRITE;
    } else if (!lpszValue) {
      HKEY hSecKey = GetSectionKey(lpszSection);
      if (!hSecKey) return FALSE;
      lResult = ::RegDeleteValueA(hSecKey, lpszEntry);
      if (::RegCloseKey(hSecKey) != ERROR_SUCCESS && lResult == ERROR_SUCCESS) lResult = ERROR_CANTWRITE;
    } else {
      HKEY hSecKey = GetSectionKey(lpszSection);
      if (!hSecKey) return FALSE;
      // The stored size includes the terminating zero.
      lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                                 (DWORD)strlen(lpszValue) + 1);
      if (::RegCloseKey(hSecKey) != ERROR_SUCCESS && lResult == ERROR_SUCCESS) lResult = ERROR_CANTWRITE;
    }
    return lResult == ERROR_SUCCESS;
  }
  return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

// On TRUE the caller owns *ppData and must release it with delete[]. On FALSE the outputs are null
// and 0, so nothing needs releasing.
BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
  *ppData = nullptr;
  *pBytes = 0;
  if (m_pszRegistryKey) {
    HKEY hSecKey = OpenSectionForReading(m_pszRegistryKey, m_pszProfileName, lpszSection);
    if (!hSecKey) return FALSE;
    DWORD dwType = 0, dwCount = 0;
    LONG lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    // An empty value is treated like one of the wrong type: both end in FALSE.
    if (lResult == ERROR_SUCCESS && dwType == REG_BINARY && dwCount > 0) {
      *ppData = new BYTE[dwCount];
      lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, *ppData, &dwCount);
      *pBytes = dwCount;
    } else if (lResult == ERROR_SUCCESS) {
      lResult = ERROR_INVALID_DATA;
    }
    ::RegCloseKey(hSecKey);
    if (lResult == ERROR_SUCCESS && *pBytes > 0) return TRUE;
    // Reached with a buffer when the second query failed, and with null otherwise, which delete[]
    // accepts.
    delete[] *ppData;
    *ppData = nullptr;
    *pBytes = 0;
    return FALSE;
  }
  // In the INI file each byte is two letters 'A'..'P', low nibble first.
  CString str = GetProfileString(lpszSection, lpszEntry, nullptr);
  int nLen = str.GetLength();
  if (nLen < 2) return FALSE;
  // An odd last letter is ignored. The pair "LE" decodes as 'L' = 11 for the low nibble and 'E' =
  // 4 for the high one, giving 0x4B.
  UINT nBytes = (UINT)nLen / 2;
  for (int i = 0; i < (int)nBytes * 2; ++i)
    if (str[i] < 'A' || str[i] > 'P') return FALSE;  // not written by WriteProfileBinary
  *ppData = new BYTE[nBytes];
  for (UINT i = 0; i < nBytes; i++)
    (*ppData)[i] = (BYTE)(((str[(int)i * 2 + 1] - 'A') << 4) + (str[(int)i * 2] - 'A'));
  *pBytes = nBytes;
  return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes) {
  if (m_pszRegistryKey) {
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (!hSecKey) return FALSE;
    LONG lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
    LONG lClose = ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS && lClose == ERROR_SUCCESS;
  }
  // Two letters per byte plus the terminator. With no bytes an empty string is written, which
  // GetProfileBinary reports as FALSE.
  std::vector<char> sz((size_t)nBytes * 2 + 1);
  for (UINT i = 0; i < nBytes; i++) {
    sz[i * 2] = (char)((pData[i] & 0x0F) + 'A');
    sz[i * 2 + 1] = (char)(((pData[i] >> 4) & 0x0F) + 'A');
  }
  sz[nBytes * 2] = 0;
  return WriteProfileString(lpszSection, lpszEntry, sz.data());
}

// Call it after SetRegistryKey when the settings live in the registry, since the reads below
// choose their source at once. A size of 0 leaves the recent file list as it is.
void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  if (nMaxMRU != 0) {
    delete m_pRecentFileList;
    m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", (int)nMaxMRU);
    m_pRecentFileList->ReadList();
  }
  m_nNumPreviewPages = GetProfileInt("Settings", "PreviewPages", 0);
}

void CWinApp::SaveStdProfileSettings() {
  // The list's entries and the page count: one write of the registry.
  platform::RegistryWriteBatch batch;
  // There is no list when LoadStdProfileSettings was only ever given 0. The batch object lives
  // until the function returns, so its scope spans both writes.
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  if (m_nNumPreviewPages != 0) WriteProfileInt("Settings", "PreviewPages", (int)m_nNumPreviewPages);
}
