// Tests of what the stores promise under kills, full disks and a second
// process.
//
// Child: a forked copy of the test program runs a body and talks to the
// parent in lines through two pipes; the parent can kill it with SIGKILL at
// any moment. RunKillTrials repeats that for a writer: each trial lets a
// child acknowledge a random number of writes, kills it a random instant
// later (mid-write, as often as not), and hands every line the child said
// before it died to a check of the store. A child never returns into the
// test framework: it ends with _exit and uses no assertions (it reports,
// the parent judges).
//
// FileSizeLimit: a full disk through the file-size limit.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace storetest {

// Both ends' side of a line pipe.
class LinePipe {
 public:
  LinePipe() = default;
  LinePipe(int readFd, int writeFd) : in_(readFd), out_(writeFd) {}

  // Sends one line.
  void Say(const std::string& line) const {
    std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = write(out_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  // The next line; false when the other end has gone.
  bool Hear(std::string* line) {
    line->clear();
    for (;;) {
      size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        *line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return true;
      }
      char chunk[256];
      ssize_t n = read(in_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }
  void CloseAll() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    in_ = out_ = -1;
  }

 private:
  int in_ = -1, out_ = -1;
  std::string buffer_;
};

class Child {
 public:
  // Starts `body(LinePipe& parent)`, whose result is the child's exit code.
  template <class Body>
  explicit Child(Body body) {
    int up[2], down[2];
    if (pipe2(up, O_CLOEXEC) != 0 || pipe2(down, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(up[0]);
      close(down[1]);
      LinePipe parent(down[0], up[1]);
      _exit(body(parent));
    }
    close(up[1]);
    close(down[0]);
    pipe_ = LinePipe(up[0], down[1]);
    if (pid_ < 0) ADD_FAILURE() << "fork failed";
  }
  ~Child() {
    Kill();
    pipe_.CloseAll();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  void Tell(const std::string& line) const { pipe_.Say(line); }
  bool Hear(std::string* line) { return pipe_.Hear(line); }
  // Hears lines until `expected`; false when the child ended first.
  bool HearUntil(const std::string& expected) {
    std::string line;
    while (Hear(&line))
      if (line == expected) return true;
    return false;
  }

  // Kills the child with SIGKILL (when it still runs) and reaps it.
  void Kill() {
    if (pid_ <= 0 || reaped_) return;
    kill(pid_, SIGKILL);
    Wait();
  }
  // Waits for the child's end: its exit code, or -1 when a signal ended it.
  int Wait() {
    if (pid_ <= 0) return -1;
    if (!reaped_) {
      while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
      }
      reaped_ = true;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  LinePipe pipe_;
};

// A process number that no process has: a child's that has ended.
inline pid_t DeadPid() {
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  int status = 0;
  waitpid(pid, &status, 0);
  return pid;
}

// Sleeps a random instant of at most `maxMicros`.
inline void RandomPause(std::mt19937& random, int maxMicros) {
  long micros = std::uniform_int_distribution<long>(0, maxMicros)(random);
  timespec ts{micros / 1000000, micros % 1000000 * 1000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// `trials` times: starts `writer(LinePipe&)`, which says one line per write
// it has acknowledged (a write whose call reported success), hears a
// random number of them up to `maxAcks`, pauses a random instant of up to
// `maxPauseMicros`, kills the child, and calls `check(acked)` with every
// line the child said before it died. The check runs between trials, so it
// sees the store as a kill left it.
template <class Writer, class Check>
void RunKillTrials(int trials, int maxAcks, int maxPauseMicros, Writer writer, Check check) {
  unsigned seed = std::random_device{}();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    std::vector<std::string> acked;
    {
      Child child(writer);
      int wanted = std::uniform_int_distribution<int>(0, maxAcks)(random);
      std::string line;
      while (static_cast<int>(acked.size()) < wanted && child.Hear(&line)) acked.push_back(line);
      RandomPause(random, maxPauseMicros);
      child.Kill();
      // What it said before it died is still in the pipe.
      while (child.Hear(&line)) acked.push_back(line);
    }
    check(acked);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// A full disk, as far as this process can tell: files cannot grow beyond
// `bytes` while it lives (writes beyond fail with EFBIG instead of raising
// SIGXFSZ). Active() is false where the limit cannot be set; the test then
// skips.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &old_) != 0) return;
    rlimit now = old_;
    now.rlim_cur = bytes;
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    active_ = setrlimit(RLIMIT_FSIZE, &now) == 0;
  }
  ~FileSizeLimit() {
    if (active_) setrlimit(RLIMIT_FSIZE, &old_);
    if (oldHandler_ != SIG_ERR) signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool Active() const { return active_; }

 private:
  rlimit old_{};
  bool active_ = false;
  sighandler_t oldHandler_ = SIG_ERR;
};

}  // namespace storetest
