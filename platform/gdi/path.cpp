// Paths: the figures recorded between BeginPath and EndPath (device
// coordinates, curves already flattened), and what can be done with them:
// stroking, filling, widening, clipping and conversion to a region.
#include <algorithm>

#include "platform/gdi/draw.h"
#include "platform/gdi/gdi.h"

#ifndef ERROR_CAN_NOT_COMPLETE
// Records, closes and uses up a DC's path. BeginPath empties it and opens recording, the drawing
// calls append points, and EndPath marks it closed, which Ready demands before the path can be
// used. Figures splits the stored points into separate outlines for stroking and widening, and
// PathRegion turns them into an area for filling, clipping and conversion. Filling, stroking,
// PathToRegion and SelectClipPath discard the path once they have used it, while FlattenPath,
// WidenPath and GetPath leave one in place.
#define ERROR_CAN_NOT_COMPLETE 1003L
#endif

using namespace platform;

namespace {

// The figures of a path; a figure closes when its last point says so.
struct Figure {
  std::vector<POINT> pts;
  bool closed = false;
};

// Types of move, line, line with close, move, line give two figures: a closed one of three points
// and an open one of two.
std::vector<Figure> Figures(const PathData& p) {
  std::vector<Figure> out;
  for (size_t i = 0; i < p.pts.size(); ++i) {
    BYTE t = p.types[i];
    // The close flag is masked off so that a move carrying it still starts a figure. The empty
    // test makes sure out.back() exists even if the path starts with a line.
    if ((t & ~PT_CLOSEFIGURE) == PT_MOVETO || out.empty()) out.emplace_back();
    out.back().pts.push_back(p.pts[i]);
    if (t & PT_CLOSEFIGURE) out.back().closed = true;
  }
  return out;
}

Region PathRegion(const DcObj& dc) {
  std::vector<std::vector<POINT>> polys;
  for (auto& f : Figures(dc.path))
    if (f.pts.size() > 2) polys.push_back(f.pts);
  // All figures go into one call so that the fill mode can weigh them together: with ALTERNATE, a
  // square inside another leaves a hole.
  return PolygonRegion(polys, dc.st.polyFill);
}

void Discard(DcObj& dc) {
  dc.path = PathData{};
  dc.pathOpen = dc.pathClosed = false;
}

// An open path fails as well, since only EndPath sets pathClosed. Callers may use dc freely once
// this returns true.
bool Ready(DcLock& dc) {
  if (!dc) return false;
  if (!dc->pathClosed) {
    SetLastError(ERROR_CAN_NOT_COMPLETE);
    return false;
  }
  return true;
}

void Fill(DcLock& dc) {
  if (!dc->surf) return;
  Region r = PathRegion(*dc);
  // The region is in device coordinates, while the surface and its clip include the DC's origin.
  r.Offset(dc->origin.x, dc->origin.y);
  RECT touched{0, 0, 0, 0};
  FillRegion(*dc->surf, r, dc->ClipSurface(), DcBrushPaint(*dc), &touched);
  dc.Touch(touched);
}

void Stroke(DcLock& dc) {
  if (!dc->surf) return;
  PenInfo pen = CurrentPen(*dc);
  Region clip = dc->ClipSurface();
  for (auto& f : Figures(dc->path)) {
    std::vector<POINT> pts = f.pts;
    for (auto& p : pts) {
      p.x += dc->origin.x;
      p.y += dc->origin.y;
    }
    // A move with no line after it leaves nothing to stroke.
    if (pts.size() == 1) continue;
    StrokePolyline(dc, pen, pts, f.closed, clip);
    // A thin open figure includes its last point.
    if (!f.closed && !pen.wide) StrokePolyline(dc, pen, {pts.back()}, false, clip);
  }
}

}  // namespace

BOOL BeginPath(HDC hdc) {
  DcLock dc(hdc);
  if (!dc) return FALSE;
  Discard(*dc);
  dc->pathOpen = true;
  return TRUE;
}

BOOL EndPath(HDC hdc) {
  DcLock dc(hdc);
  if (!dc) return FALSE;
  if (!dc->pathOpen) {
    SetLastError(ERROR_CAN_NOT_COMPLETE);
    return FALSE;
  }
  dc->pathOpen = false;
  dc->pathClosed = true;
  return TRUE;
}

BOOL AbortPath(HDC hdc) {
  DcLock dc(hdc);
  if (!dc) return FALSE;
  Discard(*dc);
  return TRUE;
}

BOOL CloseFigure(HDC hdc) {
  DcLock dc(hdc);
  if (!dc) return FALSE;
  if (!dc->pathOpen) {
    SetLastError(ERROR_CAN_NOT_COMPLETE);
    return FALSE;
  }
  // Only flags the last point; on an empty path the call succeeds without effect.
  if (!dc->path.types.empty()) dc->path.types.back() |= PT_CLOSEFIGURE;
  return TRUE;
}

BOOL FillPath(HDC hdc) {
  DcLock dc(hdc);
  if (!Ready(dc)) return FALSE;
  Fill(dc);
  Discard(*dc);
  return TRUE;
}

BOOL StrokePath(HDC hdc) {
  DcLock dc(hdc);
  if (!Ready(dc)) return FALSE;
  Stroke(dc);
  Discard(*dc);
  return TRUE;
}

BOOL StrokeAndFillPath(HDC hdc) {
  DcLock dc(hdc);
  if (!Ready(dc)) return FALSE;
  // Filling first keeps the inner half of a wide outline from being painted over. Both steps read
  // the path, so it is discarded last.
  Fill(dc);
  Stroke(dc);
  Discard(*dc);
  return TRUE;
}

BOOL FlattenPath(HDC hdc) {
  // Curves enter the path already flattened.
  DcLock dc(hdc);
  return Ready(dc) ? TRUE : FALSE;
}

BOOL WidenPath(HDC hdc) {
  DcLock dc(hdc);
  if (!Ready(dc)) return FALSE;
  // Replaces the path with the outline of what the pen would cover. It stays closed, so FillPath
  // or PathToRegion can follow directly.
  PenInfo pen = CurrentPen(*dc);
  if (pen.none) {
    SetLastError(ERROR_CAN_NOT_COMPLETE);
    return FALSE;
  }
  if (!pen.wide) pen.width = std::max(1, pen.width);
  pen.wide = true;
  Region area;
  for (auto& f : Figures(dc->path))
    area = Region::Combine(area, WidePolylineRegion(pen, f.pts, f.closed), RGN_OR);
  // The widened area as closed rectangles: they never overlap, so either
  // fill mode gives the same area back.
  PathData out;
  for (const RECT& r : area.Rects()) {
    // Corners go round in order: {2, 3, 6, 5} gives (2, 3), (6, 3), (6, 5), (2, 5), and the close
    // flag supplies the fourth side.
    POINT q[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    for (int i = 0; i < 4; ++i) {
      out.pts.push_back(q[i]);
      out.types.push_back(i == 0 ? PT_MOVETO : PT_LINETO);
    }
    out.types.back() |= PT_CLOSEFIGURE;
  }
  dc->path = std::move(out);
  return TRUE;
}

HRGN PathToRegion(HDC hdc) {
  DcLock dc(hdc);
  if (!Ready(dc)) return nullptr;
  Region r = PathRegion(*dc);
  Discard(*dc);
  auto obj = std::make_shared<RegionObj>();
  obj->rgn = std::move(r);
  return reinterpret_cast<HRGN>(AddObject(obj));
}

int SelectClipPath(HDC hdc, int mode) {
  DcLock dc(hdc);
  if (!Ready(dc)) return FALSE;
  // Checked before Discard, so a bad mode leaves the path usable.
  if (mode < RGN_AND || mode > RGN_COPY) return FALSE;
  Region r = PathRegion(*dc);
  Discard(*dc);
  if (mode == RGN_COPY) {
    dc->st.clip = r;
    return TRUE;
  }
  if (!dc->st.clip) {
    // No clip region means everything.
    if (mode == RGN_OR) return TRUE;
    // This large rectangle stands in for an unlimited clip, so RGN_AND yields the path's area and
    // RGN_DIFF everything around it.
    Region all(RECT{-0x4000000, -0x4000000, 0x4000000, 0x4000000});
    dc->st.clip = Region::Combine(all, r, mode);
    return TRUE;
  }
  dc->st.clip = Region::Combine(*dc->st.clip, r, mode);
  return TRUE;
}

int GetPath(HDC hdc, LPPOINT pts, LPBYTE types, int c) {
  DcLock dc(hdc);
  if (!Ready(dc)) return -1;
  int n = (int)dc->path.pts.size();
  // A count of zero asks for the size, so callers can allocate arrays before fetching the points.
  if (c == 0) return n;
  // Arrays too small for the whole path are refused, and nothing is written to them.
  if (c < n || !pts || !types) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  for (int i = 0; i < n; ++i) {
    pts[i] = dc->ToLogical(dc->path.pts[(size_t)i]);
    types[i] = dc->path.types[(size_t)i];
  }
  return n;
}
