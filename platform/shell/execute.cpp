// Opening documents, folders and addresses: handed to the desktop's opener
// (xdg-open), which is started detached so the program never waits on it.
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/paths.h"
#include "platform/shell/shellapi.h"

// Passed to posix_spawn unchanged, so the opener inherits the program's environment.
extern char** environ;

namespace platform::shell {
namespace {

// The lock guards path, which SetDesktopOpener may change while another thread is opening
// something.
struct OpenerState {
  std::mutex lock;
  std::string path;  // empty: xdg-open from the search path
};

// Allocated once and never freed, so it stays usable while static objects are destroyed at exit.
OpenerState& Opener() {
  static OpenerState* s = new OpenerState;
  return *s;
}

// The regular-file test is needed because a directory can also pass the X_OK check.
bool IsExecutableFile(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
}

// Returns the first executable match, or an empty string. An empty entry means the current
// directory: "/a::/b" tries "/a/name", "./name" and "/b/name". The loop runs while i <= size so
// that a trailing colon still yields its empty entry.
std::string FindInSearchPath(const char* name) {
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t i = 0;
  while (i <= dirs.size()) {
    size_t j = dirs.find(':', i);
    if (j == std::string::npos) j = dirs.size();
    std::string candidate = (j > i ? dirs.substr(i, j - i) : std::string(".")) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    i = j + 1;
  }
  return {};
}

// Copies the path under the lock and touches the file system after releasing it. A chosen opener
// that is not executable gives an empty result; there is no fallback to xdg-open.
std::string CurrentOpener() {
  std::string chosen;
  {
    std::lock_guard<std::mutex> g(Opener().lock);
    chosen = Opener().path;
  }
  if (chosen.empty()) return FindInSearchPath("xdg-open");
  return IsExecutableFile(chosen) ? chosen : std::string();
}

// "http:", "mailto:", "file:" and the like: a scheme of two letters or more,
// so "C:\..." stays a path. "www." addresses are taken as web addresses.
bool IsAddress(const std::string& s, std::string* address) {
  size_t colon = s.find(':');
  if (colon != std::string::npos && colon >= 2) {
    bool scheme = true;
    for (size_t i = 0; i < colon; ++i) {
      char c = s[i];
      // Digits, '+', '-' and '.' count only after the first character. A separator or space before
      // the colon rules the scheme out.
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' ||
                                                                          c == '-' || c == '.'))))
        scheme = false;
    }
    if (scheme) {
      *address = platform::GbkToUtf8(s);
      return true;
    }
  }
  if (s.size() > 4 && (s.compare(0, 4, "www.") == 0 || s.compare(0, 4, "WWW.") == 0)) {
    *address = "http://" + platform::GbkToUtf8(s);
    return true;
  }
  return false;
}

// A drive letter counts as not relative even without a separator, so "C:a.txt" is never joined to
// the caller's directory.
bool IsRelative(const std::string& p) {
  if (p.empty()) return true;
  if (p[0] == '\\' || p[0] == '/') return false;
  return !(p.size() >= 2 && p[1] == ':');
}

// The argument goes to the opener as one argv element with no shell between, so spaces and quotes
// need no escaping. Input and output go to /dev/null, while the error stream is inherited.
bool Spawn(const std::string& program, const std::string& arg) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own session, so closing the program's terminal leaves it running.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  // argv takes pointers to writable characters, hence the copies.
  std::string prog = program, a = arg;
  char* argv[] = {prog.data(), a.data(), nullptr};
  pid_t pid;
  // posix_spawn returns its error number directly instead of setting errno.
  int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return false;
  // Reaped in the background: the program does not wait for the opener.
  std::thread([pid] {
    int status;
    // Tries again when a signal interrupts the wait; without a completed wait the finished opener
    // would stay a zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

// The handle is only a number in disguise: values above 32 mean success, the rest are error codes.
HINSTANCE Result(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

bool VerbIs(LPCSTR verb, const char* name) { return strcasecmp(verb, name) == 0; }

}  // namespace

// Read again at each ShellExecuteA call, so a change applies from the next one; an empty string
// brings back the search for xdg-open.
void SetDesktopOpener(const std::string& hostPath) {
  std::lock_guard<std::mutex> g(Opener().lock);
  Opener().path = hostPath;
}

}  // namespace platform::shell

// Turns the file into an address or an existing host path, then hands it to the opener. Parameters
// and the show command are ignored. Each failure sets the last error as well as returning a code.
HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR, LPCSTR lpDirectory, INT) {
  using namespace platform::shell;
  if (!lpFile || !*lpFile) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return Result(SE_ERR_FNF);
  }
  LPCSTR verb = lpOperation && *lpOperation ? lpOperation : "open";
  if (!VerbIs(verb, "open") && !VerbIs(verb, "explore")) {
    SetLastError(ERROR_NO_ASSOCIATION);
    return Result(SE_ERR_NOASSOC);
  }
  std::string file = lpFile, target;
  // Addresses skip both the directory and the existence check, since they need not name anything
  // on disk.
  if (!IsAddress(file, &target)) {
    if (IsRelative(file) && lpDirectory && *lpDirectory) {
      std::string dir = lpDirectory;
      if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
      file = dir + file;
    }
    target = platform::HostPath(file.c_str());
    struct stat st;
    // stat accepts folders as well as files, which "explore" relies on.
    if (target.empty() || stat(target.c_str(), &st) != 0) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return Result(SE_ERR_FNF);
    }
  }
  std::string opener = CurrentOpener();
  // A missing opener and one that could not be started give the same answer.
  if (opener.empty() || !Spawn(opener, target)) {
    SetLastError(ERROR_NO_ASSOCIATION);
    return Result(SE_ERR_NOASSOC);
  }
  // Any value above 32 would do. It says the opener was started, not that it managed to open the
  // target.
  return Result(42);
}

HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                        INT nShowCmd) {
  // Null becomes an empty string here, so the call below tests the original pointers to pass null
  // on as null. The converted strings are locals that outlive that call.
  auto narrow = [](LPCWSTR s) { return s ? platform::Utf16ToGbk(s) : std::string(); };
  std::string op = narrow(lpOperation), file = narrow(lpFile), params = narrow(lpParameters),
              dir = narrow(lpDirectory);
  return ShellExecuteA(hwnd, lpOperation ? op.c_str() : nullptr, lpFile ? file.c_str() : nullptr,
                       lpParameters ? params.c_str() : nullptr, lpDirectory ? dir.c_str() : nullptr, nShowCmd);
}

BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hProcess = nullptr;  // the opener is not a process the caller can wait on
  HINSTANCE r = ShellExecuteA(info->hwnd, info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory,
                              info->nShow);
  info->hInstApp = r;
  // 42 gives TRUE; SE_ERR_FNF (2) and SE_ERR_NOASSOC (31) give FALSE, with the last error already
  // set by ShellExecuteA.
  return reinterpret_cast<INT_PTR>(r) > 32 ? TRUE : FALSE;
}

PLATFORM_EXPORT("SHELL32.dll", "ShellExecuteA", &ShellExecuteA);
PLATFORM_EXPORT("SHELL32.dll", "ShellExecuteW", &ShellExecuteW);
PLATFORM_EXPORT("SHELL32.dll", "ShellExecuteExA", &ShellExecuteExA);
