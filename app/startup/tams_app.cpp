#include "app/startup/tams_app.h"

#include "app/app_globals.h"
#include "app/costume_tree.h"
#include "app/db_manager.h"
#include "app/db_presence.h"
#include "app/page_globals.h"
#include "app/shown_instance.h"
#include "app/app_api.h"
#include "app/app_root.h"
#include "app/frame/compact_database.h"
#include "app/frame/help_dlg.h"
#include "app/frame/users_dlg.h"
#include "app/startup/about_dlg.h"
#include "app/startup/database_wait.h"
#include "app/startup/heap_warmup.h"
#include "app/startup/login_dlg.h"
#include "app/frame/main_frame.h"
#include "app/frame/main_panel.h"
#include "app/startup/startup_dlg.h"
#include "app/res/frame_ids.h"
#include "app/user_rights.h"
#include "cards/card_levels_dlg.h"
#include "cards/points_rate.h"
#include "contact/sms_http_client.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_send_speed_dlg.h"
#include "contact/sms_templates.h"
#include "controls/list_helpers.h"
#include "controls/progress_dlg.h"
#include "controls/running_work.h"
#include "records/column_chooser.h"
#include "records/product_catalog.h"
#include "platform/comctl/commctrl.h"
#include "platform/gdi/surface.h"
#include "platform/com/runtime.h"
#include "records/arrived_products_dlg.h"
#include "records/staff_lists.h"

CTAMSApp theApp;
CTAMSModule _Module;

// The menu's commands, which the frame's command bars route here; an item
// whose command has no handler is greyed. New document and help go to the
// class library.
BEGIN_MESSAGE_MAP(CTAMSApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
ON_COMMAND(ID_MENU_EXIT, OnMenuExit)
ON_COMMAND(ID_MENU_COMPACT_DB, OnMenuCompactDatabase)
ON_COMMAND(ID_MENU_ABOUT, OnMenuAbout)
ON_COMMAND(ID_MENU_COLUMNS, OnMenuColumns)
ON_COMMAND(ID_MENU_SMS_SPEED, OnSmsSendSpeed)
ON_COMMAND(ID_MENU_SMS_TEMPLATES, OnSmsTemplates)
ON_COMMAND(ID_MENU_SMS_QUEUE, OnSmsQueue)
ON_COMMAND(ID_MENU_USERS, OnMenuUsers)
ON_UPDATE_COMMAND_UI(ID_MENU_USERS, OnUpdateMenuUsers)
ON_COMMAND(ID_MENU_HELP_TOPICS, OnMenuHelpTopics)
ON_COMMAND(ID_MENU_HELP_QYHC, OnMenuHelpQyhc)
ON_COMMAND(ID_MENU_ARRIVED_PRODUCTS, OnMenuArrivedProducts)
ON_COMMAND(ID_MENU_CARD_LEVELS, OnMenuCardLevels)
ON_COMMAND(ID_MENU_POINTS_RATE, OnMenuPointsRate)
ON_COMMAND_EX(ID_MENU_STAFF_SHOP, OnMenuStaff)
ON_COMMAND_EX(ID_MENU_STAFF_MAKEUP, OnMenuStaff)
ON_COMMAND_EX(ID_MENU_STAFF_GOWN, OnMenuStaff)
ON_COMMAND_EX(ID_MENU_STAFF_PHOTOGRAPHER, OnMenuStaff)
ON_COMMAND_EX(ID_MENU_STAFF_PROOF, OnMenuStaff)
ON_COMMAND_EX(ID_MENU_STAFF_LAYOUT, OnMenuStaff)
ON_COMMAND_EX(ID_MENU_STAFF_RETOUCH, OnMenuStaff)
ON_COMMAND_EX(ID_MENU_STAFF_MANAGER, OnMenuStaff)
ON_COMMAND_EX(ID_MENU_STAFF_PICKUP, OnMenuStaff)
ON_COMMAND_EX(ID_MENU_STAFF_FITTING, OnMenuStaff)
ON_COMMAND(ID_MENU_PACKAGES, OnMenuPackages)
ON_COMMAND(ID_MENU_COSTUMES, OnMenuCostumes)
ON_COMMAND(ID_MENU_SOURCES, OnMenuSources)
ON_COMMAND(ID_MENU_SERVICES, OnMenuServices)
ON_COMMAND(ID_MENU_SCENIC_SPOTS, OnMenuScenicSpots)
END_MESSAGE_MAP()

// The application's name is the program's: every message box raised without
// a caption of its own shows it (the class library's and every window's
// boxes take the application's name), not the program file's name.
CTAMSApp::CTAMSApp() : CWinApp(kProductTitle) {}

void CTAMSApp::OnSmsTemplates() {
  auto* dialog = new dlg_msg_m(nullptr);
  dialog->m_bSendMode = 0;
  dialog->DoModal();
  delete dialog;
}

void CTAMSApp::OnSmsQueue() { ShowSmsQueueWindow(dlg_ShortMsgDengDai::kTabSending); }

void CTAMSApp::OnSmsSendSpeed() {
  auto* dialog = new dlg_msgsendspeedset(nullptr);
  dialog->DoModal();
  delete dialog;
  InvalidateMainPanel();
}

void CTAMSApp::OnMenuCardLevels() {
  dlg_kaleixing dialog;
  dialog.DoModal();
  InvalidateMainPanel();
}

void CTAMSApp::OnMenuPointsRate() {
  dlg_setduihuan dialog;
  dialog.DoModal();
  InvalidateMainPanel();
}


namespace {

// The class library's parser, minus the display layer's own switches
// ("--headless", "--screenshot <file>"), which name no document.
class AppCommandLineInfo : public CCommandLineInfo {
 public:
  void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override {
    if (m_bSkipNext) {
      m_bSkipNext = false;
      if (bLast) ParseLast(bLast);
      return;
    }
    if (bFlag && pszParam[0] == '-') {
      m_bSkipNext = _stricmp(pszParam, "-screenshot") == 0;
      if (bLast) ParseLast(bLast);
      return;
    }
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
  }

 private:
  bool m_bSkipNext = false;
};

}  // namespace

CString GetAppTitle() {
  CString title;
  title.Format("%sV%s", kProductTitle, g_strVersion.GetString());
  return title;
}

ServerSwitch FindServerSwitch(const char* commandLine) {
  if (!commandLine) return ServerSwitch::None;
  for (const char* p = commandLine; *p; ++p) {
    if (*p != '-' && *p != '/') continue;
    if (_stricmp(p + 1, "UnregServer") == 0) return ServerSwitch::Unregister;
    if (_stricmp(p + 1, "RegServer") == 0) return ServerSwitch::Register;
  }
  return ServerSwitch::None;
}

BOOL CTAMSApp::InitATL() {
  m_bATLInited = 1;
  _Module.Init(nullptr, m_hInstance);
  _Module.dwThreadID = GetCurrentThreadId();
  ServerSwitch sw = FindServerSwitch(m_lpCmdLine);
  if (sw == ServerSwitch::Unregister) {
    _Module.UpdateRegistryFromResource(kRegistryScriptId, FALSE);
    _Module.UnregisterServer(TRUE);
  } else if (sw == ServerSwitch::Register) {
    _Module.UpdateRegistryFromResource(kRegistryScriptId, TRUE);
    _Module.RegisterServer(TRUE);
  }
  if (sw != ServerSwitch::None) {
    m_bATLInited = 0;
    _Module.Term();
    CoUninitialize();
    return FALSE;
  }
  if (FAILED(_Module.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE))) {
    m_bATLInited = 0;
    CoUninitialize();
    return FALSE;
  }
  return TRUE;
}

BOOL CTAMSApp::InitInstance() {
  try {
    INITCOMMONCONTROLSEX icc = {8, 0xFF};
    InitCommonControlsEx(&icc);
    CWinApp::InitInstance();
    if (!AfxOleInit()) return FALSE;
    AfxEnableControlContainer();
    if (!InitATL()) return FALSE;

    switch (ClaimInstance(kInstanceMutexName, &m_hMutex)) {
      case InstanceStart::kBesideAShownProgram:
        // Another instance runs where the user sees it: say so, then bring
        // its frame back, if it has one yet.
        AfxMessageBox(kMsgAlreadyRunning, MB_OK | MB_ICONINFORMATION);
        if (HWND other = ::FindWindowA(nullptr, GetAppTitle())) {
          ::PostMessageA(other, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
          ::SetForegroundWindow(other);
          ::SetActiveWindow(other);
        }
        return FALSE;
      case InstanceStart::kAfterAnEndingProgram:
        // The last run has left the screen and stores what it held: the
        // splash shows, and its thread waits for that run's end first.
        m_bLastRunEnding = true;
        break;
      case InstanceStart::kAlone:
        break;
    }

    LoadLayeredWindowApi();
    CreateSharedFonts();
    m_pRoot = new RQ_Root;
    // The message was shown; without a main window the run ends.
    if (!m_pRoot->LoadImages()) return TRUE;
    return RunStartupDialogs() ? TRUE : FALSE;
  } catch (...) {
    return TRUE;
  }
}

bool CTAMSApp::RunStartupDialogs() {
  // The memory the main window will be made on is made ready while the
  // splash shows (see heap_warmup.h).
  StartupHeapWarmup().Take();
  INT_PTR shown = IDCANCEL;
  {
    CTAMSDlg splash(nullptr);
    shown = splash.DoModal();
  }
  // The splash ends after the initialisation thread has done its work, the
  // block's pages touched; the splash and the threads behind it are gone
  // too, joined. Only then may the heaps keep the free memory at their
  // tops: what those threads freed last (as they ended, with the splash)
  // was freed while every heap still gave back the free memory at its top,
  // which would otherwise stay with the heap of a conversion's thread,
  // megabytes of it, for the rest of the run.
  StartupHeapWarmup().GiveBack();
  if (shown != IDOK) return false;
  // The main window's backing and its largest drawing buffers are made on
  // those pages too, until they go back (OnIdle): a mapping of their own
  // would be faulted in page by page while the login waits.
  platform::SetLargeSurfacesOnHeap(true);
  m_skinManager.LoadSkin(kSkinPackage, kSkinScheme);
  // Until the main window shows, a wait for another program's lock on the
  // database (the login's, the main window's reads and writes) is said on
  // the screen, which shows nothing else meanwhile.
  DatabaseWaitNotice waitNotice;
  {
    dlg_login login(nullptr);
    if (login.DoModal() != IDOK || g_dwRights == 0) return true;
  }
  SetRegistryKey(kProfileKey);
  LoadStdProfileSettings(4);
  CSingleDocTemplate* tmpl = new CSingleDocTemplate(kDocTemplateId, RUNTIME_CLASS(TAMSDoc),
                                                    RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(TAMSView));
  if (!tmpl) return false;
  AddDocTemplate(tmpl);
  AppCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  // The new document's frame is made hidden: it shows once, maximized and
  // with its title, below. Shown as the program was started, it would be
  // laid out and drawn at that size first, and its caption again for the
  // title.
  m_nCmdShow = SW_HIDE;
  if (!ProcessShellCommand(cmdInfo) || !m_pMainWnd) return false;
  m_pMainWnd->SetWindowText(GetAppTitle());
  m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
  m_pMainWnd->UpdateWindow();
  return true;
}

// The heap's free pages go back once the start's work has ended: the
// customer page's first load (due on a timer its page set as it was made,
// before the give-back's, whose ticks therefore come after it), what the
// load leaves to do (the list's paints, the frames composed of them, the
// buffers they free on other threads) and the rest of what the main
// window's making set off. The give-back ticks every kHeapReturnTickMs and
// hands the pages back at the first tick that finds no work running and
// no message handled since the tick before (the card poll's quiet ticks
// and its own aside); at the latest at kHeapReturnTicksMax, unless a work
// runs then. Returned while that work went on, what it freed would stay
// resident in the heap for the run.
namespace {
constexpr UINT kHeapReturnTickMs = 250;
constexpr int kHeapReturnTicksMax = 20;
UINT_PTR g_heapReturnTimer = 0;
int g_heapReturnTicks = 0;
bool g_handledSinceHeapTick = false;
}  // namespace

static void CALLBACK ReturnHeapAfterStartWork(HWND, UINT, UINT_PTR id, DWORD) {
  const bool handled = g_handledSinceHeapTick;
  g_handledSinceHeapTick = false;
  if (RunningWork::Any()) return;
  if (handled && ++g_heapReturnTicks < kHeapReturnTicksMax) return;
  ::KillTimer(nullptr, id);
  g_heapReturnTimer = 0;
  StartupHeapWarmup().ReturnFree();
}

BOOL CTAMSApp::OnIdle(LONG lCount) {
  if (!m_bHeapReturned && m_pMainWnd && m_pMainWnd->GetSafeHwnd()) {
    m_bHeapReturned = true;
    platform::SetLargeSurfacesOnHeap(false);
    g_heapReturnTicks = 0;
    g_handledSinceHeapTick = true;
    g_heapReturnTimer = ::SetTimer(nullptr, 0, kHeapReturnTickMs, &ReturnHeapAfterStartWork);
    if (!g_heapReturnTimer) StartupHeapWarmup().ReturnFree();
  }
  return CWinApp::OnIdle(lCount);
}

BOOL CTAMSApp::IsIdleMessage(MSG* pMsg) {
  if (pMsg && dlg_main::IsQuietCardPoll(*pMsg)) return FALSE;
  // While the heap waits to go back, every message handled but its own
  // ticks (paints included) is the start's work going on.
  if (pMsg && g_heapReturnTimer) {
    if (!pMsg->hwnd && pMsg->message == WM_TIMER && pMsg->wParam == g_heapReturnTimer) return FALSE;
    g_handledSinceHeapTick = true;
  }
  return CWinApp::IsIdleMessage(pMsg);
}

int CTAMSApp::ExitInstance() {
  // Off the screen from here on, if the close has not said so already.
  DropShownInstanceMark();
  int code = 0;
  try {
    delete m_pRoot;
    m_pRoot = nullptr;
    FreeUser32();
    delete g_pCostumeTree;
    g_pCostumeTree = nullptr;
    delete g_pDb;
    g_pDb = nullptr;
    DropProgramPresence();
    // What was read from the database goes with it.
    g_ProductCatalog.Clear();
    FreeStaffLists(g_pStaffLists);
    g_pStaffLists = nullptr;
    FreeSqlBuffer();
    // The main panel deletes the gateway the start-up made; a run that
    // ended before the panel (a cancelled login) deletes it here.
    delete g_pSmsGateway;
    g_pSmsGateway = nullptr;
    ShutdownGdiplus();
    if (m_bATLInited) {
      _Module.RevokeClassObjects();
      _Module.Term();
      m_bATLInited = 0;
    }
    DestroyProgressWindow();
    code = CWinApp::ExitInstance();
  } catch (...) {
    code = 0;
  }
  // A request to the gateway that the close stopped waiting for ends here,
  // before the guard goes, rather than at the process's exit: nothing of
  // this run is left working when a waiting start goes on. Its rows stand
  // as the close stored them.
  SmsWorker::EndThreadsLetGo();
  // The guard goes last, once the database, the settings and every file of
  // the run are let go: a start waiting for this run's end goes on now.
  m_bLastRunEnding = false;
  if (m_hMutex) {
    ReleaseMutex(m_hMutex);
    CloseHandle(m_hMutex);
    m_hMutex = nullptr;
  }
  return code;
}

// ---- menu commands ----

void CTAMSApp::OnMenuExit() {
  if (CMainFrame* frame = ZV_Common::Singleton<CMainFrame>::Instance()) frame->OnClose();
}

void CTAMSApp::OnMenuCompactDatabase() { CompactProgramDatabase(); }

void CTAMSApp::OnMenuAbout() {
  CAboutDlg about;
  about.DoModal();
  InvalidateMainPanel();
}

void CTAMSApp::OnMenuColumns() { ChooseCustomerColumns(); }

void CTAMSApp::OnMenuUsers() {
  dlg_userm* dlg = new dlg_userm(m_pMainWnd);
  dlg->DoModal();
  delete dlg;
  InvalidateMainPanel();
}

void CTAMSApp::OnUpdateMenuUsers(CCmdUI* pCmdUI) { pCmdUI->Enable(CanManageLogins(&g_dwRights)); }

void CTAMSApp::OnMenuHelpTopics() {
  dlg_help* dlg = new dlg_help("帮助主题", "readme.htm", m_pMainWnd);
  dlg->DoModal();
  delete dlg;
  InvalidateMainPanel();
}

void CTAMSApp::OnMenuHelpQyhc() {
  dlg_help* dlg = new dlg_help("群英荟萃", "qyhc.htm", m_pMainWnd);
  dlg->DoModal();
  delete dlg;
  InvalidateMainPanel();
}

void CTAMSApp::OnMenuArrivedProducts() {
  dlg_chanpingfind* dlg = new dlg_chanpingfind(m_pMainWnd);
  dlg->DoModal();
  delete dlg;
}
