// The ribbon paint manager around the tabs: the ribbon face with the tab
// row of a flat or composition frame and the minimised ribbon's edge, the
// caption band (with the frame painted by the ribbon, or without), the
// frame's side lines beside the tab row, the quick-access area and
// buttons, the system (file) button, and the popups of the system button
// and of quick-access controls that did not fit.
#include <algorithm>

#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_paint_images.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/themes/frame_paint_manager.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The composition frame's tab-row picture keeps 10 pixels at each side.
const CRect kDwmBackgroundMargins(10, 0, 10, 0);
constexpr int kQuickAccessFrameMargin = 3;
// The caption band's pictures: two frames (1 inactive), margins 0, 5, 0, 3.
constexpr int kFrameTopFrames = 2;
const CRect kFrameTopMargins(0, 5, 0, 3);
// The quick-access area reaches 15 left of the toolbar, 2 under the band's
// top; margins 16, 3, 16, 3.
constexpr int kQuickAccessAreaLead = 15;
constexpr int kQuickAccessAreaTop = 2;
const CRect kQuickAccessAreaMargins(16, 3, 16, 3);
// The window icon: 1 right of the border, its separator 6 right of it.
constexpr int kIconLead = 1;
constexpr int kIconSeparatorGap = 6;
// The round system button: three frames (0 normal, 1 selected, 2 the
// other states); the large picture from a 55-pixel square on; a 32-pixel
// window icon when the control has none.
constexpr int kSystemButtonFrames = 3;
constexpr int kLargeSystemButton = 55;
constexpr int kSystemIconSize = 32;
constexpr int kSystemStatePopuped = 4;
constexpr int kSystemStateSelected = 2;
constexpr int kSystemStateDisabled = 1;
// The file button: 3 frames (2 popped up, 1 selected) or 7 (5 disabled,
// 3 popped up and selected, 2 popped up, 4 keyboard, 1 selected); margins
// 3; a 16-pixel icon at most.
constexpr int kFileButtonLongCount = 7;
constexpr int kFileDisabled = 5;
constexpr int kFilePopupedSelected = 3;
constexpr int kFilePopuped = 2;
constexpr int kFileKeyboard = 4;
constexpr int kFileButtonMargin = 3;
constexpr int kFileIconSize = 16;
constexpr UINT kFileTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
// Quick-access buttons: 5 frames (4 disabled) and the more button 4;
// margins 2.
constexpr int kCustomizeFrames = 5;
constexpr int kCustomizeDisabled = 4;
constexpr int kMoreFrames = 4;
constexpr int kQuickAccessButtonMargin = 2;
constexpr int kPopupFrameMargin = 4;
constexpr int kSystemMenuButtonFrames = 2;
constexpr int kSystemMenuButtonMargin = 2;
constexpr UINT kDwmTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

// Down wins over selected, so a button that is both shows frame 2.
int ThreeStateFrame(BOOL bDown, BOOL bSelected) { return bDown ? 2 : bSelected ? 1 : 0; }

// Null when the control is null or has no parent; callers have to test the result.
CKTRibbonBar* RibbonOf(CKTControl* pControl) {
  return pControl && pControl->GetParent() ? KTGetRibbonBar(pControl->GetParent()) : nullptr;
}

// True only when the rectangles share some area. Ones that merely touch, such as 0 to 10 and 10 to
// 20, do not meet.
BOOL Meets(const CRect& a, const CRect& b) {
  CRect rc;
  return rc.IntersectRect(a, b);
}

// Both caption methods ask this so that the quick-access area is not drawn behind an empty
// toolbar. A missing collection counts as empty.
BOOL HasVisibleQuickAccessControls(CKTRibbonBar* pRibbonBar) {
  CKTRibbonQuickAccessControls* pControls = pRibbonBar->GetQuickAccessControls();
  for (int i = 0; pControls && i < pControls->GetCount(); ++i)
    if (pControls->GetAt(i)->IsVisible()) return TRUE;
  return FALSE;
}

// The system button is the round one: shown with the caption and the tabs,
// automatic style.
BOOL IsRoundSystemButton(CKTRibbonBar* pRibbonBar, CKTControl* pButton) {
  // Accepts null for either argument and answers FALSE, so a TRUE result also tells the caller
  // that the ribbon bar exists.
  return pRibbonBar && pButton && pRibbonBar->IsCaptionVisible() && pRibbonBar->IsTabsVisible() &&
         pButton->GetStyle() == ktButtonAutomatic;
}

}  // namespace

// ---- The face

void CKTRibbonPaintManager::FillRibbonBar(CDC* pDC, CKTRibbonBar* pRibbonBar) {
  // Paints from back to front: the plain face, the tab row's special background over it, then the
  // quick-access frame and the edge of a minimised ribbon. Changing the order would let the face
  // cover the details.
  if (!pDC || !pRibbonBar || !pRibbonBar->GetSafeHwnd()) return;
  CRect rcClient;
  pRibbonBar->GetClientRect(&rcClient);
  CRect rc = rcClient;
  if (pRibbonBar->IsFrameThemeEnabled()) rc.top += m_nCaptionHeight;
  const CRect rcTabs = pRibbonBar->GetTabControlRect();
  // The tab row is filled over the whole client width, not just under the tab control, which may
  // be narrower than the bar.
  const CRect rcTabRow(rc.left, rcTabs.top, rc.right, rcTabs.bottom);
  pDC->FillSolidRect(rcTabRow, m_clrRibbonFace);
  pDC->FillSolidRect(CRect(rc.left, rcTabs.bottom, rc.right, rc.bottom), m_clrRibbonFace);

  if (m_bFlatFrame) {
    if (pRibbonBar->IsDwmEnabled()) {
      // Plain GDI fills leave the alpha of black at zero, which desktop composition shows as
      // glass. The picture then goes on top of this base.
      pDC->FillSolidRect(rcTabRow, RGB(0, 0, 0));
      if (CKTResourceImage* pImage = LoadImage("RIBBONTABBACKGROUNDDWM")) {
        const int h = std::min(rcTabs.Height(), pImage->GetHeight());
        CRect rcSrc(0, pImage->GetHeight() - h, pImage->GetWidth(), pImage->GetHeight());
        pImage->DrawImage(pDC, CRect(rcClient.left, rcTabs.bottom - h, rcClient.right, rcTabs.bottom), rcSrc,
                          kDwmBackgroundMargins);
      }
    } else if (pRibbonBar->IsFrameThemeEnabled() && pRibbonBar->GetFrameHook() &&
               !pRibbonBar->GetFrameHook()->IsActive()) {
      // Reached only for a flat frame without composition whose window is inactive; an active one
      // keeps the face colour filled above.
      pDC->FillSolidRect(rcTabRow, m_clrRibbonInactiveFace);
    }
  }

  if (pRibbonBar->IsQuickAccessBelowRibbon()) {
    KTRibbonImageDraw how;
    how.rcMargins = KTRibbonMargins(kQuickAccessFrameMargin);
    KTDrawRibbonImage(pDC, LoadImage("RIBBONQUICKACCESSFRAME"), pRibbonBar->GetQuickAccessRect(), how);
  }
  if (!pRibbonBar->IsGroupsVisible() && !pRibbonBar->IsQuickAccessBelowRibbon()) {
    // With the groups hidden the bar ends at the tab row, so its last two pixel rows form the
    // edge: for a bottom of 50, the shadow is row 48 and the highlight row 49.
    pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, m_clrMinimizedFrameEdgeShadow);
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, m_clrMinimizedFrameEdgeHighlight);
  }
}

// ---- The caption band

void CKTRibbonPaintManager::DrawFrameCaptionBar(CDC* pDC, CKTRibbonBar* pRibbonBar, BOOL bActive) {
  // Works in layers: the band's background, the quick-access area, the window icon with its
  // separator, the context headers and at last the title. Later layers draw over earlier ones, so
  // the order matters.
  if (!pDC || !pRibbonBar) return;
  const CRect r = pRibbonBar->GetCaptionRect();
  const BOOL bDwm = pRibbonBar->IsDwmEnabled();
  if (!bDwm) {
    CKTResourceImage* pLeft = LoadImage("FRAMETOPLEFT");
    // The left corner picture decides whether the band is drawn at all: without it the method ends
    // before the icon, headers and title.
    if (!pLeft) return;
    CKTResourceImage* pRight = LoadImage("FRAMETOPRIGHT");
    KTRibbonImageDraw how;
    how.nFrames = kFrameTopFrames;
    how.nFrame = bActive ? 0 : 1;
    how.rcMargins = kFrameTopMargins;
    how.bColorKey = TRUE;
    // The corners keep their own widths and the centre fills what lies between them: in a band
    // from 0 to 800 with corners 8 wide, the centre runs from 8 to 792. Without a right picture it
    // reaches the band's right edge.
    const int nLeft = r.left + pLeft->GetWidth();
    const int nRight = r.right - (pRight ? pRight->GetWidth() : 0);
    KTDrawRibbonImage(pDC, pLeft, CRect(r.left, r.top, nLeft, r.bottom), how);
    // The same settings serve all three pictures, but only the left one is drawn with the colour
    // key, so it is switched off before the other two.
    how.bColorKey = FALSE;
    KTDrawRibbonImage(pDC, pRight, CRect(nRight, r.top, r.right, r.bottom), how);
    KTDrawRibbonImage(pDC, LoadImage("FRAMETOPCENTER"), CRect(nLeft, r.top, nRight, r.bottom), how);
  } else {
    pDC->FillSolidRect(r, RGB(0, 0, 0));
    CKTResourceImage* pImage = m_bFlatFrame ? LoadImage("RIBBONTABBACKGROUNDDWM") : nullptr;
    const CRect rcTabs = pRibbonBar->GetTabControlRect();
    // The lines of the picture that FillRibbonBar leaves over for the caption. Zero without a
    // picture, and zero or less when the tab row is as tall as the picture; nothing is drawn then.
    const int h = pImage ? pImage->GetHeight() - rcTabs.Height() : 0;
    if (h > 0) {
      CRect rcClient;
      pRibbonBar->GetClientRect(&rcClient);
      pImage->DrawImage(pDC, CRect(rcClient.left, rcTabs.top - h, rcClient.right, rcTabs.top),
                        CRect(0, 0, pImage->GetWidth(), h), kDwmBackgroundMargins);
    }
  }

  CKTControl* pSystemButton = pRibbonBar->GetSystemButton();
  const BOOL bRound = IsRoundSystemButton(pRibbonBar, pSystemButton);
  const CRect rcQuickAccess = pRibbonBar->GetQuickAccessRect();
  // The area picture needs every one of these conditions, the round system button among them. A
  // toolbar below the ribbon gets its own frame in FillRibbonBar instead.
  if (!pRibbonBar->IsQuickAccessBelowRibbon() && pRibbonBar->IsQuickAccessVisible() &&
      HasVisibleQuickAccessControls(pRibbonBar) && bRound) {
    CKTResourceImage* pArea =
        LoadImage(IsRectInRibbonCaption(pRibbonBar, rcQuickAccess) ? "RIBBONQUICKACCESSAREADWM"
                                                                   : "RIBBONQUICKACCESSAREA");
    if (pArea) {
      pArea->m_bMirrorInRtl = TRUE;
      KTRibbonImageDraw how;
      how.rcMargins = kQuickAccessAreaMargins;
      how.bColorKey = TRUE;
      // With the toolbar's corner at 60, 4 the area starts at 45, 6. Its height is the
      // quick-access height, not that of the toolbar's rectangle.
      const int nTop = rcQuickAccess.top + kQuickAccessAreaTop;
      KTDrawRibbonImage(pDC, pArea,
                        CRect(rcQuickAccess.left - kQuickAccessAreaLead, nTop, rcQuickAccess.right,
                              nTop + pRibbonBar->GetQuickAccessHeight()),
                        how);
    }
  }

  CKTOffice2007FrameHook* pHook = pRibbonBar->GetFrameHook();
  CWnd* pSite = pRibbonBar->GetSite();
  CKTFramePaintManager* pFramePainter = m_pOwner ? m_pOwner->GetFramePaintManager() : nullptr;
  // The round system button takes the place of the window icon, so the small icon is drawn only
  // without it, and only when a frame hook can give the border width.
  if (!bRound && pHook) {
    if (HICON hIcon = CKTFramePaintManager::GetFrameSmallIcon(pSite)) {
      const CSize szIcon(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
      const int x = r.left + pHook->GetBorderWidth() + kIconLead;
      // Centres the icon between the frame's top border and the band's bottom, then lifts it by
      // one: for a bottom of 30, an icon of 16 and a border of 8 this gives 7 + 4 - 1 = 10.
      const int y = (r.bottom - szIcon.cy) / 2 + pRibbonBar->GetFrameBorderTop() / 2 - 1;
      DrawCaptionIcon(pDC, pRibbonBar, x, y, x + szIcon.cx, y + szIcon.cy, hIcon);
      if (CKTResourceImage* pSeparator = LoadImage("SYSTEMICONSEPARATOR")) {
        const CSize sz = KTRibbonFrameSize(pSeparator, 1);
        const int nLeft = x + szIcon.cy + kIconSeparatorGap;
        const int nTop = y + szIcon.cy / 2 - sz.cy / 2;
        KTDrawRibbonImage(pDC, pSeparator, CRect(nLeft, nTop, nLeft + sz.cx, nTop + sz.cy),
                          KTRibbonImageDraw());
      }
    }
  }

  CKTRibbonTabContextHeaders* pHeaders = pRibbonBar->GetContextHeaders();
  if (pHeaders && pHeaders->GetCount() > 0) DrawContextHeaders(pDC, pRibbonBar, pHeaders);

  // Everything above can be drawn without the site window; the title needs its text and its zoomed
  // state.
  if (!pSite || !pSite->GetSafeHwnd()) return;
  CString strTitle;
  pSite->GetWindowText(strTitle);
  // The caption font has to be selected before the text is measured, or the centring below would
  // use the width of another font.
  CFont* pOldFont = pFramePainter ? pDC->SelectObject(pFramePainter->GetCaptionFont()) : nullptr;
  CRect rcTitle = pRibbonBar->GetCaptionTextRect();
  const CSize szText = pDC->GetTextExtent(strTitle);
  // Centres by moving the left edge only: in 300 pixels a text of 100 starts 100 further right. A
  // title that does not fit keeps the whole rectangle.
  if (szText.cx < rcTitle.Width()) rcTitle.left += (rcTitle.Width() - szText.cx) / 2;
  // A maximised window's title moves down by half the border width.
  if (pSite->IsZoomed() && pHook) rcTitle.top += pHook->GetBorderWidth() / 2;
  if (bDwm)
    DrawDwmCaptionText(pDC, rcTitle, strTitle, pSite, bActive);
  else if (pFramePainter)
    pFramePainter->DrawCaptionText(pDC, rcTitle, pSite, bActive);
  if (pOldFont) pDC->SelectObject(pOldFont);
}

void CKTRibbonPaintManager::DrawCaptionBar(CDC* pDC, CKTRibbonBar* pRibbonBar) {
  // The simpler band: the centre picture across the full width, in frame 0 whatever the window's
  // state, then the quick-access area and the context headers. It draws neither icon nor title.
  if (!pDC || !pRibbonBar) return;
  CRect r = pRibbonBar->GetCaptionRect();
  r.top -= 1;
  KTRibbonImageDraw how;
  how.nFrames = kFrameTopFrames;
  how.rcMargins = kFrameTopMargins;
  KTDrawRibbonImage(pDC, LoadImage("FRAMETOPCENTER"), r, how);

  const CRect rcQuickAccess = pRibbonBar->GetQuickAccessRect();
  if (!pRibbonBar->IsQuickAccessBelowRibbon() && pRibbonBar->IsQuickAccessVisible() &&
      HasVisibleQuickAccessControls(pRibbonBar) &&
      IsRoundSystemButton(pRibbonBar, pRibbonBar->GetSystemButton())) {
    if (CKTResourceImage* pArea = LoadImage("RIBBONQUICKACCESSAREA")) {
      pArea->m_bMirrorInRtl = TRUE;
      KTRibbonImageDraw area;
      area.rcMargins = kQuickAccessAreaMargins;
      area.bColorKey = TRUE;
      // Here the area starts at the top of the client area, whereas DrawFrameCaptionBar places it
      // relative to the toolbar's top.
      KTDrawRibbonImage(pDC, pArea,
                        CRect(rcQuickAccess.left - kQuickAccessAreaLead, 0, rcQuickAccess.right,
                              pRibbonBar->GetQuickAccessHeight()),
                        area);
    }
  }
  CKTRibbonTabContextHeaders* pHeaders = pRibbonBar->GetContextHeaders();
  if (pHeaders && pHeaders->GetCount() > 0) DrawContextHeaders(pDC, pRibbonBar, pHeaders);
}

void CKTRibbonPaintManager::DrawFrameEdges(CDC* pDC, CKTCommandBar* pBar) {
  // Draws into the frame's border, outside the client area, so the device context must have its
  // origin at the top left corner of the site window.
  CKTRibbonBar* pRibbonBar = pBar && pBar->IsRibbonBar() ? KTGetRibbonBar(pBar) : nullptr;
  if (!pDC || !pRibbonBar || !pRibbonBar->IsCaptionVisible() || !m_bFlatFrame) return;
  CKTOffice2007FrameHook* pHook = pRibbonBar->GetFrameHook();
  CWnd* pSite = pRibbonBar->GetSite();
  if (!pHook || !pSite || !pSite->GetSafeHwnd()) return;
  CKTFramePaintManager* pFramePainter = m_pOwner ? m_pOwner->GetFramePaintManager() : nullptr;
  if (!pFramePainter) return;
  CRect rcWindow, rcClient;
  pSite->GetWindowRect(&rcWindow);
  pSite->GetClientRect(&rcClient);
  pSite->ClientToScreen(&rcClient);
  CRect rcTabs = pRibbonBar->GetTabControlRect();
  // The tab rectangle goes from the ribbon's client coordinates to the screen and from there to
  // the window: a screen top of 110 in a window starting at 50 becomes 60.
  pRibbonBar->ClientToScreen(&rcTabs);
  rcTabs.OffsetRect(-rcWindow.left, -rcWindow.top);
  // The width of the left border, also used for the right one. In a window 800 wide with a border
  // of 8 the lines fall on columns 7 and 792, just outside the client area on both sides.
  const int nSide = rcClient.left - rcWindow.left;
  const COLORREF clr =
      (pHook->IsActive() ? pFramePainter->m_clrActiveBorder : pFramePainter->m_clrInactiveBorder)[0];
  const int nHeight = rcTabs.Height() - 1;
  pDC->FillSolidRect(nSide - 1, rcTabs.top, 1, nHeight, clr);
  pDC->FillSolidRect(rcWindow.Width() - nSide, rcTabs.top, 1, nHeight, clr);
}

void CKTRibbonPaintManager::DrawCaptionIcon(CDC* pDC, CKTRibbonBar* pRibbonBar, int nLeft, int nTop,
                                            int nRight, int nBottom, HICON hIcon) {
  if (!pDC || !hIcon) return;
  // The colour depth is looked up again only when the icon handle changes, so repaints with the
  // same icon skip the bitmap queries. This happens only under composition.
  if (pRibbonBar && pRibbonBar->IsDwmEnabled() && hIcon != m_hCaptionIcon) {
    m_hCaptionIcon = hIcon;
    ICONINFO info{};
    // Starts as FALSE so that a failed query, or an icon without a colour bitmap, counts as having
    // no alpha.
    m_bCaptionIconAlpha = FALSE;
    if (::GetIconInfo(hIcon, &info)) {
      BITMAP bm{};
      if (info.hbmColor && ::GetObject(info.hbmColor, sizeof(bm), &bm))
        m_bCaptionIconAlpha = bm.bmBitsPixel == 32;
      // GetIconInfo makes new bitmaps that belong to the caller; without these deletions each
      // change of icon would leak GDI objects.
      if (info.hbmColor) ::DeleteObject(info.hbmColor);
      if (info.hbmMask) ::DeleteObject(info.hbmMask);
    }
  }
  ::DrawIconEx(pDC->GetSafeHdc(), nLeft, nTop, hIcon, nRight - nLeft, nBottom - nTop, 0, nullptr, DI_NORMAL);
}

void CKTRibbonPaintManager::DrawDwmCaptionText(CDC* pDC, CRect rc, const CString& strText, CWnd*,
                                               BOOL bActive) {
  if (!pDC) return;
  CKTFramePaintManager* pFramePainter = m_pOwner ? m_pOwner->GetFramePaintManager() : nullptr;
  COLORREF clr = pFramePainter ? (bActive ? pFramePainter->m_clrActiveCaptionText
                                          : pFramePainter->m_clrInactiveCaptionText)
                               : (COLORREF)-1;
  // The value -1 stands for a colour that is not set, either because there is no frame painter or
  // because the painter holds that value; the system's caption text colour then steps in.
  if (clr == (COLORREF)-1) clr = ::GetSysColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
  const COLORREF clrOld = pDC->SetTextColor(clr);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CKTPaintManager::DrawCompositedText(pDC, strText, rc, kDwmTextFormat, TRUE);
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
}

// ---- The system button

void CKTRibbonPaintManager::DrawSystemButton(CDC* pDC, CKTControl* pControl, CRect rc) {
  if (!pDC || !pControl) return;
  CKTRibbonBar* pRibbonBar = RibbonOf(pControl);
  const BOOL bSelected = pControl->GetSelected() != 0;
  const BOOL bPopuped = pControl->GetPopuped();
  const BOOL bEnabled = pControl->GetEnabled();
  if (IsRoundSystemButton(pRibbonBar, pControl)) {
    // The order of the tests is the priority: popped up beats selected, and selected beats
    // disabled, so a disabled button that is selected shows the selected state.
    const int nState = bPopuped    ? kSystemStatePopuped
                       : bSelected ? kSystemStateSelected
                       : !bEnabled ? kSystemStateDisabled
                                   : 0;
    CKTImageManagerIcon* pIcon = pControl->GetImage(kSystemIconSize);
    auto drawIcon = [&](CKTImageManagerIcon* pImage) {
      const CSize sz(pImage->GetWidth(), pImage->GetHeight());
      // The added 1 puts the odd pixel of the leftover height above the icon: an icon 31 high in
      // 40 pixels starts at 5, not 4. An even leftover is not changed by it.
      const CPoint pt(rc.left + (rc.Width() - sz.cx) / 2, rc.top + (rc.Height() - sz.cy + 1) / 2);
      m_pOwner->DrawImage(pDC, pt, sz, pImage, pControl->GetSelected(), pControl->GetPressed(), bEnabled,
                          FALSE, bPopuped);
    };
    // An icon wider than 32 pixels is taken as the whole button: it is drawn alone, without the
    // round picture behind it.
    if (pIcon && pIcon->GetWidth() > kSystemIconSize) {
      drawIcon(pIcon);
      return;
    }
    CKTResourceImage* pImage = nullptr;
    if (rc.Width() >= kLargeSystemButton && rc.Height() >= kLargeSystemButton)
      pImage = LoadImage("FRAMESYSTEMBUTTON52");
    // Serves both smaller buttons and a large button whose own picture cannot be loaded.
    if (!pImage) pImage = LoadImage("FRAMESYSTEMBUTTON");
    if (!pImage) return;
    KTRibbonImageDraw how;
    how.nFrames = kSystemButtonFrames;
    // Maps the state values to picture frames: 0 stays 0, selected (2) becomes 1, and both popped
    // up (4) and disabled (1) become 2.
    how.nFrame = nState == 0 ? 0 : nState == kSystemStateSelected ? 1 : 2;
    how.bColorKey = TRUE;
    KTDrawRibbonImage(pDC, pImage, KTRibbonCentred(rc, KTRibbonFrameSize(pImage, kSystemButtonFrames)), how);
    if (pIcon) {
      drawIcon(pIcon);
    } else if (HICON hIcon = CKTFramePaintManager::GetFrameLargeIcon(pRibbonBar->GetSite())) {
      ::DrawIconEx(pDC->GetSafeHdc(), (rc.left + rc.right - 33) / 2, (rc.top + rc.bottom - 31) / 2, hIcon,
                   kSystemIconSize, kSystemIconSize, 0, nullptr, DI_NORMAL);
    }
    return;
  }

  CKTResourceImage* pImage = LoadImage("FILEBUTTON");
  // Without the file button picture the owning paint manager draws the control as an ordinary
  // popup button.
  if (!pImage) {
    m_pOwner->DrawControlPopupParent(pDC, pControl, TRUE);
    return;
  }
  const int nFrames = m_nFileButtonImageCount;
  int nFrame;
  CRect rcDest = rc;
  CRect rcSrc;
  if (nFrames == kFileButtonLongCount) {
    // The combined state is tested before its parts; with the popped-up test first, the frame for
    // popped up and selected could not be reached. Keyboard selection likewise comes before plain
    // selection.
    nFrame = !bEnabled                                       ? kFileDisabled
             : bPopuped && bSelected                         ? kFilePopupedSelected
             : bPopuped                                      ? kFilePopuped
             : KTIsKeyboardSelected(pControl->GetSelected()) ? kFileKeyboard
             : bSelected                                     ? 1
                                                             : 0;
    rcSrc = pImage->GetSource(nFrame, nFrames);
    // The frame's last line shows only while the popup is open, one pixel below the button. For a
    // frame 24 high on a button of 23, this draws 24 lines onto 24 when open and 23 onto 23
    // otherwise, so nothing is stretched.
    if (bPopuped)
      rcDest.bottom += 1;
    else
      rcSrc.bottom -= 1;
  } else {
    // Any other image count is handled as the three-frame layout, which has no frame of its own
    // for a disabled button.
    nFrame = ThreeStateFrame(bPopuped, bSelected);
    rcSrc = pImage->GetSource(nFrame, nFrames);
  }
  pImage->DrawImageTransparent(pDC, rcDest, rcSrc, KTRibbonMargins(kFileButtonMargin), kKTRibbonColorKey, 0);

  if (pControl->GetStyle() == ktButtonIcon) {
    if (CKTImageManagerIcon* pIcon = pControl->GetImage(kFileIconSize)) {
      // Larger icons are reduced to 16 in each direction and smaller ones keep their size: 32 by
      // 32 becomes 16 by 16, while 12 by 12 stays.
      const CSize sz(std::min(pIcon->GetWidth(), kFileIconSize), std::min(pIcon->GetHeight(), kFileIconSize));
      const CRect rcIcon = KTRibbonCentred(rc, sz);
      m_pOwner->DrawImage(pDC, rcIcon.TopLeft(), sz, pIcon, pControl->GetSelected(), pControl->GetPressed(),
                          bEnabled, FALSE, bPopuped);
    }
    return;
  }
  CString strCaption = pControl->GetCaption();
  // The text is drawn with DT_NOPREFIX, which would show the ampersand itself, so "&File" is
  // turned into "File" first. Only the local copy changes.
  CKTPaintManager::StripMnemonics(strCaption);
  const COLORREF clrOld = pDC->SetTextColor(m_clrFileButtonText);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  // The last argument asks for composited text only when the button lies in the ribbon's caption.
  CKTPaintManager::DrawCompositedText(pDC, strCaption, rc, kFileTextFormat,
                                      pRibbonBar && IsRectInRibbonCaption(pRibbonBar, rc));
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
}

// ---- The quick-access buttons and the popups

void CKTRibbonPaintManager::DrawQuickAccessCustomizeButton(CDC* pDC, CKTControl* pControl) {
  if (!pDC || !pControl) return;
  KTRibbonImageDraw how;
  how.nFrames = kCustomizeFrames;
  // Disabled is tested first and hides the other states. Frame 3 of the picture is not chosen
  // here.
  how.nFrame = !pControl->GetEnabled() ? kCustomizeDisabled
                                       : ThreeStateFrame(pControl->GetPopuped(), pControl->GetSelected());
  how.rcMargins = KTRibbonMargins(kQuickAccessButtonMargin);
  how.bColorKey = TRUE;
  how.bComposited = pControl->IsInRibbonCaption();
  KTDrawRibbonImage(pDC, LoadImage("RIBBONQUICKACCESSBUTTON"), pControl->GetRect(), how);
}

void CKTRibbonPaintManager::DrawQuickAccessMoreButton(CDC* pDC, CKTControl* pControl) {
  if (!pDC || !pControl) return;
  KTRibbonImageDraw how;
  how.nFrames = kMoreFrames;
  // Unlike the customise button, this one does not look at the enabled state, so only frames 0 to
  // 2 are used.
  how.nFrame = ThreeStateFrame(pControl->GetPopuped(), pControl->GetSelected());
  how.rcMargins = KTRibbonMargins(kQuickAccessButtonMargin);
  how.bColorKey = TRUE;
  how.bComposited = pControl->IsInRibbonCaption();
  KTDrawRibbonImage(pDC, LoadImage("RIBBONQUICKACCESSMORE"), pControl->GetRect(), how);
}

void CKTRibbonPaintManager::FillMorePopupToolBar(CDC* pDC, CKTCommandBar* pBar) {
  if (!pDC || !pBar || !pBar->GetSafeHwnd()) return;
  CKTResourceImage* pImage = LoadImage("MOREPOPUPBARFRAME");
  // A theme without a picture for the more popup falls back to the frame of ordinary popups.
  if (!pImage) pImage = LoadImage("POPUPBARFRAME");
  CRect rc;
  pBar->GetClientRect(&rc);
  KTRibbonImageDraw how;
  how.rcMargins = KTRibbonMargins(kPopupFrameMargin);
  KTDrawRibbonImage(pDC, pImage, rc, how);
}

void CKTRibbonPaintManager::FillSystemPopupBar(CDC* pDC, CKTCommandBar* pBar) {
  if (!pDC || !pBar || !pBar->GetSafeHwnd()) return;
  CKTResourceImage* pImage = LoadImage("RIBBONSYSTEMMENU");
  if (!pImage) return;
  CRect rcClient;
  pBar->GetClientRect(&rcClient);
  // The popup's own borders serve as the picture's margins, so the unstretched edges of the
  // picture match the room the bar keeps around its content.
  pImage->DrawImageTransparent(pDC, rcClient, pImage->GetSource(0, 1), pBar->GetBorders(), (COLORREF)-1, 0);

  CKTPopupBar* pPopup = DYNAMIC_DOWNCAST(CKTPopupBar, pBar);
  CKTControlPopup* pButton = pPopup ? pPopup->GetControlPopup() : nullptr;
  CKTRibbonBar* pRibbonBar =
      pButton && DYNAMIC_DOWNCAST(CKTRibbonControlSystemButton, pButton) ? RibbonOf(pButton) : nullptr;
  // The open popup can cover the system button, so the button is painted again on the popup's
  // surface. Its rectangle is first mapped from the ribbon's client area to the popup's, and
  // nothing is drawn when the two do not overlap.
  if (pRibbonBar && pRibbonBar->IsCaptionVisible() && pRibbonBar->GetSafeHwnd()) {
    CRect rcButton = pButton->GetRect();
    pRibbonBar->MapWindowPoints(pBar, &rcButton);
    if (Meets(rcButton, rcClient)) DrawSystemButton(pDC, pButton, rcButton);
  }

  CKTControls* pControls = pBar->GetControls();
  for (int i = 0; pControls && i < pControls->GetCount(); ++i) {
    CKTControl* pControl = pControls->GetAt(i);
    // Only the first control with the wrap flag counts: its row gets the list background, unless
    // the theme has no such colour (-1), and the loop ends there in either case.
    if (!pControl->GetWrap()) continue;
    const COLORREF clr = GetResourceImages()->GetImageColor("Ribbon", "RecentFileListBackground");
    if (clr != (COLORREF)-1) pDC->FillSolidRect(pControl->GetRowRect(), clr);
    break;
  }
}

CSize CKTRibbonPaintManager::DrawSystemPopupBarButton(CDC* pDC, CKTControl* pControl) {
  if (!pDC || !pControl) return CSize(0, 0);
  KTRibbonImageDraw how;
  how.nFrames = kSystemMenuButtonFrames;
  how.nFrame = pControl->GetSelected() ? 1 : 0;
  how.rcMargins = KTRibbonMargins(kSystemMenuButtonMargin);
  how.bColorKey = TRUE;
  KTDrawRibbonImage(pDC, LoadImage("RIBBONSYSTEMMENUBUTTON"), pControl->GetRect(), how);
  // The highlight is already down when the owner draws the control over it; the size the owner
  // reports is passed on to the caller.
  return m_pOwner->DrawControlPopupParent(pDC, pControl, TRUE);
}
