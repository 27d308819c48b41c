// The grippered, Visual Studio 6, Visual Studio 2003 and Visio docking
// themes.
#include "toolkit/docking/docking_themes.h"

#include "toolkit/docking/docking_internal.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

// Colour-table entries (0-30 the system's, the rest the toolkit's).
constexpr int kColorFace = COLOR_BTNFACE;
constexpr int kColorShadow = COLOR_BTNSHADOW;
constexpr int kColorHighlight = COLOR_BTNHIGHLIGHT;
constexpr int kColorButtonText = COLOR_BTNTEXT;
// Beyond the system's range, so it is looked up in the toolkit's part of the table.
constexpr int kColorInactiveOutline = 52;
// Caption buttons and their gaps, grip bars and the title's insets.
constexpr int kGrippedButtonSize = 14;
constexpr int kButtonGap = 2;
// Thickness of one bar across the caption; DrawGripBars places its pair with offsets that assume
// 3.
constexpr int kGripBarDepth = 3;
constexpr int kGripStartGap = 4;
// Along runs in the reading direction of the caption and across is at right angles to it, so the
// two change sides when the caption is vertical.
constexpr int kTitleInsetAlong = 4;
constexpr int kTitleInsetAcross = 1;
constexpr int kTitleEndInset = 2;

}  // namespace

// ---- Grippered ----

CKTDockingPaneGripperedTheme::CKTDockingPaneGripperedTheme() { m_nCaptionButtonStyle = 1; }

// The base runs first, since the caption colours are replaced afterwards. Each light colour equals
// its partner, so any blend between them is flat, and active and inactive captions look alike.
void CKTDockingPaneGripperedTheme::RefreshMetrics() {
  CKTDockingPaneDefaultTheme::RefreshMetrics();
  m_clrActiveCaption = m_clrActiveCaptionLight = GetColor(kColorFace);
  m_clrInactiveCaption = m_clrInactiveCaptionLight = GetColor(kColorFace);
  m_clrActiveCaptionText = m_clrInactiveCaptionText = GetColor(kColorButtonText);
}

void CKTDockingPaneGripperedTheme::DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) {
  const BOOL bVertical = pContainer->IsCaptionVertical();
  // The top margin is the leading offset in both orientations, so a vertical caption uses it from
  // the left.
  const int nStart = m_rcCaptionMargin.top;
  CRect rcCaption = rc, rcFill = rc;
  if (bVertical) {
    rcCaption.left = rc.left + nStart;
    rcCaption.right = rcCaption.left + m_nCaptionHeight + 1;
    rcFill.right = rcCaption.right + 2;
  } else {
    rcCaption.top = rc.top + nStart;
    // With a top of 0, a margin of 3 and a caption height of 16, the caption covers rows 3 to 19
    // and the fill rows 0 to 21.
    rcCaption.bottom = rcCaption.top + m_nCaptionHeight + 1;
    rcFill.bottom = rcCaption.bottom + 2;
  }
  // The fill comes first because the caption part draws over it and does not clear its own
  // background.
  pDC->FillSolidRect(rcFill, GetColor(kColorFace));
  // With m_bHighlightActive off, an active container is drawn as inactive. The themes below change
  // the look by supplying their own DrawCaptionPart.
  DrawCaptionPart(pDC, pContainer, rcCaption, pContainer->GetCaptionText(), m_bHighlightActive && pContainer->IsActive(),
                  bVertical);
}

void CKTDockingPaneGripperedTheme::DrawGripBars(CDC* pDC, CRect rc, int nStart, int nEnd, BOOL bVertical) {
  // A long title can leave no room for the grip, and then nothing is drawn instead of bars of
  // negative length.
  if (nEnd <= nStart) return;
  const COLORREF clrLight = GetColor(kColorHighlight), clrDark = GetColor(kColorShadow);
  if (bVertical) {
    const int nMiddle = (rc.left + rc.right) / 2;
    // Two bars 3 pixels thick lie evenly about the middle with a one-pixel gap: a middle of 10
    // gives columns 7-9 and 11-13.
    for (int x : {nMiddle - 3, nMiddle + 1})
      pDC->Draw3dRect(x, nStart, kGripBarDepth, nEnd - nStart, clrLight, clrDark);
  } else {
    const int nMiddle = (rc.top + rc.bottom) / 2;
    for (int y : {nMiddle - 3, nMiddle + 1})
      pDC->Draw3dRect(nStart, y, nEnd - nStart, kGripBarDepth, clrLight, clrDark);
  }
}

// Draws buttons, title and grip in that order and returns the title's extent, 0 when there is no
// title. Title and grip are laid out from rc as it stands after the buttons are drawn.
int CKTDockingPaneGripperedTheme::DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc,
                                                  const CString& strTitle, BOOL bActive, BOOL bVertical) {
  const COLORREF clrText = bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText;
  DrawCaptionButtons(pDC, pNode->GetCaptionButtons(), rc, clrText, kGrippedButtonSize, kButtonGap, bVertical);
  SetCaptionTextColor(pDC, pNode, bActive);
  CRect rcText = rc;
  if (bVertical) {
    // DeflateRect takes left, top, right, bottom, so a vertical title is inset by 4 at its top,
    // where it starts, and by 2 at its bottom.
    rcText.DeflateRect(kTitleInsetAcross, kTitleInsetAlong, 0, kTitleEndInset);
  } else {
    rcText.DeflateRect(kTitleInsetAlong, kTitleInsetAcross, kTitleEndInset, 0);
  }
  const int cx = strTitle.IsEmpty() ? 0 : DrawCaptionTitle(pDC, pNode, rcText, strTitle, bVertical);
  // The grip follows the title after a gap: a title starting at 4 and 50 long puts it at 58. An
  // empty title drops the gap too, and the grip starts at 4.
  const int nStart = (bVertical ? rcText.top : rcText.left) + (cx ? cx + kGripStartGap : 0);
  // The bars are centred on rc, not on the inset text rectangle, and run to its full end.
  DrawGripBars(pDC, rc, nStart, bVertical ? rc.bottom : rc.right, bVertical);
  return cx;
}

// ---- Visual Studio 6 ----

CKTDockingPaneVisualStudio6Theme::CKTDockingPaneVisualStudio6Theme() { m_nCaptionButtonStyle = 0; }

// Title and active state are ignored: the caption is only buttons and grip, in the inactive text
// colour at all times.
int CKTDockingPaneVisualStudio6Theme::DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc, const CString&,
                                                      BOOL, BOOL bVertical) {
  DrawCaptionButtons(pDC, pNode->GetCaptionButtons(), rc, m_clrInactiveCaptionText, kGrippedButtonSize, kButtonGap,
                     bVertical);
  DrawGripBars(pDC, rc, (bVertical ? rc.top : rc.left) + kGripStartGap, bVertical ? rc.bottom : rc.right, bVertical);
  // The starting gap is all that lies before the grip, so it is returned where the other themes
  // return the title's extent.
  return kGripStartGap;
}

// ---- Visual Studio 2003 ----

void CKTDockingPaneVisualStudio2003Theme::COfficePanelColorSet::RefreshMetrics() {
  CColorSetVisualStudio2003::RefreshMetrics();
  // The darker borders apply only to a flat appearance, and only once the set has a paint manager.
  // The base call has to come first, or it would overwrite them.
  if (m_pPaintManager && m_pPaintManager->GetAppearance() == ktTabAppearanceFlat) {
    m_clrFrameBorder.SetStandardValue(::GetSysColor(COLOR_3DDKSHADOW));
    m_clrTabBorder.SetStandardValue(::GetSysColor(COLOR_3DDKSHADOW));
  }
}

CKTDockingPaneVisualStudio2003Theme::CKTDockingPaneVisualStudio2003Theme() {
  m_bBoldCaptions = FALSE;
  m_pAutoHideTabs->SetAppearance(ktTabAppearanceFlat);
  // The colour set changes borders only for a flat appearance, so it belongs with the
  // SetAppearance call above.
  m_pAutoHideTabs->SetColorSet(new COfficePanelColorSet);
  m_pPanelTabs->SetAppearance(ktTabAppearanceVisualStudio);
}

void CKTDockingPaneVisualStudio2003Theme::RefreshMetrics() {
  // The grippered version sets all six caption colours to plain face and button text; each of them
  // is replaced below, so this call has to stay first.
  CKTDockingPaneGripperedTheme::RefreshMetrics();
  m_clrActiveCaption = GetColor(COLOR_ACTIVECAPTION);
  m_clrActiveCaptionLight = GetColor(COLOR_GRADIENTACTIVECAPTION);
  m_clrInactiveCaption = GetColor(COLOR_INACTIVECAPTION);
  m_clrInactiveCaptionLight = ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION);
  m_clrInactiveCaptionText = GetColor(kColorButtonText);
  m_clrActiveCaptionText = GetColor(COLOR_CAPTIONTEXT);
}

COLORREF CKTDockingPaneVisualStudio2003Theme::DrawCaptionBackground(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc,
                                                                    BOOL bActive, BOOL bVertical) {
  // With gradients on, active and inactive captions are both filled. With them off, only the
  // active one is, and an inactive side panel gets no background or outline here.
  if (m_bGradientCaptions) {
    GetDrawHelpers()->GradientFill(pDC, rc, bActive ? m_clrActiveCaption : m_clrInactiveCaption,
                 bActive ? m_clrActiveCaptionLight : m_clrInactiveCaptionLight, !bVertical);
  } else if (bActive) {
    pDC->FillSolidRect(rc, m_clrActiveCaptionLight);
  } else if (pNode->GetType() != KTNodeSidePanel) {
    // A one-pixel outline without its corner pixels.
    const COLORREF clr = GetColor(kColorInactiveOutline);
    // Each edge stops one pixel short at both ends: a caption 100 wide from 0 gets its top line on
    // columns 1 to 98.
    pDC->FillSolidRect(rc.left + 1, rc.top, rc.Width() - 2, 1, clr);
    pDC->FillSolidRect(rc.left + 1, rc.bottom - 1, rc.Width() - 2, 1, clr);
    pDC->FillSolidRect(rc.left, rc.top + 1, 1, rc.Height() - 2, clr);
    pDC->FillSolidRect(rc.right - 1, rc.top + 1, 1, rc.Height() - 2, clr);
  }
  const COLORREF clrGlyph = bActive ? m_clrActiveCaptionGlyph : m_clrInactiveCaptionGlyph;
  // A glyph colour of -1 means none was set, and the buttons then follow the caption's text
  // colour.
  if (clrGlyph != (COLORREF)-1) return clrGlyph;
  return bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText;
}

int CKTDockingPaneVisualStudio2003Theme::DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc,
                                                         const CString& strTitle, BOOL bActive, BOOL bVertical) {
  // The background goes down first, since it would cover anything drawn earlier, and its result is
  // the colour for the button glyphs.
  const COLORREF clrGlyph = DrawCaptionBackground(pDC, pNode, rc, bActive, bVertical);
  DrawCaptionButtons(pDC, pNode->GetCaptionButtons(), rc, clrGlyph, m_nCaptionButtonSize, kButtonGap, bVertical);
  SetCaptionTextColor(pDC, pNode, bActive);
  // The insets apply to rc as it is after the button call, and there is no end inset because no
  // grip follows the title.
  if (bVertical)
    rc.DeflateRect(kTitleInsetAcross, kTitleInsetAlong, 0, 0);
  else
    rc.DeflateRect(kTitleInsetAlong, kTitleInsetAcross, 0, 0);
  return DrawCaptionTitle(pDC, pNode, rc, strTitle, bVertical);
}

// ---- The Visio looks ----

namespace {

constexpr int kColorPaneFace = 30;
constexpr int kColorPaneFaceActive = 31;
constexpr int kColorPaneCorner = 51;
constexpr int kColorGripInactive = 38;
constexpr int kVisioButtonSize = 16;
// Used both as the margin around the content and as the extra depth of the caption band, so a
// change moves both.
constexpr int kVisioBorder = 3;
constexpr int kGripLinesAfterTitle = 10;
constexpr int kFrameGripAfterTitle = 14;
// Compared with the panel tabs' GetPosition value; the constructor sets 0, so the other case
// applies until the position is changed.
constexpr int kTabsAtBottom = 2;

}  // namespace

CKTDockingPaneOffice2002VisioTheme::CKTDockingPaneOffice2002VisioTheme() {
  m_nCaptionSpacing = 2;
  m_nCaptionButtonStyle = 2;
  m_pAutoHideTabs->SetAppearance(ktTabAppearanceFlat);
  m_pPanelTabs->SetAppearance(ktTabAppearanceVisio);
  m_pPanelTabs->SetPosition(0);
}

// Goes straight to CKTDockingPanePaintManager, without the caption colours the grippered theme
// assigns. The drawing below asks GetColor for its colours instead.
void CKTDockingPaneOffice2002VisioTheme::RefreshMetrics() { CKTDockingPanePaintManager::RefreshMetrics(); }

// Reduces the whole pane rectangle to the content inside caption and borders. DrawPane and the
// container's HitTest both depend on it, so a change here moves the clickable caption as well as
// the picture.
void CKTDockingPaneOffice2002VisioTheme::AdjustCaptionRect(const CKTDockingPaneTabbedContainer* pContainer,
                                                           CRect& rect) const {
  CKTDockingPanePaintManager::AdjustCaptionRect(pContainer, rect);
  if (pContainer->HasCaption()) {
    if (pContainer->IsCaptionVertical())
      rect.left += kVisioBorder;
    else
      rect.top += kVisioBorder;
  } else {
    rect.top += kVisioBorder;
  }
  rect.right -= kVisioBorder;
  rect.bottom -= kVisioBorder;
  // Without tabs, one more pixel on each side is kept for the frame line that DrawPane draws: a
  // right edge of 200 becomes 197, then 196.
  if (!pContainer->IsTabsVisible() && m_pPanelTabs->GetPosition() != kTabsAtBottom) rect.DeflateRect(1, 1);
}

void CKTDockingPaneOffice2002VisioTheme::DrawPane(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) {
  const BOOL bActive = m_bHighlightActive && pContainer->IsActive();
  pDC->FillSolidRect(rc, GetColor(bActive ? kColorPaneFaceActive : kColorPaneFace));
  // Text is drawn without a background box, so the face colour filled above shows through.
  pDC->SetBkMode(TRANSPARENT);
  CRect rcContent = rc;
  if (pContainer->HasCaption()) {
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, GetColor(kColorFace));
    DrawCaption(pDC, pContainer, rc);
    // The content starts one row lower to leave the line just drawn along the top visible.
    rcContent.top += 1;
  }
  CRect rcTabs = rcContent;
  AdjustCaptionRect(pContainer, rcTabs);
  if (pContainer->IsTabsVisible()) {
    m_pPanelTabs->DrawTabControl(pContainer, pDC, rcTabs);
  } else if (CKTTabPaintManager::CColorSet* pSet = m_pPanelTabs->GetColorSet()) {
    // Grows the rectangle back into the pixel AdjustCaptionRect set aside, so the line runs around
    // the content and not over it.
    rcTabs.InflateRect(1, 1);
    const COLORREF clr = pSet->m_clrFrameBorder;
    pDC->Draw3dRect(rcTabs, clr, clr);
  }
  const COLORREF clrCorner = GetColor(kColorPaneCorner);
  // Corners are set last because the fill and the caption's top line cover the same pixels. Right
  // and bottom are exclusive, hence the -1.
  pDC->SetPixel(rc.left, rc.top, clrCorner);
  pDC->SetPixel(rc.right - 1, rc.top, clrCorner);
  pDC->SetPixel(rc.left, rc.bottom - 1, clrCorner);
  pDC->SetPixel(rc.right - 1, rc.bottom - 1, clrCorner);
}

void CKTDockingPaneOffice2002VisioTheme::DrawGripLines(CDC* pDC, CRect rc, int nStart, int nEnd, COLORREF clr) {
  if (nEnd <= nStart) return;
  const int nMiddle = (rc.top + rc.bottom) / 2;
  // Four one-pixel lines with one-pixel gaps about the middle: a middle of 10 gives rows 7, 9, 11
  // and 13.
  for (int d : {-3, -1, 1, 3}) pDC->FillSolidRect(nStart, nMiddle + d, nEnd - nStart, 1, clr);
}

void CKTDockingPaneOffice2002VisioTheme::DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) {
  const BOOL bActive = m_bHighlightActive && pContainer->IsActive();
  CRect rcBand(rc.left, rc.top, rc.right, rc.top + m_nCaptionHeight + kVisioBorder);
  // With a caption height of 16 the band is 19 deep, and after trimming it covers rows 2 to 16.
  rcBand.DeflateRect(2, 2);
  CRect rcButtons = rcBand;
  // The copy goes to the button call so that rcBand keeps the full band for centring the grip.
  // What rcButtons holds afterwards bounds the title and ends the grip.
  DrawCaptionButtons(pDC, pContainer->GetCaptionButtons(), rcButtons, RGB(0, 0, 0), kVisioButtonSize, 0, FALSE);
  CKTDockingPane* pPane = pContainer->GetSelected();
  // No selected pane counts as enabled, so the text is greyed only for a pane whose window bit is
  // off.
  const BOOL bEnabled = !pPane || (pPane->GetEnabled() & kPaneEnabledWindow);
  pDC->SetTextColor(GetColor(bEnabled ? kColorButtonText : COLOR_GRAYTEXT));
  CRect rcText = rcButtons;
  const CString strTitle = pContainer->GetCaptionText();
  const int cx = strTitle.IsEmpty() ? 0 : DrawCaptionTitle(pDC, pContainer, rcText, strTitle, FALSE);
  // The grip starts 10 pixels after the title: a left of 2 and a title 80 wide put it at 92. An
  // active pane differs by the darker button text colour.
  DrawGripLines(pDC, rcBand, rcText.left + cx + kGripLinesAfterTitle, rcButtons.right,
                GetColor(bActive ? kColorButtonText : kColorGripInactive));
}

void CKTDockingPaneOffice2002VisioTheme::DrawFloatingFrame(CDC* pDC, CKTDockingPaneMiniWnd* pFrame, CRect rc) {
  const COLORREF clrFace = GetColor(pFrame->IsActive() ? kColorPaneFaceActive : kColorPaneFace);
  // Three nested one-pixel frames follow, each drawn after shrinking rc by 1, so the caption band
  // starts 3 pixels in from the window's edge.
  pDC->Draw3dRect(rc, clrFace, RGB(0, 0, 0));
  rc.DeflateRect(1, 1);
  pDC->Draw3dRect(rc, GetColor(kColorHighlight), GetColor(kColorShadow));
  rc.DeflateRect(1, 1);
  pDC->Draw3dRect(rc, clrFace, clrFace);
  rc.DeflateRect(1, 1);
  CRect rcBand(rc.left, rc.top, rc.right, rc.top + m_nCaptionHeight + kVisioBorder);
  pDC->FillSolidRect(rcBand, clrFace);
  CRect rcButtons = rcBand;
  DrawCaptionButtons(pDC, pFrame->GetCaptionButtons(), rcButtons, GetColor(kColorButtonText), kVisioButtonSize, 0,
                     FALSE);
  const CString strTitle = pFrame->GetTitle();
  CRect rcText(rcBand.left + kTitleInsetAlong, rcBand.top, rcButtons.right, rcBand.bottom);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetColor(kColorButtonText));
  // The font is selected before measuring, because GetTextExtent uses the one current in the
  // device context. The old font goes back so that m_fntCaption is not left selected.
  CFont* pOld = pDC->SelectObject(&m_fntCaption);
  // This is the untrimmed width, even where DrawText shortens the title with an ellipsis. A title
  // 300 wide in a 200-pixel band puts the grip's start past its end, and DrawGripLines then draws
  // nothing.
  const int cx = pDC->GetTextExtent(strTitle, strTitle.GetLength()).cx;
  pDC->DrawText(strTitle, rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  pDC->SelectObject(pOld);
  DrawGripLines(pDC, rcBand, rcText.left + cx + kFrameGripAfterTitle, rcButtons.right - kGripStartGap,
                GetColor(kColorButtonText));
}
