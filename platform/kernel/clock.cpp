/*
 * Answers time queries either from the host's clocks or from a settable fake clock, chosen on each
 * call by one atomic flag in a shared state object. Wall time is carried in 100-nanosecond units
 * since 1601 and converted to and from calendar fields by integer day arithmetic, while ticks are
 * a separate millisecond counter. Changes to the fake clock are made under a lock, and the
 * listeners are then called once that lock is released. A bias added to the real counter carries
 * over any lead the fake ticks had gained when fake mode ends.
 */
#include "platform/kernel/clock.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr int64_t kUnitsPerDay = 864000000000LL;

struct ClockState {
  std::mutex lock;  // serialises writers; readers use the atomics
  std::atomic<bool> fake{false};
  std::atomic<int64_t> fakeLocal{0};
  std::atomic<uint64_t> fakeTick{0};
  // Added to the real counter after fake mode ends, so ticks never go back.
  std::atomic<uint64_t> tickBias{0};
  // Separate from the writers' lock, so registering a listener never waits for a clock change.
  std::mutex listenersLock;
  std::vector<std::pair<int, std::function<void()>>> listeners;
  int nextListener = 1;
};

// Allocated on first use and never destroyed, so code running during static initialisation or at
// exit can still read the clock.
ClockState& State() {
  static ClockState* s = new ClockState;
  return *s;
}

// Rounds toward minus infinity where plain division rounds toward zero: FloorDiv(-1, 10000000) is
// -1, not 0. Dates before 1970 and negative years depend on this.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day comes last and needs no special case. For
  // 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080
  // - 719468 gives 0.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days already passed before dividing by 365. On the last day of an era, doe
  // 146096, this is (146096 - 100 + 4 - 1) / 365 = 399, so the year stays within 0 to 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

const int64_t kDays1601To1970 = -DaysFromCivil(1601, 1, 1);

// Calls a copy of the list with the lock released, so a listener may itself add or remove
// listeners without deadlock. A listener removed after the copy was made is still called in that
// round.
void NotifyListeners() {
  ClockState& s = State();
  std::vector<std::function<void()>> copy;
  {
    std::lock_guard<std::mutex> g(s.listenersLock);
    for (auto& l : s.listeners) copy.push_back(l.second);
  }
  for (auto& f : copy) f();
}

uint64_t RealTick() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

// An invalid date leaves the initial 0, which puts the fake clock at 1601-01-01 00:00.
int64_t LocalFromSystemTimeOrZero(const SYSTEMTIME& st) {
  int64_t units = 0;
  SystemTimeToUnits(st, &units);
  return units;
}

}  // namespace

// Checks every field except wDayOfWeek, which is ignored. On false, *units is left untouched, and
// LocalFromSystemTimeOrZero relies on that.
bool SystemTimeToUnits(const SYSTEMTIME& st, int64_t* units) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12) return false;
  unsigned dim = kDays[st.wMonth - 1];
  bool leap = (st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0;
  if (st.wMonth == 2 && leap) dim = 29;
  if (st.wDay < 1 || st.wDay > dim || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 ||
      st.wMilliseconds > 999)
    return false;
  int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) + kDays1601To1970;
  int64_t secs = days * 86400 + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
  *units = secs * kFileTimeUnitsPerSecond + int64_t(st.wMilliseconds) * kFileTimeUnitsPerMs;
  return true;
}

// Fails on negative units and on years above 30827, the same upper limit as SystemTimeToUnits, and
// leaves *st unwritten in both cases.
bool UnitsToSystemTime(int64_t units, SYSTEMTIME* st) {
  if (units < 0) return false;
  int64_t days = units / kUnitsPerDay;
  int64_t rest = units % kUnitsPerDay;
  int64_t y;
  unsigned m, d;
  CivilFromDays(days - kDays1601To1970, &y, &m, &d);
  if (y > 30827) return false;
  st->wYear = static_cast<WORD>(y);
  st->wMonth = static_cast<WORD>(m);
  st->wDay = static_cast<WORD>(d);
  st->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  int64_t ms = rest / kFileTimeUnitsPerMs;
  st->wMilliseconds = static_cast<WORD>(ms % 1000);
  int64_t s = ms / 1000;
  st->wSecond = static_cast<WORD>(s % 60);
  st->wMinute = static_cast<WORD>((s / 60) % 60);
  st->wHour = static_cast<WORD>(s / 3600);
  return true;
}

int64_t UtcOffsetAtUtc(int64_t utc) {
  time_t t = static_cast<time_t>(FloorDiv(utc - kFileTimeUnixEpoch, kFileTimeUnitsPerSecond));
  tm out{};
  if (!localtime_r(&t, &out)) return 0;
  return static_cast<int64_t>(out.tm_gmtoff) * kFileTimeUnitsPerSecond;
}

// Finds the offset by splitting the local seconds into fields and letting mktime read those fields
// in the host's zone. In a zone eight hours ahead, 28800 becomes 08:00 on 1970-01-01, mktime
// returns 0, and the offset is 28800 seconds.
int64_t UtcOffsetAtLocal(int64_t local) {
  int64_t secs = FloorDiv(local - kFileTimeUnixEpoch, kFileTimeUnitsPerSecond);
  time_t asUtc = static_cast<time_t>(secs);
  tm fields{};
  if (!gmtime_r(&asUtc, &fields)) return 0;
  // Makes mktime decide whether summer time applies; the 0 left by gmtime_r would have the fields
  // read as standard time.
  fields.tm_isdst = -1;
  time_t t = mktime(&fields);
  // -1 is mktime's failure value but also the valid second before 1970, so both cases take the
  // offset found by treating the local value as UTC.
  if (t == static_cast<time_t>(-1)) return UtcOffsetAtUtc(local);
  return (secs - static_cast<int64_t>(t)) * kFileTimeUnitsPerSecond;
}

uint64_t TickNow() {
  ClockState& s = State();
  // The acquire pairs with the release store in Enable: a reader that sees fake mode also sees the
  // tick and local time stored before it.
  if (s.fake.load(std::memory_order_acquire)) return s.fakeTick.load(std::memory_order_acquire);
  return RealTick() + s.tickBias.load(std::memory_order_relaxed);
}

uint64_t PerfCounterNow() {
  ClockState& s = State();
  if (s.fake.load(std::memory_order_acquire)) return s.fakeTick.load(std::memory_order_acquire) * 10000;
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The bias is in milliseconds, so it is added before scaling by 10000. At 2 s and 3456700 ns
  // with no bias the result is 20034567, and TickNow gives 2003.
  return (static_cast<uint64_t>(ts.tv_sec) * 1000 + s.tickBias.load(std::memory_order_relaxed)) * 10000 +
         static_cast<uint64_t>(ts.tv_nsec) / 100;
}

int64_t UtcNow() {
  ClockState& s = State();
  if (s.fake.load(std::memory_order_acquire)) {
    int64_t local = s.fakeLocal.load(std::memory_order_acquire);
    return local - UtcOffsetAtLocal(local);
  }
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return kFileTimeUnixEpoch + static_cast<int64_t>(ts.tv_sec) * kFileTimeUnitsPerSecond +
         ts.tv_nsec / 100;
}

int64_t LocalNow() {
  ClockState& s = State();
  if (s.fake.load(std::memory_order_acquire)) return s.fakeLocal.load(std::memory_order_acquire);
  int64_t utc = UtcNow();
  return utc + UtcOffsetAtUtc(utc);
}

time_t NowUnix() {
  return static_cast<time_t>(FloorDiv(UtcNow() - kFileTimeUnixEpoch, kFileTimeUnitsPerSecond));
}

bool IsFakeClock() { return State().fake.load(std::memory_order_acquire); }

void FakeClock::Enable(const SYSTEMTIME& local) {
  ClockState& s = State();
  {
    std::lock_guard<std::mutex> g(s.lock);
    // Only the switch from real mode takes over the real counter; enabling again while fake keeps
    // the ticks already advanced.
    if (!s.fake.load()) s.fakeTick.store(RealTick() + s.tickBias.load());
    s.fakeLocal.store(LocalFromSystemTimeOrZero(local));
    // Stored last, so no reader enters fake mode before the tick and local time are in place.
    s.fake.store(true, std::memory_order_release);
  }
  NotifyListeners();
}

void FakeClock::Set(const SYSTEMTIME& local) {
  ClockState& s = State();
  {
    std::lock_guard<std::mutex> g(s.lock);
    s.fakeLocal.store(LocalFromSystemTimeOrZero(local));
  }
  NotifyListeners();
}

void FakeClock::Advance(uint64_t ms) {
  ClockState& s = State();
  {
    std::lock_guard<std::mutex> g(s.lock);
    // Both counters move by the same span: 1500 ms adds 15000000 units here and 1500 ticks below.
    s.fakeLocal.fetch_add(static_cast<int64_t>(ms) * kFileTimeUnitsPerMs);
    s.fakeTick.fetch_add(ms);
  }
  NotifyListeners();
}

void FakeClock::Disable() {
  ClockState& s = State();
  {
    std::lock_guard<std::mutex> g(s.lock);
    uint64_t real = RealTick() + s.tickBias.load();
    uint64_t fake = s.fakeTick.load();
    // With the real counter at 5000 and the fake one at 65000, the bias grows by 60000 and ticks
    // continue from 65000. If the fake ticks lag, the return to real time is a forward jump and
    // needs no bias.
    if (s.fake.load() && fake > real) s.tickBias.fetch_add(fake - real);
    s.fake.store(false, std::memory_order_release);
  }
  NotifyListeners();
}

int AddClockListener(std::function<void()> listener) {
  ClockState& s = State();
  std::lock_guard<std::mutex> g(s.listenersLock);
  // Ids only count up, so a removed listener's id is not handed out again.
  int id = s.nextListener++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void RemoveClockListener(int id) {
  ClockState& s = State();
  std::lock_guard<std::mutex> g(s.listenersLock);
  for (auto it = s.listeners.begin(); it != s.listeners.end(); ++it) {
    if (it->first == id) {
      s.listeners.erase(it);
      return;
    }
  }
}

ClockDeadline ClockDeadline::After(DWORD ms) {
  // Without this case INFINITE would be added as an ordinary count of milliseconds and expire
  // after about 49.7 days.
  if (ms == INFINITE) return Never();
  return ClockDeadline(TickNow() + ms);
}

uint64_t ClockDeadline::Remaining() const {
  if (IsInfinite()) return UINT64_MAX;
  // Read once, so the tick cannot pass at_ between the comparison and the subtraction and make the
  // result wrap.
  uint64_t now = TickNow();
  return now >= at_ ? 0 : at_ - now;
}

}  // namespace platform
