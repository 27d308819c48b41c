// The toolkit's resource manager: its strings, dialog templates and other
// resources are looked up first in a resource module chosen at run time (a
// translation) and then in the application's own resources. It knows the
// language of the resources and turns their UTF-16 texts into 8-bit text
// with that language's code page.
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/afx_win.h"
#include "platform/afx/afx_tls.h"
#include "platform/base/codepage.h"
#include "platform/resources/resources.h"

class CToolBar;

// One language the manager knows.
struct LanguageInfo {
  WORD language;  // LANGID
  UINT codePage;  // 0: the system's ANSI code page
  LPCSTR encoding;
  LPCSTR displayName;
  LPCSTR languageConstant;     // the name of the LANG_ constant
  LPCSTR sublanguageConstant;  // the name of the SUBLANG_ constant
  BYTE charSet;
};

// The row of a language, or of English (United States) when the table has
// none for it.
const LanguageInfo* FindLanguageInfo(WORD wLanguage);

class CKTResourceManager : public CNoTrackObject {
 public:
  CKTResourceManager();
  ~CKTResourceManager() override;

  CString LoadString(UINT nIDResource, BOOL* pbError = nullptr);
  virtual BOOL LoadString(CString* pString, UINT nIDResource);
  virtual BOOL LoadMenu(CMenu* pMenu, UINT nIDResource);
  // The bar's own loader, with the resource module standing in for the
  // class library's resource handle while it runs.
  virtual BOOL LoadToolBar(CToolBar* pBar, UINT nIDResource);
  virtual BOOL LoadBitmap(CBitmap* pBitmap, UINT nIDResource);
  virtual HCURSOR LoadCursor(UINT nIDResource);
  virtual LPCVOID LoadDialogTemplate(UINT nIDResource);
  virtual HGLOBAL LoadDialogResource(LPCSTR lpszResourceName);
  virtual BOOL LoadHTML(CString* pText, UINT nIDResource);
  virtual HICON LoadIcon(UINT nIDResource, CSize szIcon);
  virtual HICON LoadIcon(LPCSTR lpszResourceName, CSize szIcon);
  virtual HICON CreateIconFromResource(HMODULE hModule, LPCSTR lpszResourceName, CSize szIcon);
  virtual void Close();
  virtual WORD GetResourcesLangID();
  virtual void UpdateResourcesLangID();

  int ShowMessageBox(LPCSTR lpszText, UINT nType = MB_OK);
  int ShowMessageBox(UINT nIDPrompt, UINT nType = MB_OK);
  int GetMenuString(CMenu* pMenu, UINT nIDItem, CString& rString, UINT nFlags);

  // Returns the byte count of the text, 0 for a missing or empty entry.
  int LoadStringFromTable(HMODULE hModule, UINT nID, CString* pString);

  BOOL IsValid() const { return m_bValid; }
  const LanguageInfo* GetLanguageInfo() const { return m_pLanguageInfo; }
  UINT GetCodePage() const { return m_pLanguageInfo ? m_pLanguageInfo->codePage : CP_ACP; }
  BYTE GetCharSet() const;

  // Sets the process-wide resource module, then this manager's language.
  void SetResourceModule(HMODULE hModule);
  static HMODULE GetResourceModule();
  // A path ending in "xml" chooses an XML resource file; another path a
  // resource module; an empty path the application's own resources.
  static void SetResourceFile(LPCSTR lpszResourceFile);
  // Replaces the global manager; FALSE (and the manager deleted) for one
  // that is not valid.
  static BOOL SetGlobalResourceManager(CKTResourceManager* pResourceManager);

 protected:
  friend CKTResourceManager* GetResourceManager();
  // Where a resource the resource module lacks is looked for: the class
  // library's current resource handle, else the program's own module.
  static HMODULE LibraryResourceHandle();
  // Reads entry nID of a string table block and converts it with the code
  // page; the byte count, 0 for a missing or empty entry.
  static int ReadStringEntry(HMODULE hModule, UINT nID, UINT nCodePage, CString* pString);
  void SetLanguage(WORD wLanguage) { m_pLanguageInfo = FindLanguageInfo(wLanguage); }

  BOOL m_bValid = TRUE;
  HMODULE m_hResourceFile = nullptr;
  const LanguageInfo* m_pLanguageInfo;
  BOOL m_bUseLanguageCharSet = FALSE;
  BYTE m_nSystemCharSet;
};

// The global manager, made on first use.
CKTResourceManager* GetResourceManager();

// Puts the resource module in place of the class library's resource handle
// for its lifetime, so that class-library loaders look there first.
class CKTResourceHandleScope {
 public:
  CKTResourceHandleScope();
  ~CKTResourceHandleScope();

 private:
  HMODULE m_hOld = nullptr;
  bool m_bActive = false;
};

// Whole-text conversions in the code page of the global manager's language.
class CKTAnsiToWide {
 public:
  explicit CKTAnsiToWide(LPCSTR lpszText);
  operator LPCWSTR() const { return m_str; }
  const CStringW& Str() const { return m_str; }

 private:
  CStringW m_str;
};

class CKTWideToAnsi {
 public:
  explicit CKTWideToAnsi(LPCWSTR lpszText);
  operator LPCSTR() const { return m_str; }
  const CString& Str() const { return m_str; }

 private:
  CString m_str;
};
