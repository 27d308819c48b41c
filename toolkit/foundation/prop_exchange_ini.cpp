/*
 * Keeps each value as text under a section and key, using the Windows profile functions.
 * PrepareExchange supplies a temporary file unless AssignFile has named one; LoadFromFile copies a
 * real file over the working file before loading, and SaveToFile copies it out after storing.
 * Child sections work on the same file by name, and m_bSectionCleared records whether older keys
 * may still need deleting.
 */
#include "toolkit/foundation/prop_exchange_ini.h"

#include <vector>

#include "platform/kernel/fileapi.h"
#include "platform/kernel/profile.h"
#include "toolkit/foundation/prop_exchange_text.h"

namespace {
bool IsFile(LPCSTR lpszFileName) {
  DWORD attr = GetFileAttributesA(lpszFileName);
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

CKTPropExchangeIniFile::CKTPropExchangeIniFile(BOOL bLoading, LPCSTR lpszParentSection, LPCSTR lpszSection) {
  m_bLoading = bLoading;
  m_bSectionCleared = TRUE;  // a new temporary file holds nothing to delete
  CString parent(lpszParentSection ? lpszParentSection : "");
  CString section(lpszSection ? lpszSection : "");
  // Parent "A" and section "B" give "A\B"; ClearSection relies on this form to find descendants.
  m_strSectionName = parent.IsEmpty() ? section : parent + "\\" + section;
}

CKTPropExchangeIniFile::~CKTPropExchangeIniFile() {
  // Only the root deletes the file, and only a temporary one, so releasing a section leaves it in
  // place for the others.
  if (!m_bIsSection && !m_strFileName.IsEmpty() && m_bTempFile) DeleteFileA(m_strFileName);
}

void CKTPropExchangeIniFile::AssignFile(LPCSTR lpszFileName) {
  m_strFileName = lpszFileName ? lpszFileName : "";
  m_bTempFile = FALSE;
  // An existing file may hold older keys, so clearing has real work to do again.
  m_bSectionCleared = FALSE;
}

BOOL CKTPropExchangeIniFile::LoadFromFile(LPCSTR lpszFileName) {
  if (!lpszFileName || !IsFile(lpszFileName) || !PrepareExchange()) return FALSE;
  // Overwrites the working file, which after AssignFile is the assigned file itself.
  return CopyFileA(lpszFileName, m_strFileName, FALSE);
}

void CKTPropExchangeIniFile::SaveToFile(LPCSTR lpszFileName) {
  if (!lpszFileName) AfxThrowOleException(E_FAIL);
  // An equal name is skipped, because the delete below would remove the only copy of the data.
  if (!m_strFileName.IsEmpty() && m_strFileName != lpszFileName) {
    DeleteFileA(lpszFileName);
    CopyFileA(m_strFileName, lpszFileName, FALSE);
  }
}

BOOL CKTPropExchangeIniFile::PrepareExchange() {
  if (!m_bPrepared && m_strFileName.IsEmpty()) {
    char path[MAX_PATH + 1] = {};
    if (GetTempPathA(MAX_PATH, path) == 0) return FALSE;
    char file[MAX_PATH + 1] = {};
    // Passing 0 makes Windows pick a unique name and create the file.
    if (GetTempFileNameA(path, "ktx", 0, file) == 0) return FALSE;
    m_strFileName = file;
    m_bTempFile = TRUE;
  }
  m_bPrepared = TRUE;
  return !m_strFileName.IsEmpty();
}

BOOL CKTPropExchangeIniFile::ExchangeProperty(LPCSTR pszPropName, WORD vtProp, void* pvProp, const void* pvDefault) {
  pvDefault = EffectiveDefault(pvDefault);
  if (!m_bLoading) {
    if (!PrepareExchange()) return FALSE;
    if (ValuesEqual(vtProp, pvProp, pvDefault)) {
      // Defaults are not stored, but an old key must go: if 7 is on file and both value and
      // default are 5, leaving it would load 7.
      if (!m_bSectionCleared) WritePrivateProfileStringA(m_strSectionName, pszPropName, nullptr, m_strFileName);
      return TRUE;
    }
    CString text;
    if (!KTPropValueToText(vtProp, pvProp, text)) return FALSE;
    return WritePrivateProfileStringA(m_strSectionName, pszPropName, text, m_strFileName);
  }
  if (!PrepareExchange()) return CopyValue(vtProp, pvProp, pvDefault);
  char small[256];
  DWORD n = GetPrivateProfileStringA(m_strSectionName, pszPropName, "", small, sizeof(small), m_strFileName);
  CString text;
  // 255 characters means the text filled the buffer and may be cut off, so it is read again with
  // more room.
  if (n == sizeof(small) - 1) {
    std::vector<char> big(16000);
    n = GetPrivateProfileStringA(m_strSectionName, pszPropName, "", big.data(), static_cast<DWORD>(big.size()),
                                 m_strFileName);
    text = CString(big.data(), static_cast<int>(n));
  } else {
    text = CString(small, static_cast<int>(n));
  }
  // A missing key and an empty text both give length 0 and take the default.
  if (n == 0) return CopyValue(vtProp, pvProp, pvDefault);
  return KTPropTextToValue(vtProp, text, pvProp, pvDefault);
}

CKTPropExchange* CKTPropExchangeIniFile::GetSection(LPCSTR pszSection) {
  // The file must exist before its name is copied below, or the child would create a temporary
  // file of its own.
  PrepareExchange();
  auto* pSection = new CKTPropExchangeIniFile(m_bLoading, m_strSectionName, pszSection);
  pSection->InitSection(this);
  pSection->m_strFileName = m_strFileName;
  pSection->m_bTempFile = m_bTempFile;
  return pSection;
}

void CKTPropExchangeIniFile::ClearSection() {
  if (m_bSectionCleared || m_strSectionName.IsEmpty()) return;
  m_bSectionCleared = TRUE;
  if (m_strFileName.IsEmpty()) return;
  std::vector<char> names(8000);
  for (;;) {
    DWORD n = GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), m_strFileName);
    // A result of size minus 2 signals a truncated list, so the buffer doubles, 8000 to 16000, and
    // the call repeats.
    if (n != names.size() - 2) break;
    names.assign(names.size() * 2, 0);
  }
  // The trailing backslash keeps clearing "A" from also taking "AB", while "A\B" still matches.
  CString prefix = m_strSectionName + "\\";
  std::vector<CString> doomed;
  for (const char* p = names.data(); *p; p += strlen(p) + 1) {
    CString name(p);
    if (name.CompareNoCase(m_strSectionName) == 0 || name.Left(prefix.GetLength()).CompareNoCase(prefix) == 0)
      doomed.push_back(name);
  }
  // A null key name deletes the whole section.
  for (const CString& name : doomed) WritePrivateProfileStringA(name, nullptr, nullptr, m_strFileName);
}
