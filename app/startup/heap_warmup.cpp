// See heap_warmup.h.
#include "app/startup/heap_warmup.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {
// Whether a warm-up set the heaps' bound on the blocks they keep.
std::atomic<bool> g_heapBlockBoundSet{false};
// LargeBlocksMappedApart alive.
std::atomic<int> g_mappedApart{0};
}  // namespace

void HeapWarmup::Take() {
  std::lock_guard<std::mutex> g(lock_);
  if (block_) return;
  // Blocks below the bound come from the heap and go back to it.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockMax));
  g_heapBlockBoundSet = true;
  block_ = static_cast<char*>(std::malloc(kBlockBytes));
}

void HeapWarmup::Touch() {
  std::lock_guard<std::mutex> g(lock_);
  if (!block_) return;
  const long page = sysconf(_SC_PAGESIZE);
  const size_t step = page > 0 ? static_cast<size_t>(page) : 4096;
  volatile char* bytes = block_;
  for (size_t i = 0; i < kBlockBytes; i += step) bytes[i] = 0;
}

void HeapWarmup::GiveBack() {
  std::lock_guard<std::mutex> g(lock_);
  if (!block_) return;
  // From now on the heap hands back what lies free at its top only beyond
  // the bound, so that the block stays for the login. The bound holds for
  // the heap of every thread, each of which gives back its top only when
  // it goes beyond it: raised only now, it leaves the heaps of the threads
  // that worked behind the splash (a conversion of the database, its check)
  // to give back what they freed while they freed it.
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapKeepMax));
  std::free(block_);
  block_ = nullptr;
}

void HeapWarmup::ReturnFree() {
  std::lock_guard<std::mutex> g(lock_);
  // The reserve is taken out of the free memory while the rest goes back,
  // and given back to the heap after (volatile: the pair must not be left
  // out as unused). The heap cuts it from the block's free rest when that
  // is large enough, pages the system gave already; else from its top
  // beyond the block, pages the system never gave. Written once the rest
  // has gone, it is the same reserve either way, resident, rather than
  // none in one start and all in the next.
  char* volatile reserve = static_cast<char*>(std::malloc(kReserveBytes));
  malloc_trim(0);
  if (reserve) {
    const long page = sysconf(_SC_PAGESIZE);
    const size_t step = page > 0 ? static_cast<size_t>(page) : 4096;
    for (size_t i = 0; i < kReserveBytes; i += step) reserve[i] = 0;
  }
  std::free(reserve);
}

bool HeapWarmup::Taken() {
  std::lock_guard<std::mutex> g(lock_);
  return block_ != nullptr;
}

LargeBlocksMappedApart::LargeBlocksMappedApart() {
  ++g_mappedApart;
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedFrom));
}

LargeBlocksMappedApart::~LargeBlocksMappedApart() {
  if (g_heapBlockBoundSet) mallopt(M_MMAP_THRESHOLD, static_cast<int>(HeapWarmup::kHeapBlockMax));
  --g_mappedApart;
}

bool LargeBlocksMappedApart::Held() { return g_mappedApart > 0; }

HeapWarmup& StartupHeapWarmup() {
  // Never destroyed: the initialisation thread may reach it at any time.
  static HeapWarmup* warmup = new HeapWarmup;
  return *warmup;
}
