// The device context: the one object that turns markup primitives into
// calls of the platform's drawing interface, owned by a drawing context
// (markup_drawing_context.h). This is the GDI one, over an output DC and an
// attribute DC (equal except in print preview): it fills (solid colours
// opaquely, linear gradients in software), frames, draws ellipses, lines,
// polygons, paths and rounded outlines, measures and draws text, selects
// fonts and text colours, moves the viewport origin and keeps the clip
// region. The GDI+ device contexts derive from it
// (markup_gdiplus_device_context.h).
#pragma once

#include "platform/afx/afx_win.h"

class CKTMarkupBrush;
class CKTMarkupDoubleCollection;
class CKTMarkupFont;
class CKTMarkupLinearGradientBrush;
class CKTMarkupPathGeometry;
class CKTMarkupThickness;

// Line caps and joins of a stroke.
enum KTMarkupLineCap { kCapFlat = 0, kCapSquare = 1, kCapRound = 2, kCapTriangle = 3 };
enum KTMarkupLineJoin { kJoinMiter = 0, kJoinBevel = 1, kJoinRound = 2 };

// How a line or outline is stroked; filled in by the caller for one call,
// nothing in it owned.
struct MARKUP_STROKE_STYLE {
  int nThickness;                          // pixels; no stroke when 0 or less
  CKTMarkupBrush* pBrush;                  // no stroke when null
  CKTMarkupDoubleCollection* pDashArray;   // dash and gap lengths in thicknesses, or null
  int nStartCap;                           // KTMarkupLineCap
  int nEndCap;
  int nLineJoin;                           // KTMarkupLineJoin
};

// The two radii of each corner, in pixels, clockwise from the top-left
// corner's vertical one.
struct MARKUP_CORNER_RADII {
  double dTopLeftVertical;
  double dTopLeftHorizontal;
  double dTopRightHorizontal;
  double dTopRightVertical;
  double dBottomRightVertical;
  double dBottomRightHorizontal;
  double dBottomLeftHorizontal;
  double dBottomLeftVertical;
};

// One text call: UTF-16 characters (not necessarily terminated) and the
// rectangle they go into.
struct MARKUP_TEXT_RUN {
  LPCWSTR lpszText;
  int nLength;
  RECT rc;
};

class CKTMarkupDeviceContext {
 public:
  // The extents are read from the output DC; without one, or with a window
  // extent of 0, all are 1.
  CKTMarkupDeviceContext(HDC hOutputDC, HDC hAttributeDC);
  CKTMarkupDeviceContext(const CKTMarkupDeviceContext&) = delete;
  CKTMarkupDeviceContext& operator=(const CKTMarkupDeviceContext&) = delete;

  // ---- Virtual operations, in this order. Rectangles are in logical
  // pixels of the output DC.
  virtual ~CKTMarkupDeviceContext();
  // Moves the viewport origin by the point in device units.
  virtual void OffsetViewportOrg(POINT pt);
  virtual void DrawEllipse(const RECT& rc, const MARKUP_STROKE_STYLE* pStroke, CKTMarkupBrush* pFill);
  virtual void DrawFrame(const RECT& rc, CKTMarkupBrush* pBrush, const CKTMarkupThickness* pThickness);
  virtual void FillRectangle(const RECT& rc, CKTMarkupBrush* pBrush);
  virtual void DrawLine(int x1, int y1, int x2, int y2, const MARKUP_STROKE_STYLE* pStroke);
  virtual void Polyline(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke);
  virtual void Polygon(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke,
                       CKTMarkupBrush* pFill);
  virtual void DrawPath(const CKTMarkupPathGeometry* pGeometry, const MARKUP_STROKE_STYLE* pStroke,
                        CKTMarkupBrush* pFill);
  virtual void FillRoundRectangle(const RECT& rc, CKTMarkupBrush* pBrush, const MARKUP_CORNER_RADII* pRadii);
  virtual void DrawRoundFrame(const RECT& rc, CKTMarkupBrush* pBrush, const CKTMarkupThickness* pThickness,
                              const MARKUP_CORNER_RADII* pRadii);
  virtual void DrawString(const MARKUP_TEXT_RUN& run);
  // The extent of the characters on the attribute DC.
  virtual SIZE MeasureString(LPCWSTR lpszText, int nLength);
  // The brush's colour, black for null.
  virtual void SetTextColor(CKTMarkupBrush* pBrush);
  // A font is selected (the DC's previous font remembered the first time);
  // null selects the remembered font back.
  virtual void SetTextFont(CKTMarkupFont* pFont);
  virtual void IntersectClipRect(const RECT& rc);
  virtual void GetClipBox(RECT* pRect);
  // A copy of the clip region, or kNoClipRegion when the DC has none.
  virtual HRGN SaveClipRegion();
  // Null: nothing; kNoClipRegion: no clipping; a region: selected and
  // deleted.
  virtual void RestoreClipRegion(HRGN hRgn);
  virtual HDC GetDC();
  virtual void ReleaseDC(HDC hDC);

  // What SaveClipRegion answers for a DC without a clip region.
  static inline const HRGN kNoClipRegion = (HRGN)(INT_PTR)-1;

  HDC GetOutputDC() const { return m_hOutputDC; }
  HDC GetAttributeDC() const { return m_hAttributeDC; }

  // The rounded outline of a rectangle (in floating point) with the radii:
  // one closed figure of four lines and four corner curves, starting on
  // the left side below the top-left corner. One reference, the caller's.
  static CKTMarkupPathGeometry* CreateRoundOutline(double left, double top, double right, double bottom,
                                                   const MARKUP_CORNER_RADII& radii);

 protected:
  // ETO_OPAQUE over the rectangle in the colour's low 24 bits.
  void FillSolid(const RECT& rc, COLORREF clr);
  // The software gradient over the visible part of the rectangle.
  void FillGradient(const RECT& rc, const CKTMarkupLinearGradientBrush* pBrush);
  // DrawString on an output DC apart from the attribute DC: the text keeps
  // the width it was measured with.
  void DrawPreviewString(const MARKUP_TEXT_RUN& run);

  HDC m_hOutputDC;
  HDC m_hAttributeDC;
  SIZE m_szWindowExt;
  SIZE m_szViewportExt;
  HGDIOBJ m_hSavedFont = nullptr;
};
