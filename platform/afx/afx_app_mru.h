// CRecentFileList: the most-recently-used file list behind the File menu's
// numbered items, kept in the profile as "<section>\<entry format % i>"
// (1-based) with the full paths, most recent first.
#pragma once

#include "platform/afx/afx_app.h"

#define AFX_ABBREV_FILENAME_LEN 30

class CRecentFileList {
 public:
  // nStart: offset of the first item's command from ID_FILE_MRU_FILE1;
  // nMaxDispLen: display length to abbreviate names to (-1: never).
  CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize,
                  int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
  virtual ~CRecentFileList();
  CRecentFileList(const CRecentFileList&) = delete;
  CRecentFileList& operator=(const CRecentFileList&) = delete;

  int GetSize() const { return m_nSize; }
  CString& operator[](int nIndex) { return m_arrNames[nIndex]; }

  virtual void Remove(int nIndex);
  // Puts the full path at the top (moving it up when listed already).
  virtual void Add(LPCSTR lpszPathName);
  virtual void Add(LPCSTR lpszPathName, LPCSTR lpszAppID);
  // The menu text of entry nIndex: relative to lpszCurDir when inside it,
  // abbreviated ("C:\...\dir\name.ext") to the display length; FALSE for an
  // empty entry.
  virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir, int nCurDir,
                              BOOL bAtLeastName = TRUE) const;
  // Replaces the menu item of pCmdUI with one numbered item per entry.
  virtual void UpdateMenu(CCmdUI* pCmdUI);
  virtual void ReadList();
  virtual void WriteList();

  int m_nSize;
  CString* m_arrNames;
  CString m_strSectionName;
  CString m_strEntryFormat;
  UINT m_nStart;
  int m_nMaxDisplayLength;
  CString m_strOriginal;  // text of the menu item the list replaced
};

// Shortens a path in place to at most cchMax characters by replacing
// middle folders with "..."; with bAtLeastName the file name is kept even
// when it alone is longer.
void AfxAbbreviateName(LPSTR lpszCanon, int cchMax, BOOL bAtLeastName);
// The file-name part of a path copied into lpszTitle (when given); returns
// the length needed including the terminator.
UINT AfxGetFileName(LPCSTR lpszPathName, LPSTR lpszTitle, UINT nMax);
// The full path of lpszFileIn (current folder for relative names).
BOOL AfxFullPath(LPSTR lpszPathOut, LPCSTR lpszFileIn);
BOOL AfxComparePath(LPCSTR lpszPath1, LPCSTR lpszPath2);
