/*
 * Gives std::atexit, which accepts only functions without arguments, one generated runner per
 * slot; the runner looks up its slot's handler at exit, so a handler may be stored after arming.
 */
#include "toolkit/foundation/toolkit_exit.h"

#include <atomic>
#include <cstdlib>
#include <utility>

namespace {

// Plain atomics, constant-initialised: slots are filled and armed from
// static initialisers in any order.
std::atomic<KTEXITHANDLER> g_slotHandlers[KTExitSlotCount];
std::atomic<bool> g_slotArmed[KTExitSlotCount];

template <int N>
void RunSlot() {
  KTEXITHANDLER pfn = g_slotHandlers[N].load();
  if (pfn) pfn();
}

template <int... N>
constexpr KTEXITHANDLER SlotRunner(int slot, std::integer_sequence<int, N...>) {
  // Expands to one RunSlot address per slot, in slot order, so a run-time number can select a
  // compile-time function.
  constexpr KTEXITHANDLER runners[] = {&RunSlot<N>...};
  return runners[slot];
}

bool ValidSlot(KTExitSlot slot) { return slot >= 0 && slot < KTExitSlotCount; }

}  // namespace

void KTArmExitHandler(KTEXITHANDLER pfn) {
  if (pfn) std::atexit(pfn);
}

void KTArmExitSlot(KTExitSlot slot) {
  // exchange tests and sets in one step, so of two threads arming a slot only one registers its
  // runner.
  if (!ValidSlot(slot) || g_slotArmed[slot].exchange(true)) return;
  std::atexit(SlotRunner(slot, std::make_integer_sequence<int, KTExitSlotCount>()));
}

BOOL KTIsExitSlotArmed(KTExitSlot slot) { return ValidSlot(slot) && g_slotArmed[slot].load(); }

void KTSetExitSlotHandler(KTExitSlot slot, KTEXITHANDLER pfn) {
  if (ValidSlot(slot)) g_slotHandlers[slot].store(pfn);
}

KTEXITHANDLER KTGetExitSlotHandler(KTExitSlot slot) { return ValidSlot(slot) ? g_slotHandlers[slot].load() : nullptr; }
