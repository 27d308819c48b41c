/*
 * Translates between Linux file results and the platform's: errno to last-error codes, timespec to
 * FILETIME and back, and stat data to attribute bits. Attributes that a Linux mode cannot express
 * are kept as a decimal number in an extended attribute, written by StoreRememberedAttributes and
 * read back by AttributesOf under the same mask. The copy-out helpers touch the caller's buffer
 * only when the whole text and its null fit.
 */
#include "platform/kernel/fileapi_internal.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/kernel/fileapi.h"

namespace platform {
namespace {

constexpr const char* kAttribXattr = "user.tams.attrib";
// Applied both on writing and on reading, so a stored number cannot switch on the directory or
// read-only bit, which come from the mode.
constexpr DWORD kRemembered = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                              FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDiff = 11644473600LL;

bool ParentExists(const std::string& host) {
  size_t slash = host.find_last_of('/');
  if (slash == std::string::npos) return true;
  std::string parent = slash == 0 ? "/" : host.substr(0, slash);
  struct stat st;
  return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

DWORD FileErrorFromErrno(int err, const std::string& hostPath) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return (hostPath.empty() || ParentExists(hostPath)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY: return ERROR_BUSY;
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    // An errno without a mapping still has to read as a failure, so it must not fall through to
    // ERROR_SUCCESS.
    default: return ERROR_ACCESS_DENIED;
  }
}

void SetLastErrorFromErrno(int err, const std::string& hostPath) {
  SetLastError(FileErrorFromErrno(err, hostPath));
}

FILETIME FileTimeFromTimespec(const timespec& ts) {
  // Ticks are 100 ns, so 1970-01-01 gives 11644473600 * 10000000 = 116444736000000000. Times
  // before 1601 come out negative and are clamped to 0.
  int64_t t = (static_cast<int64_t>(ts.tv_sec) + kEpochDiff) * 10000000LL + ts.tv_nsec / 100;
  if (t < 0) t = 0;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(t));
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(t) >> 32);
  return ft;
}

timespec TimespecFromFileTime(const FILETIME& ft) {
  uint64_t t = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  timespec ts;
  // The cast to signed comes before the subtraction: t = 0 must give -11644473600 seconds, which
  // unsigned arithmetic would wrap.
  ts.tv_sec = static_cast<time_t>(static_cast<int64_t>(t / 10000000ULL) - kEpochDiff);
  ts.tv_nsec = static_cast<long>((t % 10000000ULL) * 100);
  return ts;
}

DWORD AttributesOf(const std::string& host, const struct stat& st) {
  DWORD a = 0;
  bool dir = S_ISDIR(st.st_mode);
  if (dir) a |= FILE_ATTRIBUTE_DIRECTORY;
  char buf[32];
  // One byte is held back because getxattr adds no null and strtoul needs one.
  ssize_t n = getxattr(host.c_str(), kAttribXattr, buf, sizeof(buf) - 1);
  if (n > 0) {
    buf[n] = 0;
    a |= static_cast<DWORD>(strtoul(buf, nullptr, 10)) & kRemembered;
  } else if (!dir) {
    // Reached only when no stored value was read. A stored "0" has length 1 and takes the branch
    // above, so a cleared archive bit stays cleared.
    a |= FILE_ATTRIBUTE_ARCHIVE;
  }
  size_t slash = host.find_last_of('/');
  std::string_view name = slash == std::string::npos ? std::string_view(host) : std::string_view(host).substr(slash + 1);
  if (name.size() > 1 && name[0] == '.' && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  if (!dir && (st.st_mode & 0222) == 0) a |= FILE_ATTRIBUTE_READONLY;
  if (a == 0) a = FILE_ATTRIBUTE_NORMAL;
  return a;
}

bool StoreRememberedAttributes(const std::string& host, DWORD attributes) {
  char buf[32];
  int n = snprintf(buf, sizeof(buf), "%u", static_cast<unsigned>(attributes & kRemembered));
  return setxattr(host.c_str(), kAttribXattr, buf, static_cast<size_t>(n), 0) == 0;
}

FILETIME CreationTimeOf(const std::string& host, const struct stat& st) {
  struct statx stx;
  // statx can succeed without supplying a birth time, so the returned mask has to be checked too.
  if (statx(AT_FDCWD, host.c_str(), 0, STATX_BTIME, &stx) == 0 && (stx.stx_mask & STATX_BTIME)) {
    timespec ts;
    ts.tv_sec = stx.stx_btime.tv_sec;
    ts.tv_nsec = stx.stx_btime.tv_nsec;
    return FileTimeFromTimespec(ts);
  }
  return FileTimeFromTimespec(st.st_mtim);
}

DWORD CopyOutA(std::string_view s, DWORD cch, LPSTR buf) {
  // Strictly greater leaves room for the null: "abcde" with cch 6 is copied and returns 5, while
  // cch 5 leaves the buffer alone and returns 6.
  if (buf && cch > s.size()) {
    memcpy(buf, s.data(), s.size());
    buf[s.size()] = 0;
    return static_cast<DWORD>(s.size());
  }
  return static_cast<DWORD>(s.size() + 1);
}

DWORD CopyOutW(std::u16string_view s, DWORD cch, LPWSTR buf) {
  // cch and the result count WCHAR units, while memcpy needs bytes.
  if (buf && cch > s.size()) {
    memcpy(buf, s.data(), s.size() * sizeof(WCHAR));
    buf[s.size()] = 0;
    return static_cast<DWORD>(s.size());
  }
  return static_cast<DWORD>(s.size() + 1);
}

std::string NarrowArg(LPCWSTR s) { return s ? Utf16ToGbk(s) : std::string(); }

}  // namespace platform
