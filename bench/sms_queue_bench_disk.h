// A slow disk for a benchmark's child process: its writes reach the disk at
// a given number a second. Where the machine lets the benchmark make a
// block-I/O group (the first version's blkio throttle, or the second
// version's io.max), the child joins one that limits its writes to the
// disk of its folders; else its database files go through a layer of the
// engine's file system whose syncs sleep as such a disk's take: each sync
// the time of two writes (the file's data, the file system's journal),
// each file deleted the time of one.
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace slowdisk {

// ---- A block-I/O group -------------------------------------------------------

// The disk (not the partition) a folder lies on, as "major:minor"; empty
// when it lies on no block device (in memory, an overlay).
inline std::string DiskOf(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return "";
  std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  const std::filesystem::path sys = "/sys/dev/block/" + device;
  std::error_code ec;
  if (!std::filesystem::exists(sys, ec)) return "";
  if (std::filesystem::exists(sys / "partition", ec)) {
    std::ifstream parent(std::filesystem::canonical(sys, ec).parent_path() / "dev");
    std::getline(parent, device);
  }
  return device;
}

inline bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text << "\n";
  out.flush();
  return static_cast<bool>(out);
}

// A group whose writes to the disk of a folder are limited, made for one
// run and removed after it (its process ended by then).
class WriteLimitedGroup {
 public:
  WriteLimitedGroup(const std::string& folder, int writesPerSecond) {
    const std::string disk = DiskOf(folder);
    if (disk.empty() || writesPerSecond <= 0) return;
    const std::string name = "tams-slow-disk-" + std::to_string(::getpid());
    std::error_code ec;
    if (std::filesystem::exists("/sys/fs/cgroup/blkio/blkio.throttle.write_iops_device", ec)) {
      Make("/sys/fs/cgroup/blkio/" + name, "blkio.throttle.write_iops_device",
           disk + " " + std::to_string(writesPerSecond));
    } else if (std::filesystem::exists("/sys/fs/cgroup/cgroup.controllers", ec)) {
      // The second version: the io controller handed down to the groups
      // below the root first.
      WriteFile("/sys/fs/cgroup/cgroup.subtree_control", "+io");
      Make("/sys/fs/cgroup/" + name, "io.max", disk + " wiops=" + std::to_string(writesPerSecond));
    }
  }
  ~WriteLimitedGroup() {
    if (!dir_.empty()) ::rmdir(dir_.c_str());
  }
  WriteLimitedGroup(const WriteLimitedGroup&) = delete;
  WriteLimitedGroup& operator=(const WriteLimitedGroup&) = delete;

  bool Made() const { return !dir_.empty(); }
  // The file a process writes its id into to join the group.
  std::string Procs() const { return dir_ + "/cgroup.procs"; }

 private:
  void Make(const std::string& dir, const std::string& limitFile, const std::string& limit) {
    if (::mkdir(dir.c_str(), 0755) != 0) return;
    if (!WriteFile(dir + "/" + limitFile, limit)) {
      ::rmdir(dir.c_str());
      return;
    }
    dir_ = dir;
  }
  std::string dir_;
};

// The calling process joins the group whose procs file is `procs`.
inline bool JoinGroup(const std::string& procs) { return WriteFile(procs, std::to_string(::getpid())); }

// ---- A sleeping layer of the engine's file system -----------------------------

namespace detail {

inline sqlite3_vfs*& Base() {
  static sqlite3_vfs* base = nullptr;
  return base;
}
inline int& WriteMs() {
  static int ms = 0;
  return ms;
}
inline void SleepWrites(int writes) { std::this_thread::sleep_for(std::chrono::milliseconds(writes * WriteMs())); }

// An open file: the layer's part, then the default layer's file.
struct File {
  sqlite3_file base;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(this) + RealOffset()); }
  static constexpr size_t RealOffset() { return (sizeof(sqlite3_file) + 15) & ~size_t{15}; }
};
inline sqlite3_file* RealOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->Real(); }

inline int Close(sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); }
inline int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return RealOf(f)->pMethods->xRead(RealOf(f), b, n, o); }
inline int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  return RealOf(f)->pMethods->xWrite(RealOf(f), b, n, o);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 n) { return RealOf(f)->pMethods->xTruncate(RealOf(f), n); }
inline int Sync(sqlite3_file* f, int flags) {
  const int rc = RealOf(f)->pMethods->xSync(RealOf(f), flags);
  SleepWrites(2);
  return rc;
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* n) { return RealOf(f)->pMethods->xFileSize(RealOf(f), n); }
inline int Lock(sqlite3_file* f, int l) { return RealOf(f)->pMethods->xLock(RealOf(f), l); }
inline int Unlock(sqlite3_file* f, int l) { return RealOf(f)->pMethods->xUnlock(RealOf(f), l); }
inline int CheckReserved(sqlite3_file* f, int* r) { return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), r); }
inline int FileControl(sqlite3_file* f, int op, void* a) { return RealOf(f)->pMethods->xFileControl(RealOf(f), op, a); }
inline int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
inline int Characteristics(sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); }
inline int ShmMap(sqlite3_file* f, int r, int s, int e, void volatile** p) {
  return RealOf(f)->pMethods->xShmMap(RealOf(f), r, s, e, p);
}
inline int ShmLock(sqlite3_file* f, int o, int n, int fl) { return RealOf(f)->pMethods->xShmLock(RealOf(f), o, n, fl); }
inline void ShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
inline int ShmUnmap(sqlite3_file* f, int d) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), d); }
inline int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return RealOf(f)->pMethods->xFetch(RealOf(f), o, n, p); }
inline int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return RealOf(f)->pMethods->xUnfetch(RealOf(f), o, p); }

inline const sqlite3_io_methods* Methods() {
  static const sqlite3_io_methods methods = {3,        Close,     Read,     Write,          Truncate,   Sync,
                                             FileSize, Lock,      Unlock,   CheckReserved,  FileControl, SectorSize,
                                             Characteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,   Fetch,
                                             Unfetch};
  return &methods;
}

inline int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_file* real = RealOf(file);
  const int rc = Base()->xOpen(Base(), name, real, flags, outFlags);
  file->pMethods = rc == SQLITE_OK && real->pMethods ? Methods() : nullptr;
  return rc;
}
inline int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  const int rc = Base()->xDelete(Base(), name, syncDir);
  SleepWrites(1);
  return rc;
}
inline int Access(sqlite3_vfs*, const char* n, int f, int* o) { return Base()->xAccess(Base(), n, f, o); }
inline int FullPathname(sqlite3_vfs*, const char* n, int s, char* o) { return Base()->xFullPathname(Base(), n, s, o); }
inline void* DlOpen(sqlite3_vfs*, const char* n) { return Base()->xDlOpen(Base(), n); }
inline void DlError(sqlite3_vfs*, int s, char* o) { Base()->xDlError(Base(), s, o); }
inline void (*DlSym(sqlite3_vfs*, void* h, const char* s))(void) { return Base()->xDlSym(Base(), h, s); }
inline void DlClose(sqlite3_vfs*, void* h) { Base()->xDlClose(Base(), h); }
inline int Randomness(sqlite3_vfs*, int s, char* o) { return Base()->xRandomness(Base(), s, o); }
inline int Sleep(sqlite3_vfs*, int us) { return Base()->xSleep(Base(), us); }
inline int CurrentTime(sqlite3_vfs*, double* o) { return Base()->xCurrentTime(Base(), o); }
inline int GetLastError(sqlite3_vfs*, int s, char* o) { return Base()->xGetLastError(Base(), s, o); }
inline int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* o) { return Base()->xCurrentTimeInt64(Base(), o); }
inline int SetSystemCall(sqlite3_vfs*, const char* n, sqlite3_syscall_ptr c) {
  return Base()->xSetSystemCall(Base(), n, c);
}
inline sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs*, const char* n) { return Base()->xGetSystemCall(Base(), n); }
inline const char* NextSystemCall(sqlite3_vfs*, const char* n) { return Base()->xNextSystemCall(Base(), n); }

}  // namespace detail

// Puts the sleeping layer in place as the engine's default, over the one
// that was: every connection opened later goes through it. Before the
// first connection of the process, once the engine's page cache is in
// place (this starts the engine); false when the default layer is not one
// of the third version.
inline bool SleepLikeASlowDisk(int writesPerSecond) {
  using namespace detail;
  if (writesPerSecond <= 0) return false;
  Base() = sqlite3_vfs_find(nullptr);
  if (!Base() || Base()->iVersion < 3) return false;
  WriteMs() = 1000 / writesPerSecond;
  static sqlite3_vfs vfs = {};
  vfs.iVersion = 3;
  vfs.szOsFile = static_cast<int>(File::RealOffset()) + Base()->szOsFile;
  vfs.mxPathname = Base()->mxPathname;
  vfs.zName = "tams-slow-disk";
  vfs.xOpen = Open;
  vfs.xDelete = Delete;
  vfs.xAccess = Access;
  vfs.xFullPathname = FullPathname;
  vfs.xDlOpen = DlOpen;
  vfs.xDlError = DlError;
  vfs.xDlSym = DlSym;
  vfs.xDlClose = DlClose;
  vfs.xRandomness = Randomness;
  vfs.xSleep = Sleep;
  vfs.xCurrentTime = CurrentTime;
  vfs.xGetLastError = GetLastError;
  vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  vfs.xSetSystemCall = SetSystemCall;
  vfs.xGetSystemCall = GetSystemCall;
  vfs.xNextSystemCall = NextSystemCall;
  return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}

}  // namespace slowdisk
