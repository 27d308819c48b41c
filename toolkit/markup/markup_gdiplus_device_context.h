// The GDI+ device contexts.
//
// CKTMarkupGdiPlusDeviceContext keeps the GDI output and attribute DCs and
// their text, fonts and clipping, but draws shapes, paths, gradients and
// translucent fills with GDI+ on a graphics object made from the output DC
// for each primitive. Opaque solid fills and frames stay with GDI. When no
// graphics object can be made (GDI+ not started, creation failed) or the
// GDI+ module lacks a function the primitive needs, the primitive is drawn
// by GDI.
//
// CKTMarkupGdiPlusExtendedDeviceContext draws everything, text and clipping
// included, on a graphics object its creator supplies and keeps owning. It
// has no DCs; its font, text brush and string format live until replaced or
// until the context goes.
//
// Colours reach GDI+ as ARGB: alpha stays on top, red and blue swap places.
#pragma once

#include "toolkit/markup/markup_device_context.h"
#include "toolkit/markup/markup_gdiplus_api.h"

class CKTMarkupGdiPlusDeviceContext : public CKTMarkupDeviceContext {
 public:
  CKTMarkupGdiPlusDeviceContext(HDC hOutputDC, HDC hAttributeDC);

  void DrawEllipse(const RECT& rc, const MARKUP_STROKE_STYLE* pStroke, CKTMarkupBrush* pFill) override;
  void DrawFrame(const RECT& rc, CKTMarkupBrush* pBrush, const CKTMarkupThickness* pThickness) override;
  void FillRectangle(const RECT& rc, CKTMarkupBrush* pBrush) override;
  void DrawLine(int x1, int y1, int x2, int y2, const MARKUP_STROKE_STYLE* pStroke) override;
  void Polyline(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke) override;
  void Polygon(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke, CKTMarkupBrush* pFill) override;
  void DrawPath(const CKTMarkupPathGeometry* pGeometry, const MARKUP_STROKE_STYLE* pStroke,
                CKTMarkupBrush* pFill) override;

  // A graphics object for one primitive (page unit pixels, high-quality
  // smoothing, half-pixel offset), or null; ReleaseGraphics deletes it.
  virtual Gdiplus::GpGraphics* GetGraphics();
  virtual void ReleaseGraphics(Gdiplus::GpGraphics* pGraphics);

  // A markup colour word (alpha on top, COLORREF below) as ARGB.
  static Gdiplus::ARGB ToArgb(DWORD clr);

 protected:
  CKTMarkupGdiPlusApi& Api() const { return CKTMarkupGdiPlusApi::Instance(); }
  // A GDI+ brush for a markup brush over the bounds, or null (no fill).
  Gdiplus::GpBrush* CreateBrush(CKTMarkupBrush* pBrush, const RECT& rcBounds);
  // A GDI+ pen for the stroke over the bounds, or null (no stroke).
  Gdiplus::GpPen* CreatePen(const MARKUP_STROKE_STYLE* pStroke, const RECT& rcBounds);
  void DeleteBrush(Gdiplus::GpBrush* pBrush);
  void DeletePen(Gdiplus::GpPen* pPen);

 private:
  // The graphics object when GDI+ can draw the primitive, null for GDI.
  Gdiplus::GpGraphics* BeginPrimitive(std::initializer_list<void*> entries);
  BOOL DrawsOpaqueWithGdi(CKTMarkupBrush* pBrush) const;
};

class CKTMarkupGdiPlusExtendedDeviceContext : public CKTMarkupGdiPlusDeviceContext {
 public:
  // The graphics object stays the caller's.
  explicit CKTMarkupGdiPlusExtendedDeviceContext(Gdiplus::GpGraphics* pGraphics);
  ~CKTMarkupGdiPlusExtendedDeviceContext() override;

  void OffsetViewportOrg(POINT pt) override;
  void DrawString(const MARKUP_TEXT_RUN& run) override;
  // The measured box, each side rounded up.
  SIZE MeasureString(LPCWSTR lpszText, int nLength) override;
  void SetTextColor(CKTMarkupBrush* pBrush) override;
  void SetTextFont(CKTMarkupFont* pFont) override;
  void IntersectClipRect(const RECT& rc) override;
  void GetClipBox(RECT* pRect) override;
  // A GDI+ region holding the clip (the token is that region).
  HRGN SaveClipRegion() override;
  void RestoreClipRegion(HRGN hRgn) override;
  HDC GetDC() override;
  void ReleaseDC(HDC hDC) override;
  Gdiplus::GpGraphics* GetGraphics() override { return m_pGraphics; }
  void ReleaseGraphics(Gdiplus::GpGraphics* /*pGraphics*/) override {}

 private:
  Gdiplus::GpGraphics* m_pGraphics;                // the creator's
  Gdiplus::GpFont* m_pFont = nullptr;              // owned
  Gdiplus::GpBrush* m_pTextBrush = nullptr;        // owned
  Gdiplus::GpStringFormat* m_pFormat = nullptr;    // owned
};
