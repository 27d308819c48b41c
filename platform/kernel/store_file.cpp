// Whole-file stores: lock files, replacement by rename, and the temporaries
// of killed writers.
#include "platform/kernel/store_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// How often a bounded wait for a lock tries again.
constexpr int kLockPollMs = 10;

// The temporaries' marker after the file's name.
constexpr std::string_view kTempMarker = ".tmp";

std::atomic<StoreCommitWatcher> g_commitWatcher{nullptr};

// The process number a temporary's name ends in ("<name>.tmp.<pid>" or
// "<name>.tmp<pid>"), 0 when `entry` is no temporary of `name`.
pid_t TemporaryOwner(std::string_view entry, std::string_view name) {
  if (entry.size() <= name.size() + kTempMarker.size() || entry.substr(0, name.size()) != name ||
      entry.substr(name.size(), kTempMarker.size()) != kTempMarker)
    return 0;
  std::string_view digits = entry.substr(name.size() + kTempMarker.size());
  if (!digits.empty() && digits.front() == '.') digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 9) return 0;
  long pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return static_cast<pid_t>(pid);
}

bool ProcessExists(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

void SleepMs(int ms) {
  timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// Puts `temp` in place as `path` unless `path` exists; EEXIST when it does.
int RenameNoReplace(const std::string& temp, const std::string& path) {
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  if (err != EINVAL && err != ENOSYS) return err;
  // File systems without the flag: a hard link fails just as atomically.
  if (link(temp.c_str(), path.c_str()) == 0) {
    unlink(temp.c_str());
    return 0;
  }
  err = errno;
  if (err == EEXIST) return err;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) return EEXIST;
  return rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
}

}  // namespace

// ---- lock files ----

StoreLock::StoreLock(const std::string& path, Mode mode) : StoreLock(path, mode, -1) {}

namespace {

// Whether the open file `fd` is the one that stands at `path` now.
bool IsFileAt(int fd, const std::string& path) {
  struct stat held, atPath;
  return fstat(fd, &held) == 0 && stat(path.c_str(), &atPath) == 0 && held.st_dev == atPath.st_dev &&
         held.st_ino == atPath.st_ino;
}

// Takes `op` on `fd`: waiting as long as it takes when `waitMs` is negative,
// else trying until `waitMs` milliseconds have passed.
bool TakeFileLock(int fd, int op, int waitMs) {
  if (waitMs < 0) {
    int r;
    while ((r = flock(fd, op)) != 0 && errno == EINTR) {
    }
    return r == 0;
  }
  for (int waited = 0;; waited += kLockPollMs) {
    if (flock(fd, op | LOCK_NB) == 0) return true;
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= waitMs) return false;
    SleepMs(kLockPollMs);
  }
}

}  // namespace

StoreLock::StoreLock(const std::string& path, Mode mode, int waitMs) : lockPath_(path + ".lock") {
  const int op = mode == Mode::kShared ? LOCK_SH : LOCK_EX;
  for (;;) {
    fd_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    if (!TakeFileLock(fd_, op, waitMs)) return;
    if (IsFileAt(fd_, lockPath_)) {
      held_ = true;
      return;
    }
    // The last holder removed the file while this one waited on it.
    close(fd_);
    fd_ = -1;
  }
}

StoreLock::~StoreLock() {
  if (fd_ < 0) return;
  // Alone with the file (nobody else holds it, shared or not): it goes.
  // Whoever opened it meanwhile finds it gone once it has its lock.
  if (held_ && flock(fd_, LOCK_EX | LOCK_NB) == 0 && IsFileAt(fd_, lockPath_)) unlink(lockPath_.c_str());
  close(fd_);  // closing releases the lock
}

// ---- temporaries ----

std::string TemporaryFileName(const std::string& path) {
  return path + std::string(kTempMarker) + "." + std::to_string(getpid());
}

void RemoveStaleTemporaries(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* e = readdir(dir)) {
    pid_t owner = TemporaryOwner(e->d_name, name);
    if (owner <= 0 || owner == getpid() || ProcessExists(owner)) continue;
    unlinkat(dirfd(dir), e->d_name, 0);
  }
  closedir(dir);
}

// ---- replacement ----

ReplacementFile::ReplacementFile(std::string path, mode_t mode) : path_(std::move(path)) {
  RemoveStaleTemporaries(path_);
  temp_ = TemporaryFileName(path_);
  fd_ = open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd_ < 0) Fail(errno);
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) close(fd_);
  if (!committed_) unlink(temp_.c_str());
}

void ReplacementFile::Fail(int err) {
  if (error_ == 0) error_ = err ? err : EIO;
}

bool ReplacementFile::Write(const void* bytes, size_t size) {
  if (!Ok()) return false;
  const char* p = static_cast<const char*>(bytes);
  while (size > 0) {
    ssize_t n = write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(n < 0 ? errno : ENOSPC);
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReplacementFile::Commit(bool replaceExisting) {
  if (!Ok()) return false;
  // Some file systems report a full disk only here.
  if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) Fail(errno);
  if (close(fd_) != 0 && Ok()) Fail(errno);
  fd_ = -1;
  if (!Ok()) return false;
  if (replaceExisting) {
    if (rename(temp_.c_str(), path_.c_str()) != 0) Fail(errno);
  } else if (int err = RenameNoReplace(temp_, path_)) {
    Fail(err);
  }
  if (!Ok()) return false;
  committed_ = true;
  if (StoreCommitWatcher watcher = g_commitWatcher.load()) watcher(path_);
  return true;
}

void SetStoreCommitWatcher(StoreCommitWatcher watcher) { g_commitWatcher = watcher; }

bool ReplaceFileContents(const std::string& path, std::string_view data, mode_t mode) {
  int error;
  {
    ReplacementFile file(path, mode);
    if (file.Write(data.data(), data.size()) && file.Commit()) return true;
    error = file.Error();
  }
  errno = error;  // after the temporary is gone
  return false;
}

}  // namespace platform
