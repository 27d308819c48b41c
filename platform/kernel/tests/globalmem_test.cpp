/*
 * Checks the Global, Local and Heap memory calls: how handles relate to pointers, how locks are
 * counted, what resizing keeps, and how bad handles are refused. A fixed block's handle is its
 * address, while a moveable block must be locked to get a pointer and keeps its handle when its
 * data moves. The last test runs these calls from several threads at once.
 */
#include "platform/kernel/globalmem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

TEST(GlobalMem, FixedHandleIsItsPointerAndZeroInit) {
  HGLOBAL h = GlobalAlloc(GPTR, 64);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalLock(h), h);
  EXPECT_EQ(GlobalHandle(h), h);
  EXPECT_EQ(GlobalSize(h), 64u);
  const char* p = static_cast<const char*>(h);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMem, MoveableLockCountsAndHandleFromPointer) {
  HGLOBAL h = GlobalAlloc(GHND, 10);
  ASSERT_NE(h, nullptr);
  char* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_NE(static_cast<void*>(p), h);
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  EXPECT_EQ(GlobalHandle(p), h);
  // The result tells whether the block is still locked. From a count of 2, the first unlock
  // returns TRUE; the second reaches 0 and returns FALSE with NO_ERROR; the third returns FALSE
  // with ERROR_NOT_LOCKED. FALSE alone is therefore no sign of failure.
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), (DWORD)NO_ERROR);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_LOCKED);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMem, ReAllocKeepsContentAndZeroesGrowth) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(h), "abcd", 4);
  GlobalUnlock(h);
  HGLOBAL h2 = GlobalReAlloc(h, 4096, GMEM_ZEROINIT);
  EXPECT_EQ(h2, h);  // a moveable handle survives its data moving
  const char* p = static_cast<const char*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
  for (int i = 4; i < 4096; ++i) ASSERT_EQ(p[i], 0);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalSize(h), 4096u);

  // Discarding keeps the handle; locking then yields nothing.
  EXPECT_EQ(GlobalDiscard(h), h);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_NE(GlobalFlags(h) & GMEM_DISCARDED, 0u);
  EXPECT_EQ(GlobalLock(h), nullptr);
  // Resizing a discarded block gives it memory again under the same handle.
  EXPECT_EQ(GlobalReAlloc(h, 3, 0), h);
  EXPECT_NE(GlobalLock(h), nullptr);
  GlobalUnlock(h);
  GlobalFree(h);

  // A fixed block may only move when the caller allows it.
  HGLOBAL f = GlobalAlloc(GMEM_FIXED, 8);
  std::memcpy(f, "12345678", 8);
  // The refused resize leaves the block and its text intact, as the next call still finds them.
  EXPECT_EQ(GlobalReAlloc(f, 1 << 20, 0), nullptr);
  HGLOBAL f2 = GlobalReAlloc(f, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(f2, nullptr);
  EXPECT_EQ(std::memcmp(f2, "12345678", 8), 0);
  // Growth may happen in place, and then the old address is still valid.
  if (f2 != f) {
    EXPECT_EQ(GlobalSize(f), 0u);  // the old address is gone
  }
  GlobalFree(f2);
}

TEST(GlobalMem, ModifyTurnsFixedIntoMoveable) {
  HGLOBAL f = GlobalAlloc(GMEM_FIXED, 4);
  std::memcpy(f, "xyz", 4);
  // With GMEM_MODIFY only the kind of block changes and the size of 0 is ignored. All 4 bytes
  // carry over, including the terminator that the string comparison needs.
  HGLOBAL m = GlobalReAlloc(f, 0, GMEM_MODIFY | GMEM_MOVEABLE);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m, f);
  EXPECT_STREQ(static_cast<char*>(GlobalLock(m)), "xyz");
  EXPECT_EQ(GlobalFlags(m) & GMEM_LOCKCOUNT, 1u);
  GlobalUnlock(m);
  GlobalFree(m);
}

TEST(GlobalMem, FreedAndUnknownHandlesFailCleanly) {
  HGLOBAL h = GlobalAlloc(GHND, 16);
  ASSERT_EQ(GlobalFree(h), nullptr);
  int local = 0;
  // One handle was freed and the other was never allocated; both must be recognised as unknown.
  // GlobalFree and LocalFree return the handle itself on failure and null on success.
  for (HGLOBAL bad : {h, static_cast<HGLOBAL>(&local)}) {
    SetLastError(0);
    EXPECT_EQ(GlobalLock(bad), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_EQ(GlobalSize(bad), 0u);
    EXPECT_EQ(GlobalFree(bad), bad);
    EXPECT_EQ(GlobalReAlloc(bad, 8, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalFlags(bad), (UINT)GMEM_INVALID_HANDLE);
    EXPECT_EQ(LocalFree(bad), bad);
    EXPECT_FALSE(HeapFree(GetProcessHeap(), 0, bad));
  }
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST(GlobalMem, LocalAndHeapBlocks) {
  HLOCAL l = LocalAlloc(LHND, 12);
  char* p = static_cast<char*>(LocalLock(l));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(LocalFlags(l) & LMEM_LOCKCOUNT, 1u);
  LocalUnlock(l);
  EXPECT_EQ(LocalSize(l), 12u);
  EXPECT_EQ(LocalFree(l), nullptr);

  HLOCAL fixed = LocalAlloc(LPTR, 5);
  EXPECT_EQ(LocalLock(fixed), fixed);
  EXPECT_EQ(LocalFree(fixed), nullptr);

  HANDLE heap = HeapCreate(0, 0, 0);
  void* a = HeapAlloc(heap, HEAP_ZERO_MEMORY, 100);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(HeapSize(heap, 0, a), 100u);
  EXPECT_FALSE(HeapFree(GetProcessHeap(), 0, a));  // belongs to another heap
  void* b = HeapReAlloc(heap, 0, a, 1000);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(HeapSize(heap, 0, b), 1000u);
  // Left allocated on purpose, so that destroying the heap has a block to release.
  HeapAlloc(heap, 0, 7);
  EXPECT_TRUE(HeapDestroy(heap));  // frees what is left
  EXPECT_FALSE(HeapDestroy(heap));
}

TEST(GlobalMem, ConcurrentUse) {
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([] {
      for (int i = 0; i < 2000; ++i) {
        // Each thread uses only its own blocks, so what they contend for is the bookkeeping behind
        // the calls. The number stored must survive the growth from 32 to 64 bytes.
        HGLOBAL h = GlobalAlloc(GHND, 32);
        *static_cast<int*>(GlobalLock(h)) = i;
        GlobalUnlock(h);
        h = GlobalReAlloc(h, 64, 0);
        ASSERT_EQ(*static_cast<int*>(GlobalLock(h)), i);
        GlobalUnlock(h);
        ASSERT_EQ(GlobalFree(h), nullptr);
      }
    });
  for (auto& t : ts) t.join();
}
