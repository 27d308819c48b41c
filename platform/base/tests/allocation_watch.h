// The largest single allocation made while a watch is on, for tests that
// hold a reader to the memory its input can justify; with a bound, an
// allocation above it ends the process there and then with a stack trace.
// It rests on the sanitizer's allocation hooks: in a build without the
// sanitizers Available() is false and nothing is watched.
#pragma once

#include <atomic>
#include <cstddef>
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

inline void OnAllocation(const volatile void*, size_t size) {
  if (!g_on.load(std::memory_order_relaxed)) return;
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
inline void OnFree(const volatile void*) {}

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
    g_bound = bound;
    g_on = true;
  }
  ~AllocationWatch() {
    g_on = false;
    g_bound = 0;
  }
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  // The largest single allocation since the watch began (or was reset).
  size_t Largest() const { return g_largest; }
  void Reset() { g_largest = 0; }
};

}  // namespace allocwatch
