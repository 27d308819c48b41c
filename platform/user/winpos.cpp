// Window positions: SetWindowPos with its flags and messages, deferred
// positioning, ShowWindow with minimised, maximised and restored states,
// placements, rectangles and point mapping, and the window at a point.
#include <algorithm>
#include <cstdint>
#include <set>

#include "platform/gdi/gdiobj.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"
#include "platform/user/port_internal.h"
#include "platform/user/window_commit.h"

namespace platform::user {
namespace {

RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Owned windows sit above their owner: after `w` moved in the z-order, its
// owned windows (and theirs) are put right above it.
void RaiseOwned(Wnd* w) {
  auto& list = TopLevels();
  std::vector<Wnd*> owned;
  for (Wnd* t : list)
    if (t->owner == w && t != w) owned.push_back(t);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    Wnd* o = *it;
    list.erase(std::remove(list.begin(), list.end(), o), list.end());
    auto pos = std::find(list.begin(), list.end(), w);
    // A non-topmost popup stays below the topmost band.
    list.insert(pos, o);
    RaiseOwned(o);
  }
}

void MoveInZOrder(Wnd* w, HWND insertAfter, UINT flags) {
  if (insertAfter == HWND_TOPMOST) {
    w->exStyle |= WS_EX_TOPMOST;
    LinkWindow(w, nullptr);
  } else if (insertAfter == HWND_NOTOPMOST) {
    w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    LinkWindow(w, nullptr);
  } else if (insertAfter == HWND_TOP) {
    LinkWindow(w, nullptr);
  } else if (insertAfter == HWND_BOTTOM) {
    if (w->IsTopLevel()) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    LinkWindow(w, reinterpret_cast<Wnd*>(1));
  } else {
    Wnd* after = PeekWnd(insertAfter);
    if (!after || after->parent != w->parent || after == w) return;
    if (w->IsTopLevel()) {
      // Topmost windows stay in their band.
      if (after->exStyle & WS_EX_TOPMOST)
        w->exStyle |= WS_EX_TOPMOST;
      else
        w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    }
    LinkWindow(w, after);
  }
  if (w->IsTopLevel() && !(flags & SWP_NOOWNERZORDER)) RaiseOwned(w);
}

// Moves w in the z-order; false when the order (and the topmost band) is
// as it was.
bool ApplyZOrder(Wnd* w, HWND insertAfter, UINT flags) {
  if (!w->parent) return false;
  std::vector<Wnd*> before = w->parent->children;
  DWORD exBefore = w->exStyle;
  MoveInZOrder(w, insertAfter, flags);
  return before != w->parent->children || exBefore != w->exStyle;
}

// The area of `parent` (its window coordinates) under rect `r` given in its
// client coordinates.
Region ParentArea(Wnd* parent, const RECT& r) {
  Region g(r);
  g.Offset(parent->client.left - parent->wnd.left, parent->client.top - parent->wnd.top);
  return g;
}

}  // namespace

RECT WorkAreaRect() {
  SIZE s = platform::display::ScreenSize();
  RECT res = platform::display::internal::Reservation();
  return RECT{res.left, res.top, s.cx - res.right, s.cy - res.bottom};
}

RECT MaximizeArea(DWORD style) {
  if (HasCaption(style)) return WorkAreaRect();
  // A top-level window without a caption covers its whole screen.
  SIZE s = platform::display::ScreenSize();
  return RECT{0, 0, s.cx, s.cy};
}

void ClampWindowGeometry(int* x, int* y, int* cx, int* cy) {
  *cx = std::clamp(*cx, 0, kWindowSizeMax);
  *cy = std::clamp(*cy, 0, kWindowSizeMax);
  *x = std::clamp(*x, kWindowPosMin, kWindowPosMax);
  *y = std::clamp(*y, kWindowPosMin, kWindowPosMax);
}

MINMAXINFO MinMaxInfo(HWND hwnd) {
  MINMAXINFO mmi{};
  DWORD style = 0, exStyle = 0;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (w) {
      style = w->style;
      exStyle = w->exStyle;
    }
  }
  RECT work = MaximizeArea(style);
  RECT frame{0, 0, 0, 0};
  platform::original::AdjustWindowRectEx(&frame, style, FALSE, exStyle & ~static_cast<DWORD>(WS_EX_CLIENTEDGE));
  // The frame is as wide on every side; the caption only adds at the top.
  int bx = -frame.left, by = -frame.left;
  if (style & WS_CHILD) {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (w && w->parent) work = RECT{0, 0, w->parent->client.right - w->parent->client.left,
                                    w->parent->client.bottom - w->parent->client.top};
  }
  mmi.ptMaxSize = POINT{work.right - work.left + 2 * bx, work.bottom - work.top + 2 * by};
  mmi.ptMaxPosition = POINT{-bx, -by};
  mmi.ptMinTrackSize = POINT{Metric(SM_CXMINTRACK), Metric(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = POINT{Metric(SM_CXMAXTRACK), Metric(SM_CYMAXTRACK)};
  SendMessageCore(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi), false, INFINITE, nullptr);
  return mmi;
}

// The order of a position change: WM_WINDOWPOSCHANGING (with the caller's
// flags, plus SWP_NOSIZE / SWP_NOMOVE where the rectangle stays as it is),
// WM_NCCALCSIZE, the change itself (a z-order change that leaves the order
// as it was becomes SWP_NOZORDER), the activation it asks for (a top-level
// window is activated, a child hears WM_CHILDACTIVATE), then
// WM_WINDOWPOSCHANGED when anything changed or SWP_SHOWWINDOW,
// SWP_HIDEWINDOW or SWP_FRAMECHANGED asks for it, and last, when the active
// window was hidden, activation moves on.
bool SetWindowPosCore(Wnd* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags, bool activating) {
  HWND hwnd = w->hwnd;
  UserGuard g(UserLock());
  if (!PeekWnd(hwnd) || w == Desktop()) return false;
  bool visible = (w->style & WS_VISIBLE) != 0;
  if ((flags & SWP_SHOWWINDOW) && visible) flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
  if ((flags & SWP_HIDEWINDOW) && !visible) flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
  ClampWindowGeometry(&x, &y, &cx, &cy);
  RECT oldWnd = w->wnd, oldClient = w->client;
  if (flags & SWP_NOMOVE) {
    x = oldWnd.left;
    y = oldWnd.top;
  }
  if (flags & SWP_NOSIZE) {
    cx = oldWnd.right - oldWnd.left;
    cy = oldWnd.bottom - oldWnd.top;
  }
  if (x == oldWnd.left && y == oldWnd.top) flags |= SWP_NOMOVE;
  if (cx == oldWnd.right - oldWnd.left && cy == oldWnd.bottom - oldWnd.top) flags |= SWP_NOSIZE;
  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags & ~static_cast<UINT>(SWP_STATECHANGED)};
  if (!(flags & SWP_NOSENDCHANGING)) {
    g.unlock();
    SendMessageCore(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp), false, INFINITE, nullptr);
    g.lock();
    if (!PeekWnd(hwnd)) return false;
    flags = wp.flags | (flags & SWP_STATECHANGED);
    x = wp.x;
    y = wp.y;
    cx = std::max(0, wp.cx);
    cy = std::max(0, wp.cy);
    insertAfter = wp.hwndInsertAfter;
    if (flags & SWP_NOMOVE) {
      x = oldWnd.left;
      y = oldWnd.top;
    }
    if (flags & SWP_NOSIZE) {
      cx = oldWnd.right - oldWnd.left;
      cy = oldWnd.bottom - oldWnd.top;
    }
    ClampWindowGeometry(&x, &y, &cx, &cy);
  }
  RECT newWnd = Rect(x, y, x + cx, y + cy);
  RECT newClient = oldClient;
  bool sizeChanged = !SameRect(newWnd, oldWnd) &&
                     (newWnd.right - newWnd.left != oldWnd.right - oldWnd.left ||
                      newWnd.bottom - newWnd.top != oldWnd.bottom - oldWnd.top);
  bool moved = newWnd.left != oldWnd.left || newWnd.top != oldWnd.top;
  if (sizeChanged || (flags & SWP_FRAMECHANGED) || moved) {
    if (sizeChanged || (flags & SWP_FRAMECHANGED)) {
      NCCALCSIZE_PARAMS p{};
      p.rgrc[0] = newWnd;
      p.rgrc[1] = oldWnd;
      p.rgrc[2] = oldClient;
      WINDOWPOS wp2 = wp;
      wp2.x = x;
      wp2.y = y;
      wp2.cx = cx;
      wp2.cy = cy;
      wp2.flags = flags & ~static_cast<UINT>(SWP_STATECHANGED);
      p.lppos = &wp2;
      g.unlock();
      SendMessageCore(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p), false, INFINITE, nullptr);
      g.lock();
      if (!PeekWnd(hwnd)) return false;
      newClient = p.rgrc[0];
    } else {
      newClient = oldClient;
      OffsetRect(&newClient, newWnd.left - oldWnd.left, newWnd.top - oldWnd.top);
    }
    if (newClient.right < newClient.left) newClient.right = newClient.left;
    if (newClient.bottom < newClient.top) newClient.bottom = newClient.top;
  }
  // Apply.
  w->wnd = newWnd;
  w->client = newClient;
  bool clientSizeChanged = newClient.right - newClient.left != oldClient.right - oldClient.left ||
                           newClient.bottom - newClient.top != oldClient.bottom - oldClient.top;
  if (!(flags & SWP_NOZORDER) && !ApplyZOrder(w, insertAfter, flags)) flags |= SWP_NOZORDER;
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~static_cast<DWORD>(WS_VISIBLE);
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)) && !(flags & SWP_STATECHANGED)) w->normalRect = w->wnd;
  SizeBacking(w);
  RefreshWindowDCs(w);

  // What needs painting again.
  bool geometry = sizeChanged || moved || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) ||
                  !(flags & SWP_NOZORDER);
  if (geometry) {
    bool nowVisible = ReallyVisible(w);
    if (w->IsChild() && w->parent && !(flags & SWP_NOREDRAW)) {
      bool wasShown = visible && ReallyVisible(w->parent);
      if (wasShown && (moved || sizeChanged || (flags & SWP_HIDEWINDOW))) {
        // Only what the window no longer covers: where it still is, it
        // paints itself, and a parent clipping no children would otherwise
        // cover it again after it was drawn.
        Region exposed = ParentArea(w->parent, oldWnd);
        if (nowVisible && !w->windowRgn && !(w->exStyle & WS_EX_TRANSPARENT))
          exposed = Region::Combine(exposed, ParentArea(w->parent, newWnd), RGN_DIFF);
        if (!exposed.Empty())
          InvalidateWindowArea(w->parent, &exposed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      }
    }
    if (nowVisible && !(flags & SWP_NOREDRAW) &&
        (sizeChanged || (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) || (moved && w->IsChild()) ||
         (!(flags & SWP_NOZORDER) && w->IsChild()))) {
      UINT rdw = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
      if (!sizeChanged && !(flags & SWP_SHOWWINDOW) && !moved && w->IsTopLevel()) rdw = RDW_INVALIDATE | RDW_FRAME;
      if (sizeChanged && !clientSizeChanged && !(flags & SWP_FRAMECHANGED)) rdw |= RDW_FRAME;
      InvalidateWindowArea(w, nullptr, rdw);
      // A top-level window shown, or resized, shows once its paints have
      // ended, not before (its surface holds nothing, or only a corner).
      if (w->IsTopLevel() && (sizeChanged || (flags & SWP_SHOWWINDOW)))
        HoldUntilPainted(w, (flags & SWP_SHOWWINDOW) != 0);
    }
    Wnd* top = TopLevelOf(w);
    if (top && top->IsTopLevel()) {
      RECT a = oldWnd, b = newWnd;
      if (w->IsChild()) {
        a = ScreenWindowRect(top);
        b = a;
      }
      MarkScreenDirty(a);
      MarkScreenDirty(b);
    }
  }
  // Destruction hands activation on itself, after the window is hidden.
  bool wasActiveHidden = false;
  if ((flags & SWP_HIDEWINDOW) && w->IsTopLevel() && !w->destroying) {
    ThreadInfo* ti = w->thread.get();
    wasActiveHidden = ti && ti->active == hwnd;
  }
  bool activate = !activating && !(flags & SWP_NOACTIVATE) && (w->style & WS_VISIBLE) && !(flags & SWP_HIDEWINDOW);
  bool child = w->IsChild();
  g.unlock();

  if (activate && child)
    SendW(hwnd, WM_CHILDACTIVATE);
  else if (activate)
    ActivateWindow(hwnd, false, true);

  bool changed = geometry || clientSizeChanged || (flags & SWP_STATECHANGED);
  if (changed) {
    wp.x = newWnd.left;
    wp.y = newWnd.top;
    wp.cx = newWnd.right - newWnd.left;
    wp.cy = newWnd.bottom - newWnd.top;
    wp.flags = flags & ~static_cast<UINT>(SWP_STATECHANGED);
    if (clientSizeChanged || (flags & SWP_STATECHANGED)) wp.flags &= ~static_cast<UINT>(SWP_NOSIZE);
    if (!(wp.flags & SWP_NOSIZE)) {
      // The window hears of its size now: it no longer waits for its first show for it.
      UserGuard g2(UserLock());
      if (PeekWnd(hwnd)) w->needsSize = false;
    }
    SendMessageCore(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp), false, INFINITE, nullptr);
    NotifyWinEventInternal((flags & SWP_SHOWWINDOW)   ? EVENT_OBJECT_SHOW
                           : (flags & SWP_HIDEWINDOW) ? EVENT_OBJECT_HIDE
                                                      : EVENT_OBJECT_LOCATIONCHANGE,
                           hwnd, OBJID_WINDOW, CHILDID_SELF);
    if (!child && (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) NotifyTopLevelChanged();
  }
  if (wasActiveHidden) {
    HWND next = NextToActivate(hwnd);
    ActivateWindow(next, false, next != nullptr);
  }
  return true;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Wnd* w;
  {
    UserGuard g(UserLock());
    w = FindWnd(hwnd);
    if (!w) return FALSE;
    if (w == Desktop()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  return SetWindowPosCore(w, after, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {
struct DeferList {
  std::vector<WINDOWPOS> items;
};
std::mutex& DeferLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::set<DeferList*>& DeferLists() {
  static auto* s = new std::set<DeferList*>;
  return *s;
}
}  // namespace

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* d = new DeferList;
  d->items.reserve(static_cast<size_t>(count));
  std::lock_guard<std::mutex> g(DeferLock());
  DeferLists().insert(d);
  return reinterpret_cast<HDWP>(d);
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  auto* d = reinterpret_cast<DeferList*>(info);
  {
    std::lock_guard<std::mutex> g(DeferLock());
    if (!DeferLists().count(d)) {
      SetLastError(ERROR_INVALID_DWP_HANDLE);
      return nullptr;
    }
  }
  if (!IsWindow(hwnd)) return nullptr;
  // A later entry for the same window merges into the earlier one.
  for (WINDOWPOS& p : d->items) {
    if (p.hwnd != hwnd) continue;
    if (!(flags & SWP_NOMOVE)) {
      p.x = x;
      p.y = y;
      p.flags &= ~static_cast<UINT>(SWP_NOMOVE);
    }
    if (!(flags & SWP_NOSIZE)) {
      p.cx = cx;
      p.cy = cy;
      p.flags &= ~static_cast<UINT>(SWP_NOSIZE);
    }
    if (!(flags & SWP_NOZORDER)) {
      p.hwndInsertAfter = after;
      p.flags &= ~static_cast<UINT>(SWP_NOZORDER);
    }
    p.flags |= flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED);
    if (!(flags & SWP_NOACTIVATE)) p.flags &= ~static_cast<UINT>(SWP_NOACTIVATE);
    return info;
  }
  d->items.push_back(WINDOWPOS{hwnd, after, x, y, cx, cy, flags});
  return info;
}

BOOL EndDeferWindowPos(HDWP info) {
  auto* d = reinterpret_cast<DeferList*>(info);
  {
    std::lock_guard<std::mutex> g(DeferLock());
    if (!DeferLists().erase(d)) {
      SetLastError(ERROR_INVALID_DWP_HANDLE);
      return FALSE;
    }
  }
  BOOL ok = TRUE;
  for (const WINDOWPOS& p : d->items)
    if (!SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags)) ok = FALSE;
  delete d;
  return ok;
}

namespace platform::user {

UINT MinMaximize(HWND hwnd, UINT cmd, RECT* out) {
  if (HooksInstalled(WH_CBT) && CallHooks(WH_CBT, HCBT_MINMAX, reinterpret_cast<WPARAM>(hwnd), cmd))
    return SWP_NOSIZE | SWP_NOMOVE;
  MINMAXINFO mmi{};
  if (cmd == SW_MAXIMIZE) mmi = MinMaxInfo(hwnd);
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  if (!w) return SWP_NOSIZE | SWP_NOMOVE;
  UINT flags = SWP_FRAMECHANGED | SWP_STATECHANGED;
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = w->wnd;
  switch (cmd) {
    case SW_MINIMIZE:
      if (w->style & WS_MINIMIZE) return SWP_NOSIZE | SWP_NOMOVE;
      w->restoreToMax = (w->style & WS_MAXIMIZE) != 0;
      w->style = (w->style & ~static_cast<DWORD>(WS_MAXIMIZE)) | WS_MINIMIZE;
      if (w->IsTopLevel()) {
        // Minimised windows live on the taskbar, off the screen.
        *out = RECT{-32000, -32000, -32000 + Metric(SM_CXMINIMIZED), -32000 + Metric(SM_CYMINIMIZED)};
      } else {
        int h = w->parent->client.bottom - w->parent->client.top;
        *out = RECT{0, h - Metric(SM_CYMINIMIZED), Metric(SM_CXMINIMIZED), h};
      }
      w->minPos = POINT{out->left, out->top};
      break;
    case SW_MAXIMIZE: {
      if ((w->style & WS_MAXIMIZE) && !(w->style & WS_MINIMIZE)) return SWP_NOSIZE | SWP_NOMOVE;
      w->style = (w->style & ~static_cast<DWORD>(WS_MINIMIZE)) | WS_MAXIMIZE;
      RECT work = w->IsTopLevel() ? MaximizeArea(w->style) : RECT{0, 0, 0, 0};
      *out = RECT{work.left + mmi.ptMaxPosition.x, work.top + mmi.ptMaxPosition.y,
                  work.left + mmi.ptMaxPosition.x + mmi.ptMaxSize.x, work.top + mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
      w->maxPos = POINT{out->left, out->top};
      break;
    }
    case SW_RESTORE:
    default: {
      bool wasMin = (w->style & WS_MINIMIZE) != 0;
      if (wasMin && w->restoreToMax) {
        w->restoreToMax = false;
        g.unlock();
        w->style &= ~static_cast<DWORD>(WS_MINIMIZE);
        return MinMaximize(hwnd, SW_MAXIMIZE, out);
      }
      w->style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
      *out = w->normalRect;
      break;
    }
  }
  return flags;
}

void RefitMaximisedWindows() {
  std::vector<HWND> maximised;
  {
    UserGuard g(UserLock());
    for (Wnd* w : TopLevels())
      if ((w->style & WS_MAXIMIZE) && !(w->style & WS_MINIMIZE)) maximised.push_back(w->hwnd);
  }
  for (HWND hwnd : maximised) {
    const MINMAXINFO mmi = MinMaxInfo(hwnd);
    RECT r{};
    {
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(hwnd);
      if (!w || !(w->style & WS_MAXIMIZE) || (w->style & WS_MINIMIZE)) continue;
      const RECT work = MaximizeArea(w->style);
      r = RECT{work.left + mmi.ptMaxPosition.x, work.top + mmi.ptMaxPosition.y,
               work.left + mmi.ptMaxPosition.x + mmi.ptMaxSize.x, work.top + mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
      w->maxPos = POINT{r.left, r.top};
    }
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace platform::user

namespace {

// The "needs size" rule: an overlapped window made hidden hears its size
// and position when first shown, after the show's own position messages.
void SendSizeOnFirstShow(HWND hwnd) {
  RECT c;
  DWORD style;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w || !w->needsSize || !(w->style & WS_VISIBLE)) return;
    w->needsSize = false;
    c = w->client;
    style = w->style;
  }
  WPARAM type = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  SendW(hwnd, WM_SIZE, type, MAKELPARAM(c.right - c.left, c.bottom - c.top));
  SendW(hwnd, WM_MOVE, 0, MAKELPARAM(c.left, c.top));
}

BOOL ShowCore(HWND hwnd, int cmd) {
  bool wasVisible, isChild, hasFocus = false;
  HWND parent = nullptr;
  DWORD style;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w || w == Desktop()) return FALSE;
    wasVisible = (w->style & WS_VISIBLE) != 0;
    isChild = w->IsChild();
    parent = w->parent ? w->parent->hwnd : nullptr;
    style = w->style;
    ThreadInfo* ti = w->thread.get();
    if (ti && ti->focus) {
      Wnd* f = PeekWnd(ti->focus);
      hasFocus = f && (f == w || IsDescendant(w, f));
    }
  }
  UINT swp = 0;
  RECT r{};
  bool show = true;
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      show = false;
      swp = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      {
        UserGuard g(UserLock());
        Wnd* w = PeekWnd(hwnd);
        if (!w || !w->thread || w->thread->active != hwnd) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      }
      break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
    case SW_SHOWMINIMIZED:
      swp = SWP_SHOWWINDOW | MinMaximize(hwnd, SW_MINIMIZE, &r);
      if (cmd != SW_SHOWMINIMIZED) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOWMAXIMIZED:
      swp = SWP_SHOWWINDOW | MinMaximize(hwnd, SW_MAXIMIZE, &r);
      break;
    case SW_SHOWNA:
      swp = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOW:
      if (wasVisible) return TRUE;
      swp = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      break;
    case SW_SHOWNOACTIVATE:
      swp = SWP_NOACTIVATE | SWP_NOZORDER;
      [[fallthrough]];
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      swp |= SWP_SHOWWINDOW;
      if (style & (WS_MINIMIZE | WS_MAXIMIZE))
        swp |= MinMaximize(hwnd, SW_RESTORE, &r);
      else
        swp |= SWP_NOSIZE | SWP_NOMOVE;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (show != wasVisible) {
    SendMessageCore(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0, false, INFINITE, nullptr);
    if (!IsWindow(hwnd)) return wasVisible;
  }
  if (isChild) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
  Wnd* w;
  bool styleOnly;
  {
    UserGuard g(UserLock());
    w = PeekWnd(hwnd);
    // A child of a hidden parent that keeps its place only changes its
    // style: nothing of it is on the screen to move or repaint.
    styleOnly = w && isChild && w->parent && !ReallyVisible(w->parent) &&
                (swp & (SWP_NOSIZE | SWP_NOMOVE)) == (SWP_NOSIZE | SWP_NOMOVE);
    if (styleOnly && show)
      w->style |= WS_VISIBLE;
    else if (styleOnly)
      w->style &= ~static_cast<DWORD>(WS_VISIBLE);
  }
  if (!w) return wasVisible;
  if (!styleOnly) SetWindowPosCore(w, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, swp);
  if (!show && hasFocus && isChild) {
    // The focus leaves a hidden child for its parent.
    ThreadInfo* ti = CurrentThread();
    if (ti->focus) SetFocus(parent);
  }
  if (show) SendSizeOnFirstShow(hwnd);
  return wasVisible ? TRUE : FALSE;
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int cmd) {
  {
    UserGuard g(UserLock());
    if (!PeekWnd(hwnd)) {
      g.unlock();
      BOOL r = FALSE;
      if (platform::display::internal::RemoteShow(hwnd, cmd, &r)) return r;
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
  }
  return ShowCore(hwnd, cmd);
}

// Shown by the window's own thread; the caller does not wait for it.
BOOL ShowWindowAsync(HWND hwnd, int cmd) {
  if (!platform::display::IsLocalWindowHandle(hwnd)) return ShowWindow(hwnd, cmd);
  return platform::display::RunOnWindowThread(hwnd, [hwnd, cmd] { ShowWindow(hwnd, cmd); }) ? TRUE : FALSE;
}

BOOL ShowOwnedPopups(HWND hwnd, BOOL show) {
  std::vector<HWND> owned;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return FALSE;
    for (Wnd* t : TopLevels())
      if (t->owner == w && (t->style & WS_POPUP)) owned.push_back(t->hwnd);
  }
  for (HWND h : owned) ShowWindow(h, show ? SW_SHOWNOACTIVATE : SW_HIDE);
  return TRUE;
}

BOOL OpenIcon(HWND hwnd) { return ShowWindow(hwnd, SW_SHOWNORMAL), TRUE; }
BOOL CloseWindow(HWND hwnd) { return ShowWindow(hwnd, SW_MINIMIZE), TRUE; }

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || !wp) return FALSE;
  wp->length = 44;
  wp->flags = w->restoreToMax ? WPF_RESTORETOMAXIMIZED : 0;
  wp->showCmd = !(w->style & WS_VISIBLE)     ? SW_HIDE
                : (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                           : SW_SHOWNORMAL;
  wp->ptMinPosition = w->minPos;
  wp->ptMaxPosition = w->maxPos;
  RECT n = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->wnd;
  // Workspace coordinates for top-level windows: relative to the work area.
  if (w->IsTopLevel()) {
    RECT work = WorkAreaRect();
    OffsetRect(&n, -work.left, -work.top);
  }
  wp->rcNormalPosition = n;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
  if (!wp) return FALSE;
  // A stored placement may hold any numbers: kept within the platform's
  // window geometry, its width and height taken in 64 bits.
  RECT n = wp->rcNormalPosition;
  {
    int x = n.left, y = n.top;
    int cx = static_cast<int>(std::clamp<int64_t>(int64_t(n.right) - n.left, 0, kWindowSizeMax));
    int cy = static_cast<int>(std::clamp<int64_t>(int64_t(n.bottom) - n.top, 0, kWindowSizeMax));
    ClampWindowGeometry(&x, &y, &cx, &cy);
    n = RECT{x, y, x + cx, y + cy};
  }
  bool top;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return FALSE;
    top = w->IsTopLevel();
    if (top) {
      RECT work = WorkAreaRect();
      OffsetRect(&n, work.left, work.top);
    }
    w->normalRect = n;
    if (wp->flags & WPF_SETMINPOSITION) w->minPos = wp->ptMinPosition;
    w->maxPos = wp->ptMaxPosition;
    w->restoreToMax = (wp->flags & WPF_RESTORETOMAXIMIZED) != 0;
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
      g.unlock();
      SetWindowPos(hwnd, nullptr, n.left, n.top, n.right - n.left, n.bottom - n.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  ShowWindow(hwnd, static_cast<int>(wp->showCmd));
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rc) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || !rc) return FALSE;
  *rc = ScreenWindowRect(w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rc) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || !rc) return FALSE;
  *rc = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOrigin(w);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOrigin(w);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
  UserGuard g(UserLock());
  POINT a{0, 0}, b{0, 0};
  if (from) {
    Wnd* w = FindWnd(from);
    if (!w) return 0;
    a = ClientOrigin(w);
  }
  if (to) {
    Wnd* w = FindWnd(to);
    if (!w) return 0;
    b = ClientOrigin(w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count && pts; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
  SetLastError(0);
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

namespace platform::user {

// Whether screen point `pt` is inside w's shape (rectangle, window region,
// per-pixel alpha of a layered picture).
bool PointInWindowShape(Wnd* w, POINT pt) {
  RECT r = ScreenWindowRect(w);
  if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) return false;
  int lx = pt.x - r.left, ly = pt.y - r.top;
  if (w->windowRgn && !w->windowRgn->Contains(lx, ly)) return false;
  if (w->layeredBits && (w->layeredFlags & ULW_ALPHA) && w->layeredBits->bpp == 32 && lx < w->layeredBits->width &&
      ly < w->layeredBits->height) {
    uint32_t px = w->layeredBits->Get(lx, ly);
    if ((px >> 24) == 0) return false;
  }
  return true;
}

// The window under a screen point at or below w: its children first (the
// first that takes the point wins), then w itself. A disabled child yields
// w; a disabled w keeps the point for itself, so nothing inside a window
// that a modal dialog holds is reached. With sendHitTest, a window of the
// calling thread that answers the hit test with HTTRANSPARENT lets the
// point through (null), so the search goes on with its next sibling or its
// parent, as the system searches.
static HWND SearchAtPoint(HWND hwnd, POINT pt, bool sendHitTest) {
  std::vector<HWND> kids;
  DWORD tid = 0;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return nullptr;
    tid = w->tid;
    RECT c = ScreenClientRect(w);
    const bool inClient = pt.x >= c.left && pt.x < c.right && pt.y >= c.top && pt.y < c.bottom;
    if (!(w->style & (WS_MINIMIZE | WS_DISABLED)) && inClient)
      for (Wnd* k : w->children)
        if ((k->style & WS_VISIBLE) && PointInWindowShape(k, pt)) kids.push_back(k->hwnd);
  }
  for (HWND k : kids) {
    bool disabled;
    {
      UserGuard g(UserLock());
      Wnd* kw = PeekWnd(k);
      if (!kw) continue;
      disabled = (kw->style & WS_DISABLED) != 0;
    }
    if (disabled) break;  // the parent takes it
    if (HWND found = SearchAtPoint(k, pt, sendHitTest)) return found;
  }
  if (sendHitTest && tid == GetCurrentThreadId() && SendW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == HTTRANSPARENT)
    return nullptr;
  return hwnd;
}

// The deepest window under a screen point, starting from the top-level
// windows (below `above` in z-order when given). Disabled children yield
// their parent; hidden windows and layered click-through windows are
// skipped, and so are windows of the calling thread that answer the hit
// test with HTTRANSPARENT (a drop shadow lets clicks through that way, and
// a child window lets its parent have the point).
HWND WindowAtPoint(POINT pt, bool sendHitTest, HWND above) {
  std::vector<HWND> tops;
  {
    UserGuard g(UserLock());
    bool seen = above == nullptr;
    for (Wnd* t : TopLevels()) {
      if (!seen) {
        seen = t->hwnd == above;
        continue;
      }
      if ((t->style & WS_VISIBLE) && !t->destroying && PointInWindowShape(t, pt) &&
          !((t->exStyle & WS_EX_LAYERED) && (t->exStyle & WS_EX_TRANSPARENT)))
        tops.push_back(t->hwnd);
    }
  }
  for (HWND top : tops)
    if (HWND found = SearchAtPoint(top, pt, sendHitTest)) return found;
  return nullptr;
}

// The window that takes a point `hwnd` let through (its hit test answered
// HTTRANSPARENT), as WindowFromPoint would find it: the windows below hwnd
// among its siblings, searched as above, then its parent, unless the parent
// too lets the point through; for a top-level window, the windows beneath
// it. Null when nothing is there.
HWND WindowBelowAtPoint(HWND hwnd, POINT pt) {
  HWND desktop = GetDesktopWindow();
  for (HWND cur = hwnd; cur;) {
    HWND parent = nullptr;
    std::vector<HWND> below;
    DWORD parentTid = 0;
    bool disabledBelow = false;
    {
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(cur);
      if (!w) return nullptr;
      if (w->parent && w->parent->hwnd != desktop) {
        parent = w->parent->hwnd;
        parentTid = w->parent->tid;
        bool after = false;
        for (Wnd* k : w->parent->children) {
          if (k == w) {
            after = true;
            continue;
          }
          if (!after || !(k->style & WS_VISIBLE) || !PointInWindowShape(k, pt)) continue;
          if (k->style & WS_DISABLED) {
            disabledBelow = true;  // the parent takes it, as in the search
            break;
          }
          below.push_back(k->hwnd);
        }
      }
    }
    if (!parent) return WindowAtPoint(pt, false, cur);
    if (!disabledBelow)
      for (HWND k : below)
        if (HWND found = SearchAtPoint(k, pt, true)) return found;
    if (parentTid == GetCurrentThreadId() && SendW(parent, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == HTTRANSPARENT) {
      cur = parent;
      continue;
    }
    return parent;
  }
  return nullptr;
}

}  // namespace platform::user

HWND WindowFromPoint(POINT pt) { return WindowAtPoint(pt, true, nullptr); }

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
  UserGuard g(UserLock());
  Wnd* p = FindWnd(parent);
  if (!p) return nullptr;
  RECT c{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (pt.x < c.left || pt.x >= c.right || pt.y < c.top || pt.y >= c.bottom) return nullptr;
  POINT o = ClientOrigin(p);
  POINT s{pt.x + o.x, pt.y + o.y};
  for (Wnd* k : p->children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(k->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (k->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (k->exStyle & WS_EX_TRANSPARENT)) continue;
    if (PointInWindowShape(k, s)) return k->hwnd;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }
HWND RealChildWindowFromPoint(HWND parent, POINT pt) {
  return ChildWindowFromPointEx(parent, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
}

HWND SetParent(HWND child, HWND newParent) {
  HWND old;
  bool wasVisible;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(child);
    if (!w || w == Desktop()) return nullptr;
    Wnd* p = newParent ? FindWnd(newParent) : Desktop();
    if (!p) return nullptr;
    if (p == w || IsDescendant(w, p)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    old = w->parent ? w->parent->hwnd : nullptr;
    wasVisible = (w->style & WS_VISIBLE) != 0;
  }
  if (wasVisible) ShowWindow(child, SW_HIDE);
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(child);
    Wnd* p = newParent ? PeekWnd(newParent) : Desktop();
    if (!w || !p) return nullptr;
    // Keep the screen position of a window that becomes top-level or changes parent.
    UnlinkWindow(w);
    w->parent = p;
    LinkWindow(w, nullptr);
    if (w->IsTopLevel()) {
      SizeBacking(w);
    } else {
      DropBacking(w);
    }
    ReleaseWindowDCs(w);
  }
  if (wasVisible) ShowWindow(child, SW_SHOWNA);
  {
    UserGuard g(UserLock());
    if (old == Desktop()->hwnd) return Desktop()->hwnd;
  }
  return old;
}

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return 0;
    if (rgn) {
      auto r = platform::FindAs<platform::RegionObj>(rgn);
      if (!r) return 0;
      w->windowRgn = r->rgn;
      // The system owns the region from now on.
      DeleteObject(rgn);
    } else {
      w->windowRgn.reset();
    }
    Wnd* top = TopLevelOf(w);
    if (top) MarkScreenDirty(ScreenWindowRect(top));
  }
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | (redraw ? 0 : SWP_NOREDRAW));
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || !rgn || !w->windowRgn) return ERROR;
  auto r = platform::FindAs<platform::RegionObj>(rgn);
  if (!r) return ERROR;
  r->rgn = *w->windowRgn;
  return r->rgn.Kind();
}

int GetWindowRgnBox(HWND hwnd, LPRECT rc) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || !rc || !w->windowRgn) return ERROR;
  *rc = w->windowRgn->Bounds();
  return w->windowRgn->Kind();
}

UINT ArrangeIconicWindows(HWND) { return 0; }

BOOL AnimateWindow(HWND hwnd, DWORD, DWORD flags) {
  // No animation effects are drawn (the pinned settings report them off):
  // the window simply ends in its final state.
  if (!IsWindow(hwnd)) return FALSE;
  if (flags & AW_HIDE) return ShowWindow(hwnd, SW_HIDE), TRUE;
  ShowWindow(hwnd, (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
  return TRUE;
}

BOOL FlashWindow(HWND hwnd, BOOL) { return IsWindow(hwnd) ? TRUE : FALSE; }
BOOL FlashWindowEx(FLASHWINFO* info) { return info && IsWindow(info->hwnd) ? TRUE : FALSE; }

PLATFORM_EXPORT("USER32.dll", "SetWindowPos", &SetWindowPos);
PLATFORM_EXPORT("USER32.dll", "MoveWindow", &MoveWindow);
PLATFORM_EXPORT("USER32.dll", "BeginDeferWindowPos", &BeginDeferWindowPos);
PLATFORM_EXPORT("USER32.dll", "DeferWindowPos", &DeferWindowPos);
PLATFORM_EXPORT("USER32.dll", "EndDeferWindowPos", &EndDeferWindowPos);
PLATFORM_EXPORT("USER32.dll", "ShowWindow", &ShowWindow);
PLATFORM_EXPORT("USER32.dll", "ShowWindowAsync", &ShowWindowAsync);
PLATFORM_EXPORT("USER32.dll", "ShowOwnedPopups", &ShowOwnedPopups);
PLATFORM_EXPORT("USER32.dll", "OpenIcon", &OpenIcon);
PLATFORM_EXPORT("USER32.dll", "CloseWindow", &CloseWindow);
PLATFORM_EXPORT("USER32.dll", "BringWindowToTop", &BringWindowToTop);
PLATFORM_EXPORT("USER32.dll", "GetWindowPlacement", &GetWindowPlacement);
PLATFORM_EXPORT("USER32.dll", "SetWindowPlacement", &SetWindowPlacement);
PLATFORM_EXPORT("USER32.dll", "GetWindowRect", &GetWindowRect);
PLATFORM_EXPORT("USER32.dll", "GetClientRect", &GetClientRect);
PLATFORM_EXPORT("USER32.dll", "ClientToScreen", &ClientToScreen);
PLATFORM_EXPORT("USER32.dll", "ScreenToClient", &ScreenToClient);
PLATFORM_EXPORT("USER32.dll", "MapWindowPoints", &MapWindowPoints);
PLATFORM_EXPORT("USER32.dll", "WindowFromPoint", &WindowFromPoint);
PLATFORM_EXPORT("USER32.dll", "ChildWindowFromPoint", &ChildWindowFromPoint);
PLATFORM_EXPORT("USER32.dll", "ChildWindowFromPointEx", &ChildWindowFromPointEx);
PLATFORM_EXPORT("USER32.dll", "RealChildWindowFromPoint", &RealChildWindowFromPoint);
PLATFORM_EXPORT("USER32.dll", "SetParent", &SetParent);
PLATFORM_EXPORT("USER32.dll", "SetWindowRgn", &SetWindowRgn);
PLATFORM_EXPORT("USER32.dll", "GetWindowRgn", &GetWindowRgn);
PLATFORM_EXPORT("USER32.dll", "GetWindowRgnBox", &GetWindowRgnBox);
PLATFORM_EXPORT("USER32.dll", "ArrangeIconicWindows", &ArrangeIconicWindows);
PLATFORM_EXPORT("USER32.dll", "AnimateWindow", &AnimateWindow);
PLATFORM_EXPORT("USER32.dll", "FlashWindow", &FlashWindow);
PLATFORM_EXPORT("USER32.dll", "FlashWindowEx", &FlashWindowEx);
