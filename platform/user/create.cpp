// Creating and destroying windows with the platform's message sequences:
// HCBT_CREATEWND, WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
// WM_SIZE, WM_MOVE, WM_PARENTNOTIFY and the show; on destruction
// HCBT_DESTROYWND, the hide, WM_PARENTNOTIFY, WM_DESTROY from the window
// down to its children, and WM_NCDESTROY from the children up.
#include <algorithm>

#include "platform/base/codepage.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"
#include "platform/user/menubar.h"
#include "platform/user/queue.h"
#include "platform/user/winclass.h"

namespace platform::user {

// Creates windows from the ANSI and wide entry points, which pack their arguments into one
// CreateArgs for CreateCore, and takes them down again through DestroyWindow. CreateCore gives the
// record its handle and place in the tree before the first hook or message, since application code
// running there may already use the handle. That code may also destroy the window, so the handle
// is looked up again after most calls out. Shared window state is guarded by UserLock, held in
// short scopes that close before a message is sent.
Wnd* MessageRoot() {
  // Built on first use and kept from then on. It borrows the desktop's class without raising that
  // class's window count, and is marked created by hand because it goes through no creation
  // messages.
  static Wnd* root = [] {
    auto* w = new Wnd;
    w->cls = Desktop()->cls;
    w->created = true;
    w->style = WS_POPUP;
    NewHandle(w);
    return w;
  }();
  return root;
}

namespace {

// Counts the windows given a default position; changed only under UserLock.
int cascade = 0;

// Class and title are held twice: converted strings for use in here, and the caller's raw pointers
// for the creation structures. CreateCore writes resolved defaults back into x, y, cx and cy.
struct CreateArgs {
  DWORD exStyle;
  std::u16string className;
  // Zero means the class is looked up by className instead.
  ATOM classAtom;
  std::u16string windowName;
  bool hasName;
  DWORD style;
  int x, y, cx, cy;
  HWND parent;
  HMENU menu;
  HINSTANCE inst;
  LPVOID param;
  bool ansi;
  bool ansiWindow;  // the form a class with both procedures gives the window
  LPCSTR nameA;  // the caller's own pointers, handed to WM_NCCREATE/WM_CREATE
  LPCSTR classA;
  LPCWSTR nameW;
  LPCWSTR classW;
};

// Must run once per window, as it takes back the class count CreateCore added. FinishDestroy calls
// it with UserLock already held, so the guard has to nest.
void FreeWindow(Wnd* w) {
  UserGuard g(UserLock());
  w->dead = true;
  UnlinkWindow(w);
  if (w->cls) w->cls->windows--;
  DropHandle(w);
  // The record itself is kept: a stale pointer held across a call stays
  // harmless (a pending send's sender is checked for `dead`), and the
  // handle is never reused for it. What it owns is let go, so each kept
  // record costs only its own size.
  static auto* graveyard = new std::vector<Wnd*>;
  graveyard->push_back(w);
  w->children.clear();
  w->children.shrink_to_fit();
  w->text.clear();
  w->text.shrink_to_fit();
  w->extra.clear();
  w->extra.shrink_to_fit();
  w->thread.reset();
  w->props.clear();
  w->props.shrink_to_fit();
  DropBacking(w);
  w->layeredBits.reset();
  w->update = Region();
  w->windowRgn.reset();
}

HWND CreateCore(CreateArgs& a) {
  ThreadInfo* ti = CurrentThread();
  HINSTANCE inst = a.inst ? a.inst : GetModuleHandleW(nullptr);
  Wnd* parent = nullptr;
  Wnd* owner = nullptr;
  bool messageOnly = a.parent == HWND_MESSAGE;
  {
    UserGuard g(UserLock());
    if (messageOnly) {
      parent = MessageRoot();
    } else if (a.parent) {
      parent = FindWnd(a.parent);
      if (!parent) return nullptr;
    }
    // A child needs a parent, and HWND_MESSAGE counts as one because it has already become the
    // message root.
    if (a.style & WS_CHILD) {
      if (!parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
      }
    } else {
      // For a window that is not a child, the handle passed as parent names an owner. An owner
      // must be top-level, so passing a button inside a dialog makes the dialog the owner.
      if (parent && parent != MessageRoot() && parent != Desktop()) {
        owner = parent;
        while (owner->IsChild() && owner->parent) owner = owner->parent;
      }
      if (!messageOnly) parent = Desktop();
    }
  }
  WndClass* cls;
  auto w = new Wnd;
  HWND hwnd;
  {
    UserGuard g(UserLock());
    cls = a.classAtom ? FindClass({}, a.classAtom, inst) : FindClass(a.className, 0, inst);
    if (!cls) {
      delete w;
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    cls->windows++;
    w->cls = cls;
    w->tid = ti->tid;
    w->thread = ThreadById(ti->tid);
    w->parent = parent;
    w->owner = owner;
    // The window stays hidden through its creation messages. The request for WS_VISIBLE survives
    // in a.style, which is read again at the end to decide on the show.
    w->style = a.style & ~static_cast<DWORD>(WS_VISIBLE);
    // Child windows cannot be layered on the pinned system.
    w->exStyle = a.exStyle;
    if (w->IsChild()) w->exStyle &= ~static_cast<DWORD>(WS_EX_LAYERED);
    if (!w->IsChild()) w->style |= WS_CLIPSIBLINGS;
    // WS_CAPTION contains WS_DLGFRAME, so a window made with style 0 also meets the next test and
    // gets WS_EX_WINDOWEDGE. This line therefore has to come first.
    if (!(w->style & (WS_CHILD | WS_POPUP))) w->style |= WS_CAPTION;
    if ((w->exStyle & WS_EX_DLGMODALFRAME) || ((w->style & WS_DLGFRAME) && !(w->style & WS_THICKFRAME)) ||
        (w->style & WS_THICKFRAME))
      w->exStyle |= WS_EX_WINDOWEDGE;
    // One field serves two uses: a child's control id or a top-level window's menu handle.
    w->id = reinterpret_cast<LONG_PTR>(a.menu);
    // A top-level window without a menu of its own gets its class's.
    if (!w->IsChild() && !a.menu && (cls->menuId || !cls->menuW.empty()))
      w->id = reinterpret_cast<LONG_PTR>(LoadClassMenu(cls->inst, cls->menuId, cls->menuW));
    w->inst = inst;
    if (parent && parent != Desktop() && parent != MessageRoot()) w->uiState = parent->uiState;
    if (cls->procA && cls->procW) {
      // A built-in class with both forms: the window takes the creator's.
      w->proc = a.ansiWindow ? cls->procA : cls->procW;
      w->unicode = !a.ansiWindow;
    } else {
      w->proc = cls->proc;
      w->unicode = cls->unicode;
    }
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    // Up to here a failure can simply delete the record. Once it has a handle, it must go through
    // FreeWindow.
    hwnd = NewHandle(w);
    // Default positions for overlapped windows.
    if (!w->IsChild() && !(w->style & WS_POPUP)) {
      RECT work = WorkAreaRect();
      // Each default position steps 26 pixels right and down, starting over after ten: the third
      // window opens at offset 52, the eleventh at 0 again. A default x replaces y too, whatever y
      // holds.
      if (a.x == CW_USEDEFAULT) {
        int step = (cascade++ % 10) * 26;
        a.x = work.left + step;
        if (a.y != CW_USEDEFAULT) {
          // y carries the show command here; the window opens as asked later
        }
        a.y = work.top + step;
      }
      // A default width sets the height as well: a work area of 1920 by 1040 gives 1440 by 780.
      if (a.cx == CW_USEDEFAULT) {
        a.cx = (work.right - work.left) * 3 / 4;
        a.cy = (work.bottom - work.top) * 3 / 4;
      }
    } else {
      if (a.x == CW_USEDEFAULT) a.x = a.y = 0;
      if (a.cx == CW_USEDEFAULT) a.cx = a.cy = 0;
    }
    ClampWindowGeometry(&a.x, &a.y, &a.cx, &a.cy);
    w->wnd = RECT{a.x, a.y, a.x + a.cx, a.y + a.cy};
    w->client = w->wnd;
    w->normalRect = w->wnd;
    if (w->IsChild()) {
      LinkWindow(w, reinterpret_cast<Wnd*>(1));  // siblings keep creation order
    } else {
      LinkWindow(w, nullptr);
    }
  }

  // The CBT hook sees the window before any message, and may veto it.
  CREATESTRUCTW csw{a.param, inst, a.menu, a.parent, a.cy, a.cx, a.y, a.x, static_cast<LONG>(a.style),
                    a.nameW, a.classW, a.exStyle};
  // The two structures differ only in the type of their string pointers, so the bytes are copied
  // and those two fields replaced.
  CREATESTRUCTA csa;
  memcpy(&csa, &csw, sizeof(csa));
  csa.lpszName = a.nameA;
  csa.lpszClass = a.classA;
  // This points at a local structure that lives through WM_NCCREATE and WM_CREATE, so size changes
  // written into it further down reach both messages.
  LPARAM csParam = a.ansi ? reinterpret_cast<LPARAM>(&csa) : reinterpret_cast<LPARAM>(&csw);
  if (HooksInstalled(WH_CBT)) {
    CBT_CREATEWNDW cbt{&csw, HWND_TOP};
    CBT_CREATEWNDA cbta{&csa, HWND_TOP};
    LRESULT veto = CallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd),
                             a.ansi ? reinterpret_cast<LPARAM>(&cbta) : reinterpret_cast<LPARAM>(&cbt));
    if (veto) {
      // No creation message has been sent yet, so a veto frees the window without WM_NCDESTROY.
      FreeWindow(w);
      return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;
    // The hook may have changed the creation values.
    if (a.ansi) memcpy(&csw, &csa, offsetof(CREATESTRUCTW, lpszName));
    // Of what the hook changed, the window itself takes only position and size, limited again in
    // case the new values are out of range.
    ClampWindowGeometry(&csw.x, &csw.y, &csw.cx, &csw.cy);
    UserGuard g(UserLock());
    w->wnd = RECT{csw.x, csw.y, csw.x + csw.cx, csw.y + csw.cy};
    w->client = w->wnd;
    // The limits were applied to the wide copy, so the ANSI one is rebuilt from it; otherwise the
    // messages would carry the hook's unlimited numbers.
    if (a.ansi) {
      csa = CREATESTRUCTA{csw.lpCreateParams, csw.hInstance, csw.hMenu, csw.hwndParent, csw.cy, csw.cx,
                          csw.y, csw.x, csw.style, a.nameA, a.classA, csw.dwExStyle};
    }
  }

  // The maximum binds every window that gets here, the minimum only sizable ones that are not
  // children. With a minimum width of 112, a sizable window asked to be 50 wide becomes 112, while
  // one with a fixed border stays at 50.
  if ((a.style & WS_THICKFRAME) || !(a.style & (WS_POPUP | WS_CHILD))) {
    MINMAXINFO mmi = MinMaxInfo(hwnd);
    UserGuard g(UserLock());
    int cx = w->wnd.right - w->wnd.left, cy = w->wnd.bottom - w->wnd.top;
    cx = std::min<int>(cx, mmi.ptMaxTrackSize.x);
    cy = std::min<int>(cy, mmi.ptMaxTrackSize.y);
    if (!(a.style & WS_CHILD) && (a.style & WS_THICKFRAME)) {
      cx = std::max<int>(cx, mmi.ptMinTrackSize.x);
      cy = std::max<int>(cy, mmi.ptMinTrackSize.y);
    }
    w->wnd.right = w->wnd.left + cx;
    w->wnd.bottom = w->wnd.top + cy;
    w->client = w->wnd;
    if (a.ansi) {
      csa.cx = cx;
      csa.cy = cy;
    } else {
      csw.cx = cx;
      csw.cy = cy;
    }
  }

  // Starts as a refusal, so a send that yields no answer fails the creation.
  LRESULT ok = 0;
  SendMessageCore(hwnd, WM_NCCREATE, 0, csParam, a.ansi, INFINITE, &ok);
  if (!ok || !IsWindow(hwnd)) {
    if (IsWindow(hwnd)) {
      SendMessageCore(hwnd, WM_NCDESTROY, 0, 0, a.ansi, INFINITE, nullptr);
      FreeWindow(w);
    }
    return nullptr;
  }
  {
    UserGuard g(UserLock());
    w->created = true;
  }
  // The client area.
  {
    NCCALCSIZE_PARAMS p{};
    {
      UserGuard g(UserLock());
      p.rgrc[0] = w->wnd;
    }
    // The rectangle goes in as the window's and comes back as the client's. A procedure that
    // leaves it alone gets a client area covering the whole window.
    SendMessageCore(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]), a.ansi, INFINITE, nullptr);
    UserGuard g(UserLock());
    if (!PeekWnd(hwnd)) return nullptr;
    RECT c = p.rgrc[0];
    // A frame larger than the window would turn the rectangle inside out. With top 131 and bottom
    // 120, bottom becomes 131 and the height 0.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    w->client = c;
    SizeBacking(w);
  }
  LRESULT created = 0;
  SendMessageCore(hwnd, WM_CREATE, 0, csParam, a.ansi, INFINITE, &created);
  // From here on the window is fully created, so a refusal takes the whole DestroyWindow path,
  // unlike a failed WM_NCCREATE.
  if (created == -1 || !IsWindow(hwnd)) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    return nullptr;
  }
  // An overlapped window made hidden hears its size on its first show;
  // every other window hears it now.
  bool overlapped = !(a.style & (WS_CHILD | WS_POPUP));
  if (overlapped && !(a.style & WS_VISIBLE)) {
    UserGuard g(UserLock());
    w->needsSize = true;
  } else {
    RECT client;
    {
      UserGuard g(UserLock());
      client = w->client;
    }
    // Both messages use the rectangle read before the first one, so a move made while handling
    // WM_SIZE does not alter what WM_MOVE reports.
    SendMessageCore(hwnd, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(client.right - client.left, client.bottom - client.top), a.ansi, INFINITE, nullptr);
    SendMessageCore(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top), a.ansi, INFINITE, nullptr);
    if (!IsWindow(hwnd)) return nullptr;
  }
  // A popup made maximised is maximised now, shown or not.
  bool maximizedNow = (a.style & WS_POPUP) && !(a.style & WS_CHILD) && (a.style & WS_MAXIMIZE);
  if (maximizedNow) {
    {
      UserGuard g(UserLock());
      w->style &= ~static_cast<DWORD>(WS_MAXIMIZE | WS_MINIMIZE);
    }
    RECT r{};
    UINT swp = MinMaximize(hwnd, SW_MAXIMIZE, &r);
    if (!(swp & SWP_NOSIZE)) SetWindowPosCore(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, swp);
    if (!IsWindow(hwnd)) return nullptr;
  }
  if ((a.style & WS_CHILD) && !(a.exStyle & WS_EX_NOPARENTNOTIFY)) {
    // Every ancestor hears of it, innermost first.
    std::vector<HWND> ancestors;
    {
      UserGuard g(UserLock());
      // Handles are gathered under the lock and messaged after it is released. The walk stops at
      // the first window with WS_EX_NOPARENTNOTIFY: for a button in a panel in a dialog, a panel
      // with that style still hears, but the dialog does not.
      for (Wnd* c = w; c->IsChild() && c->parent && c->parent != Desktop(); c = c->parent) {
        if (c->exStyle & WS_EX_NOPARENTNOTIFY) break;
        ancestors.push_back(c->parent->hwnd);
      }
    }
    for (HWND p : ancestors)
      SendMessageCore(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(reinterpret_cast<UINT_PTR>(a.menu))),
                      reinterpret_cast<LPARAM>(hwnd), false, INFINITE, nullptr);
  }
  if (!IsWindow(hwnd)) return nullptr;
  NotifyWinEventInternal(EVENT_OBJECT_CREATE, hwnd, OBJID_WINDOW, CHILDID_SELF);
  if (a.style & WS_VISIBLE) {
    int cmd = SW_SHOW;
    if (!maximizedNow) {
      if (a.style & WS_MAXIMIZE)
        cmd = SW_SHOWMAXIMIZED;
      else if (a.style & WS_MINIMIZE)
        cmd = SW_SHOWMINIMIZED;
      UserGuard g(UserLock());
      // The bits come off so that ShowWindow makes the change of state itself, from a window not
      // yet marked as maximised or minimised.
      w->style &= ~static_cast<DWORD>(WS_MAXIMIZE | WS_MINIMIZE);
    }
    ShowWindow(hwnd, cmd);
  }
  if (!(a.style & WS_CHILD)) NotifyTopLevelChanged();
  return hwnd;
}

// An atom travels in the low 16 bits of the pointer: 0xC001 shifts to 0 and is one, 0x00401000
// shifts to 0x40 and is a string. Null passes as well, so callers reject it first.
bool IsAtomArg(const void* p) { return reinterpret_cast<ULONG_PTR>(p) >> 16 == 0; }

// The children are listed only after the window has handled WM_DESTROY, so any it destroyed or
// added there are accounted for. Each is checked again because a sibling's handler may have
// destroyed it.
void SendDestroyMessages(HWND hwnd) {
  SendMessageCore(hwnd, WM_DESTROY, 0, 0, false, INFINITE, nullptr);
  // The capture goes with the window, once it has heard it is being destroyed.
  if (CurrentThread()->capture == hwnd) ReleaseCapture();
  std::vector<HWND> kids;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return;
    kids = ChildList(w);
  }
  for (HWND k : kids)
    if (IsWindow(k)) SendDestroyMessages(k);
}

// Recursing before the window's own cleanup is what makes WM_NCDESTROY run from the children up.
// The handle still resolves during that message and is dropped only by FreeWindow.
void FinishDestroy(HWND hwnd) {
  std::vector<HWND> kids;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return;
    kids = ChildList(w);
  }
  for (HWND k : kids) FinishDestroy(k);
  KillWindowTimers(hwnd);
  CaretWindowDestroyed(hwnd);
  ClipboardWindowDestroyed(hwnd);
  MenuWindowDestroyed(hwnd);
  SendMessageCore(hwnd, WM_NCDESTROY, 0, 0, false, INFINITE, nullptr);
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  if (!w) return;
  ReleaseWindowDCs(w);
  // Windows it owned lose their owner; popups it was the last of go too.
  for (Wnd* t : TopLevels()) {
    if (t->owner == w) t->owner = nullptr;
    if (t->lastActivePopup == w) t->lastActivePopup = t;
  }
  // The pending paint is emptied before the count is updated, while the record is still intact.
  if (w->countedPaint) {
    w->update.Clear();
    w->internalPaint = false;
    UpdatePaintCount(w);
  }
  FreeWindow(w);
}

}  // namespace

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

namespace {
// Creation messages go out in wide form whatever ansiWindow says; it only chooses the procedure
// when a class has both.
HWND CreateWideCore(DWORD exStyle, LPCWSTR cls, LPCWSTR name, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU menu, HINSTANCE inst, LPVOID param, bool ansiWindow) {
  if (!cls) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CreateArgs a{};
  a.exStyle = exStyle;
  if (IsAtomArg(cls))
    a.classAtom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(cls));
  else
    a.className = cls;
  if (name) a.windowName = name;
  a.hasName = name != nullptr;
  a.style = style;
  a.x = x;
  a.y = y;
  a.cx = cx;
  a.cy = cy;
  a.parent = parent;
  a.menu = menu;
  a.inst = inst;
  a.param = param;
  a.ansi = false;
  a.ansiWindow = ansiWindow;
  a.nameW = name;
  a.classW = cls;
  return CreateCore(a);
}
}  // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR cls, LPCWSTR name, DWORD style, int x, int y, int cx, int cy,
                     HWND parent, HMENU menu, HINSTANCE inst, LPVOID param) {
  return CreateWideCore(exStyle, cls, name, style, x, y, cx, cy, parent, menu, inst, param, false);
}

HWND platform::CreateWindowExWForAnsi(DWORD exStyle, LPCWSTR cls, LPCWSTR name, DWORD style, int x, int y, int cx,
                                      int cy, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param) {
  return CreateWideCore(exStyle, cls, name, style, x, y, cx, cy, parent, menu, inst, param, true);
}

// The class name is converted from GBK for the lookup, while the messages carry the caller's
// original pointers.
HWND CreateWindowExA(DWORD exStyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy,
                     HWND parent, HMENU menu, HINSTANCE inst, LPVOID param) {
  if (!cls) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CreateArgs a{};
  a.exStyle = exStyle;
  std::u16string wcls, wname;
  if (IsAtomArg(cls)) {
    a.classAtom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(cls));
  } else {
    a.className = platform::GbkToUtf16(cls);
  }
  a.hasName = name != nullptr;
  if (name) a.windowName = platform::GbkToUtf16(name);
  a.style = style;
  a.x = x;
  a.y = y;
  a.cx = cx;
  a.cy = cy;
  a.parent = parent;
  a.menu = menu;
  a.inst = inst;
  a.param = param;
  a.ansi = true;
  a.ansiWindow = true;
  a.nameA = name;
  a.classA = cls;
  return CreateCore(a);
}

// Only the thread that created the window may destroy it. The order is hook, parent notice, owned
// windows, hide, focus, then the two message passes.
BOOL DestroyWindow(HWND hwnd) {
  bool isChild, wasVisible;
  HWND parent;
  LONG_PTR id;
  DWORD exStyle;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w || w == Desktop() || w == MessageRoot()) {
      if (w) SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (w->tid != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A handler of the destruction messages may call this again for the same window; that call
    // succeeds without starting over.
    if (w->destroying) return TRUE;
    // Copied now because the hook and messages below run without the lock.
    isChild = w->IsChild();
    wasVisible = (w->style & WS_VISIBLE) != 0;
    parent = w->parent ? w->parent->hwnd : nullptr;
    id = w->id;
    exStyle = w->exStyle;
  }
  if (HooksInstalled(WH_CBT) && CallHooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hwnd), 0)) return FALSE;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return TRUE;
    // Set only once the hook has agreed, so a refused destruction leaves the window as it was.
    w->destroying = true;
  }
  if (isChild && !(exStyle & WS_EX_NOPARENTNOTIFY))
    SendMessageCore(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(id)),
                    reinterpret_cast<LPARAM>(hwnd), false, INFINITE, nullptr);
  // Owned top-level windows go first.
  if (!isChild) {
    // Destroying one window can change the list, so the search starts afresh each time. A window
    // that refuses, through a hook or by belonging to another thread, loses its owner instead;
    // otherwise it would be found again forever.
    for (;;) {
      HWND ownedOne = nullptr;
      {
        UserGuard g(UserLock());
        Wnd* w = PeekWnd(hwnd);
        for (Wnd* t : TopLevels())
          if (t->owner == w && !t->destroying) {
            ownedOne = t->hwnd;
            break;
          }
      }
      if (!ownedOne) break;
      if (!DestroyWindow(ownedOne)) {
        UserGuard g(UserLock());
        Wnd* o = PeekWnd(ownedOne);
        if (o) o->owner = nullptr;
      }
    }
  }
  // Hidden first: a child as ShowWindow(SW_HIDE) hides it, a top-level
  // window without activating anything; activation moves on only after.
  if (wasVisible && isChild)
    ShowWindow(hwnd, SW_HIDE);
  else if (wasVisible)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
  WindowDestroyedFocus(hwnd);
  NotifyWinEventInternal(EVENT_OBJECT_DESTROY, hwnd, OBJID_WINDOW, CHILDID_SELF);
  SendDestroyMessages(hwnd);
  FinishDestroy(hwnd);
  if (!isChild) NotifyTopLevelChanged();
  NotifyScreenChanged();
  return TRUE;
}

PLATFORM_EXPORT("USER32.dll", "CreateWindowExA", &CreateWindowExA);
PLATFORM_EXPORT("USER32.dll", "CreateWindowExW", &CreateWindowExW);
PLATFORM_EXPORT("USER32.dll", "DestroyWindow", &DestroyWindow);
