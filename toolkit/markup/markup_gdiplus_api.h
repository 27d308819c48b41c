// The process-wide loader of GDI+: the module "GdiPlus.dll" is loaded at
// run time, never linked, and its flat functions are looked up by name the
// first time each is called and kept while the module stays loaded. Every
// markup context holds one use from its construction to its destruction,
// so GDI+ runs while at least one context exists.
//
// A missing module, a failed start, or a module without its start or
// shutdown function leave GDI+ unavailable (no token): the GDI+ device
// context then draws everything with GDI. A missing drawing function makes
// only the primitive that needs it fall back to GDI. A failed start is not
// retried while the use count stays above zero.
//
// Not locked: contexts are made and destroyed on the user-interface thread.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/gdiplus/gdiplus_flat.h"

// The entry points in table order; the enumerator names the slot.
#define KT_GDIPLUS_ENTRIES(X)                                                                                   \
  X(GdiplusStartup) X(GdiplusShutdown) X(GdipSetPixelOffsetMode) X(GdipSetPageUnit) X(GdipSetSmoothingMode)      \
  X(GdipSetLinePresetBlend) X(GdipCreateFromHDC2) X(GdipCreateFromHDC) X(GdipCreatePath2) X(GdipCreateSolidFill) \
  X(GdipCreateLineBrush) X(GdipCreatePen1) X(GdipCreatePen2) X(GdipDeleteGraphics) X(GdipDeleteBrush)             \
  X(GdipDeletePen) X(GdipDeletePath) X(GdipDrawEllipse) X(GdipDrawLinesI) X(GdipDrawPolygonI) X(GdipDrawPath)    \
  X(GdipDrawLineI) X(GdipFillEllipse) X(GdipFillPolygonI) X(GdipFillRectangleI) X(GdipFillPath)                  \
  X(GdipGetClipBoundsI) X(GdipCreateFontFromLogfontA) X(GdipDeleteFont) X(GdipMeasureString)                     \
  X(GdipTranslateWorldTransform) X(GdipDeleteStringFormat) X(GdipGetDC) X(GdipReleaseDC) X(GdipDrawString)       \
  X(GdipStringFormatGetGenericTypographic) X(GdipCloneStringFormat) X(GdipSetStringFormatFlags)                  \
  X(GdipSetPenDashArray) X(GdipSetPenLineJoin) X(GdipSetPenStartCap) X(GdipSetPenEndCap) X(GdipCreateRegion)     \
  X(GdipGetClip) X(GdipSetClipRegion) X(GdipDeleteRegion) X(GdipSetClipRectI)

class CKTMarkupGdiPlusApi {
 public:
  enum Entry {
#define KT_GDIPLUS_ENUM(name) entry##name,
    KT_GDIPLUS_ENTRIES(KT_GDIPLUS_ENUM)
#undef KT_GDIPLUS_ENUM
        entryCount
  };

  static CKTMarkupGdiPlusApi& Instance();

  // Acquire: one more use; the first loads and starts GDI+ and answers the
  // start's status. Release: one use less; the last shuts GDI+ down and
  // unloads the module.
  Gdiplus::Status Startup(BOOL bAcquire);

  BOOL IsStarted() const { return m_token != 0; }
  int GetUseCount() const { return m_nUses; }

  // Each entry point, looked up on first use; null when the module does
  // not export it (or is not loaded).
#define KT_GDIPLUS_GETTER(name) \
  decltype(&Gdiplus::name) name() { return reinterpret_cast<decltype(&Gdiplus::name)>(Lookup(entry##name)); }
  KT_GDIPLUS_ENTRIES(KT_GDIPLUS_GETTER)
#undef KT_GDIPLUS_GETTER

 private:
  CKTMarkupGdiPlusApi() = default;
  void* Lookup(Entry entry);
  void ClearEntries();

  HMODULE m_hModule = nullptr;
  ULONG_PTR m_token = 0;
  int m_nUses = 0;
  void* m_entries[entryCount] = {};
  bool m_looked[entryCount] = {};  // looked up, found or not
};
