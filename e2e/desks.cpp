/*
 * Carries a scenario's steps from one desk's process to the other and the answers back. OtherDesk
 * spawns the child with one end of a socket pair, and RunAsOtherDesk picks that end up from the
 * environment, logs in and loops over incoming lines. The child first says "ready" or "failed";
 * after that every "step NAME ARG" gets one "done" or "failed" line, until "end" stops the loop.
 * Replies carry no step number, so each Begin needs its own End before the next one.
 */
#include "e2e/desks.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "e2e/pages.h"
#include "platform/kernel/tests/child_environment.h"

namespace e2e {

namespace {

// The other desk learns its end of the channel and the shared program
// folder from these.
constexpr const char* kLinkVariable = "TAMS_E2E_DESK_LINK";
constexpr const char* kFolderVariable = "TAMS_E2E_DESK_FOLDER";
// The longest the other desk waits for the first desk's next step: the
// first desk's own steps in between may be long.
constexpr int kIdleMs = 600000;

using Clock = std::chrono::steady_clock;

// Backslashes are doubled so that Unescape can tell a real line break from a backslash that
// happens to stand before an n: the latter crosses as two backslashes and n, and comes back
// unchanged.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash with nothing after it is kept as it is, so the read of the next character stays
    // inside the text.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    out += text[++i] == 'n' ? '\n' : text[i];
  }
  return out;
}

// "word rest": the first word, and the rest after its blank.
void SplitWord(const std::string& line, std::string* word, std::string* rest) {
  // Without a blank the whole line is the word and the rest is empty. "step show-queue 0 3" splits
  // into "step" and "show-queue 0 3", and a second split gives the name "show-queue" and the
  // argument "0 3".
  const size_t blank = line.find(' ');
  *word = line.substr(0, blank);
  *rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
}

}  // namespace

// ---- The channel ----

DeskLink::~DeskLink() {
  if (fd_ >= 0) close(fd_);
}

bool DeskLink::Send(const std::string& line) {
  const std::string out = Escape(line) + "\n";
  size_t sent = 0;
  while (sent < out.size()) {
    // MSG_NOSIGNAL makes a vanished peer an error return; a SIGPIPE would end the whole test
    // process. A partial write goes round again from `sent`.
    const ssize_t n = ::send(fd_, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool DeskLink::Receive(std::string* line, int timeoutMs) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Buffered text is looked at before the deadline, so a line that has already arrived is
    // delivered even with a time-out of 0. Bytes after the line break stay in pending_ for the
    // next call.
    const size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      *line = Unescape(pending_.substr(0, end));
      pending_.erase(0, end + 1);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    // Each poll lasts a second at most; a time-out or an interruption only leads back to the
    // deadline check above.
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    char buf[4096];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // the other end has gone
    pending_.append(buf, static_cast<size_t>(n));
  }
}

// ---- The first desk's side ----

OtherDesk::OtherDesk(const ProgramFolder& folder, const std::string& half) {
  int fds[2];
  // On failure link_ stays null and pid_ stays -1, which Ready, Begin and Finish test for.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
    ADD_FAILURE() << "no channel to the other desk: " << std::strerror(errno);
    return;
  }
  // The first desk's end stays out of every process started later.
  ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  link_ = new DeskLink(fds[0]);
  // The log lies in the folder's root, which ProgramFolder deletes when destroyed, so `folder`
  // must outlive Finish, which may read it.
  log_ = folder.Root() + "/other-desk.log";

  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::string filter = "--gtest_filter=" + half;
  std::string disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
  testchild::ChildEnvironment env;
  // This end has no close-on-exec flag, so it is open in the child under the same number.
  env.Set(kLinkVariable, std::to_string(fds[1]));
  env.Set(kFolderVariable, folder.Path());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Stderr is duplicated from the opened log, after stdout, so both share one file position and do
  // not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const int spawned = posix_spawn(&pid_, self.c_str(), &actions, nullptr, argv, env.Block());
  // The parent's copy of the child's end is closed next; while it was held, the child's death
  // would not show as end of stream in Receive.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // posix_spawn returns the error number itself, and pid_ is not to be relied on after a failure.
  if (spawned != 0) {
    pid_ = -1;
    ADD_FAILURE() << "the other desk did not start: " << std::strerror(spawned);
  }
}

// Finish sends "end" through link_, so the link is deleted after it. This can block for Finish's
// whole time-out.
OtherDesk::~OtherDesk() {
  if (!finished_) Finish();
  delete link_;
}

bool OtherDesk::Ready(std::string* why, int timeoutMs) {
  std::string line;
  if (!link_ || pid_ < 0) {
    *why = "the other desk did not start";
    return false;
  }
  if (!link_->Receive(&line, timeoutMs)) {
    *why = "the other desk did not log in in time";
    return false;
  }
  std::string word, rest;
  SplitWord(line, &word, &rest);
  *why = rest;
  return word == "ready";
}

bool OtherDesk::Begin(const std::string& step) { return link_ && pid_ >= 0 && link_->Send("step " + step); }

bool OtherDesk::End(std::string* answer, int timeoutMs) {
  std::string line, word, rest;
  if (!link_ || !link_->Receive(&line, timeoutMs)) {
    if (answer) *answer = "the other desk gave no answer";
    return false;
  }
  SplitWord(line, &word, &rest);
  if (answer) *answer = rest;
  return word == "done";
}

bool OtherDesk::Do(const std::string& step, std::string* answer, int timeoutMs) {
  if (!Begin(step)) {
    if (answer) *answer = "the other desk cannot be reached";
    return false;
  }
  return End(answer, timeoutMs);
}

void OtherDesk::Dismiss() {
  if (dismissed_ || !link_) return;
  // Marked before sending, so Finish after an earlier Dismiss does not send "end" again.
  dismissed_ = true;
  link_->Send("end");
}

bool OtherDesk::Finish(int timeoutMs) {
  if (finished_) return true;
  finished_ = true;
  if (pid_ < 0) return false;
  Dismiss();
  int status = 0;
  bool ended = false;
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // WNOHANG returns 0 while the child runs, so `ended` turns true only once it has been reaped.
  while (!(ended = ::waitpid(pid_, &status, WNOHANG) == pid_) && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!ended) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
  // A killed child counts as failed, since `ended` is still false whatever its status says.
  const bool well = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!well) {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    std::cerr << "---- the other desk " << (ended ? "failed" : "did not end in time and was killed")
              << "; its output: ----\n"
              << text.str() << "---- end of the other desk's output ----\n";
  }
  return well;
}

// ---- The other desk's side ----

void RunAsOtherDesk(const std::function<DeskSteps(MessageBoxes& boxes)>& makeSteps) {
  const char* linkFd = std::getenv(kLinkVariable);
  const char* shared = std::getenv(kFolderVariable);
  if (!linkFd || !shared) GTEST_SKIP() << "runs as the other desk of a scenario with two desks";
  DeskLink link(std::atoi(linkFd));
  // This constructor makes a fresh root for the desk's own folders; the destructor removes that
  // root and leaves the shared program folder alone.
  ProgramFolder folder(shared);
  MessageBoxes boxes;
  const DeskSteps steps = makeSteps(boxes);
  // RunProgram runs the script on a second thread and joins it before returning, so capturing
  // locals by reference holds.
  RunProgram(folder, [&] {
    if (!LogIn()) {
      link.Send("failed the other desk's login did not show its main window");
      return;
    }
    Settle();
    link.Send("ready");
    for (;;) {
      std::string line, word, rest;
      if (!link.Receive(&line, kIdleMs)) {
        ADD_FAILURE() << "the first desk went without ending the run";
        return;
      }
      SplitWord(line, &word, &rest);
      // Leaving the script lets RunProgram cancel open dialogs and close the main window.
      if (word == "end") return;
      std::string name, argument;
      SplitWord(rest, &name, &argument);
      auto step = steps.find(name);
      if (word != "step" || step == steps.end()) {
        // An unknown step is still answered, so the first desk's End returns at once with the
        // reason, and the loop goes on.
        link.Send("failed the other desk has no step " + rest);
        continue;
      }
      const std::string answer = step->second(argument);
      link.Send("done " + answer);
    }
  });
}

}  // namespace e2e
