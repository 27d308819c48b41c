// The start's heap warm-up: its block is touched by another thread and
// given back to the heap of the thread that took it, in either order and
// at once without the one reaching memory the other freed, and the memory
// given back serves that thread's next large blocks without the system
// having to give pages again.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/startup/heap_warmup.h"

namespace {

TEST(HeapWarmup, ATouchAfterTheGiveBackDoesNothing) {
  HeapWarmup warmup;
  warmup.Take();
  EXPECT_TRUE(warmup.Taken());
  warmup.GiveBack();
  EXPECT_FALSE(warmup.Taken());
  warmup.Touch();  // on freed memory it would be a use after free
  EXPECT_FALSE(warmup.Taken());
}

TEST(HeapWarmup, ATouchOnAnotherThreadAndTheGiveBackNeverOverlap) {
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round) {
    HeapWarmup warmup;
    warmup.Take();
    std::thread toucher([&] { warmup.Touch(); });
    if (round % 2) toucher.join();
    warmup.GiveBack();
    if (toucher.joinable()) toucher.join();
    EXPECT_FALSE(warmup.Taken());
  }
}

TEST(HeapWarmup, TheThreadsNextLargeBlocksFindTheirPagesThere) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator takes every block from the system";
#else
  const auto pagesTaken = [] {
    struct rusage use {};
    getrusage(RUSAGE_THREAD, &use);
    return use.ru_minflt + use.ru_majflt;
  };
  HeapWarmup warmup;
  warmup.Take();
  std::thread([&] { warmup.Touch(); }).join();
  warmup.GiveBack();
  // Blocks of the sizes the main window takes (a surface of a maximized
  // window, drawing buffers), written whole.
  constexpr size_t kBlocks[] = {size_t(4) << 20, size_t(3) << 20, size_t(3) << 20, size_t(1) << 20};
  size_t bytes = 0;
  const long before = pagesTaken();
  void* taken[std::size(kBlocks)] = {};
  for (size_t i = 0; i < std::size(kBlocks); ++i) {
    taken[i] = std::calloc(1, kBlocks[i]);
    ASSERT_NE(taken[i], nullptr);
    std::memset(taken[i], 0x33, kBlocks[i]);
    bytes += kBlocks[i];
  }
  const long pages = static_cast<long>(bytes / 4096);
  EXPECT_LT(pagesTaken() - before, pages / 8) << "of " << pages;
  for (void* p : taken) std::free(p);
#endif
}

}  // namespace
