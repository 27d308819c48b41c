/*
 * Carries a program from its main function to its exit code around one global application object.
 * AfxRunMain strips the program name from the command line and calls AfxWinMain, which has
 * AfxWinInit fill in the handles and names, then runs InitInstance, then Run, and ends through
 * AfxWinTerm. The CWinApp constructor registers the object in the module and thread state, so it
 * must have run before AfxWinMain looks for it. File commands reach the documents code through a
 * table of function pointers, and a null entry there means a harmless default answer. Message
 * boxes pass through the virtual DoMessageBox once an application object exists.
 */
#include "platform/afx/afx_app.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/afx/afx_app_mru.h"
#include "platform/com/runtime.h"
#include "platform/kernel/cmdline.h"
#include "platform/kernel/globalmem.h"
#include "platform/kernel/modules.h"
#include "platform/resources/resources.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
  ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
  ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

namespace {

// The braces on link zero its pointers, so entries nobody set test as null in the callers below.
struct DocLinkHolder {
  std::mutex lock;
  platform::AfxDocLink link{};
};
// Built on first use, so a static initialiser elsewhere can set the link in whatever order the
// files start up. It is never deleted, because the global application object's destructor still
// reads the link while the process shuts down.
DocLinkHolder& DocLink() {
  static DocLinkHolder* p = new DocLinkHolder;
  return *p;
}

int ReportErrorThroughMessageBox(LPCSTR lpszText, UINT nType) { return AfxMessageBox(lpszText, nType, 0); }
// The constant exists for its initialiser: the comma expression installs the sink during static
// initialisation, before main, and yields true.
[[maybe_unused]] const bool g_sinkInstalled =
    (platform::SetAfxReportErrorSink(&ReportErrorThroughMessageBox), true);

// TRUE means a user started the program. The /dde, /Embedding and /Automation switches clear it,
// and Run then keeps a program without a window alive.
BOOL g_bOleUserCtrl = TRUE;

}  // namespace

namespace platform {
// Replaces the whole table by copy, so entries left null in the new one switch off what an earlier
// call had set.
void SetAfxDocLink(const AfxDocLink& link) {
  DocLinkHolder& h = DocLink();
  std::lock_guard<std::mutex> guard(h.lock);
  h.link = link;
}
const AfxDocLink& GetAfxDocLink() { return DocLink().link; }
}  // namespace platform

// Must run on the main thread, since it takes the current thread's state and id as its own.
CWinApp::CWinApp(LPCSTR lpszAppName) {
  // Copied because the destructor passes the name to free(). A null name stays null here and is
  // filled in by SetCurrentHandles.
  if (lpszAppName) m_pszAppName = strdup(lpszAppName);
  // The application object is the main thread's thread object.
  AFX_MODULE_STATE* pModuleState = AfxGetModuleState();
  AfxGetCurrentModuleThreadState()->m_pThread = this;
  m_hThread = nullptr;  // the main thread is not ours to close
  m_nThreadID = ::GetCurrentThreadId();
  pModuleState->m_pAppObject = this;
  m_nCmdShow = -1;
}

CWinApp::~CWinApp() {
  // The templates go first, while the callback can still use the application's members and its
  // template list.
  if (auto pfn = platform::GetAfxDocLink().pfnDeleteTemplates) pfn(this);
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  AFX_MODULE_STATE* pModuleState = AfxGetModuleState();
  // The module state shares this pointer rather than owning a copy, so it is cleared before the
  // string is freed. The comparison leaves a name set by someone else alone.
  if (pModuleState->m_lpszAppName == m_pszAppName) pModuleState->m_lpszAppName = nullptr;
  if (pModuleState->m_pAppObject == this) pModuleState->m_pAppObject = nullptr;
  // These strings go to free(), so a replacement assigned by the program must come from strdup or
  // malloc, not from a literal or new.
  free(const_cast<char*>(m_pszAppName));
  free(const_cast<char*>(m_pszExeName));
  free(const_cast<char*>(m_pszHelpFilePath));
  free(const_cast<char*>(m_pszProfileName));
  free(const_cast<char*>(m_pszRegistryKey));
  m_pszAppName = m_pszExeName = m_pszHelpFilePath = m_pszProfileName = m_pszRegistryKey = nullptr;
  if (m_hDevMode) ::GlobalFree(m_hDevMode);
  if (m_hDevNames) ::GlobalFree(m_hDevNames);
  m_hDevMode = m_hDevNames = nullptr;
  m_bAutoDelete = FALSE;
}

// Derives the program's names from the executable's path and fills in only what is still null, so
// values set earlier win. For C:\apps\edit.exe the executable name is "edit", the help file
// C:\apps\edit.HLP and the profile edit.INI.
void CWinApp::SetCurrentHandles() {
  AFX_MODULE_STATE* pModuleState = AfxGetModuleState();
  if (!m_hInstance) m_hInstance = AfxGetInstanceHandle();
  char szBuff[MAX_PATH + 8] = {};
  DWORD dwLen = ::GetModuleFileNameA(m_hInstance, szBuff, MAX_PATH);
  // A return of MAX_PATH or more means the path was cut off; a fixed name is used rather than a
  // partial one.
  if (dwLen == 0 || dwLen >= MAX_PATH) strcpy(szBuff, "app");
  // The executable's name without folder and extension.
  char* pszName = szBuff;
  for (char* p = szBuff; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') pszName = p + 1;
  // Searching from the file name on keeps a dot in a folder name from being taken for the
  // extension. Without an extension the pointer rests on the terminator, so the lengths below
  // still hold.
  char* lpszExt = strrchr(pszName, '.');
  if (!lpszExt) lpszExt = pszName + strlen(pszName);
  char szExeName[MAX_PATH + 8];
  snprintf(szExeName, sizeof szExeName, "%.*s", (int)(lpszExt - pszName), pszName);

  if (!m_pszExeName) m_pszExeName = strdup(szExeName);
  if (!m_pszAppName) {
    char szTitle[256];
    // The title resource is preferred, and the executable's name, set just above, is the fallback.
    if (::LoadStringA(AfxGetResourceHandle(), AFX_IDS_APP_TITLE, szTitle, (int)sizeof szTitle) > 0)
      m_pszAppName = strdup(szTitle);
    else
      m_pszAppName = strdup(m_pszExeName);
  }
  pModuleState->m_lpszAppName = m_pszAppName;
  if (!m_pszHelpFilePath) {
    char szHelp[MAX_PATH + 8];
    snprintf(szHelp, sizeof szHelp, "%.*s.HLP", (int)(lpszExt - szBuff), szBuff);
    m_pszHelpFilePath = strdup(szHelp);
  }
  if (!m_pszProfileName) {
    char szIni[MAX_PATH + 8];
    // The name is cut to 250 characters so that ".INI" always fits in the buffer.
    snprintf(szIni, sizeof szIni, "%.250s.INI", szExeName);
    m_pszProfileName = strdup(szIni);
  }
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  // After a normal run the last message pumped is WM_QUIT, whose wParam is the code given to
  // AfxPostQuitMessage.
  return (int)AfxGetCurrentThreadState()->m_msgPumped.wParam;
}

int CWinApp::Run() {
  // A program without a main window that was not started by OLE ends at once.
  if (!m_pMainWnd && AfxOleGetUserCtrl()) AfxPostQuitMessage(0);
  return CWinThread::Run();
}

// The base class does its idle work for counts up to 1, and its answer is dropped. Count 0 returns
// TRUE to ask for another call, count 1 returns FALSE, and idling then stops until new messages
// arrive.
BOOL CWinApp::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    CWinThread::OnIdle(lCount);
  } else if (lCount == 1) {
    CWinThread::OnIdle(lCount);
  }
  return lCount < 1;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) { return CWinThread::PreTranslateMessage(pMsg); }
BOOL CWinApp::ProcessMessageFilter(int code, LPMSG lpMsg) { return CWinThread::ProcessMessageFilter(code, lpMsg); }
LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG* pMsg) {
  return CWinThread::ProcessWndProcException(e, pMsg);
}

// ---- Resources ----

HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const {
  // The module is looked up by the group type, since a cursor's name belongs to its group resource
  // and not to the single images.
  return ::LoadCursorA(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCE(nIDResource)); }
HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const { return ::LoadCursorA(nullptr, lpszCursorName); }
HCURSOR CWinApp::LoadOEMCursor(UINT nIDCursor) const { return ::LoadCursorA(nullptr, MAKEINTRESOURCE(nIDCursor)); }
HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const {
  return ::LoadIconA(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}
HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCE(nIDResource)); }
HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIconA(nullptr, lpszIconName); }
HICON CWinApp::LoadOEMIcon(UINT nIDIcon) const { return ::LoadIconA(nullptr, MAKEINTRESOURCE(nIDIcon)); }

// ---- Documents (through the documents part's link) ----

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  // Only the pointer is stored, with no check for duplicates. The destructor hands the templates
  // to the link's pfnDeleteTemplates.
  if (pTemplate) m_templateList.AddTail(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
  auto pfn = platform::GetAfxDocLink().pfnOpenDocumentFile;
  // Null also stands for failure: OnOpenRecentFile drops the entry from the recent list when it
  // gets null.
  return pfn ? pfn(this, lpszFileName) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName) {
  if (m_pRecentFileList) m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::SaveAllModified() {
  auto pfn = platform::GetAfxDocLink().pfnSaveAllModified;
  // Without a documents link nothing can be unsaved, so the answer lets the caller go on.
  return pfn ? pfn(this) : TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  if (auto pfn = platform::GetAfxDocLink().pfnCloseAllDocuments) pfn(this, bEndSession);
}

int CWinApp::GetOpenDocumentCount() {
  auto pfn = platform::GetAfxDocLink().pfnGetOpenDocumentCount;
  return pfn ? pfn(this) : 0;
}

void CWinApp::OnFileNew() {
  if (auto pfn = platform::GetAfxDocLink().pfnFileNew) pfn(this);
}

void CWinApp::OnFileOpen() {
  if (auto pfn = platform::GetAfxDocLink().pfnFileOpen) pfn(this);
}

void CWinApp::OnFilePrintSetup() {}

void CWinApp::OnAppExit() {
  // The same as closing the main window.
  if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
  if (!m_pRecentFileList)
    pCmdUI->Enable(FALSE);
  else
    m_pRecentFileList->UpdateMenu(pCmdUI);
}

// Maps the command id to a slot, ID_FILE_MRU_FILE1 being slot 0. FALSE means not handled here; an
// empty slot counts as handled, and a file that does not open is removed from the list.
BOOL CWinApp::OnOpenRecentFile(UINT nID) {
  if (!m_pRecentFileList) return FALSE;
  int nIndex = (int)(nID - ID_FILE_MRU_FILE1);
  if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize()) return FALSE;
  if ((*m_pRecentFileList)[nIndex].IsEmpty()) return TRUE;
  if (!OpenDocumentFile((*m_pRecentFileList)[nIndex])) m_pRecentFileList->Remove(nIndex);
  return TRUE;
}

BOOL CWinApp::Register() { return TRUE; }
BOOL CWinApp::Unregister() { return TRUE; }

// ---- Help ----

void CWinApp::WinHelp(DWORD_PTR, UINT) {
  // No help engine on this system: as a system without the help file.
}
void CWinApp::HtmlHelp(DWORD_PTR, UINT) {}

void CWinApp::OnHelp() {
  // A prompt's own context comes before the main window's help, and the value -1 means that no
  // help is shown at all.
  if (m_dwPromptContext != 0) {
    if (m_dwPromptContext != (DWORD)-1) WinHelp(m_dwPromptContext);
    return;
  }
  CWnd* pWnd = AfxGetMainWnd();
  // A nonzero answer means the window has shown help itself; otherwise the general help finder is
  // the last resort.
  if (pWnd && pWnd->m_hWnd && pWnd->SendMessage(WM_COMMANDHELP, 0, 0)) return;
  WinHelp(0, 0x000B /* HELP_FINDER */);
}
void CWinApp::OnHelpIndex() { WinHelp(0, 0x0003 /* HELP_INDEX */); }
void CWinApp::OnHelpFinder() { WinHelp(0, 0x000B /* HELP_FINDER */); }
void CWinApp::OnHelpUsing() { WinHelp(0, 0x0004 /* HELP_HELPONHELP */); }
void CWinApp::OnContextHelp() {}

void CWinApp::EnableModeless(BOOL) {
  // Only frames hosting in-place OLE objects need telling; none here.
}

// ---- Message boxes and the wait cursor ----

void CWinApp::DoWaitCursor(int nCode) {
  // Calls nest by count: begin, begin, end leaves 1 and the wait cursor stays, and a second end
  // reaches 0 and restores the old one. Code 0 leaves the count alone and sets the fitting cursor
  // again.
  m_nWaitCursorCount += nCode;
  if (m_nWaitCursorCount > 0) {
    HCURSOR hcurPrev = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    // Saved only at the outermost begin, as a nested one would save the wait cursor itself.
    if (nCode > 0 && m_nWaitCursorCount == 1) m_hcurBeforeWait = hcurPrev;
  } else {
    // Surplus ends are clamped to zero, so the next begin counts to 1 again.
    m_nWaitCursorCount = 0;
    ::SetCursor(m_hcurBeforeWait);
  }
}

namespace {
int ShowAppMessageBox(CWinApp* pApp, LPCSTR lpszPrompt, UINT nType) {
  HWND hWndTop = nullptr;
  HWND hWnd = CWnd::GetSafeOwner_(nullptr, &hWndTop);
  // The owner itself stays enabled so the focus comes back to it.
  if (hWnd != hWndTop && hWnd) ::EnableWindow(hWnd, TRUE);
  // An icon is chosen only when the caller gave none: MB_YESNO gets the question mark, MB_OK the
  // exclamation mark, and other button sets stay without one.
  if ((nType & MB_ICONMASK) == 0) {
    switch (nType & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL:
        nType |= MB_ICONEXCLAMATION;
        break;
      case MB_YESNO:
      case MB_YESNOCANCEL:
        nType |= MB_ICONQUESTION;
        break;
      default:
        break;
    }
  }
  char szAppName[MAX_PATH + 1] = {};
  LPCSTR pszAppName = pApp ? pApp->m_pszAppName : nullptr;
  if (!pszAppName) {
    ::GetModuleFileNameA(nullptr, szAppName, MAX_PATH);
    pszAppName = szAppName;
  }
  int nResult = ::MessageBoxA(hWnd, lpszPrompt, pszAppName, nType);
  // Undoes the disabling of the top window reported by GetSafeOwner_, which would otherwise stay
  // dead to input after the box closes.
  if (hWndTop) ::EnableWindow(hWndTop, TRUE);
  return nResult;
}
}  // namespace

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
  return ShowAppMessageBox(this, lpszPrompt, nType);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
  if (!lpszText) lpszText = "";
  CWinApp* pApp = AfxGetApp();
  // Going through the virtual method lets a program replace its message boxes, including those for
  // reported errors, with one override.
  if (pApp) return pApp->DoMessageBox(lpszText, nType, nIDHelp);
  return ShowAppMessageBox(nullptr, lpszText, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString string;
  string.LoadStringA(nIDPrompt);
  // A help id of -1 means that the prompt's own id serves as the help context.
  if (nIDHelp == (UINT)-1) nIDHelp = nIDPrompt;
  return AfxMessageBox(string.GetString(), nType, nIDHelp);
}

// ---- Entry ----

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
  platform::SetAfxReportErrorSink(&ReportErrorThroughMessageBox);
  AFX_MODULE_STATE* pModuleState = AfxGetModuleState();
  pModuleState->m_hProgramInstance = hInstance;
  // The resource handle must be in place before SetCurrentHandles below, which loads the title
  // string through it.
  pModuleState->m_hResources = hInstance;
  if (CWinApp* pApp = AfxGetApp()) {
    pApp->m_hInstance = hInstance;
    // The pointer is kept as it is, so the caller's text must outlive the application object.
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    pApp->SetCurrentHandles();
  }
  return TRUE;
}

void AfxWinTerm() {
  // Windows the program left behind go with it.
  CWnd::DeleteTempMap();
  if (AfxGetCurrentThreadState()->m_bOleStartedHere) AfxOleTerm(FALSE);
}

// Returns -1 when the run fails before InitInstance, otherwise what ExitInstance or Run returned.
// AfxWinTerm is called on every path out.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  int nReturnCode = -1;
  CWinThread* pThread = AfxGetThread();
  CWinApp* pApp = AfxGetApp();
  if (!pThread) pThread = pApp;
  if (!pThread || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) {
    AfxWinTerm();
    return nReturnCode;
  }
  if (pApp && !pApp->InitApplication()) {
    AfxWinTerm();
    return nReturnCode;
  }
  // A FALSE from InitInstance skips the message loop but not ExitInstance, so settings are still
  // saved and its result becomes the exit code.
  if (!pThread->InitInstance()) {
    if (pThread->m_pMainWnd) pThread->m_pMainWnd->DestroyWindow();
    nReturnCode = pThread->ExitInstance();
  } else {
    nReturnCode = pThread->Run();
  }
  AfxWinTerm();
  return nReturnCode;
}

// For the line "C:\My Apps\edit.exe" /p a.txt, with the path in quotes, the application receives
// /p a.txt. The pointer only moves forward within the process's own string.
int AfxRunMain() {
  // The command line past the program name (quoted or not) and its blanks.
  LPSTR lpCmdLine = ::GetCommandLineA();
  if (!lpCmdLine) lpCmdLine = const_cast<LPSTR>("");
  if (*lpCmdLine == '"') {
    ++lpCmdLine;
    while (*lpCmdLine && *lpCmdLine != '"') ++lpCmdLine;
    if (*lpCmdLine == '"') ++lpCmdLine;
  } else {
    while (*lpCmdLine && *lpCmdLine != ' ' && *lpCmdLine != '\t') ++lpCmdLine;
  }
  while (*lpCmdLine == ' ' || *lpCmdLine == '\t') ++lpCmdLine;
  return AfxWinMain(::GetModuleHandleA(nullptr), nullptr, lpCmdLine, SW_SHOWDEFAULT);
}

// ---- OLE ----

BOOL AfxOleInit() {
  CAfxThreadState* pState = AfxGetCurrentThreadState();
  // One start per thread is recorded, so repeated calls need only the single OleUninitialize in
  // AfxOleTerm.
  if (pState->m_bOleStartedHere) return TRUE;
  HRESULT hr = ::OleInitialize(nullptr);
  if (FAILED(hr)) return FALSE;
  pState->m_bOleStartedHere = TRUE;
  return TRUE;
}

void AfxOleTerm(BOOL bJustRevoke) {
  CAfxThreadState* pState = AfxGetCurrentThreadState();
  if (bJustRevoke || !pState->m_bOleStartedHere) return;
  ::OleUninitialize();
  // Cleared so that a second AfxOleTerm does nothing and AfxOleInit can start OLE again.
  pState->m_bOleStartedHere = FALSE;
}

void AfxEnableControlContainer() { AfxGetModuleState()->m_bControlsHosted = TRUE; }
BOOL AfxOleCanExitApp() { return TRUE; }
void AfxOleSetUserCtrl(BOOL bUserCtrl) { g_bOleUserCtrl = bUserCtrl; }
BOOL AfxOleGetUserCtrl() { return g_bOleUserCtrl; }
