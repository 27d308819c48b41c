#include "records/reminder_counts.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "app/db_manager.h"
#include "controls/lunar_calendar.h"
#include "platform/data/database.h"
#include "platform/kernel/timeapi.h"
#include "platform/user/user.h"

namespace {

int DateNumber(const ReminderDate& d) { return (d.year * 100 + d.month) * 100 + d.day; }

bool Same(const ReminderDate& a, const ReminderDate& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool SameChoice(const ReminderChoice& a, const ReminderChoice& b) {
  return Same(a.date, b.date) && a.afterToday == b.afterToday && a.hasLunar == b.hasLunar &&
         (!a.hasLunar || Same(a.lunar, b.lunar));
}

// The last counts and what they were made of. The start-up's thread and
// the counting thread keep them while the window thread reads them: the
// lock keeps them apart.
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

// The counts of the statement the manager `db` has just run; false when it
// gave none.
bool ReadCounted(CDbManager* db, int counts[kReminderKindCount]) {
  if (!db->LastSucceeded() || db->GetRecordCount() < 1) return false;
  for (int i = 0; i < kReminderKindCount; ++i) {
    char column[8];
    std::snprintf(column, sizeof column, "n%d", i);
    counts[i] = std::max(0, db->GetFieldInt(column));
  }
  return true;
}

// The counts of the one record `id` for the choice; false when they could
// not be read. A failed read is no failure of the transaction it runs in.
bool ReadRowCounts(long id, const ReminderChoice& choice, int counts[kReminderKindCount]) {
  std::fill(counts, counts + kReminderKindCount, 0);
  if (id <= 0) return true;
  g_pDb->Query(
      ReminderRowCountsQuery(id, choice.date, choice.afterToday, choice.hasLunar ? &choice.lunar : nullptr).c_str());
  if (ReadCounted(g_pDb, counts)) return true;
  g_pDb->ExcuseLastFailure();
  return false;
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

std::string CountsQueryOf(const ReminderChoice& choice) {
  return ReminderCountsQuery(choice.date, choice.afterToday, choice.hasLunar ? &choice.lunar : nullptr);
}

// Keeps the counts of the choice counted at the data version `version`,
// unless those kept of the same choice are of a later one already (a
// saved record carried on).
void Keep(const ReminderChoice& choice, unsigned version, const int counted[kReminderKindCount]) {
  Kept& k = KeptCounts();
  std::lock_guard<std::mutex> guard(k.lock);
  if (k.valid && SameChoice(k.choice, choice) && k.dataVersion > version) return;
  std::copy(counted, counted + kReminderKindCount, k.counts);
  k.choice = choice;
  k.dataVersion = version;
  k.valid = true;
}

bool CurrentAt(const ReminderChoice& choice, unsigned version) {
  Kept& k = KeptCounts();
  std::lock_guard<std::mutex> guard(k.lock);
  return k.valid && SameChoice(k.choice, choice) && k.dataVersion == version;
}

// Held by a count through a connection of its own, and by whoever needs
// the file to itself (ReminderCountsPaused).
std::mutex& OwnConnectionCounts() {
  static std::mutex lock;
  return lock;
}

// The page cache of a count's own connection, in KB: it reads each kind's
// index once.
constexpr int kCountCacheKb = 2048;

}  // namespace

ReminderCountsRead KeptReminderCounts(const ReminderChoice& choice, int counts[kReminderKindCount]) {
  std::fill(counts, counts + kReminderKindCount, 0);
  if (!g_pDb) return ReminderCountsRead::Unread;
  const unsigned version = g_pDb->DataVersion();
  Kept& k = KeptCounts();
  std::lock_guard<std::mutex> guard(k.lock);
  if (!k.valid || !SameChoice(k.choice, choice)) return ReminderCountsRead::Unread;
  std::copy(k.counts, k.counts + kReminderKindCount, counts);
  return k.dataVersion == version ? ReminderCountsRead::Current : ReminderCountsRead::Kept;
}

void CountTodaysReminders() {
  if (!g_pDb) return;
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const ReminderDate today{now.wYear, now.wMonth, now.wDay};
  const ReminderChoice choice = ChooseReminderDate(today.year, today.month, today.day, today);
  // Asked before the count: a change another program commits while it
  // runs moves the version past the one kept, and the next look counts.
  const unsigned version = g_pDb->DataVersion();
  g_pDb->Query(CountsQueryOf(choice).c_str());
  int counted[kReminderKindCount];
  if (ReadCounted(g_pDb, counted)) Keep(choice, version, counted);
}

// ---- the counting thread ----

ReminderCounter::~ReminderCounter() { Stop(); }

bool ReminderCounter::AskedAlready(const ReminderChoice& choice, unsigned version) const {
  auto same = [&](const std::optional<Wanted>& w) {
    return w && w->version == version && SameChoice(w->choice, choice);
  };
  return same(wanted_) || same(underWay_);
}

void ReminderCounter::Ask(const ReminderChoice& choice, HWND window, UINT message) {
  if (!g_pDb || !g_pDb->IsOpen() || g_pDb->TransactionLevel() != 0) return;
  // Read before the count begins: what it reads holds every change this
  // version counts, and a change committed meanwhile moves the version
  // past it, so that the next look asks again.
  const unsigned version = g_pDb->DataVersion();
  if (CurrentAt(choice, version)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  window_ = window;
  message_ = message;
  if (AskedAlready(choice, version)) return;
  wanted_ = Wanted{choice, version, g_pDb->m_strPath, g_pDb->m_strPassword};
  if (!thread_.joinable()) {
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

bool ReminderCounter::Counting() {
  std::lock_guard<std::mutex> lock(mutex_);
  return wanted_ || underWay_;
}

void ReminderCounter::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    window_ = nullptr;
    wanted_.reset();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ReminderCounter::Run() {
  // A count that would wait for another program's lock fails at once; the
  // next look asks again.
  platform::data::LocksNotWaitedFor noWait;
  for (;;) {
    Wanted wanted;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return wanted_ || stopping_; });
      if (stopping_) return;
      underWay_ = std::move(wanted_);
      wanted_.reset();
      wanted = *underWay_;
    }
    {
      std::lock_guard<std::mutex> own(OwnConnectionCounts());
      CDbManager db;
      db.m_nCacheKb = kCountCacheKb;
      int counted[kReminderKindCount];
      if (db.Open(wanted.path, wanted.password) == 1) {
        db.Query(CountsQueryOf(wanted.choice).c_str());
        if (ReadCounted(&db, counted)) Keep(wanted.choice, wanted.version, counted);
      }
      db.Close();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    underWay_.reset();
    // Posted under the lock: Stop, once it has it, sees no post after.
    if (window_) ::PostMessageA(window_, message_, 0, 0);
  }
}

ReminderCountsPaused::ReminderCountsPaused() { OwnConnectionCounts().lock(); }
ReminderCountsPaused::~ReminderCountsPaused() { OwnConnectionCounts().unlock(); }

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
