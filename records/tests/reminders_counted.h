// Waiting for the reminders' counts the program has counted off the user's
// thread (ReminderCounter): on a condition, for at most 20 s of real time.
#pragma once

#include <chrono>
#include <thread>

#include "records/daily_reminders.h"
#include "records/reminder_counts.h"

namespace recordtest {

// Waits until `counting` no longer holds.
template <class Counting>
bool CountEnded(Counting counting) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (counting()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

// The pane's count asked has ended, and the pane has shown what it gave
// (the end it was posted dispatched).
inline bool RemindersCounted(dlg_meiritixing* pane) {
  if (!CountEnded([pane] { return pane->CountingReminders(); })) return false;
  MSG m;
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
  return true;
}

// The kept counts of the choice, once a counter of their own has counted
// them when they were not current, as the pane has them counted.
inline ReminderCountsRead CountedReminders(const ReminderChoice& choice, int counts[kReminderKindCount]) {
  if (KeptReminderCounts(choice, counts) == ReminderCountsRead::Current) return ReminderCountsRead::Current;
  ReminderCounter counter;
  counter.Ask(choice, nullptr, 0);
  if (!CountEnded([&] { return counter.Counting(); })) return ReminderCountsRead::Unread;
  return KeptReminderCounts(choice, counts);
}

}  // namespace recordtest
