#include "records/reminder_counts.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>

#include "app/db_manager.h"
#include "controls/lunar_calendar.h"
#include "platform/data/database.h"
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
// counts while the window thread waits for it, and the queue's writer
// carries the counts over its jobs: the lock keeps them apart.
struct Kept {
  std::mutex lock;
  bool valid = false;
  ReminderChoice choice;
  unsigned dataVersion = 0;
  int counts[kReminderKindCount] = {};
  // The look of the queue's writer the counts were current at
  // (KeepReminderCountsOverLook).
  bool lookKnown = false;
  long long look = 0;
  // The end of the queue writer's last job (ReminderCountsOverQueueJob):
  // whether its looks could be made, the writer's connection (its
  // manager's serial), what that connection told of the other
  // connections' changes, and the main connection's data version then.
  bool jobEndKnown = false;
  unsigned jobEndWriter = 0;
  long long jobEndLook = 0;
  unsigned jobEndVersion = 0;
  // The writer's jobs under way.
  int jobsUnderWay = 0;
};

Kept& KeptCounts() {
  static Kept kept;
  return kept;
}

// The counts of the one record `id` for the choice; false when they could
// not be read. A failed read is no failure of the transaction it runs in.
bool ReadRowCounts(long id, const ReminderChoice& choice, int counts[kReminderKindCount]) {
  std::fill(counts, counts + kReminderKindCount, 0);
  if (id <= 0) return true;
  g_pDb->Query(
      ReminderRowCountsQuery(id, choice.date, choice.afterToday, choice.hasLunar ? &choice.lunar : nullptr).c_str());
  if (!g_pDb->LastSucceeded() || g_pDb->GetRecordCount() < 1) {
    g_pDb->ExcuseLastFailure();
    return false;
  }
  for (int i = 0; i < kReminderKindCount; ++i) {
    char column[8];
    std::snprintf(column, sizeof column, "n%d", i);
    counts[i] = std::max(0, g_pDb->GetFieldInt(column));
  }
  return true;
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

namespace {

// The counts of the choice, as CountReminders tells; `wait`: the count
// waits for another connection's lock as any statement does.
ReminderCountsRead Count(const ReminderChoice& choice, int counts[kReminderKindCount], bool wait) {
  std::fill(counts, counts + kReminderKindCount, 0);
  if (!g_pDb) return ReminderCountsRead::Unread;
  Kept& k = KeptCounts();
  // Asked before the count: a change another program commits while it
  // runs moves the version past the one kept, and the next count runs.
  const unsigned version = g_pDb->DataVersion();
  bool kept = false;
  {
    std::lock_guard<std::mutex> guard(k.lock);
    if (k.valid && SameChoice(k.choice, choice)) {
      std::copy(k.counts, k.counts + kReminderKindCount, counts);
      if (k.dataVersion == version) return ReminderCountsRead::Current;
      kept = true;
      // The writer's job under way may be what moved the version: its end
      // tells, when the counts were current at the end of the job before.
      if (k.jobsUnderWay > 0 && k.jobEndKnown && k.dataVersion >= k.jobEndVersion) return ReminderCountsRead::Kept;
    }
  }
  std::optional<platform::data::LocksNotWaitedFor> noWait;
  if (!wait) noWait.emplace();
  g_pDb->Query(ReminderCountsQuery(choice.date, choice.afterToday, choice.hasLunar ? &choice.lunar : nullptr).c_str());
  if (!g_pDb->LastSucceeded() || g_pDb->GetRecordCount() < 1) {
    if (!kept) return ReminderCountsRead::Unread;
    return ReminderCountsRead::Kept;
  }
  int counted[kReminderKindCount];
  for (int i = 0; i < kReminderKindCount; ++i) {
    char column[8];
    std::snprintf(column, sizeof column, "n%d", i);
    counted[i] = std::max(0, g_pDb->GetFieldInt(column));
  }
  std::copy(counted, counted + kReminderKindCount, counts);
  std::lock_guard<std::mutex> guard(k.lock);
  std::copy(counted, counted + kReminderKindCount, k.counts);
  k.choice = choice;
  k.dataVersion = version;
  k.valid = true;
  k.lookKnown = false;
  return ReminderCountsRead::Current;
}

}  // namespace

ReminderCountsRead CountReminders(const ReminderChoice& choice, int counts[kReminderKindCount]) {
  return Count(choice, counts, false);
}

void KeepReminderCountsOverLook(const long long* before, long long look, unsigned version) {
  Kept& k = KeptCounts();
  std::lock_guard<std::mutex> guard(k.lock);
  if (!k.valid || version == 0) return;
  if (k.lookKnown && k.look == look) {
    // Current at the look they are tied to, and only the writer changed
    // the file from there to this look, made after `version` was read.
    if (k.dataVersion <= version) k.dataVersion = version;
    return;
  }
  // Current at `version`, and only the writer changed the file from
  // `before`, whose answer came before it, to this look: current at this
  // look but for the writer's changes.
  k.lookKnown = before && *before == look && k.dataVersion == version;
  k.look = look;
}

void CountTodaysReminders() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const ReminderDate today{now.wYear, now.wMonth, now.wDay};
  int counts[kReminderKindCount];
  Count(ChooseReminderDate(today.year, today.month, today.day, today), counts, true);
}

// ---- the queue writer's jobs ----

ReminderCountsOverQueueJob::ReminderCountsOverQueueJob(CDbManager* db) : m_pDb(db), m_bWasOpen(db->IsOpen()) {
  Kept& k = KeptCounts();
  std::lock_guard<std::mutex> guard(k.lock);
  ++k.jobsUnderWay;
}

ReminderCountsOverQueueJob::~ReminderCountsOverQueueJob() {
  // The main connection's version between two looks of the writer's that
  // tell the same: every change it took in by then that the writer's look
  // at the end of its last job did not know is the writer's own.
  long long before = 0, after = 0;
  unsigned version = 0;
  const bool lookedBefore = m_pDb->OthersVersion(&before);
  const bool versionTold = lookedBefore && g_pDb && g_pDb->DataVersionNow(&version);
  const bool looked = versionTold && m_pDb->OthersVersion(&after) && before == after;
  Kept& k = KeptCounts();
  std::lock_guard<std::mutex> guard(k.lock);
  --k.jobsUnderWay;
  // The end of the last job tied to this one by the writer's connection:
  // nothing but the writer changed the file from there to this look.
  const bool sinceLastEnd =
      lookedBefore && m_bWasOpen && k.jobEndKnown && k.jobEndWriter == m_pDb->Serial() && k.jobEndLook == before;
  // The main connection busy just then (a statement of its thread, a
  // transaction open): the last end stays where the chain stands, and the
  // next end that tells the version carries the counts over both jobs.
  if (!versionTold && g_pDb && sinceLastEnd) return;
  // The kept counts held at a version between the last job's end and this
  // one's, and only the writer changed the file over that time.
  const bool chained = looked && sinceLastEnd;
  if (chained && k.valid && k.jobEndVersion <= k.dataVersion && k.dataVersion <= version) k.dataVersion = version;
  k.jobEndKnown = looked;
  k.jobEndWriter = m_pDb->Serial();
  k.jobEndLook = before;
  k.jobEndVersion = version;
}

// ---- one record's change ----

void ReminderRowChange::Begin(long id) {
  m_bUsable = false;
  if (!g_pDb) return;
  {
    Kept& k = KeptCounts();
    std::lock_guard<std::mutex> guard(k.lock);
    if (!k.valid || k.dataVersion != g_pDb->DataVersion()) return;
    m_choice = k.choice;
    m_nKeptVersion = k.dataVersion;
  }
  m_bUsable = ReadRowCounts(id, m_choice, m_before) && g_pDb->DataVersion() == m_nKeptVersion;
}

void ReminderRowChange::Written(long id) {
  if (!m_bUsable) return;
  m_bUsable = ReadRowCounts(id, m_choice, m_after);
  m_nWrittenVersion = g_pDb->DataVersion();
}

void ReminderRowChange::Committed() {
  if (!m_bUsable || !g_pDb) return;
  m_bUsable = false;
  // Committed only when no transaction around it could still undo it, and
  // nothing written since the record was read.
  if (g_pDb->TransactionLevel() != 0 || g_pDb->DataVersion() != m_nWrittenVersion) return;
  Kept& k = KeptCounts();
  std::lock_guard<std::mutex> guard(k.lock);
  if (!k.valid || k.dataVersion != m_nKeptVersion || !SameChoice(k.choice, m_choice)) return;
  for (int i = 0; i < kReminderKindCount; ++i) k.counts[i] = std::max(0, k.counts[i] - m_before[i] + m_after[i]);
  k.dataVersion = m_nWrittenVersion;
}
