// The passer of the user's thread's waits for another program's lock: the
// steps of a wait let the thread's messages through, but for the user's
// input, and the progress window says the wait.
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
  void PassStep(int stepMs, int waitedMs) override {
    // The steps' own count of the time falls behind while messages are
    // handled in them: the moments are taken from the clock.
    const Clock::time_point now = Clock::now();
    if (waitedMs == 0) m_waitBegan = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_waitBegan).count();
    if (waited < kLockWaitPumpAfterMs || m_quitSeen || !ProgressWindowOfThisThread()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
      return;
    }
    if (!m_work) Begin();
    if (!m_shown && waited >= kLockWaitShownAfterMs) Show();
    LetMessagesThrough(stepMs);
  }

  void WaitEnded() override {
    if (m_shown && ProgressWindowOfThisThread()) PutBack();
    m_shown = false;
    m_quitSeen = false;
    // Last: a close that waited for the wait alone comes now.
    m_work.reset();
  }

  // Whether the thread is letting its messages through in a wait.
  bool Waiting() const { return m_work.has_value(); }

 private:
  void Begin() {
    m_work.emplace(kWaitingForOtherProgramText);
    m_wasVisible = g_pProgressDlg->IsWindowVisible() != FALSE;
    m_textBefore = g_pProgressDlg->m_statusGiven;
  }

  // A work's window that shows already says the wait in place of its own
  // text; a hidden one shows with it, without Cancel (a wait is not
  // stopped halfway).
  void Show() {
    m_shown = true;
    dlg_runing* dlg = g_pProgressDlg;
    if (!m_wasVisible) {
      ShowProgress(kWaitingForOtherProgramText, false);
      return;
    }
    dlg->m_statusGiven = kWaitingForOtherProgramText;
    if (dlg->m_status.GetSafeHwnd()) dlg->m_status.SetWindowText(ProgressStatusText(kWaitingForOtherProgramText));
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

  Clock::time_point m_waitBegan;      // the first step of the wait
  std::optional<RunningWork> m_work;  // while the thread lets its messages through in a wait
  bool m_wasVisible = false;          // the progress window showed when the wait began
  CString m_textBefore;               // and said this
  bool m_shown = false;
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
