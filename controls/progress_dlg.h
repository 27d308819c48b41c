// The one progress window of the long operations that run on the
// user-interface thread (list loads, sorting, points recomputation,
// statistics). Nothing runs behind it: the operation pumps one message per
// step and tests the cancel flag, which Cancel raises. While the window is
// visible its owner, the main panel, is disabled. What the operation's
// pump lets in is kept off what it holds (running_work.h); a close that
// waits for it is said in the window's text.
#pragma once

#include "controls/res/progress_ids.h"
#include "platform/afx/afx_win.h"

class dlg_runing : public CDialog {
 public:
  enum { IDD = IDD_RUNING };
  dlg_runing();

  // 1: the running operation is asked to stop, or none runs; 0: go on.
  // Showing the window clears it, hiding sets it.
  int m_nCancel = 1;
  CProgressCtrl m_progress;  // 0..100
  CStatic m_status;
  // The operation's own text, as last shown (without the close's words).
  CString m_statusGiven;
  CButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter must neither close the window nor stop the operation.
  void OnOK() override;
  // Only asks the operation to stop; the operation hides the window.
  void OnCancel() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  // Alt+F4 on the window: the operation's Cancel where it has one; where
  // it must not stop, the program's close, which waits for it and says so.
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};

// Null until the main panel creates the window.
extern dlg_runing* g_pProgressDlg;

// The main panel's side of the window's life: the first call creates it,
// hidden, owned by mainPanel; a later call (the panel was created again)
// only hands the existing window to the new panel. Null when creation failed.
dlg_runing* CreateProgressWindow(CWnd* mainPanel);
// The application's exit.
void DestroyProgressWindow();

// The steps of a long operation. Each does nothing when the window does
// not exist, so operations also run before the main panel is up.
// Shows the window with a status text (ProgressStatusText); !allowCancel
// disables Cancel for operations that must not stop halfway (hiding
// enables it again).
void ShowProgress(const char* status, bool allowCancel = true);
// What the window says for an operation's `status`: the status itself, or,
// while the program's close waits for the running work
// (RunningWork::CloseWaiting), the status without its trailing dots and
// kCloseAfterWorkWords ("正在提交短信到发送队列，完成后退出"); while a close
// asked through the work's pump waits to ask its question
// (RunningWork::CloseAsked), kQuestionAfterWorkWords instead.
CString ProgressStatusText(const char* status);
inline constexpr const char* kCloseAfterWorkWords = "，完成后退出";
inline constexpr const char* kQuestionAfterWorkWords = "，完成后询问是否退出";
// The close came to wait for the running work: the window says so (a
// hidden one once it shows).
void ShowCloseWaitsForWork();
void SetProgressPercent(int percent);
// Position for step i of n: i * 100 / (n - 1), cut toward zero; 0 for one step.
int ProgressStepPercent(int i, int n);
void SetProgressStep(int i, int n);
void HideProgress();
// True when the user asked the running operation to stop. Without a window
// nobody can ask, so false.
bool ProgressCancelled();
