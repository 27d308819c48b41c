// The docking themes drawn by the system's visual styles: the native
// window look and the explorer look. Without the styles they draw as
// their bases do.
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_themes.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

// "WINDOW" parts and states.
constexpr int kWindowSmallCaption = 2;
// These are the small frame parts, the ones that go with the small caption of tool windows.
constexpr int kWindowFrameLeft = 10, kWindowFrameRight = 11, kWindowFrameBottom = 12;
// The caption and frame parts number these two states alike, so one value serves for both.
constexpr int kStateActive = 1, kStateInactive = 2;
constexpr int kFrameWidth = 3;
constexpr int kNativeCaptionBandExtra = 5;
constexpr int kNativeButtonSize = 16;
constexpr int kNativeButtonGap = 3;
constexpr int kNativeSpacing = 7;
constexpr int kStudio2003Spacing = 5;
constexpr int kStudio2003ButtonStyle = 1;
// Used as the caption button style, in spite of its name.
constexpr int kExplorerBorderStyle = 3;

// "REBAR": the band background.
constexpr int kRebarBackground = 0;
constexpr int kExplorerSpacing = 9;
constexpr int kExplorerButtonStyle = 5;
constexpr int kExplorerButtonSize = 16;
constexpr int kExplorerButtonGap = 2;

}  // namespace

// ---- Native windows ----

CKTDockingPaneWinNativeTheme::CKTDockingPaneWinNativeTheme() {
  // Starts with the themed look. RefreshMetrics() settles through ApplySettings() whether it
  // stays.
  m_bGradientCaptions = TRUE;
  m_nCaptionSpacing = kNativeSpacing;
  m_nCaptionButtonStyle = kExplorerBorderStyle;
  for (CKTTabPaintManager* pTabs : {m_pPanelTabs, m_pAutoHideTabs}) {
    pTabs->SetAppearance(ktTabAppearancePropertyPage);
    pTabs->SetColor(ktTabColorWinNative);
    pTabs->m_bHotTracking = TRUE;
  }
}

// Switches captions and tabs between the themed look and the Visual Studio 2003 one. It acts only
// when the state differs from the one recorded last, so ordinary refreshes do not rebuild the tabs
// or undo changes made to them since.
void CKTDockingPaneWinNativeTheme::ApplySettings(BOOL bThemed) {
  if (m_nSettingsThemed == bThemed) return;
  m_nSettingsThemed = bThemed;
  m_bGradientCaptions = bThemed;
  m_nCaptionSpacing = bThemed ? kNativeSpacing : kStudio2003Spacing;
  m_nCaptionButtonStyle = bThemed ? kExplorerBorderStyle : kStudio2003ButtonStyle;
  if (bThemed) {
    for (CKTTabPaintManager* pTabs : {m_pPanelTabs, m_pAutoHideTabs}) {
      pTabs->SetAppearance(ktTabAppearancePropertyPage);
      pTabs->SetColor(ktTabColorWinNative);
      pTabs->m_bHotTracking = TRUE;
    }
  } else {
    m_pAutoHideTabs->SetAppearance(ktTabAppearanceFlat);
    // The fallback gives the auto-hide strips a new colour set of their own, while the panel tabs
    // change only their appearance and hot tracking.
    m_pAutoHideTabs->SetColorSet(new COfficePanelColorSet);
    m_pPanelTabs->SetAppearance(ktTabAppearanceVisualStudio);
    m_pPanelTabs->m_bHotTracking = m_pAutoHideTabs->m_bHotTracking = FALSE;
  }
}

void CKTDockingPaneWinNativeTheme::RefreshMetrics() {
  // The handle is reopened first because the next line depends on whether visual styles are on
  // now. The base refresh then runs with the settings already switched.
  m_themeWindow.OpenThemeData(nullptr, u"WINDOW");
  ApplySettings(m_themeWindow.HasTheme());
  CKTDockingPaneVisualStudio2003Theme::RefreshMetrics();
  // Set after the base refresh so that these system text colours are the ones that last; without
  // visual styles the base's choice stands.
  if (IsThemed()) {
    m_clrActiveCaptionText = GetColor(COLOR_CAPTIONTEXT);
    m_clrInactiveCaptionText = GetColor(COLOR_INACTIVECAPTIONTEXT);
  }
}

void CKTDockingPaneWinNativeTheme::DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) {
  if (!IsThemed()) {
    CKTDockingPaneVisualStudio2003Theme::DrawCaption(pDC, pContainer, rc);
    return;
  }
  const BOOL bVertical = pContainer->IsCaptionVertical();
  const BOOL bActive = m_bHighlightActive && pContainer->IsActive();
  // The caption is cut to a strip one pixel thicker than m_nCaptionHeight, in width if vertical
  // and in height if not: a height of 17 gives 18 pixels.
  if (bVertical)
    rc.right = rc.left + m_nCaptionHeight + 1;
  else
    rc.bottom = rc.top + m_nCaptionHeight + 1;
  // The background is painted here because DrawCaptionPart() adds only buttons and title for a
  // tabbed container.
  m_themeWindow.DrawThemeBackground(pDC->GetSafeHdc(), kWindowSmallCaption, bActive ? kStateActive : kStateInactive,
                                    &rc, nullptr);
  DrawCaptionPart(pDC, pContainer, rc, pContainer->GetCaptionText(), bActive, bVertical);
}

void CKTDockingPaneWinNativeTheme::DrawFloatingFrame(CDC* pDC, CKTDockingPaneMiniWnd* pFrame, CRect rc) {
  if (!IsThemed()) {
    CKTDockingPaneVisualStudio2003Theme::DrawFloatingFrame(pDC, pFrame, rc);
    return;
  }
  const BOOL bActive = m_bHighlightActive && pFrame->IsActive();
  const int nState = bActive ? kStateActive : kStateInactive;
  const HDC hDC = pDC->GetSafeHdc();
  const CRect rcLeft(rc.left, rc.top, rc.left + kFrameWidth, rc.bottom);
  const CRect rcRight(rc.right - kFrameWidth, rc.top, rc.right, rc.bottom);
  // The bottom strip spans the full width and is drawn after the sides, so it covers their lowest
  // 3 pixels and forms the corners.
  const CRect rcBottom(rc.left, rc.bottom - kFrameWidth, rc.right, rc.bottom);
  m_themeWindow.DrawThemeBackground(hDC, kWindowFrameLeft, nState, &rcLeft, nullptr);
  m_themeWindow.DrawThemeBackground(hDC, kWindowFrameRight, nState, &rcRight, nullptr);
  m_themeWindow.DrawThemeBackground(hDC, kWindowFrameBottom, nState, &rcBottom, nullptr);
  // The band runs the full outer width and is drawn over the tops of the side strips. Only
  // afterwards is it narrowed by the frame width, to keep buttons and title off the frame.
  CRect rcBand(rc.left, rc.top, rc.right, rc.top + m_nCaptionHeight + kNativeCaptionBandExtra);
  m_themeWindow.DrawThemeBackground(hDC, kWindowSmallCaption, nState, &rcBand, nullptr);
  rcBand.DeflateRect(kFrameWidth, 0);
  DrawCaptionPart(pDC, pFrame, rcBand, pFrame->GetTitle(), bActive, FALSE);
}

void CKTDockingPaneWinNativeTheme::DrawSidePanel(CDC* pDC, CKTDockingPaneBase* pPanel, int nSide,
                                                 const CString& strTitle, BOOL bActive, CRect rc) {
  // Goes to the default theme's drawing whether or not visual styles are on, unlike the other
  // drawing methods here, which test IsThemed() first.
  CKTDockingPaneDefaultTheme::DrawSidePanel(pDC, pPanel, nSide, strTitle, bActive, rc);
}

int CKTDockingPaneWinNativeTheme::DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc,
                                                  const CString& strTitle, BOOL bActive, BOOL bVertical) {
  if (!IsThemed())
    return CKTDockingPaneVisualStudio2003Theme::DrawCaptionPart(pDC, pNode, rc, strTitle, bActive, bVertical);
  COLORREF clrGlyph = bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText;
  // A side panel has no background from DrawCaption() or DrawFloatingFrame(), so it is painted
  // here, and the colour returned is used for the glyphs.
  if (pNode->GetType() == KTNodeSidePanel) clrGlyph = DrawCaptionBackground(pDC, pNode, rc, bActive, bVertical);
  DrawCaptionButtons(pDC, pNode->GetCaptionButtons(), rc, clrGlyph, kNativeButtonSize, kNativeButtonGap, bVertical);
  SetCaptionTextColor(pDC, pNode, bActive);
  // Leaves 4 pixels before the title along the caption and 1 across it; the two swap when the
  // caption is vertical.
  if (bVertical)
    rc.DeflateRect(1, 4, 0, 0);
  else
    rc.DeflateRect(4, 1, 0, 0);
  return DrawCaptionTitle(pDC, pNode, rc, strTitle, bVertical);
}

// ---- Explorer ----

CKTDockingPaneWinExplorerTheme::CKTDockingPaneWinExplorerTheme() {
  m_bBoldCaptions = FALSE;
  m_nCaptionSpacing = kExplorerSpacing;
  m_nCaptionButtonStyle = kExplorerButtonStyle;
  m_rcCaptionMargin.SetRect(0, 0, 0, 0);
}

void CKTDockingPaneWinExplorerTheme::RefreshMetrics() {
  CKTDockingPaneGripperedTheme::RefreshMetrics();
  m_themeRebar.OpenThemeData(nullptr, u"REBAR");
  if (m_themeRebar.HasTheme()) {
    for (CKTTabPaintManager* pTabs : {m_pPanelTabs, m_pAutoHideTabs}) {
      // Refreshes can come often, so appearance and colours are set only where they differ, and
      // sets already in place are kept. This theme compares the tabs themselves, where the native
      // one remembers its last state.
      if (pTabs->GetAppearance() != ktTabAppearancePropertyPage) pTabs->SetAppearance(ktTabAppearancePropertyPage);
      if (pTabs->GetColor() != ktTabColorWinNative) pTabs->SetColor(ktTabColorWinNative);
      pTabs->m_bHotTracking = TRUE;
    }
  } else {
    // Without visual styles the strips and panel tabs go back to two different plain looks, and
    // hot tracking is turned off for both.
    if (m_pAutoHideTabs->GetAppearance() != ktTabAppearanceFlat) m_pAutoHideTabs->SetAppearance(ktTabAppearanceFlat);
    if (m_pPanelTabs->GetAppearance() != ktTabAppearanceVisualStudio)
      m_pPanelTabs->SetAppearance(ktTabAppearanceVisualStudio);
    m_pPanelTabs->m_bHotTracking = m_pAutoHideTabs->m_bHotTracking = FALSE;
  }
}

int CKTDockingPaneWinExplorerTheme::DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc,
                                                    const CString& strTitle, BOOL bActive, BOOL bVertical) {
  if (m_themeRebar.HasTheme()) {
    // The rebar's background lined up with the docking site, clipped to
    // the caption.
    CWnd* pSite = pNode->GetDockingSite();
    // Stays null for node types other than the two below, such as a side panel. The background is
    // then fitted to the caption itself.
    CWnd* pWnd = nullptr;
    if (pNode->GetType() == KTNodeFloatingFrame) {
      pWnd = static_cast<CKTDockingPaneMiniWnd*>(pNode)->GetWnd();
      // A floating frame has no site behind it to line up with, so its own window takes that
      // place.
      pSite = pWnd;
    } else if (pNode->GetType() == KTNodeTabbedContainer) {
      pWnd = static_cast<CKTDockingPaneTabbedContainer*>(pNode)->GetWnd();
    }
    CRect rcBack = rc;
    // Puts the site's rectangle into the pane's client coordinates. With the site at (100, 100) on
    // screen and the pane's client area at (300, 150), rcBack starts at (-200, -50). Each caption
    // then shows its own slice of one background, and neighbours join without a seam.
    if (pSite && pSite->GetSafeHwnd() && pWnd && pWnd->GetSafeHwnd()) {
      pSite->GetWindowRect(&rcBack);
      pWnd->ScreenToClient(&rcBack);
    }
    // rcBack sets where the image lies and rc clips it, so nothing is painted outside the caption
    // although rcBack may be far larger.
    m_themeRebar.DrawThemeBackground(pDC->GetSafeHdc(), kRebarBackground, 0, &rcBack, &rc);
  }
  DrawCaptionButtons(pDC, pNode->GetCaptionButtons(), rc, bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText,
                     kExplorerButtonSize, kExplorerButtonGap, bVertical);
  SetCaptionTextColor(pDC, pNode, bActive);
  if (bVertical)
    rc.DeflateRect(1, 4, 0, 0);
  else
    rc.DeflateRect(4, 1, 0, 0);
  return DrawCaptionTitle(pDC, pNode, rc, strTitle, bVertical);
}
