// Tab appearance sets: the geometry and the shape of a strip (how thick the
// header is, where the client lies, how far tabs overlap, how one tab is
// outlined and filled). Colours come from the colour set of the same paint
// manager, which owns the appearance and calls it for all geometry and
// drawing. Margins are given for a top strip and turned for the others by
// InflateRectEx. A colour of -1 draws nothing.
//
// Base and helpers: tab_appearance_set.cpp. Card-index tabs (styles 0, 1, 3,
// 9): tab_appearance_property_page.cpp; the image tabs (10, 11):
// tab_appearance_property_page_images.cpp. Push buttons and flat tabs (2, 4,
// 5, 6): tab_appearance_flat.cpp; sheet tabs and stacked bars (7, 8):
// tab_appearance_bars.cpp.
#pragma once

#include "toolkit/tabs/tab_manager.h"
#include "toolkit/tabs/tab_paint_manager.h"

class CKTTabPaintManager::CAppearanceSet {
 public:
  CAppearanceSet() = default;
  virtual ~CAppearanceSet() = default;
  CAppearanceSet(const CAppearanceSet&) = delete;
  CAppearanceSet& operator=(const CAppearanceSet&) = delete;

  virtual void RefreshMetrics();
  virtual CRect GetHeaderRect(CRect rcControl, CKTTabManager* pManager);
  virtual CRect GetHeaderClipBox(CDC* pDC, CKTTabManager* pManager);
  virtual CRect GetClientRect(CRect rcControl, CKTTabManager* pManager);
  virtual CRect GetHeaderMargin() { return m_rcHeaderMargin; }
  virtual CRect GetClientMargin();
  virtual int GetButtonLength(CDC* pDC, CKTTabManagerItem* pItem);
  virtual int GetButtonHeight(const CKTTabManager* pManager);
  virtual CRect GetButtonDrawRect(const CKTTabManagerItem* pItem);
  virtual void DrawTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl);
  // Sets fill the header and the client here and answer the header.
  virtual CRect FillTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl);
  virtual void RepositionTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcClient);
  virtual void AdjustClientRect(CKTTabManager* pManager, CRect& rcClient);
  // Draws the tab's shape, then the paint manager's icon and caption.
  virtual void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem);
  // For a tab workspace's frame and splitters: part 0 paint, 1 size,
  // 2 and 3 splitters.
  virtual void DrawWorkspacePart(CDC* pDC, LPRECT lpRect, int nPart);
  virtual int GetSupportedColorSets();
  virtual int GetDefaultColorSet() { return ktTabColorDefault; }
  virtual void DrawText(CDC* pDC, CKTTabManager* pManager, const CString& strText, LPRECT lpRect, UINT nFormat);

  int GetHeaderHeight(const CKTTabManager* pManager);
  int GetRowSpacing() const { return m_nButtonSpacing; }
  BOOL IsStackTowardSelected() const { return m_bStackTowardSelected; }
  int GetButtonHeightField() const { return m_nButtonHeight; }

  // ---- Helpers free of the instance ----
  static void InflateRectEx(CRect& rc, CRect rcMargin, int nPosition);
  static void DeflateRectEx(CRect& rc, CRect rcMargin, int nPosition);
  static void DrawLine(CDC* pDC, COLORREF clr, int x1, int y1, int x2, int y2);
  // The first point absolute, every further one a step from the previous.
  static void DrawPolyLine(CDC* pDC, COLORREF clr, const POINT* pts, int nCount);
  static void DrawSingleLineBorder(CDC* pDC, CRect rc, int nPosition, COLORREF clrTop, COLORREF clrBottom);
  // Fills the polygon with the colour set's tab face; answers the face colour.
  static COLORREF FillPolygon(CDC* pDC, CKTTabManagerItem* pItem, const POINT* pts, int nCount, BOOL bAbsolute);
  static BOOL IsHorizontalTabPosition(int nPosition) { return nPosition == 0 || nPosition == 2; }

  // A line of a box given as (x, y, width, height): nothing for -1.
  static void FillLine(CDC* pDC, COLORREF clr, int x, int y, int cx, int cy);
  // A polyline through absolute points.
  static void DrawPolyLineAbsolute(CDC* pDC, COLORREF clr, const POINT* pts, int nCount);

  CRect m_rcHeaderMargin{0, 0, 0, 0};
  int m_nButtonSpacing = -2;
  int m_nButtonHeight = 0;
  CKTTabPaintManager* m_pPaintManager = nullptr;
  BOOL m_bStackTowardSelected = FALSE;

 protected:
  CColorSet* Colors() const;
  int Position() const;
};

class CKTTabPaintManager::CAppearanceSetPropertyPage : public CAppearanceSet {
 public:
  CAppearanceSetPropertyPage() { m_rcHeaderMargin.SetRect(2, 3, 6, 0); }
  CRect GetHeaderClipBox(CDC* pDC, CKTTabManager* pManager) override;
  CRect GetClientMargin() override;
  CRect FillTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) override;
  void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) override;
  int GetSupportedColorSets() override { return ktTabColorDefault | ktTabColorOffice2003 | ktTabColorWinNative; }
};

class CKTTabPaintManager::CAppearanceSetPropertyPageSelected : public CAppearanceSetPropertyPage {
 public:
  void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) override;
};

class CKTTabPaintManager::CAppearanceSetPropertyPage2003 : public CAppearanceSet {
 public:
  CAppearanceSetPropertyPage2003() { m_rcHeaderMargin.SetRect(2, 3, 6, 0); }
  CRect GetHeaderMargin() override;
  // Longer by the caption clearance.
  int GetButtonLength(CDC* pDC, CKTTabManagerItem* pItem) override;
  CRect GetButtonDrawRect(const CKTTabManagerItem* pItem) override;
  CRect FillTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) override;
  void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) override;
  int GetSupportedColorSets() override {
    return ktTabColorDefault | ktTabColorOffice2003 | ktTabColorVisualStudio2005 | ktTabColorVisualStudio2008;
  }
  int GetDefaultColorSet() override { return ktTabColorOffice2003; }

  BOOL m_bHotColoring = FALSE;  // a hot tab is outlined in the hot colour

  // The room kept free after a caption, where the slant of the next tab
  // lies over this one when that tab is selected: half the button height.
  virtual int GetCaptionClearance() const { return m_nButtonHeight / 2; }

 protected:
  struct Outline {
    COLORREF clrBorder, clrInner1, clrInner2;
  };
  Outline OutlineColors(CKTTabManagerItem* pItem, BOOL bHotColoring);
};

class CKTTabPaintManager::CAppearanceSetVisualStudio2005 : public CAppearanceSetPropertyPage2003 {
 public:
  CAppearanceSetVisualStudio2005() { m_bStackTowardSelected = TRUE; }
  CRect GetHeaderMargin() override;
  // The document tabs meet at their slants; their captions need no room.
  int GetCaptionClearance() const override { return 0; }
  CRect GetButtonDrawRect(const CKTTabManagerItem* pItem) override;
  void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) override;
};

class CKTTabPaintManager::CAppearanceSetPropertyPage2007 : public CAppearanceSet {
 public:
  CAppearanceSetPropertyPage2007() { m_rcHeaderMargin.SetRect(4, 1, 0, 0); }
  CRect FillTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) override;
  void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) override;
  int GetSupportedColorSets() override { return ktTabColorOffice2007; }
  int GetDefaultColorSet() override { return ktTabColorOffice2007; }
  virtual void DrawButtonImage(CDC* pDC, CKTTabManagerItem* pItem, CRect rc);

  // How the image tab is turned for a side or bottom strip.
  enum Transform { TransformNone = -1, TransformBottom = 0, TransformLeft = 1, TransformRight = 2, TransformRightInverse = 3 };
  void DrawRotatedButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem, BOOL bTransposed, int nPreTransform,
                         int nPostTransform);
  // One pixel turn, exposed for the tests: the result of a transform of a
  // W x H target, read from the canvas.
  static void TransformPixels(const DWORD* pSource, int cxSource, DWORD* pTarget, int cx, int cy, int nTransform);
};

class CKTTabPaintManager::CAppearanceSetPropertyPageAccess2007 : public CAppearanceSetPropertyPage2007 {
 public:
  void RefreshMetrics() override;
  CRect GetHeaderMargin() override;
  CRect GetButtonDrawRect(const CKTTabManagerItem* pItem) override;
  CRect FillTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) override;
  void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) override;
  void DrawButtonImage(CDC* pDC, CKTTabManagerItem* pItem, CRect rc) override;
  int GetSupportedColorSets() override { return ktTabColorOffice2007Access; }
  int GetDefaultColorSet() override { return ktTabColorOffice2007Access; }
};

// Style 4: every tab a push button, side by side without overlap.
class CKTTabPaintManager::CAppearanceSetStateButtons : public CAppearanceSet {
 public:
  CAppearanceSetStateButtons() {
    m_rcHeaderMargin.SetRect(2, 2, 4, 2);
    m_nButtonSpacing = 0;
  }
  CRect FillTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) override;
  void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) override;
  int GetDefaultColorSet() override { return ktTabColorVisualStudio2003; }
};

// Style 5: a flat strip with separators; the selected tab stands raised.
class CKTTabPaintManager::CAppearanceSetVisualStudio : public CAppearanceSet {
 public:
  CAppearanceSetVisualStudio() { m_rcHeaderMargin.SetRect(4, 2, 4, 0); }
  CRect FillTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) override;
  void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) override;
  int GetSupportedColorSets() override { return ktTabColorDefault | ktTabColorVisualStudio2003 | ktTabColorOffice2003; }
  int GetDefaultColorSet() override { return ktTabColorVisualStudio2003; }
};

// Style 6: flat rectangles in the frame-border colour.
class CKTTabPaintManager::CAppearanceSetFlat : public CAppearanceSet {
 public:
  CAppearanceSetFlat() { m_rcHeaderMargin.SetRect(2, 2, 4, 0); }
  CRect FillTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) override;
  void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) override;
  int GetSupportedColorSets() override {
    return ktTabColorDefault | ktTabColorVisualStudio2003 | ktTabColorOffice2003 | ktTabColorVisualStudio2010;
  }
  int GetDefaultColorSet() override { return ktTabColorVisualStudio2003; }
};

// Style 2: flat tabs with rounded (or blended) corners.
class CKTTabPaintManager::CAppearanceSetPropertyPageFlat : public CAppearanceSetFlat {
 public:
  void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) override;
  int GetDefaultColorSet() override { return ktTabColorDefault; }

  BOOL m_bSmoothCorners = TRUE;     // blend the outer corner pixels instead of rounding
  BOOL m_bSeparatorMode = FALSE;    // tabs that are not selected get only a separator
  BOOL m_bShapeOnEveryTab = TRUE;   // FALSE: only the selected and hot tabs get a shape

 protected:
  void SoftenCorners(CDC* pDC, CRect rcClip, int nPosition);
};

// Style 7: trapezoid sheet tabs; the margins and draw rectangle make room
// for the slants.
class CKTTabPaintManager::CAppearanceSetExcel : public CAppearanceSetFlat {
 public:
  CAppearanceSetExcel() { m_rcHeaderMargin.SetRect(2, 3, 2, 0); }
  CRect GetHeaderMargin() override;
  CRect GetButtonDrawRect(const CKTTabManagerItem* pItem) override;
  void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) override;
};

// Style 8: every tab a full-width bar; the bars up to the selected one stand
// at the top, the others at the bottom, the client between them.
class CKTTabPaintManager::CAppearanceSetVisio : public CAppearanceSet {
 public:
  CRect GetHeaderRect(CRect rcControl, CKTTabManager* pManager) override;
  CRect GetClientRect(CRect rcControl, CKTTabManager* pManager) override;
  void DrawTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) override;
  void RepositionTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcClient) override;
  void AdjustClientRect(CKTTabManager* pManager, CRect& rcClient) override;
  void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) override;
  int GetSupportedColorSets() override { return ktTabColorDefault | ktTabColorOffice2003; }
  int GetDefaultColorSet() override { return ktTabColorDefault; }
};
