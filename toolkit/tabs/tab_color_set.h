// Tab colour sets: every colour a paint manager and its appearance use, and
// the parts that depend on them (header and client backgrounds, tab faces,
// navigate-button faces, caption colours). Recomputed by RefreshMetrics
// whenever the paint manager refreshes. System colour n and toolkit colour n
// are both entries of the colour manager (ToolkitColor).
//
// Base, default, Visual Studio 2003 and native theme: tab_color_set.cpp;
// Office 2003 and 2007: tab_color_set_office.cpp; Visual Studio 2005, 2008
// and 2010: tab_color_set_studio.cpp.
#pragma once

#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/tabs/tab_manager.h"
#include "toolkit/tabs/tab_paint_manager.h"

// Entries of the colour manager the sets read.
enum KTTabSysColor {
  ktSysWindow = 5,
  ktSysWindowText = 8,
  ktSysHighlight = 13,
  ktSysButtonFace = 15,
  ktSysButtonShadow = 16,
  ktSysGrayText = 17,
  ktSysButtonText = 18,
  ktSysButtonHighlight = 20,
  ktSysDarkShadow = 21,
  ktToolkitHotFace = 31,        // a hot button's face
  ktToolkitHotBorder = 32,      // its frame
  ktToolkitPressedFace = 33,    // a pressed (checked) button's face
  ktToolkitAccentFace = 36,     // the accent face of hot and selected items
  ktToolkitAccentBorder = 37,   // its frame
  ktToolkitHotGlyph = 45,       // glyphs on hot buttons
  ktToolkitPressedGlyph = 47,   // glyphs on pressed buttons
  ktToolkitHeaderFace = 48,     // the tinted header of the 2003 studio look
  ktToolkitStudioText = 49,     // grey captions of the 2003 studio look
  ktToolkitPressedBorder = 50,  // a pressed button's frame
  ktToolkitStudioBorder = 57    // the frame of the 2005 and 2008 studio looks
};

class CKTTabPaintManager::CColorSet {
 public:
  CColorSet() = default;
  virtual ~CColorSet() = default;
  CColorSet(const CColorSet&) = delete;
  CColorSet& operator=(const CColorSet&) = delete;

  virtual void RefreshMetrics();
  virtual void SetTextColor(CDC* pDC, CKTTabManagerItem* pItem);
  virtual void FillHeader(CDC* pDC, CRect rc, CKTTabManager* pManager);
  virtual void FillClient(CDC* pDC, CRect rc, CKTTabManager* pManager);
  virtual void FillStateButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem);
  virtual COLORREF FillPropertyButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem);
  virtual void AdjustHeaderClip(CDC* pDC, CRect rc, CKTTabManager* pManager);
  virtual void FillNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton, CRect& rc) = 0;
  virtual COLORREF GetItemColor(CKTTabManagerItem* pItem);
  virtual BOOL IsAppThemed() { return FALSE; }

  // A gradient along the strip's cross direction; -2 as the first colour
  // fills a 50 % checker of button face and button highlight.
  void FillGradient(CDC* pDC, CRect rc, COLORREF clrFirst, COLORREF clrSecond, int nPosition);
  void FillGradient(CDC* pDC, CRect rc, const CKTPaintManagerColorGradient& gradient, int nPosition) {
    FillGradient(pDC, rc, gradient.clrStart, gradient.clrEnd, nPosition);
  }

  CKTPaintManagerColorGradient m_clrHeaderFace;
  CKTPaintManagerColorGradient m_clrHeaderFace2;
  CKTPaintManagerColor m_clrFrameBorder;
  CKTPaintManagerColor m_clrControlFace;
  CKTPaintManagerColor m_clrClientFace;
  CKTPaintManagerColor m_clrHighlight;
  CKTPaintManagerColor m_clrSelectedFace;
  CKTPaintManagerColor m_clrHotFace;
  CKTPaintManagerColor m_clrPressedFace;
  CKTPaintManagerColor m_clrNormalFace;
  CKTPaintManagerColor m_clrNormalText;
  CKTPaintManagerColor m_clrInactiveText;
  CKTPaintManagerColor m_clrSelectedText;
  CKTPaintManagerColor m_clrHotText;
  CKTPaintManagerColor m_clrDisabledText;
  CKTPaintManagerColorGradient m_clrStateButtonFace;
  CKTPaintManagerColorGradient m_clrStateButtonBorder;
  CKTPaintManagerColor m_clrButtonHighlight;
  CKTPaintManagerColor m_clrButtonShadow;
  CKTPaintManagerColor m_clrDarkShadow;
  CKTPaintManagerColor m_clrTabBorder;
  CKTPaintManagerColor m_clrSelectedTabBorder;
  CKTPaintManagerColor m_clrInnerHighlight;
  CKTPaintManagerColor m_clrInnerSecondLine;
  // Read by the spreadsheet-style appearance: caption, outline and face
  // colours of the selected tab and of the others.
  CKTPaintManagerColor m_sheetSelected[6];
  CKTPaintManagerColor m_sheetOther[6];
  CKTTabPaintManager* m_pPaintManager = nullptr;

 protected:
  int Position() const;
  int Appearance() const;
  // A face framed in a one-pixel 3-D rectangle.
  static void Frame3D(CDC* pDC, CRect rc, COLORREF clrTopLeft, COLORREF clrBottomRight);
};

class CKTTabPaintManager::CColorSetDefault : public CColorSet {
 public:
  void RefreshMetrics() override;
  void FillNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton, CRect& rc) override;
};

class CKTTabPaintManager::CColorSetVisualStudio2003 : public CColorSetDefault {
 public:
  void RefreshMetrics() override;
  void FillNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton, CRect& rc) override;
};

class CKTTabPaintManager::CColorSetWinNative : public CColorSetDefault {
 public:
  CColorSetWinNative();
  void RefreshMetrics() override;
  void FillClient(CDC* pDC, CRect rc, CKTTabManager* pManager) override;
  void FillStateButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem) override;
  COLORREF FillPropertyButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem) override;
  void AdjustHeaderClip(CDC* pDC, CRect rc, CKTTabManager* pManager) override;
  void FillNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton, CRect& rc) override;
  BOOL IsAppThemed() override;

 protected:
  CKTWinThemeWrapper m_themeTab;
  CKTWinThemeWrapper m_themeToolBar;
};

class CKTTabPaintManager::CColorSetOffice2003 : public CColorSetDefault {
 public:
  void RefreshMetrics() override;
  COLORREF FillPropertyButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem) override;
  void FillNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton, CRect& rc) override;

  CKTPaintManagerColor m_clrButtonBorder;
  BOOL m_bLunaTheme = FALSE;  // the scheme colours are in use
};

class CKTTabPaintManager::CColorSetOffice2007 : public CColorSetOffice2003 {
 public:
  void RefreshMetrics() override;
  void FillNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton, CRect& rc) override;

  CKTPaintManagerColor m_clrStripButtonGlyph;
};

class CKTTabPaintManager::CColorSetOffice2007Access : public CColorSetOffice2007 {
 public:
  void RefreshMetrics() override;
};

class CKTTabPaintManager::CColorSetVisualStudio2005 : public CColorSetOffice2003 {
 public:
  void RefreshMetrics() override;
  COLORREF FillPropertyButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem) override;

  BOOL m_bGradientButton = FALSE;  // tab faces are gradients
};

class CKTTabPaintManager::CColorSetVisualStudio2008 : public CColorSetOffice2003 {
 public:
  void RefreshMetrics() override;
  COLORREF FillPropertyButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem) override;

  BOOL m_bGradientButton = FALSE;
};

class CKTTabPaintManager::CColorSetVisualStudio2010 : public CColorSetVisualStudio2008 {
 public:
  explicit CColorSetVisualStudio2010(BOOL bWhiteSelected = FALSE) : m_bWhiteSelected(bWhiteSelected) {}
  void RefreshMetrics() override;
  void SetTextColor(CDC* pDC, CKTTabManagerItem* pItem) override;
  COLORREF FillPropertyButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem) override;
  void FillNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton, CRect& rc) override;

  int m_nStyleVersion = 0;  // set to 1 by the refresh
  BOOL m_bWhiteSelected;
};
