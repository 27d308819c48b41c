// The eight reminder counts of a chosen date, counted in one pass through
// the global database manager and kept for the process: a later count of
// the same choice while the manager's data version stays reuses them. The
// start-up counts today's while the splash shows; the reminders pane then
// finds them ready. A save that rewrites one customer record carries the
// kept counts over to its data version from that record alone
// (ReminderRowChange), and so does each job of the SMS queue's writer,
// which writes no table the counts read (ReminderCountsOverQueueJob), so
// the pane does not count the whole table again for either. A count the
// user's thread asks for never waits for another connection's lock.
#pragma once

#include "records/reminder_queries.h"

class CDbManager;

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

// What CountReminders gave.
enum class ReminderCountsRead {
  Current,  // counted now, or kept and current for the data version
  Kept,     // the kept ones of the choice, while they cannot be vouched for
  Unread,   // zeros: none of the choice were kept, and none could be read
};

// The counts of the choice, in the order of the kinds, without waiting for
// another connection's lock: the kept ones when the choice and the data
// version are those they were counted at (Current), else counted anew and
// kept (Current). The kept ones stand, not counted again (Kept), while a
// job of the queue's writer is under way that may have moved the data
// version, and its end tells whether it alone did; and so they do while
// another connection holds the file: a later call counts. Unread when
// there are none to give then, and when the count failed.
ReminderCountsRead CountReminders(const ReminderChoice& choice, int counts[kReminderKindCount]);

// Counts today's reminders ahead, as the pane will ask for them first; off
// the user's thread, waiting for another program's lock as any statement.
void CountTodaysReminders();

// For a connection of this program that writes no table the counts read
// (the SMS queue's writer): `look` is what it told, at a look, of the
// changes every other connection committed to the file
// (CDbManager::OthersVersion); `version` the global manager's data version
// read before that look was asked for, outside a transaction (0: not read);
// `before` what it told at an earlier look whose answer came before
// `version` was read (null: none). Two looks that tell the same number
// mean that nothing but that connection changed the file between them.
// The kept counts are tied to a look when they were current at `version`
// and nothing but that connection changed the file from `before` to
// `look`; tied, they hold at the `version` of every later look that tells
// the same number. A look that could not be made is not given.
void KeepReminderCountsOverLook(const long long* before, long long look, unsigned version);

// One job of the SMS queue's writer, on the writer's thread, for its whole
// length (its connection's opening included): `db` is the writer's
// connection, which writes no table the counts read. While one lives, a
// count whose data version moved since the kept counts stands on them
// (CountReminders: Kept). At its end the writer's connection looks at the
// file (CDbManager::OthersVersion) before and after the main connection
// tells its data version without waiting for it (DataVersionNow): when the
// writer's connection tells the same as at the end of its job before, no
// other connection changed the file in between, and the kept counts that
// were current at the data version told then hold at the one told now.
// When the main connection is busy at a job's end (a statement of its
// thread, a transaction open) and nothing but the writer changed the file
// since the last end, that end stays the one the next job's end is told
// from. Whenever it cannot be told (a look not made, another connection's
// change between, the writer's connection opened anew), the chain of looks
// begins again, and the next count of the table runs in full.
class ReminderCountsOverQueueJob {
 public:
  explicit ReminderCountsOverQueueJob(CDbManager* db);
  ~ReminderCountsOverQueueJob();
  ReminderCountsOverQueueJob(const ReminderCountsOverQueueJob&) = delete;
  ReminderCountsOverQueueJob& operator=(const ReminderCountsOverQueueJob&) = delete;

 private:
  CDbManager* const m_pDb;
  const bool m_bWasOpen;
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
// count of the table runs in full.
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
