// Files that are written whole: the rules every store of the program keeps
// (registry, profile files, the card store, copies, the print layout).
//
// - A file is never rewritten in place. Its new contents go to a temporary
//   file beside it, named "<file>.tmp.<pid>", which is flushed to the disk
//   and then renamed over the file. A reader sees the old file or the new
//   one, never part of either; a writer that fails (a full disk) or is
//   killed leaves the old file as it was.
// - A writer killed before its rename leaves its temporary behind. The next
//   writer of the same file removes every temporary whose process no longer
//   exists.
// - Read-modify-write cycles of a store run under its lock file
//   "<file>.lock", an advisory lock that every process of the program
//   takes, so that two processes changing one file lose nothing.
//
// Paths here are Linux paths (UTF-8).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// The lock file "<path>.lock" of a store, held from construction to
// destruction. Shared holders exclude exclusive ones and the other way
// round, within this process as between processes. Held() is false when the
// lock file cannot be made (a read-only folder) or the wait ran out.
// The last holder removes the lock file as it lets go, so none is left
// behind once nobody uses the store; a locker that meanwhile waited on the
// removed file sees that its file is no longer the one at the path and
// locks the new one.
class StoreLock {
 public:
  enum class Mode { kShared, kExclusive };
  // Waits as long as it takes.
  explicit StoreLock(const std::string& path, Mode mode = Mode::kExclusive);
  // Waits at most `waitMs` milliseconds (0: only tries).
  StoreLock(const std::string& path, Mode mode, int waitMs);
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  bool Held() const { return held_; }
  // Whether the lock file could be opened at all (false: nobody can lock).
  bool Available() const { return fd_ >= 0; }

 private:
  std::string lockPath_;
  int fd_ = -1;
  bool held_ = false;
};

// "<path>.tmp.<pid>": where this process writes the next contents of `path`.
std::string TemporaryFileName(const std::string& path);

// Removes the temporaries of `path` ("<path>.tmp.<pid>", and the older form
// "<path>.tmp<pid>") whose process no longer exists. Those of live
// processes, this one included, stay.
void RemoveStaleTemporaries(const std::string& path);

// New contents of a file, written under its temporary name and put in place
// by Commit. Destroyed without a successful Commit, it removes the
// temporary and the file stays as it was.
class ReplacementFile {
 public:
  // Removes stale temporaries of `path` and creates this process's one with
  // the permission bits `mode`.
  ReplacementFile(std::string path, mode_t mode);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // False once any step failed; Error() then tells the errno.
  bool Ok() const { return error_ == 0; }
  int Error() const { return error_; }
  int Descriptor() const { return fd_; }

  // Appends bytes; false (and the error kept) when not all were written.
  bool Write(const void* bytes, size_t size);
  // Flushes the contents to the disk, closes the temporary and renames it
  // to the file. With `replaceExisting` false an existing file is never
  // replaced: the commit then fails with EEXIST.
  bool Commit(bool replaceExisting = true);

 private:
  void Fail(int err);

  std::string path_, temp_;
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
};

// Replaces `path` with `data` as described above; false with errno set when
// any step failed (the old file then stays).
bool ReplaceFileContents(const std::string& path, std::string_view data, mode_t mode = 0666);

// For tests that count how often a store is written: called, on the
// writer's thread, with the path of every file a ReplacementFile put in
// place (its contents synced and renamed over the file). Null: none.
using StoreCommitWatcher = void (*)(const std::string& path);
void SetStoreCommitWatcher(StoreCommitWatcher watcher);

}  // namespace platform
