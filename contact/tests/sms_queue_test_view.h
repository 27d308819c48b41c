// What the tests reach of the SMS queue window's private state: one view, a
// friend of the window, that reads what a test looks at (the controls, the
// rows the lists keep, how far their fills and the batch have come, what
// waits) and sets the few things a test stands in for (another desk's
// presence, a balance wanted). Nothing of the window's works through it.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "contact/sms_queue_window.h"

struct SmsQueueWindowTestView {
  using Window = dlg_ShortMsgDengDai;
  using Stage = Window::Batch::Stage;
  using ListFill = Window::ListFill;
  static constexpr long kFillFromTop = Window::kFillFromTop;

  explicit SmsQueueWindowTestView(Window& window) : w(window) {}
  Window& w;

  // ---- the controls and the rows they show ----
  CListCtrl& listSending() { return w.m_listSending; }
  CListCtrl& listFailed() { return w.m_listFailed; }
  CTabCtrl& tabs() { return w.m_tabs; }
  // Whether the window's list `list` takes clicks (it is not being read
  // again).
  bool TakesClicks(const CListCtrl& list) const {
    return !(&list == &w.m_listFailed ? w.m_listFailed : w.m_listSending).BeingRead();
  }
  CStatic& note() { return w.m_note; }
  const SmsQueueList& sending() const { return w.m_sending; }
  const SmsQueueList& failed() const { return w.m_failed; }
  const Gdiplus::Image* picture() const { return w.m_pPicture; }

  // ---- the connection, the fills ----
  CDbManager* db() const { return w.m_pDb; }
  const ListFill& sendingFill() const { return w.m_sendingFill; }
  const ListFill& failedFill() const { return w.m_failedFill; }
  // Each list whose fill began holds its first page, or was refused it.
  bool ListsHoldTheirFirstPage() const {
    auto held = [](const ListFill& fill) {
      return !fill.started || fill.done || fill.failed || fill.stage > 0 || fill.below != kFillFromTop;
    };
    return held(w.m_sendingFill) && held(w.m_failedFill);
  }

  // ---- the send cycle ----
  const Window::Batch& batch() const { return w.m_batch; }
  const std::deque<Window::SendOut>& sendsOut() const { return w.m_sendsOut; }
  const std::deque<Window::ResultPart>& resultParts() const { return w.m_resultParts; }
  const Window::Resend* resend() const { return w.m_resend.get(); }
  int balanceRequests() const { return w.m_nBalanceRequests; }
  uint64_t missionsQueued() const { return w.m_nMissionsQueued; }
  // Whether a step of the kind waits in the window's queue.
  using Step = Window::Step;
  // What the steps wait for, for a test's failure message.
  std::string Holds() const {
    auto fill = [](const ListFill& f) {
      return std::string(f.started ? "started" : "-") + (f.done ? " done" : "") + (f.failed ? " failed" : "") +
             (f.rereading ? " rereading" : "") + (f.rereadAfter ? " again" : "");
    };
    return "steps " + std::to_string(w.m_steps.size()) + (w.m_writer.Busy() ? ", writer busy" : "") +
           (w.m_bGoOnPosted ? ", go-on posted" : "") + (w.m_bHeldByHandler ? ", held by a handler" : "") +
           ", handlers " + std::to_string(w.m_nHandlers) + (w.m_bStoringMessages ? ", storing" : "") +
           "; sending fill: " + fill(w.m_sendingFill) + "; failed fill: " + fill(w.m_failedFill);
  }
  bool Waits(Step step) const { return std::find(w.m_steps.begin(), w.m_steps.end(), step) != w.m_steps.end(); }
  // Nothing with the writer: every job given has ended and its follow-up
  // has run.
  bool WriterIdle() const { return !w.m_writer.Busy(); }
  // Waits until every job given to the writer has ended its work.
  void WaitForWriter() { w.m_writer.WaitForWork(); }

  // ---- what a test stands in for ----
  // Another desk's window: its program's presence on the file.
  void SetPresence(const platform::ProgramPresence* presence) { w.m_pPresence = presence; }
  // A balance wanted and asked for, as a sent batch wants one.
  void AskBalance() {
    w.m_bBalancePending = true;
    w.RequestBalance();
  }
  void WantBalance() { w.m_bBalancePending = true; }
  bool KeepUpWithDatabase() { return w.KeepUpWithDatabase(); }
  // Gives the window's writer a job of the test's, as the window gives its
  // own: its follow-up runs among theirs, in the order the jobs end.
  void Submit(SmsQueueWriter::Work work, SmsQueueWriter::Done done) { w.m_writer.Submit(std::move(work), std::move(done)); }
};

inline SmsQueueWindowTestView Q(dlg_ShortMsgDengDai& window) { return SmsQueueWindowTestView(window); }
