// The Interlocked functions on 32-bit LONG values and pointers: sequentially
// consistent atomic operations, as on the platform (full barriers).
#pragma once

#include "platform/base/wintypes.h"

// Returns the value after the addition, so 4 becomes 5 and 5 is returned.
inline LONG InterlockedIncrement(LONG volatile* addend) {
  return __atomic_add_fetch(addend, 1, __ATOMIC_SEQ_CST);
}
// Returns the new value, so when several threads drop a shared count, just one of them sees it
// reach 0.
inline LONG InterlockedDecrement(LONG volatile* addend) {
  return __atomic_sub_fetch(addend, 1, __ATOMIC_SEQ_CST);
}
// Returns the value that was replaced.
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
// Returns the value before the addition.
inline LONG InterlockedExchangeAdd(LONG volatile* addend, LONG value) {
  return __atomic_fetch_add(addend, value, __ATOMIC_SEQ_CST);
}
// Stores exchange when *destination equals comperand; returns the previous value.
inline LONG InterlockedCompareExchange(LONG volatile* destination, LONG exchange, LONG comperand) {
  // On a mismatch the builtin writes the current value into comperand; on a match the two are
  // already equal. Either way comperand ends up as the previous value. With 5 stored and a
  // comperand of 3, nothing is stored and 5 is returned.
  __atomic_compare_exchange_n(destination, &comperand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comperand;
}
inline PVOID InterlockedExchangePointer(PVOID volatile* target, PVOID value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
// The exchange took place exactly when the result equals the comperand passed in.
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* destination, PVOID exchange, PVOID comperand) {
  __atomic_compare_exchange_n(destination, &comperand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comperand;
}
inline LONGLONG InterlockedIncrement64(LONGLONG volatile* addend) {
  return __atomic_add_fetch(addend, 1, __ATOMIC_SEQ_CST);
}
inline LONGLONG InterlockedDecrement64(LONGLONG volatile* addend) {
  return __atomic_sub_fetch(addend, 1, __ATOMIC_SEQ_CST);
}
// Same contract as the 32-bit form: the result is the previous value.
inline LONGLONG InterlockedCompareExchange64(LONGLONG volatile* destination, LONGLONG exchange,
                                            LONGLONG comperand) {
  __atomic_compare_exchange_n(destination, &comperand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comperand;
}
