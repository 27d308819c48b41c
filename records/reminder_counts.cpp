#include "records/reminder_counts.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "app/db_manager.h"
#include "controls/lunar_calendar.h"
#include "platform/kernel/timeapi.h"

namespace {

int DateNumber(const ReminderDate& d) { return (d.year * 100 + d.month) * 100 + d.day; }

bool Same(const ReminderDate& a, const ReminderDate& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool SameChoice(const ReminderChoice& a, const ReminderChoice& b) {
  return Same(a.date, b.date) && a.afterToday == b.afterToday && a.hasLunar == b.hasLunar &&
         (!a.hasLunar || Same(a.lunar, b.lunar));
}

// The last counts and what they were made of. The start-up's thread
// counts while the window thread waits for it; the lock keeps the two
// apart all the same.
struct Kept {
  std::mutex lock;
  bool valid = false;
  ReminderChoice choice;
  unsigned dataVersion = 0;
  int counts[kReminderKindCount] = {};
};

Kept& KeptCounts() {
  static Kept kept;
  return kept;
}

}  // namespace

ReminderChoice ChooseReminderDate(int year, int month, int day, const ReminderDate& today) {
  ReminderChoice c;
  c.date = {year, month, day};
  c.afterToday = DateNumber(c.date) > DateNumber(today);
  SYSTEMTIME solar{}, lunar{};
  solar.wYear = static_cast<WORD>(year);
  solar.wMonth = static_cast<WORD>(month);
  solar.wDay = static_cast<WORD>(day);
  BOOL leap = FALSE;
  // A day of a leap month matches the ordinary month of its number.
  c.hasLunar = SolarToLunar(&solar, &lunar, &leap) != FALSE;
  if (c.hasLunar) c.lunar = {lunar.wYear, lunar.wMonth, lunar.wDay};
  return c;
}

void CountReminders(const ReminderChoice& choice, int counts[kReminderKindCount]) {
  std::fill(counts, counts + kReminderKindCount, 0);
  if (!g_pDb) return;
  Kept& k = KeptCounts();
  std::lock_guard<std::mutex> guard(k.lock);
  if (k.valid && k.dataVersion == g_pDb->DataVersion() && SameChoice(k.choice, choice)) {
    std::copy(k.counts, k.counts + kReminderKindCount, counts);
    return;
  }
  k.valid = false;
  // A failed count shows 0, as a failed query of one reminder would.
  g_pDb->Query(ReminderCountsQuery(choice.date, choice.afterToday, choice.hasLunar ? &choice.lunar : nullptr).c_str());
  if (!g_pDb->LastSucceeded() || g_pDb->GetRecordCount() < 1) return;
  for (int i = 0; i < kReminderKindCount; ++i) {
    char column[8];
    std::snprintf(column, sizeof column, "n%d", i);
    counts[i] = std::max(0, g_pDb->GetFieldInt(column));
  }
  std::copy(counts, counts + kReminderKindCount, k.counts);
  k.choice = choice;
  k.dataVersion = g_pDb->DataVersion();
  k.valid = true;
}

void CountTodaysReminders() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const ReminderDate today{now.wYear, now.wMonth, now.wDay};
  int counts[kReminderKindCount];
  CountReminders(ChooseReminderDate(today.year, today.month, today.day, today), counts);
}
