/*
 * Turns a thread queue's contents into QS_ wake bits and decides when a blocked wait may end.
 * Added collects arrivals in changedBits, and IsSignaled tests those against waitMask, or tests
 * everything PresentBits finds when waitPresent is set. IdleWait brackets a wait and takes
 * WaitLock itself, so its creator must not already hold that lock.
 */
#include "platform/user/queue.h"

#include "platform/kernel/clock.h"

namespace platform::user {

DWORD MsgQueue::PresentBits() const {
  DWORD bits = 0;
  if (!sent.empty()) bits |= QS_SENDMESSAGE;
  if (!posted.empty() || quit) bits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  for (const QMsg& m : input) {
    UINT id = m.msg.message;
    if (id == WM_MOUSEMOVE || id == WM_NCMOUSEMOVE)
      bits |= QS_MOUSEMOVE;
    else if ((id >= WM_MOUSEFIRST && id <= WM_MOUSELAST) || (id >= WM_NCLBUTTONDOWN && id <= WM_NCXBUTTONDBLCLK))
      bits |= QS_MOUSEBUTTON;
    else
      bits |= QS_KEY;
  }
  if (paintCount > 0) bits |= QS_PAINT;
  uint64_t now = TickNow();
  for (const QTimer& t : timers)
    if (t.due <= now) {
      bits |= QS_TIMER;
      break;
    }
  if (!replies.empty()) bits |= QS_SENDMESSAGE;
  return bits;
}

void MsgQueue::Added(DWORD bits) {
  changedBits |= bits;
  WakeWaiters();
}

uint64_t MsgQueue::NextTimerDue() const {
  uint64_t next = UINT64_MAX;
  for (const QTimer& t : timers)
    if (t.due < next) next = t.due;
  return next;
}

bool MsgQueue::IsSignaled(DWORD) const {
  if (dead) return false;
  if (waitingFor && waitingFor->done) return true;
  if (!sent.empty() && (waitMask & QS_SENDMESSAGE)) return true;
  // Pending callbacks end the wait whatever waitMask says.
  if (!replies.empty()) return true;
  if (waitPresent) return (PresentBits() & waitMask) != 0;
  DWORD fresh = changedBits;
  uint64_t now = TickNow();
  // With lastCheck at 1000, a timer due at 1000 is old, while one due at 1001 counts as new once
  // the clock reaches it.
  for (const QTimer& t : timers)
    if (t.due <= now && t.due > lastCheck) fresh |= QS_TIMER;
  return (fresh & waitMask) != 0;
}

IdleWait::IdleWait(MsgQueue* q) : q_(q) {
  std::lock_guard<std::mutex> g(WaitLock());
  ++q_->idle;
}

IdleWait::~IdleWait() {
  std::lock_guard<std::mutex> g(WaitLock());
  --q_->idle;
  ++q_->wakes;
  q_->lastLook = TickNow();
}

}  // namespace platform::user
