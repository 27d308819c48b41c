/*
 * Runs folder searches with wildcards over a snapshot. StartFind splits the spec into folder and
 * pattern, reads the whole folder once, keeps the entries that match, sorts them and stores them
 * in a FindObject. First hands out entry 0 and a handle; Next walks the stored list under the
 * object's lock, so files created or deleted later do not change a running search. Patterns and
 * narrow names are GBK while names on disk are UTF-8, so matching goes through a converted copy.
 * FindClose gives the handle back.
 */
#include "platform/kernel/findfile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/kernel/fileapi_internal.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/paths.h"

namespace platform {
namespace {

struct FoundEntry {
  std::string utf8;  // the name on disk
  std::string gbk;
  DWORD attributes;
  FILETIME created, accessed, written;
  uint64_t size;
};

// A running search: the matching entries of the folder, taken at the start.
class FindObject : public KernelObject {
 public:
  // Guards next, so that two threads sharing a handle do not receive the same entry.
  std::mutex lock;
  std::vector<FoundEntry> entries;
  size_t next = 0;
};

// Cuts GBK text into whole characters so that "?" matches one double-byte character and no trail
// byte is compared alone. Only single-byte a to z is upper-cased: a trail byte can have the value
// of a letter, and changing it would make another character. A lead byte at the very end counts as
// one character.
std::vector<std::string> SplitChars(std::string_view s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    size_t len = (IsGbkLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
    std::string c(s.substr(i, len));
    if (len == 1 && c[0] >= 'a' && c[0] <= 'z') c[0] = static_cast<char>(c[0] - 'a' + 'A');
    out.push_back(std::move(c));
    i += len;
  }
  return out;
}

bool Glob(const std::vector<std::string>& p, size_t pi, const std::vector<std::string>& n, size_t ni) {
  // Iterative matcher with one back-tracking point for the last '*'.
  size_t starP = std::string::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == "*") {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && (p[pi] == "?" || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (starP != std::string::npos) {
      pi = starP + 1;
      // Lets the last star swallow one more character and retries. "*AB" on "AAB" matches the
      // first A, fails on B against A, comes back here with ni = 1 and then matches.
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == "*") ++pi;
  return pi == p.size();
}

bool FillEntry(const std::string& dir, const std::string& name, FoundEntry* e) {
  std::string full = dir == "/" ? "/" + name : dir + "/" + name;
  struct stat st;
  // stat follows links and fails on a dangling one; lstat then describes the link itself, so it is
  // still listed.
  if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) return false;
  e->utf8 = name;
  e->gbk = Utf8ToGbk(name);
  // Fill copies the name with its null, so at most MAX_PATH - 1 bytes may pass. Longer names are
  // left out of the search.
  if (e->gbk.size() >= MAX_PATH) return false;
  e->attributes = AttributesOf(full, st);
  if (name == "." || name == "..") e->attributes &= ~FILE_ATTRIBUTE_HIDDEN;
  if (e->attributes == 0) e->attributes = FILE_ATTRIBUTE_DIRECTORY;
  e->created = CreationTimeOf(full, st);
  e->accessed = FileTimeFromTimespec(st.st_atim);
  e->written = FileTimeFromTimespec(st.st_mtim);
  e->size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  return true;
}

// The folder order of the platform's usual file system: by upper-cased
// UTF-16 name, with "." and ".." first.
std::u16string SortKey(const std::string& utf8) {
  // A shorter prefix sorts first, so one \1 puts "." ahead of ".." with two, and both come before
  // names that start with a printable character.
  if (utf8 == ".") return std::u16string(1, u'\1');
  if (utf8 == "..") return std::u16string(2, u'\1');
  std::u16string k = Utf8ToUtf16(utf8);
  for (auto& c : k)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return k;
}

std::shared_ptr<FindObject> StartFind(LPCSTR spec) {
  if (!spec || !*spec) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  std::string_view s(spec);
  size_t sep = std::string_view::npos;
  for (size_t i = 0; i < s.size(); ++i) {
    // A GBK trail byte can be 0x5C, the code of the backslash, so the byte after a lead byte is
    // skipped and never taken as a separator.
    if (IsGbkLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
      ++i;
    } else if (s[i] == '\\' || s[i] == '/') {
      sep = i;
    }
  }
  std::string dirPart, pattern;
  if (sep == std::string_view::npos) {
    if (s.size() >= 2 && s[1] == ':') {
      dirPart = std::string(s.substr(0, 2));
      pattern = std::string(s.substr(2));
    } else {
      dirPart = ".";
      pattern = std::string(s);
    }
  } else {
    // The separator stays with the folder: "C:\a*" gives "C:\" and "a*". Without it the folder
    // would be "C:", which names the drive's current folder rather than its root.
    dirPart = std::string(s.substr(0, sep + 1));
    pattern = std::string(s.substr(sep + 1));
  }
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::string dir = HostPath(dirPart.c_str());
  DIR* d = dir.empty() ? nullptr : opendir(dir.c_str());
  if (!d) {
    SetLastError(dir.empty() || errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                                     : FileErrorFromErrno(errno, dir));
    return nullptr;
  }
  auto find = std::make_shared<FindObject>();
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if ((name == "." || name == "..") && dir == "/") continue;
    if (!MatchFilePattern(pattern, Utf8ToGbk(name))) continue;
    FoundEntry entry;
    if (FillEntry(dir, name, &entry)) find->entries.push_back(std::move(entry));
  }
  closedir(d);
  // First reads entries[0] unchecked, so an empty search must end here and never get a handle.
  if (find->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // Names that differ only in ASCII case have equal keys; the stable sort keeps them in the order
  // readdir gave.
  std::stable_sort(find->entries.begin(), find->entries.end(),
                   [](const FoundEntry& a, const FoundEntry& b) { return SortKey(a.utf8) < SortKey(b.utf8); });
  return find;
}

template <class Data>
void FillCommon(const FoundEntry& e, Data* data) {
  data->dwFileAttributes = e.attributes;
  data->ftCreationTime = e.created;
  data->ftLastAccessTime = e.accessed;
  data->ftLastWriteTime = e.written;
  data->nFileSizeHigh = static_cast<DWORD>(e.size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(e.size);
  data->dwReserved0 = 0;
  data->dwReserved1 = 0;
  data->cAlternateFileName[0] = 0;
}

void Fill(const FoundEntry& e, WIN32_FIND_DATAA* data) {
  FillCommon(e, data);
  memcpy(data->cFileName, e.gbk.c_str(), e.gbk.size() + 1);
}

void Fill(const FoundEntry& e, WIN32_FIND_DATAW* data) {
  FillCommon(e, data);
  // Converted from the name on disk, not from the GBK copy, so characters that GBK lacks survive
  // in wide results.
  std::u16string w = Utf8ToUtf16(e.utf8);
  if (w.size() >= MAX_PATH) w.resize(MAX_PATH - 1);
  memcpy(data->cFileName, w.c_str(), (w.size() + 1) * sizeof(WCHAR));
}

template <class Data>
HANDLE First(LPCSTR spec, Data* data) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto find = StartFind(spec);
  if (!find) return INVALID_HANDLE_VALUE;
  Fill(find->entries[0], data);
  find->next = 1;
  return AllocHandle(find);
}

template <class Data>
BOOL Next(HANDLE h, Data* data) {
  auto find = LookupHandleAs<FindObject>(h);
  if (!find) return FALSE;
  std::lock_guard<std::mutex> g(find->lock);
  // next stays at the end, so each further call with this handle reports ERROR_NO_MORE_FILES
  // again.
  if (find->next >= find->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Fill(find->entries[find->next++], data);
  return TRUE;
}

}  // namespace

// Compares GBK text without regard to ASCII case. For "*." the name "a.txt" is refused because it
// has a dot, while "makefile" goes on to be matched against "*". Patterns made only of dots skip
// that rule and are compared literally.
bool MatchFilePattern(std::string_view pattern, std::string_view name) {
  // "x.*" also matches "x" with no extension, "*.*" therefore everything.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      MatchFilePattern(pattern.substr(0, pattern.size() - 2), name))
    return true;
  // A trailing dot asks for names without an extension.
  if (pattern.size() >= 2 && pattern.back() == '.' && pattern.find_first_not_of('.') != std::string_view::npos) {
    if (name.find('.') != std::string_view::npos && name != "." && name != "..") {
      // Only a dot inside the final part counts; GBK trail bytes are never '.'.
      return false;
    }
    pattern.remove_suffix(1);
  }
  return Glob(SplitChars(pattern), 0, SplitChars(name), 0);
}

}  // namespace platform

using namespace platform;

// The type of data selects the narrow or wide Fill; the search itself is the same for both.
HANDLE FindFirstFileA(LPCSTR spec, LPWIN32_FIND_DATAA data) { return First(spec, data); }

HANDLE FindFirstFileW(LPCWSTR spec, LPWIN32_FIND_DATAW data) {
  if (!spec) return First(nullptr, data);
  return First(NarrowArg(spec).c_str(), data);
}

BOOL FindNextFileA(HANDLE h, LPWIN32_FIND_DATAA data) { return Next(h, data); }
BOOL FindNextFileW(HANDLE h, LPWIN32_FIND_DATAW data) { return Next(h, data); }

BOOL FindClose(HANDLE h) {
  // Checks the object type first, so a handle of another kind, such as a file's, is not released
  // here.
  if (!LookupHandleAs<FindObject>(h)) return FALSE;
  return ReleaseHandle(h);
}
