/*
 * Carries the Win32 file calls out with Linux system calls. A name is turned into a host path by
 * HostPath, the Linux call is made on that path, and a failure is left in the last error; the wide
 * calls mostly narrow their names to GBK and join the same path. CreateFileHost opens a
 * descriptor, wraps it in a FileObject and returns a handle, which the read, seek, size and time
 * calls look up again through FileOf. Opens are also entered in one share table keyed by device
 * and inode, and opening, copying, moving and deleting check against it under its lock. Sharing
 * rules therefore bind the opens of this process and not those of other programs.
 */
#include "platform/kernel/fileapi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/kernel/fileapi_internal.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/paths_parse.h"
#include "platform/kernel/store_file.h"

// The delete right within an access mask. It enters only the sharing check, as `want.del`, and has
// no influence on the flags given to open().
#define FILE_ACCESS_DELETE 0x00010000u

namespace platform {
namespace {

// One open of a file, for the sharing checks between the opens of this
// process.
struct ShareEntry {
  // The kinds of access this open uses. `share` holds the FILE_SHARE_ bits it grants to the
  // others, so a conflict is always a question of one entry's access against the other's grant.
  bool read, write, del;
  DWORD share;
};

// The lock guards both the map and the id counter. It is not recursive: code that holds it must
// not take it again, directly or by destroying a registered FileObject.
struct ShareTable {
  std::mutex lock;
  // Keyed by device and inode instead of by name, so a file opened through two hard links or
  // through a symbolic link meets its other opens. It is a multimap because one file may be open
  // several times.
  std::multimap<std::pair<dev_t, ino_t>, std::pair<uint64_t, ShareEntry>> opens;
  // Starts at 1 because a shareId_ of 0 in FileObject means that nothing was registered.
  uint64_t nextId = 1;
};

// The table is never freed, so a FileObject destroyed late in program exit still finds a live map
// and mutex.
ShareTable& Shares() {
  static ShareTable* t = new ShareTable;
  return *t;
}

bool Conflicts(const ShareEntry& a, const ShareEntry& b) {
  // An open for attributes only takes part in no sharing check.
  if (!(a.read || a.write || a.del) || !(b.read || b.write || b.del)) return false;
  // Both directions are tested, since either open may be the one that withholds a right. Example:
  // a is open for reading and grants only FILE_SHARE_READ, b wants to write. b.write is set and
  // a.share lacks FILE_SHARE_WRITE, so they conflict even if b grants everything.
  return (b.read && !(a.share & FILE_SHARE_READ)) || (b.write && !(a.share & FILE_SHARE_WRITE)) ||
         (b.del && !(a.share & FILE_SHARE_DELETE)) || (a.read && !(b.share & FILE_SHARE_READ)) ||
         (a.write && !(b.share & FILE_SHARE_WRITE)) || (a.del && !(b.share & FILE_SHARE_DELETE));
}

// Caller holds Shares().lock.
bool ShareAllows(dev_t dev, ino_t ino, const ShareEntry& want) {
  // A file that nobody has open gives an empty range, and the request is allowed.
  auto range = Shares().opens.equal_range({dev, ino});
  for (auto it = range.first; it != range.second; ++it)
    if (Conflicts(it->second.second, want)) return false;
  return true;
}

// An open file: the descriptor, the access it was opened for and its entry
// in the share table. The descriptor closes when the last handle goes.
class FileObject : public KernelObject {
 public:
  FileObject(int fd, bool read, bool write, bool ownsFd) : fd_(fd), read_(read), write_(write), ownsFd_(ownsFd) {}
  // Runs when the last reference goes, which can be later than the closing of the handle if a call
  // in another thread still holds the object. It takes the share lock, so that last reference must
  // not be dropped by code already holding the lock.
  ~FileObject() override {
    if (shareId_) {
      std::lock_guard<std::mutex> g(Shares().lock);
      auto range = Shares().opens.equal_range(key_);
      for (auto it = range.first; it != range.second; ++it) {
        // Other opens of the same file carry the same key, so the id picks out this one. The loop
        // must stop after the erase, which invalidates the iterator.
        if (it->second.first == shareId_) {
          Shares().opens.erase(it);
          break;
        }
      }
    }
    // The name is removed while the descriptor is still open; Linux keeps the contents until the
    // last descriptor is closed.
    if (!deletePath_.empty()) unlink(deletePath_.c_str());
    if (ownsFd_ && fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }
  bool canRead() const { return read_; }
  bool canWrite() const { return write_; }
  // Set by CreateFileHost for write access or FILE_WRITE_ATTRIBUTES and checked by SetFileTime, so
  // times can be changed through a handle that may not write data.
  bool attributesWritable = false;
  // Stores the key as it was at the open. The destructor needs exactly this key to find the entry,
  // even if the name has since been moved or deleted.
  void Register(std::pair<dev_t, ino_t> key, uint64_t id) {
    key_ = key;
    shareId_ = id;
  }
  void DeleteOnClose(std::string host) { deletePath_ = std::move(host); }

 private:
  int fd_;
  bool read_, write_, ownsFd_;
  std::pair<dev_t, ino_t> key_{};
  uint64_t shareId_ = 0;
  std::string deletePath_;
};

// The returned pointer keeps the object, and with it the descriptor, alive for the length of the
// caller's work, even if another thread closes the handle meanwhile.
std::shared_ptr<FileObject> FileOf(HANDLE h) {
  if (h == nullptr || h == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return LookupHandleAs<FileObject>(h);
}

bool WantsRead(DWORD access) { return access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA); }
bool WantsWrite(DWORD access) {
  return access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA);
}

// Follows symbolic links. An empty path fails without touching errno, which is why FailPath looks
// at the path before it looks at errno.
bool StatPath(const std::string& host, struct stat* st) { return !host.empty() && stat(host.c_str(), st) == 0; }

// Fails with the platform's code when the host path is empty (another drive,
// a network path) or the Linux call failed.
void FailPath(const std::string& host) {
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
  } else {
    // Reads errno, so FailPath must be called straight after the failing call, with nothing in
    // between that could change it.
    SetLastErrorFromErrno(errno, host);
  }
}

// Read-only means that no write bit is set for owner, group or others: 0444 counts, 0644 does not.
// Directories never count as read-only here.
bool ReadOnlyFile(const struct stat& st) { return !S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0; }

bool RememberedHiddenOrSystem(const std::string& host) {
  char buf[32];
  // The value is decimal text and one byte is kept back for the terminator. A missing attribute, a
  // file system without extended attributes or a value too long for the buffer gives -1 and reads
  // as neither hidden nor system.
  ssize_t n = getxattr(host.c_str(), "user.tams.attrib", buf, sizeof(buf) - 1);
  if (n <= 0) return false;
  buf[n] = 0;
  return strtoul(buf, nullptr, 10) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

// Checks the request against the existing file, translates the disposition into open() flags, then
// registers the new open. Failures return INVALID_HANDLE_VALUE with the last error set.
HANDLE CreateFileHost(const std::string& host, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // The range test relies on the dispositions being consecutive numbers from CREATE_NEW to
  // TRUNCATE_EXISTING. Truncating an existing file also demands write access, whereas
  // CREATE_ALWAYS does not.
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING ||
      (disposition == TRUNCATE_EXISTING && !WantsWrite(access))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  ShareEntry want{WantsRead(access), WantsWrite(access), (access & FILE_ACCESS_DELETE) != 0, share};
  // Held from the first stat until the open is registered. If it were released in between, two
  // threads could both pass ShareAllows and end up with conflicting opens.
  std::lock_guard<std::mutex> g(Shares().lock);
  struct stat st;
  bool exists = stat(host.c_str(), &st) == 0;
  // Only a missing file may go on towards being created; a failure such as a forbidden directory
  // ends the call here.
  if (!exists && errno != ENOENT) {
    SetLastErrorFromErrno(errno, host);
    return INVALID_HANDLE_VALUE;
  }
  int oflags = O_CLOEXEC;
  if (exists) {
    if (disposition == CREATE_NEW) {
      SetLastError(ERROR_FILE_EXISTS);
      return INVALID_HANDLE_VALUE;
    }
    if (S_ISDIR(st.st_mode)) {
      // A directory opens only when the caller passes FILE_FLAG_BACKUP_SEMANTICS, and never for
      // writing.
      if (!(flags & FILE_FLAG_BACKUP_SEMANTICS) || want.write) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
      }
      oflags |= O_RDONLY | O_DIRECTORY;
    } else {
      // CREATE_ALWAYS destroys the old contents even when only read access is asked for, so the
      // read-only test covers truncation as well as writing.
      bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
      if ((want.write || truncates) && ReadOnlyFile(st)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
      }
      // Replacing a hidden or system file needs the caller to say so.
      if (disposition == CREATE_ALWAYS && RememberedHiddenOrSystem(host) &&
          !(flags & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
      }
    }
    if (!ShareAllows(st.st_dev, st.st_ino, want)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return INVALID_HANDLE_VALUE;
    }
  } else if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) {
    SetLastErrorFromErrno(ENOENT, host);
    return INVALID_HANDLE_VALUE;
  }
  if (!(oflags & O_DIRECTORY)) {
    oflags |= want.write ? (want.read ? O_RDWR : O_WRONLY) : O_RDONLY;
    switch (disposition) {
      // O_EXCL lets the kernel refuse a file that another process created after the stat above;
      // the resulting EEXIST is reported as ERROR_FILE_EXISTS below.
      case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
      case CREATE_ALWAYS: oflags |= O_CREAT | O_TRUNC; break;
      case OPEN_ALWAYS: oflags |= O_CREAT; break;
      case TRUNCATE_EXISTING: oflags |= O_TRUNC; break;
      default: break;
    }
    // O_TRUNC has no defined result together with O_RDONLY, so the descriptor is opened for both.
    // The FileObject still records want.write as false, and WriteFile on the handle stays refused.
    if ((oflags & O_TRUNC) && !want.write) oflags = (oflags & ~O_ACCMODE) | O_RDWR;
    // Append mode applies only when appending is the sole write right requested. With any wider
    // write right the caller chooses the position, which O_APPEND would override by sending each
    // write to the end.
    if ((access & FILE_APPEND_DATA) && !(access & FILE_WRITE_DATA) && !(access & (GENERIC_WRITE | GENERIC_ALL)))
      oflags |= O_APPEND;
  }
  // Matters only when open() creates the file, and the process umask is taken off it. A new 0444
  // file can still be written through the descriptor that created it, because the mode is checked
  // at later opens.
  mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  int fd = open(host.c_str(), oflags, mode);
  // A file the user may not read can still be queried: an O_PATH descriptor needs no permission on
  // the file itself and works with fstat. Neither read nor write was requested, so ReadOrWrite
  // turns such a handle away before using the descriptor.
  if (fd < 0 && errno == EACCES && !want.read && !want.write && !(oflags & O_CREAT)) {
    fd = open(host.c_str(), O_PATH | O_CLOEXEC);  // attributes-only access
  }
  if (fd < 0) {
    if (errno == EEXIST) {
      SetLastError(ERROR_FILE_EXISTS);
    } else {
      SetLastErrorFromErrno(errno, host);
    }
    return INVALID_HANDLE_VALUE;
  }
  // The share key comes from the opened descriptor, not from the earlier stat, which has nothing
  // to offer for a new file and could describe one that has since been replaced.
  struct stat now;
  fstat(fd, &now);
  // Attributes in `flags` take effect only on a file created or replaced by this call. Replacing a
  // file without special attributes clears the remembered ones, while OPEN_ALWAYS on an existing
  // file leaves them alone.
  if (!(oflags & O_DIRECTORY) && (!exists || disposition == CREATE_ALWAYS)) {
    DWORD special = flags & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY);
    if (special) {
      StoreRememberedAttributes(host, special | FILE_ATTRIBUTE_ARCHIVE);
    } else if (exists) {
      removexattr(host.c_str(), "user.tams.attrib");
    }
  }
  auto obj = std::make_shared<FileObject>(fd, want.read, want.write, true);
  obj->attributesWritable = want.write || (access & FILE_WRITE_ATTRIBUTES);
  uint64_t id = Shares().nextId++;
  Shares().opens.emplace(std::make_pair(now.st_dev, now.st_ino), std::make_pair(id, want));
  obj->Register({now.st_dev, now.st_ino}, id);
  if (flags & FILE_FLAG_DELETE_ON_CLOSE) obj->DeleteOnClose(host);
  HANDLE h = AllocHandle(obj);
  // Set last, after the calls that might change it. ERROR_ALREADY_EXISTS accompanies a valid
  // handle here and tells the caller that the file was there before.
  SetLastError(exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                      : ERROR_SUCCESS);
  return h;
}

// Reads or writes the whole request on a regular file; a pipe or terminal
// returns what it has.
bool Transfer(int fd, bool isWrite, char* buf, DWORD n, int64_t offset, DWORD* done) {
  DWORD total = 0;
  struct stat st;
  // If fstat fails the descriptor is treated as not regular, so a read returns after its first
  // piece.
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  while (total < n) {
    ssize_t r;
    // A negative offset means the descriptor's own position, which read and write advance.
    // Otherwise pread and pwrite work at the given place and leave that position where it was.
    if (offset >= 0) {
      r = isWrite ? pwrite(fd, buf + total, n - total, offset + total) : pread(fd, buf + total, n - total, offset + total);
    } else {
      r = isWrite ? write(fd, buf + total, n - total) : read(fd, buf + total, n - total);
    }
    if (r < 0) {
      // A signal interrupted the call before any byte moved, so the same piece is tried again.
      if (errno == EINTR) continue;
      *done = total;
      return false;
    }
    // End of file is a success with a smaller count; a caller sees it as `done` being less than
    // `n`.
    if (r == 0) break;
    total += static_cast<DWORD>(r);
    // Asking a pipe or terminal again could block. If 4096 bytes are requested and 10 are waiting,
    // the read returns those 10. Writes do continue until everything is out.
    if (!regular && !isWrite) break;
  }
  *done = total;
  return true;
}

// Common body of ReadFile and WriteFile. The transfer is finished on return even with an
// OVERLAPPED, which here serves to give the offset and receive the count.
BOOL ReadOrWrite(HANDLE h, bool isWrite, char* buf, DWORD n, LPDWORD pDone, LPOVERLAPPED ov) {
  if (pDone) *pDone = 0;
  auto f = FileOf(h);
  if (!f) return FALSE;
  if (isWrite ? !f->canWrite() : !f->canRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A null buffer is accepted when nothing is to be transferred.
  if (!buf && n) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  int64_t offset = -1;
  // The halves are joined as unsigned values: OffsetHigh 1 and Offset 16 give 4294967312. The -1
  // set above stays when there is no OVERLAPPED and selects the file's own position.
  if (ov) offset = static_cast<int64_t>((static_cast<uint64_t>(ov->OffsetHigh) << 32) | ov->Offset);
  DWORD done = 0;
  bool ok = Transfer(f->fd(), isWrite, buf, n, offset, &done);
  if (pDone) *pDone = done;
  if (ov) {
    ov->Internal = 0;
    ov->InternalHigh = done;
    // Positional transfers leave the file pointer alone, so it is placed after the transferred
    // bytes by hand; a following call without OVERLAPPED continues from there.
    lseek(f->fd(), offset + done, SEEK_SET);
  }
  if (!ok) {
    SetLastErrorFromErrno(errno == EBADF ? EACCES : errno);
    return FALSE;
  }
  // Reading at the end of the file differs by form: with an OVERLAPPED it fails with
  // ERROR_HANDLE_EOF, without one it succeeds with a count of 0.
  if (ov && !isWrite && done == 0 && n > 0) {
    SetLastError(ERROR_HANDLE_EOF);
    return FALSE;
  }
  return TRUE;
}

// Moves the file pointer; refuses a position before the start.
bool Seek(HANDLE h, int64_t distance, DWORD method, int64_t* result) {
  auto f = FileOf(h);
  if (!f) return false;
  int64_t base = 0;
  if (method == FILE_CURRENT) {
    base = lseek(f->fd(), 0, SEEK_CUR);
  } else if (method == FILE_END) {
    struct stat st;
    if (fstat(f->fd(), &st) != 0) {
      SetLastErrorFromErrno(errno);
      return false;
    }
    base = st.st_size;
  } else if (method != FILE_BEGIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Catches the lseek for FILE_CURRENT failing, as it does on a pipe; errno still holds its
  // reason.
  if (base < 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  int64_t target = base + distance;
  // The target is computed before anything moves, so a refusal leaves the pointer in place.
  // Example: in a file of 100 bytes, FILE_END with -150 gives -50 and is refused. A target beyond
  // the end is accepted.
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return false;
  }
  if (lseek(f->fd(), target, SEEK_SET) < 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  *result = target;
  return true;
}

// Copies the bytes, times, mode and remembered attributes of `src` to
// `dst` through a temporary beside `dst` that is renamed over it at the end
// (see store_file.h): a copy killed or failed halfway leaves no part of
// itself under `dst`. Without `replaceExisting` a file that appeared at
// `dst` meanwhile stays and the copy fails as existing.
bool CopyContents(const std::string& src, const std::string& dst, bool replaceExisting) {
  int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    SetLastErrorFromErrno(errno, src);
    return false;
  }
  struct stat st;
  fstat(in, &st);
  ReplacementFile out(dst, 0666);
  std::vector<char> buf(1 << 16);
  // Ends at the end of the source or as soon as the output is no longer Ok; in the second case
  // times and mode are skipped.
  while (out.Ok()) {
    ssize_t r = read(in, buf.data(), buf.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      // Saved first because close() may overwrite errno.
      int err = errno;
      close(in);
      SetLastErrorFromErrno(err, src);
      return false;
    }
    if (r == 0) break;
    out.Write(buf.data(), static_cast<size_t>(r));
  }
  close(in);
  if (out.Ok()) {
    // The copy keeps the source's last write time and read-only mode.
    timespec times[2] = {st.st_atim, st.st_mtim};
    // Must come after the last write, which would otherwise set the modification time to now.
    futimens(out.Descriptor(), times);
    fchmod(out.Descriptor(), st.st_mode & 07777);
    char attr[32];
    ssize_t n = getxattr(src.c_str(), "user.tams.attrib", attr, sizeof(attr));
    if (n > 0) fsetxattr(out.Descriptor(), "user.tams.attrib", attr, static_cast<size_t>(n), 0);
  }
  if (!out.Commit(replaceExisting)) {
    SetLastErrorFromErrno(out.Error(), dst);
    return false;
  }
  return true;
}

BOOL CopyFileHost(const std::string& src, const std::string& dst, BOOL failIfExists) {
  struct stat s, d;
  if (!StatPath(src, &s)) {
    FailPath(src);
    return FALSE;
  }
  if (S_ISDIR(s.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (dst.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // Keeps opens by other threads of this process away from both files until the copy is complete,
  // so a long copy also holds up every CreateFile call meanwhile.
  std::lock_guard<std::mutex> g(Shares().lock);
  // A copy killed before its rename left its temporary; it goes even when
  // this copy is refused.
  RemoveStaleTemporaries(dst);
  if (stat(dst.c_str(), &d) == 0) {
    if (failIfExists) {
      SetLastError(ERROR_FILE_EXISTS);
      return FALSE;
    }
    // Source and target are one file under two names, recognised by device and inode even when the
    // paths differ.
    if (s.st_dev == d.st_dev && s.st_ino == d.st_ino) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return FALSE;
    }
    if (S_ISDIR(d.st_mode) || ReadOnlyFile(d) || RememberedHiddenOrSystem(dst)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // The copy counts as a writer that lets others only read. An existing reader therefore blocks
    // it unless it granted FILE_SHARE_WRITE, and an existing writer always blocks it.
    if (!ShareAllows(d.st_dev, d.st_ino, ShareEntry{false, true, false, FILE_SHARE_READ})) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return FALSE;
    }
  }
  // The source is merely read and grants everything, so only an open that withheld FILE_SHARE_READ
  // stands in the way.
  if (!ShareAllows(s.st_dev, s.st_ino,
                   ShareEntry{true, false, false, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE})) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  if (!CopyContents(src, dst, !failIfExists)) return FALSE;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL MoveFileHost(LPCSTR from, LPCSTR to, DWORD flags) {
  if (!from || !to) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string src = HostPath(from);
  struct stat s;
  // lstat does not follow a link in the last place, so the checks concern the entry that rename()
  // will move.
  if (src.empty() || lstat(src.c_str(), &s) != 0) {
    FailPath(src);
    return FALSE;
  }
  // Two forms of the target are needed: `resolved` tells whether something is already there,
  // `literal` keeps the last part as the caller wrote it. A new target gets the literal name, and
  // a different file that is to be replaced is addressed by its resolved one.
  std::string literal = HostPathKeepLast(to);
  std::string resolved = HostPath(to);
  if (literal.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(Shares().lock);
  // A move counts as a delete that grants everything, so only opens that withheld
  // FILE_SHARE_DELETE block it. It is used for the source, directories excepted, and for a file
  // about to be replaced.
  ShareEntry del{false, false, true, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};
  if (!S_ISDIR(s.st_mode) && !ShareAllows(s.st_dev, s.st_ino, del)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  std::string target = literal;
  struct stat d;
  if (lstat(resolved.c_str(), &d) == 0) {
    bool same = d.st_dev == s.st_dev && d.st_ino == s.st_ino;
    if (!same) {
      if (!(flags & MOVEFILE_REPLACE_EXISTING)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
      }
      if (S_ISDIR(d.st_mode) || S_ISDIR(s.st_mode) || ReadOnlyFile(d)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
      }
      if (!ShareAllows(d.st_dev, d.st_ino, del)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
      }
      target = resolved;
    } else if (literal == src) {
      return TRUE;  // moved onto itself
    }
  }
  if (rename(src.c_str(), target.c_str()) == 0) return TRUE;
  // rename() cannot cross file systems, so with MOVEFILE_COPY_ALLOWED a file is copied and its
  // source deleted. If that deletion fails the call reports failure although the finished copy
  // remains at the target.
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && !S_ISDIR(s.st_mode)) {
    if (!CopyContents(src, target, true)) return FALSE;
    if (unlink(src.c_str()) != 0) {
      SetLastErrorFromErrno(errno, src);
      return FALSE;
    }
    return TRUE;
  }
  SetLastErrorFromErrno(errno, target);
  return FALSE;
}

std::string CurrentDirA() {
  char buf[4096];
  // getcwd fails when the directory has been removed or its path exceeds the buffer; the root of
  // drive Z then stands in.
  if (!getcwd(buf, sizeof(buf))) return "Z:\\";
  return WindowsPath(buf);
}

std::string TempDirA() {
  const char* t = getenv("TMPDIR");
  // A relative TMPDIR is ignored, since its meaning would change with the current directory.
  std::string host = (t && t[0] == '/') ? t : "/tmp";
  std::string w = WindowsPath(host);
  if (w.empty() || w.back() != '\\') w += '\\';
  return w;
}

// The first three characters of a prefix, GBK characters counted whole.
std::string TempPrefix(LPCSTR prefix) {
  std::string out;
  if (!prefix) return out;
  int chars = 0;
  for (size_t i = 0; prefix[i] && chars < 3; ++chars) {
    unsigned char c = static_cast<unsigned char>(prefix[i]);
    // A lead byte takes its second byte along, so no character is cut in half: two ASCII letters,
    // one double-byte character and a further letter yield 4 bytes. A lead byte directly before
    // the terminator counts as a single byte.
    size_t len = (IsGbkLeadByte(c) && prefix[i + 1]) ? 2 : 1;
    out.append(prefix + i, len);
    i += len;
  }
  return out;
}

UINT TempFileName(LPCSTR path, LPCSTR prefix, UINT unique, std::string* out) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string dir = HostPath(path);
  struct stat st;
  if (!StatPath(dir, &st) || !S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  std::string base = path;
  if (base.empty() || (base.back() != '\\' && base.back() != '/')) base += '\\';
  base += TempPrefix(prefix);
  auto compose = [&](UINT n) {
    char hex[16];
    // Only the low 16 bits enter the name: 0x12345 becomes 2345.tmp after the prefix.
    snprintf(hex, sizeof(hex), "%X", n & 0xFFFF);
    return base + hex + ".tmp";
  };
  // With a number from the caller the name is only composed; no file is created and none is looked
  // for.
  if (unique) {
    *out = compose(unique);
    return unique & 0xFFFF;
  }
  // Time, process id and a stack address spread the starting points, so that programs running side
  // by side seldom try the same names. Uniqueness itself comes from O_EXCL below.
  UINT start = static_cast<UINT>(time(nullptr) ^ (getpid() << 4) ^ reinterpret_cast<uintptr_t>(&st)) & 0xFFFF;
  for (UINT i = 0; i < 0x10000; ++i) {
    UINT n = (start + i) & 0xFFFF;
    // Zero is the failure result, so it is never handed out. Starting at 0xFFFF, the loop tries
    // 0xFFFF, skips 0 and goes on with 1.
    if (n == 0) continue;
    std::string name = compose(n);
    std::string host = HostPath(name.c_str());
    int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      *out = name;
      return n;
    }
    // Only a taken name is worth another number; an error such as a directory without write
    // permission would come back each time.
    if (errno != EEXIST) {
      SetLastErrorFromErrno(errno, host);
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

UINT DriveTypeOf(LPCSTR root) {
  if (!root) return DRIVE_FIXED;
  ParsedPath pp = ParseWindowsPath(root);
  if (!pp.parts.empty()) return DRIVE_NO_ROOT_DIR;
  switch (pp.kind) {
    case ParsedPath::kDrive:
    case ParsedPath::kDriveRelative: return pp.drive == 'Z' ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
    case ParsedPath::kRooted: return DRIVE_FIXED;
    default: return DRIVE_NO_ROOT_DIR;
  }
}

BOOL DiskFree(LPCSTR dir, PULARGE_INTEGER avail, PULARGE_INTEGER total, PULARGE_INTEGER free) {
  std::string host = dir ? HostPath(dir) : std::string(".");
  struct statvfs sv;
  if (host.empty() || statvfs(host.c_str(), &sv) != 0) {
    FailPath(host);
    return FALSE;
  }
  // f_bavail counts the blocks open to ordinary users, f_bfree also those reserved for root. The
  // cast makes the product 64 bits wide: 2000000 blocks of 4096 bytes are 8192000000 bytes, too
  // many for 32 bits.
  if (avail) avail->QuadPart = static_cast<ULONGLONG>(sv.f_bavail) * sv.f_frsize;
  if (total) total->QuadPart = static_cast<ULONGLONG>(sv.f_blocks) * sv.f_frsize;
  if (free) free->QuadPart = static_cast<ULONGLONG>(sv.f_bfree) * sv.f_frsize;
  return TRUE;
}

// Checks that the name exists and hands it back as written.
bool SamePathName(LPCSTR path, std::string* out) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::string host = HostPath(path);
  struct stat st;
  if (!StatPath(host, &st)) {
    FailPath(host);
    return false;
  }
  *out = path;
  return true;
}

}  // namespace

// The descriptor is lent, not given: it stays the FileObject's and is valid only while the handle
// remains open, so the caller must not close it. Returns -1 when the handle is not an open file.
int FileDescriptorOf(HANDLE h) {
  auto f = FileOf(h);
  return f ? f->fd() : -1;
}

}  // namespace platform

using namespace platform;

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flags, HANDLE) {
  if (!name) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileHost(HostPath(name), access, share, disposition, flags);
}

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa, DWORD disposition,
                   DWORD flags, HANDLE tmpl) {
  if (!name) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // The narrowed temporary lives until the end of this statement, so its c_str() stays valid
  // throughout the call. The other wide calls depend on the same rule.
  return CreateFileA(NarrowArg(name).c_str(), access, share, sa, disposition, flags, tmpl);
}

BOOL ReadFile(HANDLE h, LPVOID buf, DWORD n, LPDWORD pRead, LPOVERLAPPED ov) {
  return ReadOrWrite(h, false, static_cast<char*>(buf), n, pRead, ov);
}

BOOL WriteFile(HANDLE h, LPCVOID buf, DWORD n, LPDWORD pWritten, LPOVERLAPPED ov) {
  return ReadOrWrite(h, true, const_cast<char*>(static_cast<const char*>(buf)), n, pWritten, ov);
}

DWORD SetFilePointer(HANDLE h, LONG low, PLONG high, DWORD method) {
  // With a high part, `low` is the unsigned lower half: high 0 and low -1 mean 4294967295. Without
  // one, `low` is a signed distance and -1 means one byte back.
  int64_t distance = high ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*high)) << 32) |
                                                 static_cast<uint32_t>(low))
                          : static_cast<int64_t>(low);
  int64_t result = 0;
  if (!high) {
    // Without the high part the new position must fit the 32-bit result.
    auto f = FileOf(h);
    if (!f) return INVALID_SET_FILE_POINTER;
    int64_t before = lseek(f->fd(), 0, SEEK_CUR);
    if (!Seek(h, distance, method, &result)) return INVALID_SET_FILE_POINTER;
    // A position from 0xFFFFFFFF upwards does not fit or would look like the failure value, so the
    // move is undone and the call fails.
    if (result >= static_cast<int64_t>(INVALID_SET_FILE_POINTER)) {
      lseek(f->fd(), before, SEEK_SET);
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_SET_FILE_POINTER;
    }
    return static_cast<DWORD>(result);
  }
  if (!Seek(h, distance, method, &result)) return INVALID_SET_FILE_POINTER;
  *high = static_cast<LONG>(static_cast<uint64_t>(result) >> 32);
  DWORD lowResult = static_cast<DWORD>(static_cast<uint64_t>(result));
  // A valid position can have 0xFFFFFFFF as its low half, for example 0x1FFFFFFFF. Clearing the
  // last error lets the caller tell this from a failure, where it is set.
  if (lowResult == INVALID_SET_FILE_POINTER) SetLastError(NO_ERROR);
  return lowResult;
}

BOOL SetFilePointerEx(HANDLE h, LARGE_INTEGER distance, PLARGE_INTEGER newPos, DWORD method) {
  int64_t result = 0;
  if (!Seek(h, distance.QuadPart, method, &result)) return FALSE;
  if (newPos) newPos->QuadPart = result;
  return TRUE;
}

DWORD GetFileSize(HANDLE h, LPDWORD high) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(h, &size)) return INVALID_FILE_SIZE;
  if (high) *high = static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart) >> 32);
  DWORD low = static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart));
  // As in SetFilePointer, a size whose low half equals INVALID_FILE_SIZE is told from a failure by
  // the cleared last error.
  if (low == INVALID_FILE_SIZE) SetLastError(NO_ERROR);
  return low;
}

BOOL GetFileSizeEx(HANDLE h, PLARGE_INTEGER size) {
  auto f = FileOf(h);
  if (!f) return FALSE;
  struct stat st;
  if (fstat(f->fd(), &st) != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  if (size) size->QuadPart = st.st_size;
  return TRUE;
}

BOOL SetEndOfFile(HANDLE h) {
  auto f = FileOf(h);
  if (!f) return FALSE;
  if (!f->canWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The current position becomes the size. For a file of 100 bytes, position 40 cuts it to 40, and
  // position 150 extends it with 50 zero bytes.
  off_t pos = lseek(f->fd(), 0, SEEK_CUR);
  if (pos < 0 || ftruncate(f->fd(), pos) != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE h) {
  auto f = FileOf(h);
  if (!f) return FALSE;
  if (!f->canWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // EINVAL comes from descriptors that cannot be synchronised, such as pipes; this and a read-only
  // file system count as success.
  if (fsync(f->fd()) != 0 && errno != EINVAL && errno != EROFS) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL GetFileTime(HANDLE h, LPFILETIME creation, LPFILETIME access, LPFILETIME write) {
  auto f = FileOf(h);
  if (!f) return FALSE;
  struct stat st;
  if (fstat(f->fd(), &st) != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  if (creation) {
    struct statx stx;
    // statx can succeed without supplying a birth time, so the mask must be checked too. The last
    // write time is returned where the file system keeps none.
    if (statx(f->fd(), "", AT_EMPTY_PATH, STATX_BTIME, &stx) == 0 && (stx.stx_mask & STATX_BTIME)) {
      timespec ts{stx.stx_btime.tv_sec, stx.stx_btime.tv_nsec};
      *creation = FileTimeFromTimespec(ts);
    } else {
      *creation = FileTimeFromTimespec(st.st_mtim);
    }
  }
  if (access) *access = FileTimeFromTimespec(st.st_atim);
  if (write) *write = FileTimeFromTimespec(st.st_mtim);
  return TRUE;
}

BOOL SetFileTime(HANDLE h, const FILETIME*, const FILETIME* access, const FILETIME* write) {
  auto f = FileOf(h);
  if (!f) return FALSE;
  if (!f->attributesWritable) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The creation time is the file system's to keep; a zero time leaves a
  // value as it is.
  auto pick = [](const FILETIME* ft) {
    if (!ft || (ft->dwLowDateTime == 0 && ft->dwHighDateTime == 0)) return timespec{0, UTIME_OMIT};
    return TimespecFromFileTime(*ft);
  };
  // futimens expects the access time first and the write time second; UTIME_OMIT in an entry
  // leaves that time unchanged.
  timespec times[2] = {pick(access), pick(write)};
  if (futimens(f->fd(), times) != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileType(HANDLE h) {
  auto f = FileOf(h);
  if (!f) return FILE_TYPE_UNKNOWN;
  struct stat st;
  if (fstat(f->fd(), &st) != 0) return FILE_TYPE_UNKNOWN;
  // FILE_TYPE_UNKNOWN is also the failure result, so the cleared error marks it as a real answer
  // for other kinds of file.
  SetLastError(NO_ERROR);
  if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return FILE_TYPE_DISK;
  if (S_ISCHR(st.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return FILE_TYPE_PIPE;
  return FILE_TYPE_UNKNOWN;
}

BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists) {
  if (!from || !to) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return CopyFileHost(HostPath(from), HostPath(to), failIfExists);
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  if (!from || !to) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return CopyFileHost(HostPath(from), HostPath(to), failIfExists);
}

BOOL DeleteFileA(LPCSTR name) {
  std::string host = name ? HostPath(name) : std::string();
  struct stat st;
  if (host.empty() || lstat(host.c_str(), &st) != 0) {
    FailPath(host);
    return FALSE;
  }
  // Linux would delete a read-only file, as unlink() asks for permission on the directory only;
  // the refusal has to be made here. Because of the lstat, a symbolic link is judged and removed
  // itself, not its target.
  if (S_ISDIR(st.st_mode) || ReadOnlyFile(st)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(Shares().lock);
  // The 7 is the three FILE_SHARE_ bits together, so only an open that withheld FILE_SHARE_DELETE
  // blocks the deletion.
  if (!ShareAllows(st.st_dev, st.st_ino, ShareEntry{false, false, true, 7})) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  if (unlink(host.c_str()) != 0) {
    SetLastErrorFromErrno(errno, host);
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR name) {
  if (!name) return DeleteFileA(nullptr);
  return DeleteFileA(NarrowArg(name).c_str());
}

BOOL MoveFileA(LPCSTR from, LPCSTR to) { return MoveFileHost(from, to, MOVEFILE_COPY_ALLOWED); }
BOOL MoveFileW(LPCWSTR from, LPCWSTR to) { return MoveFileExW(from, to, MOVEFILE_COPY_ALLOWED); }
BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) { return MoveFileHost(from, to, flags); }
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  // If either name is null both are passed as null, and MoveFileHost reports the invalid parameter
  // before it uses them.
  if (!from || !to) return MoveFileHost(nullptr, nullptr, flags);
  return MoveFileHost(NarrowArg(from).c_str(), NarrowArg(to).c_str(), flags);
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  std::string host = path ? HostPath(path) : std::string();
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (mkdir(host.c_str(), 0777) != 0) {
    // EEXIST and ENOENT are mapped here because they mean something particular for mkdir: the name
    // is taken, or a parent directory is missing.
    SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS
                 : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                   : FileErrorFromErrno(errno, host));
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES sa) {
  if (!path) return CreateDirectoryA(nullptr, sa);
  return CreateDirectoryA(NarrowArg(path).c_str(), sa);
}

BOOL RemoveDirectoryA(LPCSTR path) {
  std::string host = path ? HostPath(path) : std::string();
  struct stat st;
  if (host.empty() || lstat(host.c_str(), &st) != 0) {
    FailPath(host);
    return FALSE;
  }
  if (!S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  if (rmdir(host.c_str()) != 0) {
    // POSIX allows rmdir() to report a directory with contents as either EEXIST or ENOTEMPTY; both
    // are brought to one error.
    SetLastErrorFromErrno(errno == EEXIST ? ENOTEMPTY : errno, host);
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  if (!path) return RemoveDirectoryA(nullptr);
  return RemoveDirectoryA(NarrowArg(path).c_str());
}

BOOL GetFileAttributesExA(LPCSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  if (level != GetFileExInfoStandard || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string host = name ? HostPath(name) : std::string();
  struct stat st;
  if (!StatPath(host, &st)) {
    FailPath(host);
    return FALSE;
  }
  auto* d = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
  d->dwFileAttributes = AttributesOf(host, st);
  d->ftCreationTime = CreationTimeOf(host, st);
  d->ftLastAccessTime = FileTimeFromTimespec(st.st_atim);
  d->ftLastWriteTime = FileTimeFromTimespec(st.st_mtim);
  // Directories report size 0 instead of the size Linux gives for the directory itself.
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  d->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  d->nFileSizeLow = static_cast<DWORD>(size);
  return TRUE;
}

BOOL GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  if (!name) return GetFileAttributesExA(nullptr, level, info);
  return GetFileAttributesExA(NarrowArg(name).c_str(), level, info);
}

DWORD GetFileAttributesA(LPCSTR name) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExA(name, GetFileExInfoStandard, &d)) return INVALID_FILE_ATTRIBUTES;
  return d.dwFileAttributes;
}

DWORD GetFileAttributesW(LPCWSTR name) {
  if (!name) return GetFileAttributesA(nullptr);
  return GetFileAttributesA(NarrowArg(name).c_str());
}

BOOL SetFileAttributesA(LPCSTR name, DWORD attributes) {
  std::string host = name ? HostPath(name) : std::string();
  struct stat st;
  if (!StatPath(host, &st)) {
    FailPath(host);
    return FALSE;
  }
  if (!S_ISDIR(st.st_mode)) {
    mode_t mode = st.st_mode & 07777;
    // Setting read-only removes all three write bits, clearing it gives back only the owner's:
    // 0664 becomes 0444 and returns as 0644. Directories skip this and only have their attributes
    // remembered.
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
    // chmod is skipped when nothing changes, so a user who does not own the file can still make a
    // call that leaves its mode alone.
    if (mode != (st.st_mode & 07777) && chmod(host.c_str(), mode) != 0) {
      SetLastErrorFromErrno(errno, host);
      return FALSE;
    }
  }
  // Without extended attributes only a dot name marks a file hidden; the
  // call still succeeds, as the read-only part took effect.
  StoreRememberedAttributes(host, attributes);
  return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR name, DWORD attributes) {
  if (!name) return SetFileAttributesA(nullptr, attributes);
  return SetFileAttributesA(NarrowArg(name).c_str(), attributes);
}

DWORD GetTempPathA(DWORD n, LPSTR buf) { return CopyOutA(TempDirA(), n, buf); }
DWORD GetTempPathW(DWORD n, LPWSTR buf) { return CopyOutW(GbkToUtf16(TempDirA()), n, buf); }

UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR out) {
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string name;
  UINT n = TempFileName(path, prefix, unique, &name);
  if (n == 0) return 0;
  // The terminator must fit into MAX_PATH too, hence >=. The file is deleted only when `unique`
  // was 0, since only then did TempFileName create it.
  if (name.size() >= MAX_PATH) {
    if (!unique) DeleteFileA(name.c_str());
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  memcpy(out, name.c_str(), name.size() + 1);
  return n;
}

UINT GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR out) {
  if (!out || !path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string name;
  std::string pre = NarrowArg(prefix);
  UINT n = TempFileName(NarrowArg(path).c_str(), prefix ? pre.c_str() : nullptr, unique, &name);
  if (n == 0) return 0;
  std::u16string w = GbkToUtf16(name);
  // Measured in UTF-16 units, not GBK bytes, so a name with double-byte characters may fit here
  // and yet be too long for the narrow call.
  if (w.size() >= MAX_PATH) {
    if (!unique) DeleteFileA(name.c_str());
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  memcpy(out, w.c_str(), (w.size() + 1) * sizeof(WCHAR));
  return n;
}

DWORD GetCurrentDirectoryA(DWORD n, LPSTR buf) { return CopyOutA(CurrentDirA(), n, buf); }
DWORD GetCurrentDirectoryW(DWORD n, LPWSTR buf) { return CopyOutW(GbkToUtf16(CurrentDirA()), n, buf); }

BOOL SetCurrentDirectoryA(LPCSTR path) {
  std::string host = path ? HostPath(path) : std::string();
  struct stat st;
  if (!StatPath(host, &st)) {
    FailPath(host);
    return FALSE;
  }
  if (!S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  // Changes the directory of the whole process, for all threads. No copy is kept; CurrentDirA asks
  // getcwd each time.
  if (chdir(host.c_str()) != 0) {
    SetLastErrorFromErrno(errno, host);
    return FALSE;
  }
  return TRUE;
}

BOOL SetCurrentDirectoryW(LPCWSTR path) {
  if (!path) return SetCurrentDirectoryA(nullptr);
  return SetCurrentDirectoryA(NarrowArg(path).c_str());
}

DWORD GetFullPathNameA(LPCSTR name, DWORD n, LPSTR buf, LPSTR* filePart) {
  if (filePart) *filePart = nullptr;
  std::string full = name ? FullWindowsPath(name) : std::string();
  if (full.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  DWORD r = CopyOutA(full, n, buf);
  // A result equal to the length means the whole path was copied; otherwise `buf` holds nothing to
  // point into and filePart stays null. It also stays null for a path ending in a backslash.
  if (r == full.size() && filePart && full.back() != '\\') {
    size_t last = std::string::npos;
    for (size_t i = 0; i < full.size(); ++i) {
      // The second byte of a GBK character can have the value of a backslash, so the path is
      // walked from the front and pairs are skipped. A search from the back could stop inside a
      // character.
      if (IsGbkLeadByte(static_cast<unsigned char>(full[i])) && i + 1 < full.size()) {
        ++i;
      } else if (full[i] == '\\') {
        last = i;
      }
    }
    if (last != std::string::npos) *filePart = buf + last + 1;
  }
  return r;
}

DWORD GetFullPathNameW(LPCWSTR name, DWORD n, LPWSTR buf, LPWSTR* filePart) {
  if (filePart) *filePart = nullptr;
  std::string full = name ? FullWindowsPath(NarrowArg(name)) : std::string();
  if (full.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::u16string w = GbkToUtf16(full);
  DWORD r = CopyOutW(w, n, buf);
  if (r == w.size() && filePart && w.back() != u'\\') {
    // In UTF-16 a backslash unit is always a real backslash, so a plain search from the back is
    // enough.
    size_t last = w.find_last_of(u'\\');
    if (last != std::u16string::npos) *filePart = buf + last + 1;
  }
  return r;
}

DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD n) {
  std::string s;
  if (!SamePathName(longPath, &s)) return 0;
  return CopyOutA(s, n, shortPath);
}

DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD n) {
  std::string s;
  if (!longPath) return GetShortPathNameA(nullptr, nullptr, 0);
  if (!SamePathName(NarrowArg(longPath).c_str(), &s)) return 0;
  // Copies the caller's own text and not the narrowed `s`, so characters that GBK cannot express
  // survive.
  return CopyOutW(longPath, n, shortPath);
}

DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD n) { return GetShortPathNameA(shortPath, longPath, n); }
DWORD GetLongPathNameW(LPCWSTR shortPath, LPWSTR longPath, DWORD n) {
  return GetShortPathNameW(shortPath, longPath, n);
}

UINT GetDriveTypeA(LPCSTR root) { return DriveTypeOf(root); }
// Null is passed on as null instead of being narrowed, because DriveTypeOf gives it a meaning of
// its own: a fixed drive.
UINT GetDriveTypeW(LPCWSTR root) { return root ? DriveTypeOf(NarrowArg(root).c_str()) : DriveTypeOf(nullptr); }

BOOL GetDiskFreeSpaceExA(LPCSTR dir, PULARGE_INTEGER avail, PULARGE_INTEGER total, PULARGE_INTEGER free) {
  return DiskFree(dir, avail, total, free);
}

BOOL GetDiskFreeSpaceExW(LPCWSTR dir, PULARGE_INTEGER avail, PULARGE_INTEGER total, PULARGE_INTEGER free) {
  // Null has to stay null, since DiskFree then measures the file system of the current directory.
  if (!dir) return DiskFree(nullptr, avail, total, free);
  return DiskFree(NarrowArg(dir).c_str(), avail, total, free);
}
