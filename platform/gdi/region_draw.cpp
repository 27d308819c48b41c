// Painting regions on a DC: regions are in logical units.
#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

using namespace platform;

namespace {

// A logical region in surface coordinates (translation and scaling of its rectangles).
Region ToSurface(DcObj& dc, const Region& r) {
  Region out;
  bool identity = dc.st.mapMode == MM_TEXT && !dc.Mirrored();
  if (identity) {
    out = r;
    POINT o = dc.ToDevice(POINT{0, 0});
    out.Offset(o.x + dc.origin.x, o.y + dc.origin.y);
    return out;
  }
  for (const RECT& rc : r.Rects()) {
    RECT d = dc.ToDeviceRect(rc);
    d.left += dc.origin.x;
    d.right += dc.origin.x;
    d.top += dc.origin.y;
    d.bottom += dc.origin.y;
    out = Region::Combine(out, Region(d), RGN_OR);
  }
  return out;
}

BOOL PaintWith(HDC hdc, HRGN hrgn, const BrushObj* brush, int rop2, bool useDcBrush) {
  DcLock dc(hdc);
  auto r = FindAs<RegionObj>(hrgn);
  if (!dc || !r || !dc->surf) return FALSE;
  Paint p = useDcBrush ? BrushPaint(*dc, dc->st.brush.get(), rop2) : BrushPaint(*dc, brush, rop2);
  RECT touched{0, 0, 0, 0};
  FillRegion(*dc->surf, ToSurface(*dc, r->rgn), dc->ClipSurface(), p, &touched);
  dc.Touch(touched);
  return TRUE;
}

}  // namespace

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  auto b = FindAs<BrushObj>(hbr);
  if (!b) return FALSE;
  return PaintWith(hdc, hrgn, b.get(), R2_COPYPEN, false);
}

BOOL PaintRgn(HDC hdc, HRGN hrgn) {
  int rop = GetROP2(hdc);
  return PaintWith(hdc, hrgn, nullptr, rop ? rop : R2_COPYPEN, true);
}

BOOL InvertRgn(HDC hdc, HRGN hrgn) {
  BrushObj black;
  black.style = BS_SOLID;
  return PaintWith(hdc, hrgn, &black, R2_NOT, false);
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h) {
  auto r = FindAs<RegionObj>(hrgn);
  auto b = FindAs<BrushObj>(hbr);
  if (!r || !b || w <= 0 || h <= 0) return FALSE;
  // The frame is the region minus the region shrunk by w and h: a pixel
  // stays inside when its neighbours w and h away are all inside.
  Region inner = r->rgn;
  for (int dx : {-w, w}) {
    Region s = r->rgn;
    s.Offset(dx, 0);
    inner = Region::Combine(inner, s, RGN_AND);
  }
  for (int dy : {-h, h}) {
    Region s = r->rgn;
    s.Offset(0, dy);
    inner = Region::Combine(inner, s, RGN_AND);
  }
  auto frame = std::make_shared<RegionObj>();
  frame->rgn = Region::Combine(r->rgn, inner, RGN_DIFF);
  HRGN tmp = reinterpret_cast<HRGN>(AddObject(frame));
  BOOL ok = PaintWith(hdc, tmp, b.get(), R2_COPYPEN, false);
  DeleteObject(tmp);
  return ok;
}
