/*
 * Maps module and function names to slots, and replaces, restores or reports a function through
 * the slot found. The mutex guards only the map; swaps happen after it is released and rely on the
 * slot's atomic exchange. The map holds bare pointers and nothing removes them, so a registered
 * slot must outlive every lookup.
 */
#include "platform/kernel/replaceable.h"

#include <map>
#include <mutex>
#include <string>

namespace platform {
namespace {

struct SlotTable {
  std::mutex lock;
  std::map<std::string, ReplaceableSlot*> slots;
};

// Created on first use and never destroyed: slots register from static
// initialisers of any library, in any order.
SlotTable& Table() {
  static SlotTable* t = new SlotTable;
  return *t;
}

// Folds only A-Z, whatever the locale: "KERNEL32.DLL" and "CreateThread" give
// "kernel32.dll!createthread". Null counts as empty.
std::string Key(const char* module, const char* name) {
  std::string key;
  for (const char* p = module ? module : ""; *p; ++p)
    key += (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
  key += '!';
  for (const char* p = name ? name : ""; *p; ++p)
    key += (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
  return key;
}

}  // namespace

void RegisterReplaceableSlot(ReplaceableSlot* slot) {
  if (!slot) return;
  SlotTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  t.slots.emplace(Key(slot->Module(), slot->Name()), slot);
}

ReplaceableSlot* FindReplaceableSlot(const char* module, const char* name) {
  SlotTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.slots.find(Key(module, name));
  return it == t.slots.end() ? nullptr : it->second;
}

bool ReplaceFunction(const char* module, const char* name, void* newFn, void** oldFn) {
  ReplaceableSlot* slot = FindReplaceableSlot(module, name);
  // Null is refused here because Exchange would take it as a request for the original. On failure
  // *oldFn stays untouched.
  if (!slot || !newFn) return false;
  void* previous = slot->Exchange(newFn);
  if (oldFn) *oldFn = previous;
  return true;
}

bool RestoreFunction(const char* module, const char* name) {
  ReplaceableSlot* slot = FindReplaceableSlot(module, name);
  if (!slot) return false;
  // Drops the whole chain of replacements, not just the latest.
  slot->Exchange(nullptr);
  return true;
}

void* OriginalFunction(const char* module, const char* name) {
  ReplaceableSlot* slot = FindReplaceableSlot(module, name);
  return slot ? slot->Original() : nullptr;
}

}  // namespace platform
