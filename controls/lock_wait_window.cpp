// The passer of the user's thread's waits (for another program's lock,
// for the disk): the steps of a wait let the thread's messages through,
// but for the user's input, and the progress window says the wait.
#include "controls/lock_wait_window.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "controls/progress_dlg.h"
#include "controls/running_work.h"
#include "platform/afx/afx_win.h"
#include "platform/data/database.h"

namespace {

// The longest the thread sleeps between two looks at its messages while it
// waits: a paint asked meanwhile is made within it.
constexpr int kLockWaitLookEveryMs = 5;

// Whether the progress window exists and belongs to the calling thread.
bool ProgressWindowOfThisThread() {
  if (!g_pProgressDlg) return false;
  HWND dlg = g_pProgressDlg->GetSafeHwnd();
  return dlg && ::IsWindow(dlg) && ::GetWindowThreadProcessId(dlg, nullptr) == ::GetCurrentThreadId();
}

class LockWaitWindow final : public platform::data::LockWaitPasser {
  using Clock = std::chrono::steady_clock;

 public:
  void PassStep(int stepMs, int waitedMs, WaitFor what) override {
    // The steps' own count of the time falls behind while messages are
    // handled in them: the moments are taken from the clock.
    const Clock::time_point now = Clock::now();
    if (!m_inWait) {
      m_inWait = true;
      m_waitBegan = now - std::chrono::milliseconds(waitedMs);
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_waitBegan).count();
    if (waited < kLockWaitPumpAfterMs || m_quitSeen || !ProgressWindowOfThisThread()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
      return;
    }
    if (!m_work) Begin(what);
    if (waited >= kLockWaitShownAfterMs) Say(what);
    m_inStep = true;
    LetMessagesThrough(stepMs);
    m_inStep = false;
  }

  void WaitEnded(bool transactionGoesOn) override {
    m_inWait = false;
    m_quitSeen = false;
    if (transactionGoesOn) {
      // The other program is done; the window stays for the rest of the
      // transaction, saying the program's own work.
      if (m_said == WaitFor::kOtherProgramsLock && ProgressWindowOfThisThread()) Say(WaitFor::kDisk);
    } else {
      if (m_said && ProgressWindowOfThisThread()) PutBack();
      m_said.reset();
    }
    // Last: a close that waited for the wait alone comes now.
    m_work.reset();
  }

  // Whether the thread is letting its messages through in a step.
  bool Waiting() const { return m_inStep; }

 private:
  void Begin(WaitFor what) {
    m_work.emplace(what == WaitFor::kDisk ? kWaitingForDiskText : kWaitingForOtherProgramText);
    // What the window was is kept while it says a wait (through a
    // transaction, a later wait of it says it as well).
    if (m_said) return;
    m_wasVisible = g_pProgressDlg->IsWindowVisible() != FALSE;
    m_textBefore = g_pProgressDlg->m_statusGiven;
  }

  // The window says what the thread waits for: a work's window that shows
  // already says the wait for another program in place of its own text,
  // and its own text for the disk; a hidden one shows, without Cancel (a
  // wait is not stopped halfway).
  void Say(WaitFor what) {
    const char* text = what == WaitFor::kOtherProgramsLock ? kWaitingForOtherProgramText
                       : m_wasVisible                       ? m_textBefore.GetString()
                                                            : kWaitingForDiskText;
    if (m_said == what) return;
    if (m_wasVisible && what == WaitFor::kDisk && !m_said) return;
    m_said = what;
    dlg_runing* dlg = g_pProgressDlg;
    if (!m_wasVisible && !dlg->IsWindowVisible()) {
      ShowProgress(text, false);
      return;
    }
    dlg->m_statusGiven = text;
    if (dlg->m_status.GetSafeHwnd()) dlg->m_status.SetWindowText(ProgressStatusText(text));
  }

  void PutBack() {
    dlg_runing* dlg = g_pProgressDlg;
    if (!m_wasVisible) {
      HideProgress();
      return;
    }
    dlg->m_statusGiven = m_textBefore;
    if (dlg->m_status.GetSafeHwnd()) dlg->m_status.SetWindowText(ProgressStatusText(m_textBefore));
  }

  // For `ms`, dispatches every message that comes but the user's input. A
  // quit ends the letting through for the rest of the wait; it is left to
  // the loop outside.
  void LetMessagesThrough(int ms) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
    RunningWork::Pumping pumping;
    for (;;) {
      MSG msg;
      const bool took = !m_quitSeen && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | kAllButInput);
      if (took && msg.message == WM_QUIT) {
        m_quitSeen = true;
        ::PostQuitMessage(static_cast<int>(msg.wParam));
      } else if (took) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
      }
      // Messages that keep coming (a message that posts itself again)
      // end the step on time all the same.
      const Clock::time_point now = Clock::now();
      if (now >= until) return;
      if (!took)
        std::this_thread::sleep_for(
            std::min<Clock::duration>(until - now, std::chrono::milliseconds(kLockWaitLookEveryMs)));
    }
  }

  static constexpr UINT kAllButInput = PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE;

  bool m_inWait = false;              // a step of the wait was passed since its end was told
  Clock::time_point m_waitBegan;      // the moment the wait began
  std::optional<RunningWork> m_work;  // from the wait's first message let through to its end
  bool m_inStep = false;
  // What the window was when the first wait it says began: it showed,
  // saying this.
  bool m_wasVisible = false;
  CString m_textBefore;
  std::optional<WaitFor> m_said;  // what the window says for the waits now, if anything
  bool m_quitSeen = false;
};

LockWaitWindow& ThisThreadsLockWaitWindow() {
  thread_local LockWaitWindow window;
  return window;
}

}  // namespace

void ShowLockWaitsOfThisThread() { platform::data::SetLockWaitPasser(&ThisThreadsLockWaitWindow()); }

void StopShowingLockWaits() {
  LockWaitWindow* mine = &ThisThreadsLockWaitWindow();
  platform::data::LockWaitPasser* previous = platform::data::SetLockWaitPasser(nullptr);
  if (previous != mine) platform::data::SetLockWaitPasser(previous);
}

bool LockWaitHoldsInput() { return ThisThreadsLockWaitWindow().Waiting(); }
