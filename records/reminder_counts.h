// The eight reminder counts of a chosen date, counted in one pass through
// the global database manager and kept for the process: a later count of
// the same choice while the manager's data version stays reuses them. The
// start-up counts today's while the splash shows; the reminders pane then
// finds them ready.
#pragma once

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

// The counts of the choice, in the order of the kinds: the kept ones when
// the choice and the data version are those they were counted at, else
// counted anew (and kept). A failed count gives zeros and keeps nothing.
void CountReminders(const ReminderChoice& choice, int counts[kReminderKindCount]);

// Counts today's reminders ahead, as the pane will ask for them first.
void CountTodaysReminders();
