// File information as the shell shows it: the name, a type name and the
// item's attributes. Icons come with the window manager's icon support.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/paths.h"
#include "platform/shell/shellapi.h"
#include "platform/shell/shlwapi.h"

namespace {

// cap counts the ending zero and must be at least 1, since cap - 1 would wrap at 0. Longer text is
// cut to fit, so the result is always terminated.
void CopyBounded(char* dst, size_t cap, const std::string& s) {
  size_t n = std::min(s.size(), cap - 1);
  // Never the first half of a character.
  if (n < s.size() && n > 0) n = platform::MbCharStart(s.c_str(), n);
  std::memcpy(dst, s.data(), n);
  dst[n] = 0;
}

// Gives "TXT 文件" for "a.txt". PathFindExtensionA returns the dot onwards, or the ending zero when
// there is no extension, so a name without one and a name ending in a bare dot both get the plain
// "文件".
std::string TypeName(const std::string& name, bool folder) {
  if (folder) return "文件夹";
  const char* ext = PathFindExtensionA(name.c_str());
  if (!*ext || !ext[1]) return "文件";
  std::string upper = ext + 1;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  return upper + " 文件";
}

}  // namespace

DWORD_PTR SHGetFileInfoA(LPCSTR pszPath, DWORD dwFileAttributes, SHFILEINFOA* psfi, UINT, UINT uFlags) {
  if (!pszPath) return 0;
  std::string path = pszPath;
  // With this flag the pointer is an item list rather than text, and only lists carrying the
  // marker written by SHGetSpecialFolderLocation can be turned into a path.
  if (uFlags & SHGFI_PIDL) {
    char buf[MAX_PATH];
    if (!SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(pszPath), buf)) return 0;
    path = buf;
  }
  DWORD attrs;
  // The caller's attributes stand in for the disk's, so the item need not exist.
  if (uFlags & SHGFI_USEFILEATTRIBUTES) {
    attrs = dwFileAttributes;
  } else {
    attrs = GetFileAttributesA(path.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return 0;
  }
  if (uFlags & SHGFI_EXETYPE) return 0;  // no programs of the pinned system's kinds here
  // Without a result structure the call still tells whether the item was found.
  if (!psfi) return 1;
  bool folder = attrs & FILE_ATTRIBUTE_DIRECTORY;
  psfi->hIcon = nullptr;
  psfi->iIcon = 0;
  if (uFlags & SHGFI_DISPLAYNAME) {
    std::string name = PathFindFileNameA(path.c_str());
    if (name.size() > 1 && (name.back() == '\\' || name.back() == '/')) name.pop_back();
    CopyBounded(psfi->szDisplayName, sizeof(psfi->szDisplayName), name);
  }
  if (uFlags & SHGFI_TYPENAME) CopyBounded(psfi->szTypeName, sizeof(psfi->szTypeName), TypeName(path, folder));
  if (uFlags & SHGFI_ATTRIBUTES) {
    DWORD a = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK | SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_FILESYSTEM;
    if (folder) a |= SFGAO_FOLDER;
    if (attrs & FILE_ATTRIBUTE_READONLY) a |= SFGAO_READONLY;
    if (attrs & FILE_ATTRIBUTE_HIDDEN) a |= SFGAO_HIDDEN;
    // Given attributes may describe a made-up path, so the disk is read only for a real folder. A
    // folder that cannot be opened yields no entries and the flag stays clear.
    if (folder && !(uFlags & SHGFI_USEFILEATTRIBUTES)) {
      std::string host = platform::HostPath(path.c_str());
      std::error_code ec;
      for (const auto& e : std::filesystem::directory_iterator(host, ec)) {
        if (e.is_directory(ec)) {
          a |= SFGAO_HASSUBFOLDER;
          break;
        }
      }
    }
    psfi->dwAttributes = a;
  }
  return 1;
}

PLATFORM_EXPORT("SHELL32.dll", "SHGetFileInfoA", &SHGetFileInfoA);
