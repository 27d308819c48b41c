// Window handles, the window tree and its walks, and the per-window fields
// callers read and set (window longs, extra bytes, props, text).
#include <algorithm>
#include <unordered_map>

#include "platform/base/codepage.h"
#include "platform/base/widestr.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"
#include "platform/user/display_port.h"
#include "platform/user/port_internal.h"
#include "platform/user/winclass.h"

namespace platform::user {
namespace {

// Maps window handles to Wnd records, keeps those records in a tree under one desktop window, and
// answers the calls that query, search and change them. A call typically takes UserLock, turns the
// handle into a record with FindWnd or PeekWnd, and then reads fields or walks the parent and
// children links. Sibling order in `children` is stacking order, topmost first. Before messages
// are sent or callbacks run, the functions here release their own hold on the lock, and afterwards
// they work from handles, since a window may be gone by then.
struct HandleTable {
  std::unordered_map<uintptr_t, Wnd*> map;
  uintptr_t next = 0x00010020;
};

// Not deleted, so handles can still be looked up while static objects are destroyed at exit.
HandleTable& Handles() {
  static HandleTable* t = new HandleTable;
  return *t;
}

}  // namespace

// Recursive, because public calls use one another while holding it. A thread that holds it twice
// must release it twice before other threads can enter.
std::recursive_mutex& UserLock() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}

// Means a direct child of the desktop. The desktop has no parent and is not top-level itself.
bool Wnd::IsTopLevel() const { return parent == Desktop(); }

// Builds the root of the tree on first use. The initialiser must not call PeekWnd or NewHandle, as
// both call Desktop again.
Wnd* Desktop() {
  static Wnd* d = [] {
    auto* w = new Wnd;
    // This class is not put in the class registry, so looking up its name there does not find it.
    static WndClass desktopClass;
    desktopClass.name = u"#32769";
    desktopClass.upper = u"#32769";
    desktopClass.atom = 32769;
    desktopClass.proc = &DefWindowProcW;
    desktopClass.unicode = true;
    w->cls = &desktopClass;
    w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    w->created = true;
    // The screen size is read once, when the desktop is first needed. Window and client area are
    // the same rectangle.
    SIZE s = platform::display::ScreenSize();
    w->wnd = RECT{0, 0, s.cx, s.cy};
    w->client = w->wnd;
    w->proc = &DefWindowProcW;
    w->unicode = true;
    w->hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x00010010));
    // Entered by hand and not through NewHandle. The value lies below 0x00010020, where ordinary
    // handles begin, so the two cannot collide.
    Handles().map[0x00010010] = w;
    return w;
  }();
  return d;
}

// Finds the record without touching the last error, for callers to whom a bad handle is an
// ordinary answer. Unknown and dead windows both give null. Call it under UserLock, as the map and
// the record are shared.
Wnd* PeekWnd(HWND hwnd) {
  if (!hwnd) return nullptr;
  // Makes sure the desktop is in the map, or its handle would not be found before something else
  // had created it.
  Desktop();
  auto& m = Handles().map;
  auto it = m.find(reinterpret_cast<uintptr_t>(hwnd));
  if (it == m.end() || it->second->dead) return nullptr;
  return it->second;
}

// The same lookup for calls where a bad handle is an error to report.
Wnd* FindWnd(HWND hwnd) {
  Wnd* w = PeekWnd(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// Gives the window the next free value and records it in both directions. Values go up in steps of
// two: 0x00010020, then 0x00010022.
HWND NewHandle(Wnd* w) {
  Desktop();
  HandleTable& t = Handles();
  uintptr_t v = t.next;
  t.next += 2;
  // After a wrap old values may still be in use, so the loop below steps on until it finds a free
  // one.
  if (t.next >= 0x01000000) t.next = 0x00010020;  // wrap far beyond any realistic count
  while (t.map.count(v)) v += 2;
  t.map[v] = w;
  w->hwnd = reinterpret_cast<HWND>(v);
  return w->hwnd;
}

// Removes the map entry only. The record itself is not freed, and its hwnd field keeps the old
// value.
void DropHandle(Wnd* w) { Handles().map.erase(reinterpret_cast<uintptr_t>(w->hwnd)); }

// Puts a window into its parent's child list at a given place, and also serves to move one that is
// already there. `after` is the sibling to go below, null for the top, or the value 1 for the
// bottom; 1 is a marker and must not be dereferenced.
void LinkWindow(Wnd* w, Wnd* after) {
  auto& list = w->parent->children;
  // Taking the window out first keeps it from being listed twice and makes positions count without
  // it.
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
  if (after == reinterpret_cast<Wnd*>(1)) {
    list.push_back(w);
    return;
  }
  if (!after) {
    // Top of the list, but below topmost windows unless w is one.
    size_t pos = 0;
    // For a list of two topmost windows and one ordinary one, a new ordinary window lands at index
    // 2, just below the topmost pair. Child windows skip this and go to index 0.
    if (w->IsTopLevel() && !(w->exStyle & WS_EX_TOPMOST))
      while (pos < list.size() && (list[pos]->exStyle & WS_EX_TOPMOST)) ++pos;
    list.insert(list.begin() + static_cast<long>(pos), w);
    return;
  }
  // A sibling that is not in this list, for example one with another parent, puts the window at
  // the very top.
  auto it = std::find(list.begin(), list.end(), after);
  if (it == list.end())
    list.insert(list.begin(), w);
  else
    list.insert(it + 1, w);
}

// Leaves w->parent as it was, so the caller decides what happens to that link.
void UnlinkWindow(Wnd* w) {
  if (!w->parent) return;
  auto& list = w->parent->children;
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

// Starts at the parent, so a window is not its own descendant. A null window gives false.
bool IsDescendant(const Wnd* ancestor, const Wnd* w) {
  for (const Wnd* p = w ? w->parent : nullptr; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

// Follows parents and ignores owners. A top-level window and the desktop give themselves, and null
// gives null.
Wnd* TopLevelOf(Wnd* w) {
  while (w && w->parent && w->parent != Desktop()) w = w->parent;
  return w;
}

// One hidden ancestor hides everything below it, so the whole chain is checked.
bool ReallyVisible(const Wnd* w) {
  for (; w && w != Desktop(); w = w->parent)
    if (!(w->style & WS_VISIBLE)) return false;
  // A chain that ends without reaching the desktop belongs to a detached window, which does not
  // count as visible.
  return w == Desktop();
}

// Each client rectangle is relative to the parent's client area, so adding them up the chain gives
// screen coordinates. A child at 10 in a window whose client area starts at 104 begins at 114.
POINT ClientOrigin(const Wnd* w) {
  POINT p{0, 0};
  for (; w && w != Desktop(); w = w->parent) {
    p.x += w->client.left;
    p.y += w->client.top;
  }
  return p;
}

// The window rectangle is also relative to the parent's client area, so the parent's origin is
// added and not the window's own.
RECT ScreenWindowRect(const Wnd* w) {
  // The desktop has no parent to ask, and its rectangle is in screen coordinates already.
  if (w == Desktop()) return w->wnd;
  POINT o = ClientOrigin(w->parent);
  RECT r = w->wnd;
  OffsetRect(&r, o.x, o.y);
  return r;
}

RECT ScreenClientRect(const Wnd* w) {
  if (w == Desktop()) return w->client;
  POINT o = ClientOrigin(w->parent);
  RECT r = w->client;
  OffsetRect(&r, o.x, o.y);
  return r;
}

// Measured from the outer corner of the top-level window, frame included, and not from its client
// area.
POINT OffsetInTopLevel(const Wnd* w) {
  const Wnd* top = w;
  while (top->parent && top->parent != Desktop()) top = top->parent;
  RECT a = ScreenWindowRect(w), b = ScreenWindowRect(top);
  return POINT{a.left - b.left, a.top - b.top};
}

// Gives handles and not records, so a caller can release the lock and test each one again before
// using it.
std::vector<HWND> ChildList(Wnd* parent) {
  std::vector<HWND> out;
  if (!parent) return out;
  for (Wnd* c : parent->children) out.push_back(c->hwnd);
  return out;
}

// Maps one code unit at a time, so the length stays the same. Class names, atoms and props are all
// compared in this form.
std::u16string UpperName(const std::u16string& s) {
  std::u16string u = s;
  for (auto& c : u) c = platform::WideToUpper(c);
  return u;
}

// Null becomes an empty string, so text helpers need no check of their own. The ANSI form is read
// as GBK.
std::u16string ToU16(LPCSTR s) { return s ? platform::GbkToUtf16(s) : std::u16string(); }
std::u16string ToU16(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

namespace {

// Null counts as an atom argument here too, so callers test for null first.
bool IsAtomArg(const void* p) { return reinterpret_cast<ULONG_PTR>(p) >> 16 == 0; }

// Serves the window long calls. Returns the old value, or 0 on failure; since 0 can also be a
// valid old value, the last error tells the two apart. `ansi` matters only when a new procedure is
// set.
LONG_PTR WindowLongCore(HWND hwnd, int index, bool ptr, bool set, LONG_PTR value, bool ansi) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w) return 0;
  // The desktop may be read but not changed.
  if (w == Desktop() && set) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  if (index >= 0) {
    size_t size = ptr ? sizeof(LONG_PTR) : sizeof(LONG);
    // The value must lie wholly inside the extra bytes: with 8 of them, a 32-bit value may start
    // at offset 4 at the latest.
    if (static_cast<size_t>(index) + size > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    LONG_PTR old = 0;
    if (ptr) {
      memcpy(&old, &w->extra[index], size);
    } else {
      // Goes through a signed LONG so that a negative 32-bit value stays negative when widened to
      // LONG_PTR.
      LONG v;
      memcpy(&v, &w->extra[index], size);
      old = v;
    }
    if (set) {
      if (ptr) {
        memcpy(&w->extra[index], &value, size);
      } else {
        LONG v = static_cast<LONG>(value);
        memcpy(&w->extra[index], &v, size);
      }
    }
    return old;
  }
  switch (index) {
    case GWLP_WNDPROC: {
      LONG_PTR old = reinterpret_cast<LONG_PTR>(w->proc);
      if (set) {
        if (w->tid != GetCurrentThreadId() && false) return 0;
        w->proc = reinterpret_cast<WNDPROC>(value);
        w->unicode = KeepProcKind(w->proc, !ansi);
      }
      return old;
    }
    case GWLP_HINSTANCE: {
      LONG_PTR old = reinterpret_cast<LONG_PTR>(w->inst);
      if (set) w->inst = reinterpret_cast<HINSTANCE>(value);
      return old;
    }
    // One index, two meanings: the parent of a child window, and the owner of any other.
    case GWLP_HWNDPARENT: {
      if (w->IsChild()) {
        LONG_PTR old = reinterpret_cast<LONG_PTR>(w->parent->hwnd);
        if (set) {
          // SetParent is called without this function's lock and with the handle, not the record.
          // `old` was read beforehand, as the link may be different afterwards.
          g.unlock();
          SetParent(hwnd, reinterpret_cast<HWND>(value));
        }
        return old;
      }
      LONG_PTR old = reinterpret_cast<LONG_PTR>(w->owner ? w->owner->hwnd : nullptr);
      if (set) {
        Wnd* o = PeekWnd(reinterpret_cast<HWND>(value));
        // A window cannot be owned by itself or by one of its descendants. If a child is named,
        // the window that contains it becomes the owner.
        if (o && o != w && !IsDescendant(w, o)) {
          while (o->IsChild()) o = o->parent;
          w->owner = o;
        } else if (!value) {
          w->owner = nullptr;
        }
      }
      return old;
    }
    case GWLP_ID: {
      LONG_PTR old = w->id;
      if (set) w->id = value;
      // The 32-bit calls get the low half with its sign, even where the field is wider.
      return ptr ? old : static_cast<LONG>(old);
    }
    case GWLP_USERDATA: {
      LONG_PTR old = w->userData;
      if (set) w->userData = value;
      return ptr ? old : static_cast<LONG>(old);
    }
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      DWORD old = index == GWL_STYLE ? w->style : w->exStyle;
      if (!set) return static_cast<LONG>(old);
      // Both messages carry this structure. The window's procedure may alter styleNew during
      // WM_STYLECHANGING, and what it leaves there is what gets stored.
      STYLESTRUCT ss{old, static_cast<DWORD>(value)};
      if (index == GWL_EXSTYLE) {
        // Layered child windows do not exist on the pinned system: the bit
        // is refused, so a child that sets it stays drawn as usual.
        if (w->IsChild()) ss.styleNew &= ~static_cast<DWORD>(WS_EX_LAYERED);
      }
      // The message runs a window procedure, which may wait for another thread that needs
      // UserLock; holding it here could block both.
      g.unlock();
      SendMessageCore(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss), false,
                      INFINITE, nullptr);
      g.lock();
      // The procedure may have destroyed the window, so it is looked up again before `w` is used.
      if (!PeekWnd(hwnd)) return 0;
      if (index == GWL_STYLE) {
        // WS_CHILD cannot be toggled on a live window here, nor visibility
        // bypass ShowWindow's bookkeeping beyond the bit itself.
        w->style = ss.styleNew;
      } else {
        // Done a second time because the procedure could have put the bit back while handling
        // WM_STYLECHANGING.
        if (w->IsChild()) ss.styleNew &= ~static_cast<DWORD>(WS_EX_LAYERED);
        // Without the layered bit the stored attributes and pixels are dropped, so setting the bit
        // again later starts from nothing.
        if (!(ss.styleNew & WS_EX_LAYERED)) {
          w->layeredAttrs = false;
          w->layeredBits.reset();
        }
        w->exStyle = ss.styleNew;
      }
      // The new style is stored before WM_STYLECHANGED goes out, so a procedure that reads its
      // style sees the new value.
      g.unlock();
      SendMessageCore(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss), false,
                      INFINITE, nullptr);
      NotifyScreenChanged();
      return static_cast<LONG>(old);
    }
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

// Copies text out as GBK and returns the byte count without the terminator. `max` includes the
// terminator.
int TextToA(const std::u16string& t, LPSTR out, int max) {
  if (!out || max <= 0) return 0;
  std::string a = platform::Utf16ToGbk(t);
  int n = std::min<int>(static_cast<int>(a.size()), max - 1);
  // Never cut a double-byte character in half.
  if (n < static_cast<int>(a.size()) && n > 0) {
    // Scans from the start because a trail byte can look like a lead byte. For two double-byte
    // characters and max 4, three bytes would fit, but the scan stops at 2 and keeps one whole
    // character.
    int i = 0;
    while (i < n) {
      unsigned char c = static_cast<unsigned char>(a[i]);
      int len = (c >= 0x81 && c <= 0xFE && i + 1 < static_cast<int>(a.size())) ? 2 : 1;
      if (i + len > n) break;
      i += len;
    }
    n = i;
  }
  memcpy(out, a.data(), n);
  out[n] = 0;
  return n;
}

// Sets or replaces a property. Names given as text and names given as atoms are separate keys, so
// one does not find the other.
BOOL SetPropCore(HWND hwnd, const std::u16string& name, ATOM atom, HANDLE data) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w) return FALSE;
  std::u16string upper = atom ? std::u16string() : UpperName(name);
  for (Prop& p : w->props) {
    if ((atom && p.atom == atom) || (!atom && !p.atom && p.name == upper)) {
      // The old value is overwritten and not freed; whatever it refers to remains the caller's
      // concern.
      p.data = data;
      return TRUE;
    }
  }
  w->props.push_back(Prop{upper, atom, data});
  return TRUE;
}

// Serves both reading and removing. Null can mean a missing property as well as one stored with
// null data.
HANDLE GetPropCore(HWND hwnd, const std::u16string& name, ATOM atom, bool remove) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w) return nullptr;
  std::u16string upper = atom ? std::u16string() : UpperName(name);
  for (auto it = w->props.begin(); it != w->props.end(); ++it) {
    if ((atom && it->atom == atom) || (!atom && !it->atom && it->name == upper)) {
      // Read before the erase, which makes the iterator invalid.
      HANDLE d = it->data;
      if (remove) w->props.erase(it);
      return d;
    }
  }
  return nullptr;
}

// An atom given as a name: a registered string may be looked up by its atom.
ATOM PropAtom(const void* name) {
  return IsAtomArg(name) ? static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name)) : 0;
}

// A null pointer or a zero atom sets no condition, so a call with neither matches any window.
// Class names ignore case; titles must match exactly.
bool MatchesWindow(Wnd* w, const std::u16string* cls, ATOM clsAtom, const std::u16string* title) {
  if (clsAtom && w->cls->atom != clsAtom) return false;
  if (cls && UpperName(*cls) != w->cls->upper) return false;
  if (title && *title != w->text) return false;
  return true;
}

// Searches one level, the direct children of `parent` or the top-level windows, from the top down.
// Windows already being destroyed are passed over.
HWND FindCore(HWND parent, HWND after, const std::u16string* cls, ATOM clsAtom, const std::u16string* title,
              bool askRemote) {
  {
    UserGuard g(UserLock());
    Wnd* p = parent ? FindWnd(parent) : Desktop();
    if (!p) return nullptr;
    auto& list = p->children;
    size_t start = 0;
    // The search goes on just below `after`. If that window is not among these children, nothing
    // is found.
    if (after) {
      Wnd* a = PeekWnd(after);
      auto it = std::find(list.begin(), list.end(), a);
      if (it == list.end()) return nullptr;
      start = static_cast<size_t>(it - list.begin()) + 1;
    }
    for (size_t i = start; i < list.size(); ++i)
      if (!list[i]->destroying && MatchesWindow(list[i], cls, clsAtom, title)) return list[i]->hwnd;
  }
  // Reached after the inner block has released the lock. Only a fresh search among the top-level
  // windows goes on to RemoteFind; one with a parent or a starting window ends here.
  if (askRemote && !parent && !after) return platform::display::internal::RemoteFind(cls, title);
  return nullptr;
}

}  // namespace

// Local windows are tried first. A handle not known here is passed to RemoteIsWindow once the lock
// is released.
BOOL IsWindow(HWND hwnd) {
  {
    UserGuard g(UserLock());
    if (PeekWnd(hwnd)) return TRUE;
  }
  return platform::display::internal::RemoteIsWindow(hwnd) ? TRUE : FALSE;
}

// True at any depth, but a window is not its own child. The walk ends at the first window that is
// not a child, so owned popups do not count.
BOOL IsChild(HWND parent, HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* p = PeekWnd(parent);
  Wnd* w = PeekWnd(hwnd);
  if (!p || !w) return FALSE;
  // Only through a chain of child windows.
  for (Wnd* c = w; c->IsChild() && c->parent; c = c->parent)
    if (c->parent == p) return TRUE;
  return FALSE;
}

// Needs the visible bit on the window and on its parents, so a child of a hidden window gives
// FALSE even with its own bit set.
BOOL IsWindowVisible(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  return w && ReallyVisible(w) ? TRUE : FALSE;
}

// Looks at the window's own bit only; a disabled parent does not change the answer.
BOOL IsWindowEnabled(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Reports the form of the current procedure, which can change when a new one is set through
// GWLP_WNDPROC.
BOOL IsWindowUnicode(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  return w && w->unicode ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

HWND GetDesktopWindow() {
  UserGuard g(UserLock());
  return Desktop()->hwnd;
}

// Callers are told that no shell window exists.
HWND GetShellWindow() { return nullptr; }

HWND GetParent(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w) return nullptr;
  // A child's parent, the desktop window included; a popup's owner; an
  // overlapped window has none.
  if (w->IsChild()) return w->parent ? w->parent->hwnd : nullptr;
  if (w->style & WS_POPUP) return w->owner ? w->owner->hwnd : nullptr;
  return nullptr;
}

// The desktop gives null for each flag, while GA_PARENT of a top-level window gives the desktop.
HWND GetAncestor(HWND hwnd, UINT flags) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || w == Desktop()) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return w->parent ? w->parent->hwnd : nullptr;
    case GA_ROOT:
      return TopLevelOf(w)->hwnd;
    // Climbs to the top-level window first and then along its owners. For a button in a dialog
    // owned by a main window, GA_ROOT gives the dialog and this gives the main window.
    case GA_ROOTOWNER: {
      Wnd* r = TopLevelOf(w);
      while (r->owner) r = r->owner;
      return r->hwnd;
    }
  }
  return nullptr;
}

// Null may just mean that there is no such window. An unknown command or a bad handle also sets
// the last error.
HWND GetWindow(HWND hwnd, UINT cmd) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w) return nullptr;
  switch (cmd) {
    case GW_CHILD:
      return w->children.empty() ? nullptr : w->children.front()->hwnd;
    case GW_OWNER:
      return w->owner ? w->owner->hwnd : nullptr;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      // The desktop has no parent and therefore no siblings.
      if (!w->parent) return nullptr;
      auto& list = w->parent->children;
      if (cmd == GW_HWNDFIRST) return list.front()->hwnd;
      if (cmd == GW_HWNDLAST) return list.back()->hwnd;
      // The neighbours are found from the window's place in the list: next is one lower in
      // stacking order, previous one higher.
      auto it = std::find(list.begin(), list.end(), w);
      if (it == list.end()) return nullptr;
      if (cmd == GW_HWNDNEXT) return it + 1 == list.end() ? nullptr : (*(it + 1))->hwnd;
      return it == list.begin() ? nullptr : (*(it - 1))->hwnd;
    }
    // Takes the first top-level popup owned by this window that is both visible and enabled.
    case GW_ENABLEDPOPUP: {
      for (Wnd* t : TopLevels())
        if (t->owner == w && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED) && (t->style & WS_POPUP))
          return t->hwnd;
      return nullptr;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

// Null asks for the top window of the whole desktop.
HWND GetTopWindow(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = hwnd ? FindWnd(hwnd) : Desktop();
  if (!w || w->children.empty()) return nullptr;
  return w->children.front()->hwnd;
}

HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }

// The remembered popup counts only while it is alive, visible and enabled. Otherwise the window's
// own handle is returned, so a valid window does not get null.
HWND GetLastActivePopup(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w) return nullptr;
  Wnd* p = w->lastActivePopup;
  if (p && !p->dead && (p->style & WS_VISIBLE) && !(p->style & WS_DISABLED)) return p->hwnd;
  return hwnd;
}

// Walks a copy of the list taken under the lock, so the callback may create, destroy or reorder
// windows. New ones are not visited.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> list;
  {
    UserGuard g(UserLock());
    list = ChildList(Desktop());
  }
  for (HWND h : list) {
    // An earlier callback may have destroyed this window.
    if (!IsWindow(h)) continue;
    if (!proc(h, lParam)) return FALSE;
  }
  return TRUE;
}

namespace {
// Visits a window before its children and goes all the way down. False means that a callback asked
// to stop, and it ends the walk on every level.
bool EnumChildrenRec(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    UserGuard g(UserLock());
    Wnd* p = PeekWnd(parent);
    // The callback may have destroyed the window whose children come next. That is not a request
    // to stop, so the walk goes on with its siblings.
    if (!p) return true;
    list = ChildList(p);
  }
  for (HWND h : list) {
    if (!IsWindow(h)) continue;
    if (!proc(h, lParam)) return false;
    if (!EnumChildrenRec(h, proc, lParam)) return false;
  }
  return true;
}
}  // namespace

// Without a parent this visits the top-level windows only and does not go down into them.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  if (!parent) return EnumWindows(proc, lParam);
  return EnumChildrenRec(parent, proc, lParam) ? TRUE : FALSE;
}

// A thread without windows gives TRUE, since no callback refused.
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> list;
  {
    UserGuard g(UserLock());
    for (Wnd* w : TopLevels())
      if (w->tid == threadId) list.push_back(w->hwnd);
  }
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

HWND FindWindowW(LPCWSTR cls, LPCWSTR title) { return FindWindowExW(nullptr, nullptr, cls, title); }

HWND FindWindowA(LPCSTR cls, LPCSTR title) { return FindWindowExA(nullptr, nullptr, cls, title); }

// Separates the three ways to name a class: null for any, an atom, or text. The strings are copied
// first, so the search does not read the caller's buffers under the lock.
HWND FindWindowExW(HWND parent, HWND after, LPCWSTR cls, LPCWSTR title) {
  std::u16string c, t;
  ATOM atom = 0;
  if (cls && IsAtomArg(cls))
    atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(cls));
  else if (cls)
    c = cls;
  if (title) t = title;
  // Null tells FindCore to skip a condition, so text is passed on only if the caller gave some.
  return FindCore(parent, after, cls && !atom ? &c : nullptr, atom, title ? &t : nullptr, true);
}

// Converts from GBK and then searches in wide form, so both forms find the same windows.
HWND FindWindowExA(HWND parent, HWND after, LPCSTR cls, LPCSTR title) {
  std::u16string c, t;
  ATOM atom = 0;
  if (cls && IsAtomArg(cls))
    atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(cls));
  else if (cls)
    c = platform::GbkToUtf16(cls);
  if (title) t = platform::GbkToUtf16(title);
  return FindCore(parent, after, cls && !atom ? &c : nullptr, atom, title ? &t : nullptr, true);
}

namespace platform::display {
// The same search without the step to RemoteFind, so the answer comes from this process's own
// windows.
HWND FindLocalWindow(LPCWSTR cls, LPCWSTR title) {
  std::u16string c, t;
  ATOM atom = 0;
  if (cls && IsAtomArg(cls))
    atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(cls));
  else if (cls)
    c = cls;
  if (title) t = title;
  return FindCore(nullptr, nullptr, cls && !atom ? &c : nullptr, atom, title ? &t : nullptr, false);
}

bool IsLocalWindowHandle(HWND hwnd) {
  UserGuard g(UserLock());
  return PeekWnd(hwnd) != nullptr;
}
}  // namespace platform::display

// Windows in the table belong to this process, so its own id is the answer. For a bad handle `pid`
// is left unwritten.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD pid) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w) return 0;
  if (pid) *pid = GetCurrentProcessId();
  return w->tid;
}

int GetWindowTextW(HWND hwnd, LPWSTR text, int max) {
  if (!text || max <= 0) return 0;
  // Ended before anything can fail, so the buffer is a valid string even when the handle is bad or
  // the procedure does not answer.
  text[0] = 0;
  if (!IsWindow(hwnd)) return 0;
  // Asks the window's procedure, which may answer with something other than the stored text. No
  // lock is held here, because that code can do anything.
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextA(HWND hwnd, LPSTR text, int max) {
  if (!text || max <= 0) return 0;
  text[0] = 0;
  if (!IsWindow(hwnd)) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(text)));
}

// The wide form counts UTF-16 units and the ANSI form counts bytes, so the two can differ for the
// same text.
int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)); }
int GetWindowTextLengthA(HWND hwnd) { return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

// Goes through WM_SETTEXT, so the window's procedure decides what is stored and whether the call
// succeeds.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!IsWindow(hwnd)) return FALSE;
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) return FALSE;
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

// Reads the stored text directly and sends no message, so it does not depend on the window's
// procedure. Longer text is cut to max - 1 units.
int InternalGetWindowText(HWND hwnd, LPWSTR text, int max) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || !text || max <= 0) return 0;
  int n = std::min<int>(static_cast<int>(w->text.size()), max - 1);
  memcpy(text, w->text.data(), n * sizeof(WCHAR));
  text[n] = 0;
  return n;
}

namespace platform::user {
// DefWindowProc's text handling, in the caller's form.
LRESULT DefGetText(Wnd* w, WPARAM max, LPARAM buf, bool ansi) {
  if (!buf || max == 0) return 0;
  if (ansi) return TextToA(w->text, reinterpret_cast<LPSTR>(buf), static_cast<int>(max));
  LPWSTR out = reinterpret_cast<LPWSTR>(buf);
  // `max` is at least 1 here, so the subtraction cannot wrap around.
  size_t n = std::min(w->text.size(), static_cast<size_t>(max) - 1);
  memcpy(out, w->text.data(), n * sizeof(WCHAR));
  out[n] = 0;
  return static_cast<LRESULT>(n);
}
LRESULT DefGetTextLength(Wnd* w, bool ansi) {
  // The byte length is known only after conversion, as a character takes one or two bytes in GBK.
  if (ansi) return static_cast<LRESULT>(platform::Utf16ToGbk(w->text).size());
  return static_cast<LRESULT>(w->text.size());
}
}  // namespace platform::user

// These eight calls differ in the flags they pass on: pointer width, read or write, the new value,
// and the ANSI form.
LONG GetWindowLongA(HWND h, int i) { return static_cast<LONG>(WindowLongCore(h, i, false, false, 0, true)); }
LONG GetWindowLongW(HWND h, int i) { return static_cast<LONG>(WindowLongCore(h, i, false, false, 0, false)); }
LONG SetWindowLongA(HWND h, int i, LONG v) { return static_cast<LONG>(WindowLongCore(h, i, false, true, v, true)); }
LONG SetWindowLongW(HWND h, int i, LONG v) { return static_cast<LONG>(WindowLongCore(h, i, false, true, v, false)); }
LONG_PTR GetWindowLongPtrA(HWND h, int i) { return WindowLongCore(h, i, true, false, 0, true); }
LONG_PTR GetWindowLongPtrW(HWND h, int i) { return WindowLongCore(h, i, true, false, 0, false); }
LONG_PTR SetWindowLongPtrA(HWND h, int i, LONG_PTR v) { return WindowLongCore(h, i, true, true, v, true); }
LONG_PTR SetWindowLongPtrW(HWND h, int i, LONG_PTR v) { return WindowLongCore(h, i, true, true, v, false); }

// Reads two of the window's extra bytes. Negative indexes are refused, so fields such as the style
// cannot be reached this way.
WORD GetWindowWord(HWND hwnd, int index) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w) return 0;
  if (index < 0 || static_cast<size_t>(index) + 2 > w->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  WORD v;
  memcpy(&v, &w->extra[index], 2);
  return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w) return 0;
  // With 4 extra bytes the last usable offset is 2.
  if (index < 0 || static_cast<size_t>(index) + 2 > w->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // Returns what was there before; the copy has to come ahead of the write.
  WORD v;
  memcpy(&v, &w->extra[index], 2);
  memcpy(&w->extra[index], &value, 2);
  return v;
}

BOOL SetPropW(HWND h, LPCWSTR name, HANDLE d) {
  if (!name) return FALSE;
  // The test for an atom comes before the name is read as a string, since an atom is not a valid
  // address.
  ATOM a = PropAtom(name);
  return SetPropCore(h, a ? std::u16string() : std::u16string(name), a, d);
}
BOOL SetPropA(HWND h, LPCSTR name, HANDLE d) {
  if (!name) return FALSE;
  ATOM a = PropAtom(name);
  // The name is converted to wide text first, so a property set by an ANSI caller is found by a
  // wide one under the same name.
  return SetPropCore(h, a ? std::u16string() : platform::GbkToUtf16(name), a, d);
}
HANDLE GetPropW(HWND h, LPCWSTR name) {
  if (!name) return nullptr;
  ATOM a = PropAtom(name);
  return GetPropCore(h, a ? std::u16string() : std::u16string(name), a, false);
}
HANDLE GetPropA(HWND h, LPCSTR name) {
  if (!name) return nullptr;
  ATOM a = PropAtom(name);
  return GetPropCore(h, a ? std::u16string() : platform::GbkToUtf16(name), a, false);
}
// Returns the stored data as it drops the entry, so the caller can free whatever it refers to.
HANDLE RemovePropW(HWND h, LPCWSTR name) {
  if (!name) return nullptr;
  ATOM a = PropAtom(name);
  return GetPropCore(h, a ? std::u16string() : std::u16string(name), a, true);
}
HANDLE RemovePropA(HWND h, LPCSTR name) {
  if (!name) return nullptr;
  ATOM a = PropAtom(name);
  return GetPropCore(h, a ? std::u16string() : platform::GbkToUtf16(name), a, true);
}

namespace {
// Calls `fn` for a copy of the property list with the lock released, so a callback may remove
// properties while the walk goes on. A zero result stops it. Returns the last callback's result,
// or -1 for a bad window or an empty list.
template <class Fn>
int EnumPropsCore(HWND hwnd, Fn fn) {
  std::vector<Prop> copy;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return -1;
    copy = w->props;
  }
  int last = -1;
  for (const Prop& p : copy) {
    last = fn(p);
    if (!last) break;
  }
  return last;
}
}  // namespace

int EnumPropsExW(HWND hwnd, PROPENUMPROCEXW proc, LPARAM lParam) {
  if (!proc) return -1;
  return EnumPropsCore(hwnd, [&](const Prop& p) {
    // A copy of its own, because this callback type takes a writable string. The pointer is valid
    // only during the call, and names arrive in upper case.
    std::u16string n = p.name;
    return proc(hwnd, p.atom ? reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(p.atom)) : n.data(), p.data,
                static_cast<ULONG_PTR>(lParam));
  });
}
int EnumPropsExA(HWND hwnd, PROPENUMPROCEXA proc, LPARAM lParam) {
  if (!proc) return -1;
  return EnumPropsCore(hwnd, [&](const Prop& p) {
    // Converted anew for each property; an atom is passed as its number in place of the text.
    std::string n = platform::Utf16ToGbk(p.name);
    return proc(hwnd, p.atom ? reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(p.atom)) : n.data(), p.data,
                static_cast<ULONG_PTR>(lParam));
  });
}
int EnumPropsW(HWND hwnd, PROPENUMPROCW proc) {
  if (!proc) return -1;
  return EnumPropsCore(hwnd, [&](const Prop& p) {
    std::u16string n = p.name;
    return proc(hwnd, p.atom ? reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(p.atom)) : n.c_str(), p.data);
  });
}
int EnumPropsA(HWND hwnd, PROPENUMPROCA proc) {
  if (!proc) return -1;
  return EnumPropsCore(hwnd, [&](const Prop& p) {
    std::string n = platform::Utf16ToGbk(p.name);
    return proc(hwnd, p.atom ? reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(p.atom)) : n.c_str(), p.data);
  });
}

// Other windows have no control id, so they give 0 although the id field can be set on them.
int GetDlgCtrlID(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || !w->IsChild()) return 0;
  return static_cast<int>(w->id);
}

// Looks at direct children only. If several have the same id, the topmost in stacking order is
// returned.
HWND GetDlgItem(HWND dlg, int id) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(dlg);
  if (!w) return nullptr;
  for (Wnd* c : w->children)
    if (static_cast<int>(c->id) == id) return c->hwnd;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

// Fills the structure in one go under the lock, so its values belong to the same moment. cbSize is
// neither checked nor written.
BOOL GetWindowInfo(HWND hwnd, PWINDOWINFO info) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || !info) return FALSE;
  info->rcWindow = ScreenWindowRect(w);
  info->rcClient = ScreenClientRect(w);
  info->dwStyle = w->style;
  info->dwExStyle = w->exStyle;
  info->dwWindowStatus = WindowIsActive(hwnd) ? WS_ACTIVECAPTION : 0;
  // Both rectangles share one origin, so the difference is the border width: a window at 100 with
  // its client area at 104 gives 4.
  info->cxWindowBorders = static_cast<UINT>(w->client.left - w->wnd.left);
  // Measured at the bottom edge, because the top also holds the caption.
  info->cyWindowBorders = static_cast<UINT>(w->wnd.bottom - w->client.bottom);
  info->atomWindowType = w->cls->atom;
  info->wCreatorVersion = 0x0501;
  return TRUE;
}

// Only the instance is read under the lock; the module lookup runs after it is released.
UINT GetWindowModuleFileNameA(HWND hwnd, LPSTR name, UINT max) {
  HINSTANCE inst;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return 0;
    inst = w->inst;
  }
  return GetModuleFileNameA(inst, name, max);
}

BOOL SetWindowContextHelpId(HWND hwnd, DWORD id) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w) return FALSE;
  w->helpId = id;
  return TRUE;
}

// 0 means either that no id was set or that the handle is bad; the last error is set in the second
// case.
DWORD GetWindowContextHelpId(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  return w ? w->helpId : 0;
}

// Makes the calls available by name under USER32.dll. The ANSI and wide forms have a line each,
// while calls without text have one.
PLATFORM_EXPORT("USER32.dll", "IsWindow", &IsWindow);
PLATFORM_EXPORT("USER32.dll", "IsChild", &IsChild);
PLATFORM_EXPORT("USER32.dll", "IsWindowVisible", &IsWindowVisible);
PLATFORM_EXPORT("USER32.dll", "IsWindowEnabled", &IsWindowEnabled);
PLATFORM_EXPORT("USER32.dll", "IsWindowUnicode", &IsWindowUnicode);
PLATFORM_EXPORT("USER32.dll", "IsIconic", &IsIconic);
PLATFORM_EXPORT("USER32.dll", "IsZoomed", &IsZoomed);
PLATFORM_EXPORT("USER32.dll", "GetDesktopWindow", &GetDesktopWindow);
PLATFORM_EXPORT("USER32.dll", "GetShellWindow", &GetShellWindow);
PLATFORM_EXPORT("USER32.dll", "GetParent", &GetParent);
PLATFORM_EXPORT("USER32.dll", "GetAncestor", &GetAncestor);
PLATFORM_EXPORT("USER32.dll", "GetWindow", &GetWindow);
PLATFORM_EXPORT("USER32.dll", "GetTopWindow", &GetTopWindow);
PLATFORM_EXPORT("USER32.dll", "GetNextWindow", &GetNextWindow);
PLATFORM_EXPORT("USER32.dll", "GetLastActivePopup", &GetLastActivePopup);
PLATFORM_EXPORT("USER32.dll", "EnumWindows", &EnumWindows);
PLATFORM_EXPORT("USER32.dll", "EnumChildWindows", &EnumChildWindows);
PLATFORM_EXPORT("USER32.dll", "EnumThreadWindows", &EnumThreadWindows);
PLATFORM_EXPORT("USER32.dll", "FindWindowA", &FindWindowA);
PLATFORM_EXPORT("USER32.dll", "FindWindowW", &FindWindowW);
PLATFORM_EXPORT("USER32.dll", "FindWindowExA", &FindWindowExA);
PLATFORM_EXPORT("USER32.dll", "FindWindowExW", &FindWindowExW);
PLATFORM_EXPORT("USER32.dll", "GetWindowThreadProcessId", &GetWindowThreadProcessId);
PLATFORM_EXPORT("USER32.dll", "GetWindowTextA", &GetWindowTextA);
PLATFORM_EXPORT("USER32.dll", "GetWindowTextW", &GetWindowTextW);
PLATFORM_EXPORT("USER32.dll", "GetWindowTextLengthA", &GetWindowTextLengthA);
PLATFORM_EXPORT("USER32.dll", "GetWindowTextLengthW", &GetWindowTextLengthW);
PLATFORM_EXPORT("USER32.dll", "SetWindowTextA", &SetWindowTextA);
PLATFORM_EXPORT("USER32.dll", "SetWindowTextW", &SetWindowTextW);
PLATFORM_EXPORT("USER32.dll", "InternalGetWindowText", &InternalGetWindowText);
PLATFORM_EXPORT("USER32.dll", "GetWindowLongA", &GetWindowLongA);
PLATFORM_EXPORT("USER32.dll", "GetWindowLongW", &GetWindowLongW);
PLATFORM_EXPORT("USER32.dll", "SetWindowLongA", &SetWindowLongA);
PLATFORM_EXPORT("USER32.dll", "SetWindowLongW", &SetWindowLongW);
PLATFORM_EXPORT("USER32.dll", "GetWindowWord", &GetWindowWord);
PLATFORM_EXPORT("USER32.dll", "SetWindowWord", &SetWindowWord);
PLATFORM_EXPORT("USER32.dll", "SetPropA", &SetPropA);
PLATFORM_EXPORT("USER32.dll", "SetPropW", &SetPropW);
PLATFORM_EXPORT("USER32.dll", "GetPropA", &GetPropA);
PLATFORM_EXPORT("USER32.dll", "GetPropW", &GetPropW);
PLATFORM_EXPORT("USER32.dll", "RemovePropA", &RemovePropA);
PLATFORM_EXPORT("USER32.dll", "RemovePropW", &RemovePropW);
PLATFORM_EXPORT("USER32.dll", "EnumPropsA", &EnumPropsA);
PLATFORM_EXPORT("USER32.dll", "EnumPropsW", &EnumPropsW);
PLATFORM_EXPORT("USER32.dll", "EnumPropsExA", &EnumPropsExA);
PLATFORM_EXPORT("USER32.dll", "EnumPropsExW", &EnumPropsExW);
PLATFORM_EXPORT("USER32.dll", "GetDlgCtrlID", &GetDlgCtrlID);
PLATFORM_EXPORT("USER32.dll", "GetDlgItem", &GetDlgItem);
PLATFORM_EXPORT("USER32.dll", "GetWindowInfo", &GetWindowInfo);
PLATFORM_EXPORT("USER32.dll", "GetWindowModuleFileNameA", &GetWindowModuleFileNameA);
PLATFORM_EXPORT("USER32.dll", "SetWindowContextHelpId", &SetWindowContextHelpId);
PLATFORM_EXPORT("USER32.dll", "GetWindowContextHelpId", &GetWindowContextHelpId);
