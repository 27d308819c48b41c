/*
 * Tests the version predicates, the module loader with its minimum-version check, the monitor
 * areas and the critical section guard. Predicates are fed altered copies of the real version
 * record, while the module and monitor cases compare with the running system. The lock case has to
 * ask a second thread, since a thread that owns a critical section can enter it again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "toolkit/foundation/lock_guard.h"
#include "toolkit/foundation/module_handle.h"
#include "toolkit/foundation/monitor_helper.h"
#include "toolkit/foundation/version_helpers.h"

namespace {

CKTSystemVersion Version(DWORD platform, DWORD major, DWORD minor) {
  // Works on a copy, so the shared record stays as it is and the fields not set here keep real
  // values.
  CKTSystemVersion v = *GetSystemVersion();
  v.dwPlatformId = platform;
  v.dwMajorVersion = major;
  v.dwMinorVersion = minor;
  return v;
}

TEST(VersionHelpersTest, ThePlatformIsXpSp3) {
  CKTSystemVersion* v = GetSystemVersion();
  // 148 is the size of OSVERSIONINFOA: five 4-byte numbers and a 128-byte text.
  EXPECT_EQ(v->dwOSVersionInfoSize, 148u);
  EXPECT_EQ(v->dwBuildNumber, 2600u);
  EXPECT_TRUE(v->IsWinXP());
  EXPECT_TRUE(v->IsWinXPOrLater());
  EXPECT_TRUE(v->IsWin2000OrLater());
  EXPECT_TRUE(v->IsWinNT4OrLater());
  EXPECT_FALSE(v->IsVistaOrLater());
  EXPECT_FALSE(v->IsWin9x());
  EXPECT_TRUE(v->IsRightToLeftSupported());
  // The major version is in the high word and the minor in the low one, so 0x60000 is 6.0.
  EXPECT_EQ(GetComCtlVersion(), 0x60000u);
  EXPECT_GE(GetOemMaxCharSize(), 1);
}

TEST(VersionHelpersTest, PredicatesCompareMajorFirst) {
  // Platform 1 is the Windows 9x line and 2 is NT. Version 4.10 on the first is Windows 98; 6.1 on
  // the second is Windows 7.
  CKTSystemVersion w98 = Version(1, 4, 10);
  EXPECT_TRUE(w98.IsWin98());
  EXPECT_TRUE(w98.IsWin98OrLater());
  EXPECT_TRUE(w98.IsWin9x());
  EXPECT_FALSE(w98.IsWin95());
  EXPECT_FALSE(w98.IsWinMEOrLater());
  CKTSystemVersion w7 = Version(2, 6, 1);
  EXPECT_TRUE(w7.IsWin7OrLater());
  EXPECT_TRUE(w7.IsVistaOrLater());
  EXPECT_FALSE(w7.IsWinXP());
  // 6.0 is later than 5.1 though its minor is smaller.
  EXPECT_TRUE(Version(2, 6, 0).IsWinXPOrLater());
  // With equal majors the minor decides: 5.0 is earlier than 5.1.
  EXPECT_FALSE(Version(2, 5, 0).IsWinXPOrLater());
}

TEST(ModuleHandleTest, MinimumVersionRefusesEntries) {
  CKTModuleHandle comctl("COMCTL32.DLL");
  ASSERT_NE(comctl.GetHandle(), nullptr);
  EXPECT_EQ(comctl.GetVersion(), 0x60000u);
  // Starts as a non-null dummy, so the null check below proves that a refused lookup clears the
  // caller's pointer.
  FARPROC p = reinterpret_cast<FARPROC>(1);
  // The library is 6.0, so a minimum of 0x60001 is just too high, although the function exists.
  // 0x50052 is 5.82, because 0x52 is 82, and is met.
  EXPECT_FALSE(comctl.GetProcAddress(&p, "InitCommonControlsEx", 0x60001));
  EXPECT_EQ(p, nullptr);
  EXPECT_TRUE(comctl.GetProcAddress(&p, "InitCommonControlsEx", 0x50052));
  EXPECT_NE(p, nullptr);
  EXPECT_TRUE(comctl.FreeLibrary());
  EXPECT_EQ(comctl.GetHandle(), nullptr);
  EXPECT_FALSE(comctl.GetProcAddress(&p, "InitCommonControlsEx"));

  CKTModuleHandle missing("no-such-module.dll");
  EXPECT_EQ(missing.GetHandle(), nullptr);
  EXPECT_EQ(missing.GetHowObtained(), 0);
  EXPECT_EQ(missing.GetVersion(), 0u);
}

TEST(MonitorHelperTest, AreasOfThePrimaryScreen) {
  RECT screen{}, work{};
  POINT pt{10, 10};
  GetScreenArea(&screen, pt);
  EXPECT_EQ(screen.left, 0);
  EXPECT_EQ(screen.right, ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(screen.bottom, ::GetSystemMetrics(SM_CYSCREEN));
  GetWorkArea(&work, pt);
  RECT spi{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &spi, 0);
  EXPECT_TRUE(::EqualRect(&work, &spi));
  // A point on no monitor falls back to the primary work area.
  GetWorkArea(&work, POINT{-5000, -5000});
  EXPECT_TRUE(::EqualRect(&work, &spi));
}

// Whether another thread can take the section right now (it lets go at once).
bool FreeForAnotherThread(CKTCriticalSection& cs) {
  // Written by the other thread and read after join, so the two accesses cannot overlap.
  bool got = false;
  std::thread other([&] {
    // A try, not a wait: if the caller holds the section, a blocking enter would never return, and
    // neither would the join.
    got = ::TryEnterCriticalSection(cs) != FALSE;
    if (got) ::LeaveCriticalSection(cs);
  });
  other.join();
  return got;
}

// The section is re-entrant on its own thread, so only another thread can
// tell whether the guard really holds and releases it.
TEST(LockGuardTest, HoldsAndReleasesAgainstAnotherThread) {
  CKTCriticalSection cs;
  ASSERT_TRUE(FreeForAnotherThread(cs));
  {
    CKTLockGuard lock(cs);
    EXPECT_FALSE(FreeForAnotherThread(cs));
    lock.UnlockThread();
    EXPECT_TRUE(FreeForAnotherThread(cs));
    lock.LockThread();
    EXPECT_FALSE(FreeForAnotherThread(cs));
  }
  // The guard had locked again before the block ended, so this release came from its destructor.
  EXPECT_TRUE(FreeForAnotherThread(cs));
  cs.EnterCritical();
  EXPECT_FALSE(FreeForAnotherThread(cs));
  cs.LeaveCritical();
  EXPECT_TRUE(FreeForAnotherThread(cs));
}

}  // namespace
