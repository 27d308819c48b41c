// GetDC, GetWindowDC, GetDCEx and ReleaseDC. A window DC draws into the
// backing surface of the window's top-level window; before each drawing
// call it checks whether the window tree changed since it last looked and
// then takes the new origin and visible region. Before it changes pixels
// it holds the surface from the screen, and what it draws is noted for the
// surface's commit, which a release may make (window_commit.h).
#include <atomic>
#include <unordered_map>
#include <utility>

#include "platform/gdi/dc.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"
#include "platform/user/dce.h"
#include "platform/user/port_internal.h"
#include "platform/user/winclass.h"
#include "platform/user/window_commit.h"

namespace platform::user {
namespace {

std::atomic<uint64_t> geometryGen{1};
std::atomic<WindowDrawingHook> windowDrawingHook{nullptr};

class WinDC : public DcOwner {
 public:
  HWND hwnd = nullptr;  // null: the desktop / screen
  DWORD flags = 0;
  std::optional<Region> extra;  // a paint region or DCX_INTERSECTRGN, in the DC's coordinates
  std::optional<Region> exclude;
  HDC hdc = nullptr;
  uint64_t gen = 0;
  bool ownDc = false;
  std::shared_ptr<SurfaceHold> hold;  // of the top-level window drawn on

  void Prepare(HDC h) override {
    if (gen == geometryGen.load()) return;
    gen = geometryGen.load();
    Recompute(h);
  }
  void WillDraw(HDC h) override {
    // Held already: nothing reads the surface until it is committed.
    if (!hwnd || (hold && hold->held.load())) return;
    // A DC that can draw nothing (a hidden window's) holds nothing back.
    auto dc = platform::FindAs<platform::DcObj>(h);
    if (dc && dc->vis && dc->vis->Empty()) return;
    HoldForDrawing(hwnd);
  }
  void Drawn(HDC, const RECT& bounds) override {
    if (!hwnd) {
      // Straight on the screen (drag outlines and trackers): shown as it is,
      // until the next composition of that part redraws the windows over it.
      platform::display::internal::ScreenDrawn(bounds);
      return;
    }
    {
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(hwnd);
      if (!w) return;
      Wnd* top = TopLevelOf(w);
      top->backingDrawnOn = true;
      NoteDrawn(top, bounds);
    }
    if (WindowDrawingHook hook = windowDrawingHook.load()) hook();
  }
  void Recompute(HDC h) {
    auto dc = platform::FindAs<platform::DcObj>(h);
    if (!dc) return;
    std::lock_guard<std::recursive_mutex> dl(dc->lock);
    UserGuard g(UserLock());
    if (!hwnd) {
      dc->surf = ScreenSurface();
      dc->origin = POINT{0, 0};
      dc->devWidth = dc->surf->width;
      dc->devHeight = dc->surf->height;
      dc->vis.reset();
      return;
    }
    Wnd* w = PeekWnd(hwnd);
    if (!w) {
      dc->vis = Region();
      return;
    }
    Wnd* top = TopLevelOf(w);
    static auto* empty = new std::shared_ptr<Surface>(NewSurface(1, 1, 32));
    dc->surf = top && BackingOf(top) ? top->backing : *empty;
    hold = top && top != Desktop() ? HoldOf(top) : nullptr;
    POINT o = OffsetInTopLevel(w);
    bool window = (flags & DCX_WINDOW) != 0;
    if (!window) {
      o.x += w->client.left - w->wnd.left;
      o.y += w->client.top - w->wnd.top;
    }
    dc->origin = o;
    dc->devWidth = window ? w->wnd.right - w->wnd.left : w->client.right - w->client.left;
    dc->devHeight = window ? w->wnd.bottom - w->wnd.top : w->client.bottom - w->client.top;
    bool clipChildren = (flags & DCX_CLIPCHILDREN) != 0;
    bool clipSiblings = (flags & DCX_CLIPSIBLINGS) != 0;
    if (flags & DCX_USESTYLE) {
      clipChildren = clipChildren || (w->style & WS_CLIPCHILDREN);
      clipSiblings = clipSiblings || (w->style & WS_CLIPSIBLINGS);
    }
    Wnd* visOf = w;
    if ((flags & DCX_PARENTCLIP) && w->parent && w->parent != Desktop()) visOf = w;
    Region vis = VisibleRegion(visOf, !window, clipChildren, clipSiblings);
    // To device coordinates.
    if (!window) vis.Offset(w->wnd.left - w->client.left, w->wnd.top - w->client.top);
    if (extra) vis &= *extra;
    if (exclude) vis = Region::Combine(vis, *exclude, RGN_DIFF);
    // A window under LockWindowUpdate draws nothing unless asked for.
    HWND locked = LockedWindow();
    if (locked && !(flags & DCX_LOCKWINDOWUPDATE)) {
      Wnd* lw = PeekWnd(locked);
      if (lw && (lw == w || IsDescendant(lw, w))) vis.Clear();
    }
    dc->vis = std::move(vis);
  }
};

struct DcTable {
  std::mutex lock;
  std::unordered_map<HDC, WinDC*> map;
};

DcTable& Table() {
  static DcTable* t = new DcTable;
  return *t;
}

HDC MakeDC(HWND hwnd, DWORD flags, std::optional<Region> extra, std::optional<Region> exclude) {
  auto* o = new WinDC;
  o->hwnd = hwnd;
  o->flags = flags;
  o->extra = std::move(extra);
  o->exclude = std::move(exclude);
  std::shared_ptr<Surface> s = ScreenSurface();
  HDC dc = CreateSurfaceDC(s, POINT{0, 0}, s->width, s->height, o);
  o->hdc = dc;
  o->Recompute(dc);
  o->gen = geometryGen.load();
  std::lock_guard<std::mutex> g(Table().lock);
  Table().map[dc] = o;
  return dc;
}

}  // namespace

void BumpGeometry() { geometryGen.fetch_add(1); }

void RefreshWindowDCs(Wnd*) { BumpGeometry(); }

void ReleaseWindowDCs(Wnd* w) {
  BumpGeometry();
  if (w->ownDc) {
    HDC dc = w->ownDc;
    w->ownDc = nullptr;
    WinDC* o = nullptr;
    {
      std::lock_guard<std::mutex> g(Table().lock);
      auto it = Table().map.find(dc);
      if (it != Table().map.end()) {
        o = it->second;
        Table().map.erase(it);
      }
    }
    if (o) {
      o->ownDc = false;
      // Deleted outside the window manager's lock by whoever next touches it
      // would be cleaner; the DC has no other user now.
    }
  }
}

HDC GetPaintDC(HWND hwnd, const Region& paint) { return MakeDC(hwnd, DCX_USESTYLE, paint, std::nullopt); }

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  if (!hwnd) return MakeDC(nullptr, flags, std::nullopt, std::nullopt);
  bool classOwn = false;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return nullptr;
    if (w == Desktop()) {
      g.unlock();
      return MakeDC(nullptr, flags, std::nullopt, std::nullopt);
    }
    classOwn = (w->cls->style & CS_OWNDC) && !(flags & (DCX_CACHE | DCX_WINDOW)) && !clip;
    if (classOwn && w->ownDc) return w->ownDc;
    if (!(flags & DCX_WINDOW) && !(flags & (DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS))) flags |= DCX_USESTYLE;
  }
  std::optional<Region> extra, exclude;
  if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    auto r = platform::FindAs<platform::RegionObj>(clip);
    if (r) {
      if (flags & DCX_INTERSECTRGN) extra = r->rgn;
      if (flags & DCX_EXCLUDERGN) exclude = r->rgn;
    }
    // The system owns the region passed in.
    DeleteObject(clip);
  }
  HDC dc = MakeDC(hwnd, flags, extra, exclude);
  if (classOwn) {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (w) w->ownDc = dc;
    std::lock_guard<std::mutex> g2(Table().lock);
    Table().map[dc]->ownDc = true;
  }
  return dc;
}

HDC GetDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, hwnd ? DCX_USESTYLE : 0); }

HDC GetWindowDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_USESTYLE); }

int ReleaseDC(HWND, HDC hdc) {
  HWND drawnOn = nullptr;
  WinDC* o = nullptr;
  {
    std::lock_guard<std::mutex> g(Table().lock);
    auto it = Table().map.find(hdc);
    if (it == Table().map.end()) return 0;
    drawnOn = it->second->hwnd;
    // A class or window's own DC stays.
    if (!it->second->ownDc) {
      o = it->second;
      Table().map.erase(it);
    }
  }
  if (o) {
    DeleteDC(hdc);
    delete o;
  }
  // The end of a paint or of drawing outside one.
  if (drawnOn) CommitWhenPainted(drawnOn);
  return 1;
}

namespace platform::user {

int ReleaseDCUncommitted(HWND hwnd, HDC dc) {
  CommitsPutOff putOff;
  return ReleaseDC(hwnd, dc);
}

void SetWindowDrawingHook(WindowDrawingHook hook) { windowDrawingHook.store(hook); }

}  // namespace platform::user

HWND WindowFromDC(HDC hdc) {
  std::lock_guard<std::mutex> g(Table().lock);
  auto it = Table().map.find(hdc);
  if (it == Table().map.end()) return nullptr;
  return it->second->hwnd ? it->second->hwnd : GetDesktopWindow();
}

PLATFORM_EXPORT("USER32.dll", "GetDC", &GetDC);
PLATFORM_EXPORT("USER32.dll", "GetDCEx", &GetDCEx);
PLATFORM_EXPORT("USER32.dll", "GetWindowDC", &GetWindowDC);
PLATFORM_EXPORT("USER32.dll", "ReleaseDC", &ReleaseDC);
PLATFORM_EXPORT("USER32.dll", "WindowFromDC", &WindowFromDC);
