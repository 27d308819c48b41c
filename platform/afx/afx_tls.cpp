#include "platform/afx/afx_tls.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/afx/afx_exception.h"

void* CNoTrackObject::operator new(size_t nSize) {
  void* p = std::calloc(1, nSize ? nSize : 1);
  if (!p) AfxThrowMemoryException();
  return p;
}

void CNoTrackObject::operator delete(void* p) { std::free(p); }

namespace {

std::atomic<int> g_nextSlot{1};

// One thread's objects, indexed by slot. Deleted when the thread ends; a
// holder used after that (by another thread-local's destructor) gets a fresh
// table, which is then left to the process's end.
struct ThreadSlots {
  std::vector<CNoTrackObject*> objects;
};

thread_local ThreadSlots* t_slots = nullptr;
thread_local bool t_slotsTornDown = false;

struct SlotsGuard {
  ~SlotsGuard() {
    ThreadSlots* slots = t_slots;
    t_slotsTornDown = true;
    if (!slots) return;
    // Objects deleted here may use other slots; they see null there.
    for (size_t i = slots->objects.size(); i-- > 0;) {
      CNoTrackObject* p = slots->objects[i];
      slots->objects[i] = nullptr;
      delete p;
    }
    t_slots = nullptr;
    delete slots;
  }
};
thread_local SlotsGuard t_guard;

ThreadSlots* Slots(bool create) {
  if (!t_slots && create) {
    if (!t_slotsTornDown) (void)&t_guard;  // registers the clean-up at thread end
    t_slots = new ThreadSlots;
  }
  return t_slots;
}

}  // namespace

int CThreadLocalObject::Slot() {
  int slot = m_nSlot.load(std::memory_order_acquire);
  if (slot != 0) return slot;
  int fresh = g_nextSlot.fetch_add(1);
  if (m_nSlot.compare_exchange_strong(slot, fresh, std::memory_order_acq_rel)) return fresh;
  return slot;  // another thread assigned it first; the fresh number is unused
}

CNoTrackObject* CThreadLocalObject::GetData(CNoTrackObject* (*pfnCreateObject)()) {
  size_t index = static_cast<size_t>(Slot()) - 1;
  ThreadSlots* slots = Slots(true);
  if (slots->objects.size() <= index) slots->objects.resize(index + 1, nullptr);
  if (!slots->objects[index]) {
    CNoTrackObject* p = pfnCreateObject();
    // Creating the object may itself have used other slots and grown the table.
    slots = Slots(true);
    if (slots->objects.size() <= index) slots->objects.resize(index + 1, nullptr);
    slots->objects[index] = p;
  }
  return slots->objects[index];
}

CNoTrackObject* CThreadLocalObject::GetDataNA() {
  int slot = m_nSlot.load(std::memory_order_acquire);
  ThreadSlots* slots = Slots(false);
  if (slot == 0 || !slots || slots->objects.size() < static_cast<size_t>(slot)) return nullptr;
  return slots->objects[slot - 1];
}

CNoTrackObject* CProcessLocalObject::GetData(CNoTrackObject* (*pfnCreateObject)()) {
  CNoTrackObject* p = m_pObject.load(std::memory_order_acquire);
  if (p) return p;
  // Creation is serialised so that a constructor with side effects runs once;
  // recursive, since one process-local object may create another.
  static std::recursive_mutex* lock = new std::recursive_mutex;
  std::lock_guard<std::recursive_mutex> g(*lock);
  p = m_pObject.load(std::memory_order_acquire);
  if (!p) {
    p = pfnCreateObject();
    m_pObject.store(p, std::memory_order_release);
  }
  return p;
}
