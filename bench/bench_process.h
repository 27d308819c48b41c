// What the benchmarks that measure a cold start share: this program run
// again as a child process of its own, and a process's peak memory.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace benchproc {

// Runs this program again with the one argument `flag` and its standard
// output into `out`; false when it did not exit with 0.
inline bool RunSelfAsChild(const std::string& flag, std::string* out) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::string arg = flag;
  char self[] = "/proc/self/exe";
  char* argv[] = {self, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self, &actions, nullptr, argv, environ) != 0) abort();
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  out->clear();
  char buf[256];
  for (ssize_t n; (n = read(pipeEnds[0], buf, sizeof buf)) > 0;) out->append(buf, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The peak resident memory of this process's own memory in MB (the
// kernel's high-water mark; a spawned child's rusage would count the
// parent's memory it shared before its exec).
inline double OwnPeakRssMb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
  std::fclose(f);
  return kb / 1024.0;
}

}  // namespace benchproc
