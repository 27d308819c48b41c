// The largest single allocation made while a watch is on, for tests that
// hold a reader to the memory its input can justify; with a bound, an
// allocation above it ends the process there and then with a stack trace.
// Also the most bytes the watching thread's own allocations held at once
// (what a read costs in all, its buffers and copies together), and how
// many allocations that thread made. It rests on the sanitizer's
// allocation hooks: in a build without the sanitizers Available() is false
// and nothing is watched.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) && !defined(__SANITIZE_ADDRESS__)
#define __SANITIZE_ADDRESS__ 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
// The sanitizer run-time's hook entry (not every compiler ships its header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                          void (*free_hook)(const volatile void*));
#define ALLOCATION_WATCH_HOOKS 1
#else
#define ALLOCATION_WATCH_HOOKS 0
#endif

namespace allocwatch {

inline std::atomic<bool> g_on{false};
inline std::atomic<size_t> g_largest{0};
inline std::atomic<size_t> g_bound{0};  // 0: none
inline std::atomic<size_t> g_made{0};   // the watching thread's allocations

// The blocks the watching thread took since the watch began and has not
// given back, by address, in a table of fixed size: the hooks run inside
// the allocator and take no memory. A block freed on any thread leaves the
// count; a block the table has no room for is never subtracted, so the
// count errs only upwards.
struct HeldBlocks {
  static constexpr size_t kSlots = 1 << 16;
  struct Slot {
    const volatile void* at;
    size_t size;
  };
  std::atomic_flag lock = ATOMIC_FLAG_INIT;
  Slot slots[kSlots];
  size_t held = 0, most = 0;

  static size_t SlotOf(const volatile void* p) { return ((uintptr_t)p >> 4) * 0x9E3779B97F4A7C15ull >> 48; }
  void Lock() {
    while (lock.test_and_set(std::memory_order_acquire)) {
    }
  }
  void Unlock() { lock.clear(std::memory_order_release); }
  void Clear() {
    Lock();
    for (Slot& s : slots) s = Slot{nullptr, 0};
    held = most = 0;
    Unlock();
  }
  void Took(const volatile void* p, size_t size) {
    Lock();
    held += size;
    if (held > most) most = held;
    for (size_t i = SlotOf(p), n = 0; n < 64; ++n, i = (i + 1) % kSlots)
      if (!slots[i].at) {
        slots[i] = Slot{p, size};
        break;
      }
    Unlock();
  }
  void Gave(const volatile void* p) {
    Lock();
    for (size_t i = SlotOf(p), n = 0; n < 64; ++n, i = (i + 1) % kSlots)
      if (slots[i].at == p) {
        held -= slots[i].size;
        // Put back the run's later blocks, so that a lookup never stops
        // at this hole before reaching them.
        slots[i] = Slot{nullptr, 0};
        for (size_t j = (i + 1) % kSlots; slots[j].at; j = (j + 1) % kSlots) {
          const Slot moved = slots[j];
          slots[j] = Slot{nullptr, 0};
          for (size_t k = SlotOf(moved.at), m = 0; m < 64; ++m, k = (k + 1) % kSlots)
            if (!slots[k].at) {
              slots[k] = moved;
              break;
            }
        }
        break;
      }
    Unlock();
  }
};
inline HeldBlocks g_held;
inline thread_local bool t_watching = false;

inline void OnAllocation(const volatile void* p, size_t size) {
  if (!g_on.load(std::memory_order_relaxed)) return;
  if (t_watching) {
    g_held.Took(p, size);
    g_made.fetch_add(1, std::memory_order_relaxed);
  }
  size_t seen = g_largest.load(std::memory_order_relaxed);
  while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
  }
  size_t bound = g_bound.load(std::memory_order_relaxed);
  if (bound && size > bound) {
    fprintf(stderr, "allocation of %zu bytes, above the bound of %zu\n", size, bound);
#if ALLOCATION_WATCH_HOOKS
    __sanitizer_print_stack_trace();
#endif
    abort();
  }
}
inline void OnFree(const volatile void* p) {
  if (g_on.load(std::memory_order_relaxed)) g_held.Gave(p);
}

class AllocationWatch {
 public:
  static bool Available() { return ALLOCATION_WATCH_HOOKS != 0; }

  // bound: the largest allocation allowed while the watch is on (0: any).
  explicit AllocationWatch(size_t bound = 0) {
#if ALLOCATION_WATCH_HOOKS
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree) != 0;
    (void)installed;
#endif
    g_largest = 0;
    g_made = 0;
    g_bound = bound;
    g_held.Clear();
    t_watching = true;
    g_on = true;
  }
  ~AllocationWatch() {
    g_on = false;
    t_watching = false;
    g_bound = 0;
  }
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  // The largest single allocation since the watch began (or was reset).
  size_t Largest() const { return g_largest; }
  // The most bytes this thread's allocations since then held at once.
  size_t MostHeld() const {
    g_held.Lock();
    const size_t most = g_held.most;
    g_held.Unlock();
    return most;
  }
  // How many allocations this thread made since then.
  size_t Made() const { return g_made; }
  void Reset() {
    g_largest = 0;
    g_made = 0;
    g_held.Clear();
  }
};

}  // namespace allocwatch
