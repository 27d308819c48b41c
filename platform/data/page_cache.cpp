// The engine's page cache: pages carved from growing blocks, found by
// page number in a hash of chains, the unpinned ones kept in order of use
// so that a full cache reuses the one unused longest.
#include "platform/data/page_cache.h"

#include <sqlite3.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace platform::data {
namespace {

// The first block is small (many caches live for one statement); each
// next one is as large as all before it, up to kMaxBlockBytes. Blocks of
// a huge page and more are mapped on huge-page boundaries and advised to
// be backed by huge pages: one fault then brings in 2 MB instead of 4 KB.
constexpr size_t kFirstBlockBytes = size_t{64} << 10;
constexpr size_t kMaxBlockBytes = size_t{32} << 20;
constexpr size_t kHugePageBytes = size_t{2} << 20;
constexpr size_t kSlotAlign = 16;
constexpr size_t kFirstBuckets = 64;

constexpr size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// Bytes of the blocks of every cache of the process.
std::atomic<int64_t> g_blockBytes{0};

// One page: this header, then the page's bytes, then the engine's extra
// bytes. The handle comes first, so the engine's pointer to it is a pointer
// to the page.
struct Page {
  sqlite3_pcache_page handle;
  unsigned key = 0;
  bool pinned = false;
  Page* hashNext = nullptr;  // the bucket's chain; the free list when free
  Page* lruPrev = nullptr;   // unpinned pages, most recently unpinned first
  Page* lruNext = nullptr;
};
constexpr size_t kHeaderBytes = RoundUp(sizeof(Page), kSlotAlign);

struct Block {
  void* memory;
  size_t bytes;
  bool mapped;
};

// Memory of `bytes` (a multiple of kHugePageBytes) on a huge-page boundary,
// or null.
void* MapHugeBlock(size_t bytes) {
  void* raw =
      mmap(nullptr, bytes + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = RoundUp(start, kHugePageBytes);
  const uintptr_t end = start + bytes + kHugePageBytes;
  if (aligned > start) munmap(raw, aligned - start);
  if (end > aligned + bytes) munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
  void* block = reinterpret_cast<void*>(aligned);
  madvise(block, bytes, MADV_HUGEPAGE);  // advice only: without it the block still works
  return block;
}

class PageCache {
 public:
  PageCache(int pageBytes, int extraBytes, bool purgeable)
      : pageBytes_(static_cast<size_t>(pageBytes)),
        extraBytes_(static_cast<size_t>(extraBytes)),
        slotBytes_(RoundUp(kHeaderBytes + pageBytes_ + extraBytes_, kSlotAlign)),
        purgeable_(purgeable),
        buckets_(kFirstBuckets, nullptr) {
    lru_.lruPrev = lru_.lruNext = &lru_;
  }
  ~PageCache() {
    g_blockBytes -= static_cast<int64_t>(total_);
    for (const Block& b : blocks_) {
      if (b.mapped)
        munmap(b.memory, b.bytes);
      else
        std::free(b.memory);
    }
  }
  PageCache(const PageCache&) = delete;
  PageCache& operator=(const PageCache&) = delete;

  int Count() const { return static_cast<int>(count_); }

  void SetLimit(int pages) {
    limit_ = pages > 0 ? static_cast<size_t>(pages) : 0;
    if (!purgeable_) return;
    while (count_ > limit_ && unpinned_ > 0) Discard(lru_.lruPrev);
  }

  sqlite3_pcache_page* Fetch(unsigned key, int createFlag) {
    if (Page* p = Find(key)) {
      if (!p->pinned) Pin(p);
      return &p->handle;
    }
    if (createFlag == 0) return nullptr;
    // Asked lightly, a cache mostly pinned declines: the engine then writes
    // out dirty pages, which unpins them, and asks again in earnest.
    if (createFlag == 1 && purgeable_ && count_ - unpinned_ >= limit_ * 9 / 10) return nullptr;
    Page* p = nullptr;
    if (purgeable_ && unpinned_ > 0 && count_ >= limit_) p = TakeLeastRecent();
    if (!p) p = NewSlot();
    if (!p && unpinned_ > 0) p = TakeLeastRecent();
    if (!p) return nullptr;
    p->key = key;
    p->pinned = true;
    // The engine tells a new page by its extra bytes starting with zero.
    std::memset(p->handle.pExtra, 0, extraBytes_);
    Insert(p);
    return &p->handle;
  }

  void Unpin(Page* p, bool discard) {
    if (!p->pinned) return;
    if (discard || !purgeable_ || count_ > limit_) {
      Remove(p);
      Free(p);
      return;
    }
    p->pinned = false;
    p->lruNext = lru_.lruNext;
    p->lruPrev = &lru_;
    lru_.lruNext->lruPrev = p;
    lru_.lruNext = p;
    ++unpinned_;
  }

  void Rekey(Page* p, unsigned newKey) {
    if (Page* other = Find(newKey); other && other != p) Discard(other);
    Unlink(p);
    p->key = newKey;
    Link(p);
  }

  void Truncate(unsigned limit) {
    for (Page*& head : buckets_) {
      for (Page** at = &head; *at;) {
        Page* p = *at;
        if (p->key < limit) {
          at = &p->hashNext;
          continue;
        }
        *at = p->hashNext;
        --count_;
        if (!p->pinned) LruUnlink(p);
        Free(p);
      }
    }
  }

  void Shrink() {
    while (unpinned_ > 0) Discard(lru_.lruPrev);
  }

 private:
  size_t Bucket(unsigned key) const { return key & (buckets_.size() - 1); }

  Page* Find(unsigned key) const {
    for (Page* p = buckets_[Bucket(key)]; p; p = p->hashNext)
      if (p->key == key) return p;
    return nullptr;
  }
  void Link(Page* p) {
    Page*& head = buckets_[Bucket(p->key)];
    p->hashNext = head;
    head = p;
  }
  void Unlink(Page* p) {
    for (Page** at = &buckets_[Bucket(p->key)]; *at; at = &(*at)->hashNext)
      if (*at == p) {
        *at = p->hashNext;
        return;
      }
  }
  void Insert(Page* p) {
    // Without memory for more buckets the chains grow longer instead.
    if (count_ + 1 > buckets_.size()) try {
        Rehash(buckets_.size() * 2);
      } catch (const std::bad_alloc&) {
      }
    Link(p);
    ++count_;
  }
  // Out of the hash and the count; the caller frees or reuses the page.
  void Remove(Page* p) {
    Unlink(p);
    --count_;
    if (!p->pinned) LruUnlink(p);
  }
  void Discard(Page* p) {
    Remove(p);
    Free(p);
  }
  void Rehash(size_t size) {
    std::vector<Page*> old(size, nullptr);
    old.swap(buckets_);
    for (Page* head : old)
      while (head) {
        Page* next = head->hashNext;
        Link(head);
        head = next;
      }
  }

  void Pin(Page* p) {
    LruUnlink(p);
    p->pinned = true;
  }
  void LruUnlink(Page* p) {
    p->lruPrev->lruNext = p->lruNext;
    p->lruNext->lruPrev = p->lruPrev;
    p->lruPrev = p->lruNext = nullptr;
    --unpinned_;
  }
  Page* TakeLeastRecent() {
    Page* p = lru_.lruPrev;
    Remove(p);
    return p;
  }

  void Free(Page* p) {
    p->pinned = false;
    p->hashNext = free_;
    free_ = p;
  }
  Page* NewSlot() {
    if (Page* p = free_) {
      free_ = p->hashNext;
      p->hashNext = nullptr;
      return p;
    }
    if (left_ < slotBytes_ && !AddBlock()) return nullptr;
    Page* p = new (next_) Page;
    char* bytes = reinterpret_cast<char*>(next_);
    p->handle.pBuf = bytes + kHeaderBytes;
    p->handle.pExtra = bytes + kHeaderBytes + pageBytes_;
    next_ += slotBytes_;
    left_ -= slotBytes_;
    return p;
  }
  bool AddBlock() {
    size_t bytes = std::max({std::clamp(total_, kFirstBlockBytes, kMaxBlockBytes), slotBytes_});
    void* memory = nullptr;
    bool mapped = bytes >= kHugePageBytes;
    if (mapped) {
      bytes = RoundUp(bytes, kHugePageBytes);
      memory = MapHugeBlock(bytes);
      mapped = memory != nullptr;
    }
    if (!memory) memory = std::malloc(bytes);
    if (!memory) return false;
    blocks_.push_back({memory, bytes, mapped});
    total_ += bytes;
    g_blockBytes += static_cast<int64_t>(bytes);
    next_ = static_cast<char*>(memory);
    left_ = bytes;
    return true;
  }

  const size_t pageBytes_;
  const size_t extraBytes_;
  const size_t slotBytes_;
  const bool purgeable_;
  size_t limit_ = 0;
  size_t count_ = 0;     // pages in the hash, pinned or not
  size_t unpinned_ = 0;  // pages in the list of unpinned pages
  std::vector<Page*> buckets_;
  Page lru_;  // the list's anchor: lruNext most recent, lruPrev least
  Page* free_ = nullptr;
  std::vector<Block> blocks_;
  size_t total_ = 0;  // bytes of all blocks
  char* next_ = nullptr;
  size_t left_ = 0;  // bytes not yet carved in the last block
};

PageCache* CacheOf(sqlite3_pcache* c) { return reinterpret_cast<PageCache*>(c); }
Page* PageOf(sqlite3_pcache_page* p) { return reinterpret_cast<Page*>(p); }

int CacheInit(void*) { return SQLITE_OK; }
void CacheShutdown(void*) {}
sqlite3_pcache* CacheCreate(int pageBytes, int extraBytes, int purgeable) {
  try {
    return reinterpret_cast<sqlite3_pcache*>(new PageCache(pageBytes, extraBytes, purgeable != 0));
  } catch (const std::bad_alloc&) {
    return nullptr;  // the engine reports it as out of memory
  }
}
void CacheSetSize(sqlite3_pcache* c, int pages) { CacheOf(c)->SetLimit(pages); }
int CachePageCount(sqlite3_pcache* c) { return CacheOf(c)->Count(); }
sqlite3_pcache_page* CacheFetch(sqlite3_pcache* c, unsigned key, int createFlag) {
  return CacheOf(c)->Fetch(key, createFlag);
}
void CacheUnpin(sqlite3_pcache* c, sqlite3_pcache_page* p, int discard) {
  CacheOf(c)->Unpin(PageOf(p), discard != 0);
}
void CacheRekey(sqlite3_pcache* c, sqlite3_pcache_page* p, unsigned, unsigned newKey) {
  CacheOf(c)->Rekey(PageOf(p), newKey);
}
void CacheTruncate(sqlite3_pcache* c, unsigned limit) { CacheOf(c)->Truncate(limit); }
void CacheDestroy(sqlite3_pcache* c) { delete CacheOf(c); }
void CacheShrink(sqlite3_pcache* c) { CacheOf(c)->Shrink(); }

const sqlite3_pcache_methods2 kMethods = {
    1,          nullptr,    CacheInit,  CacheShutdown, CacheCreate,  CacheSetSize, CachePageCount,
    CacheFetch, CacheUnpin, CacheRekey, CacheTruncate, CacheDestroy, CacheShrink,
};

}  // namespace

const sqlite3_pcache_methods2& EnginePageCacheMethods() { return kMethods; }

int64_t EnginePageCacheBytes() { return g_blockBytes.load(); }

bool UseEnginePageCache() {
  // The engine takes its page cache only before it starts; once started it
  // refuses (SQLITE_MISUSE) and keeps its own.
  static const bool inUse = sqlite3_config(SQLITE_CONFIG_PCACHE2, &kMethods) == SQLITE_OK;
  return inUse;
}

}  // namespace platform::data
