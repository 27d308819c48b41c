// Compiled alone: file-local names it shares with another file of its folder.
#include "platform/kernel/profile.h"

#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/kernel/fileapi_internal.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/store_file.h"

namespace platform {
namespace {

// Serves the INI-style profile calls: the exported functions turn the file name into a Linux path,
// narrow wide arguments to GBK and hand over to shared GBK code. Reads parse the file into
// classified lines through a one-entry cache, pick out an answer and copy it into the caller's
// buffer under the truncation rules. Writes take WriteLock, load the file afresh, edit the lines
// and replace the file through Save. One process-wide mutex guards the cache and the edits; it is
// not recursive, so code that holds it must not call Read or Write.
std::mutex& ProfileLock() {
  // Allocated and not freed, so a call made from a static destructor at exit still finds the mutex
  // alive.
  static std::mutex* m = new std::mutex;
  return *m;
}

// Strips spaces and tabs and returns a view into the caller's bytes, so the result must not
// outlive the string it was cut from.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "[name]", the line that opens a section.
std::string SectionHeader(std::string_view name) {
  std::string header(1, '[');
  header.append(Trim(name)).push_back(']');
  return header;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Trail bytes of GBK characters are compared as they are.
    bool lead = IsGbkLeadByte(static_cast<unsigned char>(a[i]));
    char x = a[i], y = b[i];
    if (!lead) {
      if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
      if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    }
    if (x != y) return false;
    // A trail byte can have the value of an ASCII letter, so folding it would make different
    // characters equal, such as 0xB0 0x61 and 0xB0 0x41. Stepping over it here also keeps it from
    // being taken for a lead byte in the next round.
    if (lead && i + 1 < a.size()) {
      ++i;
      if (a[i] != b[i]) return false;
    }
  }
  return true;
}

// One line of the file, classified.
struct Line {
  // Save writes this text back, so a line nobody edits keeps its spacing; name and value serve the
  // lookups.
  std::string text;
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string name;   // section or key name, trimmed
  std::string value;  // for keys, trimmed
};

Line Classify(std::string text) {
  Line l;
  l.text = std::move(text);
  // The view points into l.text, so the text must be in its final place before this line.
  std::string_view t = Trim(l.text);
  // A ';' counts as a comment mark only at the start of a line: "a=1;x" is a key with the value
  // "1;x".
  if (t.empty() || t[0] == ';') return l;
  if (t[0] == '[') {
    size_t end = t.find(']');
    l.kind = Line::kSection;
    // The name starts after the '[', hence end - 1: in "[ab]" the bracket is at 3 and the name is
    // 2 bytes long. Without a closing bracket the rest of the line is the name.
    l.name = std::string(Trim(t.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1)));
    return l;
  }
  l.kind = Line::kKey;
  size_t eq = t.find('=');
  // Without '=', eq is npos and the whole line becomes a key name with an empty value. The first
  // '=' splits, so "a=b=c" gives "a" and "b=c".
  l.name = std::string(Trim(t.substr(0, eq)));
  if (eq != std::string_view::npos) l.value = std::string(Trim(t.substr(eq + 1)));
  return l;
}

struct Profile {
  // File order, with no nesting: a section is a range of indices here, so inserting or erasing
  // lines makes ranges found earlier stale.
  std::vector<Line> lines;
  bool exists = false;
};

// The file's bytes; false when it cannot be opened.
bool ReadBytes(const std::string& host, std::string* data) {
  data->clear();
  int fd = host.empty() ? -1 : open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[8192];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof(buf));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

Profile Parse(const std::string& data) {
  Profile p;
  p.exists = true;
  size_t start = 0;
  // A final line end leaves start equal to the size, so it adds no empty line: "a\r\nb\r\n" gives
  // two lines. Bare LF ends are accepted too.
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    p.lines.push_back(Classify(std::move(line)));
    start = end + 1;
  }
  return p;
}

// A fresh parse for the write paths, which edit their own copy and leave the cache alone; the next
// read notices the new bytes by comparing them. A file that does not exist yet loads as a profile
// with no lines, so a first write can create it.
Profile Load(const std::string& host) {
  std::string data;
  if (!ReadBytes(host, &data)) return Profile();
  return Parse(data);
}

// The last file read, parsed, kept with its bytes: a settings load reads
// many keys of one file in a row, and parsing the whole file again for each
// made a long layout cost seconds. The file is read each time all the same
// (a change by anyone shows at once); only unchanged bytes skip the parse.
// Used under ProfileLock.
struct CachedProfile {
  bool valid = false;
  std::string host;
  std::string data;
  Profile profile;
};

CachedProfile& Cache() {
  static CachedProfile* c = new CachedProfile;
  return *c;
}

// The parsed file for a read.
const Profile& LoadForRead(const std::string& host) {
  // The result refers to the cache entry, which the next load may overwrite, so the caller keeps
  // ProfileLock until it has copied what it needs.
  CachedProfile& c = Cache();
  std::string data;
  if (!ReadBytes(host, &data)) {
    c.valid = false;
    c.profile = Profile();
    return c.profile;
  }
  if (c.valid && c.host == host && c.data == data) return c.profile;
  c.profile = Parse(data);
  c.host = host;
  c.data = std::move(data);
  c.valid = true;
  return c.profile;
}

// The file a profile path stands for: a link is followed, so that the file
// it points to is replaced and locked, not the link.
std::string TargetOf(const std::string& host) {
  char real[PATH_MAX];
  // realpath fails for a file that does not exist yet; the path is then used as given.
  return realpath(host.c_str(), real) ? std::string(real) : host;
}

// Replaces the file whole (see store_file.h): a kill or a full disk never
// leaves half a profile. The file keeps its permission bits.
bool Save(const std::string& host, const Profile& p) {
  std::string target = TargetOf(host);
  std::string data;
  // Each line gets CRLF, so a file with bare LF ends is converted by its first rewrite, and a last
  // line without an end gains one.
  for (const Line& l : p.lines) data += l.text + "\r\n";
  struct stat st;
  mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0666;
  ReplacementFile file(target, mode);
  if (file.Ok()) fchmod(file.Descriptor(), mode);
  if (file.Write(data.data(), data.size()) && file.Commit()) return true;
  SetLastErrorFromErrno(file.Error(), target);
  return false;
}

// The in-process lock and the profile file's cross-process lock, held
// around a read-modify-write of one file.
class WriteLock {
 public:
  explicit WriteLock(const std::string& host) : inProcess_(ProfileLock()), file_(TargetOf(host)) {}

 private:
  // Members are initialised in this order: the mutex comes first, then the file lock, and they are
  // released in reverse.
  std::lock_guard<std::mutex> inProcess_;
  StoreLock file_;
};

// [begin, end) of the lines of the first section with the name, header
// included; begin == npos when there is none.
std::pair<size_t, size_t> FindSection(const Profile& p, std::string_view name, size_t from = 0) {
  for (size_t i = from; i < p.lines.size(); ++i) {
    if (p.lines[i].kind == Line::kSection && EqualNoCase(p.lines[i].name, name)) {
      // The section runs up to the next header of whatever name. A repeated section is thus a
      // range of its own, which a search from the start does not reach.
      size_t j = i + 1;
      while (j < p.lines.size() && p.lines[j].kind != Line::kSection) ++j;
      return {i, j};
    }
  }
  return {std::string::npos, std::string::npos};
}

std::string Unquote(const std::string& v) {
  // The size check keeps a lone quote, which is its own first and last character. One pair is
  // removed, and only when both ends match.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// What a read asks for: a list (section names, key names, section lines)
// or one value.
struct Answer {
  bool list = false;
  std::vector<std::string> items;
  std::string value;
};

Answer Read(LPCSTR section, LPCSTR key, LPCSTR def, const std::string& host) {
  // Held to the end of the function, because p refers to the shared cache entry.
  std::lock_guard<std::mutex> g(ProfileLock());
  const Profile& p = LoadForRead(host);
  Answer a;
  // A null section asks for the section names, whatever the key is. A name that occurs twice in
  // the file is listed twice.
  if (!section) {
    a.list = true;
    for (const Line& l : p.lines)
      if (l.kind == Line::kSection) a.items.push_back(l.name);
    return a;
  }
  auto [begin, end] = FindSection(p, section);
  if (!key) {
    a.list = true;
    if (begin != std::string::npos) {
      for (size_t i = begin + 1; i < end; ++i)
        if (p.lines[i].kind == Line::kKey) a.items.push_back(p.lines[i].name);
    }
    return a;
  }
  // The first match wins. A key that is present with an empty value answers the empty string; the
  // default is for a missing section or key.
  if (begin != std::string::npos) {
    for (size_t i = begin + 1; i < end; ++i) {
      if (p.lines[i].kind == Line::kKey && EqualNoCase(p.lines[i].name, key)) {
        a.value = Unquote(p.lines[i].value);
        return a;
      }
    }
  }
  // Only trailing blanks of the default go; leading ones stay.
  std::string_view d(def ? def : "");
  while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
  a.value = std::string(d);
  return a;
}

// The longest prefix of `s` no longer than `limit` bytes that does not cut a
// GBK character in two.
size_t CharBoundary(std::string_view s, size_t limit) {
  // The walk starts at the front because a byte alone does not tell whether it is a lead or a
  // trail byte. For 41 B0 A1 with limit 2, the first byte fits, the pair would end at 3, and the
  // result is 1.
  size_t i = 0;
  while (i < s.size()) {
    size_t len = (IsGbkLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
    if (i + len > limit) break;
    i += len;
  }
  return i;
}

size_t CharBoundary(std::u16string_view s, size_t limit) {
  size_t n = std::min(limit, s.size());
  if (n > 0 && n < s.size() && s[n - 1] >= 0xD800 && s[n - 1] < 0xDC00) --n;  // keep surrogate pairs whole
  return n;
}

// Copies a value or a double-null list with the platform's truncation rules:
// a cut value returns nSize - 1, a cut list nSize - 2.
template <class Ch>
DWORD CopyAnswer(const std::vector<std::basic_string<Ch>>& items, bool list, Ch* buf, DWORD size) {
  if (!buf || size == 0) return 0;
  if (!list) {
    const auto& v = items[0];
    // Strictly less, to leave room for the terminator: a value of 3 characters needs a size of 4.
    if (v.size() < size) {
      std::copy(v.begin(), v.end(), buf);
      buf[v.size()] = 0;
      return static_cast<DWORD>(v.size());
    }
    size_t n = CharBoundary(std::basic_string_view<Ch>(v), size - 1);
    std::copy(v.begin(), v.begin() + static_cast<ptrdiff_t>(n), buf);
    // Zeros fill the rest, as the cut may copy fewer than size - 1 characters. Bytes 41 B0 A1 43
    // with size 3 copy one byte, yet the return value is 2, the mark of a cut.
    std::fill(buf + n, buf + size, Ch(0));
    return size - 1;
  }
  std::basic_string<Ch> all;
  for (const auto& it : items) {
    all += it;
    all += Ch(0);
  }
  // The extra one is the second null that ends the list. "ab" and "c" make 5 characters with their
  // nulls and need a size of 6; with size 5, "ab" and its null are copied, zeros follow, and 3 is
  // returned.
  if (all.size() + 1 <= size) {
    std::copy(all.begin(), all.end(), buf);
    buf[all.size()] = 0;
    if (all.empty() && size >= 2) buf[1] = 0;
    return static_cast<DWORD>(all.size());
  }
  // With size 1, the unsigned size - 2 below would wrap around to a huge limit.
  if (size < 2) {
    buf[0] = 0;
    return 0;
  }
  size_t n = CharBoundary(std::basic_string_view<Ch>(all), size - 2);
  std::copy(all.begin(), all.begin() + static_cast<ptrdiff_t>(n), buf);
  std::fill(buf + n, buf + size, Ch(0));
  return size - 2;
}

DWORD ReadA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size, const std::string& host) {
  Answer a = Read(section, key, def, host);
  // CopyAnswer takes a single value as items[0], so the vector must hold it even when it is empty.
  if (!a.list) a.items.push_back(a.value);
  return CopyAnswer<char>(a.items, a.list, buf, size);
}

DWORD ReadW(LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR buf, DWORD size, const std::string& host) {
  std::string s = NarrowArg(section), k = NarrowArg(key), d = NarrowArg(def);
  // The narrowed strings no longer tell null from empty, but Read does: null asks for a list. The
  // nulls are therefore restored from the original arguments.
  Answer a = Read(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr, def ? d.c_str() : nullptr, host);
  if (!a.list) a.items.push_back(a.value);
  std::vector<std::u16string> w;
  // Converted before the copy, so that size and the cut count UTF-16 units and not GBK bytes.
  for (const auto& it : a.items) w.push_back(GbkToUtf16(it));
  return CopyAnswer<char16_t>(w, a.list, buf, size);
}

// Reads the number at the start of the text, decimal or 0x hexadecimal, with an optional sign. The
// default is for empty text: "12abc" gives 12, and "abc" gives 0.
UINT ParseInt(const std::string& v, INT def) {
  if (v.empty()) return static_cast<UINT>(def);
  const char* p = v.c_str();
  bool neg = false;
  if (*p == '-' || *p == '+') neg = *p++ == '-';
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  uint32_t n = 0;
  for (;; ++p) {
    int d = (*p >= '0' && *p <= '9') ? *p - '0'
            : (base == 16 && *p >= 'a' && *p <= 'f') ? *p - 'a' + 10
            : (base == 16 && *p >= 'A' && *p <= 'F') ? *p - 'A' + 10
                                                     : -1;
    if (d < 0) break;
    // Unsigned arithmetic, so a number too large wraps modulo 2^32.
    n = n * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
  }
  // Negation stays unsigned as well: "-5" gives 4294967291, the same bits as -5 in an INT.
  return neg ? 0u - n : n;
}

UINT ReadInt(LPCSTR section, LPCSTR key, INT def, const std::string& host) {
  // Read would answer a list for a null section or key, so these calls get the default at once.
  if (!section || !key) return static_cast<UINT>(def);
  // With an empty default, a missing key and an empty value look the same to ParseInt, and both
  // give def.
  Answer a = Read(section, key, "", host);
  return ParseInt(a.value, def);
}

// Applies a change: key null removes the section, value null the key.
BOOL Write(LPCSTR section, LPCSTR key, LPCSTR value, const std::string& host) {
  if (!section) {
    // Flushing the cache: nothing is cached here.
    return key == nullptr && value == nullptr;
  }
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // Taken before the load and held through Save; otherwise another writer's change made in between
  // would be overwritten.
  WriteLock lock(host);
  Profile p = Load(host);
  bool changed = false;
  if (!key) {
    // Removes every section of that name. After the erase, the next lines have moved down to
    // r.first, so the search goes on from there and not from r.second.
    for (auto r = FindSection(p, section); r.first != std::string::npos; r = FindSection(p, section, r.first)) {
      p.lines.erase(p.lines.begin() + static_cast<ptrdiff_t>(r.first), p.lines.begin() + static_cast<ptrdiff_t>(r.second));
      changed = true;
    }
  } else {
    auto [begin, end] = FindSection(p, section);
    size_t found = std::string::npos;
    if (begin != std::string::npos) {
      for (size_t i = begin + 1; i < end && found == std::string::npos; ++i)
        if (p.lines[i].kind == Line::kKey && EqualNoCase(p.lines[i].name, key)) found = i;
    }
    if (!value) {
      if (found != std::string::npos) {
        p.lines.erase(p.lines.begin() + static_cast<ptrdiff_t>(found));
        changed = true;
      }
    } else {
      std::string k(Trim(key));
      // An existing key keeps its spelling from the file; a new one takes the caller's.
      Line line = Classify((found != std::string::npos ? p.lines[found].name : k) + "=" + value);
      if (found != std::string::npos) {
        // Compares the whole text, so "a = 1" rewritten as "a=1" counts as a change although the
        // value is the same.
        changed = p.lines[found].text != line.text;
        p.lines[found] = std::move(line);
      } else if (begin != std::string::npos) {
        // Steps back over blank lines at the section's end, so the new key joins the others and
        // the gap before the next header stays. With the header at 0, a key at 1, a blank at 2 and
        // end 3, the key goes in at 2.
        size_t at = end;
        while (at > begin + 1 && p.lines[at - 1].kind == Line::kOther && Trim(p.lines[at - 1].text).empty()) --at;
        p.lines.insert(p.lines.begin() + static_cast<ptrdiff_t>(at), std::move(line));
        changed = true;
      } else {
        while (!p.lines.empty() && p.lines.back().text.empty()) p.lines.pop_back();
        // Empty lines at the end of the file were dropped above, so the new header directly
        // follows the last line with text.
        p.lines.push_back(Classify(SectionHeader(section)));
        p.lines.push_back(std::move(line));
        changed = true;
      }
    }
  }
  // Removing what is not there, or writing an identical line, succeeds without replacing the file.
  if (!changed) return TRUE;
  return Save(host, p) ? TRUE : FALSE;
}

std::string WinIniHostPath() { return ProfileHostPath("win.ini"); }

}  // namespace

std::string ProfileHostPath(LPCSTR file) {
  if (!file || !*file) return ProfileHostPath("win.ini");
  bool bare = true;
  for (const char* p = file; *p; ++p) {
    // A trail byte may equal a backslash, so the pair is skipped whole; otherwise such a name
    // would be taken for one with a folder.
    if (IsGbkLeadByte(static_cast<unsigned char>(*p)) && p[1]) {
      ++p;
    } else if (*p == '\\' || *p == '/' || *p == ':') {
      bare = false;
    }
  }
  if (!bare) return HostPath(file);
  // The join is done in the Windows form because HostPath takes GBK; it also finds an existing
  // file whose name differs in case.
  return HostPath((WindowsPath(ConfigHostDir()) + "\\" + file).c_str());
}

}  // namespace platform

using namespace platform;

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size, LPCSTR file) {
  return ReadA(section, key, def, buf, size, ProfileHostPath(file));
}

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR buf, DWORD size, LPCWSTR file) {
  std::string f = NarrowArg(file);
  return ReadW(section, key, def, buf, size, ProfileHostPath(file ? f.c_str() : nullptr));
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT def, LPCSTR file) {
  return ReadInt(section, key, def, ProfileHostPath(file));
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT def, LPCWSTR file) {
  std::string s = NarrowArg(section), k = NarrowArg(key), f = NarrowArg(file);
  return ReadInt(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr, def,
                 ProfileHostPath(file ? f.c_str() : nullptr));
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  return Write(section, key, value, ProfileHostPath(file));
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  std::string s = NarrowArg(section), k = NarrowArg(key), v = NarrowArg(value), f = NarrowArg(file);
  return Write(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr, value ? v.c_str() : nullptr,
               ProfileHostPath(file ? f.c_str() : nullptr));
}

DWORD GetPrivateProfileSectionNamesA(LPSTR buf, DWORD size, LPCSTR file) {
  return ReadA(nullptr, nullptr, nullptr, buf, size, ProfileHostPath(file));
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buf, DWORD size, LPCWSTR file) {
  std::string f = NarrowArg(file);
  return ReadW(nullptr, nullptr, nullptr, buf, size, ProfileHostPath(file ? f.c_str() : nullptr));
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buf, DWORD size, LPCSTR file) {
  if (!section) return CopyAnswer<char>({}, true, buf, size);
  std::vector<std::string> items;
  {
    std::lock_guard<std::mutex> g(ProfileLock());
    const Profile& p = LoadForRead(ProfileHostPath(file));
    auto [begin, end] = FindSection(p, section);
    if (begin != std::string::npos) {
      for (size_t i = begin + 1; i < end; ++i) {
        if (p.lines[i].kind != Line::kKey) continue;
        std::string_view t = Trim(p.lines[i].text);
        // Rebuilt from the trimmed parts, so "a = 1" is listed as "a=1". Quotes stay here, unlike
        // in a read of one value.
        items.push_back(t.find('=') == std::string_view::npos ? std::string(t)
                                                              : p.lines[i].name + "=" + p.lines[i].value);
      }
    }
  }
  return CopyAnswer<char>(items, true, buf, size);
}

BOOL WritePrivateProfileSectionA(LPCSTR section, LPCSTR data, LPCSTR file) {
  if (!section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string host = ProfileHostPath(file);
  // Null data removes the section with its header, while an empty list, handled below, leaves the
  // header with nothing under it.
  if (!data) return Write(section, nullptr, nullptr, host);
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  WriteLock lock(host);
  Profile p = Load(host);
  std::vector<Line> body;
  // The data is a run of null-terminated strings ended by an empty one, so the loop stops at the
  // first empty string.
  for (const char* s = data; *s; s += strlen(s) + 1) body.push_back(Classify(s));
  auto [begin, end] = FindSection(p, section);
  if (begin == std::string::npos) {
    while (!p.lines.empty() && p.lines.back().text.empty()) p.lines.pop_back();
    p.lines.push_back(Classify(SectionHeader(section)));
    p.lines.insert(p.lines.end(), body.begin(), body.end());
  } else {
    // The + 1 spares the header line. All else in the section goes, comments and blank lines
    // included.
    p.lines.erase(p.lines.begin() + static_cast<ptrdiff_t>(begin) + 1, p.lines.begin() + static_cast<ptrdiff_t>(end));
    p.lines.insert(p.lines.begin() + static_cast<ptrdiff_t>(begin) + 1, body.begin(), body.end());
  }
  return Save(host, p) ? TRUE : FALSE;
}

namespace {
std::atomic<platform::ProfileDefaultSource> g_defaultSource{nullptr};
}  // namespace

void platform::SetProfileDefaultSource(ProfileDefaultSource source) { g_defaultSource = source; }

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size) {
  std::string computed;
  // Copied once, so a source removed by another thread between the test and the call cannot turn
  // into a null call.
  platform::ProfileDefaultSource source = g_defaultSource;
  // The source replaces only the default, so an entry in the file still wins. def then points into
  // computed, which must live until ReadA returns.
  if (section && key && source && source(section, key, &computed)) def = computed.c_str();
  return ReadA(section, key, def, buf, size, WinIniHostPath());
}

DWORD GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR buf, DWORD size) {
  platform::ProfileDefaultSource source = g_defaultSource;
  if (section && key && source) {
    std::string s = NarrowArg(section), k = NarrowArg(key), computed;
    if (source(s.c_str(), k.c_str(), &computed)) {
      std::u16string w = platform::GbkToUtf16(computed);
      return ReadW(section, key, reinterpret_cast<LPCWSTR>(w.c_str()), buf, size, WinIniHostPath());
    }
  }
  return ReadW(section, key, def, buf, size, WinIniHostPath());
}

// The default source is not asked for integers; a missing entry gives def.
UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT def) { return ReadInt(section, key, def, WinIniHostPath()); }

UINT GetProfileIntW(LPCWSTR section, LPCWSTR key, INT def) {
  std::string s = NarrowArg(section), k = NarrowArg(key);
  return ReadInt(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr, def, WinIniHostPath());
}

BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
  return Write(section, key, value, WinIniHostPath());
}

BOOL WriteProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value) {
  std::string s = NarrowArg(section), k = NarrowArg(key), v = NarrowArg(value);
  return Write(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr, value ? v.c_str() : nullptr,
               WinIniHostPath());
}
