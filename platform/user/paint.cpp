// Update regions and painting: invalidation and validation with the RDW_
// rules for children, the WM_PAINT a thread retrieves, BeginPaint/EndPaint
// with WM_NCPAINT and WM_ERASEBKGND, UpdateWindow, RedrawWindow,
// LockWindowUpdate and ScrollWindowEx; and which shown windows still owe a
// paint, for a screenshot that waits for them.
#include <algorithm>
#include <functional>
#include <optional>

#include "platform/gdi/gdiobj.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"
#include "platform/user/dce.h"
#include "platform/user/display_port.h"
#include "platform/user/queue.h"
#include "platform/user/window_commit.h"

namespace platform::user {
namespace {

Region WholeWindow(const Wnd* w) { return Region(RECT{0, 0, w->wnd.right - w->wnd.left, w->wnd.bottom - w->wnd.top}); }

Region ClientInWindow(const Wnd* w) {
  return Region(RECT{w->client.left - w->wnd.left, w->client.top - w->wnd.top, w->client.right - w->wnd.left,
                     w->client.bottom - w->wnd.top});
}

HWND lockedWindow = nullptr;  // LockWindowUpdate

}  // namespace

void UpdatePaintCount(Wnd* w) {
  bool needs = (!w->update.Empty() || w->internalPaint) && !w->dead && ReallyVisible(w);
  if (needs == w->countedPaint || !w->thread) return;
  w->countedPaint = needs;
  std::lock_guard<std::mutex> g(WaitLock());
  MsgQueue* q = w->thread->queue.get();
  q->paintCount += needs ? 1 : -1;
  if (q->paintCount < 0) q->paintCount = 0;
  if (needs) q->Added(QS_PAINT);
}

void InvalidateWindowArea(Wnd* w, const Region* area, UINT flags) {
  if (!w || w->dead) return;
  Region rgn = area ? *area : WholeWindow(w);
  rgn &= WholeWindow(w);
  if (flags & RDW_INVALIDATE) {
    if (!ReallyVisible(w)) return;
    Region client = ClientInWindow(w);
    Region add = (flags & RDW_FRAME) ? rgn : Region::Combine(rgn, client, RGN_AND);
    if (!add.Empty()) {
      w->update = Region::Combine(w->update, add, RGN_OR);
      if (flags & RDW_ERASE) w->erase = true;
      if ((flags & RDW_FRAME) && !Region::Combine(add, client, RGN_DIFF).Empty()) w->ncPaint = true;
    }
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
  } else if (flags & RDW_VALIDATE) {
    Region sub = (flags & RDW_NOFRAME) ? Region::Combine(rgn, ClientInWindow(w), RGN_AND) : rgn;
    w->update = Region::Combine(w->update, sub, RGN_DIFF);
    if (flags & RDW_NOERASE) w->erase = false;
    if (w->update.Empty()) {
      w->erase = false;
      w->ncPaint = false;
    }
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  }
  UpdatePaintCount(w);
  bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (!children) return;
  POINT co{w->client.left - w->wnd.left, w->client.top - w->wnd.top};
  for (Wnd* c : w->children) {
    if (!(c->style & WS_VISIBLE) && (flags & RDW_INVALIDATE)) continue;
    Region part = rgn;
    part.Offset(-(co.x + c->wnd.left), -(co.y + c->wnd.top));
    part &= WholeWindow(c);
    if (part.Empty()) continue;
    UINT childFlags = flags | RDW_FRAME;
    if (flags & RDW_NOFRAME) childFlags &= ~static_cast<UINT>(RDW_FRAME);
    InvalidateWindowArea(c, &part, childFlags);
  }
}

Wnd* FindWindowToPaint(ThreadInfo* ti, HWND filter) {
  Wnd* f = filter ? PeekWnd(filter) : nullptr;
  // Top-down from each top-level window, the top of the z-order first: a
  // parent before its children, so what a parent without WS_CLIPCHILDREN
  // draws under them is covered again by them. Every top-level window is
  // searched, as the thread's children may sit in another thread's window.
  // A filter naming a child gets nothing while an ancestor of it still owes
  // its paint: the ancestor paints first, when the loop asks for it.
  Wnd* found = nullptr;
  std::function<bool(Wnd*)> walk = [&](Wnd* w) {
    if (w->countedPaint && w->tid == ti->tid) {
      if (!f || w == f || IsDescendant(f, w)) {
        found = w;
        return true;
      }
      if (IsDescendant(w, f)) return true;  // an ancestor of the filter's window is owed first
    }
    for (Wnd* c : w->children)
      if (walk(c)) return true;
    return false;
  };
  for (Wnd* t : TopLevels())
    if (walk(t)) break;
  return found;
}

namespace {

// A rectangle as a region takes it: its corners in either order.
RECT Normal(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

// The visible part of a window while it is worked out: one rectangle as
// long as only rectangles cut it, a region once a window region or a window
// over it gives it another shape.
class VisibleShape {
 public:
  explicit VisibleShape(const RECT& r) : box_(Normal(r)) {}
  void Keep(const RECT& r) {
    const RECT n = Normal(r);
    if (shape_) {
      *shape_ &= Region(n);
    } else if (!IntersectRect(&box_, &box_, &n)) {
      box_ = RECT{0, 0, 0, 0};
    }
  }
  void Keep(const Region& r) {
    Widen();
    *shape_ &= r;
  }
  void Remove(const RECT& r) {
    const RECT n = Normal(r);
    RECT meet;
    if (!shape_ && !IntersectRect(&meet, &box_, &n)) return;  // nothing of it is covered
    Remove(Region(n));
  }
  void Remove(const Region& r) {
    Widen();
    *shape_ = Region::Combine(*shape_, r, RGN_DIFF);
  }
  Region Take() {
    if (shape_) return std::move(*shape_);
    if (box_.left >= box_.right || box_.top >= box_.bottom) return Region();
    return Region(box_);
  }

 private:
  void Widen() {
    if (shape_) return;
    shape_ = box_.left < box_.right && box_.top < box_.bottom ? Region(box_) : Region();
  }
  RECT box_;
  std::optional<Region> shape_;
};

RECT WholeWindowRect(const Wnd* w) { return RECT{0, 0, w->wnd.right - w->wnd.left, w->wnd.bottom - w->wnd.top}; }

RECT ClientInWindowRect(const Wnd* w) {
  return RECT{w->client.left - w->wnd.left, w->client.top - w->wnd.top, w->client.right - w->wnd.left,
              w->client.bottom - w->wnd.top};
}

RECT Moved(RECT r, int dx, int dy) {
  OffsetRect(&r, dx, dy);
  return r;
}

}  // namespace

Region VisibleRegion(Wnd* w, bool clientOnly, bool clipChildren, bool clipSiblings) {
  if (!ReallyVisible(w) && w->parent) return Region();
  VisibleShape vis(clientOnly ? ClientInWindowRect(w) : WholeWindowRect(w));
  if (w->windowRgn) vis.Keep(*w->windowRgn);
  POINT wo = OffsetInTopLevel(w);
  // Clip by every ancestor's client area and, with WS_CLIPSIBLINGS, by the
  // siblings above each level.
  Wnd* cur = w;
  bool siblings = clipSiblings;
  while (cur->parent && cur->parent != Desktop() && cur->IsChild()) {
    Wnd* p = cur->parent;
    POINT po = OffsetInTopLevel(p);
    vis.Keep(Moved(ClientInWindowRect(p), po.x - wo.x, po.y - wo.y));
    if (p->windowRgn) {
      Region pr = *p->windowRgn;
      pr.Offset(po.x - wo.x, po.y - wo.y);
      vis.Keep(pr);
    }
    if (siblings || (cur->style & WS_CLIPSIBLINGS)) {
      for (Wnd* s : p->children) {
        if (s == cur) break;
        if (!(s->style & WS_VISIBLE)) continue;
        POINT so = OffsetInTopLevel(s);
        if (s->windowRgn) {
          Region sr = WholeWindow(s);
          sr &= *s->windowRgn;
          sr.Offset(so.x - wo.x, so.y - wo.y);
          vis.Remove(sr);
        } else {
          vis.Remove(Moved(WholeWindowRect(s), so.x - wo.x, so.y - wo.y));
        }
      }
    }
    siblings = false;
    cur = p;
  }
  if (clipChildren) {
    for (Wnd* c : w->children) {
      if (!(c->style & WS_VISIBLE)) continue;
      const int dx = w->client.left - w->wnd.left + c->wnd.left, dy = w->client.top - w->wnd.top + c->wnd.top;
      if (c->windowRgn) {
        Region cr = WholeWindow(c);
        cr &= *c->windowRgn;
        cr.Offset(dx, dy);
        vis.Remove(cr);
      } else {
        vis.Remove(Moved(WholeWindowRect(c), dx, dy));
      }
    }
  }
  return vis.Take();
}

// Sends WM_NCPAINT and WM_ERASEBKGND owed by a window (RDW_ERASENOW, and
// the start of BeginPaint). Returns whether the background was erased.
bool SendPendingNcAndErase(HWND hwnd, bool erase, HDC paintDc) {
  bool nc = false, er = false;
  Region ncArea;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return false;
    nc = w->ncPaint;
    w->ncPaint = false;
    if (nc) {
      ncArea = w->update;
      RECT sr = ScreenWindowRect(w);
      ncArea.Offset(sr.left, sr.top);
      // The frame is drawn whole; the client part stays owed.
      Region client = ClientInWindow(w);
      w->update = Region::Combine(w->update, client, RGN_AND);
      UpdatePaintCount(w);
    }
    er = erase && w->erase;
    if (er) w->erase = false;
  }
  // Both are part of a paint: what they draw shows with it.
  if (nc) {
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    auto obj = platform::FindAs<platform::RegionObj>(r);
    if (obj) obj->rgn = ncArea;
    PaintingBegins();
    SendW(hwnd, WM_NCPAINT, reinterpret_cast<WPARAM>(r), 0);
    PaintingEnds();
    DeleteObject(r);
  }
  if (!er) return false;
  PaintingBegins();
  HDC dc = paintDc ? paintDc : GetDCEx(hwnd, nullptr, DCX_CACHE | DCX_USESTYLE);
  LRESULT done = SendW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  if (!paintDc) ReleaseDC(hwnd, dc);
  PaintingEnds();
  return done != 0;
}

void SettleFrameAfterPaint(HWND hwnd) {
  bool frameOwed = false;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w || w->inPaint) return;
    if (!w->update.Empty() && Region::Combine(w->update, ClientInWindow(w), RGN_AND).Empty()) {
      if (w->ncPaint) {
        frameOwed = true;
      } else {
        w->update = Region();
        UpdatePaintCount(w);
      }
    }
  }
  if (frameOwed) SendPendingNcAndErase(hwnd, false, nullptr);
  // A handler that drew through GetDC and validated: its paint ends here.
  PaintEnded(hwnd);
}

}  // namespace platform::user

namespace platform::display {

std::vector<HWND> WindowsOwingPaint() {
  using namespace platform::user;
  std::vector<HWND> owing;
  UserGuard g(UserLock());
  // A hidden window (or one with redraw off) owes nothing, nor do its
  // children: they are painted once it shows.
  std::function<void(const Wnd*)> walk = [&](const Wnd* w) {
    if (w->dead || !(w->style & WS_VISIBLE)) return;
    if (w->inPaint || w->internalPaint || !w->update.Empty()) owing.push_back(w->hwnd);
    for (const Wnd* c : w->children) walk(c);
  };
  for (const Wnd* t : TopLevels()) walk(t);
  return owing;
}

}  // namespace platform::display

using namespace platform;
using namespace platform::user;

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  if (!ps) return nullptr;
  memset(ps, 0, sizeof(*ps));
  bool owedErase;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return nullptr;
    owedErase = w->erase;
  }
  // Until EndPaint, what the thread draws is part of this paint.
  PaintingBegins();
  HideCaret(hwnd);
  // The non-client area first.
  SendPendingNcAndErase(hwnd, false, nullptr);
  Region paint;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) {
      PaintingEnds();
      return nullptr;
    }
    paint = Region::Combine(w->update, Region(RECT{w->client.left - w->wnd.left, w->client.top - w->wnd.top,
                                                   w->client.right - w->wnd.left, w->client.bottom - w->wnd.top}),
                            RGN_AND);
    paint.Offset(w->wnd.left - w->client.left, w->wnd.top - w->client.top);  // client coordinates
    w->update.Clear();
    w->internalPaint = false;
    w->erase = false;
    w->inPaint = true;
    UpdatePaintCount(w);
  }
  HDC dc = GetPaintDC(hwnd, paint);
  ps->hdc = dc;
  RECT box = paint.Bounds();
  ps->rcPaint = paint.Empty() ? RECT{0, 0, 0, 0} : box;
  if (owedErase) {
    {
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(hwnd);
      if (w) w->erase = true;
    }
    bool erased = SendPendingNcAndErase(hwnd, true, dc);
    ps->fErase = erased ? FALSE : TRUE;
  }
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (w) w->inPaint = false;
  }
  ReleaseDCUncommitted(hwnd, ps->hdc);
  ShowCaret(hwnd);
  PaintingEnds();
  PaintEnded(hwnd);
  return TRUE;
}

namespace {
// A rectangle or region argument in client coordinates, as window coordinates.
bool AreaFromArgs(Wnd* w, const RECT* rc, HRGN rgn, bool frame, Region* out) {
  if (rgn) {
    auto r = platform::FindAs<platform::RegionObj>(rgn);
    if (!r) return false;
    *out = r->rgn;
  } else if (rc) {
    *out = Region(*rc);
  } else {
    RECT whole = frame ? RECT{w->wnd.left - w->client.left, w->wnd.top - w->client.top, w->wnd.right - w->client.left,
                              w->wnd.bottom - w->client.top}
                       : RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    *out = Region(whole);
  }
  out->Offset(w->client.left - w->wnd.left, w->client.top - w->wnd.top);
  return true;
}

// Paints a window owing it, then its children: a parent is done with its
// erasing and painting before any child starts. `erase`: the pending frame
// and background go first (RDW_ERASENOW with RDW_UPDATENOW), for the
// children too when `eraseChildren`.
void PaintNow(HWND hwnd, bool children, bool erase = false, bool eraseChildren = false) {
  // What these paints draw is committed when the last of them has ended.
  PaintSequence sequence(hwnd);
  if (erase) SendPendingNcAndErase(hwnd, true, nullptr);
  bool needs;
  std::vector<HWND> kids;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return;
    needs = w->countedPaint;
    if (children) kids = ChildList(w);
  }
  if (needs) SendW(hwnd, WM_PAINT, 0, 0);
  for (HWND k : kids) PaintNow(k, true, erase && eraseChildren, eraseChildren);
}

void EraseNow(HWND hwnd, bool children) {
  std::vector<HWND> kids;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return;
    if (children) kids = ChildList(w);
  }
  SendPendingNcAndErase(hwnd, true, nullptr);
  for (HWND k : kids) EraseNow(k, true);
}
}  // namespace

BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN rgn, UINT flags) {
  {
    UserGuard g(UserLock());
    Wnd* w = hwnd ? FindWnd(hwnd) : Desktop();
    if (!w) return FALSE;
    if (!hwnd) {
      // The whole screen: every top-level window.
      for (Wnd* t : TopLevels()) InvalidateWindowArea(t, nullptr, flags | RDW_FRAME | RDW_ALLCHILDREN);
      MarkScreenDirty(Desktop()->wnd);
    } else if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT)) {
      Region area;
      if (!AreaFromArgs(w, rc, rgn, (flags & RDW_FRAME) != 0, &area)) return FALSE;
      InvalidateWindowArea(w, &area, flags);
    }
  }
  if (hwnd && (flags & RDW_UPDATENOW))
    PaintNow(hwnd, !(flags & RDW_NOCHILDREN), (flags & RDW_ERASENOW) != 0, (flags & RDW_ALLCHILDREN) != 0);
  else if (hwnd && (flags & RDW_ERASENOW))
    EraseNow(hwnd, (flags & RDW_ALLCHILDREN) != 0);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase) {
  return RedrawWindow(hwnd, rc, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  if (!rgn) return InvalidateRect(hwnd, nullptr, erase);
  return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rc) { return RedrawWindow(hwnd, rc, nullptr, RDW_VALIDATE | RDW_NOCHILDREN); }

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
  if (!rgn) return ValidateRect(hwnd, nullptr);
  return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rc, BOOL erase) {
  Region client;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return FALSE;
    client = Region::Combine(w->update, Region(RECT{w->client.left - w->wnd.left, w->client.top - w->wnd.top,
                                                    w->client.right - w->wnd.left, w->client.bottom - w->wnd.top}),
                             RGN_AND);
    client.Offset(w->wnd.left - w->client.left, w->wnd.top - w->client.top);
  }
  if (rc) *rc = client.Empty() ? RECT{0, 0, 0, 0} : client.Bounds();
  if (erase && !client.Empty()) SendPendingNcAndErase(hwnd, true, nullptr);
  return client.Empty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  Region client;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return ERROR;
    client = Region::Combine(w->update, Region(RECT{w->client.left - w->wnd.left, w->client.top - w->wnd.top,
                                                    w->client.right - w->wnd.left, w->client.bottom - w->wnd.top}),
                             RGN_AND);
    client.Offset(w->wnd.left - w->client.left, w->wnd.top - w->client.top);
  }
  auto r = platform::FindAs<platform::RegionObj>(rgn);
  if (!r) return ERROR;
  r->rgn = client;
  if (erase && !client.Empty()) SendPendingNcAndErase(hwnd, true, nullptr);
  return client.Kind();
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  PaintNow(hwnd, true);
  return TRUE;
}

BOOL LockWindowUpdate(HWND hwnd) {
  if (hwnd) {
    {
      UserGuard g(UserLock());
      if (lockedWindow && PeekWnd(lockedWindow)) return FALSE;
    }
    // What the windows drew before the lock goes on the screen now, so that a
    // later composition does not lay it over what the caller draws on the
    // screen (inverted drag outlines would then be left behind). Done before
    // the lock is taken: while the desktop is locked the compositor waits.
    platform::display::ComposeScreen();
  }
  bool desktopFreed = false;
  {
    UserGuard g(UserLock());
    if (hwnd && lockedWindow && PeekWnd(lockedWindow)) return FALSE;
    HWND old = lockedWindow;
    lockedWindow = hwnd;
    if (!hwnd && old) {
      Wnd* w = PeekWnd(old);
      if (w) InvalidateWindowArea(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      desktopFreed = w == Desktop();
    }
  }
  // What waited for the desktop's unlock goes on the screen now.
  if (desktopFreed) platform::display::ComposeScreen();
  return TRUE;
}

namespace platform::user {
HWND LockedWindow() { return lockedWindow && PeekWnd(lockedWindow) ? lockedWindow : nullptr; }
}  // namespace platform::user

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT rcUpdate,
                   UINT flags) {
  RECT client;
  if (!GetClientRect(hwnd, &client)) return ERROR;
  RECT src = scroll ? *scroll : client;
  RECT cl = clip ? *clip : client;
  IntersectRect(&cl, &cl, &client);
  // Move the pixels inside the window's surface. They reach the screen with
  // the paint of what the move uncovers, not before.
  HDC dc = GetDCEx(hwnd, nullptr, DCX_CACHE | DCX_USESTYLE);
  HRGN exposed = CreateRectRgn(0, 0, 0, 0);
  ScrollDC(dc, dx, dy, &src, &cl, exposed, nullptr);
  ReleaseDCUncommitted(hwnd, dc);
  // What moved in from where the window cannot be seen (beyond a parent's
  // edge, under a child it clips) is not its picture: painted again too.
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    auto rgn = platform::FindAs<platform::RegionObj>(exposed);
    if (w && rgn) {
      Region vis = VisibleRegion(w, true, (w->style & WS_CLIPCHILDREN) != 0, (w->style & WS_CLIPSIBLINGS) != 0);
      vis.Offset(w->wnd.left - w->client.left, w->wnd.top - w->client.top);  // client coordinates
      Region hidden = Region::Combine(Region(src), vis, RGN_DIFF);
      hidden.Offset(dx, dy);
      hidden &= Region(cl);
      if (!hidden.Empty()) rgn->rgn = Region::Combine(rgn->rgn, hidden, RGN_OR);
    }
  }
  // The update region moves with the contents.
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (w && !w->update.Empty()) {
      Region moved = w->update;
      Region srcR(src);
      srcR.Offset(w->client.left - w->wnd.left, w->client.top - w->wnd.top);
      Region inSrc = Region::Combine(moved, srcR, RGN_AND);
      inSrc.Offset(dx, dy);
      w->update = Region::Combine(w->update, inSrc, RGN_OR);
    }
  }
  if (flags & SW_SCROLLCHILDREN) {
    std::vector<HWND> kids;
    {
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(hwnd);
      if (w) kids = ChildList(w);
    }
    for (HWND k : kids) {
      RECT r;
      GetWindowRect(k, &r);
      MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
      RECT tmp;
      if (!scroll || IntersectRect(&tmp, &r, &src))
        SetWindowPos(k, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  int kind = GetRgnBox(exposed, rcUpdate ? rcUpdate : &src);
  if (update) CombineRgn(update, exposed, nullptr, RGN_COPY);
  if (flags & (SW_INVALIDATE | SW_ERASE))
    RedrawWindow(hwnd, nullptr, exposed,
                 RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) | ((flags & SW_SCROLLCHILDREN) ? RDW_ALLCHILDREN : 0));
  DeleteObject(exposed);
  return kind;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT rcUpdate) {
  RECT src;
  if (scroll)
    src = *scroll;
  else
    GetClipBox(hdc, &src);
  RECT cl = clip ? *clip : src;
  if (!clip && !scroll) GetClipBox(hdc, &cl);
  RECT dst = src;
  OffsetRect(&dst, dx, dy);
  RECT vis;
  IntersectRect(&vis, &dst, &cl);
  int save = SaveDC(hdc);
  IntersectClipRect(hdc, cl.left, cl.top, cl.right, cl.bottom);
  BitBlt(hdc, vis.left, vis.top, vis.right - vis.left, vis.bottom - vis.top, hdc, vis.left - dx, vis.top - dy, SRCCOPY);
  RestoreDC(hdc, save);
  // What was not covered by moved pixels needs painting.
  HRGN a = CreateRectRgnIndirect(&cl);
  HRGN b = CreateRectRgnIndirect(&vis);
  CombineRgn(a, a, b, RGN_DIFF);
  if (update) CombineRgn(update, a, nullptr, RGN_COPY);
  if (rcUpdate) GetRgnBox(a, rcUpdate);
  DeleteObject(a);
  DeleteObject(b);
  return TRUE;
}

int ExcludeUpdateRgn(HDC hdc, HWND hwnd) {
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(hwnd, r, FALSE);
  int kind = ExtSelectClipRgn(hdc, r, RGN_DIFF);
  DeleteObject(r);
  return kind;
}

BOOL PaintDesktop(HDC hdc) {
  RECT r;
  GetClipBox(hdc, &r);
  FillRect(hdc, &r, GetSysColorBrush(COLOR_BACKGROUND));
  return TRUE;
}

PLATFORM_EXPORT("USER32.dll", "BeginPaint", &BeginPaint);
PLATFORM_EXPORT("USER32.dll", "EndPaint", &EndPaint);
PLATFORM_EXPORT("USER32.dll", "InvalidateRect", &InvalidateRect);
PLATFORM_EXPORT("USER32.dll", "InvalidateRgn", &InvalidateRgn);
PLATFORM_EXPORT("USER32.dll", "ValidateRect", &ValidateRect);
PLATFORM_EXPORT("USER32.dll", "ValidateRgn", &ValidateRgn);
PLATFORM_EXPORT("USER32.dll", "GetUpdateRect", &GetUpdateRect);
PLATFORM_EXPORT("USER32.dll", "GetUpdateRgn", &GetUpdateRgn);
PLATFORM_EXPORT("USER32.dll", "UpdateWindow", &UpdateWindow);
PLATFORM_EXPORT("USER32.dll", "RedrawWindow", &RedrawWindow);
PLATFORM_EXPORT("USER32.dll", "LockWindowUpdate", &LockWindowUpdate);
PLATFORM_EXPORT("USER32.dll", "ScrollWindow", &ScrollWindow);
PLATFORM_EXPORT("USER32.dll", "ScrollWindowEx", &ScrollWindowEx);
PLATFORM_EXPORT("USER32.dll", "ScrollDC", &ScrollDC);
PLATFORM_EXPORT("USER32.dll", "ExcludeUpdateRgn", &ExcludeUpdateRgn);
PLATFORM_EXPORT("USER32.dll", "PaintDesktop", &PaintDesktop);
