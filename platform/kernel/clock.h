// The one source of "now" for the whole platform layer. In real mode it reads
// the host's clocks; in fake mode (tests) a settable local wall-clock time and
// a tick counter that only move when a test sets or advances them. Every
// time function, Sleep, every wait time-out and the window manager's timers
// read it, so a test can drive time-dependent code deterministically.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

#include "platform/base/wintypes.h"

namespace platform {

// FILETIME-style instants: 100-nanosecond intervals since 1601-01-01.
constexpr int64_t kFileTimeUnitsPerMs = 10000;
constexpr int64_t kFileTimeUnitsPerSecond = 10000000;
constexpr int64_t kFileTimeUnixEpoch = 116444736000000000LL;  // 1970-01-01

// Milliseconds of the monotonic tick counter (GetTickCount64's scale). In fake
// mode it starts where the real counter stood when fake mode was enabled and
// then moves only with FakeClock::Advance.
uint64_t TickNow();

// A finer monotonic counter in 100-nanosecond units, consistent with TickNow
// (QueryPerformanceCounter's scale, frequency 10 MHz).
uint64_t PerfCounterNow();
constexpr int64_t kPerfCounterFrequency = 10000000;

// The current instant in UTC, in FILETIME units.
int64_t UtcNow();

// The current local wall-clock time, in FILETIME units of local time.
int64_t LocalNow();

// Seconds since 1970 UTC, for the class library's time class.
time_t NowUnix();

// The host zone's offset (local minus UTC) in FILETIME units, for a UTC or a
// local instant. In fake mode the fake clock's local time is mapped to UTC by
// this same offset.
int64_t UtcOffsetAtUtc(int64_t utc);
int64_t UtcOffsetAtLocal(int64_t local);

bool IsFakeClock();

// Test control of the fake clock. Enable switches to fake mode with the given
// local time; Set changes the wall-clock time without moving the tick counter
// (as a user changing the system clock would); Advance moves both.
// Each change wakes every thread waiting with a time-out, so a sleeper whose
// deadline has passed returns.
class FakeClock {
 public:
  static void Enable(const SYSTEMTIME& local);
  static void Set(const SYSTEMTIME& local);
  static void Advance(uint64_t ms);
  static void Disable();
};

// Called after every change of the fake clock (set, advance, enable,
// disable). The wait mechanism uses it to wake timed waiters; the window
// manager's timers can use it to re-check their deadlines. Returns an id for
// RemoveClockListener. Listeners run on the thread that changed the clock,
// outside the clock's lock.
int AddClockListener(std::function<void()> listener);
void RemoveClockListener(int id);

// A deadline on the tick counter, the form in which every time-out of the layer
// is kept: it expires when TickNow() reaches it, on the fake clock or the real
// one. INFINITE gives a deadline that never expires.
class ClockDeadline {
 public:
  static ClockDeadline After(DWORD ms);
  static ClockDeadline Never() { return ClockDeadline(UINT64_MAX); }
  bool IsInfinite() const { return at_ == UINT64_MAX; }
  bool Expired() const { return !IsInfinite() && TickNow() >= at_; }
  // Milliseconds left (0 when expired, UINT64_MAX when infinite).
  uint64_t Remaining() const;
  uint64_t TickAt() const { return at_; }

 private:
  explicit ClockDeadline(uint64_t at) : at_(at) {}
  uint64_t at_;
};

// SYSTEMTIME <-> FILETIME units without validation of the platform functions;
// used by the layer itself. ToFileTimeUnits returns false on an invalid date.
bool SystemTimeToUnits(const SYSTEMTIME& st, int64_t* units);
bool UnitsToSystemTime(int64_t units, SYSTEMTIME* st);

}  // namespace platform
