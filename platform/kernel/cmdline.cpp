/*
 * Builds the program's argument arrays and command line once, in GBK and UTF-16, from the host's
 * UTF-8 arguments, and gives access to the process environment. The argument globals are filled by
 * an early constructor and point into an object that also backs the command-line getters.
 * Environment functions convert names and values between GBK and the UTF-8 held by the host, and
 * one mutex serialises their access to it. The wide versions convert to GBK, share the narrow
 * logic and convert the result back.
 */
#include "platform/kernel/cmdline.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/kernel/fileapi_internal.h"
#include "platform/kernel/paths.h"

extern char** environ;

int __argc = 0;
char** __argv = nullptr;
WCHAR** __wargv = nullptr;

namespace platform {
namespace {

struct CommandLine {
  std::vector<std::string> args;  // GBK, args[0] the program in Windows form
  std::vector<std::u16string> wargs;
  std::vector<char*> argv;
  std::vector<WCHAR*> wargv;
  std::string line;
  std::u16string wline;
};

// The kernel ends each argument with a null byte, so an empty argument appears as two nulls in a
// row and is kept: "p\0\0x\0" gives "p", "" and "x". If the file cannot be opened the list is
// empty, and the command line then holds the program alone.
std::vector<std::string> ReadProcArgs() {
  std::vector<std::string> out;
  int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  std::string data;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof(buf))) > 0) data.append(buf, static_cast<size_t>(n));
  close(fd);
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\0', start);
    if (end == std::string::npos) end = data.size();
    out.push_back(data.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

CommandLine& TheCommandLine() {
  // Never destroyed: __argv points into it for the whole run.
  static CommandLine* c = [] {
    auto* cl = new CommandLine;
    std::vector<std::string> host = ReadProcArgs();
    cl->args.push_back(ProgramWindowsPath());
    // Starts at 1 because the host's own program name is replaced by the Windows path pushed
    // above.
    for (size_t i = 1; i < host.size(); ++i) cl->args.push_back(Utf8ToGbk(host[i]));
    cl->line = "\"" + cl->args[0] + "\"";
    for (size_t i = 1; i < cl->args.size(); ++i) cl->line += " " + QuoteArgument(cl->args[i]);
    cl->wline = GbkToUtf16(cl->line);
    for (auto& a : cl->args) cl->wargs.push_back(GbkToUtf16(a));
    // Pointers are taken only once the string vectors are complete, since a growing vector moves
    // its strings and would leave argv and wargv dangling. The closing null follows the platform's
    // argv convention and is not counted in __argc.
    for (auto& a : cl->args) cl->argv.push_back(a.data());
    cl->argv.push_back(nullptr);
    for (auto& a : cl->wargs) cl->wargv.push_back(a.data());
    cl->wargv.push_back(nullptr);
    return cl;
  }();
  return *c;
}

// Runs before the ordinary static initialisers of the program.
__attribute__((constructor(101))) void FillArguments() {
  CommandLine& c = TheCommandLine();
  __argc = static_cast<int>(c.args.size());
  __argv = c.argv.data();
  __wargv = c.wargv.data();
}

// Not recursive. Lookup expects the caller to hold it, while GetVar and SetVar take it themselves,
// so neither may be called with it held.
std::mutex& EnvLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}

// The value of a variable, its name compared without regard to case as on
// the platform; UTF-8 as the environment holds it.
bool Lookup(const std::string& nameUtf8, std::string* value) {
  if (nameUtf8.empty() || nameUtf8.find('=') != std::string::npos) return false;
  // An exact match wins over a variable that differs only in case.
  if (const char* v = getenv(nameUtf8.c_str())) {
    *value = v;
    return true;
  }
  for (char** e = environ; e && *e; ++e) {
    const char* eq = strchr(*e, '=');
    // Comparing the whole name length first keeps PATH from matching PATHEXT.
    if (!eq || static_cast<size_t>(eq - *e) != nameUtf8.size()) continue;
    if (strncasecmp(*e, nameUtf8.c_str(), nameUtf8.size()) == 0) {
      *value = eq + 1;
      return true;
    }
  }
  return false;
}

bool GetVar(LPCSTR name, std::string* gbk) {
  if (!name) return false;
  std::lock_guard<std::mutex> g(EnvLock());
  std::string v;
  if (!Lookup(GbkToUtf8(name), &v)) return false;
  *gbk = Utf8ToGbk(v);
  return true;
}

// A null value deletes the variable and fails if it does not exist; an empty string is a value and
// is stored.
BOOL SetVar(LPCSTR name, LPCSTR value) {
  if (!name || !*name || strchr(name, '=')) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(EnvLock());
  std::string n = GbkToUtf8(name);
  // Replace the variable under whatever case it was set.
  for (char** e = environ; e && *e; ++e) {
    const char* eq = strchr(*e, '=');
    if (eq && static_cast<size_t>(eq - *e) == n.size() && strncasecmp(*e, n.c_str(), n.size()) == 0) {
      // Takes the stored spelling, so setting "Path" when "PATH" exists overwrites that entry;
      // setenv compares case and would otherwise add a second one.
      n.assign(*e, n.size());
      break;
    }
  }
  if (!value) {
    std::string dummy;
    // Calls Lookup rather than GetVar because the lock is already held here.
    if (!Lookup(n, &dummy)) {
      SetLastError(ERROR_ENVVAR_NOT_FOUND);
      return FALSE;
    }
    unsetenv(n.c_str());
    return TRUE;
  }
  if (setenv(n.c_str(), GbkToUtf8(value).c_str(), 1) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return TRUE;
}

// Replaces %name% from left to right; inserted values are not scanned again. With A unknown and B
// set to x, "%A%B%" first yields "%A" and resumes at the second '%', which then opens %B%, giving
// "%Ax". An empty name, as in "%%", and a '%' with no partner stay as written.
std::string Expand(const std::string& src) {
  std::string out;
  size_t i = 0;
  while (i < src.size()) {
    size_t pct = std::string::npos;
    // '%' never is a GBK trail byte, but skip characters whole anyway.
    for (size_t j = i; j < src.size(); ++j) {
      if (IsGbkLeadByte(static_cast<unsigned char>(src[j])) && j + 1 < src.size()) {
        ++j;
      } else if (src[j] == '%') {
        pct = j;
        break;
      }
    }
    if (pct == std::string::npos) {
      out += src.substr(i);
      break;
    }
    out += src.substr(i, pct - i);
    size_t close = src.find('%', pct + 1);
    if (close == std::string::npos) {
      out += src.substr(pct);
      break;
    }
    std::string name = src.substr(pct + 1, close - pct - 1);
    std::string value;
    if (!name.empty() && GetVar(name.c_str(), &value)) {
      out += value;
      i = close + 1;
    } else {
      // An unknown name stays as written; its closing '%' may open the next.
      out += '%' + name;
      i = close;
    }
  }
  return out;
}

}  // namespace

// Quotes an argument so that the platform's usual command-line parsing gives it back unchanged.
// Text without a space, tab or quote is returned as it is; an empty argument becomes a pair of
// quotes so that it is not lost.
std::string QuoteArgument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    if (c == '"') {
      // Backslashes are special only in front of a quote: each is doubled and one more escapes the
      // quote, so one backslash and a quote become three backslashes and a quote.
      out.append(slashes * 2 + 1, '\\');
    } else {
      out.append(slashes, '\\');
    }
    slashes = 0;
    out += c;
  }
  // Backslashes at the end stand before the closing quote, so they are doubled to keep it from
  // being read as an escaped one.
  out.append(slashes * 2, '\\');
  out += '"';
  return out;
}

}  // namespace platform

using namespace platform;

// Returns the shared buffer itself, not a copy; the caller must not free it, and anything written
// to it is seen by later callers.
LPSTR GetCommandLineA() { return TheCommandLine().line.data(); }
LPWSTR GetCommandLineW() { return TheCommandLine().wline.data(); }

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buf, DWORD size) {
  std::string v;
  if (!GetVar(name, &v)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  return CopyOutA(v, size, buf);
}

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buf, DWORD size) {
  std::string v;
  if (!name || !GetVar(NarrowArg(name).c_str(), &v)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  return CopyOutW(GbkToUtf16(v), size, buf);
}

BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value) { return SetVar(name, value); }

BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
  std::string n = NarrowArg(name), v = NarrowArg(value);
  // Null pointers are passed on as null, so that deleting a variable stays distinct from setting
  // it to empty text.
  return SetVar(name ? n.c_str() : nullptr, value ? v.c_str() : nullptr);
}

DWORD ExpandEnvironmentStringsA(LPCSTR src, LPSTR dst, DWORD size) {
  if (!src) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string out = Expand(src);
  // The result counts the terminating null, whether or not it fitted.
  if (dst && size > out.size()) {
    memcpy(dst, out.c_str(), out.size() + 1);
  } else if (dst && size) {
    dst[0] = 0;
  }
  return static_cast<DWORD>(out.size() + 1);
}

DWORD ExpandEnvironmentStringsW(LPCWSTR src, LPWSTR dst, DWORD size) {
  if (!src) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Converted before measuring, so the size check and the returned count are in WCHARs rather than
  // GBK bytes.
  std::u16string out = GbkToUtf16(Expand(NarrowArg(src)));
  if (dst && size > out.size()) {
    memcpy(dst, out.c_str(), (out.size() + 1) * sizeof(WCHAR));
  } else if (dst && size) {
    dst[0] = 0;
  }
  return static_cast<DWORD>(out.size() + 1);
}
