// The Office 2003 theme's drawing: dock bars and bars with the dock-bar
// gradient behind them, toolbar bodies with blunted corners and a shadow
// line, gradient highlights, dotted grippers, double separators, the
// toolbar's expand button and the popup's expand row, tear-off strips and
// the icon column.
//
// The dock-bar gradient of a window spans its client rectangle widened to
// half the full-screen width, so the dock bars and a flat menu bar read as
// one band across the frame; it always runs left to right. A gradient whose
// factor is not 0.5 is filled in two halves through the middle colour
// (the drawing services' GradientFillColor); the highlights are plain
// two-colour gradients.
//
// DrawRectangle with scheme colours, on docked and floating toolbars, the
// first row that applies (gradient, frame):
//   disabled, selected by keyboard      pushed when checked, else hot; 50
//   disabled, checked                   checked; 58
//   disabled                            nothing
//   mixed, not selected or pressed      flat Rectangle(50, 51)
//   checked and selected, not pressed   pushed; 50
//   checked, not selected or pressed    checked; 37
//   pressed 2 or 3, or selected and pressed   pushed; 50
//   selected or pressed                 hot; 32
//   otherwise                           nothing
// Without a scheme, in popups and elsewhere, the Office theme's rectangle.
#include <algorithm>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/dialog_bar.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/message_bar.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/themes/office2003_theme.h"
#include "toolkit/themes/paint_manager_internal.h"

namespace {

// A dock bar along the right edge carries these style bits.
// A dialog bar's caption band: 8 wide, the text height + 6 and at least 25 high.
constexpr int kDialogBarGripperWidth = 8;
constexpr int kDialogBarGripperExtra = 6;
constexpr int kDialogBarGripperMinHeight = 25;
constexpr DWORD kRightDockBarStyle = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
// Blunted ends of docked toolbars and their shadow line.
constexpr int kBodyEndStrip = 3;
constexpr int kShadowInset = 5;
// The shadow starts 5 in and is 7 shorter than the bar, so it stops 2 before the far end: on a bar
// 200 wide it covers 5 to 197.
constexpr int kShadowShorter = 7;
// Dotted grippers: a dot every 4 pixels from 8, stopping 4 before the end.
const CSize kGripperHorizontal(6, 0);
const CSize kGripperVertical(0, 9);
constexpr int kDotFirst = 8;
constexpr int kDotStep = 4;
constexpr int kDotEndMargin = 4;
// Floating toolbars: the caption is at least 15 high; the body 3 inside.
constexpr int kFloatingCaptionMin = 15;
constexpr int kFloatingBodyInset = 3;
// A floating toolbar's separator measures this.
const CSize kFloatingSeparator(6, 0);
// The expand button is 12 wide (or high); the expand row 18 high.
constexpr int kExpandButtonSize = 12;
constexpr int kExpandRowHeight = 18;
// The 16-pixel bubble starts 7 left of the row's middle, so it covers x - 7 to x + 8 around the
// chevrons.
constexpr int kExpandGlyphLeft = 7;
// Tear-off strips: 9 high, dots at most 32 to either side of the middle.
const CSize kTearOffSize(0, 9);
constexpr int kTearOffMaxHalf = 32;
constexpr int kTearOffMargin = 10;

// Either style bit is enough for a match. A null pointer or a window without a handle counts as
// not right-docked.
BOOL IsRightDockBar(CWnd* pWnd) {
  return pWnd && pWnd->GetSafeHwnd() && (pWnd->GetStyle() & kRightDockBarStyle);
}

}  // namespace

// ---- Helpers

CRect CKTOffice2003Theme::DockGradientRect(CRect rc) {
  // Only the right edge can move, and only outwards. With a full-screen width of 1920, a span from
  // -40 to 560 becomes -40 to 920, while one from 0 to 1200 stays as it is. A narrow window
  // therefore shows just the first part of the gradient instead of squeezing all of it in.
  const int nHalfScreen = ::GetSystemMetrics(SM_CXFULLSCREEN) / 2;
  rc.right = std::max(static_cast<int>(rc.right), static_cast<int>(rc.left) + nHalfScreen);
  return rc;
}

void CKTOffice2003Theme::FillPlainGradient(CDC* pDC, CRect rc, const CKTPaintManagerColorGradient& gradient,
                                           BOOL bHorz) {
  GradientFill(pDC, rc, gradient.clrStart, gradient.clrEnd, bHorz);
}

void CKTOffice2003Theme::Dot(CDC* pDC, int x, int y, int nColor) {
  pDC->FillSolidRect(x, y, 2, 2, GetPaletteColor(static_cast<UINT>(nColor)));
}

void CKTOffice2003Theme::FillParentBackground(CDC* pDC, CKTCommandBar* pBar, CRect rc,
                                              BOOL bPlainRightDockBar) {
  CWnd* pParent = pBar->GetParent();
  // Nothing is painted without a parent window, which is why the docked cases of
  // FillCommandBarEntry lay down a solid face colour before they call this.
  if (!pParent || !pParent->GetSafeHwnd()) return;
  // This has to match FillDockBar, which paints a right dock bar in the same plain colour;
  // otherwise the strip around a toolbar would stand out from the dock bar behind it.
  if (bPlainRightDockBar && IsRightDockBar(pParent)) {
    pDC->FillSolidRect(rc, m_dockBarGradient.clrEnd);
    return;
  }
  CRect rcParent;
  // The parent's rectangle is turned into the bar's own coordinates, so the gradient keeps the
  // parent's origin. For a bar 200 pixels into its parent the span starts at -200, and the bar's
  // left edge gets the colour the parent has at 200.
  pParent->GetWindowRect(&rcParent);
  pBar->ScreenToClient(&rcParent);
  GetDrawHelpers()->GradientFillColor(pDC, DockGradientRect(rcParent), &m_dockBarGradient, TRUE, rc);
}

void CKTOffice2003Theme::FillFloatingBody(CDC* pDC, CKTCommandBar* pBar, CRect rcBody) {
  // y is the top of the part not yet painted. Each wrapping control that starts a lower row closes
  // the band above it, and the last band is filled after the loop. With a body from 18 to 70 and a
  // second row at 42, the bands are 18 to 42 and 42 to 70.
  int y = rcBody.top;
  for (int i = 0; i < pBar->GetControlCount(); ++i) {
    CKTControl* pControl = pBar->GetControl(i);
    // A control that wraps but does not lie below y starts no new band, so a wrap on the first row
    // leaves no empty strip.
    if (!pControl || !pControl->IsVisible() || !pControl->GetWrap() || pControl->GetRect().top <= y) continue;
    // The row top is held to the body's bottom, so rows that reach past the body cannot paint over
    // the frame. Once y equals the bottom, the final fill is skipped.
    const int nRowTop =
        std::min(static_cast<int>(pControl->GetRowRect().top), static_cast<int>(rcBody.bottom));
    GetDrawHelpers()->GradientFillColor(pDC, CRect(rcBody.left, y, rcBody.right, nRowTop), &m_toolBarGradient,
                                        FALSE);
    y = nRowTop;
  }
  if (y < rcBody.bottom)
    GetDrawHelpers()->GradientFillColor(pDC, CRect(rcBody.left, y, rcBody.right, rcBody.bottom),
                                        &m_toolBarGradient, FALSE);
}

// ---- Fills

void CKTOffice2003Theme::FillDockBar(CDC* pDC, CKTDockBar* pBar) {
  const CRect rc = KTClientRectOf(pBar);
  // A right dock bar's own rectangle would begin the gradient again at its start colour, so it
  // takes the end colour, where the band across the frame finishes.
  if (IsRightDockBar(pBar)) {
    pDC->FillSolidRect(rc, m_dockBarGradient.clrEnd);
    return;
  }
  GetDrawHelpers()->GradientFillColor(pDC, DockGradientRect(rc), &m_dockBarGradient, TRUE, rc);
}

// ---- The status bar and the message bar

void CKTOffice2003Theme::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKTStatusBarPane* pPane, BOOL bGripperPane) {
  if (IsStatusBarThemed()) {
    // The call names the paint manager's version directly and so passes over the Office theme's.
    CKTPaintManager::DrawStatusBarPaneBorder(pDC, rc, pPane, bGripperPane);
    return;
  }
  pDC->Draw3dRect(rc, m_paneBorderColor, m_paneBorderColor);
}

void CKTOffice2003Theme::DrawStatusBarGripper(CDC* pDC, CRect rcClient) {
  if (IsStatusBarThemed()) {
    CKTPaintManager::DrawStatusBarGripper(pDC, rcClient);
    return;
  }
  // Width and height serve as the coordinates of the lower right corner, so the gripper is placed
  // as if the client rectangle began at 0, 0.
  const int R = rcClient.right - rcClient.left, B = rcClient.bottom - rcClient.top;
  {
    CKTPenDC pen(pDC->GetSafeHdc(), GetPaletteColor(ktPaletteButtonShadow));
    // Each step is three adjoining shadow diagonals and, from the loop below, one highlight
    // diagonal. Step 0 uses offsets 0 to 2 and 3, step 5 uses 5 to 7 and 8, so one diagonal of
    // background stays free between steps.
    for (int d : {0, 5, 10}) {
      LineStatic(pDC, R - d, B - 1, R, B - d - 1);
      LineStatic(pDC, R - d - 1, B - 1, R, B - d - 2);
      LineStatic(pDC, R - d - 2, B - 1, R, B - d - 3);
    }
  }
  CKTPenDC pen(pDC->GetSafeHdc(), GetPaletteColor(ktPaletteButtonHighlight));
  for (int d : {0, 5, 10}) LineStatic(pDC, R - d - 3, B - 1, R, B - d - 4);
}

void CKTOffice2003Theme::FillMessageBar(CDC* pDC, CKTMessageBar* pBar) {
  const CRect rc = KTClientRectOf(pBar);
  GetDrawHelpers()->GradientFillColor(pDC, DockGradientRect(rc), &m_dockBarGradient, TRUE, rc);
  CRect rcMessage = pBar->GetMessageRect();
  pDC->Draw3dRect(rcMessage, m_toolBarShadowColor, m_toolBarShadowColor);
  // The field shrinks by the frame's width, so the fill leaves the frame just drawn visible.
  rcMessage.DeflateRect(1, 1);
  pDC->FillSolidRect(rcMessage, GetPaletteColor(ktPaletteInfoBackground));
}

void CKTOffice2003Theme::FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) {
  const CRect rc = KTClientRectOf(pBar);
  const int w = rc.Width(), h = rc.Height();
  // The cases below are tried in order: popup, flat bar, docked top or bottom, docked left or
  // right, floating with a body, then the Office theme. The flat test has to come before the
  // docked ones, because a flat bar can be docked too and would otherwise get a toolbar body.
  const int nPosition = pBar ? pBar->GetPosition() : ktBarNone;
  auto corners = [&] {
    // These are the first pixels inside the two-pixel frame, and they blunt its inner corners. In
    // a 100 by 30 bar they are (2, 2), (97, 2), (2, 27) and (97, 27).
    for (const CPoint& pt : {CPoint(2, 2), CPoint(w - 3, 2), CPoint(2, h - 3), CPoint(w - 3, h - 3)})
      Pixel(pDC, pt.x, pt.y, ktOfficeFloatingFrame);
  };
  auto doubleFrame = [&] {
    Draw3dRectByIndex(pDC, rc, ktOfficeFloatingFrame, ktOfficeFloatingFrame);
    CRect rcInner = rc;
    rcInner.DeflateRect(1, 1);
    Draw3dRectByIndex(pDC, rcInner, ktOfficeFloatingFrame, ktOfficeFloatingFrame);
  };

  if (nPosition == ktBarPopup) {
    Rectangle(pDC, rc, ktOfficePopupFrame, ktOfficePopupFace);
    // The joint comes after the rectangle, whose frame and fill would otherwise cover it.
    DrawPopupJoint(pDC, pBar, ktOfficePopupFace);
    return;
  }
  if (pBar && IsFlatToolBar(pBar)) {
    CRect rcSpan = rc;
    CWnd* pParent = pBar->GetParent();
    // A flat bar in a dock position takes its parent's span, so its gradient lines up with the
    // dock bar around it. A floating one has no band to continue and uses its own client
    // rectangle.
    if (nPosition <= ktBarRight && pParent && pParent->GetSafeHwnd()) {
      pParent->GetWindowRect(&rcSpan);
      pBar->ScreenToClient(&rcSpan);
    }
    GetDrawHelpers()->GradientFillColor(pDC, DockGradientRect(rcSpan), &m_dockBarGradient, TRUE, rc);
    if (nPosition == ktBarFloating) {
      doubleFrame();
      // The corner pixels lie on the gradient, so they must follow the fill.
      corners();
    }
    return;
  }
  if (nPosition == ktBarTop || nPosition == ktBarBottom) {
    // This colour remains when there is no parent window to take a gradient from.
    pDC->FillSolidRect(rc, GetPaletteColor(ktPaletteButtonFace));
    FillParentBackground(pDC, pBar, rc, FALSE);
    // From here the background just painted is protected: the left strip and the body's corners
    // are clipped out, so the body fill below comes out with blunted ends. The background must
    // therefore be finished before the clipping starts.
    pDC->ExcludeClipRect(rc.left, rc.top, rc.left + kBodyEndStrip, rc.bottom);
    CKTDrawHelpers::ExcludeCorners(pDC, CRect(rc.left + kBodyEndStrip, rc.top + 1, rc.right, rc.bottom - 1));
    CKTControl* pFirst = pBar->GetControls()->GetVisibleAt(0, TRUE);
    const int b =
        pFirst ? std::min(static_cast<int>(pFirst->GetRowRect().bottom) + 1, static_cast<int>(rc.bottom))
               : static_cast<int>(rc.bottom);
    GetDrawHelpers()->GradientFillColor(pDC, CRect(rc.left, rc.top + 1, rc.right, b), &m_toolBarGradient,
                                        FALSE);
    if (b < rc.bottom - 1)
      pDC->FillSolidRect(CRect(rc.left, b, rc.right, rc.bottom - 1), m_toolBarGradient.clrEnd);
    pDC->FillSolidRect(rc.left + kShadowInset, rc.bottom - 1, w - kShadowShorter, 1, m_toolBarShadowColor);
    // This drops the whole clip region, including one the caller may have set, so that later
    // drawing reaches the strip and the corners again.
    pDC->SelectClipRgn(nullptr);
    return;
  }
  if (nPosition == ktBarLeft || nPosition == ktBarRight) {
    pDC->FillSolidRect(rc, GetPaletteColor(ktPaletteButtonFace));
    // TRUE because a vertical bar may sit in the right dock bar, whose background is plain.
    FillParentBackground(pDC, pBar, rc, TRUE);
    // The same steps as for a horizontal bar, turned: the strip is at the top, the gradient runs
    // left to right across the thickness, and the shadow is the rightmost column.
    pDC->ExcludeClipRect(rc.left, rc.top, rc.right, rc.top + kBodyEndStrip);
    CKTDrawHelpers::ExcludeCorners(pDC, CRect(rc.left + 1, rc.top + kBodyEndStrip, rc.right - 1, rc.bottom));
    CKTControl* pFirst = pBar->GetControls()->GetVisibleAt(0, TRUE);
    const int r = pFirst
                      ? std::min(static_cast<int>(pFirst->GetRowRect().right) + 1, static_cast<int>(rc.right))
                      : static_cast<int>(rc.right);
    GetDrawHelpers()->GradientFillColor(pDC, CRect(rc.left + 1, rc.top, r, rc.bottom), &m_toolBarGradient,
                                        TRUE);
    pDC->FillSolidRect(rc.right - 1, rc.top + kShadowInset, 1, h - kShadowShorter, m_toolBarShadowColor);
    pDC->SelectClipRgn(nullptr);
    return;
  }
  if (nPosition == ktBarFloating && IsDockableBarWithBody(pBar)) {
    pDC->FillSolidRect(rc, GetPaletteColor(ktOfficeBarFace));
    doubleFrame();
    int c = kFloatingCaptionMin;
    {
      CKTFontDC font(pDC, &m_fontSmallCaption);
      // A caption text 13 high still gives 15, so the body begins 18 below the top; a text 20 high
      // moves it to 23. The font is selected only within this block, for measuring.
      c = std::max(static_cast<int>(pDC->GetTextExtent(" ", 1).cy), kFloatingCaptionMin);
    }
    FillFloatingBody(pDC, pBar,
                     CRect(rc.left + kFloatingBodyInset, rc.top + c + kFloatingBodyInset,
                           rc.right - kFloatingBodyInset, rc.bottom - kFloatingBodyInset));
    corners();
    return;
  }
  CKTOfficeTheme::FillCommandBarEntry(pDC, pBar);
}

// ---- The state rectangle

void CKTOffice2003Theme::DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled,
                                       int nChecked, BOOL bPopuped, int nBarType, int nBarPosition) {
  // An open popup wins over every other state, even disabled, and needs no scheme colours. All
  // later paths can therefore take the popup flag as false.
  if (bPopuped) {
    GetDrawHelpers()->GradientFillColor(pDC, rc, &m_poppedGradient, FALSE);
    Draw3dRectByIndex(pDC, rc, ktOfficePopupFrame, ktOfficePopupFrame);
    return;
  }
  if (!m_bLunaColors || nBarType == ktBarTypePopup || nBarPosition < ktBarTop ||
      nBarPosition > ktBarFloating) {
    CKTOfficeTheme::DrawRectangle(pDC, rc, nSelected, nPressed, bEnabled, nChecked, FALSE, nBarType,
                                  nBarPosition);
    return;
  }
  const CKTPaintManagerColorGradient* pGradient = nullptr;
  // The branches that choose a gradient also choose a frame, so -1 never reaches the drawing call;
  // a state that chooses neither returns before it.
  int nFrame = -1;
  const BOOL bAtRest = !nSelected && !nPressed;
  if (!bEnabled) {
    if (KTIsKeyboardSelected(nSelected)) {
      pGradient = nChecked ? &m_pushedGradient : &m_hotGradient;
      nFrame = ktOfficePushedFrame;
    } else if (nChecked) {
      pGradient = &m_checkedGradient;
      nFrame = ktOfficeDisabledCheckedFrame;
    }
  } else if (nChecked == 2 && bAtRest) {
    // Only a mixed control at rest ends here. Once selected or pressed it goes on through the
    // branches below like a checked one.
    Rectangle(pDC, rc, ktOfficePushedFrame, ktOfficeMixedFill);
    return;
  } else if (nChecked && nSelected && !nPressed) {
    pGradient = &m_pushedGradient;
    nFrame = ktOfficePushedFrame;
  } else if (nChecked == 1 && bAtRest) {
    pGradient = &m_checkedGradient;
    nFrame = ktOfficeCheckedFrame;
  } else if (nPressed == 2 || nPressed == 3 || (nSelected && nPressed)) {
    pGradient = &m_pushedGradient;
    nFrame = ktOfficePushedFrame;
  } else if (nSelected || nPressed) {
    // What is left here is selected alone or pressed alone. A checked control with nPressed 1 that
    // is not selected also lands here and looks hot, not pushed.
    pGradient = &m_hotGradient;
    nFrame = ktOfficeHotFrame;
  }
  if (!pGradient) return;
  // On a vertical bar the highlight runs left to right, the same way as the toolbar body behind
  // it.
  FillPlainGradient(pDC, rc, *pGradient, IsVerticalBarPosition(nBarPosition));
  Draw3dRectByIndex(pDC, rc, nFrame, nFrame);
}

// ---- Grippers, separators, borders

CSize CKTOffice2003Theme::DrawCommandBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) {
  if (!pBar) return CSize(0, 0);
  if (pBar->IsDialogBar()) return DrawDialogBarGripper(pDC, pBar, bDraw);
  const int nPosition = pBar->GetPosition();
  if ((pBar->GetType() == ktBarTypePopup && nPosition == ktBarPopup) || nPosition == ktBarFloating)
    return CKTOfficeTheme::DrawCommandBarGripper(pDC, pBar, bDraw);
  const CRect rcClient = KTClientRectOf(pBar);
  if (nPosition == ktBarTop || nPosition == ktBarBottom) {
    // When measuring, the gripper's size is returned; when drawing, the result is an empty size.
    if (!bDraw || !pDC) return kGripperHorizontal;
    // With a client height of 26, y takes 8, 12, 16 and 20, which puts gripper dots at 5, 9, 13
    // and 17. The highlight dot is one pixel right and down and is drawn first, because the two
    // share a pixel that must end up in the gripper colour.
    for (int y = kDotFirst; y < rcClient.bottom - kDotEndMargin; y += kDotStep) {
      if (!m_bPlainGrippers) Dot(pDC, 7, y - 2, ktPaletteWindow);
      Dot(pDC, 6, y - 3, ktOfficeGripper);
    }
    return CSize(0, 0);
  }
  if (nPosition == ktBarLeft || nPosition == ktBarRight) {
    if (!bDraw || !pDC) return kGripperVertical;
    for (int x = kDotFirst; x < rcClient.right - kDotEndMargin; x += kDotStep) {
      if (!m_bPlainGrippers) Dot(pDC, x - 2, 7, ktPaletteWindow);
      Dot(pDC, x - 3, 6, ktOfficeGripper);
    }
    return CSize(0, 0);
  }
  return CSize(0, 0);
}

CSize CKTOffice2003Theme::DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl,
                                                  BOOL bDraw) {
  const int nPosition = pBar ? pBar->GetPosition() : ktBarNone;
  const BOOL bPopupType = pBar && pBar->GetType() == ktBarTypePopup;
  const BOOL bFloating = nPosition == ktBarFloating && !bPopupType;
  if (!bDraw && bFloating) return kFloatingSeparator;
  const BOOL bDocked = nPosition >= ktBarTop && nPosition <= ktBarRight;
  // The Office theme handles popups, undocked positions and the measuring of docked bars; only
  // drawing on docked or floating toolbars goes on.
  if (!bDraw || bPopupType || !(bDocked || bFloating))
    return CKTOfficeTheme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
  if (!pDC || !pControl) return CSize(0, 0);
  const int f = m_nSeparatorInset;
  const CRect r = pControl->GetRect(), row = pControl->GetRowRect();
  const BOOL bWrap = pControl->GetWrap();
  const COLORREF clrLine = GetPaletteColor(ktOfficeSeparator),
                 clrLight = GetPaletteColor(ktPaletteButtonHighlight);
  if (IsVerticalBarPosition(nPosition)) {
    // Without a wrap the line lies in the gap before the control. With one it stands beside the
    // whole column and separates it from the next.
    if (!bWrap) {
      HorizontalLine(pDC, row.left + f, r.top - 4, row.right - f, clrLine);
      if (!m_bSingleLineSeparators)
        HorizontalLine(pDC, row.left + f + 1, r.top - 3, row.right - f + 1, clrLight);
    } else {
      VerticalLine(pDC, row.right + 2, row.top + f, row.bottom, clrLine);
      VerticalLine(pDC, row.right + 3, row.top + f + 1, row.bottom, clrLight);
    }
  } else if (!bWrap) {
    // For a control at x 40 in a row from 2 to 24 with an inset of 4, the dark line is at x 36
    // from 6 to 20 and the light one at 37 from 7 to 21.
    VerticalLine(pDC, r.left - 4, row.top + f, row.bottom - f, clrLine);
    if (!m_bSingleLineSeparators)
      VerticalLine(pDC, r.left - 3, row.top + f + 1, row.bottom - f + 1, clrLight);
  } else if (!bFloating) {
    // The line lies above the new row. Wrapped rows of a floating toolbar get none; there each row
    // has its own gradient band.
    HorizontalLine(pDC, row.left + f, row.top - 4, row.right, clrLine);
    HorizontalLine(pDC, row.left + f + 1, row.top - 3, row.right, clrLight);
  }
  return CSize(0, 0);
}

void CKTOffice2003Theme::DrawExpandButtonGlyph(CDC* pDC, CRect rc, BOOL bVertical, BOOL bHidden, COLORREF clr) {
  if (!bVertical) {
    // The glyph hangs from the bottom edge: in a button from 88 to 100 with its bottom at 26, the
    // bar is at y 16 and the triangle points down from 19 to 21. The chevrons hang from the top
    // left corner and point right.
    const int x = (rc.left + rc.right) / 2, b = rc.bottom;
    HorizontalLine(pDC, x - 2, b - 10, x + 3, clr);
    Triangle(pDC, CPoint(x - 2, b - 7), CPoint(x + 2, b - 7), CPoint(x, b - 5), clr);
    if (bHidden) {
      const int l = rc.left, t = rc.top;
      Triangle(pDC, CPoint(l + 3, t + 5), CPoint(l + 4, t + 6), CPoint(l + 3, t + 7), clr);
      Triangle(pDC, CPoint(l + 7, t + 5), CPoint(l + 8, t + 6), CPoint(l + 7, t + 7), clr);
    }
    return;
  }
  const int y = (rc.top + rc.bottom) / 2, r = rc.right;
  // Turned for vertical bars: the bar and triangle are measured from the right edge with the
  // triangle pointing right, and the chevrons point down.
  VerticalLine(pDC, r - 10, y - 2, y + 3, clr);
  Triangle(pDC, CPoint(r - 5, y), CPoint(r - 7, y - 2), CPoint(r - 7, y + 2), clr);
  if (bHidden) {
    const int l = rc.left, t = rc.top;
    Triangle(pDC, CPoint(l + 5, t + 3), CPoint(l + 6, t + 4), CPoint(l + 7, t + 3), clr);
    Triangle(pDC, CPoint(l + 5, t + 7), CPoint(l + 6, t + 8), CPoint(l + 7, t + 7), clr);
  }
}

CRect CKTOffice2003Theme::GetCommandBarBorders(CKTCommandBar* pBar) {
  if (pBar && (pBar->GetPosition() == ktBarTop || pBar->GetPosition() == ktBarBottom))
    return CRect(4, 2, 2, 2);
  return CKTPaintManager::GetCommandBarBorders(pBar);
}

// ---- The bars' own buttons

CSize CKTOffice2003Theme::DrawSpecialControl(CDC* pDC, int nKind, CKTControl* pControl, CKTCommandBar* pBar,
                                             BOOL bDraw, LPVOID pParam) {
  if (nKind == ktSpecialExpandRow) {
    if (bDraw && pDC && pControl) {
      // The row's own background goes first, as the bubble and the chevrons lie on top of it.
      DrawControlEntry(pDC, pControl);
      const CRect rc = pControl->GetRect();
      const int x = (rc.left + rc.right) / 2, t = rc.top;
      if (m_expandGlyphImages.GetSafeHandle())
        m_expandGlyphImages.Draw(pDC, 0, CPoint(x - kExpandGlyphLeft, t + 1), ILD_NORMAL);
      CKTPenDC pen(pDC->GetSafeHdc(), RGB(0, 0, 0));
      // Offsets 0 and 1 make one chevron two pixels thick, 4 and 5 the second. LineTo leaves out
      // its end point, so the right stroke aims at x + 3 to reach x + 2 and mirror the left one.
      for (int d : {0, 1, 4, 5}) {
        pDC->MoveTo(x - 2, t + 5 + d);
        pDC->LineTo(x, t + 7 + d);
        pDC->LineTo(x + 3, t + 4 + d);
      }
    }
    return CSize(0, kExpandRowHeight);
  }
  if (nKind != ktSpecialExpandButton)
    return CKTPaintManager::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, pParam);

  const int nPosition = pBar ? pBar->GetPosition() : ktBarTop;
  const BOOL bVertical = IsVerticalOrPopupBarPosition(nPosition);
  if (!bDraw) {
    // pParam changes meaning with bDraw: here it points to the bar's size, while in the drawing
    // pass it points to a BOOL that tells whether commands are hidden. The result goes into the
    // control's rectangle, not the return value. A bar of 200 by 26 gives (188, 1, 200, 26).
    if (pControl && pParam) {
      const CSize& szBar = *static_cast<CSize*>(pParam);
      pControl->SetRect(bVertical ? CRect(0, szBar.cy - kExpandButtonSize, szBar.cx, szBar.cy)
                                  : CRect(szBar.cx - kExpandButtonSize, 1, szBar.cx, szBar.cy));
    }
    return CSize(0, 0);
  }
  if (!pDC || !pControl) return CSize(0, 0);
  const CRect rc = pControl->GetRect();
  const BOOL bHidden = pParam && *static_cast<BOOL*>(pParam);
  const BOOL bPopuped = pControl->GetPopuped();
  const BOOL bHot = pControl->GetSelected() != ktSelectedNone;
  if (!bVertical) {
    // The clipping shapes the button to the body's end: the two outer corner pixels are left out,
    // and so is the inner edge except for its first and last pixel. It must be in place before the
    // fills.
    pDC->ExcludeClipRect(rc.right - 1, rc.top, rc.right, rc.top + 1);
    pDC->ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
    pDC->ExcludeClipRect(rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1);
  } else {
    pDC->ExcludeClipRect(rc.left, rc.bottom - 1, rc.left + 1, rc.bottom);
    pDC->ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
    pDC->ExcludeClipRect(rc.left + 1, rc.top, rc.right - 1, rc.top + 1);
  }
  if (!bPopuped && !bHot) {
    GetDrawHelpers()->GradientFillColor(pDC, rc, &m_expandButtonGradient, bVertical);
  } else {
    // An open popup takes precedence over hot, here and in the choice of the glyph colour.
    const CKTPaintManagerColorGradient& gradient = bPopuped ? m_pushedGradient : m_hotGradient;
    if (m_bLunaColors)
      FillPlainGradient(pDC, rc, gradient, bVertical);
    else
      pDC->FillSolidRect(rc, GetPaletteColor(bPopuped ? ktOfficeCheckedFill : ktOfficeHotFill));
  }
  const int nGlyph = bPopuped ? ktOfficeBarText : bHot ? ktOfficeHotText : ktOfficeBarText;
  // The highlight copy, one pixel right and down, goes first so that the glyph itself covers it
  // where they overlap.
  CRect rcShadow = rc;
  rcShadow.OffsetRect(1, 1);
  DrawExpandButtonGlyph(pDC, rcShadow, bVertical, bHidden, GetPaletteColor(ktPaletteButtonHighlight));
  DrawExpandButtonGlyph(pDC, rc, bVertical, bHidden, GetPaletteColor(static_cast<UINT>(nGlyph)));
  pDC->SelectClipRgn(nullptr);
  return CSize(0, 0);
}

// ---- Popup parts

CSize CKTOffice2003Theme::DrawDialogBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) {
  // A text height of 13 gives 19 and is raised to 25; a text height of 22 gives 28.
  const int h = std::max(m_nTextHeight + kDialogBarGripperExtra, kDialogBarGripperMinHeight);
  const CSize sz(kDialogBarGripperWidth, h);
  if (!bDraw || !pDC || !pBar) return sz;
  CRect r = KTClientRectOf(pBar);
  r.DeflateRect(3, 3);
  r.bottom = r.top + h;
  CKTDialogBar* pDialogBar = DYNAMIC_DOWNCAST(CKTDialogBar, pBar);
  // A bar that is not a dialog bar makes the cast null and is drawn as inactive.
  if (pDialogBar && pDialogBar->IsActive()) {
    if (m_bLunaColors)
      GetDrawHelpers()->GradientFillColor(pDC, r, &m_checkedGradient, FALSE);
    else
      pDC->FillSolidRect(r, GetPaletteColor(ktOfficeCheckedFill));
  } else {
    GetDrawHelpers()->GradientFillColor(pDC, r, &m_toolBarGradient, FALSE);
  }
  // With the band from 3 to 28, y takes 7, 11, 15 and 19, so four dots stand inside it with room
  // at both ends.
  for (int y = r.top + 4; y < r.bottom - 5; y += 4) {
    Dot(pDC, 6, y + 1, ktPaletteWindow);
    Dot(pDC, 5, y, ktOfficeGripper);
  }
  return sz;
}

CSize CKTOffice2003Theme::DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) {
  if (!bDraw || !pDC) return kTearOffSize;
  // The strip always starts at (1, 1); rc supplies only its right edge and height.
  CRect g(1, 1, rc.right + 1, rc.bottom - rc.top + 1);
  pDC->FillSolidRect(g, GetPaletteColor(ktOfficePopupFace));
  g.DeflateRect(1, 1);
  // A strip 120 wide gives min(50, 32) = 32, and sixteen dots spread around the middle. At a width
  // of 20 or less the half is not positive, and the loop draws none.
  const int nHalf = std::min(static_cast<int>(rc.Width()) / 2 - kTearOffMargin, kTearOffMaxHalf);
  const int c = (g.left + g.right) / 2;
  if (bSelected)
    Rectangle(pDC, g, ktOfficeHotFrame, ktOfficeHotFill);
  else
    pDC->FillSolidRect(g, m_tearOffColor);
  for (int x = c - nHalf + 3; x - 3 < c + nHalf; x += kDotStep) {
    Dot(pDC, x - 2, 5, ktPaletteButtonHighlight);
    Dot(pDC, x - 3, 4, ktOfficeGripper);
  }
  return kTearOffSize;
}

void CKTOffice2003Theme::DrawPopupBarGripper(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded) {
  // cx and cy are sizes, not the far corner, and the gradient runs left to right across the
  // column.
  GetDrawHelpers()->GradientFillColor(pDC, CRect(x, y, x + cx, y + cy),
                                      bExpanded ? &m_expandedColumnGradient : &m_iconColumnGradient, TRUE);
}
