// The compositor: every visible top-level window's backing surface (or the
// picture UpdateLayeredWindow gave it) is laid onto the screen surface from
// the bottom of the z-order up, with window regions, colour keys, constant
// and per-pixel alpha; the taskbar overlay goes last. Only the parts of the
// screen marked dirty since the last composition are redone (each on its
// own, see screen_damage.h), and nothing while the desktop is locked for
// drawing straight on the screen. How a stack of windows is laid onto one
// part is compositor_spans.cpp's (see compositor_internal.h).
//
// A surface held while it is drawn on (window_commit.h) is not read: the
// places where it shows stay dirty until its commit. The compositor keeps
// the locks of the holds of the surfaces it reads until it has read them,
// so a drawer cannot begin on one of them meanwhile.
#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "platform/gdi/syscolor.h"
#include "platform/kernel/modules.h"
#include "platform/user/compositor_internal.h"
#include "platform/user/core.h"
#include "platform/user/port_internal.h"
#include "platform/user/screen_damage.h"
#include "platform/user/window_commit.h"

namespace platform::user {
namespace {

struct DirtyState {
  std::mutex lock;
  ScreenDamage dirty;
  std::mutex composeLock;
};

DirtyState& Dirty() {
  static DirtyState* d = new DirtyState;
  return *d;
}

}  // namespace

void MarkScreenDirty(const RECT& r) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  {
    DirtyState& d = Dirty();
    std::lock_guard<std::mutex> g(d.lock);
    d.dirty.Add(r);
  }
  NotifyScreenChanged();
}

bool ScreenOwes(const RECT& screenRect) {
  DirtyState& d = Dirty();
  std::lock_guard<std::mutex> g(d.lock);
  for (const RECT& r : d.dirty.Rects()) {
    RECT meet;
    if (IntersectRect(&meet, &r, &screenRect)) return true;
  }
  return false;
}

std::vector<RECT> ComposeNow() {
  DirtyState& d = Dirty();
  std::lock_guard<std::mutex> cg(d.composeLock);
  {
    // While the desktop is locked, what is drawn straight on the screen (a
    // drag outline) is the screen: composing would lay the windows over it.
    // The dirty part waits for the unlock, which repaints everything.
    UserGuard g(UserLock());
    if (HWND locked = LockedWindow(); locked && locked == Desktop()->hwnd) return {};
  }
  std::shared_ptr<Surface> screen = ScreenSurface();
  std::vector<RECT> parts;
  {
    std::lock_guard<std::mutex> g(d.lock);
    parts = d.dirty.Take(RECT{0, 0, screen->width, screen->height});
  }
  if (parts.empty()) return parts;
  RECT bounds = parts.front();
  for (const RECT& p : parts) UnionRect(&bounds, &bounds, &p);
  std::vector<ComposeLayer> layers;
  std::vector<std::shared_ptr<SurfaceHold>> holds;  // of the layers' backings, by layer
  {
    UserGuard g(UserLock());
    auto& tops = TopLevels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
      Wnd* w = *it;
      if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE) || w->destroying) continue;
      ComposeLayer l;
      l.rect = ScreenWindowRect(w);
      RECT tmp;
      if (!IntersectRect(&tmp, &l.rect, &bounds)) continue;
      l.rgn = w->windowRgn;
      if (w->exStyle & WS_EX_LAYERED) {
        if (w->layeredBits) {
          l.surf = w->layeredBits;
          l.layered = true;
          l.perPixel = (w->layeredFlags & ULW_ALPHA) && w->layeredBlend.AlphaFormat == AC_SRC_ALPHA;
          l.alpha = (w->layeredFlags & ULW_ALPHA) ? w->layeredBlend.SourceConstantAlpha : 255;
          l.colorKey = (w->layeredFlags & ULW_COLORKEY) != 0;
          l.key = w->layeredKey;
        } else if (w->layeredAttrs) {
          l.surf = BackingOf(w);
          l.layered = true;
          l.alpha = (w->layeredFlags & LWA_ALPHA) ? w->layeredAlpha : 255;
          l.colorKey = (w->layeredFlags & LWA_COLORKEY) != 0;
          l.key = w->layeredKey;
        } else {
          // Layered without attributes or a picture yet: not shown.
          continue;
        }
      } else {
        l.surf = BackingOf(w);
      }
      if (!l.surf) continue;
      // UpdateLayeredWindow's picture is whole when it is given.
      holds.push_back(l.surf == w->backing ? HoldOf(w) : nullptr);
      layers.push_back(std::move(l));
    }
  }
  // Held surfaces are left out; the others stay unheld until they are read.
  std::vector<std::unique_lock<std::mutex>> reading;
  reading.reserve(layers.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    if (!holds[i]) continue;
    std::unique_lock<std::mutex> hold(holds[i]->lock);
    if (holds[i]->held.load())
      layers[i].held = true;
    else
      reading.push_back(std::move(hold));
  }
  // The desktop, in the system's colour whatever a program replaced.
  const uint32_t desktop = screen->FromColor(platform::original::GetSysColor(COLOR_BACKGROUND));
  std::vector<RECT> waiting, changed;
  for (const RECT& part : parts) {
    const size_t before = waiting.size();
    ComposePart(*screen, layers, part, desktop, &waiting);
    // A part that waits whole changed nothing on the screen.
    int64_t waits = 0;
    for (size_t i = before; i < waiting.size(); ++i)
      waits += int64_t(waiting[i].right - waiting[i].left) * (waiting[i].bottom - waiting[i].top);
    if (waits < int64_t(part.right - part.left) * (part.bottom - part.top)) changed.push_back(part);
  }
  reading.clear();
  if (!waiting.empty()) {
    // Composed when the surfaces are committed, which marks their parts.
    std::lock_guard<std::mutex> g(d.lock);
    for (const RECT& r : waiting) d.dirty.Add(r);
  }
  parts.swap(changed);
  if (auto* ov = platform::display::internal::Overlay()) {
    RECT ob = ov->Bounds();
    for (const RECT& dirty : parts) {
      RECT part;
      if (!IntersectRect(&part, &ob, &dirty)) continue;
      HDC dc = CreateSurfaceDC(screen, POINT{0, 0}, screen->width, screen->height, nullptr);
      IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
      ov->Paint(dc, part);
      DeleteDC(dc);
    }
  }
  return parts;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w) return FALSE;
  if (!(w->exStyle & WS_EX_LAYERED) || w->IsChild()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  w->layeredAttrs = true;
  w->layeredBits.reset();
  w->layeredKey = key;
  w->layeredAlpha = alpha;
  w->layeredFlags = flags;
  if (w->style & WS_VISIBLE) MarkScreenDirty(ScreenWindowRect(w));
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w) return FALSE;
  if (!(w->exStyle & WS_EX_LAYERED) || !w->layeredAttrs) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (key) *key = w->layeredKey;
  if (alpha) *alpha = w->layeredAlpha;
  if (flags) *flags = w->layeredFlags;
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, POINT* ptDst, SIZE* size, HDC src, POINT* ptSrc, COLORREF key,
                         BLENDFUNCTION* blend, DWORD flags) {
  RECT wr;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return FALSE;
    if (!(w->exStyle & WS_EX_LAYERED) || w->IsChild() || w->layeredAttrs) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    wr = ScreenWindowRect(w);
  }
  int cx = size ? size->cx : wr.right - wr.left, cy = size ? size->cy : wr.bottom - wr.top;
  if (cx < 0 || cy < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<Surface> pic;
  if (src) {
    auto dc = platform::FindAs<platform::DcObj>(src);
    if (!dc || !dc->surf) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    POINT sp = ptSrc ? *ptSrc : POINT{0, 0};
    pic = NewSurface(std::max(cx, 1), std::max(cy, 1), 32);
    std::lock_guard<std::recursive_mutex> dl(dc->lock);
    platform::PayOwedClear(*dc);
    const Surface& s = *dc->surf;
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) {
        int sx = sp.x + dc->origin.x + x, sy = sp.y + dc->origin.y + y;
        if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) continue;
        uint32_t v = s.bpp == 32 ? s.Get(sx, sy) : (pic->FromColor(s.ToColor(s.Get(sx, sy))) | 0xFF000000u);
        pic->Put(x, y, v);
      }
  }
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return FALSE;
    if (pic) w->layeredBits = pic;
    w->layeredKey = key;
    w->layeredFlags = flags & (ULW_ALPHA | ULW_COLORKEY | ULW_OPAQUE);
    if (blend)
      w->layeredBlend = *blend;
    else
      w->layeredBlend = BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0};
    MarkScreenDirty(wr);
  }
  if (ptDst || size) {
    SetWindowPos(hwnd, nullptr, ptDst ? ptDst->x : wr.left, ptDst ? ptDst->y : wr.top, cx, cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (ptDst ? 0 : SWP_NOMOVE) | (size ? 0 : SWP_NOSIZE));
  }
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  if (w) MarkScreenDirty(ScreenWindowRect(w));
  return TRUE;
}

PLATFORM_EXPORT("USER32.dll", "SetLayeredWindowAttributes", &SetLayeredWindowAttributes);
PLATFORM_EXPORT("USER32.dll", "GetLayeredWindowAttributes", &GetLayeredWindowAttributes);
PLATFORM_EXPORT("USER32.dll", "UpdateLayeredWindow", &UpdateLayeredWindow);
