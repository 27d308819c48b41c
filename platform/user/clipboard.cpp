// The clipboard: one owner at a time between OpenClipboard and
// CloseClipboard, data as GlobalAlloc memory (or a bitmap for CF_BITMAP),
// registered formats in the shared atom table, and the text forms converted
// into one another on request. With a desktop clipboard installed
// (desktop_clipboard.h) the text is shared with the desktop's programs.
#include <algorithm>
#include <atomic>
#include <map>

#include "platform/base/codepage.h"
#include "platform/kernel/globalmem.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"
#include "platform/user/desktop_clipboard.h"
#include "platform/user/winclass.h"

namespace platform::user {
namespace {

// The state shared by all threads, guarded by `lock`. The mutex is not recursive, so messages are
// sent only after it is released: a window's handler may call back into the clipboard.
struct Clip {
  std::mutex lock;
  // 0 means closed; otherwise the one thread that may empty, fill or read the clipboard.
  DWORD openThread = 0;
  HWND openWindow = nullptr;
  HWND owner = nullptr;
  // A null handle stands for a format promised by the owner and rendered on request. The clipboard
  // owns the other handles and frees them through FreeData.
  std::vector<std::pair<UINT, HANDLE>> data;  // in the order they were set
  DWORD sequence = 1;
  // The content was emptied or set since the last OpenClipboard. CloseClipboard then tells the
  // desktop and the viewer, and FollowDesktop keeps its hands off the half-filled content.
  bool emptied = false;
  HWND viewer = nullptr;
  // The text (UTF-8) last offered to the desktop or taken from it: the
  // desktop holding another one means another program copied since.
  std::string shared;
};

Clip& C() {
  // Allocated once and not destroyed, so it stays usable for calls that come while the process
  // shuts down.
  static Clip* c = new Clip;
  return *c;
}

std::atomic<platform::display::DesktopClipboard*>& DesktopBoard() {
  static std::atomic<platform::display::DesktopClipboard*> board{nullptr};
  return board;
}

// Null both for a format that is absent and for one that is promised but not rendered; Has tells
// the two apart. The caller holds the lock.
HANDLE Find(UINT fmt) {
  for (auto& [f, h] : C().data)
    if (f == fmt) return h;
  return nullptr;
}

bool Has(UINT fmt) {
  for (auto& [f, h] : C().data)
    if (f == fmt) return true;
  return false;
}

void FreeData(UINT fmt, HANDLE h) {
  if (!h) return;
  // GDI objects are deleted rather than freed as global memory, and owner-display data is left
  // alone.
  if (fmt == CF_BITMAP || fmt == CF_PALETTE || (fmt >= CF_GDIOBJFIRST && fmt <= CF_GDIOBJLAST))
    DeleteObject(h);
  else if (fmt != CF_OWNERDISPLAY)
    GlobalFree(h);
}

// Copies the bytes into a new movable block. Callers that pass text count the terminator in
// `bytes`.
HGLOBAL TextBlock(const void* p, size_t bytes) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!g) return nullptr;
  void* d = GlobalLock(g);
  memcpy(d, p, bytes);
  GlobalUnlock(g);
  return g;
}

// A text form made from another one, added to the clipboard's data.
HANDLE Synthesize(UINT fmt) {
  // Runs under the caller's lock. The result is added to the data, so a second request finds it
  // there and the clipboard frees it with the rest; the sequence number stays as it was, since the
  // content is the same.
  if (fmt == CF_UNICODETEXT) {
    HANDLE src = Find(CF_TEXT);
    if (!src) src = Find(CF_OEMTEXT);
    if (!src) return nullptr;
    auto* a = static_cast<const char*>(GlobalLock(src));
    if (!a) return nullptr;
    // The block's size bounds the scan, as text set by a program may lack its terminator.
    std::string s(a, strnlen(a, GlobalSize(src)));
    GlobalUnlock(src);
    std::u16string w = platform::GbkToUtf16(s);
    HANDLE h = TextBlock(w.c_str(), (w.size() + 1) * sizeof(WCHAR));
    C().data.emplace_back(fmt, h);
    return h;
  }
  if (fmt == CF_TEXT || fmt == CF_OEMTEXT) {
    HANDLE src = Find(CF_UNICODETEXT);
    if (src) {
      auto* w = static_cast<const WCHAR*>(GlobalLock(src));
      if (!w) return nullptr;
      // GlobalSize is in bytes, so it is halved to get the limit in UTF-16 units.
      size_t n = 0, max = GlobalSize(src) / sizeof(WCHAR);
      while (n < max && w[n]) ++n;
      std::string a = platform::Utf16ToGbk(std::u16string(w, n));
      GlobalUnlock(src);
      HANDLE h = TextBlock(a.c_str(), a.size() + 1);
      C().data.emplace_back(fmt, h);
      return h;
    }
    // Without a Unicode form, the other 8-bit form is copied byte for byte: CF_TEXT and CF_OEMTEXT
    // are both treated as GBK here.
    src = Find(fmt == CF_TEXT ? CF_OEMTEXT : CF_TEXT);
    if (!src) return nullptr;
    auto* a = static_cast<const char*>(GlobalLock(src));
    std::string s(a, strnlen(a, GlobalSize(src)));
    GlobalUnlock(src);
    HANDLE h = TextBlock(s.c_str(), s.size() + 1);
    C().data.emplace_back(fmt, h);
    return h;
  }
  if (fmt == CF_LOCALE && (Has(CF_TEXT) || Has(CF_UNICODETEXT))) {
    LCID lcid = 0x0804;
    HANDLE h = TextBlock(&lcid, sizeof(lcid));
    C().data.emplace_back(fmt, h);
    return h;
  }
  return nullptr;
}

// Must agree with the cases Synthesize handles, since formats are listed and reported as available
// on its word without being made.
bool Synthesizable(UINT fmt) {
  if (fmt == CF_UNICODETEXT) return Has(CF_TEXT) || Has(CF_OEMTEXT);
  if (fmt == CF_TEXT) return Has(CF_UNICODETEXT) || Has(CF_OEMTEXT);
  if (fmt == CF_OEMTEXT) return Has(CF_UNICODETEXT) || Has(CF_TEXT);
  if (fmt == CF_LOCALE) return Has(CF_UNICODETEXT) || Has(CF_TEXT);
  return false;
}

// Reads openThread, so the caller must hold the lock.
bool OpenedByMe() { return C().openThread == GetCurrentThreadId(); }

// ---- Text shared with the desktop ----

size_t WideLength(const WCHAR* w, size_t max) {
  size_t n = 0;
  while (n < max && w[n]) ++n;
  return n;
}

// The desktop's line ends are "\n", the clipboard's "\r\n".
std::string ToDesktopLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Drops a "\r" only when "\n" follows: "a\r\nb" becomes "a\nb", while a lone "\r" is kept.
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

std::u16string ToClipboardLines(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Adds "\r" only where it is missing, so "a\nb\r\nc" becomes "a\r\nb\r\nc" and existing pairs
    // are not doubled.
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
    out += text[i];
  }
  return out;
}

// The clipboard's text as the desktop takes it (UTF-8): the Unicode form
// when there is one (it holds every character), else the GBK one; empty
// without text. Under the lock.
std::string HeldTextUtf8() {
  for (UINT fmt : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}) {
    HANDLE h = Find(fmt);
    const void* p = h ? GlobalLock(h) : nullptr;
    // A format that is absent, or promised and not yet rendered, is passed over for the next one.
    if (!p) continue;
    std::string utf8;
    if (fmt == CF_UNICODETEXT) {
      auto* w = static_cast<const WCHAR*>(p);
      utf8 = platform::Utf16ToUtf8(std::u16string_view(w, WideLength(w, GlobalSize(h) / sizeof(WCHAR))));
    } else {
      auto* a = static_cast<const char*>(p);
      utf8 = platform::GbkToUtf8(std::string_view(a, strnlen(a, GlobalSize(h))));
    }
    GlobalUnlock(h);
    return ToDesktopLines(utf8);
  }
  return std::string();
}

// Offers what the clipboard holds now to the desktop.
void OfferToDesktop() {
  platform::display::DesktopClipboard* desktop = DesktopBoard().load();
  if (!desktop) return;
  std::string text;
  {
    std::lock_guard<std::mutex> g(C().lock);
    text = HeldTextUtf8();
    // Remembered before the offer, so that FollowDesktop, reading this text back, does not take it
    // for another program's copy.
    C().shared = text;
  }
  // Called with the lock released; without any text on the clipboard an empty string is offered.
  desktop->OfferText(text);
}

// Takes in the desktop's text when another program copied since the
// clipboard last offered or took one: it replaces the clipboard's content,
// as that program's copy emptied the clipboard. Not while a thread is
// filling the clipboard.
void FollowDesktop() {
  platform::display::DesktopClipboard* desktop = DesktopBoard().load();
  if (!desktop) return;
  {
    std::lock_guard<std::mutex> g(C().lock);
    // Goes on when the clipboard is closed, or when this thread has it open and has not changed it
    // yet, which is the state OpenClipboard calls it in.
    if (C().openThread && (!OpenedByMe() || C().emptied)) return;
  }
  std::string text;
  if (!desktop->ReadText(&text) || text.empty()) return;
  HWND oldOwner, viewer;
  {
    std::lock_guard<std::mutex> g(C().lock);
    // Checked again because the lock was free during ReadText, and another thread may have opened
    // the clipboard or taken the same text meanwhile.
    if (text == C().shared || (C().openThread && (!OpenedByMe() || C().emptied))) return;
    C().shared = text;
    std::u16string w = ToClipboardLines(platform::Utf8ToUtf16(text));
    HANDLE h = TextBlock(w.c_str(), (w.size() + 1) * sizeof(WCHAR));
    // The new block is made before the old data is freed, so a failed allocation leaves the
    // content in place.
    if (!h) return;
    for (auto& [f, old] : C().data) FreeData(f, old);
    C().data.clear();
    C().data.emplace_back(CF_UNICODETEXT, h);
    oldOwner = C().owner;
    // The new content comes from outside, so no window here owns it.
    C().owner = nullptr;
    C().sequence++;
    viewer = C().viewer;
  }
  // Sent after the lock is released, so that the handlers can use the clipboard.
  if (oldOwner && IsWindow(oldOwner)) SendW(oldOwner, WM_DESTROYCLIPBOARD);
  if (viewer && IsWindow(viewer)) SendW(viewer, WM_DRAWCLIPBOARD);
}

}  // namespace

// Clears each role the window held, so that no message goes to a dead handle. The data stays, and
// so does the opening thread's hold on the clipboard.
void ClipboardWindowDestroyed(HWND hwnd) {
  std::lock_guard<std::mutex> g(C().lock);
  if (C().owner == hwnd) C().owner = nullptr;
  if (C().viewer == hwnd) C().viewer = nullptr;
  if (C().openWindow == hwnd) C().openWindow = nullptr;
}

}  // namespace platform::user

namespace platform::display {

void SetDesktopClipboard(DesktopClipboard* clipboard) {
  std::lock_guard<std::mutex> g(user::C().lock);
  user::DesktopBoard().store(clipboard);
  // With nothing remembered, the next FollowDesktop takes any non-empty text the new desktop
  // clipboard holds.
  user::C().shared.clear();
}

}  // namespace platform::display

using namespace platform;
using namespace platform::user;

BOOL OpenClipboard(HWND owner) {
  {
    std::lock_guard<std::mutex> g(C().lock);
    // The thread that has it open may open it again, which replaces the window and clears
    // `emptied`.
    if (C().openThread && C().openThread != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    C().openThread = GetCurrentThreadId();
    C().openWindow = owner;
    C().emptied = false;
  }
  // Outside the block above, as FollowDesktop takes the lock itself. Here the opener gets the
  // desktop's latest text before it reads anything.
  FollowDesktop();
  return TRUE;
}

BOOL CloseClipboard() {
  HWND viewer = nullptr;
  bool changed;
  {
    std::lock_guard<std::mutex> g(C().lock);
    if (!OpenedByMe()) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return FALSE;
    }
    C().openThread = 0;
    C().openWindow = nullptr;
    // Noted before the lock goes, since another thread may open the clipboard and reset the flag
    // right after.
    changed = C().emptied;
    viewer = C().viewer;
  }
  if (changed) OfferToDesktop();
  if (changed && viewer) SendW(viewer, WM_DRAWCLIPBOARD);
  return TRUE;
}

BOOL EmptyClipboard() {
  HWND oldOwner;
  {
    std::lock_guard<std::mutex> g(C().lock);
    if (!OpenedByMe()) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return FALSE;
    }
    oldOwner = C().owner;
  }
  // The old owner is told while its data is still there, and without the lock; the lock is then
  // taken anew to free the data.
  if (oldOwner && IsWindow(oldOwner)) SendW(oldOwner, WM_DESTROYCLIPBOARD);
  std::lock_guard<std::mutex> g(C().lock);
  for (auto& [f, h] : C().data) FreeData(f, h);
  C().data.clear();
  // Ownership goes to the window named in OpenClipboard, which may be null.
  C().owner = C().openWindow;
  C().sequence++;
  C().emptied = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT fmt, HANDLE data) {
  std::lock_guard<std::mutex> g(C().lock);
  if (!OpenedByMe()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (!fmt) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  for (auto it = C().data.begin(); it != C().data.end(); ++it)
    if (it->first == fmt) {
      // Setting the same handle again must not free it, as it is about to be stored once more.
      if (it->second != data) FreeData(it->first, it->second);
      C().data.erase(it);
      break;
    }
  // A text form set now replaces the ones made from an older text.
  if (fmt == CF_TEXT || fmt == CF_UNICODETEXT || fmt == CF_OEMTEXT) {
    // Nothing to drop: forms are only synthesised on request and then kept.
  }
  // A replaced format moves to the end of the order. Null data is stored too and marks delayed
  // rendering.
  C().data.emplace_back(fmt, data);
  C().sequence++;
  C().emptied = true;
  // Null would read as failure, so a promise of delayed rendering returns a non-null dummy value.
  return data ? data : reinterpret_cast<HANDLE>(1);
}

HANDLE GetClipboardData(UINT fmt) {
  HWND owner = nullptr;
  {
    std::lock_guard<std::mutex> g(C().lock);
    if (!OpenedByMe()) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return nullptr;
    }
    for (auto& [f, h] : C().data)
      if (f == fmt) {
        // The handle still belongs to the clipboard, which frees it when the format is replaced or
        // the content is emptied.
        if (h) return h;
        owner = C().owner;  // delayed rendering
        break;
      }
    if (!owner) {
      // Only a format that is not listed is synthesised. One that is promised but has no owner
      // left falls through to Find, which gives null.
      if (!Has(fmt)) return Synthesize(fmt);
    }
  }
  // The owner answers by calling SetClipboardData, which needs the lock, so it is not held here.
  if (owner && IsWindow(owner)) SendW(owner, WM_RENDERFORMAT, fmt);
  std::lock_guard<std::mutex> g(C().lock);
  return Find(fmt);
}

BOOL IsClipboardFormatAvailable(UINT fmt) {
  FollowDesktop();
  std::lock_guard<std::mutex> g(C().lock);
  // Needs no OpenClipboard; a promised format counts as available.
  return Has(fmt) || Synthesizable(fmt) ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT fmt) {
  std::lock_guard<std::mutex> g(C().lock);
  if (!OpenedByMe()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  std::vector<UINT> list;
  for (auto& [f, h] : C().data) list.push_back(f);
  // Forms that can be made follow the real ones. With only CF_UNICODETEXT set, the list is
  // CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT, CF_LOCALE.
  for (UINT extra : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT, CF_LOCALE})
    if (!Has(extra) && Synthesizable(extra)) list.push_back(extra);
  // 0 is also the normal end of the list, so the last error is cleared to set it apart from a
  // failure.
  SetLastError(ERROR_SUCCESS);
  if (!fmt) return list.empty() ? 0 : list.front();
  auto it = std::find(list.begin(), list.end(), fmt);
  if (it == list.end() || it + 1 == list.end()) return 0;
  return *(it + 1);
}

int CountClipboardFormats() {
  FollowDesktop();
  std::lock_guard<std::mutex> g(C().lock);
  int n = static_cast<int>(C().data.size());
  // Counts as EnumClipboardFormats lists them: CF_UNICODETEXT alone gives 1 + 3 = 4.
  for (UINT extra : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT, CF_LOCALE})
    if (!Has(extra) && Synthesizable(extra)) ++n;
  return n;
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return AddNamedAtom(name);
}

UINT RegisterClipboardFormatA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Converted to UTF-16 first, so both variants register names through the same table.
  return AddNamedAtom(platform::GbkToUtf16(name));
}

int GetClipboardFormatNameW(UINT fmt, LPWSTR name, int max) {
  // Registered formats start at 0xC000; predefined ones below it have no name to return.
  if (!name || max <= 0 || fmt < 0xC000) return 0;
  std::u16string n = NamedAtomText(static_cast<ATOM>(fmt));
  if (n.empty()) return 0;
  // One place is kept for the terminator: with max 5, an eight-character name is cut to 4
  // characters and 4 is returned.
  int c = std::min<int>(static_cast<int>(n.size()), max - 1);
  memcpy(name, n.data(), c * sizeof(WCHAR));
  name[c] = 0;
  return c;
}

int GetClipboardFormatNameA(UINT fmt, LPSTR name, int max) {
  if (!name || max <= 0 || fmt < 0xC000) return 0;
  std::string n = platform::Utf16ToGbk(NamedAtomText(static_cast<ATOM>(fmt)));
  if (n.empty()) return 0;
  int c = std::min<int>(static_cast<int>(n.size()), max - 1);
  memcpy(name, n.data(), c);
  name[c] = 0;
  return c;
}

HWND GetClipboardOwner() {
  std::lock_guard<std::mutex> g(C().lock);
  return C().owner;
}

HWND GetOpenClipboardWindow() {
  std::lock_guard<std::mutex> g(C().lock);
  return C().openThread ? C().openWindow : nullptr;
}

HWND GetClipboardViewer() {
  std::lock_guard<std::mutex> g(C().lock);
  return C().viewer;
}

HWND SetClipboardViewer(HWND viewer) {
  std::lock_guard<std::mutex> g(C().lock);
  HWND old = C().viewer;
  C().viewer = viewer;
  // The former viewer is returned so that the new one can pass messages on to it.
  return old;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  std::lock_guard<std::mutex> g(C().lock);
  // Only the head of the chain is kept here, so removing a window further down changes nothing in
  // this state.
  if (C().viewer == remove) C().viewer = next;
  return TRUE;
}

DWORD GetClipboardSequenceNumber() {
  std::lock_guard<std::mutex> g(C().lock);
  return C().sequence;
}

int GetPriorityClipboardFormat(UINT* formats, int count) {
  FollowDesktop();
  std::lock_guard<std::mutex> g(C().lock);
  // 0 means an empty clipboard, -1 one that holds none of the listed formats.
  if (C().data.empty()) return 0;
  for (int i = 0; i < count && formats; ++i)
    if (Has(formats[i])) return static_cast<int>(formats[i]);
  return -1;
}

PLATFORM_EXPORT("USER32.dll", "OpenClipboard", &OpenClipboard);
PLATFORM_EXPORT("USER32.dll", "CloseClipboard", &CloseClipboard);
PLATFORM_EXPORT("USER32.dll", "EmptyClipboard", &EmptyClipboard);
PLATFORM_EXPORT("USER32.dll", "SetClipboardData", &SetClipboardData);
PLATFORM_EXPORT("USER32.dll", "GetClipboardData", &GetClipboardData);
PLATFORM_EXPORT("USER32.dll", "IsClipboardFormatAvailable", &IsClipboardFormatAvailable);
PLATFORM_EXPORT("USER32.dll", "EnumClipboardFormats", &EnumClipboardFormats);
PLATFORM_EXPORT("USER32.dll", "CountClipboardFormats", &CountClipboardFormats);
PLATFORM_EXPORT("USER32.dll", "RegisterClipboardFormatA", &RegisterClipboardFormatA);
PLATFORM_EXPORT("USER32.dll", "RegisterClipboardFormatW", &RegisterClipboardFormatW);
PLATFORM_EXPORT("USER32.dll", "GetClipboardFormatNameA", &GetClipboardFormatNameA);
PLATFORM_EXPORT("USER32.dll", "GetClipboardFormatNameW", &GetClipboardFormatNameW);
PLATFORM_EXPORT("USER32.dll", "GetClipboardOwner", &GetClipboardOwner);
PLATFORM_EXPORT("USER32.dll", "GetOpenClipboardWindow", &GetOpenClipboardWindow);
PLATFORM_EXPORT("USER32.dll", "GetClipboardViewer", &GetClipboardViewer);
PLATFORM_EXPORT("USER32.dll", "SetClipboardViewer", &SetClipboardViewer);
PLATFORM_EXPORT("USER32.dll", "ChangeClipboardChain", &ChangeClipboardChain);
PLATFORM_EXPORT("USER32.dll", "GetClipboardSequenceNumber", &GetClipboardSequenceNumber);
PLATFORM_EXPORT("USER32.dll", "GetPriorityClipboardFormat", &GetPriorityClipboardFormat);
