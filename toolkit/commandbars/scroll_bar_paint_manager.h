// The paint manager's sub-painters: scroll bars (classic, flat and visual
// styles), the zoom-slider form of a scroll bar, progress bars, and the
// gallery painter, whose scroll bars are drawn as its base draws them. The
// paint manager makes one gallery, one slider and one progress painter,
// refreshes them with its own metrics and deletes them with itself.
//
// scroll_bar_paint_manager.cpp draws scroll bars and arrow glyphs,
// slider_paint_manager.cpp the slider, progress_paint_manager.cpp progress
// bars, gallery_paint_manager.cpp the gallery painter's metrics, label
// rows, gallery background and scroll buttons.
#pragma once

#include "platform/afx/afx_dc.h"
#include "toolkit/commandbars/progress_base.h"
#include "toolkit/commandbars/scroll_base.h"
#include "toolkit/foundation/theme_wrapper.h"

class CKTPaintManager;
class CKTControlGallery;
class CKTControlGalleryItem;

class CKTScrollBarPaintManager {
 public:
  explicit CKTScrollBarPaintManager(CKTPaintManager* pOwner);
  virtual ~CKTScrollBarPaintManager();
  CKTScrollBarPaintManager(const CKTScrollBarPaintManager&) = delete;
  CKTScrollBarPaintManager& operator=(const CKTScrollBarPaintManager&) = delete;

  virtual void DrawScrollBar(CDC* pDC, CKTScrollBase* pScrollBar);
  virtual void RefreshMetrics();
  // A Marlett arrow; nothing when the smaller side is below 6.
  void DrawArrowGlyph(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, BOOL bHorizontal, BOOL bBackward,
                      BOOL bEnabled);

  int m_cxHScroll;       // horizontal arrow width
  int m_cyHScroll;       // horizontal bar height
  int m_cyVScroll;       // vertical arrow height
  int m_cxVScroll;       // vertical bar width
  int m_nThumbLength;    // fixed thumb length, 0 proportional
  CKTWinThemeWrapper m_themeScrollBar;
  CKTPaintManager* m_pOwner;  // not owned

 protected:
  // The pressed and hot part codes from the tracking record.
  static void GetPressedAndHot(const CKTScrollBase* pScrollBar, int& nPressed, int& nHot);
};

class CKTSliderPaintManager : public CKTScrollBarPaintManager {
 public:
  explicit CKTSliderPaintManager(CKTPaintManager* pOwner) : CKTScrollBarPaintManager(pOwner) {}
  void DrawScrollBar(CDC* pDC, CKTScrollBase* pScrollBar) override;
  void RefreshMetrics() override;
};

class CKTControlGalleryPaintManager : public CKTScrollBarPaintManager {
 public:
  explicit CKTControlGalleryPaintManager(CKTPaintManager* pOwner);
  void RefreshMetrics() override;

  // A label row: its face, a line under it and the caption in bold.
  virtual void DrawLabel(CDC* pDC, CKTControlGalleryItem* pLabel, CRect rc);
  // The gallery's background, its frame when borders are shown, and the
  // separator under the items when other controls follow in a popup.
  virtual void FillControl(CDC* pDC, CKTControlGallery* pGallery, CRect rc);
  // The up, down and popup buttons of a gallery that has a popup, from the
  // top of its scroll-bar rectangle.
  virtual void DrawScrollButtons(CDC* pDC, CKTControlGallery* pGallery);

  int m_cyUpButton;
  int m_cyDownButton;
  int m_cxScrollButtons;  // the column of the scroll buttons
};

class CKTProgressPaintManager {
 public:
  explicit CKTProgressPaintManager(CKTPaintManager* pOwner) : m_pOwner(pOwner) {}
  virtual ~CKTProgressPaintManager();
  CKTProgressPaintManager(const CKTProgressPaintManager&) = delete;
  CKTProgressPaintManager& operator=(const CKTProgressPaintManager&) = delete;

  virtual void DrawProgress(CDC* pDC, CKTProgressBase* pProgress);
  virtual void RefreshMetrics();

  CKTWinThemeWrapper m_themeProgress;
  CKTPaintManager* m_pOwner;  // not owned
  int m_cyProgress = 16;      // the default height of progress controls
};
