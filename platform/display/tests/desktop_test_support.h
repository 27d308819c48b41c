// What the desktop tests need of their run: a display. ctest runs them on a
// virtual X server of their own (scripts/with-display); where it could not
// start one, TAMS_NO_DISPLAY says why and they skip, saying so. With a
// display given, one that does not open is a failure, not a skip.
//
// And the program with the desktop window: the test binary started again
// as one of its own child cases, told what to do on its standard input and
// answering in lines on its standard output.
#pragma once

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "platform/display/display.h"
#include "platform/kernel/tests/child_environment.h"

namespace platform::display {

// Why this run has no X display, "" where it has one.
inline std::string WhyNoDisplay() {
  if (const char* display = std::getenv("DISPLAY"); display && *display) return "";
  const char* why = std::getenv("TAMS_NO_DISPLAY");
  return why && *why ? why : "DISPLAY is not set (ctest runs these tests on a virtual X server of their own)";
}

// In the child program: starts its desktop window (`title` and the size
// where given), without taskbar or instance channel. Where it does not
// open, the child says "nodisplay" to the test and false is returned.
inline bool StartChildDesktop(const char* title, int width, int height, std::string* error) {
  DisplayOptions o;
  if (title) o.title = title;
  if (width > 0 && height > 0) {
    o.width = width;
    o.height = height;
  }
  o.taskbar = false;
  o.instanceChannel = false;
  if (Start(o, error)) return true;
  std::printf("nodisplay\n");
  std::fflush(stdout);
  return false;
}

// The program: this binary run as the case `childTest`, with `variable` set
// (its child cases skip without it) and a display, not headless. The
// desktop's libraries keep some allocations to the end, which are not the
// program's leaks. Killed when the object goes, unless waited for.
class DesktopChild {
 public:
  // `ours` tells the child's own lines from the test framework's;
  // `meanwhile`, when given, runs while a line is awaited.
  explicit DesktopChild(std::function<bool(const std::string&)> ours, int waitMs = 10000,
                        std::function<void()> meanwhile = nullptr)
      : ours_(std::move(ours)), meanwhile_(std::move(meanwhile)), waitMs_(waitMs) {}
  ~DesktopChild() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  DesktopChild(const DesktopChild&) = delete;
  DesktopChild& operator=(const DesktopChild&) = delete;

  bool Spawn(const char* variable, const char* childTest) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&fa, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&fa, toChild[1]);
    posix_spawn_file_actions_addclose(&fa, fromChild[0]);
    testchild::ChildEnvironment env;
    env.Remove("TAMS_HEADLESS");
    const std::string asan = env.Get("ASAN_OPTIONS");
    env.Set("ASAN_OPTIONS", asan.empty() ? "detect_leaks=0" : asan + ":detect_leaks=0");
    env.Set(variable, "1");
    char exe[] = "/proc/self/exe";
    std::string filter = std::string("--gtest_filter=") + childTest;
    char* argv[] = {exe, filter.data(), nullptr};
    int rc = posix_spawn(&pid_, exe, &fa, nullptr, argv, env.Block());
    posix_spawn_file_actions_destroy(&fa);
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    return rc == 0;
  }
  void Say(const std::string& line) { (void)!write(in_, line.data(), line.size()); }
  // The next line of the child's own, "" when none came in time.
  std::string Line() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs_);
    while (std::chrono::steady_clock::now() < until) {
      size_t nl;
      while ((nl = buffer_.find('\n')) != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        if (ours_(line)) return line;
      }
      if (meanwhile_) meanwhile_();
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, meanwhile_ ? 20 : 50) <= 0) continue;
      char chunk[512];
      ssize_t n = read(out_, chunk, sizeof(chunk));
      if (n <= 0) return "";
      buffer_.append(chunk, static_cast<size_t>(n));
    }
    return "";
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::function<bool(const std::string&)> ours_;
  std::function<void()> meanwhile_;
  int waitMs_;
  pid_t pid_ = 0;
  int in_ = -1, out_ = -1;
  std::string buffer_;
};

}  // namespace platform::display
