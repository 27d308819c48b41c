// The default theme's bars: text colours, the state rectangle of controls,
// bar backgrounds, grippers, separators, borders, and the small bar parts.
//
// DrawRectangle, the first rule that applies (F: the popup style flag,
// m_bPopupRowStyle, off unless a theme of the family sets it):
//   1. a popup-type bar, unchecked, F off or not in popup position: the
//      highlight when selected or pressed, else nothing;
//   2. a popup-type bar in popup position with F on: unchecked as 1,
//      checked the dither and a sunken frame;
//   3. disabled: a sunken frame when checked or selected by keyboard;
//   4. checked, neither selected nor pressed: the dither, a sunken frame;
//   5. checked and selected or pressed, popped, or pressed 2 or 3: sunken;
//   6. selected and pressed: sunken; one of them: raised; else nothing.
#include "toolkit/themes/default_theme.h"

#include <algorithm>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/themes/paint_manager_internal.h"

// Adds run-time class information for IsKindOf, but no creation by name.
IMPLEMENT_DYNAMIC(CKTDefaultTheme, CKTPaintManager)

namespace {

// The rows of the dither pattern: a checkerboard.
constexpr WORD kDitherRows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
// A docked gripper's groove: x (or y) from 3 to 6, 3 pixels from the ends;
// Visual Studio 6 adds a second from 7 to 10.
constexpr int kGripperStart = 3;
constexpr int kGripperEnd = 6;
constexpr int kSecondGripperStart = 7;
constexpr int kSecondGripperEnd = 10;
constexpr int kDialogBarGripperMinHeight = 22;
constexpr int kTearOffHeight = 8;
constexpr int kSeparatorPopup = 8;   // a separator's length in a popup
constexpr int kSeparatorBar = 6;     // and elsewhere
constexpr int kPopupBorder = 3;

}  // namespace

CKTDefaultTheme::CKTDefaultTheme() {
  // Set in the constructor, so a derived theme's constructor can turn them on again.
  m_icons.bUseFadedIcons = FALSE;
  m_icons.bIconsWithShadow = FALSE;
}

void CKTDefaultTheme::RefreshMetrics() {
  // The base refresh runs first; a derived theme that overrides this has to call it to get the two
  // caption colours.
  CKTPaintManager::RefreshMetrics();
  m_clrFloatingCaption.SetStandardValue(ktPaletteActiveCaption);
  m_clrFloatingCaptionText.SetStandardValue(ktPaletteCaptionText);
}

// ---- Text colours and the state rectangle

COLORREF CKTDefaultTheme::GetRectangleTextColor(int nSelected, int, BOOL bEnabled, int nChecked, BOOL, int nBarType,
                                                int nBarPosition) {
  // The results are palette indexes, not RGB values. Highlight text is used only for an unchecked
  // row, because DrawRectangle fills only unchecked popup rows with the highlight; a checked one
  // keeps the popup text colour. Disabled is tested first, so grey wins over selection.
  if (nBarType == ktBarTypePopup) {
    if (!bEnabled) return ktPaletteGrayText;
    if (nSelected && !nChecked) return ktPaletteHighlightText;
    return m_nPopupTextColorIndex;
  }
  if (!bEnabled) return ktPaletteGrayText;
  // A bar of another type can still be in popup position, and then takes the popup text colour.
  return nBarPosition == ktBarPopup ? m_nPopupTextColorIndex : ktPaletteButtonText;
}

void CKTDefaultTheme::FillDither(CDC* pDC, CRect rc) {
  CBitmap bitmap;
  // CreateBitmap reads each row padded to 16 bits, which is why the rows are WORDs though the
  // pattern is 8 pixels wide.
  bitmap.CreateBitmap(8, 8, 1, 1, kDitherRows);
  CBrush brush;
  brush.CreatePatternBrush(&bitmap);
  CBrush* pOldBrush = pDC->SelectObject(&brush);
  // A monochrome pattern brush takes its two colours from the DC's text and background colours
  // when it paints, so both are set before PatBlt and put back after it.
  const COLORREF clrOldBack = pDC->SetBkColor(GetPaletteColor(ktPaletteButtonFace));
  const COLORREF clrOldText = pDC->SetTextColor(GetPaletteColor(ktPaletteButtonHighlight));
  pDC->PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), PATCOPY);
  pDC->SetBkColor(clrOldBack);
  pDC->SetTextColor(clrOldText);
  // The brush leaves the DC before its destructor deletes it.
  pDC->SelectObject(pOldBrush);
}

void CKTDefaultTheme::DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled, int nChecked,
                                   BOOL bPopuped, int nBarType, int nBarPosition) {
  // The branches below run in order and the first match returns. For a toolbar button with
  // nChecked 1, no selection or press gives the dither and a sunken frame; nSelected 1 then skips
  // the dither and leaves only the frame.
  const BOOL F = m_bPopupRowStyle;
  auto sunken = [&] { Draw3dRectByIndex(pDC, rc, ktPaletteButtonShadow, ktPaletteButtonHighlight); };
  auto raised = [&] { Draw3dRectByIndex(pDC, rc, ktPaletteButtonHighlight, ktPaletteButtonShadow); };
  auto highlight = [&] {
    if (nSelected || nPressed) Rectangle(pDC, rc, ktPaletteHighlight, ktPaletteHighlight);
  };
  // Both popup branches come before the disabled test, so bEnabled has no say in them. A checked
  // popup row with F off matches neither and falls through to the rules for ordinary bars.
  if (nBarType == ktBarTypePopup && !nChecked && (!F || nBarPosition != ktBarPopup)) {
    highlight();
    return;
  }
  if (nBarType == ktBarTypePopup && nBarPosition == ktBarPopup && F) {
    if (!nChecked) {
      highlight();
    } else {
      FillDither(pDC, rc);
      sunken();
    }
    return;
  }
  // Selection by mouse draws nothing on a disabled control; only a check or keyboard selection
  // gives it a frame.
  if (!bEnabled) {
    if (nChecked) sunken();
    if (KTIsKeyboardSelected(nSelected)) sunken();
    return;
  }
  if (nChecked && !nSelected && !nPressed) {
    FillDither(pDC, rc);
    sunken();
    return;
  }
  if ((nChecked && (nSelected || nPressed)) || bPopuped || nPressed == 2 || nPressed == 3) {
    sunken();
    return;
  }
  // Only unchecked, unpopped controls get here. nSelected 1 with nPressed 0 is raised, and with
  // nPressed 1 it is sunken.
  if (nSelected && nPressed)
    sunken();
  else if (nSelected || nPressed)
    raised();
}

// ---- Bars

void CKTDefaultTheme::FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) {
  // Without a bar or a window the rectangle stays empty and nothing is filled.
  CRect rc(0, 0, 0, 0);
  if (pBar && pBar->GetSafeHwnd()) pBar->GetClientRect(&rc);
  pDC->FillSolidRect(rc, GetPaletteColor(ktPaletteButtonFace));
  const int nPosition = pBar ? pBar->GetPosition() : ktBarNone;
  // A floating or popup bar gets two nested one-pixel frames. In a client area 100 wide the outer
  // one lies on columns 0 and 99, the inner one on 1 and 98.
  if (nPosition == ktBarFloating || nPosition == ktBarPopup) {
    Draw3dRectByIndex(pDC, rc, ktPaletteButtonFace, ktPaletteDarkShadow);
    rc.DeflateRect(1, 1);
    Draw3dRectByIndex(pDC, rc, ktPaletteButtonHighlight, ktPaletteButtonShadow);
  } else if (!IsFlatToolBar(pBar)) {
    Draw3dRectByIndex(pDC, rc, ktPaletteButtonHighlight, ktPaletteButtonShadow);
  }
}

CSize CKTDefaultTheme::DrawCommandBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) {
  // The returned size is the room the gripper takes and is the same whether or not it is drawn, so
  // layout can call with bDraw FALSE. It does not depend on the client rectangle, so a bar without
  // a window can be measured too.
  if (!pBar) return CSize(0, 0);
  if (pBar->IsDialogBar()) return DrawDialogBarGripper(pDC, pBar, bDraw);
  const int nPosition = pBar->GetPosition();
  if (nPosition == ktBarFloating) return CKTPaintManager::DrawCommandBarGripper(pDC, pBar, bDraw);
  CRect rcClient(0, 0, 0, 0);
  if (pBar->GetSafeHwnd()) pBar->GetClientRect(&rcClient);
  // The groove spans the bar's height less 3 pixels at each end: a client height of 26 gives y
  // from 3 to 23. The returned height is 0 because the gripper takes room only along the bar.
  if (nPosition == ktBarTop || nPosition == ktBarBottom) {
    if (bDraw && pDC)
      DrawGripperBar(pDC, CRect(kGripperStart, kGripperStart, kGripperEnd, rcClient.bottom - kGripperStart));
    return CSize(kGripperEnd, 0);
  }
  if (nPosition == ktBarLeft || nPosition == ktBarRight) {
    if (bDraw && pDC)
      DrawGripperBar(pDC, CRect(kGripperStart, kGripperStart, rcClient.right - kGripperStart, kGripperEnd));
    // On a side bar the room runs downwards and has 2 pixels after the groove, 8 in all, against 6
    // on a horizontal bar.
    return CSize(0, kGripperEnd + 2);
  }
  return CSize(0, 0);
}

CSize CKTVisualStudio6Theme::DrawCommandBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) {
  // Null, dialog and floating bars go to the default theme, which handles each before it reaches
  // its own docked grooves; only docked bars get the second groove.
  if (!pBar || pBar->IsDialogBar() || pBar->GetPosition() == ktBarFloating)
    return CKTDefaultTheme::DrawCommandBarGripper(pDC, pBar, bDraw);
  const int nPosition = pBar->GetPosition();
  CRect rcClient(0, 0, 0, 0);
  if (pBar->GetSafeHwnd()) pBar->GetClientRect(&rcClient);
  if (nPosition == ktBarTop || nPosition == ktBarBottom) {
    if (bDraw && pDC) {
      DrawGripperBar(pDC, CRect(kGripperStart, kGripperStart, kGripperEnd, rcClient.bottom - kGripperStart));
      DrawGripperBar(pDC,
                     CRect(kSecondGripperStart, kGripperStart, kSecondGripperEnd, rcClient.bottom - kGripperStart));
    }
    return CSize(kSecondGripperEnd, 0);
  }
  if (nPosition == ktBarLeft || nPosition == ktBarRight) {
    if (bDraw && pDC) {
      DrawGripperBar(pDC, CRect(kGripperStart, kGripperStart, rcClient.right - kGripperStart, kGripperEnd));
      DrawGripperBar(pDC, CRect(kGripperStart, kSecondGripperStart, rcClient.right - kGripperStart, kSecondGripperEnd));
    }
    // The second groove ends at 10 and no extra pixels are added, unlike the single groove's 6 +
    // 2.
    return CSize(0, kSecondGripperEnd);
  }
  return CSize(0, 0);
}

CSize CKTDefaultTheme::DrawDialogBarGripper(CDC* pDC, CKTCommandBar*, BOOL bDraw) {
  // A text height of 14 gives 18, raised to the minimum of 22; a height of 20 gives 24. Here the
  // height is returned as well, since the gripper sits in a row of its own size.
  const int h = std::max(m_nTextHeight + 4, kDialogBarGripperMinHeight);
  if (bDraw && pDC) DrawGripperBar(pDC, CRect(kGripperStart, kGripperStart, kGripperEnd, h));
  return CSize(kGripperEnd, h);
}

CSize CKTDefaultTheme::DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl, BOOL bDraw) {
  const BOOL bPopup = pBar && pBar->GetType() == ktBarTypePopup;
  // Measuring needs neither DC nor control, and a null bar counts as not a popup. Drawing returns
  // an empty size, so only the measuring call tells the room.
  if (!bDraw) return bPopup ? CSize(kSeparatorPopup, kSeparatorPopup) : CSize(kSeparatorBar, kSeparatorBar);
  if (!pDC || !pControl || !pBar) return CSize(0, 0);
  // The groove is 2 pixels thick and lies in the gap before the control. On a horizontal bar with
  // r.left 50 it covers 46 to 48, the middle of the 6-pixel gap from 44; in a popup with r.top 40
  // it covers 35 to 37, the middle of the 8-pixel gap from 32. A wrapping control turns the groove
  // the other way, so most of those edges come from the row rectangle.
  const CRect r = pControl->GetRect(), row = pControl->GetRowRect();
  const BOOL bWrap = pControl->GetWrap();
  CRect rcGroove;
  if (bPopup)
    rcGroove = !bWrap ? CRect(r.left + 11, r.top - 5, r.right - 11, r.top - 3)
                      : CRect(r.left - 5, row.top + 3, r.left - 3, row.bottom - 3);
  else if (IsVerticalBarPosition(pBar->GetPosition()))
    rcGroove = !bWrap ? CRect(row.left, r.top - 4, row.right, r.top - 2)
                      : CRect(row.right + 2, row.top + 4, row.right + 4, row.bottom);
  else
    rcGroove = !bWrap ? CRect(r.left - 4, row.top, r.left - 2, row.bottom)
                      : CRect(row.left + 4, row.top - 4, row.right, row.top - 2);
  // Shadow on the top and left with highlight on the bottom and right makes the thin rectangle
  // look cut into the bar.
  Draw3dRectByIndex(pDC, rcGroove, ktPaletteButtonShadow, ktPaletteButtonHighlight);
  return CSize(0, 0);
}

void CKTDefaultTheme::AdjustExcludeRect(CRect& rc, CKTControl* pControl, BOOL bVertical) {
  // A null control gives a null bar, and the next line returns before it reads the control's type.
  CKTCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  if (!pBar || pControl->GetType() == ktControlComboBox) return;
  // A popup control from x 20 to 40 shrinks to 21 to 39; on a horizontal bar it grows to 19 to 41,
  // and on a vertical one it grows by a pixel at top and bottom instead.
  if (pBar->GetType() == ktBarTypePopup)
    rc.DeflateRect(1, 0);
  else if (bVertical)
    rc.InflateRect(0, 1);
  else
    rc.InflateRect(1, 0);
}

CRect CKTDefaultTheme::GetCommandBarBorders(CKTCommandBar* pBar) {
  // Only popup-type bars get the fixed border; a null bar goes to the base with the rest.
  if (pBar && pBar->GetType() == ktBarTypePopup) return CRect(kPopupBorder, kPopupBorder, kPopupBorder, kPopupBorder);
  return CKTPaintManager::GetCommandBarBorders(pBar);
}

CSize CKTDefaultTheme::GetPopupBarImageSize(CKTCommandBar* pBar) {
  const CSize szIcon = pBar ? pBar->GetIconSize() : kKTSmallIconSize;
  // The icon has 2 pixels of room on each side unless the text is taller: an icon of 16 with text
  // height 13 gives 20, with text height 24 it gives 24. The casts are needed because std::max
  // takes two arguments of one type and cx is a LONG.
  return CSize(std::max(static_cast<int>(szIcon.cx) + 4, m_nTextHeight),
               std::max(static_cast<int>(szIcon.cy) + 4, m_nTextHeight));
}

// ---- Small bar parts

CSize CKTDefaultTheme::DrawSpecialControl(CDC* pDC, int nKind, CKTControl* pControl, CKTCommandBar* pBar, BOOL bDraw,
                                          LPVOID pParam) {
  // The face colour is filled before the base call so that the base draws its mark on top. An open
  // options button keeps the fill without selection or press. With bDraw set, pDC must be valid,
  // as it is not tested here.
  if (bDraw && pControl && (nKind == ktSpecialCloseButton || nKind == ktSpecialOptionsButton)) {
    const BOOL bFill = pControl->GetPressed() || pControl->GetSelected() ||
                       (nKind == ktSpecialOptionsButton && pControl->GetPopuped());
    if (bFill) pDC->FillSolidRect(pControl->GetRect(), GetPaletteColor(ktPaletteButtonFace));
  }
  return CKTPaintManager::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, pParam);
}

CSize CKTDefaultTheme::DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) {
  // The lowest pixel row is left unpainted, so a strip of the returned height 8 shows 7 coloured
  // rows. That height does not depend on rc.
  if (bDraw && pDC)
    pDC->FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.bottom - 1),
                       GetPaletteColor(bSelected ? ktPaletteActiveCaption : ktPaletteInactiveCaption));
  return CSize(0, kTearOffHeight);
}

void CKTDefaultTheme::DrawPopupResizeGripper(CDC* pDC, CRect rc, int nKind) {
  // Each dot: a window-coloured square under a gripper-coloured one.
  auto dot = [&](int x, int y) {
    // The lighter square is drawn first, offset by one pixel, so the dot covers their shared pixel
    // and the rest shows as an edge at its lower right. Together they take 3 by 3 pixels.
    pDC->FillSolidRect(x + 1, y + 1, 2, 2, GetPaletteColor(ktPaletteWindow));
    pDC->FillSolidRect(x, y, 2, 2, GetPaletteColor(kKTPaletteGripper));
  };
  if (nKind == kKTResizeGripperBottomBar) {
    // Four dots 4 pixels apart, around the middle: a rectangle from 0 to 100 gives c 50 and dots
    // at 42, 46, 50 and 54.
    const int c = (rc.left + rc.right) / 2;
    for (int x : {c - 8, c - 4, c, c + 4}) dot(x, rc.top + 3);
    return;
  }
  // Three dots form a triangle in the lower right corner. With right and bottom at 100 the corner
  // dot starts at 96, 96 and its light edge ends at pixel 98, leaving one pixel free at the
  // border.
  dot(rc.right - 4, rc.bottom - 4);
  dot(rc.right - 8, rc.bottom - 4);
  dot(rc.right - 4, rc.bottom - 8);
}
