// Mapping modes: window and viewport origins and extents.
#include <cstdlib>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"

using platform::DcLock;

namespace {

// Isotropic mode keeps one logical unit the same size on both axes: the
// larger viewport extent shrinks.
void FixIsotropic(platform::DcState& st) {
  // Both window extents are divisors below, so a zero one ends the work here.
  if (st.mapMode != MM_ISOTROPIC || !st.winExt.cx || !st.winExt.cy) return;
  // Compares the scales vp / win of the two axes by cross-multiplying, which needs no division and
  // loses no fraction; the products are 64-bit so that they fit.
  long long xn = (long long)std::abs(st.vpExt.cx) * std::abs(st.winExt.cy);
  long long yn = (long long)std::abs(st.vpExt.cy) * std::abs(st.winExt.cx);
  if (xn > yn) {
    // The x scale is the larger, so the width is cut to match the height and keeps its sign. With
    // a window of 100 x 100 and a viewport of 200 x -50, v is 50 and the viewport becomes 50 x
    // -50.
    int v = (int)((long long)std::abs(st.vpExt.cy) * std::abs(st.winExt.cx) / std::abs(st.winExt.cy));
    st.vpExt.cx = st.vpExt.cx < 0 ? -v : v;
  } else if (yn > xn) {
    int v = (int)((long long)std::abs(st.vpExt.cx) * std::abs(st.winExt.cy) / std::abs(st.winExt.cx));
    st.vpExt.cy = st.vpExt.cy < 0 ? -v : v;
  }
}

}  // namespace

int SetMapMode(HDC hdc, int mode) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->st.mapMode;
  auto& st = dc->st;
  st.mapMode = mode;
  // Physical modes: logical units in tenths or hundredths of a millimetre or
  // inch, or twips, on a 96 dpi device, y growing upwards.
  switch (mode) {
    case MM_TEXT:
      st.winExt = SIZE{1, 1};
      st.vpExt = SIZE{1, 1};
      break;
    case MM_LOMETRIC:  // 0.1 mm
      // 254 units of 0.1 mm are one inch, which is 96 pixels, so 127 units map to 48. The other
      // physical modes also put one inch of units over 96 pixels.
      st.winExt = SIZE{254, 254};
      st.vpExt = SIZE{96, -96};
      break;
    case MM_HIMETRIC:  // 0.01 mm
      st.winExt = SIZE{2540, 2540};
      st.vpExt = SIZE{96, -96};
      break;
    case MM_LOENGLISH:  // 0.01 inch
      st.winExt = SIZE{100, 100};
      st.vpExt = SIZE{96, -96};
      break;
    case MM_HIENGLISH:  // 0.001 inch
      st.winExt = SIZE{1000, 1000};
      st.vpExt = SIZE{96, -96};
      break;
    case MM_TWIPS:  // 1/1440 inch
      st.winExt = SIZE{1440, 1440};
      st.vpExt = SIZE{96, -96};
      break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      // Only MM_TEXT resets to one to one. Coming from a physical mode the extents stay as the
      // starting scale, for example 254 over 96 after MM_LOMETRIC.
      if (old == MM_TEXT) {
        st.winExt = SIZE{1, 1};
        st.vpExt = SIZE{1, 1};
      }
      // Does nothing for MM_ANISOTROPIC, since FixIsotropic checks the mode stored above.
      FixIsotropic(st);
      break;
  }
  return old;
}

int GetMapMode(HDC hdc) {
  DcLock dc(hdc, DcLock::kState);
  return dc ? dc->st.mapMode : 0;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return FALSE;
  if (old) *old = dc->st.vpOrg;
  // Origins, unlike extents, can be set in every mapping mode.
  dc->st.vpOrg = POINT{x, y};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || !pt) return FALSE;
  *pt = dc->st.vpOrg;
  return TRUE;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return FALSE;
  if (old) *old = dc->st.winOrg;
  dc->st.winOrg = POINT{x, y};
  return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT pt) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || !pt) return FALSE;
  *pt = dc->st.winOrg;
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return FALSE;
  if (old) *old = dc->st.vpOrg;
  dc->st.vpOrg.x += dx;
  dc->st.vpOrg.y += dy;
  return TRUE;
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return FALSE;
  if (old) *old = dc->st.winOrg;
  dc->st.winOrg.x += dx;
  dc->st.winOrg.y += dy;
  return TRUE;
}

// Extents change only in the two scalable modes; the call still succeeds.
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return FALSE;
  if (old) *old = dc->st.vpExt;
  // The old extent is already handed out by now, so a caller gets it even where the new one is
  // ignored. A zero extent fails only in the scalable modes, because this test comes first.
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  dc->st.vpExt = SIZE{x, y};
  FixIsotropic(dc->st);
  return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE sz) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || !sz) return FALSE;
  *sz = dc->st.vpExt;
  return TRUE;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return FALSE;
  if (old) *old = dc->st.winExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  dc->st.winExt = SIZE{x, y};
  // It is the viewport that shrinks to fit, so in isotropic mode the window extent should be set
  // first. Starting from 1 x 1 extents, window 4 x 1 and then viewport 200 x 50 keeps 200 x 50;
  // the other order cuts the viewport to 50 x 50 and then to 50 x 12.
  FixIsotropic(dc->st);
  return TRUE;
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE sz) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || !sz) return FALSE;
  *sz = dc->st.winExt;
  return TRUE;
}

BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || !xd || !yd) return FALSE;
  if (old) *old = dc->st.vpExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  // Multiplying before dividing keeps the fraction: 100 scaled by 3 / 2 gives 150, where 3 / 2
  // taken first would give 100.
  dc->st.vpExt.cx = dc->st.vpExt.cx * xn / xd;
  dc->st.vpExt.cy = dc->st.vpExt.cy * yn / yd;
  // A scale that truncates to zero is raised to 1, so that later scaling has something to multiply
  // and FixIsotropic does not stop at a zero window extent.
  if (!dc->st.vpExt.cx) dc->st.vpExt.cx = 1;
  if (!dc->st.vpExt.cy) dc->st.vpExt.cy = 1;
  FixIsotropic(dc->st);
  return TRUE;
}

BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || !xd || !yd) return FALSE;
  if (old) *old = dc->st.winExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  dc->st.winExt.cx = dc->st.winExt.cx * xn / xd;
  dc->st.winExt.cy = dc->st.winExt.cy * yn / yd;
  if (!dc->st.winExt.cx) dc->st.winExt.cx = 1;
  if (!dc->st.winExt.cy) dc->st.winExt.cy = 1;
  FixIsotropic(dc->st);
  return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT pts, int c) {
  DcLock dc(hdc, DcLock::kState);
  // A null array is accepted when there is nothing to convert; a count of zero or less succeeds
  // without touching pts.
  if (!dc || (!pts && c > 0)) return FALSE;
  for (int i = 0; i < c; ++i) pts[i] = dc->ToDevice(pts[i]);
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT pts, int c) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || (!pts && c > 0)) return FALSE;
  // Converts in place. Going through LPtoDP and back need not return the same point: in
  // MM_LOMETRIC 254 units share 96 pixels, so several logical points fall on one.
  for (int i = 0; i < c; ++i) pts[i] = dc->ToLogical(pts[i]);
  return TRUE;
}
