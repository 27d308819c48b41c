// Presences on a shared file: open-file-description locks on the first
// byte of "<file>.desks", shared by every holder.
#include "platform/kernel/program_presence.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

struct flock OneByte(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  lock.l_pid = 0;  // open-file-description locks ask for 0
  return lock;
}

int LockCall(int fd, int command, struct flock* lock) {
  int r;
  while ((r = fcntl(fd, command, lock)) != 0 && errno == EINTR) {
  }
  return r;
}

}  // namespace

std::string ProgramPresence::LockFileOf(const std::string& path) {
  // One lock file for every spelling of the path (links, "..").
  char resolved[PATH_MAX];
  const std::string file = realpath(path.c_str(), resolved) ? std::string(resolved) : path;
  return file + ".desks";
}

ProgramPresence::ProgramPresence(const std::string& path) {
  const std::string lockFile = LockFileOf(path);
  // Another user's desk may have made the file; reading is all a shared
  // lock needs.
  fd_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0 && errno == EACCES) fd_ = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return;
  struct flock shared = OneByte(F_RDLCK);
  held_ = LockCall(fd_, F_OFD_SETLK, &shared) == 0;
}

ProgramPresence::~ProgramPresence() {
  if (fd_ >= 0) close(fd_);  // the lock goes with the open file
}

bool ProgramPresence::OthersPresent() const {
  if (!held_) return true;
  // Would a write lock on the byte be granted? Not while any other holder
  // keeps its shared lock; this presence's own lock does not count.
  struct flock probe = OneByte(F_WRLCK);
  if (LockCall(fd_, F_OFD_GETLK, &probe) != 0) return true;
  return probe.l_type != F_UNLCK;
}

}  // namespace platform
