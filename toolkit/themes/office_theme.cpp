// The Office theme's bars: text colours, the state rectangle of controls,
// bar backgrounds with the popup joint, grippers, separators, the exclude
// rectangle of open popups, the tear-off and resize grippers of popups, the
// icon column and the check and radio marks.
//
// DrawRectangle, the first row that applies (border, fill; -1 none):
//   disabled, selected by keyboard    32, 41 in a popup, 33 checked, else 31
//   disabled, checked                 58, 36 (none in a popup)
//   disabled                          nothing
//   popped                            43, 30
//   mixed, not selected or pressed    37, 51
//   checked and selected, not pressed 50, 33
//   checked, not selected or pressed  37, 36
//   pressed 2 or 3                    50, 33
//   selected and pressed              50, 33
//   selected or pressed               32, 31
//   otherwise                         nothing
#include "toolkit/themes/office_theme.h"

#include <algorithm>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/shadow_manager.h"
#include "toolkit/themes/paint_manager_internal.h"

// Draws with palette indexes rather than fixed colours, so one set of drawing rules serves
// whatever palette is loaded. Many operations have two modes: with bDraw off they only return a
// size for layout, and with it on they draw. An open popup and its control are made to look like
// one shape by three methods together: AdjustExcludeRect lets the popup overlap the control by a
// pixel, DrawRectangle fills the control with the bar face, and DrawPopupJoint paints the same
// colour over the popup's frame between them.
IMPLEMENT_DYNAMIC(CKTOfficeTheme, CKTPaintManager)

namespace {

constexpr int kOfficePopupTextGap = 8;
constexpr int kShadowsAlways = 3;  // the shadow manager casts shadows whatever the system says
// Docked grippers: short lines from x (or y) 3 to 6, every other pixel,
// starting 5 pixels in and stopping 5 pixels before the end.
constexpr int kGripperFrom = 3;
constexpr int kGripperTo = 6;
constexpr int kGripperFirst = 5;
constexpr int kGripperEndMargin = 5;
// The zero marks the direction that takes no room: a gripper on a horizontal bar adds 6 to its
// width, and the vertical one below adds 8 to the bar's height.
const CSize kGripperHorizontal(6, 0);
const CSize kGripperVertical(0, 8);
// A dialog bar's gripper: at least 22 high, lines from y = 6 to 2 before the end.
constexpr int kDialogGripperMinHeight = 22;
constexpr int kDialogGripperFirst = 6;
constexpr int kDialogGripperEndMargin = 2;
// Separators: measured (3, 3) in popups, (6, 6) elsewhere; lines 4 pixels
// before a toolbar control, 2 before a popup row.
constexpr int kSeparatorPopup = 3;
constexpr int kSeparatorBar = 6;
constexpr int kSeparatorBarOffset = 4;
constexpr int kSeparatorPopupOffset = 2;
// Tear-off strips: 9 high, lines at most 16 to either side of the middle.
const CSize kTearOffSize(0, 9);
// The lines shrink with the strip: half its width less the margin of 10, up to this limit.
constexpr int kTearOffMaxHalf = 16;
constexpr int kTearOffMargin = 10;
// The group-layout flag of a bar (a ribbon's popup toolbar).
constexpr DWORD kBarFlagGroupLayout = 0x200000;

}  // namespace

CKTOfficeTheme::CKTOfficeTheme() {
  // These flags and the text gap are members of the paint manager, so they are set here for its
  // shared drawing code. The gap also sets where popup separators start.
  m_bFlatMenuBars = TRUE;
  m_icons.bUseFadedIcons = TRUE;
  m_icons.bUseDisabledIcons = TRUE;
  m_icons.bIconsWithShadow = TRUE;
  m_icons.bTintedDisabledIcons = TRUE;
  m_bEmbossedDisabledText = FALSE;
  m_nPopupTextGap = kOfficePopupTextGap;
  // Applies only when a shadow manager already exists at construction.
  if (m_pShadowManager) m_pShadowManager->SetShadowOptions(kShadowsAlways);
}

// ---- Text colours and the state rectangle

COLORREF CKTOfficeTheme::GetRectangleTextColor(int nSelected, int nPressed, BOOL bEnabled, int nChecked,
                                               BOOL bPopuped, int nBarType, int nBarPosition) {
  // The bar's type is tested here but its position further down: a toolbar shown as a popup goes
  // through the toolbar rules and takes the popup text colour only at rest.
  if (nBarType == ktBarTypePopup) {
    if (!bEnabled) return ktOfficePopupGrayText;
    return nSelected ? ktOfficeHotText : ktOfficePopupText;
  }
  // Disabled and popped come before checked, selected and pressed, so those three have no effect
  // on the text in either state.
  if (!bEnabled) return ktOfficeGrayText;
  if (bPopuped) return ktOfficeBarText;
  // A checked control at rest uses the hot text. Once it is also selected it falls to the last
  // line and takes the pushed text.
  if (nChecked && !nSelected && !nPressed) return ktOfficeHotText;
  if (nPressed == 2 || nPressed == 3) return ktOfficePushedText;
  if (!nSelected) {
    if (nPressed) return ktOfficeHotText;
    return nBarPosition == ktBarPopup ? ktOfficePopupText : ktOfficeBarText;
  }
  // Reached only with a selection: plain hovering gives the hot text, and hovering with a press or
  // a check gives the pushed text.
  return !nPressed && !nChecked ? ktOfficeHotText : ktOfficePushedText;
}

void CKTOfficeTheme::DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled,
                                   int nChecked, BOOL bPopuped, int, int nBarPosition) {
  const BOOL bInPopup = nBarPosition == ktBarPopup;
  if (!bEnabled) {
    // A disabled control is framed so that keyboard users can see where they are; a selection of
    // another kind leaves it to the checked test.
    if (KTIsKeyboardSelected(nSelected))
      Rectangle(pDC, rc, ktOfficeHotFrame,
                bInPopup   ? ktOfficePopupFace
                : nChecked ? ktOfficePushedFill
                           : ktOfficeHotFill);
    else if (nChecked)
      Rectangle(pDC, rc, ktOfficeDisabledCheckedFrame, bInPopup ? -1 : ktOfficeCheckedFill);
    return;
  }
  // The fill is the colour FillCommandBarEntry passes to DrawPopupJoint; if the two differ, a seam
  // shows between the control and its popup.
  if (bPopuped) {
    Rectangle(pDC, rc, ktOfficePopupFrame, ktOfficeBarFace);
    return;
  }
  // The order of the tests matters. A mixed control counts as mixed only at rest: with nChecked 2
  // and a selection it takes the pushed look. A checked control with nPressed 1 and no selection
  // passes all the earlier tests and ends with the hot look.
  const BOOL bAtRest = !nSelected && !nPressed;
  if (nChecked == 2 && bAtRest)
    Rectangle(pDC, rc, ktOfficeCheckedFrame, ktOfficeMixedFill);
  else if (nChecked && nSelected && !nPressed)
    Rectangle(pDC, rc, ktOfficePushedFrame, ktOfficePushedFill);
  else if (nChecked == 1 && bAtRest)
    Rectangle(pDC, rc, ktOfficeCheckedFrame, ktOfficeCheckedFill);
  else if (nPressed == 2 || nPressed == 3 || (nSelected && nPressed))
    Rectangle(pDC, rc, ktOfficePushedFrame, ktOfficePushedFill);
  else if (nSelected || nPressed)
    Rectangle(pDC, rc, ktOfficeHotFrame, ktOfficeHotFill);
}

// ---- Bars

void CKTOfficeTheme::DrawFloatingFrame(CDC* pDC, CRect rc, int nBorder, int nFill) {
  // Taken before the rectangle shrinks, because the corner pixels are placed from the outer size.
  // They are not offset by rc, so rc must start at (0, 0), as a client rectangle does.
  const int w = rc.Width(), h = rc.Height();
  Draw3dRectByIndex(pDC, rc, nBorder, nBorder);
  rc.DeflateRect(1, 1);
  Rectangle(pDC, rc, nBorder, nFill);
  // Two one-pixel frames fill rows 0 and 1, and these pixels sit just inside their corners to
  // round them. At a width of 100 they are at x 2 and 97.
  for (const CPoint& pt : {CPoint(2, 2), CPoint(w - 3, 2), CPoint(2, h - 3), CPoint(w - 3, h - 3)})
    Pixel(pDC, pt.x, pt.y, nBorder);
}

void CKTOfficeTheme::DrawPopupJoint(CDC* pDC, CKTCommandBar* pBar, int nColor) {
  CKTCommandBar* pParent = pBar->GetParentCommandBar();
  // A submenu opened from another popup gets no joint. Both windows must exist, since the
  // rectangles are compared in screen coordinates.
  if (!pParent || pParent->GetType() == ktBarTypePopup || !pParent->GetSafeHwnd() || !pBar->GetSafeHwnd())
    return;
  CKTControl* pOwner = pParent->GetControl(pParent->GetPopupedIndex());
  if (!pOwner) return;
  CRect rcOwner = pOwner->GetRect();
  pParent->ClientToScreen(&rcOwner);
  CRect rcWindow;
  pBar->GetWindowRect(&rcWindow);
  // The exclude rectangle leaves the popup one pixel over its control.
  CRect rcJoint;
  // No overlap means that the popup was placed away from its control, so its frame stays closed.
  if (!rcJoint.IntersectRect(rcOwner, rcWindow)) return;
  pBar->ScreenToClient(&rcJoint);
  // Leaves the frame's pixel at either end of the overlap in place. An overlap 40 wide and 1 high
  // becomes 38 by 1; the 1-pixel direction must not shrink or nothing would be left.
  if (rcJoint.Width() > 1) rcJoint.DeflateRect(1, 0);
  if (rcJoint.Height() > 1) rcJoint.DeflateRect(0, 1);
  pDC->FillSolidRect(rcJoint, GetPaletteColor(static_cast<UINT>(nColor)));
}

void CKTOfficeTheme::FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) {
  const CRect rc = KTClientRectOf(pBar);
  const int w = rc.Width(), h = rc.Height();
  const int nPosition = pBar ? pBar->GetPosition() : ktBarNone;
  const BOOL bPopupType = pBar && pBar->GetType() == ktBarTypePopup;
  // Position decides before flatness: a flat toolbar that floats still gets the floating frame and
  // takes only its fill from being flat.
  if (nPosition == ktBarFloating) {
    const int nFill = bPopupType            ? ktOfficePopupFace
                      : IsFlatToolBar(pBar) ? ktPaletteButtonFace
                                            : ktOfficeBarFace;
    DrawFloatingFrame(pDC, rc, ktOfficeFloatingFrame, nFill);
  } else if (nPosition == ktBarPopup) {
    Rectangle(pDC, rc, ktOfficePopupFrame, ktOfficePopupFace);
    // Must follow the frame, since the joint works by painting over part of it.
    DrawPopupJoint(pDC, pBar, ktOfficeBarFace);
  } else if (IsFlatToolBar(pBar)) {
    pDC->FillSolidRect(rc, GetPaletteColor(ktPaletteButtonFace));
  } else {
    Rectangle(pDC, rc, ktPaletteButtonFace, ktOfficeBarFace);
    // The outermost pixels already have the button face colour, so giving it to the next pixel in
    // at each corner makes the bar face look rounded.
    for (const CPoint& pt : {CPoint(1, 1), CPoint(w - 2, 1), CPoint(1, h - 2), CPoint(w - 2, h - 2)})
      Pixel(pDC, pt.x, pt.y, ktPaletteButtonFace);
  }
}

// The size returned is the room the layout must keep, and it is the same whether or not anything
// is drawn, so measuring and painting agree.
CSize CKTOfficeTheme::DrawCommandBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) {
  if (!pBar) return CSize(0, 0);
  if (pBar->IsDialogBar()) return DrawDialogBarGripper(pDC, pBar, bDraw);
  const CRect rcClient = KTClientRectOf(pBar);
  const int nPosition = pBar->GetPosition();
  const BOOL bPopupType = pBar->GetType() == ktBarTypePopup;
  // The column beside a popup's rows is painted here but reported as (0, 0), so it adds nothing to
  // the measured size.
  if (bPopupType && nPosition == ktBarPopup) {
    if (bDraw && pDC) {
      const CRect b = pBar->GetBorders();
      DrawPopupBarGripper(pDC, b.left - 1, b.top, GetPopupBarGripperWidth(pBar),
                          rcClient.Height() - b.top - b.bottom);
    }
    return CSize(0, 0);
  }
  if (nPosition == ktBarTop || nPosition == ktBarBottom) {
    if (bDraw && pDC) {
      // In a bar 26 high the lines run from y 5 to 19, eight of them, as 21 is the first row past
      // the limit.
      for (int y = kGripperFirst; y < rcClient.bottom - kGripperEndMargin; y += 2)
        HorizontalLine(pDC, kGripperFrom, y, kGripperTo, GetPaletteColor(ktOfficeGripper));
    }
    return kGripperHorizontal;
  }
  if (nPosition == ktBarLeft || nPosition == ktBarRight) {
    if (bDraw && pDC) {
      for (int x = kGripperFirst; x < rcClient.right - kGripperEndMargin; x += 2)
        VerticalLine(pDC, x, kGripperFrom, kGripperTo, GetPaletteColor(ktOfficeGripper));
    }
    return kGripperVertical;
  }
  if (nPosition == ktBarFloating) {
    // The base supplies the caption of a floating bar. Its height is needed below, so it is
    // measured even when nothing is drawn.
    const CSize szCaption = CKTPaintManager::DrawCommandBarGripper(pDC, pBar, bDraw);
    if (bDraw && pDC && bPopupType && pBar->IsGripperVisible()) {
      const CRect b = pBar->GetBorders();
      // Starts the popup's column one pixel below the caption, and the same y is taken off the
      // height so that the column still ends at the bottom border.
      const int y = b.top + szCaption.cy + 1;
      DrawPopupBarGripper(pDC, b.left - 1, y, GetPopupBarGripperWidth(pBar), rcClient.bottom - b.bottom - y);
    }
    return szCaption;
  }
  return CSize(0, 0);
}

CSize CKTOfficeTheme::DrawDialogBarGripper(CDC* pDC, CKTCommandBar*, BOOL bDraw) {
  // A text height of 13 gives 17 and is raised to 22; one of 20 gives 24. At 22 the lines run from
  // y 6 to 18.
  const int h = std::max(m_nTextHeight + 4, kDialogGripperMinHeight);
  if (bDraw && pDC) {
    for (int y = kDialogGripperFirst; y < h - kDialogGripperEndMargin; y += 2)
      HorizontalLine(pDC, kGripperFrom, y, kGripperTo, GetPaletteColor(ktOfficeGripper));
  }
  return CSize(kGripperHorizontal.cx, h);
}

CSize CKTOfficeTheme::DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl,
                                              BOOL bDraw) {
  const BOOL bPopupType = pBar && pBar->GetType() == ktBarTypePopup;
  // A call with bDraw off needs only the bar; the control may be null then. A drawing call returns
  // (0, 0), so its result must not be used as a measurement.
  if (!bDraw)
    return bPopupType ? CSize(kSeparatorPopup, kSeparatorPopup) : CSize(kSeparatorBar, kSeparatorBar);
  if (!pDC || !pBar || !pControl) return CSize(0, 0);
  const CRect r = pControl->GetRect(), row = pControl->GetRowRect();
  const BOOL bWrap = pControl->GetWrap();
  const COLORREF clr = GetPaletteColor(ktOfficeSeparator);
  if (bPopupType) {
    // In a popup a wrap starts a new column, so the line stands upright to its left. Otherwise it
    // lies above the row and begins past the icon column and the text gap, less one pixel.
    if (bWrap)
      VerticalLine(pDC, r.left - kSeparatorPopupOffset, row.top - 1, row.bottom + 1, clr);
    else
      HorizontalLine(pDC, r.left + GetPopupBarGripperWidth(pBar) + m_nPopupTextGap - 1,
                     r.top - kSeparatorPopupOffset, r.right + 1, clr);
  } else if (!IsVerticalBarPosition(pBar->GetPosition())) {
    // Without a wrap the line stands before the control over the full row height. With a wrap the
    // control starts a new row, so the line lies above that row over its whole width.
    if (!bWrap)
      VerticalLine(pDC, r.left - kSeparatorBarOffset, row.top, row.bottom, clr);
    else
      HorizontalLine(pDC, row.left, row.top - kSeparatorBarOffset, row.right, clr);
  } else {
    // On a vertical bar the directions swap: the usual line lies across the bar above the control,
    // and a wrap puts an upright one to the right of the row.
    if (!bWrap)
      HorizontalLine(pDC, row.left, r.top - kSeparatorBarOffset, row.right, clr);
    else
      VerticalLine(pDC, row.right + 2, row.top + 4, row.bottom, clr);
  }
  return CSize(0, 0);
}

// Changes the area that an open popup must keep clear of. Shrinking it by a pixel along one axis
// makes the popup overlap its control there: (10, 0, 50, 22) on a horizontal bar becomes (10, 1,
// 50, 21).
void CKTOfficeTheme::AdjustExcludeRect(CRect& rc, CKTControl* pControl, BOOL bVertical) {
  CKTCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  if (!pBar) return;
  // The tests run from special to general. Popup rows are widened at the sides instead of shrunk,
  // combo boxes stay as they are, and a group-layout bar shown as a popup uses the horizontal rule
  // whatever bVertical says.
  if (pBar->GetType() == ktBarTypePopup)
    rc.InflateRect(1, 0);
  else if (pControl->GetType() == ktControlComboBox)
    return;
  else if ((pBar->GetFlags() & kBarFlagGroupLayout) && pBar->GetPosition() == ktBarPopup)
    rc.DeflateRect(0, 1);
  else if (bVertical)
    rc.DeflateRect(1, 0);
  else
    rc.DeflateRect(0, 1);
}

// ---- Popup parts

void CKTOfficeTheme::DrawPopupBarGripper(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded) {
  pDC->FillSolidRect(x, y, cx, cy, GetPaletteColor(bExpanded ? ktOfficeExpandedColumn : ktOfficeBarFace));
}

CSize CKTOfficeTheme::DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) {
  if (!bDraw || !pDC) return kTearOffSize;
  // Built from (1, 1) whatever rc's left and top are, which is why the line positions below are
  // fixed numbers.
  CRect g(1, 1, rc.right + 1, rc.bottom - rc.top + 1);
  pDC->FillSolidRect(g, GetPaletteColor(ktOfficePopupFace));
  g.DeflateRect(1, 1);
  // A strip 200 wide gives the limit of 16, one 40 wide gives 10, and one of 20 or less gives 0 or
  // below, which the tests on nHalf turn into no lines. The cast gives std::min two ints.
  const int nHalf = std::min(static_cast<int>(rc.Width()) / 2 - kTearOffMargin, kTearOffMaxHalf);
  const int c = (g.left + g.right) / 2;
  if (bSelected) {
    Rectangle(pDC, g, ktOfficeHotFrame, ktOfficeHotFill);
    if (nHalf > 0)
      for (int y : {4, 6}) HorizontalLine(pDC, c - nHalf, y, c + nHalf, GetPaletteColor(ktOfficeHotText));
  } else {
    pDC->FillSolidRect(g, GetPaletteColor(ktOfficeBarFace));
    if (nHalf > 0)
      for (int y : {3, 5, 7}) HorizontalLine(pDC, c - nHalf, y, c + nHalf, GetPaletteColor(ktOfficeGripper));
  }
  return kTearOffSize;
}

void CKTOfficeTheme::DrawPopupResizeGripper(CDC* pDC, CRect rc, int nKind) {
  pDC->FillSolidRect(rc, GetPaletteColor(ktOfficeBarFace));
  // A dot: its light square one pixel right and down, the dark one over it.
  auto dot = [&](int x, int y) {
    pDC->FillSolidRect(x + 1, y + 1, 2, 2, GetPaletteColor(ktPaletteWindow));
    pDC->FillSolidRect(x, y, 2, 2, GetPaletteColor(ktOfficeGripper));
  };
  if (nKind == kKTResizeGripperBottomBar) {
    const int c = (rc.left + rc.right) / 2;
    // Four dots 4 pixels apart; each is 2 wide with its light edge a pixel further, so the row is
    // roughly centred on c.
    for (int x : {c - 8, c - 4, c, c + 4}) dot(x, rc.top + 3);
    return;
  }
  // Three dots form a triangle in the bottom right corner: two along the bottom edge and one above
  // the right-hand one.
  dot(rc.right - 4, rc.bottom - 4);
  dot(rc.right - 8, rc.bottom - 4);
  dot(rc.right - 4, rc.bottom - 8);
}

// ---- Check and radio marks

namespace {

struct MarkColors {
  int nFrame;
  int nFill;  // -1: not filled
};

// Only a check box can get the -1 fill. The radio mark passes its fill straight to
// GetPaletteColor, so it needs a real index even when disabled. Selected with pressed is tested
// before either alone, or the pushed fill would not be reached.
MarkColors MarkColorsFor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bRadio) {
  if (!bEnabled) return {ktOfficePopupGrayText, bRadio ? ktOfficeMixedFill : -1};
  if (bSelected && bPressed) return {ktOfficeHotFrame, ktOfficePushedFill};
  if (bSelected || bPressed) return {ktOfficeHotFrame, ktOfficeHotFill};
  return {ktOfficeMarkFrame, ktPaletteWindow};
}

}  // namespace

CSize CKTOfficeTheme::DrawControlCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                              int nChecked, BOOL bEnabled) {
  // With button visual styles on and a system theme active the base draws and measures the mark,
  // so this test has to precede the measuring return below.
  if (m_bButtonVisualStyles && m_buttonStyle.HasTheme() && m_buttonStyle.IsAppThemed())
    return CKTPaintManager::DrawControlCheckBoxMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled);
  if (!bDraw || !pDC) return kKTMarkSize;
  const MarkColors colors = MarkColorsFor(bSelected, bPressed, bEnabled, FALSE);
  Rectangle(pDC, rc, colors.nFrame, colors.nFill);
  if (nChecked) {
    // The mixed state, 2, is shown as the usual tick in the grey text colour, the same tick a
    // disabled checked box has.
    const int nMark = bEnabled && nChecked != 2 ? ktPaletteButtonText : ktOfficePopupGrayText;
    const CPoint c = rc.CenterPoint();
    // Mirrors the horizontal offsets on a right-to-left device context so that the tick keeps its
    // usual shape there.
    const int d = IsDCRightToLeft(pDC) ? -1 : 1;
    CKTPenDC pen(pDC->GetSafeHdc(), GetPaletteColor(nMark));
    // Draws the tick three times, each a pixel lower, to make it 3 pixels thick. Around a centre
    // of (6, 6) the first pass goes from (3, 5) through (5, 7) towards (10, 2); LineTo leaves out
    // its end point.
    for (int k = 0; k < 3; ++k) {
      pDC->MoveTo(c.x - 3 * d, c.y - 1 + k);
      pDC->LineTo(c.x - 1 * d, c.y + 1 + k);
      pDC->LineTo(c.x + 4 * d, c.y - 4 + k);
    }
  }
  return kKTMarkSize;
}

CSize CKTOfficeTheme::DrawControlRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected,
                                                 BOOL bPressed, int nChecked, BOOL bEnabled) {
  if (m_bButtonVisualStyles && m_buttonStyle.HasTheme() && m_buttonStyle.IsAppThemed())
    return CKTPaintManager::DrawControlRadioButtonMark(pDC, rc, bDraw, bSelected, bPressed, nChecked,
                                                       bEnabled);
  if (!bDraw || !pDC) return kKTMarkSize;
  const MarkColors colors = MarkColorsFor(bSelected, bPressed, bEnabled, TRUE);
  FillAntialiasedCircle(pDC, rc, GetPaletteColor(static_cast<UINT>(colors.nFrame)),
                        GetPaletteColor(static_cast<UINT>(colors.nFill)));
  if (nChecked) {
    const COLORREF clrMark =
        GetPaletteColor(bEnabled && nChecked != 2 ? ktPaletteButtonText : ktOfficePopupGrayText);
    // The dot is 5 pixels wide at a fixed offset of 4, which centres it in a mark 13 pixels wide;
    // a different mark size would need other offsets.
    FillAntialiasedCircle(pDC, CRect(rc.left + 4, rc.top + 4, rc.left + 9, rc.top + 9), clrMark, clrMark);
  }
  return kKTMarkSize;
}

// ---- The status bar

void CKTOfficeTheme::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKTStatusBarPane*, BOOL) {
  Draw3dRectByIndex(pDC, rc, ktPaletteButtonShadow, ktPaletteButtonShadow);
}

void CKTOfficeTheme::DrawStatusBarPaneSeparator(CDC* pDC, CRect rc, CKTStatusBarPane*) {
  // The line lies 2 pixels left of the pane's rectangle, in the gap before it, so the pane's own
  // drawing area stays free.
  VerticalLine(pDC, rc.left - 2, rc.top, rc.bottom, GetPaletteColor(ktOfficeSeparator));
}
