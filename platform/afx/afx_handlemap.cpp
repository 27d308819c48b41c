/*
 * Finds the library object behind a system handle, first among the objects that attached one and
 * then among the calling thread's temporary wrappers. Attached objects sit in one process-wide
 * table guarded by a lock, while temporaries sit in thread-local maps that need none. FromHandle
 * tries both and makes a wrapper on a miss. DeleteTemp and the end of the thread free the
 * wrappers, running the detach function before each delete.
 */
#include "platform/afx/afx_handlemap.h"

#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct PermanentMaps {
  std::mutex lock;
  std::unordered_map<const AfxHandleMap*, std::unordered_map<void*, CObject*>> maps;
};

PermanentMaps& Permanent() {
  // Allocated once and never deleted, so objects destroyed late in program exit can still remove
  // their entries.
  static PermanentMaps* p = new PermanentMaps;
  return *p;
}

using TempKey = std::pair<void*, const CRuntimeClass*>;

// One thread's temporaries of every map; what is left is freed when the
// thread ends.
struct ThreadTemps {
  std::map<const AfxHandleMap*, std::map<TempKey, CObject*>> maps;
  // Kept beside the objects so that the thread's end can free them without touching the
  // AfxHandleMap itself.
  std::map<const AfxHandleMap*, void (*)(CObject*)> detach;
  ~ThreadTemps() {
    for (auto& [map, objects] : maps) Free(detach[map], objects);
  }
  static void Free(void (*pfnDetach)(CObject*), std::map<TempKey, CObject*>& objects) {
    // Detach and free outside the map, in case a destructor looks something up.
    std::vector<CObject*> doomed;
    for (auto& entry : objects) doomed.push_back(entry.second);
    objects.clear();
    for (CObject* p : doomed) {
      pfnDetach(p);
      delete p;
    }
  }
};

ThreadTemps& Temps() {
  thread_local ThreadTemps temps;
  return temps;
}

}  // namespace

void AfxHandleMap::SetPermanent(void* h, CObject* pObject) {
  if (!h) return;
  PermanentMaps& p = Permanent();
  std::lock_guard<std::mutex> guard(p.lock);
  p.maps[this][h] = pObject;
}

void AfxHandleMap::RemovePermanent(void* h, CObject* pObject) {
  if (!h) return;
  PermanentMaps& p = Permanent();
  std::lock_guard<std::mutex> guard(p.lock);
  auto& map = p.maps[this];
  auto it = map.find(h);
  if (it != map.end() && it->second == pObject) map.erase(it);
}

CObject* AfxHandleMap::LookupPermanent(void* h) const {
  if (!h) return nullptr;
  PermanentMaps& p = Permanent();
  std::lock_guard<std::mutex> guard(p.lock);
  auto m = p.maps.find(this);
  if (m == p.maps.end()) return nullptr;
  auto it = m->second.find(h);
  return it == m->second.end() ? nullptr : it->second;
}

CObject* AfxHandleMap::LookupTemporary(void* h, const CRuntimeClass* pClass) {
  ThreadTemps& t = Temps();
  auto m = t.maps.find(this);
  if (m == t.maps.end()) return nullptr;
  auto it = m->second.find(TempKey(h, pClass));
  return it == m->second.end() ? nullptr : it->second;
}

CObject* AfxHandleMap::FromHandle(void* h, const CRuntimeClass* pClass, CObject* (*pfnNew)()) {
  if (!h) return nullptr;
  CObject* pObject = LookupPermanent(h);
  // A permanent object of another class does not satisfy the request, so the search goes on to a
  // temporary of pClass.
  if (pObject && pObject->IsKindOf(pClass)) return pObject;
  pObject = LookupTemporary(h, pClass);
  if (pObject) return pObject;
  pObject = pfnNew();
  ThreadTemps& t = Temps();
  t.detach[this] = m_pfnDetach;
  // The class is part of the key, so one handle can have several temporaries on a thread.
  t.maps[this][TempKey(h, pClass)] = pObject;
  return pObject;
}

void AfxHandleMap::DeleteTemp() {
  ThreadTemps& t = Temps();
  auto m = t.maps.find(this);
  if (m != t.maps.end()) ThreadTemps::Free(m_pfnDetach, m->second);
}

}  // namespace platform
