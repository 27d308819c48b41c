// The eight reminder counts of a chosen date, kept for the process. The
// rule: the kept counts are current while the global database manager's
// data version stays the one they were counted at, and the table is never
// counted on the user's thread. The user's thread is shown the kept counts
// (or none), and asks a thread of its own (ReminderCounter) to count them
// again through a connection of its own when they are not current; that
// thread keeps what it counted at the data version asked, and tells the
// window that asked. Whoever changed the file (this program's queue
// writer, another program, the user's own writes) moves the version alike.
// Two things carry the kept counts on without a count: the start-up counts
// today's while the splash shows, and a save that rewrites one customer
// record takes that record's change into them (ReminderRowChange).
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "records/reminder_queries.h"

// What the counts depend on besides the data: the chosen date, whether it
// lies after today, and its lunar month and day (hasLunar false when the
// date has none).
struct ReminderChoice {
  ReminderDate date;
  bool afterToday = false;
  ReminderDate lunar;
  bool hasLunar = false;
};

// The choice of the date year-month-day, today being `today`.
ReminderChoice ChooseReminderDate(int year, int month, int day, const ReminderDate& today);

// What KeptReminderCounts gave.
enum class ReminderCountsRead {
  Current,  // kept, and counted at the manager's data version now
  Kept,     // kept for the choice, counted at another data version
  Unread,   // zeros: none kept for the choice
};

// The kept counts of the choice, in the order of the kinds. Counts nothing
// and waits for nothing: one look at the file's header for the version.
ReminderCountsRead KeptReminderCounts(const ReminderChoice& choice, int counts[kReminderKindCount]);

// Counts today's reminders through the global manager and keeps them, as
// the pane will ask for them first; off the user's thread (the start-up's),
// waiting for another program's lock as any statement.
void CountTodaysReminders();

// Counts the reminders on a thread of its own, through a connection of its
// own opened for each count, one count at a time; the count never waits
// for another program's lock (it fails, and a later ask counts). Asked on
// the user's thread; its end, counted or not, is posted to the window that
// asked.
class ReminderCounter {
 public:
  ReminderCounter() = default;
  // Stops: a count under way ends first.
  ~ReminderCounter();
  ReminderCounter(const ReminderCounter&) = delete;
  ReminderCounter& operator=(const ReminderCounter&) = delete;

  // Asks for the counts of `choice` at the global manager's data version
  // now, unless they are kept current, or being counted at that version
  // already; a count asked before and not yet begun gives way to this one.
  // `window` is posted `message` once the count has ended. Nothing is asked
  // inside a transaction of the manager (the version then counts writes
  // another connection does not see).
  void Ask(const ReminderChoice& choice, HWND window, UINT message);
  // A count asked whose end has not been posted.
  bool Counting();
  // Ends the thread once a count under way has ended; nothing is posted
  // after this returns. The next Ask starts it again.
  void Stop();

 private:
  struct Wanted {
    ReminderChoice choice;
    unsigned version = 0;
    CString path, password;
  };
  void Run();
  bool AskedAlready(const ReminderChoice& choice, unsigned version) const;

  std::thread thread_;
  std::mutex mutex_;  // guards what follows
  std::condition_variable changed_;
  std::optional<Wanted> wanted_;    // asked, not begun
  std::optional<Wanted> underWay_;  // being counted
  HWND window_ = nullptr;
  UINT message_ = 0;
  bool stopping_ = false;
};

// While one lives, no count of the reminders runs through a connection of
// its own (a compaction needs the file to itself); a count under way ends
// first.
class ReminderCountsPaused {
 public:
  ReminderCountsPaused();
  ~ReminderCountsPaused();
  ReminderCountsPaused(const ReminderCountsPaused&) = delete;
  ReminderCountsPaused& operator=(const ReminderCountsPaused&) = delete;
};

// One customer record written by a transaction of the global database
// manager that writes no other row of table list (it may write other
// tables). Begin runs inside the transaction before its first write,
// Written after its last one, Committed once it is committed: the kept
// counts, when they were current at Begin, then take the record's change
// (what it counts now less what it counted before) and count as current.
// Whenever that cannot be vouched for (no current counts at Begin, a
// record's count that could not be read, a statement of the manager after
// Written, a transaction around this one still open, the choice counted
// anew meanwhile), the kept counts are left as they are, and the next
// look has them counted again.
class ReminderRowChange {
 public:
  // `id` 0: a record not stored yet, which counted nowhere.
  void Begin(long id);
  void Written(long id);
  void Committed();

 private:
  bool m_bUsable = false;
  ReminderChoice m_choice;
  unsigned m_nKeptVersion = 0;     // the data version the kept counts were current at
  unsigned m_nWrittenVersion = 0;  // the data version after the last write
  int m_before[kReminderKindCount] = {};
  int m_after[kReminderKindCount] = {};
};
