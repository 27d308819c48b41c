// A program's presence on a shared file (a database two desks use): each
// program holds, for as long as it runs, a shared lock on one byte of a
// small file beside it, "<file>.desks", and can ask whether anybody else
// holds one. The kernel lets a killed program's lock go with it, so a
// program that crashed is seen gone at once.
//
// The locks belong to the open file, not to the process: two presences in
// one process count as two, and a presence never counts itself. The file
// stays in place when the last holder goes.
//
// Paths here are Linux paths (UTF-8).
#pragma once

#include <string>

namespace platform {

class ProgramPresence {
 public:
  // Takes the presence on `path` (the shared file itself; the lock file is
  // made beside it). Held() is false when the lock file could not be made
  // or opened (a folder that cannot be written) or the lock was refused.
  explicit ProgramPresence(const std::string& path);
  ~ProgramPresence();
  ProgramPresence(const ProgramPresence&) = delete;
  ProgramPresence& operator=(const ProgramPresence&) = delete;

  bool Held() const { return held_; }
  // Whether another presence (of another program, or another one of this
  // program) is on the file now. A presence that is not held cannot tell,
  // and answers true: whoever asks must then leave alone what another
  // program might be doing.
  bool OthersPresent() const;

  // "<path>.desks", the file the presences lock.
  static std::string LockFileOf(const std::string& path);

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace platform
