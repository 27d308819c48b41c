/*
 * Keeps the recent-file list: a fixed array of paths, newest first, with unused slots empty at the
 * end. Add and Remove shift the slots to keep that order, ReadList and WriteList move them to and
 * from the application's profile, and UpdateMenu rebuilds the menu items from them. The path
 * helpers above the class make full paths, compare them and shorten them for display, stepping by
 * whole GBK characters where they look for separators.
 */
#include "platform/afx/afx_app_mru.h"

#include <cstring>

#include "platform/base/mbcs.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/registry.h"

namespace {
// Next character of a GBK string (a lead byte and its trail move together).
const char* Next(const char* p) {
  // Staying on the terminator keeps the scanning loops inside the string, and so does treating a
  // lead byte at the very end as a single character.
  if (!*p) return p;
  if ((unsigned char)*p >= 0x81 && p[1]) return p + 2;
  return p + 1;
}
}  // namespace

// With a null lpszTitle the result is the buffer size needed, terminator included: 6 for
// C:\x\a.txt. Otherwise the name is copied, cut to nMax, and the result is 0.
UINT AfxGetFileName(LPCSTR lpszPathName, LPSTR lpszTitle, UINT nMax) {
  // The part after the last separator, scanning whole characters so a
  // trail byte equal to '\\' never counts.
  const char* lpszTemp = lpszPathName;
  for (const char* p = lpszPathName; *p; p = Next(p))
    if (*p == '\\' || *p == '/' || *p == ':') lpszTemp = p + 1;
  if (!lpszTitle) return (UINT)strlen(lpszTemp) + 1;
  if (nMax == 0) return 0;
  lstrcpynA(lpszTitle, lpszTemp, (int)nMax);
  return 0;
}

// lpszPathOut must hold MAX_PATH characters. When the path can't be resolved or is too long, the
// input is copied instead, cut to fit, so the output is filled either way.
BOOL AfxFullPath(LPSTR lpszPathOut, LPCSTR lpszFileIn) {
  LPSTR lpszFilePart;
  DWORD dw = ::GetFullPathNameA(lpszFileIn, MAX_PATH, lpszPathOut, &lpszFilePart);
  if (dw == 0 || dw >= MAX_PATH) {
    lstrcpynA(lpszPathOut, lpszFileIn, MAX_PATH);
    return FALSE;
  }
  return TRUE;
}

BOOL AfxComparePath(LPCSTR lpszPath1, LPCSTR lpszPath2) { return lstrcmpiA(lpszPath1, lpszPath2) == 0; }

// Shortens the path in place to at most cchMax characters, terminator not counted. With cchMax 24,
// C:\docs\work\notes\plan.txt (27) becomes C:\docs\...\plan.txt (20). When even the name doesn't
// fit, bAtLeastName chooses between the bare name and an empty string.
void AfxAbbreviateName(LPSTR lpszCanon, int cchMax, BOOL bAtLeastName) {
  int cchFullPath = (int)strlen(lpszCanon);
  int cchFileName = (int)AfxGetFileName(lpszCanon, nullptr, 0) - 1;
  const char* lpszFileName = lpszCanon + (cchFullPath - cchFileName);
  if (cchMax >= cchFullPath) return;
  if (cchMax < cchFileName) {
    if (bAtLeastName)
      memmove(lpszCanon, lpszFileName, (size_t)cchFileName + 1);
    else
      lpszCanon[0] = '\0';
    return;
  }
  // The volume: "C:" or "\\server\share"; then at least one folder.
  const char* lpszCur = lpszCanon + 2;
  if (cchFullPath < 3) return;
  if (lpszCanon[0] == '\\' && lpszCanon[1] == '\\') {
    while (*lpszCur && *lpszCur != '\\') lpszCur = Next(lpszCur);
  }
  if (cchFullPath - cchFileName > 3 && *lpszCur) {
    lpszCur = Next(lpszCur);
    while (*lpszCur && *lpszCur != '\\') lpszCur = Next(lpszCur);
  }
  int cchVolName = (int)(lpszCur - lpszCanon);
  // The 5 is "\..." plus the backslash before the name. Passing this test ensures that the loop
  // below fits by the time only "\name" is left.
  if (!*lpszCur || cchMax < cchVolName + 5 + cchFileName) {
    memmove(lpszCanon, lpszFileName, (size_t)cchFileName + 1);
    return;
  }
  // Drop leading folders until "<volume>\...<rest>" fits.
  while (cchVolName + 4 + (int)strlen(lpszCur) > cchMax) {
    do {
      lpszCur = Next(lpszCur);
    } while (*lpszCur && *lpszCur != '\\');
  }
  // Copied first because the "\..." written into the same buffer can overlap the rest.
  CString strRest(lpszCur);
  lpszCanon[cchVolName] = '\0';
  strcat(lpszCanon, "\\...");
  strcat(lpszCanon, strRest.GetString());
}

// A size below 1 becomes 1, because other methods read slot 0 without a check.
CRecentFileList::CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nSize(nSize > 0 ? nSize : 1),
      m_arrNames(new CString[(size_t)(nSize > 0 ? nSize : 1)]),
      m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen) {}

CRecentFileList::~CRecentFileList() { delete[] m_arrNames; }

void CRecentFileList::Add(LPCSTR lpszPathName) {
  if (!lpszPathName || !*lpszPathName) return;
  char szTemp[MAX_PATH + 1];
  // The path goes to a local buffer before the slots move, so an argument that points into one of
  // them is still read whole.
  AfxFullPath(szTemp, lpszPathName);
  int iMRU;
  // Stops short of the last slot, so a path not found there ends on it and pushes the oldest out.
  // With A B C D, adding E gives E A B C, and adding C gives C A B D.
  for (iMRU = 0; iMRU < m_nSize - 1; iMRU++)
    if (AfxComparePath(m_arrNames[iMRU], szTemp)) break;
  for (; iMRU > 0; iMRU--) m_arrNames[iMRU] = m_arrNames[iMRU - 1];
  m_arrNames[0] = szTemp;
}

void CRecentFileList::Add(LPCSTR lpszPathName, LPCSTR) { Add(lpszPathName); }

void CRecentFileList::Remove(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize) return;
  m_arrNames[nIndex].Empty();
  int iMRU;
  // Closes the gap, since UpdateMenu stops at the first empty slot: A B C D without slot 1 becomes
  // A C D and an empty one.
  for (iMRU = nIndex; iMRU < m_nSize - 1; iMRU++) m_arrNames[iMRU] = m_arrNames[iMRU + 1];
  m_arrNames[iMRU].Empty();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const {
  if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty()) return FALSE;
  char szName[MAX_PATH + 1];
  const CString& strPath = m_arrNames[nIndex];
  // The folder may come with its trailing backslash or without it.
  const bool bTrailing = lpszCurDir && nCurDir > 0 && lpszCurDir[nCurDir - 1] == '\\';
  // The match must end at a folder boundary: with C:\work current, C:\work\a.txt shows as a.txt,
  // while C:\work2\a.txt keeps its full path.
  if (lpszCurDir && nCurDir > 0 && nCurDir < strPath.GetLength() && (bTrailing || strPath[nCurDir] == '\\') &&
      _strnicmp(lpszCurDir, strPath.GetString(), (size_t)nCurDir) == 0)
    lstrcpynA(szName, strPath.GetString() + nCurDir + (bTrailing ? 0 : 1), (int)sizeof szName);
  else
    lstrcpynA(szName, strPath.GetString(), (int)sizeof szName);
  // A limit of -1 turns shortening off.
  if (m_nMaxDisplayLength != -1) AfxAbbreviateName(szName, m_nMaxDisplayLength, bAtLeastName);
  strName = szName;
  return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
  HMENU hMenu = platform::AfxMenuHandle(pCmdUI->m_pMenu);
  // The placeholder's text is taken once, before the first rebuild deletes the item that carries
  // it.
  if (m_strOriginal.IsEmpty() && hMenu) {
    char szText[256] = {};
    ::GetMenuStringA(hMenu, pCmdUI->m_nID, szText, (int)sizeof szText, MF_BYCOMMAND);
    m_strOriginal = szText;
  }
  if (m_arrNames[0].IsEmpty()) {
    // No files: the placeholder item, disabled.
    if (!m_strOriginal.IsEmpty()) pCmdUI->SetText(m_strOriginal);
    pCmdUI->Enable(FALSE);
    return;
  }
  if (!hMenu) return;
  // Removes the items of the last rebuild by id, so the list can shrink or change order without
  // leaving old entries.
  for (int iMRU = 0; iMRU < m_nSize; iMRU++) ::DeleteMenu(hMenu, pCmdUI->m_nID + (UINT)iMRU, MF_BYCOMMAND);

  char szCurDir[MAX_PATH + 1] = {};
  DWORD nCurDir = ::GetCurrentDirectoryA(MAX_PATH, szCurDir);
  for (int iMRU = 0; iMRU < m_nSize; iMRU++) {
    CString strName;
    if (!GetDisplayName(strName, iMRU, szCurDir, (int)nCurDir)) break;
    // Ampersands in names are shown, not taken as mnemonics.
    strName.Replace("&", "&&");
    CString strTemp;
    // The first nine items get their digit as mnemonic, as in "&1 a.txt"; from the tenth on the
    // number is plain, because a mnemonic is a single character.
    if (iMRU < 9)
      strTemp.Format("&%d %s", iMRU + 1 + (int)m_nStart, strName.GetString());
    else
      strTemp.Format("%d %s", iMRU + 1 + (int)m_nStart, strName.GetString());
    ::InsertMenuA(hMenu, pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID++, strTemp.GetString());
  }
  // The menu changed under the updater: continue after the inserted items.
  pCmdUI->m_nIndex--;
  // The count is read again because the number of items has changed since the updater started.
  pCmdUI->m_nIndexMax = (UINT)::GetMenuItemCount(hMenu);
  pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList() {
  CWinApp* pApp = AfxGetApp();
  if (!pApp) return;
  for (int iMRU = 0; iMRU < m_nSize; iMRU++) {
    CString strEntry;
    // The format must take one integer. Entries count from 1, so slot 0 with "File%d" is File1.
    strEntry.Format(m_strEntryFormat.GetString(), iMRU + 1);
    m_arrNames[iMRU] = pApp->GetProfileString(m_strSectionName, strEntry, "");
  }
}

void CRecentFileList::WriteList() {
  CWinApp* pApp = AfxGetApp();
  if (!pApp) return;
  // Rewritten from scratch so entries beyond the list do not survive; the
  // registry takes the whole list in one write.
  platform::RegistryWriteBatch batch;
  // A null entry deletes the whole section, and with an empty first slot nothing is written back.
  pApp->WriteProfileString(m_strSectionName, nullptr, nullptr);
  if (m_arrNames[0].IsEmpty()) return;
  for (int iMRU = 0; iMRU < m_nSize; iMRU++) {
    if (m_arrNames[iMRU].IsEmpty()) continue;
    CString strEntry;
    // The number comes from the slot and not from a running count, so ReadList puts the path back
    // in the same place.
    strEntry.Format(m_strEntryFormat.GetString(), iMRU + 1);
    pApp->WriteProfileString(m_strSectionName, strEntry, m_arrNames[iMRU]);
  }
}
