/*
 * Keeps one list of notification icons, each keyed by its window and id, behind a single lock. The
 * two entry points check the record's size, turn the narrow or wide record into the same Request
 * and pass it to Apply, which edits the list. Readers get a copy, so they can walk it without the
 * lock. A change is announced to the listener after the lock is released, and the listener then
 * fetches the new list itself.
 */
#include "platform/user/notifyicon.h"

#include <cstring>
#include <mutex>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/kernel/modules.h"
#include "platform/user/notifyicon_store.h"
#include "platform/user/user.h"

namespace platform::display {
namespace {

struct Store {
  std::mutex lock;
  std::vector<NotifyIconEntry> icons;
  std::function<void()> listener;
  // Starts at 1 because serial 0 marks an entry without a balloon; clearing the list does not
  // restart it.
  uint64_t nextBalloon = 1;
};

// Allocated once and never destroyed, so the store still works while static objects are torn down
// at exit.
Store& TheStore() {
  static Store* s = new Store;
  return *s;
}

// Copies the listener under the lock and calls the copy outside it: a listener that calls
// NotifyIcons takes the same non-recursive mutex and would otherwise deadlock. Callers must not
// hold the lock either.
void Changed() {
  std::function<void()> l;
  {
    std::lock_guard<std::mutex> g(TheStore().lock);
    l = TheStore().listener;
  }
  if (l) l();
}

// The record in the layer's own terms, whichever character width it came in.
struct Request {
  DWORD cbSize;
  bool firstForm;  // 88/152-byte record: short tip, nothing after it
  HWND hwnd;
  UINT id;
  UINT flags;
  UINT callback;
  HICON icon;
  std::u16string tip;
  DWORD state;
  DWORD stateMask;
  std::u16string info;
  std::u16string infoTitle;
  // Read as a balloon timeout with NIF_INFO and as a version with NIM_SETVERSION.
  UINT timeoutOrVersion;
  DWORD infoFlags;
};

// Stops at `max` when there is no terminator, so a completely filled field is not read past its
// end.
template <class C>
size_t BoundedLength(const C* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

// `max` counts bytes, not characters: 64 bytes hold just 32 two-byte GBK characters.
std::u16string Narrow(const CHAR* s, size_t max) {
  return platform::GbkToUtf16(std::string_view(s, BoundedLength(s, max)));
}
std::u16string Wide(const WCHAR* s, size_t max) { return std::u16string(s, BoundedLength(s, max)); }

BOOL Apply(DWORD message, const Request& r) {
  Store& s = TheStore();
  bool changed = false;
  BOOL ok = TRUE;
  {
    std::lock_guard<std::mutex> g(s.lock);
    auto it = s.icons.begin();
    while (it != s.icons.end() && !(it->hwnd == r.hwnd && it->id == r.id)) ++it;
    bool exists = it != s.icons.end();
    switch (message) {
      case NIM_ADD:
      case NIM_MODIFY: {
        // Adding needs a new key and modifying an existing one, so a duplicate add fails and
        // leaves the first icon untouched.
        if (exists == (message == NIM_ADD)) {
          ok = FALSE;
          break;
        }
        if (!exists) {
          NotifyIconEntry e;
          e.hwnd = r.hwnd;
          e.id = r.id;
          s.icons.push_back(e);
          // push_back may reallocate the vector, so the iterator is taken anew.
          it = s.icons.end() - 1;
        }
        // Fields without their flag keep their old value, or the entry's default after an add.
        if (r.flags & NIF_MESSAGE) it->callback = r.callback;
        if (r.flags & NIF_ICON) it->icon = r.icon;
        if (r.flags & NIF_TIP) it->tip = r.tip;
        if (!r.firstForm && (r.flags & NIF_STATE) && (r.stateMask & NIS_HIDDEN)) {
          it->hidden = (r.state & NIS_HIDDEN) != 0;
        }
        if (!r.firstForm && (r.flags & NIF_INFO)) {
          it->info = r.info;
          it->infoTitle = r.infoTitle;
          it->infoFlags = r.infoFlags;
          // The shell keeps a balloon between 10 and 30 seconds.
          UINT t = r.timeoutOrVersion;
          // A request of 5000 becomes 10000, 45000 becomes 30000, and 15000 stays.
          it->timeoutMs = t < 10000 ? 10000 : t > 30000 ? 30000 : t;
          // Repeating the same text still takes a new serial, so it counts as a new balloon; empty
          // text removes the balloon.
          it->balloonSerial = r.info.empty() ? 0 : s.nextBalloon++;
        }
        changed = true;
        break;
      }
      case NIM_DELETE:
        if (!exists) {
          ok = FALSE;
          break;
        }
        s.icons.erase(it);
        changed = true;
        break;
      case NIM_SETFOCUS:
        // Just reports whether the icon exists; the list stays as it is.
        ok = exists;
        break;
      case NIM_SETVERSION:
        // The pinned shell knows the original behaviour and version 3.
        if (!exists || r.firstForm || (r.timeoutOrVersion != 0 && r.timeoutOrVersion != NOTIFYICON_VERSION)) {
          ok = FALSE;
          break;
        }
        it->version = r.timeoutOrVersion;
        break;
      default:
        ok = FALSE;
    }
  }
  if (!ok) SetLastError(ERROR_INVALID_PARAMETER);
  // Runs after the lock's scope has closed, since Changed locks the same mutex.
  if (changed) Changed();
  return ok;
}

}  // namespace

std::vector<NotifyIconEntry> NotifyIcons() {
  std::lock_guard<std::mutex> g(TheStore().lock);
  return TheStore().icons;
}

// Tests the windows on a snapshot, so IsWindow runs without the list's lock. The list may change
// meanwhile, so the dead icons are looked up again by key before erasing.
void DropDeadNotifyIcons() {
  std::vector<NotifyIconEntry> all = NotifyIcons();
  std::vector<std::pair<HWND, UINT>> dead;
  for (const NotifyIconEntry& e : all) {
    if (!e.hwnd || !IsWindow(e.hwnd)) dead.emplace_back(e.hwnd, e.id);
  }
  if (dead.empty()) return;
  {
    std::lock_guard<std::mutex> g(TheStore().lock);
    auto& icons = TheStore().icons;
    for (auto& d : dead) {
      for (auto it = icons.begin(); it != icons.end(); ++it) {
        if (it->hwnd == d.first && it->id == d.second) {
          // Erasing invalidates the iterator, so the inner loop must end here.
          icons.erase(it);
          break;
        }
      }
    }
  }
  Changed();
}

void ClearNotifyBalloon(HWND hwnd, UINT id) {
  {
    std::lock_guard<std::mutex> g(TheStore().lock);
    for (NotifyIconEntry& e : TheStore().icons) {
      if (e.hwnd == hwnd && e.id == id) {
        e.info.clear();
        e.infoTitle.clear();
        e.balloonSerial = 0;
      }
    }
  }
  Changed();
}

void SetNotifyIconsListener(std::function<void()> listener) {
  std::lock_guard<std::mutex> g(TheStore().lock);
  TheStore().listener = std::move(listener);
}

void ResetNotifyIcons() {
  {
    std::lock_guard<std::mutex> g(TheStore().lock);
    TheStore().icons.clear();
  }
  Changed();
}

}  // namespace platform::display

using platform::display::Request;

BOOL Shell_NotifyIconA(DWORD dwMessage, PNOTIFYICONDATAA d) {
  if (!d || d->cbSize < NOTIFYICONDATAA_V1_SIZE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Request r{};
  r.cbSize = d->cbSize;
  // Any size below the second form's, such as 300, is read as the first form, and the fields after
  // the tip are left alone.
  r.firstForm = d->cbSize < NOTIFYICONDATAA_V2_SIZE;
  r.hwnd = d->hWnd;
  r.id = d->uID;
  r.flags = d->uFlags;
  r.callback = d->uCallbackMessage;
  r.icon = d->hIcon;
  r.tip = platform::display::Narrow(d->szTip, r.firstForm ? 64 : 128);
  if (!r.firstForm) {
    r.state = d->dwState;
    r.stateMask = d->dwStateMask;
    r.info = platform::display::Narrow(d->szInfo, 256);
    r.infoTitle = platform::display::Narrow(d->szInfoTitle, 64);
    // uTimeout shares its storage with uVersion, so this one read serves both meanings.
    r.timeoutOrVersion = d->uTimeout;
    r.infoFlags = d->dwInfoFlags;
  }
  return platform::display::Apply(dwMessage, r);
}

BOOL Shell_NotifyIconW(DWORD dwMessage, PNOTIFYICONDATAW d) {
  if (!d || d->cbSize < NOTIFYICONDATAW_V1_SIZE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Request r{};
  r.cbSize = d->cbSize;
  r.firstForm = d->cbSize < NOTIFYICONDATAW_V2_SIZE;
  r.hwnd = d->hWnd;
  r.id = d->uID;
  r.flags = d->uFlags;
  r.callback = d->uCallbackMessage;
  r.icon = d->hIcon;
  r.tip = platform::display::Wide(d->szTip, r.firstForm ? 64 : 128);
  if (!r.firstForm) {
    r.state = d->dwState;
    r.stateMask = d->dwStateMask;
    r.info = platform::display::Wide(d->szInfo, 256);
    r.infoTitle = platform::display::Wide(d->szInfoTitle, 64);
    r.timeoutOrVersion = d->uTimeout;
    r.infoFlags = d->dwInfoFlags;
  }
  return platform::display::Apply(dwMessage, r);
}

PLATFORM_EXPORT("SHELL32.dll", "Shell_NotifyIconA", &Shell_NotifyIconA);
PLATFORM_EXPORT("SHELL32.dll", "Shell_NotifyIconW", &Shell_NotifyIconW);
// The name without a suffix takes the narrow record.
PLATFORM_EXPORT("SHELL32.dll", "Shell_NotifyIcon", &Shell_NotifyIconA);
