#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/kernel/sync_objects.h"

namespace platform {
namespace {

// A directory of ours: not a symlink, owned by this user.
bool UsableDirectory(const std::string& dir) {
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

// Lock file names: safe bytes kept, others escaped; long names end in a hash.
std::string LockFileName(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "tams-mutex-";
  for (unsigned char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (out.size() > 200) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ULL;
    char tail[24];
    std::snprintf(tail, sizeof(tail), "-%016llx", static_cast<unsigned long long>(h));
    out = out.substr(0, 180) + tail;
  }
  return out;
}

}  // namespace

std::string LockFileDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && UsableDirectory(runtime)) return runtime;
  std::string dir = "/tmp/tams-" + std::to_string(getuid());
  mkdir(dir.c_str(), 0700);
  return UsableDirectory(dir) ? dir : std::string();
}

int AcquirePresenceLock(const std::string& name, bool openOnly, bool* heldElsewhere) {
  *heldElsewhere = false;
  std::string dir = LockFileDirectory();
  if (dir.empty()) return -1;
  // The guard serialises the probe below between processes: the probe takes
  // the lock exclusively for a moment, which must not look like a holder.
  int guard = open((dir + "/tams-mutex.guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (guard < 0) return -1;
  while (flock(guard, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(guard);
      return -1;
    }
  }
  std::string path = dir + "/" + LockFileName(name);
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (openOnly ? 0 : O_CREAT), 0600);
  if (fd >= 0) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Nobody else holds it.
      if (openOnly) {
        close(fd);
        fd = -1;
      } else {
        flock(fd, LOCK_SH);
      }
    } else {
      *heldElsewhere = true;
      while (flock(fd, LOCK_SH) != 0 && errno == EINTR) {
      }
    }
  }
  close(guard);
  return fd;
}

}  // namespace platform
