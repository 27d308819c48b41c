#include "platform/kernel/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/kernel/fileapi_internal.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/store_file.h"

namespace platform {
namespace {

using Name = std::u16string;
using KeyPath = std::vector<Name>;  // folded component names from the top

struct Value {
  Name name;
  DWORD type = REG_NONE;
  std::string data;
};

// A key path holds at most this many names, the root's own included, and a
// name at most kMaxKeyName characters: deeper or longer ones are refused
// where a caller makes them and skipped where the file holds them.
constexpr size_t kMaxKeyDepth = 512;
constexpr size_t kMaxKeyName = 255;

struct Key {
  Name name;
  std::map<Name, std::unique_ptr<Key>> subkeys;  // by folded name: enumeration is sorted
  std::vector<Value> values;                     // in the order they were first set

  Key() = default;
  Key(Key&&) = default;
  Key& operator=(Key&&) = default;
  // A subtree is freed level by level, not by one call per level.
  ~Key() {
    std::vector<std::unique_ptr<Key>> doomed;
    auto take = [&doomed](Key& k) {
      for (auto& [folded, child] : k.subkeys) doomed.push_back(std::move(child));
      k.subkeys.clear();
    };
    take(*this);
    while (!doomed.empty()) {
      std::unique_ptr<Key> k = std::move(doomed.back());
      doomed.pop_back();
      take(*k);
    }  // k goes with no subkeys left
  }
};

Name Fold(Name s) {
  for (auto& c : s)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return s;
}

bool IsString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

struct OpenKey {
  KeyPath path;
  REGSAM sam;
  pid_t owner;  // the process that opened it (a forked child inherits its parent's)
};

// What tells one state of the file from another without reading it. The
// change time is set by the system on every write, rename and change of
// the times, and no writer can set it back: a file rewritten in its place
// with the same size and its modification time put back (or written twice
// within one tick of a coarse clock, its inode number used again) is still
// seen to have changed.
struct FileStamp {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  timespec ctime{};
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

FileStamp StampOf(const std::string& path) {
  FileStamp s;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
  }
  return s;
}

// Percent-escapes what would break the line format.
std::string Escape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '%' || c < 0x20 || c == 0x7F) {
      char buf[4];
      snprintf(buf, sizeof(buf), "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() + 0 && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string ToHex(const std::string& data) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(data.size() * 2);
  for (unsigned char c : data) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    int a = HexDigit(hex[i]), b = HexDigit(hex[i + 1]);
    if (a < 0 || b < 0) break;
    out += static_cast<char>(a * 16 + b);
  }
  return out;
}

// Original spellings for the keys a predefined root stands for.
const char16_t* DisplayName(const Name& folded) {
  if (folded == u"SOFTWARE") return u"Software";
  if (folded == u"CLASSES") return u"Classes";
  return nullptr;
}

// The names of a path written with backslashes, folded and as spelled
// (empty names between backslashes dropped); false when a name is longer
// than kMaxKeyName or there are more than kMaxKeyDepth of them.
bool SplitKeyPath(const Name& sub, KeyPath* parts, std::vector<Name>* spelled) {
  size_t start = 0;
  while (start <= sub.size()) {
    size_t end = sub.find(u'\\', start);
    if (end == Name::npos) end = sub.size();
    if (end > start) {
      if (end - start > kMaxKeyName || parts->size() >= kMaxKeyDepth) return false;
      Name part = sub.substr(start, end - start);
      spelled->push_back(part);
      parts->push_back(Fold(part));
    }
    start = end + 1;
  }
  return true;
}

class Store;

// One change of the tree, on paths resolved when it was made (never on
// handles, which may be closed by the time it is applied again). It sets
// `changed` when it changed anything.
using Edit = std::function<LONG(Store& s, bool* changed)>;

// The whole registry of this user, cached from its file. Changes are made
// in memory and kept as edits until the file is written: when the process
// closes its last open key, at RegFlushKey and at exit. The write runs under
// the cross-process lock; when another process wrote the file meanwhile,
// its contents are read and the edits made again on them, so that neither
// process loses a value.
class Store {
 public:
  std::mutex lock;
  std::map<uintptr_t, OpenKey> handles;
  uintptr_t nextHandle = 0x1000;
  // The write batches alive in this process (RegistryWriteBatch): while
  // any is, the last key's close leaves the changes in memory. A child made
  // by fork starts with none: the batches it inherited are its parent's,
  // and its own changes reach the file as a process without a batch writes
  // them.
  int BatchesAlive() {
    if (batchesPid_ != getpid()) {
      batches_ = 0;
      batchesPid_ = getpid();
    }
    return batches_;
  }
  void BatchBegun() { batches_ = BatchesAlive() + 1; }
  // Whether another batch of this process still lives once this one ended.
  bool BatchEnded() { return BatchesAlive() > 0 && --batches_ > 0; }

  // Re-locates the file and re-reads it when it changed, the edits not yet
  // written made again on what was read. Caller holds lock.
  void Refresh() {
    DropInherited();
    std::string path = RegistryHostPath();
    if (path != path_) {
      // The edits belong to the file they were made on.
      if (loaded_) Flush();
      pending_.clear();
      path_ = path;
      loaded_ = false;
    }
    FileStamp now = StampOf(path_);
    if (loaded_ && now == stamp_) return;
    Load();
    Replay();
    stamp_ = now;
    loaded_ = true;
  }

  // Writes what was not written yet and forgets what was read.
  void Forget() {
    Flush();
    loaded_ = false;
  }

  // Makes a change on the freshest contents; a change that succeeded and
  // changed anything is kept for the next write. `changedOut` tells
  // whether it changed anything.
  LONG Change(Edit edit, bool* changedOut = nullptr) {
    Refresh();
    bool changed = false;
    LONG r = edit(*this, &changed);
    if (r == ERROR_SUCCESS && changed) {
      if (pending_.empty()) pendingPid_ = getpid();
      pending_.push_back(std::move(edit));
    }
    if (changedOut) *changedOut = changed;
    return r;
  }

  // Writes the edits not yet written, under the cross-process lock, on the
  // file's freshest contents. A write that fails drops them and reads the
  // file again: the caller is told, and the registry is what the file
  // holds. Caller holds lock.
  bool Flush() {
    DropInherited();
    if (pending_.empty()) return true;
    StoreLock fileLock(path_);
    if (!loaded_ || !(StampOf(path_) == stamp_)) {
      Load();
      Replay();
    }
    bool ok = Save();
    pending_.clear();
    if (!ok) loaded_ = false;
    return ok;
  }

  Key* Root() { return &root_; }
  const std::string& Path() const { return path_; }

  Key* Walk(const KeyPath& path, bool create, bool* created = nullptr) {
    Key* k = &root_;
    for (const Name& part : path) {
      auto it = k->subkeys.find(part);
      if (it == k->subkeys.end()) {
        if (!create) return nullptr;
        auto child = std::make_unique<Key>();
        child->name = DisplayName(part) ? Name(DisplayName(part)) : part;
        it = k->subkeys.emplace(part, std::move(child)).first;
        if (created) *created = true;
      }
      k = it->second.get();
    }
    return k;
  }

 private:
  void Replay() {
    for (Edit& edit : pending_) {
      bool changed = false;
      edit(*this, &changed);  // an edit the other process's change made void is dropped
    }
  }

  // A child made by fork starts with its parent's edits in memory; they are
  // the parent's to write, so the child reads the file afresh.
  void DropInherited() {
    if (pending_.empty() || pendingPid_ == getpid()) return;
    pending_.clear();
    loaded_ = false;
  }

  void Load() {
    root_ = Key();
    fileText_.clear();
    FILE* f = fopen(path_.c_str(), "rb");
    if (!f) return;
    std::string line;
    Key* current = nullptr;
    int ch;
    auto handle = [&]() {
      if (line.size() > 2 && line[0] == 'K' && line[1] == '\t') {
        // A path deeper or a name longer than a caller can make comes from
        // a damaged file: the key and its values are skipped.
        current = nullptr;
        KeyPath parts;
        std::vector<Name> spelled;
        if (!SplitKeyPath(Utf8ToUtf16(Unescape(line.substr(2))), &parts, &spelled)) return;
        current = &root_;
        for (size_t i = 0; i < parts.size(); ++i) {
          auto it = current->subkeys.find(parts[i]);
          if (it == current->subkeys.end()) {
            auto child = std::make_unique<Key>();
            child->name = spelled[i];
            it = current->subkeys.emplace(parts[i], std::move(child)).first;
          }
          current = it->second.get();
        }
      } else if (line.size() > 2 && line[0] == 'V' && line[1] == '\t' && current) {
        size_t a = line.find('\t', 2);
        size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos) return;
        Value v;
        v.type = static_cast<DWORD>(strtoul(line.substr(2, a - 2).c_str(), nullptr, 10));
        v.name = Utf8ToUtf16(Unescape(line.substr(a + 1, b - a - 1)));
        v.data = FromHex(line.substr(b + 1));
        current->values.push_back(std::move(v));
      }
    };
    while ((ch = fgetc(f)) != EOF) {
      fileText_ += static_cast<char>(ch);
      if (ch == '\n') {
        handle();
        line.clear();
      } else if (ch != '\r') {
        line += static_cast<char>(ch);
      }
    }
    if (!line.empty()) handle();
    fclose(f);
  }

  // Every key below the root, parents before their subkeys and subkeys in
  // their sorted order. A key is written as its full path and its values
  // where it has values or no subkeys; the path of a deeper key names its
  // parents, which the reader makes as it meets them. So the file grows
  // with what it holds, not with the depth times the length of its paths.
  // The walk keeps its own stack and one path, cut back as it climbs.
  static void Write(const Key& root, std::string* out) {
    struct Level {
      const Key* key;
      std::map<Name, std::unique_ptr<Key>>::const_iterator next;
      size_t pathLength;  // the path's length before this key's name
    };
    std::vector<Level> stack;
    std::string path;
    stack.push_back(Level{&root, root.subkeys.begin(), 0});
    while (!stack.empty()) {
      Level& top = stack.back();
      if (top.next == top.key->subkeys.end()) {
        path.resize(top.pathLength);
        stack.pop_back();
        continue;
      }
      const Key& child = *(top.next++)->second;
      const size_t before = path.size();
      if (stack.size() > 1) path += "\\";
      path += Utf16ToUtf8(child.name);
      if (!child.values.empty() || child.subkeys.empty()) {
        *out += "K\t" + Escape(path) + "\n";
        for (const Value& v : child.values)
          *out += "V\t" + std::to_string(v.type) + "\t" + Escape(Utf16ToUtf8(v.name)) + "\t" + ToHex(v.data) + "\n";
      }
      stack.push_back(Level{&child, child.subkeys.begin(), before});
    }
  }

  bool Save() {
    std::string text = "TAMS-REGISTRY 1\n";
    Write(root_, &text);
    // Changes that leave the file as it is (values stored again as they
    // were, a list rewritten whole) write nothing.
    if (stamp_.exists && text == fileText_) return true;
    // Replaced whole (see store_file.h), which also removes what killed
    // writers left.
    if (!ReplaceFileContents(path_, text, 0600)) return false;
    stamp_ = StampOf(path_);
    fileText_ = std::move(text);
    return true;
  }

  Key root_;
  std::string path_;
  FileStamp stamp_;
  std::string fileText_;  // the file's contents as last read or written
  bool loaded_ = false;
  std::vector<Edit> pending_;  // made in memory, not yet in the file
  pid_t pendingPid_ = 0;       // the process that made them
  int batches_ = 0;
  pid_t batchesPid_ = 0;  // the process whose batches batches_ counts
};

void FlushAtExit();

Store& TheStore() {
  static Store* s = [] {
    Store* store = new Store;
    std::atexit(FlushAtExit);
    return store;
  }();
  return *s;
}

// A process that ends normally leaves nothing unwritten.
void FlushAtExit() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  s.Flush();
}

bool PredefinedPath(HKEY h, KeyPath* path) {
  auto v = static_cast<LONG>(reinterpret_cast<uintptr_t>(h));
  if (reinterpret_cast<uintptr_t>(h) != static_cast<uintptr_t>(static_cast<intptr_t>(v))) return false;
  switch (static_cast<uint32_t>(v)) {
    case 0x80000000u: *path = {u"HKEY_LOCAL_MACHINE", u"SOFTWARE", u"CLASSES"}; return true;
    case 0x80000001u: *path = {u"HKEY_CURRENT_USER"}; return true;
    case 0x80000002u: *path = {u"HKEY_LOCAL_MACHINE"}; return true;
    case 0x80000003u: *path = {u"HKEY_USERS"}; return true;
    case 0x80000005u: *path = {u"HKEY_CURRENT_CONFIG"}; return true;
    default: return false;
  }
}

REGSAM Normalise(REGSAM sam) {
  if (sam & (0x10000000u | MAXIMUM_ALLOWED)) sam |= KEY_ALL_ACCESS;  // GENERIC_ALL
  if (sam & 0x80000000u) sam |= KEY_READ;                             // GENERIC_READ
  if (sam & 0x40000000u) sam |= KEY_WRITE;                            // GENERIC_WRITE
  return sam;
}

// Resolves a handle to its key path and access. Caller holds the lock.
LONG Resolve(HKEY h, KeyPath* path, REGSAM* sam, bool* predefined = nullptr) {
  if (PredefinedPath(h, path)) {
    *sam = KEY_ALL_ACCESS;
    if (predefined) *predefined = true;
    return ERROR_SUCCESS;
  }
  if (predefined) *predefined = false;
  auto it = TheStore().handles.find(reinterpret_cast<uintptr_t>(h));
  if (it == TheStore().handles.end()) return ERROR_INVALID_HANDLE;
  *path = it->second.path;
  *sam = it->second.sam;
  return ERROR_SUCCESS;
}

// The key behind a handle; predefined roots exist always.
Key* KeyOf(HKEY h, REGSAM* sam, LONG* err) {
  KeyPath path;
  bool predefined = false;
  *err = Resolve(h, &path, sam, &predefined);
  if (*err != ERROR_SUCCESS) return nullptr;
  Key* k = TheStore().Walk(path, predefined);
  if (!k) *err = ERROR_KEY_DELETED;
  return k;
}

HKEY NewHandle(KeyPath path, REGSAM sam) {
  Store& s = TheStore();
  uintptr_t h = s.nextHandle;
  s.nextHandle += 4;
  s.handles[h] = OpenKey{std::move(path), Normalise(sam), getpid()};
  return reinterpret_cast<HKEY>(h);
}

LONG OpenOrCreate(HKEY parent, const Name* sub, REGSAM sam, PHKEY result, LPDWORD disposition, bool create) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  KeyPath base;
  REGSAM parentSam;
  bool predefined = false;
  LONG r = Resolve(parent, &base, &parentSam, &predefined);
  if (r != ERROR_SUCCESS) return r;
  KeyPath parts;
  std::vector<Name> spelled;
  if (sub && !SplitKeyPath(*sub, &parts, &spelled)) return ERROR_INVALID_PARAMETER;
  KeyPath full = base;
  full.insert(full.end(), parts.begin(), parts.end());
  if (full.size() > kMaxKeyDepth) return create ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND;
  s.Refresh();
  if (!create) {
    Key* k = s.Walk(full, false);
    if (!k && predefined && parts.empty()) k = s.Walk(full, true);
    if (!k) return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(full, sam);
    return ERROR_SUCCESS;
  }
  bool created = false;
  r = s.Change(
      [base, predefined, parts, spelled](Store& s, bool* changed) -> LONG {
        Key* k = s.Walk(base, predefined);
        if (!k) return ERROR_KEY_DELETED;
        for (size_t i = 0; i < parts.size(); ++i) {
          auto it = k->subkeys.find(parts[i]);
          if (it == k->subkeys.end()) {
            auto child = std::make_unique<Key>();
            child->name = spelled[i];
            it = k->subkeys.emplace(parts[i], std::move(child)).first;
            *changed = true;
          }
          k = it->second.get();
        }
        return ERROR_SUCCESS;
      },
      &created);
  if (r != ERROR_SUCCESS) return r;
  *result = NewHandle(full, sam);
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG QueryRaw(HKEY h, const Name& name, DWORD* type, std::string* data) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  s.Refresh();
  REGSAM sam;
  LONG r;
  Key* k = KeyOf(h, &sam, &r);
  if (!k) return r;
  if (!(sam & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  Name folded = Fold(name);
  for (const Value& v : k->values) {
    if (Fold(v.name) == folded) {
      *type = v.type;
      *data = v.data;
      return ERROR_SUCCESS;
    }
  }
  return ERROR_FILE_NOT_FOUND;
}

// The key an edit works on: the path of a handle, resolved as the edit is
// made, and whether the handle may change it.
struct EditTarget {
  KeyPath path;
  bool predefined = false;
  bool mayWrite = false;
};

LONG TargetOf(HKEY h, EditTarget* t) {
  REGSAM sam;
  LONG r = Resolve(h, &t->path, &sam, &t->predefined);
  t->mayWrite = (sam & KEY_SET_VALUE) != 0;
  return r;
}

LONG SetRaw(HKEY h, const Name& name, DWORD type, std::string data) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  EditTarget t;
  LONG r = TargetOf(h, &t);
  if (r != ERROR_SUCCESS) return r;
  return s.Change([t, name, type, data = std::move(data)](Store& s, bool* changed) -> LONG {
    Key* k = s.Walk(t.path, t.predefined);
    if (!k) return ERROR_KEY_DELETED;
    if (!t.mayWrite) return ERROR_ACCESS_DENIED;
    *changed = true;
    Name folded = Fold(name);
    for (Value& v : k->values) {
      if (Fold(v.name) == folded) {
        v.type = type;
        v.data = data;
        return ERROR_SUCCESS;
      }
    }
    k->values.push_back(Value{name, type, data});
    return ERROR_SUCCESS;
  });
}

LONG DeleteValueRaw(HKEY h, const Name& name) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  EditTarget t;
  LONG r = TargetOf(h, &t);
  if (r != ERROR_SUCCESS) return r;
  return s.Change([t, name](Store& s, bool* changed) -> LONG {
    Key* k = s.Walk(t.path, t.predefined);
    if (!k) return ERROR_KEY_DELETED;
    if (!t.mayWrite) return ERROR_ACCESS_DENIED;
    Name folded = Fold(name);
    for (auto it = k->values.begin(); it != k->values.end(); ++it) {
      if (Fold(it->name) == folded) {
        k->values.erase(it);
        *changed = true;
        return ERROR_SUCCESS;
      }
    }
    return ERROR_FILE_NOT_FOUND;
  });
}

enum class DeleteMode { kLeafOnly, kTree, kContents };

LONG DeleteKeyRaw(HKEY h, const Name* sub, DeleteMode mode) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  KeyPath base;
  REGSAM sam;
  bool predefined = false;
  LONG r = Resolve(h, &base, &sam, &predefined);
  if (r != ERROR_SUCCESS) return r;
  KeyPath parts;
  std::vector<Name> spelled;
  if (sub && !SplitKeyPath(*sub, &parts, &spelled)) return ERROR_INVALID_PARAMETER;
  if (parts.empty() && predefined && mode != DeleteMode::kContents) return ERROR_ACCESS_DENIED;
  KeyPath full = base;
  full.insert(full.end(), parts.begin(), parts.end());
  const bool whole = parts.empty();
  return s.Change([full, predefined, whole, mode](Store& s, bool* changed) -> LONG {
    Key* k = s.Walk(full, predefined && whole);
    if (!k) return whole ? ERROR_KEY_DELETED : ERROR_FILE_NOT_FOUND;
    if (mode == DeleteMode::kContents) {
      *changed = !k->values.empty() || !k->subkeys.empty();
      k->values.clear();
      k->subkeys.clear();
      return ERROR_SUCCESS;
    }
    if (mode == DeleteMode::kLeafOnly && !k->subkeys.empty()) return ERROR_ACCESS_DENIED;
    KeyPath parentPath(full.begin(), full.end() - 1);
    Key* parent = s.Walk(parentPath, false);
    if (!parent) return ERROR_FILE_NOT_FOUND;
    parent->subkeys.erase(full.back());
    *changed = true;
    return ERROR_SUCCESS;
  });
}

struct KeyInfo {
  std::vector<Name> subkeys;
  std::vector<Value> values;
};

LONG Snapshot(HKEY h, KeyInfo* info, REGSAM need) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  s.Refresh();
  REGSAM sam;
  LONG r;
  Key* k = KeyOf(h, &sam, &r);
  if (!k) return r;
  if (need && !(sam & need)) return ERROR_ACCESS_DENIED;
  for (const auto& [folded, child] : k->subkeys) info->subkeys.push_back(child->name);
  info->values = k->values;
  return ERROR_SUCCESS;
}

FILETIME RegistryTime() {
  struct stat st;
  if (stat(RegistryHostPath().c_str(), &st) == 0) return FileTimeFromTimespec(st.st_mtim);
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return FileTimeFromTimespec(now);
}

// String data in the A functions' form: GBK, null characters kept.
std::string Utf16BytesToGbk(const std::string& bytes) {
  std::u16string w(bytes.size() / 2, u'\0');
  memcpy(w.data(), bytes.data(), w.size() * 2);
  std::string out;
  size_t start = 0;
  while (start <= w.size()) {
    size_t end = w.find(u'\0', start);
    if (end == std::u16string::npos) end = w.size();
    out += Utf16ToGbk(std::u16string_view(w).substr(start, end - start));
    if (end < w.size()) out += '\0';
    start = end + 1;
  }
  return out;
}

std::string GbkToUtf16Bytes(const std::string& gbk) {
  std::u16string w;
  size_t start = 0;
  while (start <= gbk.size()) {
    size_t end = gbk.find('\0', start);
    if (end == std::string::npos) end = gbk.size();
    w += GbkToUtf16(std::string_view(gbk).substr(start, end - start));
    if (end < gbk.size()) w += u'\0';
    start = end + 1;
  }
  return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 2);
}

LONG CopyData(const std::string& data, DWORD type, bool wide, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpType) *lpType = type;
  if (!lpData) {
    if (lpcbData) *lpcbData = static_cast<DWORD>(data.size());
    return ERROR_SUCCESS;
  }
  if (!lpcbData) return ERROR_INVALID_PARAMETER;
  DWORD room = *lpcbData;
  *lpcbData = static_cast<DWORD>(data.size());
  if (room < data.size()) return ERROR_MORE_DATA;
  memcpy(lpData, data.data(), data.size());
  // A string stored without its null still reads back terminated when the
  // buffer has room, so the caller never runs off its end.
  if (IsString(type)) {
    size_t nul = wide ? 2 : 1;
    bool terminated = data.size() >= nul && data.compare(data.size() - nul, nul, std::string(nul, '\0')) == 0;
    if (!terminated && room >= data.size() + nul) memset(lpData + data.size(), 0, nul);
  }
  return ERROR_SUCCESS;
}

Name WideName(LPCSTR s) { return s ? GbkToUtf16(s) : Name(); }
Name WideName(LPCWSTR s) { return s ? Name(s) : Name(); }

template <class Ch>
LONG CopyName(const std::basic_string<Ch>& name, Ch* buf, LPDWORD cch) {
  if (!cch) return ERROR_INVALID_PARAMETER;
  if (!buf || *cch <= name.size()) {
    return ERROR_MORE_DATA;
  }
  memcpy(buf, name.data(), name.size() * sizeof(Ch));
  buf[name.size()] = 0;
  *cch = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

std::string RegistryHostPath() { return ConfigHostDir() + "/registry"; }

void ResetRegistryForTests() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  s.Forget();
}

RegistryWriteBatch::RegistryWriteBatch() : owner_(getpid()) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  s.BatchBegun();
}

RegistryWriteBatch::~RegistryWriteBatch() { End(); }

bool RegistryWriteBatch::End() {
  if (ended_) return true;
  ended_ = true;
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  // A batch a forked child inherited is its parent's: the child never
  // counted it.
  if (owner_ != getpid()) return true;
  return s.BatchEnded() || s.Flush();
}

}  // namespace platform

using namespace platform;

LSTATUS RegCreateKeyExA(HKEY h, LPCSTR sub, DWORD, LPSTR, DWORD, REGSAM sam, LPSECURITY_ATTRIBUTES, PHKEY result,
                        LPDWORD disposition) {
  Name w = WideName(sub);
  return OpenOrCreate(h, &w, sam, result, disposition, true);
}

LSTATUS RegCreateKeyExW(HKEY h, LPCWSTR sub, DWORD, LPWSTR, DWORD, REGSAM sam, LPSECURITY_ATTRIBUTES, PHKEY result,
                        LPDWORD disposition) {
  Name w = WideName(sub);
  return OpenOrCreate(h, &w, sam, result, disposition, true);
}

LSTATUS RegOpenKeyExA(HKEY h, LPCSTR sub, DWORD, REGSAM sam, PHKEY result) {
  Name w = WideName(sub);
  return OpenOrCreate(h, &w, sam, result, nullptr, false);
}

LSTATUS RegOpenKeyExW(HKEY h, LPCWSTR sub, DWORD, REGSAM sam, PHKEY result) {
  Name w = WideName(sub);
  return OpenOrCreate(h, &w, sam, result, nullptr, false);
}

LSTATUS RegOpenKeyA(HKEY h, LPCSTR sub, PHKEY result) { return RegOpenKeyExA(h, sub, 0, MAXIMUM_ALLOWED, result); }
LSTATUS RegOpenKeyW(HKEY h, LPCWSTR sub, PHKEY result) { return RegOpenKeyExW(h, sub, 0, MAXIMUM_ALLOWED, result); }
LSTATUS RegCreateKeyA(HKEY h, LPCSTR sub, PHKEY result) {
  return RegCreateKeyExA(h, sub, 0, nullptr, 0, MAXIMUM_ALLOWED, nullptr, result, nullptr);
}
LSTATUS RegCreateKeyW(HKEY h, LPCWSTR sub, PHKEY result) {
  return RegCreateKeyExW(h, sub, 0, nullptr, 0, MAXIMUM_ALLOWED, nullptr, result, nullptr);
}

LSTATUS RegCloseKey(HKEY h) {
  KeyPath path;
  if (PredefinedPath(h, &path)) return ERROR_SUCCESS;
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.handles.erase(reinterpret_cast<uintptr_t>(h))) return ERROR_INVALID_HANDLE;
  // The last key this process opened closed: what was changed goes to the
  // file, unless a write batch gathers it.
  if (s.BatchesAlive() > 0) return ERROR_SUCCESS;
  const pid_t self = getpid();
  for (const auto& [handle, key] : s.handles)
    if (key.owner == self) return ERROR_SUCCESS;
  return s.Flush() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LSTATUS RegFlushKey(HKEY h) {
  {
    Store& s = TheStore();
    std::lock_guard<std::mutex> g(s.lock);
    KeyPath path;
    REGSAM sam;
    LONG r = Resolve(h, &path, &sam);
    if (r != ERROR_SUCCESS) return r;
    if (!s.Flush()) return ERROR_CANTWRITE;
  }
  // The file is written; make it durable.
  int fd = open(RegistryHostPath().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY h, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD cb) {
  DWORD t;
  std::string raw;
  LONG r = QueryRaw(h, WideName(name), &t, &raw);
  if (r != ERROR_SUCCESS) return r;
  if (IsString(t)) raw = Utf16BytesToGbk(raw);
  return CopyData(raw, t, false, type, data, cb);
}

LSTATUS RegQueryValueExW(HKEY h, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD cb) {
  DWORD t;
  std::string raw;
  LONG r = QueryRaw(h, WideName(name), &t, &raw);
  if (r != ERROR_SUCCESS) return r;
  return CopyData(raw, t, true, type, data, cb);
}

LSTATUS RegSetValueExA(HKEY h, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD cb) {
  if (!data && cb) return ERROR_NOACCESS;
  std::string raw(reinterpret_cast<const char*>(data), data ? cb : 0);
  if (IsString(type)) raw = GbkToUtf16Bytes(raw);
  return SetRaw(h, WideName(name), type, std::move(raw));
}

LSTATUS RegSetValueExW(HKEY h, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD cb) {
  if (!data && cb) return ERROR_NOACCESS;
  std::string raw(reinterpret_cast<const char*>(data), data ? cb : 0);
  if (IsString(type) && raw.size() % 2) raw.pop_back();
  return SetRaw(h, WideName(name), type, std::move(raw));
}

LSTATUS RegQueryValueA(HKEY h, LPCSTR sub, LPSTR data, PLONG cb) {
  HKEY k = h;
  bool opened = sub && *sub;
  if (opened) {
    LONG r = RegOpenKeyExA(h, sub, 0, KEY_QUERY_VALUE, &k);
    if (r != ERROR_SUCCESS) return r;
  }
  DWORD t = REG_SZ;
  std::string raw;
  LONG r = QueryRaw(k, Name(), &t, &raw);
  if (opened) RegCloseKey(k);
  // A key whose default value was never set reads as an empty string.
  if (r == ERROR_FILE_NOT_FOUND) raw = std::string(2, '\0'), r = ERROR_SUCCESS;
  if (r != ERROR_SUCCESS) return r;
  std::string gbk = Utf16BytesToGbk(raw);
  if (gbk.empty() || gbk.back() != '\0') gbk += '\0';
  DWORD size = cb ? static_cast<DWORD>(*cb) : 0;
  r = CopyData(gbk, REG_SZ, false, nullptr, reinterpret_cast<LPBYTE>(data), cb ? &size : nullptr);
  if (cb) *cb = static_cast<LONG>(size);
  return r;
}

LSTATUS RegQueryValueW(HKEY h, LPCWSTR sub, LPWSTR data, PLONG cb) {
  HKEY k = h;
  bool opened = sub && *sub;
  if (opened) {
    LONG r = RegOpenKeyExW(h, sub, 0, KEY_QUERY_VALUE, &k);
    if (r != ERROR_SUCCESS) return r;
  }
  DWORD t = REG_SZ;
  std::string raw;
  LONG r = QueryRaw(k, Name(), &t, &raw);
  if (opened) RegCloseKey(k);
  if (r == ERROR_FILE_NOT_FOUND) raw = std::string(2, '\0'), r = ERROR_SUCCESS;
  if (r != ERROR_SUCCESS) return r;
  if (raw.size() < 2 || raw.compare(raw.size() - 2, 2, std::string(2, '\0')) != 0) raw.append(2, '\0');
  DWORD size = cb ? static_cast<DWORD>(*cb) : 0;
  r = CopyData(raw, REG_SZ, true, nullptr, reinterpret_cast<LPBYTE>(data), cb ? &size : nullptr);
  if (cb) *cb = static_cast<LONG>(size);
  return r;
}

LSTATUS RegSetValueA(HKEY h, LPCSTR sub, DWORD type, LPCSTR data, DWORD) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  HKEY k = h;
  bool opened = sub && *sub;
  if (opened) {
    LONG r = RegCreateKeyExA(h, sub, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr);
    if (r != ERROR_SUCCESS) return r;
  }
  LONG r = RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                          static_cast<DWORD>(strlen(data) + 1));
  if (opened) RegCloseKey(k);
  return r;
}

LSTATUS RegSetValueW(HKEY h, LPCWSTR sub, DWORD type, LPCWSTR data, DWORD) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  HKEY k = h;
  bool opened = sub && *sub;
  if (opened) {
    LONG r = RegCreateKeyExW(h, sub, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr);
    if (r != ERROR_SUCCESS) return r;
  }
  size_t len = std::char_traits<char16_t>::length(data);
  LONG r = RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                          static_cast<DWORD>((len + 1) * sizeof(WCHAR)));
  if (opened) RegCloseKey(k);
  return r;
}

LSTATUS RegDeleteValueA(HKEY h, LPCSTR name) { return DeleteValueRaw(h, WideName(name)); }
LSTATUS RegDeleteValueW(HKEY h, LPCWSTR name) { return DeleteValueRaw(h, WideName(name)); }

LSTATUS RegDeleteKeyA(HKEY h, LPCSTR sub) {
  if (!sub) return ERROR_INVALID_PARAMETER;
  Name w = WideName(sub);
  return DeleteKeyRaw(h, &w, DeleteMode::kLeafOnly);
}

LSTATUS RegDeleteKeyW(HKEY h, LPCWSTR sub) {
  if (!sub) return ERROR_INVALID_PARAMETER;
  Name w = WideName(sub);
  return DeleteKeyRaw(h, &w, DeleteMode::kLeafOnly);
}

LSTATUS RegDeleteTreeA(HKEY h, LPCSTR sub) {
  if (!sub) return DeleteKeyRaw(h, nullptr, DeleteMode::kContents);
  Name w = WideName(sub);
  return DeleteKeyRaw(h, &w, DeleteMode::kTree);
}

LSTATUS RegDeleteTreeW(HKEY h, LPCWSTR sub) {
  if (!sub) return DeleteKeyRaw(h, nullptr, DeleteMode::kContents);
  Name w = WideName(sub);
  return DeleteKeyRaw(h, &w, DeleteMode::kTree);
}

DWORD SHDeleteKeyA(HKEY h, LPCSTR sub) {
  Name w = WideName(sub);
  return static_cast<DWORD>(DeleteKeyRaw(h, &w, DeleteMode::kTree));
}

DWORD SHDeleteKeyW(HKEY h, LPCWSTR sub) {
  Name w = WideName(sub);
  return static_cast<DWORD>(DeleteKeyRaw(h, &w, DeleteMode::kTree));
}

LSTATUS RegEnumKeyExA(HKEY h, DWORD index, LPSTR name, LPDWORD cch, LPDWORD, LPSTR cls, LPDWORD cchClass,
                      PFILETIME lastWrite) {
  KeyInfo info;
  LONG r = Snapshot(h, &info, 0);
  if (r != ERROR_SUCCESS) return r;
  if (index >= info.subkeys.size()) return ERROR_NO_MORE_ITEMS;
  r = CopyName(Utf16ToGbk(info.subkeys[index]), name, cch);
  if (r != ERROR_SUCCESS) return r;
  if (cls && cchClass && *cchClass) cls[0] = 0;
  if (cchClass) *cchClass = 0;
  if (lastWrite) *lastWrite = RegistryTime();
  return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyExW(HKEY h, DWORD index, LPWSTR name, LPDWORD cch, LPDWORD, LPWSTR cls, LPDWORD cchClass,
                      PFILETIME lastWrite) {
  KeyInfo info;
  LONG r = Snapshot(h, &info, 0);
  if (r != ERROR_SUCCESS) return r;
  if (index >= info.subkeys.size()) return ERROR_NO_MORE_ITEMS;
  r = CopyName(info.subkeys[index], name, cch);
  if (r != ERROR_SUCCESS) return r;
  if (cls && cchClass && *cchClass) cls[0] = 0;
  if (cchClass) *cchClass = 0;
  if (lastWrite) *lastWrite = RegistryTime();
  return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyA(HKEY h, DWORD index, LPSTR name, DWORD cch) {
  return RegEnumKeyExA(h, index, name, &cch, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumKeyW(HKEY h, DWORD index, LPWSTR name, DWORD cch) {
  return RegEnumKeyExW(h, index, name, &cch, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValueA(HKEY h, DWORD index, LPSTR name, LPDWORD cch, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD cb) {
  KeyInfo info;
  LONG r = Snapshot(h, &info, KEY_QUERY_VALUE);
  if (r != ERROR_SUCCESS) return r;
  if (index >= info.values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& v = info.values[index];
  r = CopyName(Utf16ToGbk(v.name), name, cch);
  if (r != ERROR_SUCCESS) return r;
  std::string raw = IsString(v.type) ? Utf16BytesToGbk(v.data) : v.data;
  return CopyData(raw, v.type, false, type, data, cb);
}

LSTATUS RegEnumValueW(HKEY h, DWORD index, LPWSTR name, LPDWORD cch, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD cb) {
  KeyInfo info;
  LONG r = Snapshot(h, &info, KEY_QUERY_VALUE);
  if (r != ERROR_SUCCESS) return r;
  if (index >= info.values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& v = info.values[index];
  r = CopyName(v.name, name, cch);
  if (r != ERROR_SUCCESS) return r;
  return CopyData(v.data, v.type, true, type, data, cb);
}

namespace {

LSTATUS QueryInfo(HKEY h, bool wide, LPDWORD cchClass, LPDWORD subKeys, LPDWORD maxSubKey, LPDWORD maxClass,
                  LPDWORD values, LPDWORD maxValueName, LPDWORD maxValue, LPDWORD security, PFILETIME lastWrite) {
  KeyInfo info;
  LONG r = Snapshot(h, &info, 0);
  if (r != ERROR_SUCCESS) return r;
  // Lengths are in the caller's characters: GBK bytes for the A form.
  auto len = [wide](const Name& n) { return static_cast<DWORD>(wide ? n.size() : Utf16ToGbk(n).size()); };
  DWORD mk = 0, mv = 0, md = 0;
  for (const Name& n : info.subkeys) mk = std::max(mk, len(n));
  for (const Value& v : info.values) {
    mv = std::max(mv, len(v.name));
    DWORD size = static_cast<DWORD>((IsString(v.type) && !wide) ? Utf16BytesToGbk(v.data).size() : v.data.size());
    md = std::max(md, size);
  }
  if (cchClass) *cchClass = 0;
  if (subKeys) *subKeys = static_cast<DWORD>(info.subkeys.size());
  if (maxSubKey) *maxSubKey = mk;
  if (maxClass) *maxClass = 0;
  if (values) *values = static_cast<DWORD>(info.values.size());
  if (maxValueName) *maxValueName = mv;
  if (maxValue) *maxValue = md;
  if (security) *security = 0;
  if (lastWrite) *lastWrite = RegistryTime();
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegQueryInfoKeyA(HKEY h, LPSTR cls, LPDWORD cchClass, LPDWORD, LPDWORD subKeys, LPDWORD maxSubKey,
                         LPDWORD maxClass, LPDWORD values, LPDWORD maxValueName, LPDWORD maxValue, LPDWORD security,
                         PFILETIME lastWrite) {
  if (cls && cchClass && *cchClass) cls[0] = 0;
  return QueryInfo(h, false, cchClass, subKeys, maxSubKey, maxClass, values, maxValueName, maxValue, security,
                   lastWrite);
}

LSTATUS RegQueryInfoKeyW(HKEY h, LPWSTR cls, LPDWORD cchClass, LPDWORD, LPDWORD subKeys, LPDWORD maxSubKey,
                         LPDWORD maxClass, LPDWORD values, LPDWORD maxValueName, LPDWORD maxValue, LPDWORD security,
                         PFILETIME lastWrite) {
  if (cls && cchClass && *cchClass) cls[0] = 0;
  return QueryInfo(h, true, cchClass, subKeys, maxSubKey, maxClass, values, maxValueName, maxValue, security,
                   lastWrite);
}
