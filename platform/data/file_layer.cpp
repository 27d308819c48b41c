// The program's layer over the engine's default file system (file_layer.h).
#include "platform/data/file_layer.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/data/database.h"
#include "platform/data/page_cache.h"

namespace platform::data {
namespace {

constexpr char kReadAheadVfsName[] = "tams-read-ahead";
constexpr char kPlainVfsName[] = "tams-files";

// The default layer every call goes on to.
sqlite3_vfs* g_aheadBase = nullptr;

// A file of this layer: what it keeps, then the default layer's file
// (szOsFile bytes) at kAheadRealOffset.
struct AheadFile {
  sqlite3_file base;     // methods: kAheadMethods once the real file is open
  sqlite3_file* real;    // the default layer's file, inside this one
  char* kept;            // kReadAheadBytes, or null when the file does not read ahead
  sqlite3_int64 keptAt;  // the file offset of kept[0]
  int keptBytes;         // how much of kept holds the file's bytes; 0: nothing kept
  sqlite3_int64 next;    // where a read in order would begin
};
constexpr size_t kAheadRealOffset = (sizeof(AheadFile) + 15) / 16 * 16;

AheadFile* AheadOf(sqlite3_file* file) { return reinterpret_cast<AheadFile*>(file); }
sqlite3_file* RealFile(sqlite3_file* file) { return AheadOf(file)->real; }
const sqlite3_io_methods* RealFileMethods(sqlite3_file* file) { return RealFile(file)->pMethods; }

void DropKept(sqlite3_file* file) { AheadOf(file)->keptBytes = 0; }

// ---- The file's methods ----------------------------------------------------

int AheadClose(sqlite3_file* file) {
  AheadFile* f = AheadOf(file);
  sqlite3_free(f->kept);
  f->kept = nullptr;
  return RealFileMethods(file)->xClose(f->real);
}

int AheadRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  AheadFile* f = AheadOf(file);
  const bool inOrder = offset == f->next;
  f->next = offset + amount;
  if (!f->kept || amount <= 0 || amount > kReadAheadBytes)
    return RealFileMethods(file)->xRead(f->real, out, amount, offset);
  if (f->keptBytes > 0 && offset >= f->keptAt && offset + amount <= f->keptAt + f->keptBytes) {
    std::memcpy(out, f->kept + (offset - f->keptAt), static_cast<size_t>(amount));
    return SQLITE_OK;
  }
  // Out of order, or past the file's end (which the default layer answers
  // with its short read): as asked.
  sqlite3_int64 size = 0;
  if (!inOrder || RealFileMethods(file)->xFileSize(f->real, &size) != SQLITE_OK || offset + amount > size)
    return RealFileMethods(file)->xRead(f->real, out, amount, offset);
  f->keptBytes = 0;
  const int ahead = static_cast<int>(std::min<sqlite3_int64>(kReadAheadBytes, size - offset));
  if (RealFileMethods(file)->xRead(f->real, f->kept, ahead, offset) != SQLITE_OK)
    return RealFileMethods(file)->xRead(f->real, out, amount, offset);
  f->keptAt = offset;
  f->keptBytes = ahead;
  std::memcpy(out, f->kept, static_cast<size_t>(amount));
  return SQLITE_OK;
}

int AheadWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  DropKept(file);
  return RealFileMethods(file)->xWrite(RealFile(file), data, amount, offset);
}

int AheadTruncate(sqlite3_file* file, sqlite3_int64 size) {
  DropKept(file);
  return RealFileMethods(file)->xTruncate(RealFile(file), size);
}

// The tests' hold before a sync (SetFileSyncGate); `g_syncGateSet` spares
// every sync the lock while none is set.
std::atomic<bool> g_syncGateSet{false};
std::mutex& SyncGateLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
FileSyncGate& SyncGate() {
  static auto* gate = new FileSyncGate;
  return *gate;
}

int AheadSync(sqlite3_file* file, int flags) {
  return RunFileWait([&] {
    PassFileSyncGate();
    return RealFileMethods(file)->xSync(RealFile(file), flags);
  });
}

int AheadFileSize(sqlite3_file* file, sqlite3_int64* size) {
  return RealFileMethods(file)->xFileSize(RealFile(file), size);
}

// Another program may write the file between this connection's locks.
int AheadLock(sqlite3_file* file, int level) {
  if (level == SQLITE_LOCK_SHARED) DropKept(file);
  return RealFileMethods(file)->xLock(RealFile(file), level);
}

int AheadUnlock(sqlite3_file* file, int level) {
  if (level == SQLITE_LOCK_NONE) DropKept(file);
  return RealFileMethods(file)->xUnlock(RealFile(file), level);
}

int AheadCheckReservedLock(sqlite3_file* file, int* held) {
  return RealFileMethods(file)->xCheckReservedLock(RealFile(file), held);
}

// A control may change the file (a size hint grows it): what was kept goes.
int AheadFileControl(sqlite3_file* file, int op, void* arg) {
  DropKept(file);
  return RealFileMethods(file)->xFileControl(RealFile(file), op, arg);
}

int AheadSectorSize(sqlite3_file* file) { return RealFileMethods(file)->xSectorSize(RealFile(file)); }

int AheadDeviceCharacteristics(sqlite3_file* file) {
  return RealFileMethods(file)->xDeviceCharacteristics(RealFile(file));
}

// The shared-memory and memory-map methods, for a default layer that has
// them (the journal modes this program uses call none of them). A file
// whose connection maps the log's shared memory is in the write-ahead
// log's mode, where the connection keeps its lock while another writes the
// file (a checkpoint): from then on it reads as asked.
int AheadShmMap(sqlite3_file* file, int region, int bytes, int extend, void volatile** out) {
  AheadFile* f = AheadOf(file);
  sqlite3_free(f->kept);
  f->kept = nullptr;
  f->keptBytes = 0;
  if (RealFileMethods(file)->iVersion < 2) return SQLITE_IOERR;
  return RealFileMethods(file)->xShmMap(RealFile(file), region, bytes, extend, out);
}
int AheadShmLock(sqlite3_file* file, int offset, int n, int flags) {
  if (RealFileMethods(file)->iVersion < 2) return SQLITE_IOERR;
  return RealFileMethods(file)->xShmLock(RealFile(file), offset, n, flags);
}
void AheadShmBarrier(sqlite3_file* file) {
  if (RealFileMethods(file)->iVersion >= 2) RealFileMethods(file)->xShmBarrier(RealFile(file));
}
int AheadShmUnmap(sqlite3_file* file, int deleteFlag) {
  if (RealFileMethods(file)->iVersion < 2) return SQLITE_OK;
  return RealFileMethods(file)->xShmUnmap(RealFile(file), deleteFlag);
}
int AheadFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  *out = nullptr;  // no mapping: the engine reads instead
  if (RealFileMethods(file)->iVersion < 3) return SQLITE_OK;
  DropKept(file);
  return RealFileMethods(file)->xFetch(RealFile(file), offset, amount, out);
}
int AheadUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  if (RealFileMethods(file)->iVersion < 3) return SQLITE_OK;
  return RealFileMethods(file)->xUnfetch(RealFile(file), offset, page);
}

const sqlite3_io_methods kAheadMethods = {
    3,
    AheadClose,
    AheadRead,
    AheadWrite,
    AheadTruncate,
    AheadSync,
    AheadFileSize,
    AheadLock,
    AheadUnlock,
    AheadCheckReservedLock,
    AheadFileControl,
    AheadSectorSize,
    AheadDeviceCharacteristics,
    AheadShmMap,
    AheadShmLock,
    AheadShmBarrier,
    AheadShmUnmap,
    AheadFetch,
    AheadUnfetch,
};

// ---- The layer's methods ---------------------------------------------------

// A layer's pAppData says whether its main files read ahead.
int AheadOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  AheadFile* f = AheadOf(file);
  f->base.pMethods = nullptr;
  f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kAheadRealOffset);
  f->real->pMethods = nullptr;
  f->kept = nullptr;
  f->keptAt = 0;
  f->keptBytes = 0;
  f->next = -1;
  const int rc = g_aheadBase->xOpen(g_aheadBase, name, f->real, flags, outFlags);
  // The engine closes a file whose methods are set, opened or not.
  if (!f->real->pMethods) return rc;
  f->base.pMethods = &kAheadMethods;
  // Without memory to keep pieces in, the file reads as asked.
  if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && vfs->pAppData)
    f->kept = static_cast<char*>(sqlite3_malloc(kReadAheadBytes));
  return rc;
}

int AheadDelete(sqlite3_vfs*, const char* name, int syncDir) {
  return RunFileWait([&] { return g_aheadBase->xDelete(g_aheadBase, name, syncDir); });
}
int AheadAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_aheadBase->xAccess(g_aheadBase, name, flags, out);
}
int AheadFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return g_aheadBase->xFullPathname(g_aheadBase, name, size, out);
}
void* AheadDlOpen(sqlite3_vfs*, const char* name) { return g_aheadBase->xDlOpen(g_aheadBase, name); }
void AheadDlError(sqlite3_vfs*, int size, char* out) { g_aheadBase->xDlError(g_aheadBase, size, out); }
void (*AheadDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return g_aheadBase->xDlSym(g_aheadBase, handle, symbol);
}
void AheadDlClose(sqlite3_vfs*, void* handle) { g_aheadBase->xDlClose(g_aheadBase, handle); }
int AheadRandomness(sqlite3_vfs*, int size, char* out) {
  return g_aheadBase->xRandomness(g_aheadBase, size, out);
}
int AheadSleep(sqlite3_vfs*, int microseconds) { return g_aheadBase->xSleep(g_aheadBase, microseconds); }
int AheadCurrentTime(sqlite3_vfs*, double* out) { return g_aheadBase->xCurrentTime(g_aheadBase, out); }
int AheadGetLastError(sqlite3_vfs*, int size, char* out) {
  return g_aheadBase->xGetLastError(g_aheadBase, size, out);
}
int AheadCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return g_aheadBase->xCurrentTimeInt64(g_aheadBase, out);
}
int AheadSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
  return g_aheadBase->xSetSystemCall(g_aheadBase, name, call);
}
sqlite3_syscall_ptr AheadGetSystemCall(sqlite3_vfs*, const char* name) {
  return g_aheadBase->xGetSystemCall(g_aheadBase, name);
}
const char* AheadNextSystemCall(sqlite3_vfs*, const char* name) {
  return g_aheadBase->xNextSystemCall(g_aheadBase, name);
}

// Registers the layer over the default one (a version 3 layer, as the
// engine's own on this system), once reading ahead and once not; false
// when there is none such.
bool RegisterLayers(sqlite3_vfs* readingAhead, sqlite3_vfs* plain) {
  UseEnginePageCache();
  g_aheadBase = sqlite3_vfs_find(nullptr);
  if (!g_aheadBase || g_aheadBase->iVersion < 3) return false;
  sqlite3_vfs vfs = {};
  vfs.iVersion = 3;
  vfs.szOsFile = static_cast<int>(kAheadRealOffset) + g_aheadBase->szOsFile;
  vfs.mxPathname = g_aheadBase->mxPathname;
  vfs.xOpen = AheadOpen;
  vfs.xDelete = AheadDelete;
  vfs.xAccess = AheadAccess;
  vfs.xFullPathname = AheadFullPathname;
  vfs.xDlOpen = AheadDlOpen;
  vfs.xDlError = AheadDlError;
  vfs.xDlSym = AheadDlSym;
  vfs.xDlClose = AheadDlClose;
  vfs.xRandomness = AheadRandomness;
  vfs.xSleep = AheadSleep;
  vfs.xCurrentTime = AheadCurrentTime;
  vfs.xGetLastError = AheadGetLastError;
  vfs.xCurrentTimeInt64 = AheadCurrentTimeInt64;
  vfs.xSetSystemCall = AheadSetSystemCall;
  vfs.xGetSystemCall = AheadGetSystemCall;
  vfs.xNextSystemCall = AheadNextSystemCall;
  *readingAhead = vfs;
  readingAhead->zName = kReadAheadVfsName;
  readingAhead->pAppData = readingAhead;
  *plain = vfs;
  plain->zName = kPlainVfsName;
  plain->pAppData = nullptr;
  return sqlite3_vfs_register(readingAhead, 0) == SQLITE_OK && sqlite3_vfs_register(plain, 0) == SQLITE_OK;
}

}  // namespace

const char* FileLayerVfsName(bool readAhead) {
  static sqlite3_vfs readingAhead, plain;
  static const bool registered = RegisterLayers(&readingAhead, &plain);
  if (!registered) return nullptr;
  return readAhead ? kReadAheadVfsName : kPlainVfsName;
}

void SetFileSyncGate(FileSyncGate gate) {
  std::lock_guard<std::mutex> hold(SyncGateLock());
  SyncGate() = std::move(gate);
  g_syncGateSet = static_cast<bool>(SyncGate());
}

void PassFileSyncGate() {
  if (!g_syncGateSet.load()) return;
  FileSyncGate gate;
  {
    std::lock_guard<std::mutex> hold(SyncGateLock());
    gate = SyncGate();
  }
  if (gate) gate();
}

}  // namespace platform::data
