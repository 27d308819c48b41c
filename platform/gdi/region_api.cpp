// Region objects: creation, combination and queries.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

using platform::FindAs;
using platform::Region;
using platform::RegionObj;

namespace {

// Wraps Region values in handle-addressed objects and works on them through those handles. The
// create calls build a Region and pass it to NewRegion, which registers it in the object table;
// the others look the handle up with FindAs and return a failure value when it finds nothing.
// Calls that change a region report its new kind, except SetRectRgn, which returns TRUE.
// GetRegionData and ExtCreateRegion carry a region out to a flat rectangle list and back.
HRGN NewRegion(Region r) {
  auto o = std::make_shared<RegionObj>();
  o->rgn = std::move(r);
  return reinterpret_cast<HRGN>(platform::AddObject(o));
}

}  // namespace

HRGN CreateRectRgn(int l, int t, int r, int b) { return NewRegion(Region(RECT{l, t, r, b})); }

HRGN CreateRectRgnIndirect(const RECT* rc) {
  if (!rc) return nullptr;
  return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN CreateEllipticRgn(int l, int t, int r, int b) { return NewRegion(platform::EllipseRegion(l, t, r, b)); }

HRGN CreateEllipticRgnIndirect(const RECT* rc) {
  if (!rc) return nullptr;
  return CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
  return NewRegion(platform::RoundRectRegion(l, t, r, b, w, h));
}

// The single point list is handed on as a one-element polygon set, the form PolygonRegion takes
// for both polygon calls.
HRGN CreatePolygonRgn(const POINT* pts, int c, int mode) {
  if (!pts || c < 0) return nullptr;
  std::vector<std::vector<POINT>> polys(1, std::vector<POINT>(pts, pts + c));
  return NewRegion(platform::PolygonRegion(polys, mode));
}

HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int n, int mode) {
  if (!pts || !counts || n < 0) return nullptr;
  std::vector<std::vector<POINT>> polys;
  for (int i = 0; i < n; ++i) {
    if (counts[i] < 0) return nullptr;
    polys.emplace_back(pts, pts + counts[i]);
    // The polygons lie end to end in one array, so with counts of 3 and 4 the second one starts at
    // point 3.
    pts += counts[i];
  }
  return NewRegion(platform::PolygonRegion(polys, mode));
}

// The destination must already exist, and its old area is replaced. The result is built as a
// separate value before it is assigned, so dst may be the same handle as a or b.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  auto d = FindAs<RegionObj>(dst), ra = FindAs<RegionObj>(a);
  if (!d || !ra || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // A copy never looks at b, so b may be null here; the other modes need it.
  if (mode == RGN_COPY) {
    Region copy = ra->rgn;
    d->rgn = std::move(copy);
    return d->rgn.Kind();
  }
  auto rb = FindAs<RegionObj>(b);
  if (!rb) return ERROR;
  d->rgn = Region::Combine(ra->rgn, rb->rgn, mode);
  return d->rgn.Kind();
}

int OffsetRgn(HRGN h, int x, int y) {
  auto r = FindAs<RegionObj>(h);
  if (!r) return ERROR;
  r->rgn.Offset(x, y);
  return r->rgn.Kind();
}

BOOL PtInRegion(HRGN h, int x, int y) {
  auto r = FindAs<RegionObj>(h);
  return r && r->rgn.Contains(x, y);
}

BOOL RectInRegion(HRGN h, const RECT* rc) {
  auto r = FindAs<RegionObj>(h);
  if (!r || !rc) return FALSE;
  // Reversed edges are put in order first: left 10, right 2 is tested as 2 to 10.
  RECT n{std::min(rc->left, rc->right), std::min(rc->top, rc->bottom), std::max(rc->left, rc->right),
         std::max(rc->top, rc->bottom)};
  return r->rgn.Intersects(n);
}

int GetRgnBox(HRGN h, LPRECT rc) {
  auto r = FindAs<RegionObj>(h);
  if (!r || !rc) return ERROR;
  *rc = r->rgn.Bounds();
  return r->rgn.Kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto ra = FindAs<RegionObj>(a), rb = FindAs<RegionObj>(b);
  if (!ra || !rb) return ERROR;
  return ra->rgn == rb->rgn;
}

BOOL SetRectRgn(HRGN h, int l, int t, int r, int b) {
  auto o = FindAs<RegionObj>(h);
  if (!o) return FALSE;
  o->rgn.SetRect(RECT{l, t, r, b});
  return TRUE;
}

DWORD GetRegionData(HRGN h, DWORD count, LPRGNDATA data) {
  auto r = FindAs<RegionObj>(h);
  if (!r) return 0;
  auto rects = r->rgn.Rects();
  DWORD need = (DWORD)(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  // A null buffer asks for the size only. Three rectangles need 32 + 3 * 16 = 80 bytes. A buffer
  // that is too small gets 0 back and is left unwritten.
  if (!data) return need;
  if (count < need) return 0;
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = (DWORD)rects.size();
  data->rdh.nRgnSize = (DWORD)(rects.size() * sizeof(RECT));
  data->rdh.rcBound = r->rgn.Bounds();
  if (!rects.empty()) memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
  return need;
}

HRGN ExtCreateRegion(const XFORM* xf, DWORD count, const RGNDATA* data) {
  if (!data || count < sizeof(RGNDATAHEADER) || data->rdh.iType != RDH_RECTANGLES) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD n = data->rdh.nCount;
  // A count larger than the buffer is cut to the whole rectangles that fit: 80 bytes with a
  // 32-byte header hold (80 - 32) / 16 = 3.
  if ((count - data->rdh.dwSize) / sizeof(RECT) < n && count >= data->rdh.dwSize) n = (DWORD)((count - data->rdh.dwSize) / sizeof(RECT));
  const char* p = reinterpret_cast<const char*>(data) + data->rdh.dwSize;
  std::vector<std::array<int, 3>> spans;
  Region out;
  for (DWORD i = 0; i < n; ++i) {
    RECT rc;
    memcpy(&rc, p + i * sizeof(RECT), sizeof rc);
    if (xf) {
      // Scale and translation only; rotation is not used by callers.
      auto tx = [&](double x, double y) { return xf->eM11 * x + xf->eM21 * y + xf->eDx; };
      auto ty = [&](double x, double y) { return xf->eM12 * x + xf->eM22 * y + xf->eDy; };
      // Only the top-left and bottom-right corners are mapped, and the casts drop fractions
      // towards zero.
      RECT t{(LONG)tx(rc.left, rc.top), (LONG)ty(rc.left, rc.top), (LONG)tx(rc.right, rc.bottom),
             (LONG)ty(rc.right, rc.bottom)};
      rc = t;
    }
    // Input rectangles may overlap or come in any order, since the union rebuilds the bands each
    // time. With no rectangles the result is an empty region, not a null handle.
    out = Region::Combine(out, Region(rc), RGN_OR);
  }
  return NewRegion(std::move(out));
}
