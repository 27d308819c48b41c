// The engine's page cache: where a connection keeps its decrypted pages.
//
// A connection keeps most of its file decrypted in memory (see
// OpenOptions), so its first full read puts tens of thousands of pages in
// the cache. Given a heap block each, every one of those pages is a fresh
// piece of memory faulted in on its own; here a cache takes its pages from
// blocks that grow with it, the larger ones mapped at once and advised to
// be backed by huge pages, so that the first read costs about what reading
// and decrypting the file costs. A cache's memory goes back to the system
// when its connection closes.
//
// The cache is the engine's for the whole process and is put in place
// before the engine's first use (UseEnginePageCache); should the engine
// have been started before, its own cache stays, which behaves the same.
#pragma once

#include <cstdint>

struct sqlite3_pcache_methods2;

namespace platform::data {

// Puts the page cache in place unless the engine has been started already;
// called before every first use of the engine by this layer. True when the
// page cache is the one in use.
bool UseEnginePageCache();

// The cache's methods as the engine calls them (for tests, which drive a
// cache directly).
const sqlite3_pcache_methods2& EnginePageCacheMethods();

// The memory the page caches of the process hold now, in bytes: what the
// caches of open connections took from the system, their pages used or
// not.
int64_t EnginePageCacheBytes();

}  // namespace platform::data
