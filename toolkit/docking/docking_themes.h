// The docking themes after the default one, by theme number: the
// grippered (4), Visual Studio 6 (13), Visual Studio 2003 (1), Visio (5,
// 17, 18), Office (2, 7, 10, 12, 11), Visual Studio 2005 to 2010 (6, 14,
// 9, 15, 16), native window (3) and explorer (8) looks, each a set of
// constructor settings, a RefreshMetrics that picks its colours, and its
// drawing.
#pragma once

#include "toolkit/docking/docking_paint_manager.h"
#include "toolkit/tabs/tab_color_set.h"

// Captions in the face colour with two grip bars after the title.
class CKTDockingPaneGripperedTheme : public CKTDockingPaneDefaultTheme {
 public:
  CKTDockingPaneGripperedTheme();
  void RefreshMetrics() override;
  void DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) override;
  int DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc, const CString& strTitle, BOOL bActive,
                      BOOL bVertical) override;

 protected:
  // Two 3-pixel 3-D bars across the caption from nStart to nEnd.
  void DrawGripBars(CDC* pDC, CRect rc, int nStart, int nEnd, BOOL bVertical);
};

// Grip bars only, no title.
class CKTDockingPaneVisualStudio6Theme : public CKTDockingPaneGripperedTheme {
 public:
  CKTDockingPaneVisualStudio6Theme();
  int DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc, const CString& strTitle, BOOL bActive,
                      BOOL bVertical) override;
};

// Gradient (or solid) active captions, outlined inactive ones, flat
// auto-hide tabs and studio panel tabs.
class CKTDockingPaneVisualStudio2003Theme : public CKTDockingPaneGripperedTheme {
 public:
  // The auto-hide strips' colours: darker frames on the flat tabs.
  class COfficePanelColorSet : public CKTTabPaintManager::CColorSetVisualStudio2003 {
   public:
    void RefreshMetrics() override;
  };

  CKTDockingPaneVisualStudio2003Theme();
  void RefreshMetrics() override;
  int DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc, const CString& strTitle, BOOL bActive,
                      BOOL bVertical) override;
  // Paints a caption's background; the glyph and text colour on it.
  virtual COLORREF DrawCaptionBackground(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc, BOOL bActive, BOOL bVertical);

  BOOL m_bGradientCaptions = FALSE;
  int m_nCaptionButtonSize = 14;
  // The caption buttons' glyph colours by activity; -1: the text's.
  COLORREF m_clrActiveCaptionGlyph = (COLORREF)-1;
  COLORREF m_clrInactiveCaptionGlyph = (COLORREF)-1;
};

// The Visio looks (5, 17, 18): faces in the toolkit's pane colours, tabs on
// top, captions with four grip lines after the title.
class CKTDockingPaneOffice2002VisioTheme : public CKTDockingPaneVisualStudio2003Theme {
 public:
  CKTDockingPaneOffice2002VisioTheme();
  void RefreshMetrics() override;
  void AdjustCaptionRect(const CKTDockingPaneTabbedContainer* pContainer, CRect& rect) const override;
  void DrawPane(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) override;
  void DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) override;
  void DrawFloatingFrame(CDC* pDC, CKTDockingPaneMiniWnd* pFrame, CRect rc) override;

 protected:
  // Four one-pixel lines along the caption from nStart to nEnd.
  static void DrawGripLines(CDC* pDC, CRect rc, int nStart, int nEnd, COLORREF clr);
};

class CKTDockingPaneOffice2003VisioTheme : public CKTDockingPaneOffice2002VisioTheme {};
class CKTDockingPaneOffice2007VisioTheme : public CKTDockingPaneOffice2003VisioTheme {};

// ---- The Office looks (2, 7, 10, 12, 11) ----

// Gradient captions with a dotted gripper, framed in the splitter colour;
// the luna schemes' colours when one is in use.
class CKTDockingPaneOffice2003Theme : public CKTDockingPaneVisualStudio2003Theme {
 public:
  CKTDockingPaneOffice2003Theme();
  void RefreshMetrics() override;
  CRect GetSidePanelCaptionRect(CRect rcPanel, int nSide) const override;
  void DrawSidePanel(CDC* pDC, CKTDockingPaneBase* pPanel, int nSide, const CString& strTitle, BOOL bActive,
                     CRect rc) override;
  CRect GetCaptionGripperRect(const CKTDockingPaneTabbedContainer* pContainer) const override;
  void DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) override;
  int DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc, const CString& strTitle, BOOL bActive,
                      BOOL bVertical) override;
  void DrawFloatingFrame(CDC* pDC, CKTDockingPaneMiniWnd* pFrame, CRect rc) override;

  BOOL m_bGripper = TRUE;
  BOOL m_bFramedCaptions = TRUE;

 protected:
  // The blue (1), olive (2) or silver (3) table: the inactive caption
  // gradient, the splitter and border colours and 13 table entries.
  void SetLunaColors(int nScheme);
  // A caption band in the active or inactive gradient, across the caption.
  void FillCaptionGradient(CDC* pDC, CRect rc, BOOL bActive, BOOL bVertical);
  // The band of a container's caption: caption height + 3 from the start.
  CRect GetCaptionBand(CKTDockingPaneTabbedContainer* pContainer, CRect rc) const;
};

// Large bold captions without gripper or frame.
class CKTDockingPaneOffice2003OutlookTheme : public CKTDockingPaneOffice2003Theme {
 public:
  CKTDockingPaneOffice2003OutlookTheme();
  void RefreshMetrics() override;
  CRect GetCaptionGripperRect(const CKTDockingPaneTabbedContainer*) const override { return CRect(0, 0, 0, 0); }
};

// Colours from the resource images, or fixed blue ones without them.
class CKTDockingPaneOffice2007Theme : public CKTDockingPaneOffice2003Theme {
 public:
  CKTDockingPaneOffice2007Theme();
  void RefreshMetrics() override;
  void DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) override;
};

class CKTDockingPaneOffice2007OutlookTheme : public CKTDockingPaneOffice2007Theme {
 public:
  CKTDockingPaneOffice2007OutlookTheme();
  void RefreshMetrics() override;
  void DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) override;
};

// Framed panes on the Word pane background; the Office 2010 style when the
// resource images ask for it.
class CKTDockingPaneOffice2007WordTheme : public CKTDockingPaneOffice2003Theme {
 public:
  CKTDockingPaneOffice2007WordTheme();
  void RefreshMetrics() override;
  void AdjustClientRect(CKTDockingPaneTabbedContainer* pContainer, CRect& rect, BOOL bApply) const override;
  void DrawPane(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) override;
  void DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) override;
  int DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc, const CString& strTitle, BOOL bActive,
                      BOOL bVertical) override;

  BOOL m_bOffice2010Style = FALSE;
};

// ---- The Visual Studio 2005 to 2010 looks (6, 14, 9, 15, 16) ----

// Gradient captions on a gradient splitter; tab colours of its own.
class CKTDockingPaneVisualStudio2005Beta1Theme : public CKTDockingPaneVisualStudio2003Theme {
 public:
  // Tabs on the splitter's gradient; the luna scheme's header colours.
  // bAutoHide frames the tabs in the window text colour and tints the
  // selected one.
  class CColorSetVisualStudio2005 : public CKTTabPaintManager::CColorSetOffice2003 {
   public:
    explicit CColorSetVisualStudio2005(BOOL bAutoHide) : m_bAutoHide(bAutoHide) {}
    void RefreshMetrics() override;
    void FillHeader(CDC* pDC, CRect rc, CKTTabManager* pManager) override;
    COLORREF GetItemColor(CKTTabManagerItem* pItem) override;

    BOOL m_bAutoHide;
    BOOL m_bGradientItems = FALSE;
  };
  // The same without luna colours; items get no colour of their own but
  // the current one of an auto-hide strip.
  class CColorSetVisualStudio2003 : public CColorSetVisualStudio2005 {
   public:
    explicit CColorSetVisualStudio2003(BOOL bKeepTabBorder)
        : CColorSetVisualStudio2005(bKeepTabBorder), m_bKeepTabBorder(bKeepTabBorder) {}
    void RefreshMetrics() override;
    COLORREF GetItemColor(CKTTabManagerItem* pItem) override;

    BOOL m_bKeepTabBorder;
  };

  CKTDockingPaneVisualStudio2005Beta1Theme();
  void RefreshMetrics() override;

  // The captions' text and glyphs turned dark (or light) where the
  // theme's own colours do not read on their gradient: the title against
  // the gradient's first half, the glyphs against its second. Set by this
  // look; the later looks built on it keep their glyphs' colours and turn
  // only a caption text that does not read.
  BOOL m_bReadableCaptions = TRUE;

 protected:
  // The luna scheme of the colour manager (0 without one).
  static int LunaScheme();
  void MakeCaptionsReadable();
};

// Solid inactive captions outlined on three sides.
class CKTDockingPaneVisualStudio2005Beta2Theme : public CKTDockingPaneVisualStudio2005Beta1Theme {
 public:
  CKTDockingPaneVisualStudio2005Beta2Theme();
  void RefreshMetrics() override;
  COLORREF DrawCaptionBackground(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc, BOOL bActive,
                                 BOOL bVertical) override;
};

// Flat tabs in both strips.
class CKTDockingPaneVisualStudio2005Theme : public CKTDockingPaneVisualStudio2005Beta2Theme {
 public:
  CKTDockingPaneVisualStudio2005Theme();
};

// Tabs in the rebar's look where the visual style has one.
class CKTDockingPaneVisualStudio2008Theme : public CKTDockingPaneVisualStudio2005Theme {
 public:
  void RefreshMetrics() override;
  BOOL HasRebarTheme() const { return m_themeRebar.HasTheme(); }

 protected:
  CKTWinThemeWrapper m_themeRebar;
};

// Dark blue panes, light captions, a pin of its own.
class CKTDockingPaneVisualStudio2010Theme : public CKTDockingPaneVisualStudio2008Theme {
 public:
  CKTDockingPaneVisualStudio2010Theme();
  void RefreshMetrics() override;
  COLORREF DrawCaptionBackground(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc, BOOL bActive,
                                 BOOL bVertical) override;
  void DrawCaptionButtonGlyph(CDC* pDC, CKTDockingPaneCaptionButton* pButton, CPoint pt, COLORREF clr) override;
  void DrawFloatingFrame(CDC* pDC, CKTDockingPaneMiniWnd* pFrame, CRect rc) override;
};

// ---- The system looks (3, 8) ----

// Captions and floating frames from the "WINDOW" visual style; without it
// each drawing is its base's.
class CKTDockingPaneWinNativeTheme : public CKTDockingPaneVisualStudio2003Theme {
 public:
  CKTDockingPaneWinNativeTheme();
  void RefreshMetrics() override;
  void DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) override;
  void DrawFloatingFrame(CDC* pDC, CKTDockingPaneMiniWnd* pFrame, CRect rc) override;
  void DrawSidePanel(CDC* pDC, CKTDockingPaneBase* pPanel, int nSide, const CString& strTitle, BOOL bActive,
                     CRect rc) override;
  int DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc, const CString& strTitle, BOOL bActive,
                      BOOL bVertical) override;
  BOOL IsThemed() const { return m_themeWindow.HasTheme(); }

 private:
  // Without the visual style the settings are the Visual Studio 2003
  // look's, so that it draws alike.
  void ApplySettings(BOOL bThemed);
  int m_nSettingsThemed = -1;
};

// Grippered captions on the rebar's background where the visual style has
// one.
class CKTDockingPaneWinExplorerTheme : public CKTDockingPaneGripperedTheme {
 public:
  CKTDockingPaneWinExplorerTheme();
  void RefreshMetrics() override;
  int DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc, const CString& strTitle, BOOL bActive,
                      BOOL bVertical) override;
  BOOL HasRebarTheme() const { return m_themeRebar.HasTheme(); }

 protected:
  CKTWinThemeWrapper m_themeRebar;
};
