/*
 * Translates between Windows paths in GBK and Linux paths in UTF-8, and finds the program's own
 * path and the configuration folder. Going to the host, the text is classified and split, placed
 * on the root or the current folder, and then matched part by part with what is on disk, ignoring
 * ASCII case. Drive Z: stands for the Linux root; other drives and network paths have no host path
 * and give an empty string. The current folder is read anew when a path needs it.
 */
#include "platform/kernel/paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/kernel/paths_parse.h"

namespace platform {
namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::string CurrentHostDir() {
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    if (getcwd(buf.data(), buf.size())) return std::string(buf.data());
    // Only ERANGE means the buffer was too small and is worth another round; any other failure,
    // such as a removed current folder, falls back to the root.
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
}

// Runs of slashes give no empty parts: //usr//lib/ becomes usr, lib, and the root becomes an empty
// list.
std::vector<std::string> SplitHost(std::string_view p) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < p.size()) {
    while (i < p.size() && p[i] == '/') ++i;
    size_t j = i;
    while (j < p.size() && p[j] != '/') ++j;
    if (j > i) out.emplace_back(p.substr(i, j - i));
    i = j;
  }
  return out;
}

// Works on the text alone: a, .., b leaves b, and .. on an empty list is dropped, so a path cannot
// climb above its root.
void Push(std::vector<std::string>& parts, std::string part) {
  if (part == ".") return;
  if (part == "..") {
    if (!parts.empty()) parts.pop_back();
    return;
  }
  parts.push_back(std::move(part));
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// Finds the entry of `dir` that equals `name` but for case; the exact name
// when none does.
bool FindNoCase(const std::string& dir, const std::string& name, std::string* found) {
  DIR* d = opendir(dir.empty() ? "/" : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = readdir(d)) {
    if (EqualNoCase(e->d_name, name)) {
      *found = e->d_name;
      ok = true;
      // An exact match wins over another spelling in a case-sensitive folder.
      if (name == e->d_name) break;
    }
  }
  closedir(d);
  return ok;
}

std::string Resolve(const std::vector<std::string>& parts, bool keepLast) {
  std::string cur;
  bool resolving = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    bool last = i + 1 == parts.size();
    if (resolving && !(last && keepLast)) {
      std::string exact = cur + "/" + part;
      struct stat st;
      // lstat does not follow links, so a dangling link still counts as present.
      if (lstat(exact.c_str(), &st) == 0) {
        cur = std::move(exact);
        continue;
      }
      std::string other;
      if (FindNoCase(cur, part, &other)) {
        cur += "/" + other;
        continue;
      }
      // Nothing below a missing folder can exist: stop looking.
      resolving = false;
    }
    cur += "/" + part;
  }
  return cur.empty() ? "/" : cur;
}

std::string HostPathImpl(LPCSTR path, bool keepLast) {
  if (!path || !*path) return {};
  ParsedPath pp = ParseWindowsPath(path);
  std::vector<std::string> parts;
  switch (pp.kind) {
    case ParsedPath::kUnc:
      return {};
    case ParsedPath::kDrive:
    case ParsedPath::kDriveRelative:
      // The parser has already made the letter upper case, so z: passes too.
      if (pp.drive != 'Z') return {};
      if (pp.kind == ParsedPath::kDriveRelative) parts = SplitHost(CurrentHostDir());
      break;
    case ParsedPath::kRelative:
      parts = SplitHost(CurrentHostDir());
      break;
    case ParsedPath::kRooted:
      break;
  }
  for (const std::string& p : pp.parts) Push(parts, GbkToUtf8(p));
  return Resolve(parts, keepLast);
}

}  // namespace

ParsedPath ParseWindowsPath(std::string_view p) {
  ParsedPath pp;
  size_t i = 0;
  if (p.size() >= 2 && p[1] == ':' &&
      ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) {
    pp.drive = static_cast<char>(p[0] & ~0x20);
    i = 2;
    if (i < p.size() && IsSep(p[i])) {
      pp.kind = ParsedPath::kDrive;
    } else {
      pp.kind = ParsedPath::kDriveRelative;
    }
  } else if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') {
    pp.kind = ParsedPath::kUnc;
  } else if (!p.empty() && IsSep(p[0])) {
    pp.kind = ParsedPath::kRooted;
  }
  // Split on either separator, stepping over the trail byte of every GBK
  // character: a trail byte may be 0x5C and is no separator.
  std::string part;
  bool lastSep = false;
  for (; i < p.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    // Reset for each character, so it ends true only when the last one was a separator.
    lastSep = false;
    if (IsGbkLeadByte(c) && i + 1 < p.size()) {
      part += p[i];
      part += p[++i];
      continue;
    }
    if (IsSep(p[i])) {
      if (!part.empty()) pp.parts.push_back(std::move(part));
      part.clear();
      lastSep = true;
      continue;
    }
    part += p[i];
  }
  if (!part.empty()) pp.parts.push_back(std::move(part));
  pp.trailingSep = lastSep;
  return pp;
}

std::string HostPath(LPCSTR path) { return HostPathImpl(path, false); }
std::string HostPathKeepLast(LPCSTR path) { return HostPathImpl(path, true); }

std::string HostPath(LPCWSTR path) {
  if (!path || !*path) return {};
  return HostPath(Utf16ToGbk(path).c_str());
}

std::string WindowsPath(std::string_view host) {
  std::string out;
  out.reserve(host.size() + 2);
  bool absolute = !host.empty() && host[0] == '/';
  if (absolute) out = "Z:";
  for (size_t i = 0; i < host.size(); ++i) {
    if (host[i] == '/') {
      if (!out.empty() && out.back() == '\\') continue;
      out += '\\';
    } else {
      out += host[i];
    }
  }
  // "Z:\dir\" names the folder as "Z:\dir"; only the root keeps its slash.
  if (out.size() > 3 && out.back() == '\\') out.pop_back();
  return Utf8ToGbk(out);
}

std::u16string WindowsPathW(std::string_view host) { return GbkToUtf16(WindowsPath(host)); }

std::string FullWindowsPath(std::string_view gbk) {
  if (gbk.empty()) return {};
  ParsedPath pp = ParseWindowsPath(gbk);
  std::string prefix;
  std::vector<std::string> parts;
  switch (pp.kind) {
    case ParsedPath::kUnc: {
      // \\server\share stays the root of the path.
      prefix = "\\";
      // Server and share go into the prefix, out of reach of Push, so \\s\h\a\..\..\b gives
      // \\s\h\b.
      for (size_t k = 0; k < pp.parts.size(); ++k) {
        if (k < 2) {
          prefix += "\\" + pp.parts[k];
        } else {
          Push(parts, pp.parts[k]);
        }
      }
      break;
    }
    case ParsedPath::kDrive:
      prefix = std::string(1, pp.drive) + ":";
      for (auto& p : pp.parts) Push(parts, p);
      break;
    case ParsedPath::kDriveRelative:
    case ParsedPath::kRelative:
    case ParsedPath::kRooted: {
      char drive = pp.kind == ParsedPath::kDriveRelative ? pp.drive : 'Z';
      prefix = std::string(1, drive) + ":";
      if (pp.kind != ParsedPath::kRooted && drive == 'Z') {
        ParsedPath cwd = ParseWindowsPath(WindowsPath(CurrentHostDir()));
        parts = cwd.parts;
      }
      for (auto& p : pp.parts) Push(parts, p);
      break;
    }
  }
  std::string out = prefix;
  for (auto& p : parts) out += "\\" + p;
  // A bare drive needs its slash, as Z: alone would mean the current folder there. The else keeps
  // the root from getting a second one.
  if (pp.kind != ParsedPath::kUnc && parts.empty()) out += "\\";
  else if (pp.trailingSep && !parts.empty()) out += "\\";
  return out;
}

std::string ProgramHostPath() {
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    // readlink adds no terminator and cuts silently, so a completely filled buffer may hold a
    // partial path and is tried again at twice the size.
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    buf.resize(buf.size() * 2);
  }
}

std::string ProgramWindowsPath() { return WindowsPath(ProgramHostPath()); }

std::string ConfigHostDir() {
  std::string base;
  const char* xdg = getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') {
      struct passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : "/tmp";
    }
    base = std::string(home) + "/.config";
  }
  std::string dir = base + "/tams";
  // Create every missing level; failures show up when the folder is used.
  for (size_t i = 1; i <= dir.size(); ++i) {
    // Starting at 1 skips the leading slash: /a/b/tams creates /a, /a/b and /a/b/tams in turn. For
    // a level that exists mkdir fails and changes nothing.
    if (i == dir.size() || dir[i] == '/') mkdir(dir.substr(0, i).c_str(), 0700);
  }
  return dir;
}

}  // namespace platform
