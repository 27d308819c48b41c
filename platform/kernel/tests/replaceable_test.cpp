/*
 * Checks that a call to a replaceable function goes through a slot that can be redirected at run
 * time and put back. Each test installs a replacement by module and function name, keeps the
 * previous pointer it gets back in a global so the replacement can chain to it, calls through the
 * public name, then restores the original. The platform::original versions are called directly for
 * contrast, since a replacement does not affect them.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/kernel/replaceable.h"
#include "platform/kernel/thread.h"

namespace platform::original {
int ReplaceableTestAdd(int a, int b) { return a + b; }
}  // namespace platform::original

// A replaceable declared the way later areas of the layer declare theirs.
PLATFORM_REPLACEABLE("TestLib.dll", int, ReplaceableTestAdd, (int a, int b), (a, b))

namespace {

using AddFn = int (*)(int, int);
// Must be set from ReplaceFunction's result before the replaced function is next called, because
// the replacement calls through it unchecked.
AddFn g_previousAdd = nullptr;
int Times10ThenPrevious(int a, int b) { return g_previousAdd(a, b) * 10; }

std::atomic<int> g_starts{0};
using CreateThreadFn = decltype(&platform::original::CreateThread);
CreateThreadFn g_previousCreate = nullptr;
HANDLE CountingCreateThread(LPSECURITY_ATTRIBUTES sa, SIZE_T stack, LPTHREAD_START_ROUTINE start, LPVOID p,
                            DWORD flags, LPDWORD id) {
  // Counted in the creating thread before forwarding, so the total is settled once the call
  // returns, whether or not the new thread has run.
  ++g_starts;
  return g_previousCreate(sa, stack, start, p, flags, id);
}

}  // namespace

TEST(Replaceable, ReplacementIsReachedAndChainsToThePrevious) {
  EXPECT_EQ(ReplaceableTestAdd(2, 3), 5);
  void* previous = nullptr;
  // The names differ in case from the declaration on purpose: lookup ignores case.
  ASSERT_TRUE(platform::ReplaceFunction("testlib.DLL", "replaceabletestadd",
                                        reinterpret_cast<void*>(&Times10ThenPrevious), &previous));
  g_previousAdd = reinterpret_cast<AddFn>(previous);
  EXPECT_EQ(g_previousAdd, &platform::original::ReplaceableTestAdd);
  // The original gives 2 + 3 = 5 and the replacement multiplies that by 10.
  EXPECT_EQ(ReplaceableTestAdd(2, 3), 50);
  EXPECT_EQ(platform::original::ReplaceableTestAdd(2, 3), 5);
  EXPECT_EQ(platform::OriginalFunction("TestLib.dll", "ReplaceableTestAdd"),
            reinterpret_cast<void*>(&platform::original::ReplaceableTestAdd));
  ASSERT_TRUE(platform::RestoreFunction("TestLib.dll", "ReplaceableTestAdd"));
  EXPECT_EQ(ReplaceableTestAdd(2, 3), 5);

  EXPECT_EQ(platform::FindReplaceableSlot("TestLib.dll", "Nope"), nullptr);
  EXPECT_FALSE(platform::ReplaceFunction("TestLib.dll", "Nope", reinterpret_cast<void*>(&Times10ThenPrevious),
                                         nullptr));
  // A null replacement is refused even for a known function.
  EXPECT_FALSE(platform::ReplaceFunction("TestLib.dll", "ReplaceableTestAdd", nullptr, nullptr));
}

TEST(Replaceable, ThreadStartsGoThroughCreateThread) {
  platform::ReplaceableSlot* slot = platform::FindReplaceableSlot("KERNEL32.DLL", "CreateThread");
  ASSERT_NE(slot, nullptr);
  EXPECT_NE(platform::FindReplaceableSlot("msvcrt.dll", "_beginthreadex"), nullptr);
  void* previous = nullptr;
  ASSERT_TRUE(platform::ReplaceFunction("KERNEL32.DLL", "CreateThread",
                                        reinterpret_cast<void*>(&CountingCreateThread), &previous));
  g_previousCreate = reinterpret_cast<CreateThreadFn>(previous);
  g_starts = 0;

  auto proc = [](LPVOID) -> DWORD { return 3; };
  HANDLE a = CreateThread(nullptr, 0, proc, nullptr, 0, nullptr);
  uintptr_t b = _beginthreadex(nullptr, 0, [](void*) -> unsigned { return 4; }, nullptr, 0, nullptr);
  // The layer's own starts bypass the table.
  HANDLE c = platform::original::CreateThread(nullptr, 0, proc, nullptr, 0, nullptr);
  // One start is a, the other is b, because _beginthreadex creates its thread through the
  // replaceable CreateThread; c adds nothing.
  EXPECT_EQ(g_starts, 2);
  for (HANDLE h : {a, reinterpret_cast<HANDLE>(b), c}) {
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WaitForSingleObject(h, 5000), WAIT_OBJECT_0);
    CloseHandle(h);
  }
  EXPECT_TRUE(platform::RestoreFunction("kernel32.dll", "CreateThread"));
  HANDLE d = CreateThread(nullptr, 0, proc, nullptr, 0, nullptr);
  // Still 2, so d no longer reached the counting replacement.
  EXPECT_EQ(g_starts, 2);
  WaitForSingleObject(d, 5000);
  CloseHandle(d);
}
