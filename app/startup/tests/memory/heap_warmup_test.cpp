// The start's heap warm-up: its block is touched by another thread and
// given back to the heap of the thread that took it, in either order and
// at once without the one reaching memory the other freed, and the memory
// given back serves that thread's next large blocks without the system
// having to give pages again; what lies free once the main window is up
// goes back to the system. While a conversion runs, the large blocks its
// threads free go back to the system instead.
//
// These cases measure the run-time allocator's own heaps, which the
// sanitizers replace with theirs: they are a program of their own, built
// without the sanitizers in every configuration (see this folder's
// CMakeLists.txt), so that the sanitizer build runs them too.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/startup/heap_warmup.h"

#if defined(__SANITIZE_ADDRESS__)
#error "built without the sanitizers: their allocator keeps no heaps of threads"
#endif

extern char** environ;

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

// Runs the case `name` of this program (a disabled one) in a process of its
// own, spawned so that this process's pages are not made copy-on-write as
// a fork would make them: its heap is as young as the program's at the
// start, not one that the cases before it left grown, holed and trimmed,
// whose free blocks of other sizes would take the place of the warm-up's.
void ExpectPassesAlone(const char* name) {
  std::string filter = std::string("--gtest_filter=") + name;
  std::string disabled = "--gtest_also_run_disabled_tests";
  // Once: a second round in the same process would meet the heap the
  // first one left, whatever repeat the parent was asked for.
  std::string once = "--gtest_repeat=1";
  char self[] = "/proc/self/exe";
  char* argv[] = {self, filter.data(), disabled.data(), once.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, self, nullptr, nullptr, argv, environ), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << " alone failed (its output above)";
}

// Run by the test below in a process of its own.
TEST(HeapWarmupAlone, DISABLED_TheThreadsNextLargeBlocksFindTheirPagesThere) {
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
}

TEST(HeapWarmup, TheThreadsNextLargeBlocksFindTheirPagesThere) {
  ExpectPassesAlone("HeapWarmupAlone.DISABLED_TheThreadsNextLargeBlocksFindTheirPagesThere");
}

long ResidentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A thread (as a conversion's) takes a large block, writes it whole, takes
// a small one after it that it keeps, as a heap's later blocks do, frees
// the large one and ends: the kB of the large block given back to the
// system.
long KbGivenBackByAThreadsLargeBlock() {
  constexpr size_t kLarge = size_t(6) << 20;
  void* small = nullptr;
  long afterWrite = 0;
  std::thread([&] {
    char* large = static_cast<char*>(std::malloc(kLarge));
    if (!large) return;
    // A page at a time through a volatile pointer: a block written and
    // freed unread may be left out by the compiler, its taking with it.
    volatile char* bytes = large;
    for (size_t i = 0; i < kLarge; i += 4096) bytes[i] = 0x44;
    small = std::malloc(64);
    afterWrite = ResidentKb();
    std::free(large);
  }).join();
  const long given = afterWrite - ResidentKb();
  std::free(small);
  return given;
}

// Run by the test below in a process of its own.
TEST(HeapWarmupAlone, DISABLED_ALargeBlockAConversionsThreadFreesGoesBack) {
  constexpr long kLargeKb = 6 << 10;
  HeapWarmup warmup;
  warmup.Take();
  {
    LargeBlocksMappedApart mapped;
    EXPECT_GT(KbGivenBackByAThreadsLargeBlock(), kLargeKb * 3 / 4) << "kept in the thread's heap";
  }
  // After, the heaps keep such blocks again, as the warm-up has them (the
  // splash's pictures, taken and freed at every step, find their pages).
  EXPECT_LT(KbGivenBackByAThreadsLargeBlock(), kLargeKb / 4) << "given back to the system";
  warmup.GiveBack();
}

TEST(HeapWarmup, ALargeBlockAConversionsThreadFreesGoesBack) {
  ExpectPassesAlone("HeapWarmupAlone.DISABLED_ALargeBlockAConversionsThreadFreesGoesBack");
}

// Once the main window is up, what lies free in the heap goes back to the
// system: the block's pages the login did not use, not what it keeps, and
// not the reserve, whose pages serve the next blocks without the system
// giving them again. Run
// by the test below in a process of its own: the heap it leaves, its free
// pages handed back, would serve the blocks of the tests after it.
TEST(HeapWarmupAlone, DISABLED_TheFreePagesGoBackToTheSystemAndTheKeptOnesStay) {
  HeapWarmup warmup;
  warmup.Take();
  std::thread([&] { warmup.Touch(); }).join();
  warmup.GiveBack();
  // What the login keeps of the heap: a few blocks, written whole.
  constexpr size_t kKept = size_t(1) << 20;
  constexpr int kKeptBlocks = 3;
  char* kept[kKeptBlocks] = {};
  for (char*& block : kept) {
    block = static_cast<char*>(std::malloc(kKept));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5a, kKept);
  }
  const long before = ResidentKb();
  warmup.ReturnFree();
  const long returnedKb = before - ResidentKb();
  const long freeKb =
      static_cast<long>((HeapWarmup::kBlockBytes - kKeptBlocks * kKept - HeapWarmup::kReserveBytes) / 1024);
  EXPECT_GT(returnedKb, freeKb * 3 / 4) << "of " << freeKb << " kB free beyond the reserve";
  EXPECT_LT(returnedKb, freeKb + 1024) << "the reserve went back too";
  for (char* block : kept) {
    EXPECT_EQ(block[0], 0x5a);
    EXPECT_EQ(block[kKept - 1], 0x5a);
  }
  // The next blocks, within the reserve, find their pages there.
  const auto pagesTaken = [] {
    struct rusage use {};
    getrusage(RUSAGE_THREAD, &use);
    return use.ru_minflt + use.ru_majflt;
  };
  constexpr size_t kNext = HeapWarmup::kReserveBytes * 3 / 4;
  const long faultsBefore = pagesTaken();
  char* next = static_cast<char*>(std::malloc(kNext));
  ASSERT_NE(next, nullptr);
  std::memset(next, 0x33, kNext);
  EXPECT_LT(pagesTaken() - faultsBefore, static_cast<long>(kNext / 4096 / 8)) << "of " << kNext / 4096;
  std::free(next);
  for (char* block : kept) std::free(block);
}

TEST(HeapWarmup, TheFreePagesGoBackToTheSystemAndTheKeptOnesStay) {
  ExpectPassesAlone("HeapWarmupAlone.DISABLED_TheFreePagesGoBackToTheSystemAndTheKeptOnesStay");
}

// What stays resident of the heap once its free pages have gone back is
// what the login kept and the reserve, however much of the block the login
// kept: the reserve cut from the block's free rest (whose pages the system
// gave) or, the rest too small for it, from the heap's top beyond the
// block (whose pages it never gave). Kept here: a little of the block, and
// so much that its rest is smaller than the reserve. Each start in a
// process of its own.
void ExpectTheKeptAndTheReserveResident(size_t keptBytes) {
  const long startKb = ResidentKb();
  HeapWarmup warmup;
  warmup.Take();
  // The splash's blocks, taken after the block and kept past its giving
  // back, so that the block's rest is not the heap's top.
  constexpr int kSplashBlocks = 64;
  void* splash[kSplashBlocks] = {};
  for (void*& block : splash) block = std::malloc(512);
  std::thread([&] { warmup.Touch(); }).join();
  warmup.GiveBack();
  constexpr size_t kPiece = size_t(1) << 20;
  std::vector<char*> kept;
  for (size_t bytes = 0; bytes < keptBytes; bytes += kPiece) {
    kept.push_back(static_cast<char*>(std::malloc(kPiece)));
    ASSERT_NE(kept.back(), nullptr);
    std::memset(kept.back(), 0x5a, kPiece);
  }
  warmup.ReturnFree();
  const long beyondKeptKb = ResidentKb() - startKb - static_cast<long>(keptBytes / 1024);
  constexpr long kReserveKb = static_cast<long>(HeapWarmup::kReserveBytes / 1024);
  constexpr long kSlackKb = 1024;
  EXPECT_GT(beyondKeptKb, kReserveKb - kSlackKb) << "kB resident beyond the " << keptBytes / 1024 << " kB kept";
  EXPECT_LT(beyondKeptKb, kReserveKb + kSlackKb) << "kB resident beyond the " << keptBytes / 1024 << " kB kept";
  for (char* block : kept) std::free(block);
  for (void* block : splash) std::free(block);
}

TEST(HeapWarmupAlone, DISABLED_TheReserveStaysWhenTheLoginKeptLittle) {
  ExpectTheKeptAndTheReserveResident(size_t(3) << 20);
}

TEST(HeapWarmupAlone, DISABLED_TheReserveStaysWhenTheLoginKeptMostOfTheBlock) {
  ExpectTheKeptAndTheReserveResident(HeapWarmup::kBlockBytes - HeapWarmup::kReserveBytes / 2);
}

TEST(HeapWarmup, TheKeptAndTheReserveStayResidentWhateverTheLoginKept) {
  ExpectPassesAlone("HeapWarmupAlone.DISABLED_TheReserveStaysWhenTheLoginKeptLittle");
  ExpectPassesAlone("HeapWarmupAlone.DISABLED_TheReserveStaysWhenTheLoginKeptMostOfTheBlock");
}

}  // namespace
