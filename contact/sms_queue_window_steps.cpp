// The one place where the window's work is put off: every piece of it that
// does not run at once (the send tick, a list's next page, a batch's or a
// result's next part, the worker's results, a row another window stored,
// a box telling an outcome) is a step in one queue, and GoOn runs the
// first of them after one of the window's handlers, while nothing holds
// it:
// - a job of the writer under way: the step's reads would wait for its
//   commit on the user's time; the job's message brings the window back;
// - recipients' rows being stored (EnqueueMessages): the window's own
//   connection would read rows that may still be undone, and the writer
//   would wait for the store's lock; the store's end brings it back;
// - a nested message loop inside one of the window's handlers (a menu, a
//   question, a box a step shows): a command acts on the rows as the
//   user saw them, and one step never runs inside another; the handler's
//   end brings it back;
// - the user's input waiting: it goes first, and the step timer, whose
//   message comes after input, brings the window back.
// A step a message (kMsgSmsGoOn, or the send timer's, whose tick goes
// before the steps waiting; one a nested loop lets in does nothing), so
// that the user's input and the other windows' work go on between the
// steps of long work. The follow-ups of the writer's jobs run first, on
// the writer's message, in the order the jobs ended; a box they want shown
// is a step of its own, so that it shows after them.
#include <algorithm>

#include "app/frame/main_panel.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_queue_window_internal.h"

using namespace sms_queue;

LRESULT dlg_ShortMsgDengDai::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  ++m_nHandlers;
  const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
  // What a nested loop of the handler held goes on once it has ended.
  if (--m_nHandlers == 0 && m_bHeldByHandler) {
    m_bHeldByHandler = false;
    Wake();
  }
  return result;
}

void dlg_ShortMsgDengDai::Queue(Step step) {
  if (std::find(m_steps.begin(), m_steps.end(), step) == m_steps.end()) m_steps.push_back(step);
  Wake();
}

void dlg_ShortMsgDengDai::Wake() {
  if (m_bGoOnPosted || m_bEnding || !GetSafeHwnd()) return;
  m_bGoOnPosted = true;
  PostMessage(kMsgSmsGoOn, 0, 0);
}

void dlg_ShortMsgDengDai::GoOn(bool takeStep, bool afterInput) {
  if (m_bEnding || m_bStoringMessages || !GetSafeHwnd()) return;
  if (m_nHandlers > 1) {
    m_bHeldByHandler = true;
    return;
  }
  m_writer.RunDone();
  // Counts told while the writer worked are read again once it is done.
  if (m_bRecountWanted && !m_writer.Busy()) {
    m_bRecountWanted = false;
    if (dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr()) panel->RefreshShownCounts();
  }
  // A job under way, or one whose follow-up has not run: its message comes.
  if (m_steps.empty() || m_writer.Busy()) return;
  if (!takeStep) {
    Wake();
    return;
  }
  // Input waiting goes first: the timer's message comes after it, and
  // then the step goes whatever input came since, so that a stream of
  // input slows the work without stopping it.
  if (!afterInput && ::GetInputState()) {
    SetTimer(kStepTimer, USER_TIMER_MINIMUM, nullptr);
    return;
  }
  const Step step = m_steps.front();
  m_steps.pop_front();
  RunStep(step);
  if (!m_steps.empty()) Wake();
}

void dlg_ShortMsgDengDai::RunStep(Step step) {
  CSingleLock lock(&m_lock, TRUE);
  switch (step) {
    case Step::Tick: RunSendCycle(); return;
    case Step::FillSending: ReadFillPage(kTabSending); return;
    case Step::FillFailed: ReadFillPage(kTabFailed); return;
    case Step::Batch: BatchStep(); return;
    case Step::ResultPart: WriteResultPart(); return;
    case Step::Results: DrainResults(); return;
    case Step::ShowStored: ShowStoredRows(); return;
    case Step::Tell: {
      std::vector<CString> told;
      told.swap(m_toTell);
      lock.Unlock();
      for (const CString& text : told) AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
      return;
    }
  }
}

LRESULT dlg_ShortMsgDengDai::OnGoOn(WPARAM, LPARAM) {
  m_bGoOnPosted = false;
  GoOn(true);
  return 0;
}

LRESULT dlg_ShortMsgDengDai::OnStored(WPARAM, LPARAM) {
  GoOn(false);
  return 0;
}

LRESULT dlg_ShortMsgDengDai::OnResultsReady(WPARAM, LPARAM) {
  Queue(Step::Results);
  return 0;
}

void dlg_ShortMsgDengDai::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kStepTimer) {
    KillTimer(kStepTimer);
    GoOn(true, true);
    return;
  }
  if (nIDEvent != kSendTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  // The interval is read anew at every re-arming: a new setting applies
  // from the next tick on.
  KillTimer(kSendTimer);
  SetTimer(kSendTimer, SendIntervalMs(), nullptr);
  // A tick a nested message loop lets in (a menu, a question, a box of
  // the window's) does nothing: the next one comes at its time. Else it
  // goes before the steps waiting, at once unless something holds it.
  if (m_nHandlers > 1) return;
  m_steps.erase(std::remove(m_steps.begin(), m_steps.end(), Step::Tick), m_steps.end());
  m_steps.push_front(Step::Tick);
  GoOn(true);
}

void dlg_ShortMsgDengDai::StoreNow(SmsQueueWriter::Work work) {
  if (work) m_writer.Submit(std::move(work), {});
  m_writer.WaitForWork();
  m_writer.RunDone();
}
