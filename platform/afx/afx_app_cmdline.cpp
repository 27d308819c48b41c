// The command line: each argument after the program name goes through
// CCommandLineInfo::ParseParam; ProcessShellCommand carries out what it
// asked for.
#include "platform/afx/afx_app.h"
#include "platform/kernel/cmdline.h"

// Starts as FileNew, which is also the result when there are no arguments, because ParseParam then
// never runs.
CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE),
      m_bRunEmbedded(FALSE),
      m_bRunAutomated(FALSE),
      m_bRegisterPerUser(FALSE),
      m_nShellCommand(FileNew) {}

CCommandLineInfo::~CCommandLineInfo() = default;

// ParseLast comes after the argument is stored, so a file name in last place still counts in its
// decision.
void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
  if (bFlag)
    ParseParamFlag(pszParam);
  else
    ParseParamNotFlag(pszParam);
  ParseLast(bLast);
}

// Whole strings are compared, so "p" does not catch "pt". An unknown switch changes nothing,
// though ParseParam still runs ParseLast after it.
void CCommandLineInfo::ParseParamFlag(const char* pszParam) {
  // The shell's verbs are case-sensitive, the OLE switches are not.
  if (strcmp(pszParam, "pt") == 0) {
    m_nShellCommand = FilePrintTo;
  } else if (strcmp(pszParam, "p") == 0) {
    m_nShellCommand = FilePrint;
  } else if (lstrcmpiA(pszParam, "Register") == 0 || lstrcmpiA(pszParam, "Regserver") == 0) {
    m_nShellCommand = AppRegister;
  } else if (lstrcmpiA(pszParam, "RegisterPerUser") == 0 || lstrcmpiA(pszParam, "RegserverPerUser") == 0) {
    m_nShellCommand = AppRegister;
    m_bRegisterPerUser = TRUE;
  } else if (lstrcmpiA(pszParam, "Unregister") == 0 || lstrcmpiA(pszParam, "Unregserver") == 0) {
    m_nShellCommand = AppUnregister;
  } else if (lstrcmpiA(pszParam, "UnregisterPerUser") == 0 || lstrcmpiA(pszParam, "UnregserverPerUser") == 0) {
    m_nShellCommand = AppUnregister;
    m_bRegisterPerUser = TRUE;
  } else if (strcmp(pszParam, "dde") == 0) {
    // Clearing user control keeps CWinApp::Run from quitting at once when there is no main window.
    AfxOleSetUserCtrl(FALSE);
    m_nShellCommand = FileDDE;
  } else if (lstrcmpiA(pszParam, "Embedding") == 0) {
    AfxOleSetUserCtrl(FALSE);
    m_bRunEmbedded = TRUE;
    m_bShowSplash = FALSE;
  } else if (lstrcmpiA(pszParam, "Automation") == 0) {
    AfxOleSetUserCtrl(FALSE);
    m_bRunAutomated = TRUE;
    m_bShowSplash = FALSE;
  }
}

// Plain arguments fill the first empty field in the order file, printer, driver, port. The last
// three need FilePrintTo to be set already, so /pt must stand before the printer's name; surplus
// arguments are dropped.
void CCommandLineInfo::ParseParamNotFlag(const char* pszParam) {
  if (m_strFileName.IsEmpty())
    m_strFileName = pszParam;
  else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
    m_strPrinterName = pszParam;
  else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
    m_strDriverName = pszParam;
  else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
    m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast) {
  if (bLast) {
    // Only the untouched default changes: "a.txt" alone becomes FileOpen, while "/p a.txt" remains
    // FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
  }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  // For "/p a.txt" the calls are ("p", TRUE, FALSE) and ("a.txt", FALSE, TRUE). One leading sign
  // is removed, so "--x" arrives as "-x".
  for (int i = 1; i < __argc; i++) {
    const char* pszParam = __argv[i];
    BOOL bFlag = FALSE;
    BOOL bLast = (i + 1) == __argc;
    if (pszParam[0] == '-' || pszParam[0] == '/') {
      bFlag = TRUE;
      ++pszParam;
    }
    rCmdInfo.ParseParam(pszParam, bFlag, bLast);
  }
}

// TRUE tells the caller to go on into the message loop. Printing and registering give FALSE even
// when they succeed, since the program's work is then done.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  BOOL bResult = TRUE;
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // Routed as a command first, so that a program's own handler for ID_FILE_NEW runs; OnFileNew
      // is called only when nobody took it.
      if (!AfxGetApp()->OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr)) OnFileNew();
      if (!m_pMainWnd) bResult = FALSE;
      break;
    case CCommandLineInfo::FileOpen:
      if (!OpenDocumentFile(rCmdInfo.m_strFileName)) bResult = FALSE;
      break;
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FilePrint:
      // Print and quit: the document opens hidden and the run ends.
      m_nCmdShow = SW_HIDE;
      // The hidden show state is set before this call because the main window may be created while
      // the document opens.
      if (OpenDocumentFile(rCmdInfo.m_strFileName) && m_pMainWnd)
        m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
      bResult = FALSE;
      break;
    case CCommandLineInfo::FileDDE:
      m_nCmdShow = SW_HIDE;
      break;
    case CCommandLineInfo::AppRegister:
      Register();
      bResult = FALSE;
      break;
    case CCommandLineInfo::AppUnregister:
      Unregister();
      bResult = FALSE;
      break;
    case CCommandLineInfo::RestartByRestartManager:
    case CCommandLineInfo::FileNothing:
      break;
  }
  return bResult;
}
