// The special folders: where each one lives on this machine, and the
// functions that hand them out in Windows form.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/kernel/modules.h"
#include "platform/com/runtime.h"
#include "platform/kernel/paths.h"
#include "platform/shell/shlobj.h"

namespace platform::shell {
namespace {

// An absolute HOME wins, then the account's entry in the user database, then "/tmp", so the result
// is never empty because HOME is unset.
std::string Home() {
  const char* h = getenv("HOME");
  if (h && *h == '/') return h;
  struct passwd* pw = getpwuid(getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default under the home folder.
std::string BaseDir(const char* var, const char* underHome) {
  const char* v = getenv(var);
  if (v && *v == '/') return v;
  return Home() + "/" + underHome;
}

// A user folder from the desktop's user-dirs.dirs (XDG_DOCUMENTS_DIR="$HOME/
// Documents" and the like), else the usual name under the home folder.
std::string UserDir(const char* key, const char* fallback) {
  // If the file is missing, the loop does not run and the fallback is used.
  std::ifstream f(BaseDir("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
  // The "=" belongs to the prefix, so a key that merely begins with this one does not match.
  std::string line, prefix = std::string(key) + "=";
  while (std::getline(f, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
    std::string v = line.substr(start + prefix.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // With a home of "/home/u", "$HOME/Music" becomes "/home/u/Music".
    if (v.compare(0, 5, "$HOME") == 0) v = Home() + v.substr(5);
    // Only an absolute path is accepted. Any other value is passed over and the search goes on
    // with the next line.
    if (!v.empty() && v.front() == '/') return v;
  }
  return Home() + "/" + fallback;
}

// "/a/b" gives "/a". "/a" gives "/", and so does a name without a slash, so repeated calls end at
// the root.
std::string Parent(const std::string& p) {
  size_t slash = p.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : p.substr(0, slash);
}

// Folders that always exist on the pinned system: made on first use here
// too, so a program can create its own folder inside them at once.
bool AlwaysPresent(int csidl) {
  // Compares plain folder numbers, so the flag bits must be masked off before the call, as Resolve
  // does.
  switch (csidl) {
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
    case CSIDL_COMMON_APPDATA:
    case CSIDL_WINDOWS:
    case CSIDL_SYSTEM:
    case CSIDL_FONTS:
    case CSIDL_PROFILE:
      return true;
    default:
      return false;
  }
}

// Marks the item lists built here, so that SHGetPathFromIDListA can refuse others. It has no
// ending zero: sizeof is exactly the four bytes that go into the item.
const char kIdMagic[4] = {'T', 'A', 'M', 'S'};

// Resolves a special folder, creating it when asked or when it always
// exists. S_OK, S_FALSE (known but missing) or E_INVALIDARG.
HRESULT Resolve(int csidl, bool create, bool verify, std::string* host) {
  *host = SpecialFolderHostPath(csidl & ~CSIDL_FLAG_MASK);
  if (host->empty()) return E_INVALIDARG;
  std::error_code ec;
  // A failure to create is not reported from here. It shows up as S_FALSE in the check below, or
  // not at all when the caller asked for no verification.
  if (create || AlwaysPresent(csidl & ~CSIDL_FLAG_MASK)) std::filesystem::create_directories(*host, ec);
  if (!verify) return S_OK;
  return std::filesystem::is_directory(*host, ec) ? S_OK : S_FALSE;
}

// Forwards to the CoTaskMem functions, so memory from one side can be freed by the other: a caller
// may release an item list from SHGetSpecialFolderLocation through this object.
class TaskAllocator final : public IMalloc {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = riid == IID_IUnknown || riid == IID_IMalloc ? static_cast<IMalloc*>(this) : nullptr;
    // The usual AddRef on the returned pointer is left out, because the object is not counted.
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  // One allocator for the process; references are not counted.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  // Never 0, since the object outlives every Release.
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  void* STDMETHODCALLTYPE Alloc(SIZE_T cb) override { return CoTaskMemAlloc(cb); }
  void* STDMETHODCALLTYPE Realloc(void* pv, SIZE_T cb) override { return CoTaskMemRealloc(pv, cb); }
  void STDMETHODCALLTYPE Free(void* pv) override { CoTaskMemFree(pv); }
  // Block sizes are not tracked, so there is no real size to give.
  SIZE_T STDMETHODCALLTYPE GetSize(void*) override { return (SIZE_T)-1; }
  // By the interface's convention, 1 means yes, 0 no and -1 that it cannot be told.
  int STDMETHODCALLTYPE DidAlloc(void*) override { return -1; }
  void STDMETHODCALLTYPE HeapMinimize() override {}
};

}  // namespace

// Only names the place and creates nothing; Resolve does that. It expects a number without flag
// bits, and an empty result means the folder is not known, which Resolve turns into E_INVALIDARG.
std::string SpecialFolderHostPath(int csidl) {
  switch (csidl) {
    case CSIDL_APPDATA: return BaseDir("XDG_CONFIG_HOME", ".config");
    case CSIDL_LOCAL_APPDATA: return BaseDir("XDG_DATA_HOME", ".local/share");
    // Lies within the current user's own data folder, so it is not in fact shared between
    // accounts.
    case CSIDL_COMMON_APPDATA: return BaseDir("XDG_DATA_HOME", ".local/share") + "/all-users";
    case CSIDL_PERSONAL: return UserDir("XDG_DOCUMENTS_DIR", "Documents");
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return UserDir("XDG_DESKTOP_DIR", "Desktop");
    case CSIDL_TEMPLATES: return UserDir("XDG_TEMPLATES_DIR", "Templates");
    case CSIDL_MYPICTURES: return UserDir("XDG_PICTURES_DIR", "Pictures");
    case CSIDL_MYMUSIC: return UserDir("XDG_MUSIC_DIR", "Music");
    case CSIDL_MYVIDEO: return UserDir("XDG_VIDEOS_DIR", "Videos");
    case CSIDL_PROFILE: return Home();
    case CSIDL_FONTS: return BaseDir("XDG_DATA_HOME", ".local/share") + "/fonts";
    // The platform's own settings folder holds what the program would look
    // for in the system folder (win.ini and the like).
    case CSIDL_WINDOWS: return platform::ConfigHostDir();
    case CSIDL_SYSTEM: return platform::ConfigHostDir() + "/system32";
    // Programs are installed side by side, as under the program-files folder.
    case CSIDL_PROGRAM_FILES: return Parent(Parent(platform::ProgramHostPath()));
    default: return {};
  }
}

}  // namespace platform::shell

using platform::shell::Resolve;

// The allocator is made on the first call and never deleted, so pointers handed out stay valid for
// the life of the process.
HRESULT SHGetMalloc(LPMALLOC* ppMalloc) {
  static platform::shell::TaskAllocator* allocator = new platform::shell::TaskAllocator;
  if (!ppMalloc) return E_INVALIDARG;
  *ppMalloc = allocator;
  return S_OK;
}

// The buffer must hold MAX_PATH characters. A known folder that does not exist returns S_FALSE
// with its path written, so FAILED and a comparison with S_OK give different answers.
HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath) {
  if (!pszPath) return E_INVALIDARG;
  pszPath[0] = 0;
  std::string host;
  HRESULT hr = Resolve(csidl, csidl & CSIDL_FLAG_CREATE, !(csidl & CSIDL_FLAG_DONT_VERIFY), &host);
  if (FAILED(hr)) return hr;
  std::string win = platform::WindowsPath(host);
  // The ending zero needs room too, so the longest path that fits is MAX_PATH - 1 bytes.
  if (win.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
  std::memcpy(pszPath, win.c_str(), win.size() + 1);
  return hr;
}

HRESULT SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath) {
  if (!pszPath) return E_INVALIDARG;
  char narrow[MAX_PATH];
  HRESULT hr = SHGetFolderPathA(hwnd, csidl, hToken, dwFlags, narrow);
  pszPath[0] = 0;
  if (FAILED(hr)) return hr;
  std::u16string w = platform::GbkToUtf16(narrow);
  if (w.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
  std::memcpy(pszPath, w.c_str(), (w.size() + 1) * sizeof(WCHAR));
  // Unlike the narrow function, a missing folder is a failure here, though its path has already
  // been written to the buffer.
  return hr == S_FALSE ? E_FAIL : hr;
}

// Comparing with S_OK makes a known but missing folder return FALSE. Setting fCreate adds the flag
// that makes Resolve create it first.
BOOL SHGetSpecialFolderPathA(HWND hwnd, LPSTR lpszPath, int csidl, BOOL fCreate) {
  return SHGetFolderPathA(hwnd, csidl | (fCreate ? CSIDL_FLAG_CREATE : 0), nullptr, 0, lpszPath) == S_OK;
}

BOOL SHGetSpecialFolderPathW(HWND hwnd, LPWSTR lpszPath, int csidl, BOOL fCreate) {
  return SHGetFolderPathW(hwnd, csidl | (fCreate ? CSIDL_FLAG_CREATE : 0), nullptr, 0, lpszPath) == S_OK;
}

// An item list here is one item holding a marker and the folder's Windows
// path, then the empty item that ends every list.
HRESULT SHGetSpecialFolderLocation(HWND, int nFolder, LPITEMIDLIST* ppidl) {
  if (!ppidl) return E_INVALIDARG;
  *ppidl = nullptr;
  std::string host;
  // Asks for no creation, but the folders AlwaysPresent lists are created all the same. Any other
  // missing folder ends in E_FAIL, since no list is made for it.
  HRESULT hr = Resolve(nFolder, false, true, &host);
  if (hr != S_OK) return hr == S_FALSE ? E_FAIL : hr;
  std::string win = platform::WindowsPath(host);
  // Size field, marker, path and its zero. For "C:\abc" that is 2 + 4 + 6 + 1 = 13 bytes, and the
  // allocation adds 2 for the closing item.
  size_t itemSize = 2 + sizeof(platform::shell::kIdMagic) + win.size() + 1;
  // The size field has 16 bits, and a larger item would be stored with a wrong length.
  if (itemSize > 0xFFFF) return E_FAIL;
  auto* p = static_cast<BYTE*>(CoTaskMemAlloc(itemSize + 2));
  if (!p) return E_OUTOFMEMORY;
  USHORT cb = (USHORT)itemSize, end = 0;
  std::memcpy(p, &cb, 2);
  std::memcpy(p + 2, platform::shell::kIdMagic, sizeof(platform::shell::kIdMagic));
  std::memcpy(p + 2 + sizeof(platform::shell::kIdMagic), win.c_str(), win.size() + 1);
  // A size of 0 ends the list. The block now belongs to the caller, who frees it with ILFree or
  // the task allocator.
  std::memcpy(p + itemSize, &end, 2);
  *ppidl = reinterpret_cast<LPITEMIDLIST>(p);
  return S_OK;
}

// Reads the first item only and fails for lists that were not built in the form above. The output
// is empty on failure.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR pszPath) {
  if (!pszPath) return FALSE;
  pszPath[0] = 0;
  if (!pidl) return FALSE;
  const BYTE* p = reinterpret_cast<const BYTE*>(pidl);
  USHORT cb;
  std::memcpy(&cb, p, 2);
  const size_t header = 2 + sizeof(platform::shell::kIdMagic);
  // The size is tested first, so the marker is compared only when the item is long enough to hold
  // it and at least one byte more.
  if (cb <= header || std::memcmp(p + 2, platform::shell::kIdMagic, sizeof(platform::shell::kIdMagic)) != 0)
    return FALSE;
  const char* path = reinterpret_cast<const char*>(p + header);
  size_t len = strnlen(path, cb - header);
  // A length equal to the space in the item means no ending zero was found there, so the item is
  // refused rather than read beyond its end.
  if (len >= MAX_PATH || len == cb - header) return FALSE;
  std::memcpy(pszPath, path, len + 1);
  return TRUE;
}

// The narrow function does the checks and never writes more than MAX_PATH bytes, which is what
// makes the local buffer large enough.
BOOL SHGetPathFromIDListW(LPCITEMIDLIST pidl, LPWSTR pszPath) {
  if (!pszPath) return FALSE;
  char narrow[MAX_PATH];
  pszPath[0] = 0;
  if (!SHGetPathFromIDListA(pidl, narrow)) return FALSE;
  std::u16string w = platform::GbkToUtf16(narrow);
  if (w.size() >= MAX_PATH) return FALSE;
  std::memcpy(pszPath, w.c_str(), (w.size() + 1) * sizeof(WCHAR));
  return TRUE;
}

// Matches the CoTaskMemAlloc in SHGetSpecialFolderLocation.
void ILFree(LPITEMIDLIST pidl) { CoTaskMemFree(pidl); }

// No dialog is shown. The null result is what a program gets when the user cancels, and the
// display name is emptied so that it holds no old text.
LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA lpbi) {
  if (lpbi && lpbi->pszDisplayName) lpbi->pszDisplayName[0] = 0;
  return nullptr;
}

LPITEMIDLIST SHBrowseForFolderW(LPBROWSEINFOW lpbi) {
  if (lpbi && lpbi->pszDisplayName) lpbi->pszDisplayName[0] = 0;
  return nullptr;
}

PLATFORM_EXPORT("SHELL32.dll", "SHGetMalloc", &SHGetMalloc);
PLATFORM_EXPORT("SHELL32.dll", "SHGetFolderPathA", &SHGetFolderPathA);
PLATFORM_EXPORT("SHELL32.dll", "SHGetFolderPathW", &SHGetFolderPathW);
PLATFORM_EXPORT("SHELL32.dll", "SHGetSpecialFolderPathA", &SHGetSpecialFolderPathA);
PLATFORM_EXPORT("SHELL32.dll", "SHGetSpecialFolderPathW", &SHGetSpecialFolderPathW);
PLATFORM_EXPORT("SHELL32.dll", "SHGetSpecialFolderLocation", &SHGetSpecialFolderLocation);
PLATFORM_EXPORT("SHELL32.dll", "SHGetPathFromIDListA", &SHGetPathFromIDListA);
PLATFORM_EXPORT("SHELL32.dll", "SHGetPathFromIDListW", &SHGetPathFromIDListW);
PLATFORM_EXPORT("SHELL32.dll", "ILFree", &ILFree);
PLATFORM_EXPORT("SHELL32.dll", "SHBrowseForFolderA", &SHBrowseForFolderA);
PLATFORM_EXPORT("SHELL32.dll", "SHBrowseForFolderW", &SHBrowseForFolderW);
