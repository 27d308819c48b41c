/*
 * Backs the Global, Local and Heap calls with malloc memory and one Block record for each
 * allocation. allocBlock files the record under the handle it returns; locking, resizing, querying
 * and freeing start by finding it there again. The public functions near the end mostly translate
 * flags or check the heap and then call these shared helpers. One mutex guards both maps, the heap
 * list and the records' contents. It is not recursive, so a helper that takes it must not be
 * called while it is held.
 */
#include "platform/kernel/globalmem.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#define ERROR_DISCARDED 157L

namespace {

// One allocation. Moveable blocks keep their data apart from the handle, so
// a reallocation may move the data while the handle stays valid.
struct Block {
  // Null only for a moveable block that is empty or discarded; a fixed block has data for its
  // whole life.
  void* data = nullptr;
  // The byte count last asked for, which the size queries return.
  SIZE_T size = 0;
  // Bytes really allocated behind data. Never below size, and above it after a shrink or when
  // growth left spare room.
  SIZE_T capacity = 0;
  bool moveable = false;
  bool discardable = false;
  bool ddeshare = false;
  // Counted for moveable blocks only. While it is above zero, discarding is refused.
  unsigned locks = 0;
  HANDLE heap = nullptr;
};

// Only the address of a token matters: it serves as the heap handle. The memory itself comes from
// malloc whichever heap is named.
struct HeapToken {
  int unused;
};

// The process heap's handle; global and local blocks belong to it.
HeapToken g_processHeap;

struct Table {
  std::mutex mu;
  // handle -> block (a fixed block's handle is its data address)
  std::unordered_map<const void*, Block*> byHandle;
  // data address -> handle, for moveable blocks only
  std::unordered_map<const void*, HANDLE> byData;
  // Holds heaps made by HeapCreate. The process heap is not in it, so HeapDestroy refuses that
  // one.
  std::vector<HeapToken*> heaps;
};

// The table is never deleted, so a static destructor that frees a block at exit still finds it.
Table& table() {
  static Table* t = new Table;
  return *t;
}

// Blocks never have a zero-sized data allocation, so every live block's
// address is unique.
void* rawAlloc(SIZE_T n, bool zero) {
  SIZE_T cap = n ? n : 1;
  void* p = zero ? std::calloc(1, cap) : std::malloc(cap);
  return p;
}

// A reallocation can change the data address but not the record's, so a handle derived from the
// record stays the same.
HANDLE moveableHandleOf(Block* b) {
  // An interior address of the record: never the start of a live data block.
  return reinterpret_cast<HANDLE>(reinterpret_cast<char*>(b) + 8);
}

// The caller must hold t.mu. Null and unknown handles both give nullptr without setting an error;
// that is left to the caller.
Block* find(Table& t, const void* h) {
  if (!h) return nullptr;
  auto it = t.byHandle.find(h);
  return it == t.byHandle.end() ? nullptr : it->second;
}

HGLOBAL allocBlock(UINT flags, SIZE_T bytes, HANDLE heap) {
  auto* b = new Block;
  b->moveable = (flags & GMEM_MOVEABLE) != 0;
  b->discardable = (flags & GMEM_DISCARDABLE) != 0;
  b->ddeshare = (flags & GMEM_DDESHARE) != 0;
  b->heap = heap;
  bool zero = (flags & GMEM_ZEROINIT) != 0;
  // A moveable block of zero bytes gets no data and starts out as if discarded. A fixed one still
  // gets a byte, because its address has to serve as its handle.
  if (!b->moveable || bytes) {
    b->data = rawAlloc(bytes, zero);
    if (!b->data) {
      delete b;
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    b->size = bytes;
    b->capacity = bytes ? bytes : 1;
  }
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mu);
  HANDLE h = b->moveable ? moveableHandleOf(b) : b->data;
  t.byHandle[h] = b;
  // Lets handleOf get from a locked pointer back to the handle.
  if (b->moveable && b->data) t.byData[b->data] = h;
  return h;
}

// Tries four cases in order: change attributes, discard, resize in place, move. Each failure
// returns before the block is altered, so the old handle and data remain usable. On success the
// caller must go on with the returned handle, which can differ from h.
HGLOBAL reallocBlock(HGLOBAL h, SIZE_T bytes, UINT flags) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mu);
  Block* b = find(t, h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // With GMEM_MODIFY the byte count is ignored and the data stays where it is.
  if (flags & GMEM_MODIFY) {
    if (flags & GMEM_DISCARDABLE) b->discardable = true;
    if ((flags & GMEM_MOVEABLE) && !b->moveable) {
      // A fixed block turned moveable changes handles: the data address stops being one and is
      // filed in byData instead.
      t.byHandle.erase(h);
      b->moveable = true;
      HANDLE nh = moveableHandleOf(b);
      t.byHandle[nh] = b;
      t.byData[b->data] = nh;
      return nh;
    }
    return h;
  }
  bool zero = (flags & GMEM_ZEROINIT) != 0;
  // Zero bytes discards only a moveable block. A fixed one falls through to the in-place case and
  // keeps its allocation.
  if (b->moveable && bytes == 0) {
    // Discarding: the handle stays, the data goes.
    if (b->locks) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    if (b->data) {
      t.byData.erase(b->data);
      std::free(b->data);
    }
    b->data = nullptr;
    b->size = b->capacity = 0;
    return h;
  }
  // The address does not change here, so this works for locked and fixed blocks too.
  if (bytes <= b->capacity && b->data) {
    // Bytes past the old size may be leftovers from before a shrink or spare room never cleared.
    // Growing from 100 to 120 clears bytes 100 to 119.
    if (zero && bytes > b->size) std::memset(static_cast<char*>(b->data) + b->size, 0, bytes - b->size);
    b->size = bytes;
    return h;
  }
  // The block must move: allowed for an unlocked moveable block, or when the
  // caller says it may move.
  bool mayMove = (b->moveable && b->locks == 0) || (flags & GMEM_MOVEABLE);
  if (!mayMove) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Moveable blocks keep spare room, so growing one step at a time (as a
  // stream over it does) stays linear.
  SIZE_T cap = bytes;
  // With a capacity of 100, a request for 101 bytes allocates 150, while one for 200 allocates
  // exactly 200. Fixed blocks get just what was asked for.
  if (b->moveable && b->capacity && bytes < b->capacity + b->capacity / 2) cap = b->capacity + b->capacity / 2;
  void* nd = rawAlloc(cap, false);
  if (!nd) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  SIZE_T keep = b->data ? (b->size < bytes ? b->size : bytes) : 0;
  if (keep) std::memcpy(nd, b->data, keep);
  // Clears up to the requested size only; the spare room is cleared when a later in-place growth
  // reaches it.
  if (zero && bytes > keep) std::memset(static_cast<char*>(nd) + keep, 0, bytes - keep);
  if (b->data) {
    if (b->moveable) t.byData.erase(b->data);
    std::free(b->data);
  }
  b->data = nd;
  b->size = bytes;
  b->capacity = cap;
  if (b->moveable) {
    t.byData[nd] = h;
    return h;
  }
  // A fixed block that moved gets a new handle: its new address.
  t.byHandle.erase(h);
  t.byHandle[nd] = b;
  return nd;
}

LPVOID lockBlock(HGLOBAL h) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mu);
  Block* b = find(t, h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!b->moveable) return b->data;
  if (!b->data) {
    SetLastError(ERROR_DISCARDED);
    return nullptr;
  }
  // The count stops at 255, the largest value the GMEM_LOCKCOUNT bits can report.
  if (b->locks < GMEM_LOCKCOUNT) ++b->locks;
  return b->data;
}

// TRUE means locks remain. FALSE means either that the block is now unlocked or fixed, with
// NO_ERROR set, or that the call failed, with another code set.
BOOL unlockBlock(HGLOBAL h) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mu);
  Block* b = find(t, h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!b->moveable) {
    SetLastError(NO_ERROR);
    return FALSE;
  }
  if (b->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--b->locks) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

SIZE_T sizeOf(HGLOBAL h) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mu);
  Block* b = find(t, h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // A discarded block also gives 0, but without an error.
  return b->size;
}

// Removes and frees a block; with `heap` set, only a fixed block of that heap.
bool freeBlock(HANDLE h, HANDLE heap) {
  Table& t = table();
  Block* b;
  {
    std::lock_guard<std::mutex> lock(t.mu);
    b = find(t, h);
    if (!b || (heap && (b->moveable || b->heap != heap))) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    // Once the entries are gone no other thread can find the block, so the memory can be released
    // after the mutex.
    t.byHandle.erase(h);
    if (b->moveable && b->data) t.byData.erase(b->data);
  }
  std::free(b->data);
  delete b;
  return true;
}

HGLOBAL handleOf(LPCVOID p) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mu);
  if (p) {
    // True for a fixed block's address and also for a moveable handle, which is returned as it is.
    // An address inside a block is not found.
    if (find(t, p)) return const_cast<LPVOID>(p);
    auto it = t.byData.find(p);
    if (it != t.byData.end()) return it->second;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

UINT flagsOf(HGLOBAL h) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mu);
  Block* b = find(t, h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return GMEM_INVALID_HANDLE;
  }
  UINT f = b->locks & GMEM_LOCKCOUNT;
  if (b->moveable && !b->data) f |= GMEM_DISCARDED;
  if (b->discardable) f |= GMEM_DISCARDABLE;
  if (b->ddeshare) f |= GMEM_DDESHARE;
  return f;
}

// The caller must hold t.mu; checkHeap is the variant that takes it.
bool knownHeap(Table& t, HANDLE heap) {
  if (heap == &g_processHeap) return true;
  for (HeapToken* h : t.heaps)
    if (h == heap) return true;
  return false;
}

bool checkHeap(HANDLE heap) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mu);
  if (knownHeap(t, heap)) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) { return allocBlock(uFlags, dwBytes, &g_processHeap); }
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) { return reallocBlock(hMem, dwBytes, uFlags); }
LPVOID GlobalLock(HGLOBAL hMem) { return lockBlock(hMem); }
BOOL GlobalUnlock(HGLOBAL hMem) { return unlockBlock(hMem); }
SIZE_T GlobalSize(HGLOBAL hMem) { return sizeOf(hMem); }
// Freeing null succeeds. On failure the handle itself comes back, so a non-null result means
// nothing was freed.
HGLOBAL GlobalFree(HGLOBAL hMem) {
  if (!hMem) return nullptr;
  return freeBlock(hMem, nullptr) ? nullptr : hMem;
}
HGLOBAL GlobalHandle(LPCVOID pMem) { return handleOf(pMem); }
UINT GlobalFlags(HGLOBAL hMem) { return flagsOf(hMem); }

// The local flags share the global values apart from discardability.
static UINT localToGlobal(UINT f) {
  UINT g = f & (LMEM_MOVEABLE | LMEM_ZEROINIT | LMEM_MODIFY);
  // LMEM_DISCARDABLE covers four bits and GMEM_DISCARDABLE one, so 0x0200 becomes 0x0100.
  if (f & LMEM_DISCARDABLE) g |= GMEM_DISCARDABLE;
  return g;
}

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes) { return allocBlock(localToGlobal(uFlags), uBytes, &g_processHeap); }
HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags) {
  return reallocBlock(hMem, uBytes, localToGlobal(uFlags));
}
LPVOID LocalLock(HLOCAL hMem) { return lockBlock(hMem); }
BOOL LocalUnlock(HLOCAL hMem) { return unlockBlock(hMem); }
SIZE_T LocalSize(HLOCAL hMem) { return sizeOf(hMem); }
HLOCAL LocalFree(HLOCAL hMem) {
  if (!hMem) return nullptr;
  return freeBlock(hMem, nullptr) ? nullptr : hMem;
}
HLOCAL LocalHandle(LPCVOID pMem) { return handleOf(pMem); }
// Translates the other way: two locks on a discardable block read 0x0102 from flagsOf and 0x0F02
// here.
UINT LocalFlags(HLOCAL hMem) {
  UINT g = flagsOf(hMem);
  if (g == GMEM_INVALID_HANDLE) return LMEM_INVALID_HANDLE;
  UINT l = g & (GMEM_LOCKCOUNT | GMEM_DISCARDED);
  if (g & GMEM_DISCARDABLE) l |= LMEM_DISCARDABLE;
  return l;
}

HANDLE GetProcessHeap() { return &g_processHeap; }

// The options and both sizes are ignored, so a heap has no size limit of its own.
HANDLE HeapCreate(DWORD, SIZE_T, SIZE_T) {
  auto* h = new HeapToken{0};
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mu);
  t.heaps.push_back(h);
  return h;
}

BOOL HeapDestroy(HANDLE hHeap) {
  Table& t = table();
  std::vector<Block*> doomed;
  {
    std::lock_guard<std::mutex> lock(t.mu);
    HeapToken* token = nullptr;
    for (auto it = t.heaps.begin(); it != t.heaps.end(); ++it)
      if (*it == hHeap) {
        token = *it;
        t.heaps.erase(it);
        break;
      }
    if (!token) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // Blocks are not listed by heap, so the whole table is searched for those still belonging to
    // this one.
    for (auto it = t.byHandle.begin(); it != t.byHandle.end();) {
      if (it->second->heap == hHeap) {
        doomed.push_back(it->second);
        it = t.byHandle.erase(it);
      } else {
        ++it;
      }
    }
    delete token;
  }
  for (Block* b : doomed) {
    std::free(b->data);
    delete b;
  }
  return TRUE;
}

LPVOID HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes) {
  if (!checkHeap(hHeap)) return nullptr;
  return allocBlock((dwFlags & HEAP_ZERO_MEMORY) ? GMEM_ZEROINIT : 0, dwBytes, hHeap);
}

LPVOID HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes) {
  if (!checkHeap(hHeap)) return nullptr;
  {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mu);
    Block* b = find(t, lpMem);
    if (!b || b->moveable || b->heap != hHeap) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
  }
  UINT f = 0;
  if (dwFlags & HEAP_ZERO_MEMORY) f |= GMEM_ZEROINIT;
  // Without GMEM_MODIFY, GMEM_MOVEABLE tells reallocBlock that the block may change address; it
  // stays a fixed block.
  if (!(dwFlags & HEAP_REALLOC_IN_PLACE_ONLY)) f |= GMEM_MOVEABLE;
  return reallocBlock(lpMem, dwBytes, f);
}

BOOL HeapFree(HANDLE hHeap, DWORD, LPVOID lpMem) {
  if (!lpMem) return TRUE;
  if (!checkHeap(hHeap)) return FALSE;
  return freeBlock(lpMem, hHeap) ? TRUE : FALSE;
}

SIZE_T HeapSize(HANDLE hHeap, DWORD, LPCVOID lpMem) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mu);
  Block* b = find(t, lpMem);
  if (!b || b->moveable || b->heap != hHeap) {
    SetLastError(ERROR_INVALID_HANDLE);
    // Zero is a valid size, so failure needs a different value.
    return static_cast<SIZE_T>(-1);
  }
  return b->size;
}
