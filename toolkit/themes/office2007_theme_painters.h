// The Office 2007 theme's gallery, slider and progress painters: the
// base painters' layouts drawn from the package's images
// (CKTOffice2007Theme::GetImage). Frame i of n of an image is the i-th of n
// equal slices stacked vertically; images with glyphs and corners are drawn
// with the magenta colour key.
#pragma once

#include "toolkit/commandbars/scroll_bar_paint_manager.h"

class CKTOffice2007Theme;
class CKTResourceImage;

class CKTControlGalleryOffice2007Theme : public CKTControlGalleryPaintManager {
 public:
  explicit CKTControlGalleryOffice2007Theme(CKTPaintManager* pOwner);
  ~CKTControlGalleryOffice2007Theme() override;

  // Scroll-bar styles 5 (light) and 6 (dark) from images; other styles,
  // and a horizontal bar without its background image, as the base draws
  // them.
  void DrawScrollBar(CDC* pDC, CKTScrollBase* pScrollBar) override;
  // The system's arrow metrics, buttons of 21 (up) and 19 (down), and the
  // package's gallery colours.
  void RefreshMetrics() override;
  void DrawLabel(CDC* pDC, CKTControlGalleryItem* pLabel, CRect rc) override;
  void FillControl(CDC* pDC, CKTControlGallery* pGallery, CRect rc) override;
  // Up, down and popup buttons in a 15-pixel column at the gallery's right.
  void DrawScrollButtons(CDC* pDC, CKTControlGallery* pGallery) override;

  COLORREF m_clrSelected = (COLORREF)-1;
  COLORREF m_clrNormal = (COLORREF)-1;
  COLORREF m_clrBorder = (COLORREF)-1;

 private:
  CKTResourceImage* GetImage(LPCTSTR lpszName) const;
};

class CKTSliderOffice2007Theme : public CKTSliderPaintManager {
 public:
  explicit CKTSliderOffice2007Theme(CKTPaintManager* pOwner) : CKTSliderPaintManager(pOwner) {}
  ~CKTSliderOffice2007Theme() override;

  // Horizontal sliders only: track, ticks, the two buttons and the thumb.
  void DrawScrollBar(CDC* pDC, CKTScrollBase* pScrollBar) override;
  // The base metrics; the button width and bar height of "SLIDERUP".
  void RefreshMetrics() override;

 private:
  CKTResourceImage* GetImage(LPCTSTR lpszName) const;
};

class CKTProgressOffice2007Theme : public CKTProgressPaintManager {
 public:
  // Progress bars are 12 pixels high.
  explicit CKTProgressOffice2007Theme(CKTPaintManager* pOwner);
  ~CKTProgressOffice2007Theme() override;

  // The track, then the chunk's body up to the position and its tail. The
  // filled width stays within the track whatever the range and position.
  void DrawProgress(CDC* pDC, CKTProgressBase* pProgress) override;

  // The filled width of a track nWidth wide, clamped to 0..nWidth.
  static int FilledWidth(int nWidth, int nLower, int nUpper, int nPos);

 private:
  CKTResourceImage* GetImage(LPCTSTR lpszName) const;
};
