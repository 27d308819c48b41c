// The ribbon theme's bars: the face of popups and docked toolbars, the rows
// of popup menus (split parts, the submenu arrow, labels), the icon column,
// separators in popups, the popup's resize gripper and the toolbar's expand
// button. Bars that are flat or not docked, and a missing face image, keep
// the Office 2003 rule.
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars_defs.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_image.h"
#include "toolkit/themes/paint_manager_internal.h"
#include "toolkit/themes/ribbon_theme.h"

namespace {

// Sizing margins, in pixels, of the images stretched below: the edges that keep their size while
// the middle is fitted to the target.
const CRect kPopupFrameMargins(4, 4, 4, 4);
const CRect kToolbarFaceMargins(5, 5, 5, 5);
const CRect kSplitMargins(2, 2, 2, 2);
const CRect kGripperFaceMargins(1, 1, 1, 1);
const CRect kExpandMargins(3, 3, 3, 3);
constexpr COLORREF kLabelLine = RGB(0xC5, 0xC5, 0xC5);
constexpr COLORREF kColumnLight = RGB(0xF5, 0xF5, 0xF5);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// The comparison is strict, unlike DrawRectangle's: a row exactly 33 high gets the large selection
// image there but no split command part here.
constexpr int kTallRow = 33;       // a popup row above this height shows its split command part
constexpr int kArrowRight = 14;    // the submenu arrow from the row's right edge
constexpr int kExpandButton = 12;  // the expand button's share of a toolbar

// An image frame at its own size with its top-left corner at pt.
void DrawAtOwnSize(CKTResourceImage* pImage, CDC* pDC, CPoint pt, int nFrame, int nFrames) {
  // The target takes the size of the source frame and the margins are zero, so the glyph is not
  // stretched. Magenta pixels are left out, without the glass treatment.
  const CRect rcSrc = pImage->GetSource(nFrame, nFrames);
  pImage->DrawImageTransparent(pDC, CRect(pt, rcSrc.Size()), rcSrc, CRect(0, 0, 0, 0), kMagenta, 0);
}

}  // namespace

// ---- Faces

void CKTRibbonTheme::FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) {
  const CRect rc = KTClientRectOf(pBar);
  const int nPosition = pBar->GetPosition();
  // A popup has no fallback: if "POPUPBARFRAME" is absent, nothing is filled.
  if (nPosition == ktBarPopup) {
    DrawNamedImage(pDC, "POPUPBARFRAME", rc, 0, 1, kPopupFrameMargins, FALSE);
    return;
  }
  // Relies on the four docked positions being consecutive, from ktBarTop to ktBarRight.
  const BOOL bDocked = nPosition >= ktBarTop && nPosition <= ktBarRight;
  if (!IsFlatToolBar(pBar) && bDocked) {
    LPCTSTR lpszName =
        nPosition == ktBarTop || nPosition == ktBarBottom ? "TOOLBARFACEHORIZONTAL" : "TOOLBARFACEVERTICAL";
    if (DrawNamedImage(pDC, lpszName, rc, 0, 1, kToolbarFaceMargins, FALSE)) return;
  }
  // Reached by flat bars, undocked ones and docked bars whose face image was not found.
  CKTOffice2003Theme::FillCommandBarEntry(pDC, pBar);
}

// ---- Popup rows

void CKTRibbonTheme::DrawPopupSplitPart(CDC* pDC, CKTControl* pControl) {
  // The row is cut m_nPopupSplitWidth from its right edge. With a width of 26, a row from 0 to 200
  // has its command part at 0 to 174 and its drop-down part at 174 to 200.
  const CRect r = pControl->GetRect();
  const int w = m_nPopupSplitWidth;
  const BOOL bEnabled = pControl->GetEnabled();
  const int nSelected = pControl->GetSelected();
  const BOOL bPopuped = pControl->GetPopuped();
  // Low or disabled rows show only the drop-down part.
  if (r.Height() > kTallRow && bEnabled) {
    int nFrame = 0;
    // Frame 2 means the command part itself is selected, or the keyboard is on the row while its
    // popup is closed. Frame 1 is another selection, such as one on the drop-down part.
    if (nSelected)
      nFrame = nSelected == ktSelectedSplitCommand || (KTIsKeyboardSelected(nSelected) && !bPopuped) ? 2 : 1;
    DrawNamedImage(pDC, "MENUSPLITITEM", CRect(r.left, r.top, r.right - w, r.bottom), nFrame, 3,
                   kSplitMargins, TRUE);
  }
  // A disabled row stays at frame 0, and so does an open popup whose control is not selected.
  const int nDropDown = nSelected && bEnabled ? (bPopuped ? 2 : 1) : 0;
  DrawNamedImage(pDC, "MENUSPLITDROPDOWN", CRect(r.right - w, r.top, r.right, r.bottom), nDropDown, 3,
                 kSplitMargins, TRUE);
}

void CKTRibbonTheme::DrawPopupArrow(CDC* pDC, CKTControl* pControl) {
  CKTResourceImage* pImage = GetImage("MENUPOPUPGLYPH");
  if (!pImage) return;
  const CRect r = pControl->GetRect();
  // The height comes from the same frame that is drawn. A row from 0 to 22 with an 8-pixel arrow
  // puts its top at (22 - 8) / 2 = 7.
  const int nFrame = pControl->GetEnabled() ? 0 : 1;
  const int h = pImage->GetSource(nFrame, 2).Height();
  DrawAtOwnSize(pImage, pDC, CPoint(r.right - kArrowRight, (r.top + r.bottom - h) / 2), nFrame, 2);
}

void CKTRibbonTheme::FillPopupLabel(CDC* pDC, CRect rc) {
  pDC->FillSolidRect(rc, GetPaletteColor(ktOfficeLabelFace));
  // The bottom edge is exclusive, so the line covers the last pixel row of the fill and must
  // follow it.
  HorizontalLine(pDC, rc.left, rc.bottom - 1, rc.right, kLabelLine);
}

void CKTRibbonTheme::DrawPopupBarGripper(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded) {
  // With x 0 and cx 24 the gradient's rectangle runs from 1 to 24, the shadow line lies on column
  // 23 and the light line on column 24. The shadow overlaps the gradient and has to come after it;
  // the light line falls one pixel outside cx.
  GetDrawHelpers()->GradientFillColor(pDC, CRect(x + 1, y, x + cx, y + cy),
                                      bExpanded ? &m_expandedColumnGradient : &m_iconColumnGradient, TRUE);
  VerticalLine(pDC, x + cx - 1, y, y + cy, m_clrPopupColumnShadow);
  VerticalLine(pDC, x + cx, y, y + cy, kColumnLight);
}

CSize CKTRibbonTheme::DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl,
                                              BOOL bDraw) {
  if (!pBar || pBar->GetType() != ktBarTypePopup)
    return CKTOffice2003Theme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
  // Drawing is optional, but the size of 2 by 2 is returned either way, so a caller can measure
  // with bDraw FALSE or a null DC.
  if (bDraw && pDC && pControl) {
    const CRect r = pControl->GetRect();
    // A wrapped control gets a vertical line two pixels to its left, reaching one pixel past its
    // row at both ends.
    if (pControl->GetWrap()) {
      const CRect row = pControl->GetRowRect();
      VerticalLine(pDC, r.left - 2, row.top - 1, row.bottom + 1, m_clrPopupSeparator);
    } else {
      // The horizontal line starts beyond the icon column and the text gap, so the column stays
      // unbroken. The dark and light lines take up the two pixel rows directly above the control.
      const int x0 = GetPopupBarGripperWidth(pBar) + m_nPopupTextGap + r.left - 1;
      HorizontalLine(pDC, x0, r.top - 2, r.right, m_clrPopupSeparator);
      HorizontalLine(pDC, x0, r.top - 1, r.right, kColumnLight);
    }
  }
  return CSize(2, 2);
}

void CKTRibbonTheme::DrawPopupResizeGripper(CDC* pDC, CRect rc, int nKind) {
  // The face decides: without it the whole gripper is left to the Office theme. If only the glyph
  // image is absent, the face stands alone.
  if (!DrawNamedImage(pDC, "POPUPBARRESIZEGRIPPERFACE", rc, 0, 1, kGripperFaceMargins, TRUE)) {
    CKTOfficeTheme::DrawPopupResizeGripper(pDC, rc, nKind);
    return;
  }
  const BOOL bBottomBar = nKind == kKTResizeGripperBottomBar;
  CKTResourceImage* pImage =
      GetImage(bBottomBar ? "POPUPBARRESIZEGRIPPERHEIGHT" : "POPUPBARRESIZEGRIPPERWIDTH");
  if (!pImage) return;
  const CSize sz = pImage->GetSource(0, 1).Size();
  // The glyph is centred on a bottom bar and otherwise set in the right corner, on the lower edge
  // in both cases. For a rectangle from 0 to 200 and a glyph 12 wide, x is 94 or 188.
  const int x = bBottomBar ? (rc.left + rc.right - sz.cx) / 2 : rc.right - sz.cx;
  DrawAtOwnSize(pImage, pDC, CPoint(x, rc.bottom - sz.cy), 0, 1);
}

// ---- The expand button

CSize CKTRibbonTheme::DrawSpecialControl(CDC* pDC, int nKind, CKTControl* pControl, CKTCommandBar* pBar,
                                         BOOL bDraw, LPVOID pParam) {
  // A null bar is treated as docked at the top. A popup counts as vertical, so its button is a
  // strip along the bottom edge.
  const int nPosition = pBar ? pBar->GetPosition() : ktBarTop;
  const BOOL bVertical = nPosition == ktBarLeft || nPosition == ktBarRight || nPosition == ktBarPopup;
  LPCTSTR lpszName = bVertical ? "TOOLBAREXPANDBUTTONVERTICAL" : "TOOLBAREXPANDBUTTONHORIZONTAL";
  if (nKind != ktSpecialExpandButton || !GetImage(lpszName))
    return CKTOffice2003Theme::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, pParam);
  // The layout pass. Here pParam points to the bar's CSize, whereas the drawing pass reads it as a
  // BOOL, so callers must match it to bDraw. The button takes the last 12 pixels: a horizontal bar
  // of 200 by 26 gives 188, 0, 200, 26, and a vertical one of 26 by 200 gives 0, 188, 26, 200.
  if (!bDraw) {
    if (pControl && pParam) {
      const CSize& szBar = *static_cast<CSize*>(pParam);
      pControl->SetRect(bVertical ? CRect(0, szBar.cy - kExpandButton, szBar.cx, szBar.cy)
                                  : CRect(szBar.cx - kExpandButton, 0, szBar.cx, szBar.cy));
    }
    return CSize(0, 0);
  }
  if (!pDC || !pControl) return CSize(0, 0);
  const BOOL bPopuped = pControl->GetPopuped();
  const BOOL bSelected = pControl->GetSelected() != ktSelectedNone;
  CRect rc = pControl->GetRect();
  DrawNamedImage(pDC, lpszName, rc, bPopuped ? 2 : bSelected ? 1 : 0, 3, kExpandMargins, TRUE);
  // Moves the glyph one pixel left or up, after the button image has been drawn in the full
  // rectangle. The light copy sits one pixel right of and below the moved glyph, and is drawn
  // first so that the glyph covers it where they overlap.
  rc.OffsetRect(bVertical ? 0 : -1, bVertical ? -1 : 0);
  // A null pParam counts as FALSE.
  const BOOL bHidden = pParam && *static_cast<BOOL*>(pParam);
  CRect rcShadow = rc;
  rcShadow.OffsetRect(1, 1);
  DrawExpandButtonGlyph(pDC, rcShadow, bVertical, bHidden, GetPaletteColor(ktPaletteButtonHighlight));
  // An open button returns to the normal bar text colour even while selected, in step with the
  // image, where open also wins over selected.
  const UINT nGlyph = bSelected && !bPopuped ? ktOfficeHotText : ktOfficeBarText;
  DrawExpandButtonGlyph(pDC, rc, bVertical, bHidden, GetPaletteColor(nGlyph));
  return CSize(0, 0);
}
