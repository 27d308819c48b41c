// The statements of the daily reminders: for a chosen date, the records due
// for each kind of work, bridal make-up, birthdays and anniversaries, and one
// statement that counts all of them in one pass. Kept apart from the pane
// (daily_reminders.h), which runs them.
#pragma once

#include <string>

// The kinds of reminder, in the order of the recount.
enum class ReminderKind { Shooting, Proof, Layout, Pickup, Bridal, Birthday, BabyBirthday, Anniversary };
constexpr int kReminderKindCount = 8;

struct ReminderDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// The statement of one reminder for the chosen date `d`. afterToday picks
// the due-on-the-day form of the four kinds of work over the due-or-overdue
// form. `lunar` is the lunar month and day of `d` for the birthdays; null
// when the date has none, and the solar month and day stand in.
std::string ReminderQuery(ReminderKind kind, const ReminderDate& d, bool afterToday, const ReminderDate* lunar);
// One statement that counts all eight reminders: a row of the columns "n0"
// to "n7", in the order of the kinds, each the number of rows the kind's
// own statement selects (null when the table has no rows).
std::string ReminderCountsQuery(const ReminderDate& d, bool afterToday, const ReminderDate* lunar);
// The same counts of the one record `id`: each column 1 where the kind
// counts that record, else 0.
std::string ReminderRowCountsQuery(long id, const ReminderDate& d, bool afterToday, const ReminderDate* lunar);
