// The drawing of the Visual Studio themes: the rounded highlight frame,
// hot popup rows and menu-bar items, separators, borders, the popup's icon
// column (2008), and the docked bars' bodies (2010).
//
// Visual Studio 2008, DrawRectangle, the first rule that applies:
//   popup row selected, unchecked, unpressed   menu highlight gradient one
//                                              pixel in, rounded frame
//   other popup rows                           the Office 2003 rule
//   menu-bar item selected, unchecked,         window-coloured edges without
//     unpressed, enabled                       corners, a frame in 32 with
//                                              mixed corners, the fill
//   popped and enabled, not a popup bar        popped gradient, frame in 32
//   otherwise                                  the Office 2003 rule
// Visual Studio 2010 keeps the first and third with its hot gradient (or
// palette 31) and a rounded frame in 32.
#include <algorithm>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/themes/paint_manager_internal.h"
#include "toolkit/themes/whidbey_theme.h"

namespace {

// The rounded frame: lines stop this far from each corner.
constexpr int kCornerSpan = 3;
// The alpha of the corner pixels: on the diagonal, beside it, further out.
constexpr int kCornerOpaque = 255;
// Blending is out of 255, so 60 puts about 24 percent of the frame colour beside the corner and
// kCornerFar's 120 about 47 percent one pixel further on. The edge thus gains strength towards the
// solid line.
constexpr int kCornerNear = 60;
constexpr int kCornerFar = 120;
// The 50/50 mix of a menu-bar item's frame corners.
constexpr int kHalfMix = 50;
// Borders of popup bars.
const CRect kVS2008PopupBorders(4, 3, 4, 3);
const CRect kVS2010PopupBorders(3, 3, 3, 3);
// A docked Visual Studio 2010 menu bar's gradient from Vista on.
constexpr COLORREF kMenuBarGradientStart = RGB(200, 209, 224);
constexpr COLORREF kMenuBarGradientEnd = RGB(174, 185, 205);
// The 2010 status bar.
constexpr COLORREF kStatusBarFill2010 = RGB(41, 57, 85);

// Both values must match. A bar of popup type at another position fails the test and takes the
// base class's borders.
BOOL IsPopupRow(int nBarType, int nBarPosition) {
  return nBarType == ktBarTypePopup && nBarPosition == ktBarPopup;
}

}  // namespace

// ---- The rounded frame

void CKTWhidbeyTheme::BlendOver(CDC* pDC, int x, int y, COLORREF clr, int nAlpha) {
  // Full alpha writes the colour directly and saves reading the pixel back from the device.
  if (nAlpha >= kCornerOpaque) {
    pDC->SetPixel(x, y, clr);
    return;
  }
  // The result depends on what is already on the device context, so the background or fill under a
  // blended pixel has to be painted first.
  const COLORREF old = pDC->GetPixel(x, y);
  // Works per channel in int and truncates. With alpha 60, a black frame (0) over white (255)
  // gives (0 * 60 + 255 * 195) / 255 = 195; with alpha 120 it gives 135.
  auto mix = [nAlpha](int c, int o) { return static_cast<BYTE>((c * nAlpha + o * (255 - nAlpha)) / 255); };
  pDC->SetPixel(x, y,
                RGB(mix(GetRValue(clr), GetRValue(old)), mix(GetGValue(clr), GetGValue(old)),
                    mix(GetBValue(clr), GetBValue(old))));
}

// Paints the outline and nothing inside it except one solid pixel on each corner's diagonal. For a
// rectangle from (0, 0) to (20, 10), the top edge leaves x = 0 untouched, blends x = 1 at 60 and x
// = 2 at 120, and starts the solid line at x = 3.
void CKTWhidbeyTheme::DrawRoundedFrame(CDC* pDC, CRect rc, COLORREF clr) {
  const int x = rc.left, y = rc.top, r = rc.right, b = rc.bottom;
  // At a width of 6 or less nothing is left between the two corner spans, so the horizontal lines
  // are dropped and the corners alone are drawn. The height is tested the same way below.
  if (r - x > 2 * kCornerSpan) {
    HorizontalLine(pDC, x + kCornerSpan, y, r - kCornerSpan, clr);
    HorizontalLine(pDC, x + kCornerSpan, b - 1, r - kCornerSpan, clr);
  }
  if (b - y > 2 * kCornerSpan) {
    VerticalLine(pDC, x, y + kCornerSpan, b - kCornerSpan, clr);
    VerticalLine(pDC, r - 1, y + kCornerSpan, b - kCornerSpan, clr);
  }
  // Each corner in its own direction: (cx, cy) the corner pixel, (dx, dy)
  // the way into the rectangle.
  const struct {
    int cx, cy, dx, dy;
  } corners[] = {{x, y, 1, 1}, {r - 1, y, -1, 1}, {x, b - 1, 1, -1}, {r - 1, b - 1, -1, -1}};
  // For the bottom right corner of a 20 by 10 rectangle, (cx, cy) is (19, 9) and both steps are
  // -1: the solid pixel falls on (18, 8), the near ones on (18, 9) and (19, 8), the far ones on
  // (17, 9) and (19, 7).
  for (const auto& c : corners) {
    BlendOver(pDC, c.cx + c.dx, c.cy + c.dy, clr, kCornerOpaque);
    BlendOver(pDC, c.cx + c.dx, c.cy, clr, kCornerNear);
    BlendOver(pDC, c.cx, c.cy + c.dy, clr, kCornerNear);
    BlendOver(pDC, c.cx + 2 * c.dx, c.cy, clr, kCornerFar);
    BlendOver(pDC, c.cx, c.cy + 2 * c.dy, clr, kCornerFar);
  }
}

// ---- Visual Studio 2008

COLORREF CKTVisualStudio2008Theme::GetRectangleTextColor(int nSelected, int nPressed, BOOL bEnabled,
                                                         int nChecked, BOOL bPopuped, int nBarType,
                                                         int nBarPosition) {
  // DrawRectangle highlights a hot popup row even when it is disabled, but such a row fails the
  // bEnabled test here and keeps the base class's text colour.
  if (nSelected && !nPressed && bEnabled && IsPopupRow(nBarType, nBarPosition)) {
    return KTColorValue(m_menuHighlightTextColor);
  }
  return CKTWhidbeyTheme::GetRectangleTextColor(nSelected, nPressed, bEnabled, nChecked, bPopuped, nBarType,
                                                nBarPosition);
}

void CKTVisualStudio2008Theme::DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled,
                                             int nChecked, BOOL bPopuped, int nBarType, int nBarPosition) {
  // Enabled state is left out on purpose of this flag's users: the popup row branch ignores it,
  // while the menu-bar branch tests bEnabled itself.
  const BOOL bHot = nSelected && !nChecked && !nPressed;
  if (IsPopupRow(nBarType, nBarPosition) && bHot) {
    CRect rcFill = rc;
    // The fill stays off the outermost ring so that the frame's faint corner pixels blend with the
    // background. The frame has to follow the fill, because its solid diagonal pixels lie on the
    // fill's own corners.
    rcFill.DeflateRect(1, 1);
    FillPlainGradient(pDC, rcFill, m_menuHighlightGradient, FALSE);
    DrawRoundedFrame(pDC, rc, m_menuHighlightBorderColor);
    return;
  }
  if (nBarType == ktBarTypeMenuBar && bHot && bEnabled) {
    const COLORREF clrEdge = GetPaletteColor(ktPaletteWindow), clrFrame = GetPaletteColor(ktOfficeHotFrame);
    // Each edge line stops one pixel short at both ends, which leaves the four outermost corner
    // pixels as they were.
    HorizontalLine(pDC, rc.left + 1, rc.top, rc.right - 1, clrEdge);
    HorizontalLine(pDC, rc.left + 1, rc.bottom - 1, rc.right - 1, clrEdge);
    VerticalLine(pDC, rc.left, rc.top + 1, rc.bottom - 1, clrEdge);
    VerticalLine(pDC, rc.right - 1, rc.top + 1, rc.bottom - 1, clrEdge);
    CRect rcFrame = rc;
    rcFrame.DeflateRect(1, 1);
    pDC->Draw3dRect(rcFrame, clrFrame, clrFrame);
    // The mixed corners go on after Draw3dRect, which would otherwise paint over them with the
    // plain frame colour.
    const COLORREF clrCorner = CKTColorManager::BlendColors(clrFrame, clrEdge, kHalfMix);
    for (const CPoint& pt :
         {CPoint(rcFrame.left, rcFrame.top), CPoint(rcFrame.right - 1, rcFrame.top),
          CPoint(rcFrame.left, rcFrame.bottom - 1), CPoint(rcFrame.right - 1, rcFrame.bottom - 1)})
      pDC->SetPixel(pt, clrCorner);
    // Three nested rings result. For an item from (0, 0) to (40, 20), the edge lies on ring 0, the
    // frame on ring 1, and the fill covers (2, 2) to (38, 18).
    CRect rcFill = rcFrame;
    rcFill.DeflateRect(1, 1);
    if (bPopuped)
      GetDrawHelpers()->GradientFillColor(pDC, rcFill, &m_poppedGradient, FALSE);
    else if (m_bLunaColors)
      FillPlainGradient(pDC, rcFill, m_hotGradient, FALSE);
    else
      pDC->FillSolidRect(rcFill, GetPaletteColor(ktOfficeHotFill));
    return;
  }
  // Tests the bar type alone, so popup bars are excluded at every position. A hot, enabled
  // menu-bar item has already returned above, popped or not; what arrives here is, for example, a
  // popped toolbar item.
  if (nBarType != ktBarTypePopup && bPopuped && bEnabled) {
    GetDrawHelpers()->GradientFillColor(pDC, rc, &m_poppedGradient, FALSE);
    Draw3dRectByIndex(pDC, rc, ktOfficeHotFrame, ktOfficeHotFrame);
    return;
  }
  CKTWhidbeyTheme::DrawRectangle(pDC, rc, nSelected, nPressed, bEnabled, nChecked, bPopuped, nBarType,
                                 nBarPosition);
}

CSize CKTVisualStudio2008Theme::DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl,
                                                        BOOL bDraw) {
  // A call with bDraw off goes to the base class even for popup rows, so the size it reports is
  // the base class's.
  if (!bDraw || !pBar || !IsPopupRow(pBar->GetType(), pBar->GetPosition()))
    return CKTWhidbeyTheme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
  if (!pDC || !pControl) return CSize(0, 0);
  const CRect r = pControl->GetRect(), row = pControl->GetRowRect();
  const COLORREF clrDark = GetPaletteColor(ktOfficeSeparator),
                 clrLight = GetPaletteColor(ktPaletteButtonHighlight);
  if (!pControl->GetWrap()) {
    // The line starts past the icon column. With a control at x = 4, a gripper width of 24 and the
    // text gap of 10, x0 is 4 + 24 + 10 - 1 = 37. Both lines lie above the control's own
    // rectangle, at top - 2 and top - 1.
    const int x0 = r.left + GetPopupBarGripperWidth(pBar) + m_nPopupTextGap - 1;
    HorizontalLine(pDC, x0, r.top - 2, r.right + 1, clrDark);
    HorizontalLine(pDC, x0, r.top - 1, r.right + 1, clrLight);
  } else {
    // A wrapped control gets its separator on the left instead, measured against the whole row, so
    // that it does not depend on the control's own height.
    VerticalLine(pDC, r.left - 2, row.top - 1, row.bottom + 1, clrDark);
    VerticalLine(pDC, r.left - 1, row.top - 1, row.bottom + 1, clrLight);
  }
  return CSize(0, 0);
}

// Widens rc in place by one pixel on the left and on the right for popup bars; without a control
// or a parent bar it stays unchanged.
void CKTVisualStudio2008Theme::AdjustExcludeRect(CRect& rc, CKTControl* pControl, BOOL) {
  CKTCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  if (pBar && pBar->GetType() == ktBarTypePopup) rc.InflateRect(1, 0);
}

CRect CKTVisualStudio2008Theme::GetCommandBarBorders(CKTCommandBar* pBar) {
  if (pBar && IsPopupRow(pBar->GetType(), pBar->GetPosition())) return kVS2008PopupBorders;
  return CKTWhidbeyTheme::GetCommandBarBorders(pBar);
}

void CKTVisualStudio2008Theme::DrawPopupBarGripper(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded) {
  // The two lines fall just beyond the column's width, at x + cx and x + cx + 1, and use the same
  // dark and light pair as the separators.
  CKTWhidbeyTheme::DrawPopupBarGripper(pDC, x, y, cx, cy, bExpanded);
  VerticalLine(pDC, x + cx, y, y + cy, GetPaletteColor(ktOfficeSeparator));
  VerticalLine(pDC, x + cx + 1, y, y + cy, GetPaletteColor(ktPaletteButtonHighlight));
}

// ---- Visual Studio 2010

void CKTVisualStudio2010Theme::FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) {
  const int nPosition = pBar ? pBar->GetPosition() : ktBarNone;
  const CRect rc = KTClientRectOf(pBar);
  const int w = rc.Width();
  // The comparison relies on the numeric order of the bar positions; renumbering them changes
  // which menu bars take this branch.
  if (pBar && pBar->GetType() == ktBarTypeMenuBar && nPosition <= ktBarRight) {
    // In this theme RefreshMetrics sets the flag from the system version, Vista or later, and not
    // from a Luna scheme.
    if (m_bLunaColors)
      GradientFill(pDC, rc, kMenuBarGradientStart, kMenuBarGradientEnd, IsVerticalBarPosition(nPosition));
    else
      pDC->FillSolidRect(rc, m_dockBarGradient.clrEnd);
    return;
  }
  const COLORREF e = m_toolBarGradient.clrEnd;
  if (nPosition == ktBarTop || nPosition == ktBarBottom) {
    // The parent's background goes down before the body, because the body leaves its corner pixels
    // open and the rounded frame blends with what is there.
    pDC->FillSolidRect(rc, GetPaletteColor(ktPaletteButtonFace));
    FillParentBackground(pDC, pBar, rc, FALSE);
    // Three fills make a body without its corner pixels. In a 100 by 26 bar, rows 1 and 25 cover x
    // = 3 to 98 and the rows between cover x = 2 to 99, which fits the frame from (2, 1) to (100,
    // 26).
    pDC->FillSolidRect(rc.left + 3, rc.top + 1, w - 4, 1, e);
    pDC->FillSolidRect(CRect(rc.left + 2, rc.top + 2, rc.right, rc.bottom - 1), e);
    pDC->FillSolidRect(rc.left + 3, rc.bottom - 1, w - 4, 1, e);
    CKTWhidbeyTheme::DrawRoundedFrame(pDC, CRect(rc.left + 2, rc.top + 1, rc.right, rc.bottom),
                                      m_toolBarShadowColor);
    return;
  }
  if (nPosition == ktBarLeft || nPosition == ktBarRight) {
    pDC->FillSolidRect(rc, GetPaletteColor(ktPaletteButtonFace));
    FillParentBackground(pDC, pBar, rc, TRUE);
    // The same body with the margins exchanged: one pixel on the left and two on top. A 26 by 100
    // bar gets its body and frame from (1, 2) to (26, 100).
    pDC->FillSolidRect(rc.left + 2, rc.top + 2, w - 3, 1, e);
    pDC->FillSolidRect(CRect(rc.left + 1, rc.top + 3, rc.right, rc.bottom - 1), e);
    pDC->FillSolidRect(rc.left + 2, rc.bottom - 1, w - 3, 1, e);
    CKTWhidbeyTheme::DrawRoundedFrame(pDC, CRect(rc.left + 1, rc.top + 2, rc.right, rc.bottom),
                                      m_toolBarShadowColor);
    return;
  }
  CKTOffice2003Theme::FillCommandBarEntry(pDC, pBar);
}

void CKTVisualStudio2010Theme::DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled,
                                             int nChecked, BOOL bPopuped, int nBarType, int nBarPosition) {
  const BOOL bHot = nSelected && !nChecked && !nPressed;
  // Shared by both hot branches, so popup rows and menu-bar items change together between gradient
  // and solid fill.
  auto fill = [&](const CRect& rcFill) {
    if (m_bLunaColors)
      FillPlainGradient(pDC, rcFill, m_hotGradient, FALSE);
    else
      pDC->FillSolidRect(rcFill, GetPaletteColor(ktOfficeHotFill));
  };
  if (IsPopupRow(nBarType, nBarPosition) && bHot) {
    CRect rcFill = rc;
    rcFill.DeflateRect(1, 1);
    fill(rcFill);
    CKTWhidbeyTheme::DrawRoundedFrame(pDC, rc, GetPaletteColor(ktOfficeHotFrame));
    return;
  }
  // Unlike the 2008 theme, a popped item is turned away here and drawn by the Office 2003 rule.
  if (nBarType == ktBarTypeMenuBar && bHot && bEnabled && !bPopuped) {
    CKTWhidbeyTheme::DrawRoundedFrame(pDC, rc, GetPaletteColor(ktOfficeHotFrame));
    CRect rcFill = rc;
    rcFill.DeflateRect(1, 1);
    // The frame is already drawn, and its solid diagonal pixels sit on the corners of rcFill.
    // Clipping those corners out keeps the fill from covering them, and RestoreDC then removes the
    // clipping for later drawing.
    const int nSaved = pDC->SaveDC();
    CKTDrawHelpers::ExcludeCorners(pDC, rcFill);
    fill(rcFill);
    pDC->RestoreDC(nSaved);
    return;
  }
  CKTOffice2003Theme::DrawRectangle(pDC, rc, nSelected, nPressed, bEnabled, nChecked, bPopuped, nBarType,
                                    nBarPosition);
}

CSize CKTVisualStudio2010Theme::DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl,
                                                        BOOL bDraw) {
  // The bar type alone decides here, whereas GetCommandBarBorders also asks for the popup
  // position.
  if (!bDraw || !pBar || pBar->GetType() != ktBarTypePopup)
    return CKTOffice2003Theme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
  if (!pDC || !pControl) return CSize(0, 0);
  const CRect r = pControl->GetRect(), row = pControl->GetRowRect();
  if (!pControl->GetWrap())
    HorizontalLine(pDC, r.left + GetPopupBarGripperWidth(pBar) + m_nPopupTextGap - 1, r.top - 2, r.right + 1,
                   m_popupSeparatorColor);
  else
    VerticalLine(pDC, r.left - 2, row.top - 1, row.bottom + 1, m_popupSeparatorColor);
  return CSize(0, 0);
}

CRect CKTVisualStudio2010Theme::GetCommandBarBorders(CKTCommandBar* pBar) {
  if (pBar && IsPopupRow(pBar->GetType(), pBar->GetPosition())) return kVS2010PopupBorders;
  return CKTOffice2003Theme::GetCommandBarBorders(pBar);
}

// ---- The status bar

void CKTVisualStudio2010Theme::FillStatusBar(CDC* pDC, CKTStatusBar* pBar) {
  // A fixed colour that ignores the palette. RefreshMetrics sets the status text to white to go
  // with it, so the two should change together.
  pDC->FillSolidRect(KTClientRectOf(pBar), kStatusBarFill2010);
}
