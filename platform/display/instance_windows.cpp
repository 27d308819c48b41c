/*
 * Links this process's window manager with those of other running programs, in both directions.
 * Going out, Provider turns a window found in another instance into a local proxy handle; later
 * calls on that handle are resolved back to a pid and a remote handle and sent over the instance
 * channel. Coming in, the callbacks of LocalHost answer the channel's requests from this process's
 * own top-level windows. The proxy tables are shared by the threads that find windows and those
 * that use the handles, under one mutex.
 */
#include "platform/display/instance_windows.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/display/instance_channel.h"
#include "platform/kernel/modules.h"
#include "platform/user/display_port.h"
#include "platform/user/user.h"

namespace platform::display {
namespace {

// Proxy handles: from the provider's range up, one per remote window.
constexpr uintptr_t kFirstProxy = 0x40000000;

// The two maps mirror each other: a pair is entered in both under the same lock. Entries are never
// removed, so a proxy keeps naming the same pid and remote handle even after that window has
// closed.
struct Proxies {
  std::mutex lock;
  std::map<uintptr_t, std::pair<int, uint64_t>> byHandle;
  std::map<std::pair<int, uint64_t>, uintptr_t> byRemote;
  uintptr_t next = kFirstProxy;
};

// Allocated on first use and never freed, so a thread still running at exit can go on using the
// tables.
Proxies& TheProxies() {
  static Proxies* p = new Proxies;
  return *p;
}

// The same window gets the same proxy each time, so callers can compare handles. The first one is
// 0x40000000, the next new window 0x40000004. Lookup and insertion share one lock, or two threads
// could give one window two proxies.
HWND ProxyFor(int pid, uint64_t remote) {
  Proxies& p = TheProxies();
  std::lock_guard<std::mutex> g(p.lock);
  auto key = std::make_pair(pid, remote);
  auto it = p.byRemote.find(key);
  if (it != p.byRemote.end()) return reinterpret_cast<HWND>(it->second);
  uintptr_t h = p.next;
  p.next += 4;
  p.byRemote[key] = h;
  p.byHandle[h] = key;
  return reinterpret_cast<HWND>(h);
}

// This process's top-level windows.
std::vector<HWND> LocalTopLevel() {
  std::vector<HWND> out;
  EnumWindows(
      [](HWND h, LPARAM lp) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&out));
  return out;
}

// A number from another process becomes a handle only if a top-level window has that value now. A
// child window or one already destroyed gives null.
HWND LocalTopLevelByValue(uint64_t value) {
  for (HWND h : LocalTopLevel()) {
    if (reinterpret_cast<uintptr_t>(h) == value) return h;
  }
  return nullptr;
}

std::vector<RemoteWindow> EnumerateLocal() {
  std::vector<RemoteWindow> out;
  for (HWND h : LocalTopLevel()) {
    RemoteWindow r;
    r.hwnd = reinterpret_cast<uintptr_t>(h);
    char cls[256] = {};
    GetClassNameA(h, cls, sizeof(cls));
    r.className = cls;
    // The text as stored: asking the window (WM_GETTEXT) could wait on a
    // busy thread.
    WCHAR title[512] = {};
    int n = InternalGetWindowText(h, title, 512);
    // An untitled window gives n = 0 and so an empty title. Titles are sent as GBK, the encoding
    // FindRemoteWindow compares in.
    r.title = platform::Utf16ToGbk(std::u16string_view(title, n > 0 ? n : 0));
    r.visible = IsWindowVisible(h) != FALSE;
    out.push_back(std::move(r));
  }
  return out;
}

InstanceHost LocalHost() {
  InstanceHost h;
  h.enumerate = EnumerateLocal;
  h.post = [](uint64_t hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Looked up again for each request, since the window may have closed after the other program
    // learned its handle.
    HWND w = LocalTopLevelByValue(hwnd);
    return w && PostMessageA(w, msg, wp, lp);
  };
  // Showing and activation are the window's own thread's, done when it next
  // looks at its messages: the answer never waits for a busy thread.
  h.show = [](uint64_t hwnd, int cmd) {
    HWND w = LocalTopLevelByValue(hwnd);
    return w && ShowWindowAsync(w, cmd);
  };
  h.setForeground = [](uint64_t hwnd) {
    HWND w = LocalTopLevelByValue(hwnd);
    // The lambda holds its own copy of w, so it needs nothing from this call's frame if it runs
    // later.
    return w && RunOnWindowThread(w, [w] { SetForegroundWindow(w); });
  };
  // Activation asked from outside is bringing the window to the foreground:
  // only the window's own thread could make it active otherwise.
  h.setActive = h.setForeground;
  h.registerMessage = [](const std::string& name) { return RegisterWindowMessageA(name.c_str()); };
  h.registeredName = [](UINT msg) {
    char name[256] = {};
    // Registered messages and clipboard formats share one table of names, so the clipboard call
    // also reads a message's name. An unknown number gives an empty string.
    int n = GetClipboardFormatNameA(msg, name, sizeof(name));
    return std::string(name, n > 0 ? n : 0);
  };
  return h;
}

std::string GbkOf(LPCWSTR s) { return platform::Utf16ToGbk(std::u16string_view(s)); }

// Window class names compare without regard to ASCII case.
bool SameClass(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

class Provider : public RemoteWindowProvider {
 public:
  // A null class or title matches any window, while an empty title matches only untitled ones. The
  // first match wins, in the order OtherInstances gives, and an instance that cannot be queried is
  // passed over.
  HWND FindRemoteWindow(LPCWSTR className, LPCWSTR windowName) override {
    // A class given as an atom is a number of its own process: it cannot
    // name a class of another one.
    if (className && IS_INTRESOURCE(className)) return nullptr;
    std::string cls = className ? GbkOf(className) : std::string();
    std::string title = windowName ? GbkOf(windowName) : std::string();
    for (int pid : OtherInstances()) {
      std::vector<RemoteWindow> windows;
      if (!QueryRemoteWindows(pid, &windows)) continue;
      for (const RemoteWindow& w : windows) {
        if (className && !SameClass(cls, w.className)) continue;
        if (windowName && title != w.title) continue;
        return ProxyFor(pid, w.hwnd);
      }
    }
    return nullptr;
  }

  // Knowing the proxy is not enough, as its entry outlives the window: the owning instance is
  // asked for its current list. If it cannot be queried, the answer is false.
  bool IsWindow(HWND hwnd) override {
    int pid;
    uint64_t remote;
    if (!ResolveProxyWindow(hwnd, &pid, &remote)) return false;
    std::vector<RemoteWindow> windows;
    if (!QueryRemoteWindows(pid, &windows)) return false;
    for (const RemoteWindow& w : windows) {
      if (w.hwnd == remote) return true;
    }
    return false;
  }

  BOOL PostRemoteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
    int pid;
    uint64_t remote;
    if (!Resolve(hwnd, &pid, &remote)) return FALSE;
    std::string name;
    // Numbers from 0xC000 up are handed out at run time and may differ between programs, so the
    // message's name travels with it. A number without a name could not be matched on the other
    // side and is refused here.
    if (msg >= 0xC000) {
      char buf[256] = {};
      int n = GetClipboardFormatNameA(msg, buf, sizeof(buf));
      if (n <= 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
      }
      name.assign(buf, n);
    }
    return RemotePostMessage(pid, remote, msg, wParam, lParam, name);
  }

  BOOL SetForegroundWindow(HWND hwnd) override {
    int pid;
    uint64_t remote;
    return Resolve(hwnd, &pid, &remote) && RemoteSetForeground(pid, remote);
  }

  BOOL SetActiveWindow(HWND hwnd) override {
    int pid;
    uint64_t remote;
    return Resolve(hwnd, &pid, &remote) && RemoteSetActive(pid, remote);
  }

  BOOL ShowWindow(HWND hwnd, int nCmdShow) override {
    int pid;
    uint64_t remote;
    return Resolve(hwnd, &pid, &remote) && RemoteShowWindow(pid, remote, nCmdShow);
  }

 private:
  // Sets the last error for the calls that act on a window. On false the outputs are unwritten, so
  // the callers' && must stop before using them.
  static bool Resolve(HWND hwnd, int* pid, uint64_t* remote) {
    if (ResolveProxyWindow(hwnd, pid, remote)) return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
};

Provider& TheProvider() {
  static Provider* p = new Provider;
  return *p;
}

}  // namespace

// Tells only what the proxy was issued for, not whether the window still exists. The outputs are
// written on success alone.
bool ResolveProxyWindow(HWND proxy, int* pid, uint64_t* remote) {
  Proxies& p = TheProxies();
  std::lock_guard<std::mutex> g(p.lock);
  auto it = p.byHandle.find(reinterpret_cast<uintptr_t>(proxy));
  if (it == p.byHandle.end()) return false;
  *pid = it->second.first;
  *remote = it->second.second;
  return true;
}

// The result reports on the channel alone; the provider is installed either way.
bool StartInstanceWindows(std::string* error) {
  SetRemoteWindowProvider(&TheProvider());
  return StartInstanceChannel(LocalHost(), error);
}

// The reverse of the start: the channel stops before the provider is withdrawn.
void StopInstanceWindows() {
  StopInstanceChannel();
  SetRemoteWindowProvider(nullptr);
}

}  // namespace platform::display
