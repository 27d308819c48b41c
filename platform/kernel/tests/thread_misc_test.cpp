// MulDiv, the Interlocked functions, TLS slots, the pinned version and the
// debug output.
#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

#include "platform/base/error.h"
#include "platform/kernel/debug.h"
#include "platform/kernel/interlocked.h"
#include "platform/kernel/mathapi.h"
#include "platform/kernel/sysinfo.h"
#include "platform/kernel/tls.h"

TEST(ThreadMisc, MulDivRoundsHalfAwayFromZero) {
  // Halves move away from zero: 15*24/16 is 22.5 and gives 23, 5*1/-2 is -2.5 and gives -3. A zero
  // divisor or a result that does not fit gives -1, which is also an ordinary result, as for
  // -1*1/2. The 65536 row has a product of 2^32, so it passes only with an intermediate wider than
  // 32 bits.
  struct Case {
    int a, b, c, want;
  } cases[] = {
      {4, 3, 6, 2},     {10, 6, 12, 5},   {15, 24, 16, 23},      {20, 9, 14, 13},
      {1, 1, 2, 1},     {-1, 1, 2, -1},   {1, -1, 2, -1},        {-1, -1, 2, 1},
      {1, 1, 3, 0},     {2, 1, 3, 1},     {-2, 1, 3, -1},        {5, 1, -2, -3},
      {7, 0, 3, 0},     {1, 1, 0, -1},    {INT_MAX, 2, 2, INT_MAX},
      {INT_MAX, 2, 1, -1},  // overflow
      {INT_MIN, 1, 1, INT_MIN}, {INT_MIN, -1, 1, -1},  // -INT_MIN does not fit
      {65536, 65536, 65536, 65536}, {300, 96, 72, 400},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(ThreadMisc, InterlockedReturnValues) {
  LONG v = 5;
  // Increment and decrement return the new value, the exchange functions the old one: adding 3 to
  // 9 returns 9 and leaves 12.
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchange(&v, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 9);
  EXPECT_EQ(v, 12);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 11), 12);  // no match: unchanged
  EXPECT_EQ(v, 12);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 12), 12);
  EXPECT_EQ(v, 1);
  int x = 0, y = 0;
  PVOID p = &x;
  // The comparand &y does not match, so p keeps &x, which the next exchange returns.
  EXPECT_EQ(InterlockedCompareExchangePointer(&p, &y, &y), &x);
  EXPECT_EQ(InterlockedExchangePointer(&p, &y), &x);
  EXPECT_EQ(p, &y);

  LONG counter = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 10000; ++k) InterlockedIncrement(&counter);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 40000);
}

TEST(ThreadMisc, TlsSlotsArePerThreadAndFreshAfterReuse) {
  DWORD slot = TlsAlloc();
  ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
  EXPECT_EQ(TlsGetValue(slot), nullptr);
  int mine = 1, theirs = 2;
  EXPECT_TRUE(TlsSetValue(slot, &mine));
  std::thread t([&] {
    // The slot is valid in this thread too, but the main thread's value does not show.
    EXPECT_EQ(TlsGetValue(slot), nullptr);
    TlsSetValue(slot, &theirs);
    EXPECT_EQ(TlsGetValue(slot), &theirs);
  });
  t.join();
  EXPECT_EQ(TlsGetValue(slot), &mine);
  EXPECT_TRUE(TlsFree(slot));
  EXPECT_FALSE(TlsFree(slot));
  SetLastError(0);
  // Null is also what an unset slot returns; only the error tells that this slot is no longer
  // allocated.
  EXPECT_EQ(TlsGetValue(slot), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  DWORD again = TlsAlloc();
  EXPECT_EQ(again, slot);  // the lowest free slot is reused...
  EXPECT_EQ(TlsGetValue(again), nullptr);  // ...without the old value
  TlsFree(again);
  EXPECT_FALSE(TlsSetValue(100000, nullptr));
}

TEST(ThreadMisc, PinnedVersion) {
  DWORD v = GetVersion();
  // The low word holds the major version in its low byte and the minor in its high byte; the high
  // word is the build.
  EXPECT_EQ(LOBYTE(LOWORD(v)), 5);
  EXPECT_EQ(HIBYTE(LOWORD(v)), 1);
  EXPECT_EQ(HIWORD(v), 2600);
  OSVERSIONINFOEXA ex{};
  // Sizes are written as numbers, not sizeof, so the test also pins the layout: 20 bytes of
  // numbers, 128 of text and 8 of service pack fields make 156. The wide form below has 20 + 256 =
  // 276.
  ex.dwOSVersionInfoSize = 156;
  ASSERT_TRUE(GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex)));
  EXPECT_EQ(ex.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_STREQ(ex.szCSDVersion, "Service Pack 3");
  EXPECT_EQ(ex.wServicePackMajor, 3);
  OSVERSIONINFOW w{};
  w.dwOSVersionInfoSize = 276;
  ASSERT_TRUE(GetVersionExW(&w));
  EXPECT_EQ(w.dwBuildNumber, 2600u);
  EXPECT_EQ(w.szCSDVersion[0], u'S');
  OSVERSIONINFOA bad{};
  bad.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionExA(&bad));
  MEMORYSTATUSEX ms{};
  // The length is still zero, so the call refuses to fill the structure.
  EXPECT_FALSE(GlobalMemoryStatusEx(&ms));
  ms.dwLength = 64;
  EXPECT_TRUE(GlobalMemoryStatusEx(&ms));
  EXPECT_GT(ms.ullTotalPhys, 0u);
  EXPECT_LE(ms.dwMemoryLoad, 100u);
}

TEST(ThreadMisc, DebugOutputIsUtf8OnStandardErrorWhenSomeoneListens) {
  unsetenv("TAMS_DEBUG_OUTPUT");
  testing::internal::CaptureStderr();
  OutputDebugStringA("ic1");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // The variable takes effect after a call was already made without it, so its value must not be
  // remembered from the first call.
  setenv("TAMS_DEBUG_OUTPUT", "1", 1);
  testing::internal::CaptureStderr();
  OutputDebugStringA("ic1 宋体");
  OutputDebugStringW(u"宽\n");
  OutputDebugStringA(nullptr);
  std::string out = testing::internal::GetCapturedStderr();
  unsetenv("TAMS_DEBUG_OUTPUT");
  // A newline is added only where the text lacks one: the first string gains one, the second keeps
  // its own. The null string prints nothing at all.
  EXPECT_EQ(out, reinterpret_cast<const char*>(u8"ic1 宋体\n宽\n"));
}
