#include "platform/kernel/tls.h"

#include <atomic>

#include "platform/base/error.h"

namespace {

// The platform guarantees at least 64 slots and XP offers 1088; the program
// and its libraries need a handful.
constexpr DWORD kSlots = 1088;

// Each allocation of a slot gets a new generation, so a value set under a
// previous allocation of the same index reads as null after TlsAlloc.
std::atomic<uint32_t> g_generation[kSlots];  // 0: free
std::atomic<uint32_t> g_nextGeneration{1};

struct Value {
  uint32_t generation;
  LPVOID value;
};
thread_local Value t_values[kSlots];

uint32_t LiveGeneration(DWORD index) {
  return index < kSlots ? g_generation[index].load(std::memory_order_acquire) : 0;
}

}  // namespace

DWORD TlsAlloc() {
  for (DWORD i = 0; i < kSlots; ++i) {
    uint32_t expected = 0;
    uint32_t gen = g_nextGeneration.fetch_add(1);
    if (gen == 0) gen = g_nextGeneration.fetch_add(1);
    if (g_generation[i].compare_exchange_strong(expected, gen)) {
      SetLastError(ERROR_SUCCESS);
      return i;
    }
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TLS_OUT_OF_INDEXES;
}

LPVOID TlsGetValue(DWORD dwTlsIndex) {
  uint32_t gen = LiveGeneration(dwTlsIndex);
  if (gen == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The platform clears the last error on success, so a null value can be
  // told from a failure.
  SetLastError(ERROR_SUCCESS);
  const Value& v = t_values[dwTlsIndex];
  return v.generation == gen ? v.value : nullptr;
}

BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue) {
  uint32_t gen = LiveGeneration(dwTlsIndex);
  if (gen == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  t_values[dwTlsIndex] = {gen, lpTlsValue};
  return TRUE;
}

BOOL TlsFree(DWORD dwTlsIndex) {
  if (LiveGeneration(dwTlsIndex) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  g_generation[dwTlsIndex].store(0, std::memory_order_release);
  return TRUE;
}
