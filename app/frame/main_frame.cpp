#include "app/frame/main_frame.h"

#include <cstring>

#include "app/frame/main_panel.h"
#include "app/frame/print_info.h"
#include "app/res/frame_ids.h"
#include "app/shown_instance.h"
#include "controls/progress_dlg.h"
#include "controls/running_work.h"
#include "platform/kernel/registry.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/docking/docking_layout.h"
#include "toolkit/themes/paint_manager.h"

IMPLEMENT_DYNCREATE(CMainFrame, CKTFrameWnd)
IMPLEMENT_DYNCREATE(TAMSDoc, CDocument)
IMPLEMENT_DYNCREATE(TAMSView, CView)

BEGIN_MESSAGE_MAP(CMainFrame, CKTFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_QUERYENDSESSION()
ON_WM_ENDSESSION()
ON_WM_ENABLE()
ON_MESSAGE(kMsgCloseAfterWork, OnCloseAfterWork)
ON_COMMAND(kIdleCommand, OnIdleCommand)
ON_MESSAGE(WM_KT_TOOLBARSCONTEXTMENU, OnToolbarsContextMenu)
ON_MESSAGE(kDockingPaneNotify, OnDockingPaneNotify)
END_MESSAGE_MAP()

namespace {

// The small icon of the frame's caption and task switcher.
constexpr UINT kSmallIconId = 128;

// The menu's commands that wait while a work runs: each works on the data
// or opens a dialog that does. The exit, the help and the About box touch
// nothing a work holds.
constexpr UINT kCommandsAfterWork[] = {
    ID_MENU_USERS,         ID_MENU_COMPACT_DB,      ID_MENU_STAFF_SHOP,    ID_MENU_STAFF_MAKEUP,
    ID_MENU_STAFF_GOWN,    ID_MENU_STAFF_PHOTOGRAPHER, ID_MENU_STAFF_PROOF, ID_MENU_STAFF_LAYOUT,
    ID_MENU_STAFF_RETOUCH, ID_MENU_STAFF_MANAGER,   ID_MENU_STAFF_PICKUP,  ID_MENU_STAFF_FITTING,
    ID_MENU_PACKAGES,      ID_MENU_COSTUMES,        ID_MENU_SOURCES,       ID_MENU_SERVICES,
    ID_MENU_SCENIC_SPOTS,  ID_MENU_ARRIVED_PRODUCTS, ID_MENU_CARD_LEVELS,  ID_MENU_POINTS_RATE,
    ID_MENU_SMS_TEMPLATES, ID_MENU_SMS_SPEED,       ID_MENU_SMS_QUEUE,     ID_MENU_COLUMNS,
};

bool WaitsForWork(UINT id) {
  for (UINT command : kCommandsAfterWork)
    if (id == command) return true;
  return false;
}

// The window that minimising hides and maximising shows: the application's
// main window, which is this frame once start-up has made it.
CWnd* WindowToHide(CWnd* frame) {
  CWnd* main = AfxGetMainWnd();
  return main && main->GetSafeHwnd() ? main : frame;
}

}  // namespace

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CKTFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!InitCommandBars(RUNTIME_CLASS(CKTCommandBars))) return -1;
  CKTCommandBars* bars = GetCommandBars();
  if (!bars || !bars->SetMenu(kMenuBarTitle, kMainMenuId)) return -1;
  // The bars' chevron only where something did not fit.
  bars->GetCommandBarsOptions()->ShowExpandButtonAlways = FALSE;
  CKTPaintManager::SetTheme(ktThemeOffice2003);
  bars->HideCommands(kHiddenPrintCommands, static_cast<int>(sizeof kHiddenPrintCommands / sizeof(UINT)));
  m_paneManager.InstallDockingPanes(this, TRUE);
  HICON icon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCE(kSmallIconId));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  return 0;
}

void CMainFrame::OnClose() {
  if (m_bClosing || m_bAsking || RunningWork::CloseWaiting()) return;
  if (RunningWork::InPump()) {
    AskAfterWork();
    return;
  }
  m_bAsking = true;
  const bool agreed = MessageBox(kExitQuestion, kExitCaption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
  m_bAsking = false;
  if (!agreed) return;
  // The question came through a running work's pump, or a dialog of it:
  // what it holds stays until it ends.
  if (RunningWork::Any()) {
    WaitForWorkThenClose();
    return;
  }
  CloseAgreed();
}

// The close, after the user's OK: the window's state is read while it
// still shows, then the program leaves the screen, and only then comes what
// waits for the disk (the registry's one write, the print layout's file)
// and for the SMS queue's writer (the queue window's end, as the windows
// go), so that the user never looks at a window that no longer answers.
void CMainFrame::CloseAgreed() {
  m_bClosing = true;
  RunningWork::SetCloseAsked(false);
  platform::RegistryWriteBatch settings;
  SaveWindowState();
  LeaveTheScreen();
  settings.End();
  ReadWritePrintInfo(true);
  const HWND frame = m_hWnd;
  CKTFrameWnd::OnClose();
  // The class library may keep the program after all (another program
  // still uses its objects): it shows the frame again, and the tray icon
  // comes back with it. Otherwise this object is gone by now.
  if (::IsWindow(frame) && ::IsWindowVisible(frame)) {
    m_bClosing = false;
    TakeShownInstanceMark();
    if (dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr()) panel->AddTrayIcon();
  }
}

void CMainFrame::AskAfterWork() {
  // Asked again meanwhile: the window says it already.
  if (RunningWork::CloseAsked()) return;
  RunningWork::SetCloseAsked(true);
  ShowCloseWaitsForWork();
  const HWND frame = m_hWnd;
  RunningWork::AfterWork(nullptr, [frame] {
    RunningWork::SetCloseAsked(false);
    if (::IsWindow(frame)) ::PostMessageA(frame, WM_CLOSE, 0, 0);
  });
}

void CMainFrame::WaitForWorkThenClose() {
  RunningWork::SetCloseWaiting(m_hWnd, kMsgCloseAfterWork);
  ShowCloseWaitsForWork();
  SayCloseWaitsForDialog();
}

namespace {

// The uppermost of this thread's shown, enabled windows that the frame
// owns (through its owners), the progress window left aside: the dialog
// that a modal loop runs.
struct DialogSearch {
  HWND frame;
  HWND progress;
  HWND found = nullptr;
};

BOOL CALLBACK FindOpenDialog(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<DialogSearch*>(lParam);
  if (hwnd == search->frame || hwnd == search->progress || !::IsWindowVisible(hwnd) || !::IsWindowEnabled(hwnd))
    return TRUE;
  for (HWND owner = ::GetWindow(hwnd, GW_OWNER); owner; owner = ::GetWindow(owner, GW_OWNER))
    if (owner == search->frame) {
      search->found = hwnd;
      return FALSE;
    }
  return TRUE;
}

}  // namespace

void CMainFrame::SayCloseWaitsForDialog() {
  // The progress window says it, and a pump's work goes on by itself.
  if (RunningWork::InPump() || (g_pProgressDlg && ::IsWindow(g_pProgressDlg->m_hWnd) &&
                                g_pProgressDlg->IsWindowVisible()))
    return;
  DialogSearch search{m_hWnd, g_pProgressDlg ? g_pProgressDlg->GetSafeHwnd() : nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), &FindOpenDialog, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return;
  char caption[256] = {};
  ::GetWindowTextA(search.found, caption, sizeof caption);
  if (!std::strstr(caption, kCloseWaitsForDialogWords)) {
    CString said;
    said.Format("%s%s", caption, kCloseWaitsForDialogWords);
    ::SetWindowTextA(search.found, said.GetString());
  }
  ::SetForegroundWindow(search.found);
}

LRESULT CMainFrame::OnCloseAfterWork(WPARAM, LPARAM) {
  if (m_bClosing || !RunningWork::CloseWaiting()) return 0;
  // The work's end, or the dialog's, brings the close back.
  if (RunningWork::Any() || !IsWindowEnabled()) return 0;
  RunningWork::ClearCloseWaiting();
  CloseAgreed();
  return 0;
}

void CMainFrame::OnEnable(BOOL bEnable) {
  CKTFrameWnd::OnEnable(bEnable);
  if (bEnable && RunningWork::CloseWaiting()) PostMessage(kMsgCloseAfterWork);
}

BOOL CMainFrame::OnQueryEndSession() {
  if (RunningWork::Any()) return TRUE;
  return CKTFrameWnd::OnQueryEndSession();
}

void CMainFrame::OnEndSession(BOOL bEnding) {
  // Closing the documents now would take the frame away under the work.
  if (bEnding && (RunningWork::Any() || RunningWork::CloseWaiting())) {
    if (!RunningWork::CloseWaiting()) WaitForWorkThenClose();
    return;
  }
  CKTFrameWnd::OnEndSession(bEnding);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Greyed, a command that comes all the same (a key, a message) is
  // dropped by the class library before it runs.
  if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra && !pHandlerInfo && RunningWork::Any() &&
      WaitsForWork(nID)) {
    static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
    return TRUE;
  }
  return CKTFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFrame::SaveWindowState() {
  SaveCommandBars(kCommandBarsProfile);
  if (m_paneManager.GetSite()) {
    CKTDockingPaneLayout* layout = m_paneManager.CreateLayout();
    m_paneManager.GetLayout(layout);
    layout->Save(kPaneLayoutName);
    layout->InternalRelease();
  }
}

void CMainFrame::LeaveTheScreen() {
  ShowOwnedPopups(FALSE);
  ShowWindow(SW_HIDE);
  if (dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr()) panel->RemoveTrayIcon();
  // Out of sight for good: a start from now on waits for this program's
  // end instead of saying that it runs.
  DropShownInstanceMark();
}

BOOL CMainFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Closing, the frame stays out of sight whoever asks it back (the tray,
  // a second start).
  if (m_bClosing && message == WM_SYSCOMMAND && (wParam == SC_MAXIMIZE || wParam == SC_RESTORE)) {
    if (pResult) *pResult = 0;
    return TRUE;
  }
  if (message == WM_SYSCOMMAND && wParam == SC_MINIMIZE) {
    WindowToHide(this)->ShowWindow(SW_HIDE);
    ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  if (message == WM_SYSCOMMAND && wParam == SC_MAXIMIZE) {
    ModifyStyleEx(WS_EX_TOOLWINDOW, 0);
    WindowToHide(this)->ShowWindow(SW_SHOW);
  }
  return CKTFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CKTFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.style = kMainFrameStyle;
  return TRUE;
}

void CMainFrame::OnUpdateFrameTitle(BOOL) {}

void CMainFrame::OnIdleCommand() {}

LRESULT CMainFrame::OnToolbarsContextMenu(WPARAM, LPARAM lParam) {
  auto* popup = reinterpret_cast<CKTPopupBar*>(lParam);
  if (!popup) return 0;
  for (int i = popup->GetControlCount() - 1; i >= 0; --i) {
    CKTControl* control = popup->GetControl(i);
    if (control && control->GetID() == static_cast<int>(kIdleCommand)) popup->GetControls()->Remove(control);
  }
  return 0;
}

LRESULT CMainFrame::OnDockingPaneNotify(WPARAM, LPARAM) { return 0; }

// Printing and its preview go to the class library, whose handlers do
// nothing; the command bars hide both commands.
BEGIN_MESSAGE_MAP(TAMSView, CView)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_WM_SIZE()
END_MESSAGE_MAP()

TAMSView::~TAMSView() {
  delete m_pPanel;
  m_pPanel = nullptr;
}

BOOL TAMSView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CView::PreCreateWindow(cs)) return FALSE;
  cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

BOOL TAMSView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  if (!CView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext)) return FALSE;
  if (!m_pPanel) {
    m_pPanel = new dlg_main(this);
    m_pPanel->Create(dlg_main::IDD, this);
    m_pPanel->ShowWindow(SW_SHOW);
  }
  return TRUE;
}

void TAMSView::OnDraw(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
}

void TAMSView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  if (m_pPanel && m_pPanel->GetSafeHwnd()) m_pPanel->MoveWindow(0, 0, cx, cy, TRUE);
}
