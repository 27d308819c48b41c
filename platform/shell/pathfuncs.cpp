// The path helpers, on narrow (code page 936) Windows paths. Separators are
// found by stepping whole characters, never by a byte search.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/mbcs.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/modules.h"
#include "platform/shell/shlwapi.h"

namespace {

using platform::MbCharLen;

// Valid only for the first byte of a character: in code page 936 the second byte of a hanzi can
// have the value of a backslash.
bool IsSep(char c) { return c == '\\' || c == '/'; }

// The start of the last character of s (s not empty).
size_t LastCharStart(const char* s, size_t len) { return platform::MbCharStart(s, len - 1); }

// Looks at the start of the last character rather than the last byte, which may be the second half
// of a hanzi and look like a backslash.
bool EndsWithSep(const std::string& s) { return !s.empty() && IsSep(s[LastCharStart(s.c_str(), s.size())]); }

// p[1] is read only after p[0] proved to be a letter, so an empty string is not read past its end.
bool HasDrive(const char* p) {
  return ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':';
}

// Splits at backslashes, stepping whole characters.
std::vector<std::string> SplitParts(const char* p) {
  std::vector<std::string> parts;
  std::string cur;
  while (*p) {
    size_t n = MbCharLen(p);
    // Only the backslash splits; a forward slash stays inside its part.
    if (n == 1 && *p == '\\') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur.append(p, n);
    }
    p += n;
  }
  // The last part is added even when empty: "a\" gives "a" and "", and an empty string gives one
  // empty part. Canonical tells a trailing backslash by this.
  parts.push_back(cur);
  return parts;
}

// Sets the root aside, resolves the parts on a stack and joins them again. "C:\a\.\b\..\c" has the
// root "C:\"; b is pushed and taken off by "..", which leaves "C:\a\c".
std::string Canonical(const char* path) {
  std::string root;
  const char* rest = path;
  if (rest[0] == '\\' && rest[1] == '\\') {
    root = "\\\\";
    rest += 2;
  } else if (HasDrive(rest)) {
    root.assign(rest, 2);
    rest += 2;
    // "C:a" and "C:\a" are different paths, so the backslash joins the root only when it is there.
    if (*rest == '\\') {
      root += '\\';
      ++rest;
    }
  } else if (*rest == '\\') {
    root = "\\";
    ++rest;
  }
  std::vector<std::string> parts = SplitParts(rest), kept;
  bool trailing = !parts.empty() && parts.back().empty() && parts.size() > 1;
  for (const std::string& part : parts) {
    // Dropping empty parts turns doubled backslashes within the path into one.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // With nothing left to take off, ".." is ignored, so "C:\..\x" becomes "C:\x" and the root
      // is never left.
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  std::string out = root;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i) out += '\\';
    out += kept[i];
  }
  if (trailing && !kept.empty()) out += '\\';
  // A path that cancels itself out, such as "a\..", becomes "\" rather than an empty string.
  if (out.empty()) out = "\\";
  return out;
}

// Folded for comparison: ASCII letters of single-byte characters only.
std::vector<unsigned> FoldedChars(const char* s, size_t len) {
  // Each character becomes one number, so "?" matches a whole hanzi. A two-byte character has its
  // lead byte in the upper half and lies above 255, so it cannot be taken for a wildcard or a
  // letter.
  std::vector<unsigned> out;
  const char* end = s + len;
  while (s < end && *s) {
    size_t n = std::min(MbCharLen(s), (size_t)(end - s));
    unsigned c = (unsigned char)s[0];
    if (n == 2) {
      c = c << 8 | (unsigned char)s[1];
    } else if (c >= 'A' && c <= 'Z') {
      c += 'a' - 'A';
    }
    out.push_back(c);
    s += n;
  }
  return out;
}

bool Wildcard(const std::vector<unsigned>& name, size_t ni, const std::vector<unsigned>& pat, size_t pi) {
  // Iterative match with a single back-tracking point for the last '*'.
  size_t starP = std::string::npos, starN = 0;
  while (ni < name.size()) {
    if (pi < pat.size() && (pat[pi] == '?' || pat[pi] == name[ni])) {
      ++pi, ++ni;
    } else if (pi < pat.size() && pat[pi] == '*') {
      // Takes "*" as empty at first. On a later mismatch it swallows one more character and the
      // rest is tried again: "*ab" on "aab" fails at the second "a", then matches from there. Only
      // the last "*" need be remembered, as lengthening an earlier one could not help.
      starP = pi++;
      starN = ni;
    } else if (starP != std::string::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < pat.size() && pat[pi] == '*') ++pi;
  return pi == pat.size();
}

// The width of narrow text in pixels: through the drawing layer's text
// measure when it is present (looked up by name, since the shell sits below
// it), else 6 pixels a byte, the system font's width of a Latin letter and
// half that of a hanzi.
int TextWidth(HDC hdc, const std::string& s) {
  using Measure = BOOL (*)(HDC, LPCSTR, int, LPSIZE);
  // Looked up once, at the first call. If the drawing layer is not loaded by then, the estimate is
  // used for the rest of the run.
  static Measure measure = [] {
    HMODULE gdi = GetModuleHandleA("GDI32.dll");
    return gdi ? reinterpret_cast<Measure>(reinterpret_cast<void (*)()>(GetProcAddress(gdi, "GetTextExtentPoint32A")))
               : nullptr;
  }();
  SIZE sz;
  if (hdc && measure && measure(hdc, s.c_str(), (int)s.size(), &sz)) return sz.cx;
  return (int)s.size() * 6;
}

}  // namespace

// Returns a pointer into the caller's string. A separator at the end or before another one starts
// no name, so "C:\dir\" gives "dir\" and "C:\" gives the whole string, while "C:a" gives "a".
LPSTR PathFindFileNameA(LPCSTR pszPath) {
  if (!pszPath) return nullptr;
  const char* last = pszPath;
  for (const char* q = pszPath; *q; q += MbCharLen(q)) {
    if ((IsSep(*q) || *q == ':') && q[1] && !IsSep(q[1])) last = q + 1;
  }
  return const_cast<LPSTR>(last);
}

LPSTR PathFindExtensionA(LPCSTR pszPath) {
  if (!pszPath) return nullptr;
  const char* dot = nullptr;
  const char* q = pszPath;
  for (; *q; q += MbCharLen(q)) {
    // A dot before a separator or a space belongs to no extension, so "a.b\c" and "a.b c" have
    // none.
    if (IsSep(*q) || *q == ' ') {
      dot = nullptr;
    } else if (*q == '.') {
      dot = q;
    }
  }
  // Without an extension the result is the ending zero, not null. PathRemoveExtensionA and
  // PathRenameExtensionA count on this and write there directly.
  return const_cast<LPSTR>(dot ? dot : q);
}

BOOL PathRemoveFileSpecA(LPSTR pszPath) {
  if (!pszPath || !*pszPath) return FALSE;
  char* lastSep = nullptr;
  char* afterDrive = HasDrive(pszPath) ? pszPath + 2 : nullptr;
  for (char* q = pszPath; *q; q += MbCharLen(q))
    if (IsSep(*q)) lastSep = q;
  if (!lastSep) {
    if (afterDrive) {
      // A bare "C:" has nothing to remove, whereas "C:file" is cut back to "C:".
      if (!*afterDrive) return FALSE;
      *afterDrive = 0;
      return TRUE;
    }
    // A name without drive or separator is all file, so the path becomes empty and the call
    // succeeds.
    pszPath[0] = 0;
    return TRUE;
  }
  // The root's separator stays: "C:\file" becomes "C:\", "\file" "\".
  bool rootSep = lastSep == pszPath || lastSep == afterDrive;
  if (rootSep) {
    // "C:\" is already only a root, and FALSE tells a caller climbing folder by folder to stop.
    if (!lastSep[1]) return FALSE;
    lastSep[1] = 0;
    return TRUE;
  }
  *lastSep = 0;
  return TRUE;
}

BOOL PathCanonicalizeA(LPSTR pszBuf, LPCSTR pszPath) {
  if (!pszBuf || !pszPath) return FALSE;
  // The result is built apart from both arguments, so pszBuf may be the same buffer as pszPath.
  std::string out = Canonical(pszPath);
  if (out.size() >= MAX_PATH) {
    pszBuf[0] = 0;
    return FALSE;
  }
  std::memcpy(pszBuf, out.c_str(), out.size() + 1);
  return TRUE;
}

LPSTR PathCombineA(LPSTR pszDest, LPCSTR pszDir, LPCSTR pszFile) {
  if (!pszDest) return nullptr;
  // Both inputs are copied before pszDest is written, so the destination may be one of them.
  std::string dir = pszDir ? pszDir : "", file = pszFile ? pszFile : "", joined;
  if (!pszDir && !pszFile) {
    pszDest[0] = 0;
    return nullptr;
  }
  // A file part with its own drive or a leading double backslash is complete, and the directory is
  // ignored.
  if (!file.empty() && (HasDrive(file.c_str()) || (file[0] == '\\' && file.size() > 1 && file[1] == '\\'))) {
    joined = file;
  } else if (!file.empty() && file[0] == '\\') {
    // Rooted: on the directory's drive.
    joined = HasDrive(dir.c_str()) ? dir.substr(0, 2) + file : file;
  } else if (dir.empty()) {
    joined = file;
  } else if (file.empty()) {
    joined = dir;
  } else {
    joined = dir + (EndsWithSep(dir) ? "" : "\\") + file;
  }
  // Resolves dots across the joint: "C:\a" with "..\b" gives "C:\b".
  std::string out = Canonical(joined.c_str());
  if (out.size() >= MAX_PATH) {
    pszDest[0] = 0;
    return nullptr;
  }
  std::memcpy(pszDest, out.c_str(), out.size() + 1);
  return pszDest;
}

BOOL PathAppendA(LPSTR pszPath, LPCSTR pszMore) {
  if (!pszPath || !pszMore) return FALSE;
  // A leading backslash on the part to append does not make it rooted.
  if (!HasDrive(pszMore) && !(pszMore[0] == '\\' && pszMore[1] == '\\'))
    while (*pszMore == '\\') ++pszMore;
  char buf[MAX_PATH];
  // Combining into a local buffer leaves the caller's path unchanged on failure. pszPath must have
  // room for MAX_PATH bytes, as its size is not passed.
  if (!PathCombineA(buf, pszPath, pszMore)) return FALSE;
  std::strcpy(pszPath, buf);
  return TRUE;
}

BOOL PathFileExistsA(LPCSTR pszPath) {
  return pszPath && *pszPath && GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES ? TRUE : FALSE;
}

BOOL PathFileExistsW(LPCWSTR pszPath) {
  return pszPath && *pszPath && GetFileAttributesW(pszPath) != INVALID_FILE_ATTRIBUTES ? TRUE : FALSE;
}

// "C:x" counts as not relative, since any drive is enough. Null and empty paths count as relative.
BOOL PathIsRelativeA(LPCSTR pszPath) {
  if (!pszPath || !*pszPath) return TRUE;
  if (IsSep(pszPath[0]) || HasDrive(pszPath)) return FALSE;
  return TRUE;
}

void PathStripPathA(LPSTR pszPath) {
  if (!pszPath) return;
  char* name = PathFindFileNameA(pszPath);
  // Source and target overlap in the same buffer, hence memmove; the extra byte brings the ending
  // zero along.
  if (name != pszPath) std::memmove(pszPath, name, std::strlen(name) + 1);
}

void PathRemoveExtensionA(LPSTR pszPath) {
  if (pszPath) *PathFindExtensionA(pszPath) = 0;
}

BOOL PathRenameExtensionA(LPSTR pszPath, LPCSTR pszExt) {
  if (!pszPath || !pszExt) return FALSE;
  char* ext = PathFindExtensionA(pszPath);
  // Counts the part before the extension plus the new one, and needs room for the zero. The new
  // extension brings its own dot: "a.txt" with ".bak" gives "a.bak".
  if ((size_t)(ext - pszPath) + std::strlen(pszExt) >= MAX_PATH) return FALSE;
  std::strcpy(ext, pszExt);
  return TRUE;
}

// Returns the address of the ending zero, so a caller can append at once. A path that already ends
// in a backslash is left alone, and null means there was no room. An empty path becomes "\".
LPSTR PathAddBackslashA(LPSTR pszPath) {
  if (!pszPath) return nullptr;
  size_t len = std::strlen(pszPath);
  if (len && pszPath[LastCharStart(pszPath, len)] == '\\') return pszPath + len;
  if (len + 1 >= MAX_PATH) return nullptr;
  pszPath[len] = '\\';
  pszPath[len + 1] = 0;
  return pszPath + len + 1;
}

LPSTR PathRemoveBackslashA(LPSTR pszPath) {
  if (!pszPath) return nullptr;
  size_t len = std::strlen(pszPath);
  if (!len) return pszPath;
  size_t last = LastCharStart(pszPath, len);
  // Nothing is removed, and the result points at the last character. After a removal it points at
  // the new ending zero instead.
  if (pszPath[last] != '\\') return pszPath + last;
  // "\" and "C:\" keep their backslash, as without it they would name something else.
  bool root = len == 1 || (len == 3 && HasDrive(pszPath));
  if (root) return pszPath + last;
  pszPath[last] = 0;
  return pszPath + last;
}

BOOL PathIsDirectoryA(LPCSTR pszPath) {
  if (!pszPath) return FALSE;
  DWORD a = GetFileAttributesA(pszPath);
  // Success is the attribute's value, not TRUE, so the result should be tested against zero only.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? FILE_ATTRIBUTE_DIRECTORY : FALSE;
}

// cchMax includes the ending zero. "C:\folder\file.txt" with 16 leaves 15 bytes: the tail
// "\file.txt" takes 9 and the dots 3, so 3 bytes of the beginning stay and the result is
// "C:\...\file.txt".
BOOL PathCompactPathExA(LPSTR pszOut, LPCSTR pszSrc, UINT cchMax, DWORD) {
  if (!pszOut || !pszSrc || cchMax == 0) return FALSE;
  std::string src = pszSrc;
  size_t avail = cchMax - 1;
  auto cut = [](const std::string& s, size_t maxBytes) {
    // The longest prefix of whole characters within maxBytes.
    size_t i = 0;
    while (i < s.size()) {
      size_t n = MbCharLen(s.c_str() + i);
      // Stops before a character that would be split, so the result can be a byte shorter than
      // allowed.
      if (i + n > maxBytes) break;
      i += n;
    }
    return s.substr(0, i);
  };
  std::string out;
  if (src.size() <= avail) {
    out = src;
  } else {
    const char* name = PathFindFileNameA(pszSrc);
    std::string tail = name;  // the name, with its separator when it has one
    if (name > pszSrc && IsSep(name[-1])) tail = std::string(1, name[-1]) + tail;
    if (tail.size() + 3 > avail) {
      // Not even the name fits: its beginning and the ellipsis.
      std::string n = name;
      // With room for three bytes or fewer only dots are left, so 2 gives "..".
      out = avail > 3 ? cut(n, avail - 3) + "..." : std::string("...").substr(0, avail);
    } else {
      out = cut(src, avail - 3 - tail.size()) + "..." + tail;
    }
  }
  std::memcpy(pszOut, out.c_str(), out.size() + 1);
  return TRUE;
}

BOOL PathCompactPathA(HDC hDC, LPSTR pszPath, UINT dx) {
  if (!pszPath) return FALSE;
  std::string src = pszPath;
  if (TextWidth(hDC, src) <= (int)dx) return TRUE;
  char buf[MAX_PATH];
  // Shortens by one byte at a time and measures again, because pixel widths need not follow byte
  // counts. The text never grows beyond its old length, so it fits the caller's buffer. At one
  // byte the result is taken even if it is still too wide.
  for (size_t cch = std::min(src.size(), (size_t)MAX_PATH - 1); cch >= 1; --cch) {
    PathCompactPathExA(buf, src.c_str(), (UINT)cch + 1, 0);
    if (TextWidth(hDC, buf) <= (int)dx || cch == 1) {
      std::strcpy(pszPath, buf);
      return TRUE;
    }
  }
  return TRUE;
}

// The specification may hold several patterns between semicolons, as in "*.txt; *.doc", and one
// match is enough. Blanks around a pattern are dropped, and both sides are folded, so ASCII
// letters match in either case.
BOOL PathMatchSpecA(LPCSTR pszFile, LPCSTR pszSpec) {
  if (!pszFile || !pszSpec) return FALSE;
  std::vector<unsigned> name = FoldedChars(pszFile, std::strlen(pszFile));
  const char* p = pszSpec;
  while (*p) {
    while (*p == ' ') ++p;
    const char* start = p;
    while (*p && *p != ';') p += MbCharLen(p);
    std::string pattern(start, p);
    while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
    if (*p == ';') ++p;
    if (pattern.empty()) continue;
    // "*.*" means every name, even one without a dot, which the plain wildcard match would refuse.
    if (pattern == "*.*" || pattern == "*") return TRUE;
    if (Wildcard(name, 0, FoldedChars(pattern.c_str(), pattern.size()), 0)) return TRUE;
  }
  return FALSE;
}

PLATFORM_EXPORT("shlwapi.dll", "PathFindFileNameA", &PathFindFileNameA);
PLATFORM_EXPORT("shlwapi.dll", "PathFindExtensionA", &PathFindExtensionA);
PLATFORM_EXPORT("shlwapi.dll", "PathRemoveFileSpecA", &PathRemoveFileSpecA);
PLATFORM_EXPORT("shlwapi.dll", "PathAppendA", &PathAppendA);
PLATFORM_EXPORT("shlwapi.dll", "PathCombineA", &PathCombineA);
PLATFORM_EXPORT("shlwapi.dll", "PathCanonicalizeA", &PathCanonicalizeA);
PLATFORM_EXPORT("shlwapi.dll", "PathFileExistsA", &PathFileExistsA);
PLATFORM_EXPORT("shlwapi.dll", "PathFileExistsW", &PathFileExistsW);
PLATFORM_EXPORT("shlwapi.dll", "PathIsRelativeA", &PathIsRelativeA);
PLATFORM_EXPORT("shlwapi.dll", "PathStripPathA", &PathStripPathA);
PLATFORM_EXPORT("shlwapi.dll", "PathRemoveExtensionA", &PathRemoveExtensionA);
PLATFORM_EXPORT("shlwapi.dll", "PathRenameExtensionA", &PathRenameExtensionA);
PLATFORM_EXPORT("shlwapi.dll", "PathAddBackslashA", &PathAddBackslashA);
PLATFORM_EXPORT("shlwapi.dll", "PathRemoveBackslashA", &PathRemoveBackslashA);
PLATFORM_EXPORT("shlwapi.dll", "PathIsDirectoryA", &PathIsDirectoryA);
PLATFORM_EXPORT("shlwapi.dll", "PathCompactPathExA", &PathCompactPathExA);
PLATFORM_EXPORT("shlwapi.dll", "PathCompactPathA", &PathCompactPathA);
PLATFORM_EXPORT("shlwapi.dll", "PathMatchSpecA", &PathMatchSpecA);
