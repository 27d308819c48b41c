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
// places where it shows stay dirty until its commit, but for those whose
// committed pixels its drawer kept aside, which are laid instead. What a
// pass lays of each surface is copied out of it first, piece by piece with
// no lock kept, and laid from the copy: a drawer that holds the surface
// meanwhile waits for one piece at most, never for the composition.
#include <algorithm>
#include <atomic>
#include <cstring>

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
  // The parts a pass took from `dirty` and has not yet copied the surfaces
  // of (under `lock`): a drawer beginning meanwhile keeps them aside too.
  std::vector<RECT> copying;
  std::mutex composeLock;
};

DirtyState& Dirty() {
  static DirtyState* d = new DirtyState;
  return *d;
}

std::atomic<ComposingHook> composingHook{nullptr};

constexpr size_t kPageBytes = 4096;
// What the compositor copies of a surface at a time: a drawer that holds
// the surface meanwhile waits for no more than such a piece.
constexpr size_t kPieceBytes = size_t(64) << 10;

// A copy of parts of a surface (window coordinates): the parts cut to the
// surface, and a surface over their bounding box.
struct PartsCopy {
  std::vector<RECT> within;
  RECT box{0, 0, 0, 0};
  std::shared_ptr<Surface> surf;
};

// The parts of a pass that lie on the layer at `screenRect`, in its
// window's coordinates.
std::vector<RECT> PartsOn(const std::vector<RECT>& parts, const RECT& screenRect) {
  std::vector<RECT> on;
  for (const RECT& p : parts) {
    RECT meet;
    if (!IntersectRect(&meet, &p, &screenRect)) continue;
    OffsetRect(&meet, -screenRect.left, -screenRect.top);
    on.push_back(meet);
  }
  return on;
}

Region RegionOf(const std::vector<RECT>& rects) {
  Region r;
  for (const RECT& rc : rects) r = Region::Combine(r, Region(rc), RGN_OR);
  return r;
}

// The surface of `from` (whose first pixel lies at `fromAt`) in window
// coordinates.
RECT ExtentOf(const Surface& from, POINT fromAt) {
  return RECT{fromAt.x, fromAt.y, fromAt.x + from.width, fromAt.y + from.height};
}

// Cuts `parts` to `extent` and makes the copy's surface, its pages touched;
// false when nothing lies within or no memory can be had (`within` tells).
bool PlanCopy(const RECT& extent, const std::vector<RECT>& parts, PartsCopy* copy) {
  copy->within.clear();
  copy->box = RECT{0, 0, 0, 0};
  copy->surf.reset();
  for (const RECT& p : parts) {
    RECT r;
    if (!IntersectRect(&r, &p, &extent)) continue;
    copy->within.push_back(r);
    UnionRect(&copy->box, &copy->box, &r);
  }
  if (copy->within.empty()) return false;
  copy->surf = TryNewSurface(copy->box.right - copy->box.left, copy->box.bottom - copy->box.top, 32);
  if (!copy->surf) return false;
  // Its pages are given now rather than at the copy, which may run under a
  // lock a drawer waits for.
  const size_t bytes = static_cast<size_t>(copy->surf->stride) * copy->surf->height;
  for (size_t at = 0; at < bytes; at += kPageBytes) copy->surf->bits[at] = 0;
  return true;
}

// Copies rows [top, bottom) of the planned part `r` of `from`, whose first
// pixel lies at `fromAt`.
void CopyRows(const Surface& from, POINT fromAt, const PartsCopy& copy, const RECT& r, int top, int bottom) {
  const size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
  for (int y = top; y < bottom; ++y)
    std::memcpy(copy.surf->Row32(y - copy.box.top) + (r.left - copy.box.left),
                from.Row32(y - fromAt.y) + (r.left - fromAt.x), bytes);
}

// Copies the planned parts of `from`, whose first pixel lies at `fromAt`.
void CopyPlanned(const Surface& from, POINT fromAt, const PartsCopy& copy) {
  for (const RECT& r : copy.within) CopyRows(from, fromAt, copy, r, r.top, r.bottom);
}

// A 32-bit copy of `parts` (window coordinates) of `from`, whose first
// pixel lies at `fromAt`: a surface over the parts' bounding box within
// `from`, its first pixel at `*copyAt`. Null when the parts lie outside
// `from` or the memory cannot be had.
std::shared_ptr<Surface> CopyOfParts(const Surface& from, POINT fromAt, const std::vector<RECT>& parts,
                                     POINT* copyAt) {
  PartsCopy copy;
  if (from.bpp != 32 || !PlanCopy(ExtentOf(from, fromAt), parts, &copy)) return nullptr;
  CopyPlanned(from, fromAt, copy);
  *copyAt = POINT{copy.box.left, copy.box.top};
  return copy.surf;
}

void EndReading(SurfaceHold& h) { h.PieceEnded(); }

// Copies the planned parts of an unheld surface piece by piece, each piece
// begun only while no drawer holds it; false when one does before the end.
bool CopyPiecesUnlessHeld(SurfaceHold& h, const Surface& from, POINT fromAt, const PartsCopy& copy) {
  for (const RECT& r : copy.within) {
    const size_t rowBytes = static_cast<size_t>(r.right - r.left) * 4;
    const int rowsPerPiece = static_cast<int>(std::max<size_t>(1, kPieceBytes / rowBytes));
    for (int y = r.top; y < r.bottom; y += rowsPerPiece) {
      // Told before the look at `held`, as a drawer sets `held` before its
      // look at `reading`: both sequentially consistent, so one of the two
      // sees the other (see SurfaceHold).
      h.reading.store(true, std::memory_order_seq_cst);
      if (h.held.load(std::memory_order_seq_cst)) {
        EndReading(h);
        return false;
      }
      if (ComposingHook hook = composingHook.load()) hook(ComposeStage::kPieceBeingCopied);
      CopyRows(from, fromAt, copy, r, y, std::min(y + rowsPerPiece, r.bottom));
      EndReading(h);
      if (ComposingHook hook = composingHook.load(); hook && y + rowsPerPiece < r.bottom)
        hook(ComposeStage::kPieceCopied);
    }
  }
  return true;
}

// What a hold told at one look, under its lock. While it lives, the pixels
// its drawer kept aside are not written (SurfaceHold::keptReaders).
struct HoldState {
  explicit HoldState(SurfaceHold& h) : hold(h) {
    std::lock_guard<std::mutex> g(h.lock);
    held = h.held.load();
    commits = h.commits.load();
    if (held && h.kept && !h.owedParts.empty()) {
      kept = h.kept;
      owedParts = h.owedParts;
      h.keptReaders.fetch_add(1);
    }
  }
  ~HoldState() {
    if (kept) hold.keptReaders.fetch_sub(1);
  }
  HoldState(const HoldState&) = delete;
  HoldState& operator=(const HoldState&) = delete;

  SurfaceHold& hold;
  bool held = false;
  unsigned commits = 0;
  std::shared_ptr<Surface> kept;
  std::vector<RECT> owedParts;
};

// Whether `parts` lie wholly within what `state`'s drawer kept aside.
bool KeptCovers(const HoldState& state, const std::vector<RECT>& parts) {
  if (!state.kept) return false;
  const Region kept = RegionOf(state.owedParts);
  for (const RECT& r : parts)
    if (!Region::Combine(Region(r), kept, RGN_DIFF).Empty()) return false;
  return true;
}

// A held layer whose drawer kept pixels aside: the layer of what was kept
// of the pass's parts `on`, and `layer` becomes the held rest.
std::optional<ComposeLayer> SplitKept(const HoldState& state, const std::vector<RECT>& on, ComposeLayer* layer) {
  std::vector<RECT> keptOn;
  for (const RECT& r : on)
    for (const RECT& k : state.owedParts) {
      RECT meet;
      if (IntersectRect(&meet, &r, &k)) keptOn.push_back(meet);
    }
  POINT at;
  std::shared_ptr<Surface> copy = CopyOfParts(*state.kept, POINT{0, 0}, keptOn, &at);
  if (!copy) return std::nullopt;
  const Region kept = RegionOf(keptOn);
  const Region whole = layer->rgn ? *layer->rgn
                                  : Region(RECT{0, 0, layer->rect.right - layer->rect.left,
                                                layer->rect.bottom - layer->rect.top});
  ComposeLayer shown = *layer;
  shown.held = false;
  shown.surf = std::move(copy);
  shown.surfAt = at;
  shown.rgn = Region::Combine(whole, kept, RGN_AND);
  layer->rgn = Region::Combine(whole, kept, RGN_DIFF);
  return shown;
}

// Points `layer`, on the surface of hold `h`, at a copy of what the pass
// lays of it (its parts `on`), taken without keeping the hold's lock. A
// surface held now is left out, but for what its drawer kept aside, which
// becomes a layer of its own (`keptPart`). One held while it was copied
// gives the pixels its drawer kept aside, which are what the copy began
// from; one committed meanwhile is left out, its parts composed again
// after the commit. False when no copy can be had: the compositor then
// reads the surface in place, marked as being read until it has laid it.
bool CopyForComposing(SurfaceHold& h, const std::vector<RECT>& on, ComposeLayer* layer,
                      std::optional<ComposeLayer>* keptPart) {
  const HoldState before(h);
  if (before.held) {
    layer->held = true;
    if (before.kept) *keptPart = SplitKept(before, on, layer);
    return true;
  }
  // Made after the look, with no lock kept: a held surface needs no copy.
  PartsCopy planned;
  if (layer->surf->bpp == 32) PlanCopy(ExtentOf(*layer->surf, layer->surfAt), on, &planned);
  if (!planned.surf) {
    // Nothing of the surface to lay, or no memory for the copy.
    if (planned.within.empty()) {
      layer->surf.reset();
      return true;
    }
    std::lock_guard<std::mutex> g(h.lock);
    if (h.held.load()) {
      layer->held = true;
      return true;
    }
    h.reading.store(true);
    return false;
  }
  if (CopyPiecesUnlessHeld(h, *layer->surf, layer->surfAt, planned) && h.commits.load() == before.commits) {
    layer->surf = std::move(planned.surf);
    layer->surfAt = POINT{planned.box.left, planned.box.top};
    return true;
  }
  const HoldState after(h);
  if (after.held && after.commits == before.commits && KeptCovers(after, planned.within)) {
    CopyPlanned(*after.kept, POINT{0, 0}, planned);
    layer->surf = std::move(planned.surf);
    layer->surfAt = POINT{planned.box.left, planned.box.top};
    return true;
  }
  layer->held = true;
  return true;
}

}  // namespace

void SetComposingHook(ComposingHook hook) { composingHook.store(hook); }

void CopyPartsInto(const Surface& from, Surface* to, const std::vector<RECT>& parts) {
  const RECT both{0, 0, std::min(from.width, to->width), std::min(from.height, to->height)};
  for (const RECT& p : parts) {
    RECT r;
    if (!IntersectRect(&r, &p, &both)) continue;
    const size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
    for (int y = r.top; y < r.bottom; ++y) std::memcpy(to->Row32(y) + r.left, from.Row32(y) + r.left, bytes);
  }
}

void MarkScreenDirty(const RECT& r) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  {
    DirtyState& d = Dirty();
    std::lock_guard<std::mutex> g(d.lock);
    d.dirty.Add(r);
  }
  NotifyScreenChanged();
}

std::vector<RECT> ScreenOwedParts(const RECT& screenRect) {
  DirtyState& d = Dirty();
  std::vector<RECT> owed;
  std::lock_guard<std::mutex> g(d.lock);
  auto add = [&](const RECT& r) {
    RECT meet;
    if (IntersectRect(&meet, &r, &screenRect)) owed.push_back(meet);
  };
  for (const RECT& r : d.dirty.Rects()) add(r);
  for (const RECT& r : d.copying) add(r);
  return owed;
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
    d.copying = parts;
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
      // Shown and not yet painted: not on the screen yet (window_commit.h).
      if (l.surf == w->backing && w->hold && w->hold->shownUnpainted.load()) continue;
      // UpdateLayeredWindow's picture is whole when it is given.
      holds.push_back(l.surf == w->backing ? HoldOf(w) : nullptr);
      layers.push_back(std::move(l));
    }
  }
  // What is laid of each surface is copied out of it (CopyForComposing);
  // held surfaces are left out, but for what their drawers kept aside.
  std::vector<std::shared_ptr<SurfaceHold>> readInPlace;
  std::vector<ComposeLayer> laid;
  laid.reserve(layers.size() + 1);
  for (size_t i = 0; i < layers.size(); ++i) {
    if (holds[i]) {
      std::optional<ComposeLayer> keptPart;
      if (!CopyForComposing(*holds[i], PartsOn(parts, layers[i].rect), &layers[i], &keptPart))
        readInPlace.push_back(holds[i]);
      laid.push_back(std::move(layers[i]));
      if (keptPart) laid.push_back(std::move(*keptPart));
      continue;
    }
    laid.push_back(std::move(layers[i]));
  }
  layers.swap(laid);
  {
    std::lock_guard<std::mutex> g(d.lock);
    d.copying.clear();
  }
  if (ComposingHook hook = composingHook.load()) hook(ComposeStage::kSurfacesCopied);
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
  for (const std::shared_ptr<SurfaceHold>& h : readInPlace) EndReading(*h);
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
