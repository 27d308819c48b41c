// The native XP theme's bar parts: grippers, separators, split buttons,
// field frames, drop-down and spin buttons, MDI buttons, marks, the
// floating caption's buttons and exclude rectangles.
//
// Toolbar separators, themed and drawing (r the control, row its row):
//   vertical bar, in a row      part 6 over (row.left, r.top - 6, row.right, r.top)
//   vertical bar, row start     part 5 over (row.right, row.top + 4, row.right + 5, row.bottom)
//   other bars, in a row        part 5 over (r.left - 6, row.top, r.left, row.bottom)
//   other bars, row start       part 6 over (row.left + 4, row.top - 5, row.right, row.top)
#include <algorithm>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/themes/native_xp_theme.h"
#include "toolkit/themes/paint_manager_internal.h"

namespace {

// Docked grippers: 8 deep, the groove from 2 to 8.
constexpr int kGripperDepth = 8;
constexpr int kGripperStart = 2;
// Dialog-bar grippers: at least 22 high, from y = 3.
constexpr int kDialogGripperMinHeight = 22;
constexpr int kDialogGripperTop = 3;
constexpr int kDialogGripperTextExtra = 4;
// The popup gutter and the row inset of a popup.
constexpr int kPopupInset = 3;
constexpr int kMenuGripperExtra = 3;
// Separators.
constexpr int kSeparatorDepth = 6;
constexpr int kSeparatorWrapDepth = 5;
constexpr int kSeparatorInset = 4;
constexpr int kMenuSeparatorTop = 8;
constexpr int kMenuSeparatorBottom = 2;
// The floating caption: at least 15 high, 3 more for the strip; the title
// from x = 5, y = 3, leaving room for two buttons.
constexpr int kCaptionMinHeight = 15;
constexpr int kCaptionStripExtra = 3;
constexpr int kCaptionTextLeft = 5;
constexpr int kCaptionTextTop = 3;
// The MDI buttons' ids.
constexpr int kMdiRestoreId = 9152;
constexpr int kMdiMinimizeId = 9153;
// Split buttons: the arrow part.
constexpr int kSplitArrowWidth = 12;
// Spin buttons: the selected and pressed values of the upper and lower.
constexpr int kSpinUpPart = 4;
constexpr int kSpinDownPart = 5;

}  // namespace

// ---- Grippers

CSize CKTNativeXPTheme::DrawCommandBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) {
  // The tests go from the special bars to the plain ones: a dialog bar has its own gripper
  // wherever it sits, and a popup gets its gutter before the docked positions are tried. The
  // returned size is the room the gripper takes, a width for horizontal bars, a height for
  // vertical ones and both for a floating caption.
  if (!pBar || !IsThemed()) return CKTDefaultTheme::DrawCommandBarGripper(pDC, pBar, bDraw);
  if (pBar->IsDialogBar()) return DrawDialogBarGripper(pDC, pBar, bDraw);
  CRect c = KTClientRectOf(pBar);
  const int nPosition = pBar->GetPosition();
  if (pBar->GetType() == ktBarTypePopup && nPosition == ktBarPopup && IsOpen(m_themeMenu)) {
    // The inset keeps the gutter inside the 3-wide border that FillCommandBarEntry paints around a
    // popup. With a client area of (0, 0, 200, 300) and a gripper width of 25 the gutter covers
    // (3, 3, 28, 297). The rows lie over it, so no size is reported.
    c.DeflateRect(kPopupInset, kPopupInset);
    c.right = c.left + GetPopupBarGripperWidth(pBar);
    if (pDC) DrawPart(m_themeMenu, pDC, kKTMenuPopupGutter, 0, c);
    return CSize(0, 0);
  }
  if (nPosition == ktBarTop || nPosition == ktBarBottom) {
    // Only the painting depends on the DC and bDraw. The size below is returned either way, so a
    // caller can measure without a DC.
    if (pDC && bDraw)
      DrawPart(m_themeRebar, pDC, kKTRebarGripper, kKTStateNormal,
               CRect(c.left + kGripperStart, c.top, c.left + kGripperDepth, c.bottom));
    return CSize(kGripperDepth, 0);
  }
  if (nPosition == ktBarLeft || nPosition == ktBarRight) {
    // The horizontal case turned by a quarter: the groove spans the bar's width from 2 to 8 below
    // its top, and the depth is returned as a height.
    if (pDC && bDraw)
      DrawPart(m_themeRebar, pDC, kKTRebarGripperVert, kKTStateNormal,
               CRect(c.left, c.top + kGripperStart, c.right, c.top + kGripperDepth));
    return CSize(0, kGripperDepth);
  }
  // The caption height comes from the small caption font, so even measuring needs a DC here; a
  // floating bar without one gets the empty size at the end.
  if (nPosition == ktBarFloating && pDC) {
    CKTFontDC font(pDC, &m_fontSmallCaption);
    // One blank is enough to learn the line height. A 13-high font gives h = 15 and a strip 18
    // high, because the painted strip reaches 3 below the height that is returned.
    const int h = std::max(static_cast<int>(pDC->GetTextExtent(" ", 1).cy), kCaptionMinHeight);
    const CRect s(0, 0, c.right, h + kCaptionStripExtra);
    if (bDraw) {
      DrawPart(m_themeWindow, pDC, kKTWindowSmallCaption, kKTFrameActive, s);
      const int nOldMode = pDC->SetBkMode(TRANSPARENT);
      const COLORREF clrOld = pDC->SetTextColor(GetPaletteColor(m_clrFloatingCaptionText));
      // Each of the two buttons is allowed a square as wide as the strip is high. For a client
      // width of 200 and a strip of 18 the title runs from x = 5 to 200 - 36 + 3 = 167.
      CRect rcText(kCaptionTextLeft, kCaptionTextTop, s.right - 2 * s.Height() + kCaptionStripExtra,
                   s.bottom);
      pDC->DrawText(pBar->GetTitle(), rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      // The DC belongs to the caller, so the colour and the background mode go back to what they
      // were before the title was drawn.
      pDC->SetTextColor(clrOld);
      pDC->SetBkMode(nOldMode);
    }
    return CSize(c.right, h);
  }
  return CSize(0, 0);
}

CSize CKTNativeXPTheme::DrawDialogBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) {
  if (!IsThemed()) return CKTDefaultTheme::DrawDialogBarGripper(pDC, pBar, bDraw);
  // A text height of 13 gives 17 and is raised to 22; a height of 20 gives 24. The groove starts
  // at y = 3 and ends at h, so it grows with the text while the width stays 8.
  const int h = std::max(kDialogGripperMinHeight, m_nTextHeight + kDialogGripperTextExtra);
  if (pDC && bDraw)
    DrawPart(m_themeRebar, pDC, kKTRebarGripper, kKTStateNormal,
             CRect(kGripperStart, kDialogGripperTop, kGripperDepth, h));
  return CSize(kGripperDepth, h);
}

void CKTNativeXPTheme::DrawPopupBarGripper(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded) {
  // The gutter has a single look in the visual style, so bExpanded matters only to the default
  // theme's drawing.
  if (IsOpen(m_themeMenu)) {
    DrawPart(m_themeMenu, pDC, kKTMenuPopupGutter, 0, CRect(x, y, x + cx, y + cy));
    return;
  }
  CKTDefaultTheme::DrawPopupBarGripper(pDC, x, y, cx, cy, bExpanded);
}

int CKTNativeXPTheme::GetPopupBarGripperWidth(CKTCommandBar* pBar) {
  const int n = CKTDefaultTheme::GetPopupBarGripperWidth(pBar);
  // DrawCommandBarGripper ends the gutter at this width and DrawCommandBarSeparator starts a
  // popup's line from it, so the extra has to be added here and not in either of them; otherwise
  // the two would no longer line up.
  return IsOpen(m_themeMenu) ? n + kMenuGripperExtra : n;
}

// ---- Separators

CSize CKTNativeXPTheme::DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl,
                                                BOOL bDraw) {
  // Measuring goes to the default theme even when themed, so the room for a separator is decided
  // there. The branches below only paint and return an empty size.
  if (!bDraw || !pBar || !IsThemed())
    return CKTDefaultTheme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
  if (!pDC || !pControl) return CSize(0, 0);
  const CRect r = pControl->GetRect(), row = pControl->GetRowRect();
  // A control that starts a new row has its separator between the two rows, placed from the row
  // rectangle. Otherwise the separator stands between two neighbours in one row, placed from the
  // control's own edge.
  const BOOL bRowStart = pControl->GetWrap();
  if (pBar->GetType() != ktBarTypePopup) {
    int nPart;
    CRect rc;
    // The line has to cross the direction in which the controls run, so a vertical bar swaps the
    // two parts, and a row start swaps them once more. On a top bar a control at x = 50 in a row
    // from y = 2 to 24 gets the strip (44, 2, 50, 24), directly before it.
    if (IsVerticalBarPosition(pBar->GetPosition())) {
      nPart = bRowStart ? kKTToolbarSeparator : kKTToolbarSeparatorVert;
      rc = bRowStart
               ? CRect(row.right, row.top + kSeparatorInset, row.right + kSeparatorWrapDepth, row.bottom)
               : CRect(row.left, r.top - kSeparatorDepth, row.right, r.top);
    } else {
      nPart = bRowStart ? kKTToolbarSeparatorVert : kKTToolbarSeparator;
      rc = bRowStart ? CRect(row.left + kSeparatorInset, row.top - kSeparatorWrapDepth, row.right, row.top)
                     : CRect(r.left - kSeparatorDepth, row.top, r.left, row.bottom);
    }
    DrawPart(m_themeToolbar, pDC, nPart, 0, rc);
    return CSize(0, 0);
  }
  // Only an open popup with the "MENU" style draws its own line; a torn-off popup or a row start
  // falls through to the default theme. A row whose top is 40 gets a strip from y = 32 to 38,
  // beginning to the right of the gutter.
  if (pBar->GetPosition() == ktBarPopup && IsOpen(m_themeMenu) && !bRowStart) {
    DrawPart(m_themeMenu, pDC, kKTMenuPopupSeparator, 0,
             CRect(r.left + GetPopupBarGripperWidth(pControl->GetParent()), r.top - kMenuSeparatorTop,
                   r.right, r.top - kMenuSeparatorBottom));
    return CSize(0, 0);
  }
  return CKTDefaultTheme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
}

// ---- Split buttons

void CKTNativeXPTheme::DrawSplitButtonFrame(CDC* pDC, CKTControl* pControl, CRect rc) {
  if (!pControl || !IsThemed()) {
    CKTDefaultTheme::DrawSplitButtonFrame(pDC, pControl, rc);
    return;
  }
  const BOOL bEnabled = pControl->GetEnabled();
  const int nSelected = pControl->GetSelected(), nPressed = pControl->GetPressed();
  const BOOL bPopuped = pControl->GetPopuped();
  int m = kKTStateNormal;
  // The order settles overlapping states. Pressed needs the button to be selected as well, so a
  // press that has moved off it does not show as pressed; a checked button stays checked under the
  // mouse, as hot is tested last.
  if (!bEnabled)
    m = kKTStateDisabled;
  else if (nSelected && nPressed)
    m = kKTStatePressed;
  else if (pControl->GetChecked())
    m = kKTStateChecked;
  else if (bPopuped || nSelected)
    m = kKTStateHot;
  // The arrow follows the button except while its popup is open, when it is pressed and the button
  // is at most hot. Disabled still comes first for both.
  const int nArrow = !bEnabled ? kKTStateDisabled : bPopuped ? kKTStatePressed : m;
  // The two parts meet 12 before the right edge without a gap: a button from x = 0 to 40 gives 0
  // to 28 for the face and 28 to 40 for the arrow.
  DrawPart(m_themeToolbar, pDC, kKTToolbarSplitButton, m,
           CRect(rc.left, rc.top, rc.right - kSplitArrowWidth, rc.bottom));
  DrawPart(m_themeToolbar, pDC, kKTToolbarSplitDropDown, nArrow,
           CRect(rc.right - kSplitArrowWidth, rc.top, rc.right, rc.bottom));
}

// ---- Fields

void CKTNativeXPTheme::DrawControlEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected) {
  if (!IsOpen(m_themeComboBox)) {
    CKTDefaultTheme::DrawControlEditFrame(pDC, rc, bEnabled, bSelected);
    return;
  }
  COLORREF clr = 0;
  // The frame takes the border colour of the drop-down button so that field and button match. A
  // style without that colour leaves the button shadow. The same colour on both sides of
  // Draw3dRect makes a flat one-pixel frame.
  if (FAILED(m_themeComboBox.GetThemeColor(
          kKTComboDropDownButton, bEnabled ? kKTStateNormal : kKTStateDisabled, kKTThemeBorderColor, &clr)))
    clr = GetPaletteColor(ktPaletteButtonShadow);
  pDC->Draw3dRect(rc, clr, clr);
}

void CKTNativeXPTheme::DrawComboBoxDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected,
                                                  BOOL bDropped) {
  if (!IsOpen(m_themeComboBox)) {
    CKTDefaultTheme::DrawComboBoxDropDownButton(pDC, rc, bEnabled, bSelected, bDropped);
    return;
  }
  // An open list outranks the mouse, so the button stays pressed while it is dropped, whether or
  // not the field is selected.
  const int nState = !bEnabled   ? kKTStateDisabled
                     : bDropped  ? kKTStatePressed
                     : bSelected ? kKTStateHot
                                 : kKTStateNormal;
  // The part is pulled in by one at the top, right and bottom and widened by two to the left: (80,
  // 0, 100, 20) becomes (78, 1, 99, 19).
  DrawPart(m_themeComboBox, pDC, kKTComboDropDownButton, nState,
           CRect(rc.left - 2, rc.top + 1, rc.right - 1, rc.bottom - 1));
}

void CKTNativeXPTheme::DrawControlEditSpin(CDC* pDC, CKTControlEdit* pEdit) {
  // The return value decides who paints: FALSE from the themed drawing, or a null edit, leads to
  // the default theme's buttons, so the two are not drawn over each other.
  if (pEdit && DrawThemedEditSpin(pDC, pEdit->GetSpinButtonsRect(), pEdit->GetEnabled(), pEdit->GetSelected(),
                                  pEdit->GetPressed()))
    return;
  CKTDefaultTheme::DrawControlEditSpin(pDC, pEdit);
}

BOOL CKTNativeXPTheme::DrawThemedEditSpin(CDC* pDC, CRect s, BOOL bEnabled, int nSelected, int nPressed) {
  if (!IsThemed()) return FALSE;
  // With an odd height the lower button gets the extra pixel: s from 0 to 21 splits at 10 into
  // heights of 10 and 11.
  const int m = (s.top + s.bottom) / 2;
  auto state = [&](int nPart) {
    if (!bEnabled) return kKTStateDisabled;
    // Pressed needs some selection but not one on the same button. nSelected = 4 with nPressed = 4
    // shows the upper button pressed and the lower one normal; nSelected = 5 with nPressed = 4
    // shows the upper one pressed and the lower one hot.
    if (nSelected && nPressed == nPart) return kKTStatePressed;
    if (nSelected == nPart) return kKTStateHot;
    return kKTStateNormal;
  };
  DrawPart(m_themeSpin, pDC, kKTSpinUp, state(kSpinUpPart), CRect(s.left, s.top, s.right, m));
  DrawPart(m_themeSpin, pDC, kKTSpinDown, state(kSpinDownPart), CRect(s.left, m, s.right, s.bottom));
  return TRUE;
}

// ---- MDI buttons and marks

void CKTNativeXPTheme::DrawControlMDIButton(CDC* pDC, CKTControl* pControl) {
  if (pControl && IsOpen(m_themeWindow)) {
    const int nId = pControl->GetID();
    // Any id other than restore and minimize is drawn as the close button.
    const int nPart = nId == kMdiRestoreId    ? kKTWindowMdiRestoreButton
                      : nId == kMdiMinimizeId ? kKTWindowMdiMinButton
                                              : kKTWindowMdiCloseButton;
    const int nState = !pControl->GetEnabled()   ? kKTStateDisabled
                       : pControl->GetPressed()  ? kKTStatePressed
                       : pControl->GetSelected() ? kKTStateHot
                                                 : kKTStateNormal;
    // A part that the style fails to draw falls through to the default theme, so the button is
    // still painted.
    if (DrawPart(m_themeWindow, pDC, nPart, nState, pControl->GetRect())) return;
  }
  CKTDefaultTheme::DrawControlMDIButton(pDC, pControl);
}

void CKTNativeXPTheme::DrawCheckMark(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) {
  if (IsOpen(m_themeMenu)) {
    DrawPart(m_themeMenu, pDC, kKTMenuPopupCheck, bEnabled ? kKTCheckMarkNormal : kKTCheckMarkDisabled, rc);
    return;
  }
  CKTDefaultTheme::DrawCheckMark(pDC, rc, bEnabled, clr);
}

void CKTNativeXPTheme::DrawRadioCheckMark(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) {
  if (IsOpen(m_themeMenu)) {
    // Radio marks share the check mark's part; only the bullet states tell them apart.
    DrawPart(m_themeMenu, pDC, kKTMenuPopupCheck, bEnabled ? kKTBulletNormal : kKTBulletDisabled, rc);
    return;
  }
  CKTDefaultTheme::DrawRadioCheckMark(pDC, rc, bEnabled, clr);
}

// ---- The floating caption's buttons and exclude rectangles

CSize CKTNativeXPTheme::DrawSpecialControl(CDC* pDC, int nKind, CKTControl* pControl, CKTCommandBar* pBar,
                                           BOOL bDraw, LPVOID pParam) {
  // The qualified call skips the default theme's override and runs the paint manager's operation
  // for these two buttons. Any other kind keeps the default theme's drawing.
  if ((nKind == ktSpecialCloseButton || nKind == ktSpecialOptionsButton) && IsOpen(m_themeToolbar))
    return CKTPaintManager::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, pParam);
  return CKTDefaultTheme::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, pParam);
}

void CKTNativeXPTheme::AdjustExcludeRect(CRect& rc, CKTControl* pControl, BOOL bVertical) {
  if (!IsThemed()) {
    CKTDefaultTheme::AdjustExcludeRect(rc, pControl, bVertical);
    return;
  }
  CKTCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  // A bar that is not null implies a control that is not null, so the second test can read its
  // type. Combo boxes keep their rectangle, and so do controls on bars that are not popups;
  // bVertical counts only in the unthemed case.
  if (!pBar || pControl->GetType() == ktControlComboBox) return;
  if (pBar->GetType() == ktBarTypePopup) {
    // The rectangle becomes narrower and taller: (0, 0, 100, 20) turns into (3, -3, 97, 23).
    rc.DeflateRect(kPopupInset, 0);
    rc.InflateRect(0, kPopupInset);
  }
}
