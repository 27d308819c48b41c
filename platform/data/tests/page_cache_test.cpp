// The engine's page cache: driven directly through its methods, and under a
// connection whose cache is far smaller than the work it does.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <set>
#include <vector>

#include "platform/data/page_cache.h"
#include "platform/data/tests/test_support.h"

namespace platform::data::test {
namespace {

constexpr int kPageBytes = 4096;
constexpr int kExtraBytes = 120;

// One cache, with each page's bytes marked by its page number so that a
// page handed back for the wrong number, or overwritten, shows.
class Cache {
 public:
  explicit Cache(int limit, bool purgeable = true) : m_(EnginePageCacheMethods()) {
    cache_ = m_.xCreate(kPageBytes, kExtraBytes, purgeable);
    m_.xCachesize(cache_, limit);
  }
  ~Cache() { m_.xDestroy(cache_); }

  // A page fetched (created as the flag allows) and marked when new.
  sqlite3_pcache_page* Fetch(unsigned key, int createFlag = 2) {
    sqlite3_pcache_page* p = m_.xFetch(cache_, key, createFlag);
    if (p && *static_cast<const uint64_t*>(p->pExtra) == 0) {
      std::memset(p->pBuf, static_cast<int>(key & 0xFF), kPageBytes);
      std::memcpy(p->pBuf, &key, sizeof key);
      std::memset(p->pExtra, 0xAB, kExtraBytes);  // as the engine marks a page in use
    }
    if (p) pinned_.insert(p);
    return p;
  }
  void Unpin(sqlite3_pcache_page* p, bool discard = false) {
    pinned_.erase(p);
    m_.xUnpin(cache_, p, discard);
  }
  // Whether the page is cached, holding the bytes written for `marked`.
  bool Holds(unsigned key, unsigned marked) {
    sqlite3_pcache_page* p = m_.xFetch(cache_, key, 0);
    if (!p) return false;
    unsigned stored;
    std::memcpy(&stored, p->pBuf, sizeof stored);
    const auto* bytes = static_cast<const unsigned char*>(p->pBuf);
    bool whole = stored == marked && bytes[kPageBytes - 1] == (marked & 0xFF);
    if (!pinned_.count(p)) m_.xUnpin(cache_, p, 0);  // looking leaves a pinned page pinned
    return whole;
  }
  bool Has(unsigned key) { return Holds(key, key); }
  int Count() { return m_.xPagecount(cache_); }
  sqlite3_pcache* Raw() { return cache_; }
  const sqlite3_pcache_methods2& M() { return m_; }

 private:
  const sqlite3_pcache_methods2& m_;
  sqlite3_pcache* cache_;
  std::set<sqlite3_pcache_page*> pinned_;  // pinned through Fetch
};

TEST(PageCache, PagesKeepTheirBytesAndNewOnesStartUnmarked) {
  Cache c(100);
  EXPECT_EQ(c.M().xFetch(c.Raw(), 1, 0), nullptr) << "not cached and not to be made";
  sqlite3_pcache_page* one = c.Fetch(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(c.M().xFetch(c.Raw(), 1, 0), one) << "a cached page is the same page";
  c.Unpin(one);
  EXPECT_TRUE(c.Has(1));
  // A discarded page's slot serves the next page: its extra bytes start at
  // zero again, which is how the engine tells a page new.
  one = c.Fetch(1);
  c.Unpin(one, true);
  EXPECT_FALSE(c.Has(1));
  sqlite3_pcache_page* two = c.M().xFetch(c.Raw(), 2, 2);
  ASSERT_NE(two, nullptr);
  std::vector<unsigned char> zeros(kExtraBytes, 0);
  EXPECT_EQ(std::memcmp(two->pExtra, zeros.data(), kExtraBytes), 0);
  EXPECT_EQ(c.Count(), 1);
}

TEST(PageCache, AFullCacheReusesTheLeastRecentlyUsedUnpinnedPage) {
  Cache c(4);
  for (unsigned k = 1; k <= 4; ++k) c.Unpin(c.Fetch(k));
  c.Unpin(c.Fetch(1));  // 1 used again: 2 is now the least recent
  c.Unpin(c.Fetch(5));
  EXPECT_EQ(c.Count(), 4);
  EXPECT_FALSE(c.Has(2));
  for (unsigned k : {1u, 3u, 4u, 5u}) EXPECT_TRUE(c.Has(k)) << k;
}

TEST(PageCache, PinnedPagesAreNeverReused) {
  Cache c(10);
  std::vector<sqlite3_pcache_page*> pinned;
  for (unsigned k = 1; k <= 9; ++k) pinned.push_back(c.Fetch(k));
  // Mostly pinned, a light request is declined (the engine then writes out
  // dirty pages); an earnest one grows the cache past its size.
  EXPECT_EQ(c.Fetch(11, 1), nullptr);
  for (unsigned k = 11; k <= 20; ++k) ASSERT_NE(c.Fetch(k, 2), nullptr) << k;
  EXPECT_EQ(c.Count(), 19);
  for (unsigned k = 1; k <= 9; ++k) EXPECT_TRUE(c.Has(k)) << k;
  for (unsigned k = 11; k <= 20; ++k) EXPECT_TRUE(c.Has(k)) << k;
  // Unpinned while the cache is over its size, a page leaves it.
  c.Unpin(pinned[0]);
  EXPECT_FALSE(c.Has(1));
  EXPECT_EQ(c.Count(), 18);
}

TEST(PageCache, TruncateRekeyShrinkAndResize) {
  Cache c(100);
  std::vector<sqlite3_pcache_page*> pages;
  for (unsigned k = 1; k <= 10; ++k) pages.push_back(c.Fetch(k));
  for (unsigned k = 1; k <= 10; k += 2) c.Unpin(pages[k - 1]);  // odd pages unpinned

  // Pages from the limit up go, pinned or not.
  c.M().xTruncate(c.Raw(), 8);
  EXPECT_EQ(c.Count(), 7);
  for (unsigned k = 8; k <= 10; ++k) EXPECT_FALSE(c.Has(k)) << k;

  // A page moved to a number that is cached replaces the page there.
  c.M().xRekey(c.Raw(), pages[1], 2, 7);
  EXPECT_EQ(c.Count(), 6);
  EXPECT_FALSE(c.Has(2));
  EXPECT_TRUE(c.Holds(7, 2));

  // Shrinking lets every unpinned page go; the pinned ones stay.
  c.M().xShrink(c.Raw());
  for (unsigned k : {4u, 6u}) EXPECT_TRUE(c.Has(k)) << k;
  EXPECT_TRUE(c.Holds(7, 2));
  for (unsigned k : {1u, 3u, 5u}) EXPECT_FALSE(c.Has(k)) << k;

  // A smaller size lets unpinned pages go until the cache fits it.
  for (unsigned k = 20; k < 30; ++k) c.Unpin(c.Fetch(k));
  c.M().xCachesize(c.Raw(), 5);
  EXPECT_EQ(c.Count(), 5);
  for (unsigned k : {4u, 6u}) EXPECT_TRUE(c.Has(k)) << k;
  EXPECT_TRUE(c.Has(29));
}

TEST(PageCache, AnInMemoryDatabasesCacheKeepsEveryPage) {
  Cache c(2, /*purgeable=*/false);
  std::vector<sqlite3_pcache_page*> pages;
  for (unsigned k = 1; k <= 50; ++k) pages.push_back(c.Fetch(k));
  EXPECT_EQ(c.Count(), 50);
  c.Unpin(pages[9], true);  // its pages leave only when the engine deletes them
  EXPECT_EQ(c.Count(), 49);
  EXPECT_FALSE(c.Has(10));
}

// Enough pages to fill the small first blocks and several large ones: every
// page keeps its own bytes, and pages discarded and made again reuse slots.
TEST(PageCache, ManyPagesAcrossBlocks) {
  constexpr unsigned kPages = 6000;
  Cache c(kPages);
  for (unsigned k = 1; k <= kPages; ++k) {
    sqlite3_pcache_page* p = c.Fetch(k);
    ASSERT_NE(p, nullptr) << k;
    c.Unpin(p);
  }
  EXPECT_EQ(c.Count(), static_cast<int>(kPages));
  unsigned whole = 0;
  for (unsigned k = 1; k <= kPages; ++k) whole += c.Has(k);
  EXPECT_EQ(whole, kPages);
  c.M().xTruncate(c.Raw(), kPages / 2 + 1);
  for (unsigned k = kPages + 1; k <= kPages + kPages / 2; ++k) c.Unpin(c.Fetch(k));
  EXPECT_EQ(c.Count(), static_cast<int>(kPages));
  whole = 0;
  for (unsigned k = 1; k <= kPages + kPages / 2; ++k) whole += c.Has(k);
  EXPECT_EQ(whole, kPages);
}

// A connection whose cache holds a few pages writes, rolls back and reads
// far more than that: the engine spills and reuses pages all the while.
TEST(PageCache, ASmallCacheUnderLargeTransactions) {
  TempDir dir;
  const std::string path = dir.File("small.mdb");
  DbError err;
  ASSERT_TRUE(Database::Create(path, "ferned372", &err)) << err.description;
  OpenOptions small;
  small.cacheBytes = 64 << 10;
  auto db = Database::Open(path, "ferned372", &err, small);
  ASSERT_TRUE(db) << err.description;
  long n = 0;
  ASSERT_TRUE(db->Execute("create table t(ID COUNTER PRIMARY KEY, k LONG, 名字 TEXT(50))", &n, &err));
  auto fill = [&](int from, int to) {
    for (int i = from; i < to; ++i)
      ASSERT_TRUE(db->Execute("insert into t(k, 名字) values (" + std::to_string(i) + ", '客户" +
                                  std::to_string(i) + std::string(30, 'x') + "')",
                              &n, &err))
          << err.description;
  };
  ASSERT_TRUE(db->BeginTransaction(nullptr, &err));
  fill(0, 4000);
  ASSERT_TRUE(db->CommitTransaction(&err)) << err.description;
  ASSERT_TRUE(db->BeginTransaction(nullptr, &err));
  fill(4000, 8000);
  ASSERT_TRUE(db->Execute("update t set k = k + 1000000 where k < 2000", &n, &err));
  ASSERT_TRUE(db->RollbackTransaction(&err)) << err.description;

  auto rs = db->Query("select count(*), sum(k), min(名字), max(名字) from t", &err);
  ASSERT_TRUE(rs) << err.description;
  EXPECT_EQ(rs->Int(0, 0), 4000);
  EXPECT_EQ(rs->Int(0, 1), 3999LL * 4000 / 2);
  EXPECT_EQ(rs->Text(0, 2), "客户0" + std::string(30, 'x'));
  EXPECT_EQ(rs->Text(0, 3), "客户9" + std::string(30, 'x'));
  rs.reset();
  db.reset();
  EXPECT_EQ(IntegrityOf(path, "ferned372"), "ok");
}

}  // namespace
}  // namespace platform::data::test
