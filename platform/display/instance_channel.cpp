/*
 * Carries window requests between processes over Unix sockets, one request line per connection. On
 * the serving side, StartInstanceChannel binds the socket and starts a thread in ListenLoop, which
 * checks the peer's user, reads the line, has Serve run the host's callback and writes the answer.
 * On the asking side, the calls build a line and Exchange connects, sends it and collects the
 * answer. One Channel object, guarded by its lock, holds the serving state; asking does not need
 * it. StopInstanceChannel wakes the thread through a pipe and joins it before closing the
 * descriptors.
 */
#include "platform/display/instance_channel.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/base/error.h"
#include "platform/kernel/sync.h"

namespace platform::display {
namespace {

// Message numbers of the safe set (fixed by the platform's ABI).
constexpr UINT kMsgNull = 0x0000;
constexpr UINT kMsgClose = 0x0010;
constexpr UINT kMsgSysCommand = 0x0112;
constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;
constexpr WPARAM kScMaximize = 0xF030;
constexpr WPARAM kScRestore = 0xF120;
constexpr DWORD kErrorAccessDenied = 5;
constexpr DWORD kErrorInvalidWindowHandle = 1400;
constexpr DWORD kErrorNotFound = 1168;

// A request or an answer line is short; anything longer is a bad peer.
constexpr size_t kMaxLine = 64 * 1024;
// Bounds one wait for the socket, not the whole exchange: each further chunk or line gets the full
// time again.
constexpr int kIoTimeoutMs = 3000;

// The descriptors are -1 while nothing listens. The listener gets its two descriptors as arguments
// and takes the lock only to copy the host.
struct Channel {
  std::mutex lock;
  InstanceHost host;
  int listenFd = -1;
  int wakePipe[2] = {-1, -1};
  std::thread thread;
  std::string path;
  bool running = false;
};

// Never deleted, so it outlives static destruction: a late StopInstanceChannel still finds it, and
// no joinable std::thread is destroyed at exit, which would terminate the process.
Channel& TheChannel() {
  static Channel* c = new Channel;
  return *c;
}

// lstat does not follow a symbolic link, so a link to a directory fails the test. Any permission
// bit for group or others also fails it: 0700 passes, while 0750 leaves 050 after the mask.
bool UsableDirectory(const std::string& dir) {
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool FillAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof(*addr));
  addr->sun_family = AF_UNIX;
  // The path must fit with its terminating zero, hence >= and the copy of size() + 1 bytes. An
  // empty path, which is how InstanceSocketPath reports a missing folder, ends here too.
  if (path.empty() || path.size() >= sizeof(addr->sun_path)) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Waits until fd is ready for `events` or the time is up.
bool WaitFd(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    int r = poll(&p, 1, timeoutMs);
    // A hang-up or error also counts as ready; the send or recv that follows reports it.
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) return false;
  }
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    if (!WaitFd(fd, POLLOUT, kIoTimeoutMs)) return false;
    // MSG_NOSIGNAL turns a peer that has closed into an EPIPE error; without it SIGPIPE could end
    // the whole program. A short send is normal, so the loop goes on from `done`.
    ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads one line (without its newline). False on time-out, EOF first or an
// overlong line.
bool ReadLine(int fd, std::string* buffer, std::string* line) {
  for (;;) {
    size_t nl = buffer->find('\n');
    if (nl != std::string::npos) {
      *line = buffer->substr(0, nl);
      // Bytes after the newline stay in the buffer, so a caller reading several lines must pass
      // the same buffer each time.
      buffer->erase(0, nl + 1);
      return true;
    }
    if (buffer->size() > kMaxLine) return false;
    if (!WaitFd(fd, POLLIN, kIoTimeoutMs)) return false;
    char chunk[4096];
    ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    if (n == 0) return false;
    buffer->append(chunk, static_cast<size_t>(n));
  }
}

// Accepts decimal digits only, with no sign or blanks, and leaves *out untouched on failure, so a
// caller can preset a default.
bool ParseU64(const std::string& s, uint64_t* out) {
  if (s.empty() || s.size() > 20) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    uint64_t next = v * 10 + static_cast<uint64_t>(c - '0');
    // Detects wrap-around: for 18446744073709551616 the last step wraps to 0, and 0 / 10 is not
    // the 1844674407370955161 held before.
    if (next / 10 != v) return false;
    v = next;
  }
  *out = v;
  return true;
}

bool ParseI64(const std::string& s, int64_t* out) {
  bool neg = !s.empty() && s[0] == '-';
  uint64_t mag;
  if (!ParseU64(neg ? s.substr(1) : s, &mag)) return false;
  if (neg) {
    // The negative side reaches one further: -9223372036854775808 has magnitude 2^63, which is
    // allowed here but refused without the minus sign.
    if (mag > static_cast<uint64_t>(INT64_MAX) + 1) return false;
    *out = static_cast<int64_t>(0 - mag);
  } else {
    if (mag > static_cast<uint64_t>(INT64_MAX)) return false;
    *out = static_cast<int64_t>(mag);
  }
  return true;
}

// Runs of spaces yield no empty words, so an empty field would vanish and shift the ones after it;
// HexEncode writes "-" for that reason.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  for (char c : line) {
    if (c == ' ') {
      if (!cur.empty()) words.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) words.push_back(cur);
  return words;
}

std::string ErrorLine(DWORD code) { return "ERR " + std::to_string(code) + "\n"; }

// Serves one request line with the host's callbacks.
std::string Serve(const InstanceHost& host, const std::string& line) {
  std::vector<std::string> w = SplitWords(line);
  if (w.empty()) return ErrorLine(87);
  const std::string& verb = w[0];
  if (verb == "ENUM" && w.size() == 1) {
    if (!host.enumerate) return ErrorLine(kErrorNotFound);
    std::vector<RemoteWindow> list = host.enumerate();
    std::string out = "OK " + std::to_string(list.size()) + "\n";
    for (const RemoteWindow& r : list) {
      // The class and title go as hex because they may contain spaces or newlines, which would
      // break the line format. A visible window 66 of class "Abc" without a title gives "66 1
      // 416263 -".
      out += std::to_string(r.hwnd) + ' ' + (r.visible ? '1' : '0') + ' ' + HexEncode(r.className) + ' ' +
             HexEncode(r.title) + "\n";
    }
    return out;
  }
  uint64_t hwnd = 0;
  // Every verb from here on names its window in the second word, so the handle is checked once for
  // all of them; 0 is no window.
  if (w.size() < 2 || !ParseU64(w[1], &hwnd) || hwnd == 0) return ErrorLine(kErrorInvalidWindowHandle);
  if (verb == "POST" && w.size() == 6) {
    uint64_t msg, wp;
    int64_t lp;
    // The message number is bounded before it is narrowed to UINT, so a large value cannot wrap
    // into an accepted one.
    if (!ParseU64(w[2], &msg) || msg > 0xFFFF || !ParseU64(w[3], &wp) || !ParseI64(w[4], &lp)) {
      return ErrorLine(87);
    }
    UINT local = static_cast<UINT>(msg);
    if (w[5] != "-") {
      // A registered message crosses by its name; its number here is ours.
      std::string name;
      if (!HexDecode(w[5], &name) || name.empty() || !host.registerMessage) return ErrorLine(87);
      local = host.registerMessage(name);
      // Whatever the host returns for the name must lie in the registered range; this also turns a
      // 0 for a failed registration into a refusal.
      if (local < kFirstRegistered) return ErrorLine(kErrorAccessDenied);
    } else if (local >= kFirstRegistered) {
      return ErrorLine(kErrorAccessDenied);
    }
    // Checked here as well as in RemotePostMessage, because the line decides what is posted,
    // whoever wrote it.
    if (!IsSafeRemoteMessage(local, static_cast<WPARAM>(wp))) return ErrorLine(kErrorAccessDenied);
    if (!host.post || !host.post(hwnd, local, static_cast<WPARAM>(wp), static_cast<LPARAM>(lp))) {
      return ErrorLine(kErrorInvalidWindowHandle);
    }
    return "OK\n";
  }
  if (verb == "SHOW" && w.size() == 3) {
    int64_t cmd;
    if (!ParseI64(w[2], &cmd) || cmd < 0 || cmd > 11) return ErrorLine(87);
    if (!host.show || !host.show(hwnd, static_cast<int>(cmd))) return ErrorLine(kErrorInvalidWindowHandle);
    return "OK\n";
  }
  if (verb == "FG" && w.size() == 2) {
    if (!host.setForeground || !host.setForeground(hwnd)) return ErrorLine(kErrorInvalidWindowHandle);
    return "OK\n";
  }
  if (verb == "ACT" && w.size() == 2) {
    if (!host.setActive || !host.setActive(hwnd)) return ErrorLine(kErrorInvalidWindowHandle);
    return "OK\n";
  }
  return ErrorLine(87);
}

// Only processes of this user may talk to us (the folder's mode says so too;
// this also covers a socket reached through a shared runtime folder).
bool PeerIsSameUser(int fd) {
  ucred cred;
  socklen_t len = sizeof(cred);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == getuid();
}

// Serves one connection at a time, so a slow peer delays the next one. The wake pipe is looked at
// first: once StopInstanceChannel has written to it, no further connection is accepted.
void ListenLoop(Channel* c, int listenFd, int wakeFd) {
  for (;;) {
    pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    int r = poll(fds, 2, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    if (PeerIsSameUser(fd)) {
      std::string buffer, line;
      if (ReadLine(fd, &buffer, &line)) {
        InstanceHost host;
        {
          // The host is copied so that its callbacks run without the lock; a callback may then
          // call InstanceChannelRunning without deadlock.
          std::lock_guard<std::mutex> g(c->lock);
          host = c->host;
        }
        WriteAll(fd, Serve(host, line));
      }
    }
    close(fd);
  }
}

// Sends one request to instance `pid` and returns the answer's lines (the
// status line first). An instance that is gone has its socket removed.
bool Exchange(int pid, const std::string& request, std::vector<std::string>* lines) {
  lines->clear();
  std::string path = InstanceSocketPath(pid);
  sockaddr_un addr;
  if (!FillAddress(path, &addr)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    // A refused connection means the socket file is there but nobody listens on it. Other errors
    // leave the file alone.
    if (errno == ECONNREFUSED) unlink(path.c_str());
    close(fd);
    return false;
  }
  bool ok = WriteAll(fd, request + "\n");
  std::string buffer, line;
  if (ok && ReadLine(fd, &buffer, &line)) {
    lines->push_back(line);
    std::vector<std::string> words = SplitWords(line);
    uint64_t count = 0;
    // Only an ENUM answer has a count: "OK 2" is followed by two more lines, a plain "OK" by none.
    // An answer cut short makes the whole exchange fail.
    if (words.size() == 2 && words[0] == "OK" && ParseU64(words[1], &count)) {
      for (uint64_t i = 0; i < count && ok; ++i) {
        ok = ReadLine(fd, &buffer, &line);
        if (ok) lines->push_back(line);
      }
    }
  } else {
    ok = false;
  }
  close(fd);
  return ok;
}

bool SimpleRequest(int pid, const std::string& request) {
  std::vector<std::string> lines;
  if (!Exchange(pid, request, &lines)) {
    SetLastError(kErrorInvalidWindowHandle);
    return false;
  }
  // A successful Exchange has stored at least the status line, so lines[0] exists.
  std::vector<std::string> w = SplitWords(lines[0]);
  if (!w.empty() && w[0] == "OK") return true;
  // "ERR 5" sets the last error to 5; an answer without a readable number keeps this default.
  uint64_t code = kErrorInvalidWindowHandle;
  if (w.size() == 2) ParseU64(w[1], &code);
  SetLastError(static_cast<DWORD>(code));
  return false;
}

}  // namespace

std::string HexEncode(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  if (bytes.empty()) return "-";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

// A failure at a bad digit leaves the bytes decoded so far in *out, so use the result only when
// true is returned.
bool HexDecode(const std::string& hex, std::string* out) {
  out->clear();
  if (hex == "-") return true;
  if (hex.size() % 2) return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    *out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

bool IsSafeRemoteMessage(UINT msg, WPARAM wParam) {
  if (msg == kMsgNull || msg == kMsgClose) return true;
  if (msg == kMsgSysCommand) {
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam internally, so they are masked off
    // before comparing: 0xF122 counts as 0xF120.
    WPARAM cmd = wParam & 0xFFF0;
    return cmd == kScRestore || cmd == kScMaximize;
  }
  return msg >= kFirstRegistered && msg <= kLastRegistered;
}

std::string InstanceDirectory() {
  std::string base = platform::LockFileDirectory();
  if (base.empty()) return std::string();
  std::string dir = base + "/tams-instances";
  // The result is ignored because the folder usually exists already; UsableDirectory then decides,
  // whether it was made now or found.
  mkdir(dir.c_str(), 0700);
  return UsableDirectory(dir) ? dir : std::string();
}

std::string InstanceSocketPath(int pid) {
  std::string dir = InstanceDirectory();
  if (dir.empty()) return std::string();
  return dir + "/" + std::to_string(pid) + ".sock";
}

std::vector<int> OtherInstances() {
  std::vector<int> pids;
  std::string dir = InstanceDirectory();
  if (dir.empty()) return pids;
  DIR* d = opendir(dir.c_str());
  if (!d) return pids;
  int self = static_cast<int>(getpid());
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".sock") != 0) continue;
    uint64_t pid;
    // The upper bound keeps the cast to int from changing the value, and 0 is refused because kill
    // would take it for the caller's own process group.
    if (!ParseU64(name.substr(0, name.size() - 5), &pid) || pid == 0 || pid > INT32_MAX) continue;
    if (static_cast<int>(pid) == self) continue;
    // Signal 0 only tests whether the process exists. Just ESRCH proves it gone; EPERM means it
    // runs under another user, so its socket stays.
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      unlink((dir + "/" + name).c_str());
      continue;
    }
    pids.push_back(static_cast<int>(pid));
  }
  closedir(d);
  std::sort(pids.begin(), pids.end());
  return pids;
}

bool StartInstanceChannel(const InstanceHost& host, std::string* error) {
  Channel& c = TheChannel();
  std::lock_guard<std::mutex> g(c.lock);
  // Set before the running check, so a second call replaces the callbacks of a channel that is
  // already listening.
  c.host = host;
  if (c.running) return true;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::string path = InstanceSocketPath(static_cast<int>(getpid()));
  sockaddr_un addr;
  if (!FillAddress(path, &addr)) return fail("no folder for the instance socket");
  OtherInstances();  // sweeps the sockets of processes that are gone
  // bind fails on a path that exists, even when no process listens there any more.
  unlink(path.c_str());  // ours from an earlier process with the same pid
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail(std::string("socket: ") + std::strerror(errno));
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, 8) != 0) {
    std::string why = std::string("cannot listen on ") + path + ": " + std::strerror(errno);
    close(fd);
    return fail(why);
  }
  chmod(path.c_str(), 0600);
  if (pipe2(c.wakePipe, O_CLOEXEC) != 0) {
    close(fd);
    unlink(path.c_str());
    return fail(std::string("pipe: ") + std::strerror(errno));
  }
  c.listenFd = fd;
  c.path = path;
  c.running = true;
  // Started last, when the descriptors and the path are in place for StopInstanceChannel to clean
  // up.
  c.thread = std::thread(ListenLoop, &c, fd, c.wakePipe[0]);
  return true;
}

void StopInstanceChannel() {
  Channel& c = TheChannel();
  std::thread t;
  {
    std::lock_guard<std::mutex> g(c.lock);
    if (!c.running) return;
    c.running = false;
    char one = 1;
    [[maybe_unused]] ssize_t n = write(c.wakePipe[1], &one, 1);
    // The thread is moved out so that it can be joined without the lock: the listener may need the
    // lock to finish its current request, and holding it here would deadlock.
    t = std::move(c.thread);
  }
  if (t.joinable()) t.join();
  std::lock_guard<std::mutex> g(c.lock);
  // Closed only after the join; earlier, the listener could poll a descriptor number that had been
  // reused for something else.
  close(c.listenFd);
  close(c.wakePipe[0]);
  close(c.wakePipe[1]);
  c.listenFd = c.wakePipe[0] = c.wakePipe[1] = -1;
  unlink(c.path.c_str());
  c.path.clear();
}

bool InstanceChannelRunning() {
  Channel& c = TheChannel();
  std::lock_guard<std::mutex> g(c.lock);
  // Turns false as soon as a stop begins, while the listener may still be finishing a request.
  return c.running;
}

bool QueryRemoteWindows(int pid, std::vector<RemoteWindow>* out) {
  out->clear();
  std::vector<std::string> lines;
  if (!Exchange(pid, "ENUM", &lines)) return false;
  if (SplitWords(lines[0]).at(0) != "OK") return false;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> w = SplitWords(lines[i]);
    RemoteWindow r;
    if (w.size() != 4 || !ParseU64(w[0], &r.hwnd) || !HexDecode(w[2], &r.className) ||
        !HexDecode(w[3], &r.title)) {
      return false;
    }
    r.visible = w[1] == "1";
    out->push_back(std::move(r));
  }
  return true;
}

bool RemotePostMessage(int pid, uint64_t hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                       const std::string& registeredName) {
  // Refused before anything is sent, with the same error the other side would give.
  if (!IsSafeRemoteMessage(msg, wParam)) {
    SetLastError(kErrorAccessDenied);
    return false;
  }
  // WM_CLOSE for window 66 becomes "POST 66 16 0 0 -". lParam is written signed and read back with
  // ParseI64, so -1 crosses as "-1".
  std::string request = "POST " + std::to_string(hwnd) + ' ' + std::to_string(msg) + ' ' +
                        std::to_string(static_cast<uint64_t>(wParam)) + ' ' +
                        std::to_string(static_cast<int64_t>(lParam)) + ' ' +
                        (registeredName.empty() ? std::string("-") : HexEncode(registeredName));
  return SimpleRequest(pid, request);
}

bool RemoteShowWindow(int pid, uint64_t hwnd, int showCmd) {
  return SimpleRequest(pid, "SHOW " + std::to_string(hwnd) + ' ' + std::to_string(showCmd));
}

bool RemoteSetForeground(int pid, uint64_t hwnd) { return SimpleRequest(pid, "FG " + std::to_string(hwnd)); }

bool RemoteSetActive(int pid, uint64_t hwnd) { return SimpleRequest(pid, "ACT " + std::to_string(hwnd)); }

}  // namespace platform::display
