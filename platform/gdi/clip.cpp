// Clipping: the application's clip region and meta region of a DC, kept in
// device coordinates.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

using platform::DcLock;
using platform::FindAs;
using platform::Region;
using platform::RegionObj;

namespace {

// What a DC without a clip region draws into, in device coordinates: the
// selected bitmap, the window's client area (or whole window), the screen.
// Combining a region with "no clip region" starts from it.
Region WholeSurface(const platform::DcObj& dc) {
  // A device size set on the DC wins over the size of its surface, and its rectangle starts at
  // device (0, 0) whatever the origin is.
  if (dc.devWidth > 0 || dc.devHeight > 0) return Region(RECT{0, 0, dc.devWidth, dc.devHeight});
  // The surface rectangle is moved back by the origin because clip regions are held in device
  // coordinates: a 100 x 80 surface with origin (10, 20) gives (-10, -20, 90, 60).
  if (dc.surf) return Region(RECT{-dc.origin.x, -dc.origin.y, dc.surf->width - dc.origin.x, dc.surf->height - dc.origin.y});
  return Region();
}

// The kind of the DC's effective clip; one rectangle (or none) is told
// without building the region.
int EffectiveKind(DcLock& dc) {
  RECT box;
  if (dc->ClipSurfaceRect(&box)) return box.left < box.right ? SIMPLEREGION : NULLREGION;
  return dc->ClipSurface().Kind();
}

}  // namespace

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return ERROR;
  auto r = FindAs<RegionObj>(hrgn);
  if (!r) {
    // Without a region only RGN_COPY has a meaning: it removes the clip region and leaves the meta
    // region as it is.
    if (mode != RGN_COPY) return ERROR;
    dc->st.clip.reset();
    return EffectiveKind(dc);
  }
  if (mode == RGN_COPY) {
    dc->st.clip = r->rgn;
  } else {
    // Tested before anything is stored, so an unknown mode leaves the clip region as it was.
    // RGN_COPY, which lies above RGN_DIFF, is already handled.
    if (mode < RGN_AND || mode > RGN_DIFF) return ERROR;
    Region cur = dc->st.clip ? *dc->st.clip : WholeSurface(*dc);
    dc->st.clip = Region::Combine(cur, r->rgn, mode);
  }
  return EffectiveKind(dc);
}

int SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return ERROR;
  Region rect(dc->ToDeviceRect(RECT{l, t, r, b}));
  // With no clip region yet, the rectangle becomes the clip region itself, not cut to
  // WholeSurface.
  dc->st.clip = dc->st.clip ? Region::Combine(*dc->st.clip, rect, RGN_AND) : rect;
  return EffectiveKind(dc);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return ERROR;
  Region rect(dc->ToDeviceRect(RECT{l, t, r, b}));
  // A difference needs something to subtract from, so the whole surface stands in for a clip
  // region that is not set.
  Region cur = dc->st.clip ? *dc->st.clip : WholeSurface(*dc);
  dc->st.clip = Region::Combine(cur, rect, RGN_DIFF);
  return EffectiveKind(dc);
}

int OffsetClipRgn(HDC hdc, int x, int y) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return ERROR;
  if (dc->st.clip) {
    // The offset comes in logical units. Mapping both (0, 0) and (x, y) and taking the difference
    // cancels the origins and leaves scale and direction: in MM_LOMETRIC, (254, 254) moves the
    // region by (96, -96) pixels.
    POINT a = dc->ToDevice(POINT{0, 0}), b = dc->ToDevice(POINT{x, y});
    dc->st.clip->Offset(b.x - a.x, b.y - a.y);
  }
  return EffectiveKind(dc);
}

int GetClipBox(HDC hdc, LPRECT rc) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || !rc) return ERROR;
  RECT b;
  int kind = SIMPLEREGION;
  // On success the clip is one rectangle or none, so kind can stay SIMPLEREGION; the empty case is
  // caught by the test below.
  if (!dc->ClipSurfaceRect(&b)) {
    const Region eff = dc->ClipSurface();
    b = eff.Bounds();
    kind = eff.Kind();
  }
  if (b.left >= b.right || b.top >= b.bottom) {
    *rc = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  // The box is in surface coordinates, while ToLogical takes device coordinates, so the origin
  // comes off first.
  b.left -= dc->origin.x;
  b.right -= dc->origin.x;
  b.top -= dc->origin.y;
  b.bottom -= dc->origin.y;
  POINT a = dc->ToLogical(POINT{b.left, b.top}), c = dc->ToLogical(POINT{b.right, b.bottom});
  if (dc->Mirrored()) {
    // Right edges are exclusive, and mirroring turns a right edge into a left one, so both edges
    // move by one pixel. If logical x is 99 - x, the box 10 to 20 maps 9 and 19 to 90 and 80, and
    // [80, 90) covers the same ten pixels.
    a = dc->ToLogical(POINT{b.left - 1, b.top});
    c = dc->ToLogical(POINT{b.right - 1, b.bottom});
  }
  *rc = RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
  return kind;
}

int GetClipRgn(HDC hdc, HRGN hrgn) {
  DcLock dc(hdc, DcLock::kState);
  auto r = FindAs<RegionObj>(hrgn);
  if (!dc || !r) return -1;
  // Here 0 means there is no clip region, and the caller's region keeps its old content; -1 is
  // kept for bad handles.
  if (!dc->st.clip) return 0;
  r->rgn = *dc->st.clip;
  return 1;
}

int GetMetaRgn(HDC hdc, HRGN hrgn) {
  DcLock dc(hdc, DcLock::kState);
  auto r = FindAs<RegionObj>(hrgn);
  if (!dc || !r) return 0;
  if (!dc->st.meta) return 0;
  r->rgn = *dc->st.meta;
  return 1;
}

int SetMetaRgn(HDC hdc) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return ERROR;
  if (dc->st.clip) {
    // The meta region can only shrink once it is set. Clearing the clip region afterwards keeps
    // the combined area the same, while later calls can replace the clip region without widening
    // past the meta region.
    dc->st.meta = dc->st.meta ? Region::Combine(*dc->st.meta, *dc->st.clip, RGN_AND) : *dc->st.clip;
    dc->st.clip.reset();
  }
  return EffectiveKind(dc);
}

int GetRandomRgn(HDC hdc, HRGN hrgn, INT which) {
  DcLock dc(hdc, DcLock::kState);
  auto r = FindAs<RegionObj>(hrgn);
  if (!dc || !r) return -1;
  switch (which) {
    case 1:
      if (!dc->st.clip) return 0;
      r->rgn = *dc->st.clip;
      return 1;
    case 2:
      if (!dc->st.meta) return 0;
      r->rgn = *dc->st.meta;
      return 1;
    case 3:
      if (!dc->st.clip && !dc->st.meta) return 0;
      // At least one of the two is set here, so the last choice never reads an empty meta region.
      r->rgn = dc->st.clip && dc->st.meta ? Region::Combine(*dc->st.clip, *dc->st.meta, RGN_AND)
                                          : (dc->st.clip ? *dc->st.clip : *dc->st.meta);
      return 1;
    case SYSRGN: {
      // The visible region in surface (screen) coordinates.
      Region v;
      if (dc->surf) v.SetRect(RECT{0, 0, dc->surf->width, dc->surf->height});
      if (dc->vis) {
        Region vis = *dc->vis;
        // The visible region is moved on a copy, so the DC's own one stays in device coordinates.
        vis.Offset(dc->origin.x, dc->origin.y);
        v = Region::Combine(v, vis, RGN_AND);
      }
      r->rgn = v;
      return 1;
    }
  }
  return -1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return -1;
  POINT d = dc->ToDevice(POINT{x, y});
  // ClipSurface works in surface coordinates, hence the origin added to the device point.
  return dc->ClipSurface().Contains(d.x + dc->origin.x, d.y + dc->origin.y);
}

BOOL RectVisible(HDC hdc, const RECT* rc) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || !rc) return FALSE;
  RECT d = dc->ToDeviceRect(*rc);
  d.left += dc->origin.x;
  d.right += dc->origin.x;
  d.top += dc->origin.y;
  d.bottom += dc->origin.y;
  return dc->ClipSurface().Intersects(d);
}
