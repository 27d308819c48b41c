// CWinApp: the program's one application object. Constructed as a global
// before main, it is found by AfxWinMain, which initialises the library,
// runs InitInstance and then the main thread's message loop. It also keeps
// the program's settings (profile functions over the registry once
// SetRegistryKey was called, over "<exe>.INI" otherwise), the recent-file
// list, the document templates and the command line.
#pragma once

#include "platform/afx/afx_coll.h"
#include "platform/afx/afx_thread.h"
#include "platform/base/crt.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/registry.h"
#include "platform/resources/resources.h"

class CDocTemplate;
class CDocument;
class CDocManager;
class CRecentFileList;
struct PRINTDLGA;

// The command line as the program was started: what the shell asked for and
// the file it named.
class CCommandLineInfo : public CObject {
 public:
  CCommandLineInfo();
  ~CCommandLineInfo() override;

  // Called for each argument after the program name: bFlag when it started
  // with '/' or '-' (pszParam is without it), bLast for the last one.
  virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

  BOOL m_bShowSplash;
  BOOL m_bRunEmbedded;
  BOOL m_bRunAutomated;
  BOOL m_bRegisterPerUser;
  enum {
    FileNew,
    FileOpen,
    FilePrint,
    FilePrintTo,
    FileDDE,
    AppRegister,
    AppUnregister,
    RestartByRestartManager,
    FileNothing = -1
  } m_nShellCommand;

  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;
  CString m_strRestartIdentifier;

 protected:
  void ParseParamFlag(const char* pszParam);
  void ParseParamNotFlag(const char* pszParam);
  void ParseLast(BOOL bLast);
};

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(LPCSTR lpszAppName = nullptr);
  ~CWinApp() override;

  // Set by the program (m_pszAppName through the constructor); the library
  // fills the rest in AfxWinInit and frees what it allocated. A program that
  // sets one of these itself frees the library's value first (free()).
  LPCSTR m_pszAppName = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  LPCSTR m_pszExeName = nullptr;
  LPCSTR m_pszHelpFilePath = nullptr;
  LPCSTR m_pszProfileName = nullptr;
  LPCSTR m_pszRegistryKey = nullptr;
  BOOL m_bHelpMode = FALSE;
  HGLOBAL m_hDevMode = nullptr;
  HGLOBAL m_hDevNames = nullptr;
  DWORD m_dwPromptContext = 0;
  int m_nWaitCursorCount = 0;
  HCURSOR m_hcurBeforeWait = nullptr;
  CRecentFileList* m_pRecentFileList = nullptr;
  CDocManager* m_pDocManager = nullptr;
  // The document templates AddDocTemplate collected (CDocTemplate*).
  CPtrList m_templateList;
  int m_nSafetyPoolSize = 512;
  UINT m_nNumPreviewPages = 0;

  // ---- Initialisation and the run ----
  virtual BOOL InitApplication();
  BOOL InitInstance() override;
  int ExitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG lCount) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL ProcessMessageFilter(int code, LPMSG lpMsg) override;
  LRESULT ProcessWndProcException(CException* e, const MSG* pMsg) override;
  void SetCurrentHandles();

  // ---- Resources ----
  HCURSOR LoadCursor(LPCSTR lpszResourceName) const;
  HCURSOR LoadCursor(UINT nIDResource) const;
  HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;
  HCURSOR LoadOEMCursor(UINT nIDCursor) const;
  HICON LoadIcon(LPCSTR lpszResourceName) const;
  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadStandardIcon(LPCSTR lpszIconName) const;
  HICON LoadOEMIcon(UINT nIDIcon) const;

  // ---- Settings ----
  void SetRegistryKey(LPCSTR lpszRegistryKey);
  void SetRegistryKey(UINT nIDRegistryKey);
  // HKEY_CURRENT_USER\Software\<registry key>\<profile name>, created when
  // missing; the caller closes it. Null without a registry key.
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(LPCSTR lpszSection);
  // The Get functions read without making a missing section's key (the
  // registry's file is not written for a read); the Write functions make
  // it.
  LONG DelRegTree(HKEY hParentKey, const CString& strKeyName);
  UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
  CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
  // A null value deletes the entry, a null entry the whole section.
  BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
  // *ppData is allocated with new BYTE[] (the caller deletes it); null and
  // FALSE when the entry is missing or empty.
  BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
  BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes);
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  void SaveStdProfileSettings();

  // ---- Documents ----
  void AddDocTemplate(CDocTemplate* pTemplate);
  POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
  CDocTemplate* GetNextDocTemplate(POSITION& pos) const {
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
  }
  virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
  virtual void AddToRecentFileList(LPCSTR lpszPathName);
  virtual BOOL SaveAllModified();
  void CloseAllDocuments(BOOL bEndSession);
  int GetOpenDocumentCount();

  // ---- Command line ----
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
  virtual BOOL Register();
  virtual BOOL Unregister();

  // ---- User interface ----
  virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);
  virtual void DoWaitCursor(int nCode);  // 1: begin, -1: end, 0: restore
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001 /* HELP_CONTEXT */);
  virtual void HtmlHelp(DWORD_PTR dwData, UINT nCmd = 0x000F /* HH_HELP_CONTEXT */);
  void EnableHtmlHelp() {}
  // Enables or disables the program's modeless windows around a modal one.
  void EnableModeless(BOOL bEnable);
  // Fills the record's hDevMode and hDevNames with the default printer's
  // (the application keeps them; the caller does not free them); FALSE
  // without a default printer.
  BOOL GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg);

  afx_msg void OnFileNew();
  afx_msg void OnFileOpen();
  afx_msg void OnFilePrintSetup();
  afx_msg void OnAppExit();
  afx_msg void OnHelp();
  afx_msg void OnHelpIndex();
  afx_msg void OnHelpFinder();
  afx_msg void OnHelpUsing();
  afx_msg void OnContextHelp();
  afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
  afx_msg BOOL OnOpenRecentFile(UINT nID);

 protected:
  DECLARE_MESSAGE_MAP()
};

// The documents part's link: what the application's file commands do once
// documents exist. Unset entries do nothing (OpenDocumentFile answers null).
namespace platform {
struct AfxDocLink {
  void (*pfnFileNew)(CWinApp* pApp);
  void (*pfnFileOpen)(CWinApp* pApp);
  CDocument* (*pfnOpenDocumentFile)(CWinApp* pApp, LPCSTR lpszFileName);
  BOOL (*pfnSaveAllModified)(CWinApp* pApp);
  void (*pfnCloseAllDocuments)(CWinApp* pApp, BOOL bEndSession);
  int (*pfnGetOpenDocumentCount)(CWinApp* pApp);
  void (*pfnDeleteTemplates)(CWinApp* pApp);
};
void SetAfxDocLink(const AfxDocLink& link);
const AfxDocLink& GetAfxDocLink();
}  // namespace platform

// ---- Entry ----
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
void AfxWinTerm();
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// What the program's main() returns: runs the global application object
// through AfxWinMain with this process's instance, command line (past the
// program name) and SW_SHOWDEFAULT.
int AfxRunMain();

// OLE on the calling thread (OleInitialize); FALSE when it failed.
BOOL AfxOleInit();
void AfxOleTerm(BOOL bJustRevoke = FALSE);
void AfxEnableControlContainer();
BOOL AfxOleCanExitApp();
void AfxOleSetUserCtrl(BOOL bUserCtrl);
BOOL AfxOleGetUserCtrl();
