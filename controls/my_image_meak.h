// Bitmap effects worked pixel by pixel on device contexts: colour and image
// blends, colour-keyed copies, shaping a window to a bitmap, and the outline
// of a rounded rectangle for smooth drawing. Kept for dialogs that want them;
// none uses them yet.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/gdiplus/gdiplus.h"

class MyImageMeak {
 public:
  // Blends `color` at `percent` (0..100) onto `rect` of pDC wherever the
  // mask (read from pMaskDC at the same offsets from its origin) is not
  // `key`.
  static void BlendColorMasked(CDC* pDC, const CRect& rect, COLORREF color, int percent, CDC* pMaskDC,
                               COLORREF key);
  // Blends the source image (from its origin) onto `rect` at `percent`;
  // with a key, source pixels of that colour are left out.
  static void BlendImage(CDC* pDC, const CRect& rect, CDC* pSrcDC, int percent);
  static void BlendImageKeyed(CDC* pDC, const CRect& rect, CDC* pSrcDC, int percent, COLORREF key);
  // Copies the source image onto `rect`, leaving out pixels of colour `key`.
  static void CopyImageKeyed(CDC* pDC, const CRect& rect, CDC* pSrcDC, COLORREF key);
  // The screen's rectangle from the device's capabilities.
  static CRect GetScreenRect(CDC* pDC);
  // Resizes the window to the bitmap, makes it layered with the bitmap's
  // top-left pixel as its transparent colour, and copies the bitmap onto
  // it. FALSE when the bitmap cannot be read or layering is not available.
  static BOOL ShapeWindowToBitmap(CWnd* pWnd, CBitmap* pBitmap);
  // A closed rounded rectangle between two opposite corners (in either
  // order) whose corners are quarter ellipses `percent` (0..100) of the
  // width across and of the height high; 0 gives square corners. The caller
  // deletes the path.
  static Gdiplus::GraphicsPath* MakeRoundRect(const Gdiplus::Point& corner1, const Gdiplus::Point& corner2,
                                              int percent);
};
