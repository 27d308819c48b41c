// The progress window: its flag follows its visibility, and its owner is
// disabled for as long as it shows.
#include "controls/progress_dlg.h"

#include <cstdint>

#include "controls/list_helpers.h"
#include "controls/lock_wait_window.h"
#include "controls/running_work.h"

dlg_runing* g_pProgressDlg = nullptr;

BEGIN_MESSAGE_MAP(dlg_runing, CDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

namespace {

// The main panel is the window's owner; it may be gone before the window.
CWnd* OwnerOf(const CWnd* wnd) {
  HWND owner = ::GetWindow(wnd->GetSafeHwnd(), GW_OWNER);
  return owner && ::IsWindow(owner) ? CWnd::FromHandle(owner) : nullptr;
}

bool Usable(const dlg_runing* dlg) { return dlg && ::IsWindow(dlg->GetSafeHwnd()); }

}  // namespace

dlg_runing::dlg_runing() : CDialog(IDD, nullptr) {}

void dlg_runing::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_RUNING_PROGRESS, m_progress);
  DDX_Control(pDX, IDC_RUNING_STATUS, m_status);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

BOOL dlg_runing::OnInitDialog() {
  CDialog::OnInitDialog();
  m_progress.SetRange(0, 100);
  return TRUE;
}

void dlg_runing::OnOK() {}

void dlg_runing::OnCancel() { m_nCancel = 1; }

void dlg_runing::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  CWnd* panel = OwnerOf(this);
  if (bShow) {
    if (panel) CenterWindow(panel);
    // Let the window paint before the operation takes the thread.
    for (int i = 0; i < 10; ++i) PeekAndPump();
    m_nCancel = 0;
    // The pumping above may have closed the panel.
    panel = OwnerOf(this);
    if (panel) {
      panel->EnableWindow(FALSE);
      panel->Invalidate(FALSE);
    }
  } else {
    m_nCancel = 1;
    if (m_btnCancel.GetSafeHwnd()) m_btnCancel.EnableWindow(TRUE);
    if (panel) panel->EnableWindow(TRUE);
  }
}

void dlg_runing::OnSysCommand(UINT nID, LPARAM lParam) {
  const bool cancellable = !m_btnCancel.GetSafeHwnd() || m_btnCancel.IsWindowEnabled();
  if ((nID & 0xFFF0) != SC_CLOSE || cancellable) {
    CDialog::OnSysCommand(nID, lParam);
    return;
  }
  CWnd* main = AfxGetMainWnd();
  if (main && main->GetSafeHwnd() && main->GetSafeHwnd() != m_hWnd) main->PostMessage(WM_CLOSE);
}

dlg_runing* CreateProgressWindow(CWnd* mainPanel) {
  // The thread that owns the window says its waits for another program in it.
  ShowLockWaitsOfThisThread();
  if (g_pProgressDlg) {
    if (Usable(g_pProgressDlg)) {
      // A popup's "parent" is its owner.
      ::SetWindowLongPtrA(g_pProgressDlg->m_hWnd, GWLP_HWNDPARENT,
                          reinterpret_cast<LONG_PTR>(mainPanel ? mainPanel->GetSafeHwnd() : nullptr));
      return g_pProgressDlg;
    }
    // The old panel took the window with it: make a new one.
    delete g_pProgressDlg;
    g_pProgressDlg = nullptr;
  }
  auto* dlg = new dlg_runing;
  if (!dlg->Create(dlg_runing::IDD, mainPanel)) {
    delete dlg;
    return nullptr;
  }
  dlg->ShowWindow(SW_HIDE);
  g_pProgressDlg = dlg;
  return dlg;
}

void DestroyProgressWindow() {
  StopShowingLockWaits();
  if (!g_pProgressDlg) return;
  if (::IsWindow(g_pProgressDlg->GetSafeHwnd())) g_pProgressDlg->DestroyWindow();
  delete g_pProgressDlg;
  g_pProgressDlg = nullptr;
}

void ShowProgress(const char* status, bool allowCancel) {
  if (!Usable(g_pProgressDlg)) return;
  dlg_runing* dlg = g_pProgressDlg;
  // Text and button first, so the window paints them while it shows.
  dlg->m_statusGiven = status ? status : "";
  if (dlg->m_status.GetSafeHwnd()) dlg->m_status.SetWindowText(ProgressStatusText(status));
  if (!allowCancel && dlg->m_btnCancel.GetSafeHwnd()) dlg->m_btnCancel.EnableWindow(FALSE);
  dlg->ShowWindow(SW_SHOW);
}

CString ProgressStatusText(const char* status) {
  if (RunningWork::CloseWaiting()) return RunningWork::WithoutTrailingDots(status) + kCloseAfterWorkWords;
  if (RunningWork::CloseAsked()) return RunningWork::WithoutTrailingDots(status) + kQuestionAfterWorkWords;
  return status ? status : "";
}

void ShowCloseWaitsForWork() {
  // Also while the window is being shown (its first messages let the
  // close in): it shows the words from then on.
  if (!Usable(g_pProgressDlg)) return;
  dlg_runing* dlg = g_pProgressDlg;
  if (dlg->m_status.GetSafeHwnd()) dlg->m_status.SetWindowText(ProgressStatusText(dlg->m_statusGiven));
}

void SetProgressPercent(int percent) {
  if (!Usable(g_pProgressDlg) || !g_pProgressDlg->m_progress.GetSafeHwnd()) return;
  g_pProgressDlg->m_progress.SetPos(percent);
}

int ProgressStepPercent(int i, int n) {
  return n > 1 ? static_cast<int>(static_cast<double>(i) / (n - 1) * 100.0) : 0;
}

void SetProgressStep(int i, int n) { SetProgressPercent(ProgressStepPercent(i, n)); }

void HideProgress() {
  if (!Usable(g_pProgressDlg)) return;
  g_pProgressDlg->ShowWindow(SW_HIDE);
}

bool ProgressCancelled() { return Usable(g_pProgressDlg) && g_pProgressDlg->m_nCancel != 0; }
