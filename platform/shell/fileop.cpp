// File operations on lists of names: copy, move, rename and delete, the
// names possibly ending in a wildcard pattern. There is no progress or
// confirmation window; an operation runs as if confirmed.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/paths.h"
#include "platform/shell/shellapi.h"
#include "platform/shell/shlwapi.h"

namespace fs = std::filesystem;

namespace {

// Names follow one another, each with its own ending zero, and an empty name ends the list:
// "a\0b\0\0" gives "a" and "b". A null pointer gives an empty list, which SHFileOperationA relies
// on for a missing pTo.
std::vector<std::string> NameList(LPCSTR p) {
  std::vector<std::string> out;
  if (!p) return out;
  while (*p) {
    out.emplace_back(p);
    p += out.back().size() + 1;
  }
  return out;
}

bool HasWildcard(const char* name) {
  for (const char* p = name; *p; p += platform::MbCharLen(p))
    if (*p == '*' || *p == '?') return true;
  return false;
}

// The Linux paths a name stands for: the file itself, or the matches of a
// pattern in its last component. False when a plain name does not exist.
bool Expand(const std::string& name, bool filesOnly, std::vector<std::string>* out) {
  // Points into name itself, so it serves both as the pattern and as the place where the folder
  // part ends.
  const char* last = PathFindFileNameA(name.c_str());
  if (!HasWildcard(last)) {
    std::string host = platform::HostPath(name.c_str());
    std::error_code ec;
    // The status of a link itself is asked for, not that of its target, so a dangling link still
    // counts as existing and can be deleted or renamed.
    if (host.empty() || !fs::exists(fs::symlink_status(host, ec))) return false;
    out->push_back(host);
    return true;
  }
  // Keeps the separator, so "C:\dir\*.txt" gives "C:\dir\". A bare "*.txt" gives an empty folder,
  // and the current one is searched.
  std::string folder(name.c_str(), last);
  std::string hostFolder = platform::HostPath(folder.empty() ? "." : folder.c_str());
  DIR* d = hostFolder.empty() ? nullptr : opendir(hostFolder.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    // A pattern such as "*" would match these two as well, and a delete would then reach the
    // folder itself and its parent.
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    std::string full = hostFolder + "/" + e->d_name;
    std::error_code ec;
    // This test follows links, so a link to a folder is left out too.
    if (filesOnly && fs::is_directory(full, ec)) continue;
    // Names on disk are UTF-8 and the pattern is in the narrow code page, so the name is converted
    // for the match only; the list keeps the name as the disk has it. A pattern that matches
    // nothing still succeeds and adds no sources.
    if (PathMatchSpecA(platform::Utf8ToGbk(e->d_name).c_str(), last)) out->push_back(full);
  }
  closedir(d);
  return true;
}

// Local time, as the trash record's DeletionDate expects, with fields padded by zeros and a "T"
// between date and time.
std::string Now() {
  SYSTEMTIME st{};
  platform::UnitsToSystemTime(platform::LocalNow(), &st);
  char buf[64];
  snprintf(buf, sizeof(buf), "%04d-%02d-%02dT%02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
           st.wSecond);
  return buf;
}

// Percent-encodes byte by byte and leaves slashes alone: "/a b" becomes "/a%20b", and a hanzi in
// UTF-8 becomes three escapes. The bytes are taken as unsigned so that c >> 4 stays within 0 to 15
// as an index.
std::string UriPath(const std::string& p) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : p) {
    if (isalnum(c) || std::strchr("/-_.~", c)) {
      out += (char)c;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Moves a file or folder into the desktop's trash, with the record the
// desktop needs to put it back.
bool MoveToTrash(const std::string& host, std::error_code& ec) {
  const char* dataHome = getenv("XDG_DATA_HOME");
  const char* home = getenv("HOME");
  std::string base = dataHome && *dataHome == '/' ? dataHome : std::string(home ? home : "/tmp") + "/.local/share";
  fs::path files = fs::path(base) / "Trash" / "files", info = fs::path(base) / "Trash" / "info";
  fs::create_directories(files, ec);
  fs::create_directories(info, ec);
  if (ec) return false;
  std::string name = fs::path(host).filename().string(), unique = name;
  // The trash pairs an item with its record by name, so the name must be free in both folders. A
  // second "a.txt" becomes "a.txt.2", the next "a.txt.3".
  for (int n = 2; fs::exists(files / unique) || fs::exists(info / (unique + ".trashinfo")); ++n)
    unique = name + "." + std::to_string(n);
  {
    // Written and closed before the item moves, so an item that arrives in the trash finds its
    // record there. If the move fails in the end, the record is removed again below.
    std::ofstream rec(info / (unique + ".trashinfo"));
    rec << "[Trash Info]\nPath=" << UriPath(fs::absolute(host).string()) << "\nDeletionDate=" << Now() << "\n";
  }
  fs::rename(host, files / unique, ec);
  if (ec) {
    // Another file system: copy, then remove the original.
    ec.clear();
    fs::copy(host, files / unique, fs::copy_options::recursive, ec);
    // The original goes only after the whole copy succeeded.
    if (!ec) fs::remove_all(host, ec);
  }
  if (ec) fs::remove(info / (unique + ".trashinfo"));
  return !ec;
}

// The name a copy gets when the target exists and the caller asked for
// renaming rather than replacing.
std::string FreeName(const fs::path& target) {
  // A free target is returned unchanged. Otherwise "a.txt" becomes "复件 a.txt", then "复件 (2) a.txt"
  // and so on until a name is free.
  std::error_code ec;
  if (!fs::exists(target, ec)) return target.string();
  std::string name = target.filename().string();
  // The literal is in the narrow code page while Linux names are UTF-8; joined unconverted, the
  // two would give a garbled name.
  std::string copyOf = platform::GbkToUtf8("复件 ");
  for (int n = 1;; ++n) {
    std::string candidate = n == 1 ? copyOf + name : platform::GbkToUtf8("复件 (") + std::to_string(n) + ") " + name;
    fs::path p = target.parent_path() / candidate;
    if (!fs::exists(p, ec)) return p.string();
  }
}

int CopyOrMove(const std::string& src, std::string dst, bool move, FILEOP_FLAGS flags) {
  std::error_code ec;
  // Source and target are the same item. With renaming asked for, a copy is made under a free
  // name, and flags of 0 keep the inner call from looking for another one. Without it there is
  // nothing to do, which counts as success.
  if (fs::equivalent(src, dst, ec)) return (flags & FOF_RENAMEONCOLLISION) ? CopyOrMove(src, FreeName(dst), move, 0) : 0;
  // The comparison can report an error when the target does not exist yet, which is the usual case
  // and no failure.
  ec.clear();
  if (flags & FOF_RENAMEONCOLLISION) dst = FreeName(dst);
  if (move) {
    if (fs::exists(dst, ec) && !fs::is_directory(dst, ec)) fs::remove(dst, ec);
    ec.clear();
    fs::rename(src, dst, ec);
    if (!ec) return 0;
    ec.clear();
  }
  // Reached by every copy, and by a move whose rename failed, for example across file systems or
  // onto a folder with contents. Copying into an existing folder merges: files of the same name
  // are overwritten and others stay.
  fs::copy(src, dst, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) return ERROR_ACCESS_DENIED;
  // The source is removed only once the copy has reported no error.
  if (move) fs::remove_all(src, ec);
  return ec ? ERROR_ACCESS_DENIED : 0;
}

}  // namespace

// Returns 0 or a Windows error code. Work stops at the first item that fails, and the items
// handled before it stay as they are.
int SHFileOperationA(LPSHFILEOPSTRUCTA op) {
  if (!op || !op->pFrom) return ERROR_INVALID_PARAMETER;
  op->fAnyOperationsAborted = FALSE;
  std::vector<std::string> from = NameList(op->pFrom), to = NameList(op->pTo);
  if (from.empty()) return ERROR_INVALID_PARAMETER;
  bool filesOnly = op->fFlags & FOF_FILESONLY;
  std::vector<std::string> sources;
  // All names are resolved before anything is changed, so one missing name fails the call with the
  // disk untouched.
  for (const std::string& name : from)
    if (!Expand(name, filesOnly, &sources)) return ERROR_FILE_NOT_FOUND;
  std::error_code ec;
  switch (op->wFunc) {
    case FO_DELETE:
      for (const std::string& s : sources) {
        // The comma expression deletes for good and then takes its result from ec, as the count
        // remove_all returns does not tell success.
        bool ok = (op->fFlags & FOF_ALLOWUNDO) ? MoveToTrash(s, ec) : (fs::remove_all(s, ec), !ec);
        if (!ok) return ERROR_ACCESS_DENIED;
      }
      return 0;
    case FO_RENAME: {
      // The count is taken after expansion, so a pattern is accepted here if exactly one item
      // matches it.
      if (sources.size() != 1 || to.size() != 1) return ERROR_INVALID_PARAMETER;
      std::string dst = platform::HostPathKeepLast(to[0].c_str());
      if (dst.empty()) return ERROR_PATH_NOT_FOUND;
      // Another item under the new name is not replaced. A target that is the source itself is let
      // through.
      if (fs::exists(dst, ec) && !fs::equivalent(sources[0], dst, ec)) return ERROR_ALREADY_EXISTS;
      fs::rename(sources[0], dst, ec);
      return ec ? ERROR_ACCESS_DENIED : 0;
    }
    case FO_COPY:
    case FO_MOVE: {
      if (to.empty()) return ERROR_INVALID_PARAMETER;
      bool move = op->wFunc == FO_MOVE;
      // Targets are paired with sources only when the counts agree after expansion. Otherwise
      // everything goes to the first target.
      bool multiDest = (op->fFlags & FOF_MULTIDESTFILES) && to.size() == sources.size();
      for (size_t i = 0; i < sources.size(); ++i) {
        std::string dst = platform::HostPathKeepLast((multiDest ? to[i] : to[0]).c_str());
        if (dst.empty()) return ERROR_PATH_NOT_FOUND;
        // Into an existing folder, or into a new one when several go there.
        bool intoFolder = !multiDest && (fs::is_directory(dst, ec) || sources.size() > 1 || from.size() > 1 ||
                                         HasWildcard(PathFindFileNameA(from[0].c_str())));
        // The source keeps its own name inside the folder: "/x/a.txt" into "/y" gives "/y/a.txt".
        if (intoFolder) {
          fs::create_directories(dst, ec);
          dst = (fs::path(dst) / fs::path(sources[i]).filename()).string();
        } else {
          // The target is the item's own new path here, so only the folders above it are created.
          fs::create_directories(fs::path(dst).parent_path(), ec);
        }
        if (int err = CopyOrMove(sources[i], dst, move, op->fFlags)) return err;
      }
      return 0;
    }
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

PLATFORM_EXPORT("SHELL32.dll", "SHFileOperationA", &SHFileOperationA);
