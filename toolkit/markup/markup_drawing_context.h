// The drawing context every element draws and measures through: a small
// facade over one device context (markup_device_context.h) that keeps the
// current clip box and the current font and offers the drawing verbs. The
// printing context is the same facade saying that it prints, which makes
// layout bypass its caches.
//
// One lives for one pass, on the stack: a measure over a memory DC of its
// own, a render over the caller's DC. Over a DC it makes the GDI+ device
// context, unless a markup context is given whose GDI+ switch is off (then
// the GDI one); over a caller's GDI+ graphics object, the extended GDI+
// device context.
//
// A render may carry a deferred-window-position handle: window containers
// then add their windows' moves to it instead of moving them at once.
#pragma once

#include "platform/gdiplus/gdiplus_flat.h"
#include "toolkit/markup/markup_device_context.h"

class CKTMarkupContext;

class CKTMarkupDrawingContext {
 public:
  // Over the caller's DC (never deleted here); the attribute DC measures
  // text and is the DC itself when null.
  CKTMarkupDrawingContext(CKTMarkupContext* pContext, HDC hDC, HDC hAttributeDC = nullptr);
  // Over a new memory DC compatible with the screen, owned and deleted.
  explicit CKTMarkupDrawingContext(CKTMarkupContext* pContext);
  explicit CKTMarkupDrawingContext(HDC hDC);
  CKTMarkupDrawingContext();
  // Over the caller's GDI+ graphics object (never deleted here).
  explicit CKTMarkupDrawingContext(Gdiplus::GpGraphics* pGraphics);
  // Over a device context the caller made (taken over), for example one
  // that records what is drawn.
  explicit CKTMarkupDrawingContext(CKTMarkupDeviceContext* pDevice);
  CKTMarkupDrawingContext(const CKTMarkupDrawingContext&) = delete;
  CKTMarkupDrawingContext& operator=(const CKTMarkupDrawingContext&) = delete;

  // ---- Virtual operations, in this order.
  virtual ~CKTMarkupDrawingContext();
  virtual BOOL IsPrinting() const { return FALSE; }
  virtual void DrawString(const MARKUP_TEXT_RUN& run);

  // ---- Origin and clipping; each change refreshes the clip box.
  void OffsetViewportOrg(POINT pt);
  void IntersectClipRect(const RECT& rc);
  HRGN SaveClipRegion();
  // A null token does nothing.
  void RestoreClipRegion(HRGN hToken);
  // The cached clip box, in the current coordinates.
  const RECT& GetClipBox() const { return m_rcClip; }

  // ---- Drawing; a missing brush, stroke or thickness draws nothing.
  void FillRectangle(const RECT& rc, CKTMarkupBrush* pBrush, const MARKUP_CORNER_RADII* pRadii = nullptr);
  void FillSolidRect(const RECT& rc, COLORREF clr);
  void DrawFrame(const RECT& rc, CKTMarkupBrush* pBrush, const CKTMarkupThickness* pThickness,
                 const MARKUP_CORNER_RADII* pRadii = nullptr);
  void DrawRectangleFrame(const RECT& rc, CKTMarkupBrush* pBrush);
  void DrawEllipse(const RECT& rc, const MARKUP_STROKE_STYLE* pStroke, CKTMarkupBrush* pFill);
  void DrawLine(int x1, int y1, int x2, int y2, const MARKUP_STROKE_STYLE* pStroke);
  void Polyline(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke);
  void Polygon(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke, CKTMarkupBrush* pFill);
  void DrawPath(const CKTMarkupPathGeometry* pGeometry, const MARKUP_STROKE_STYLE* pStroke,
                CKTMarkupBrush* pFill);

  // ---- Text.
  // Nothing when the font is current; else selected and held.
  void SetFont(CKTMarkupFont* pFont);
  CKTMarkupFont* GetFont() const { return m_pFont; }
  SIZE MeasureString(LPCWSTR lpszText, int nLength);
  void SetTextColor(CKTMarkupBrush* pBrush);

  // ---- Plain GDI for elements that paint with it.
  HDC GetDC();
  void ReleaseDC(HDC hDC);
  // Drops the font and hands the output DC to the caller.
  HDC DetachDC();
  HDC GetAttributeDC() const { return m_hAttributeDC; }
  CKTMarkupDeviceContext* GetDeviceContext() const { return m_pDevice; }

  // ---- The deferred window positions of a render (none by default).
  HDWP GetDeferWindowPos() const { return m_hDeferWindowPos; }
  void SetDeferWindowPos(HDWP hDwp) { m_hDeferWindowPos = hDwp; }

 protected:
  // Selects the device context and reads the clip box.
  void Init(CKTMarkupContext* pContext, HDC hDC, HDC hAttributeDC, BOOL bOwnsDC);
  void RefreshClipBox();

 private:
  HDC m_hDC = nullptr;
  HDC m_hAttributeDC = nullptr;
  CKTMarkupFont* m_pFont = nullptr;  // referenced
  RECT m_rcClip = {0, 0, 0, 0};
  BOOL m_bOwnsDC = FALSE;
  CKTMarkupDeviceContext* m_pDevice = nullptr;
  HDWP m_hDeferWindowPos = nullptr;
};

// The drawing context of a print: layout measures again at every pass.
class CKTMarkupPrintingContext : public CKTMarkupDrawingContext {
 public:
  CKTMarkupPrintingContext(CKTMarkupContext* pContext, HDC hDC, HDC hAttributeDC);
  CKTMarkupPrintingContext(HDC hDC, HDC hAttributeDC);
  // Over a device context the caller made (taken over).
  explicit CKTMarkupPrintingContext(CKTMarkupDeviceContext* pDevice) : CKTMarkupDrawingContext(pDevice) {}
  BOOL IsPrinting() const override { return TRUE; }
};
