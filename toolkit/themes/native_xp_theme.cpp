// The native XP theme: construction, RefreshMetrics, the rebar background,
// text colours, the state rectangle, and bar and dock-bar fills.
//
// RefreshMetrics, in order: the default theme's refresh; the six classes
// opened again on the thread's main window; "MENU" closed again without
// the popup background's border size; the system's flat-menu setting; the
// rebar band's edge colours (palettes 16 and 20 without them); the
// toolbar's text colour as palette 18's standard colour, and the hot and
// pressed button text colours; the style's flat-menu flag when the system
// says no; without flat menus, palette 29 (menu highlight) becomes the
// selection colour.
//
// DrawRectangle, themed, the first rule that applies:
//   popup row, unchecked        nothing at rest; "MENU" hot item, or
//                               Rectangle(13, 29) without "MENU"
//   popup row, checked, "MENU"  the check background, normal or disabled
//   otherwise                   "TOOLBAR" button in the state of this table
//                               (a checked value of 2 is unchecked when
//                               enabled):
//     disabled: checked pressed, else disabled; popped: pressed;
//     checked, not pressed: hot-checked when selected, else checked;
//     selected and pressed, or pressed 2 or 3: pressed; selected: hot;
//     else normal.
#include "toolkit/themes/native_xp_theme.h"

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/themes/paint_manager_internal.h"

IMPLEMENT_DYNAMIC(CKTNativeXPTheme, CKTDefaultTheme)

namespace {

// A popup's border part is this wide on every side.
constexpr int kPopupBorderWidth = 3;
// A floating bar's frame strips.
constexpr int kFloatingFrameWidth = 3;

}  // namespace

CKTNativeXPTheme::CKTNativeXPTheme() {
  m_icons.bUseFadedIcons = TRUE;
  m_icons.bIconsWithShadow = FALSE;
  m_nPopupTextColorIndex = ktPaletteMenuText;
  m_bFlatMenus = TRUE;
  m_bStatusBarVisualStyles = TRUE;
  m_bButtonVisualStyles = TRUE;
  m_bPopupRowStyle = TRUE;
  m_bThickCheck = TRUE;
}

// The wrappers close their classes as they are destroyed, in the reverse
// order of the members.
CKTNativeXPTheme::~CKTNativeXPTheme() = default;

BOOL CKTNativeXPTheme::IsThemed() { return IsOpen(m_themeRebar) && IsOpen(m_themeToolbar); }

BOOL CKTNativeXPTheme::DrawPart(CKTWinThemeWrapper& style, CDC* pDC, int nPart, int nState, const CRect& rc,
                                const CRect* pClip) {
  if (!pDC) return FALSE;
  return SUCCEEDED(style.DrawThemeBackground(pDC->GetSafeHdc(), nPart, nState, &rc, pClip));
}

// ---- RefreshMetrics

void CKTNativeXPTheme::RefreshMetrics() {
  CKTDefaultTheme::RefreshMetrics();

  CWinThread* pThread = AfxGetThread();
  CWnd* pMainWnd = pThread ? pThread->GetMainWnd() : nullptr;
  const HWND hWnd = pMainWnd ? pMainWnd->GetSafeHwnd() : nullptr;
  m_themeToolbar.OpenThemeData(hWnd, u"TOOLBAR");
  m_themeRebar.OpenThemeData(hWnd, u"REBAR");
  m_themeComboBox.OpenThemeData(hWnd, u"COMBOBOX");
  m_themeWindow.OpenThemeData(hWnd, u"WINDOW");
  m_themeSpin.OpenThemeData(hWnd, u"SPIN");
  m_themeMenu.OpenThemeData(hWnd, u"MENU");

  if (IsOpen(m_themeMenu)) {
    int nBorderSize = 0;
    if (FAILED(m_themeMenu.GetThemeInt(kKTMenuPopupBackground, 0, kKTThemeBorderSize, &nBorderSize)))
      m_themeMenu.CloseThemeData();
  }

  BOOL bFlatMenus = FALSE;
  if (!::SystemParametersInfo(SPI_GETFLATMENU, 0, &bFlatMenus, 0)) bFlatMenus = FALSE;
  m_bFlatMenus = bFlatMenus != FALSE;

  COLORREF clr = 0;
  const BOOL bRebar = IsOpen(m_themeRebar), bToolbar = IsOpen(m_themeToolbar);
  m_clrEdgeShadowColor =
      bRebar && SUCCEEDED(m_themeRebar.GetThemeColor(kKTRebarBand, 0, kKTThemeEdgeShadowColor, &clr))
          ? clr
          : GetPaletteColor(ktPaletteButtonShadow);
  m_clrEdgeHighLightColor =
      bRebar && SUCCEEDED(m_themeRebar.GetThemeColor(kKTRebarBand, 0, kKTThemeEdgeHighlightColor, &clr))
          ? clr
          : GetPaletteColor(ktPaletteButtonHighlight);

  if (bToolbar &&
      SUCCEEDED(m_themeToolbar.GetThemeColor(kKTToolbarBackground, 0, kKTThemeTextColorProperty, &clr)))
    m_palette[ktPaletteButtonText].SetStandardValue(clr);

  // The fallback is the palette entry itself, so that a custom colour of
  // 18 and a black text colour both read right.
  m_clrSelectedText = ktPaletteButtonText;
  m_clrPressedText = ktPaletteButtonText;
  if (bToolbar &&
      SUCCEEDED(m_themeToolbar.GetThemeColor(kKTToolbarButton, kKTStateHot, kKTThemeTextColorProperty, &clr)))
    m_clrSelectedText = KTColorValue(clr);
  if (bToolbar && SUCCEEDED(m_themeToolbar.GetThemeColor(kKTToolbarButton, kKTStatePressed,
                                                         kKTThemeTextColorProperty, &clr)))
    m_clrPressedText = KTColorValue(clr);

  if (!m_bFlatMenus && bRebar) m_bFlatMenus = m_themeRebar.GetThemeSysBool(kKTThemeFlatMenus) != FALSE;
  if (!m_bFlatMenus) m_palette[ktPaletteMenuHilight].SetStandardValue(GetPaletteColor(ktPaletteHighlight));
}

// ---- The rebar background

void CKTNativeXPTheme::FillRebarBackground(CDC* pDC, CWnd* pWnd, CWnd* pReferenceWnd) {
  if (!pDC || !pWnd) return;
  const CRect c = KTClientRectOf(pWnd);
  if (!IsThemed()) {
    pDC->FillSolidRect(c, GetPaletteColor(ktPaletteButtonFace));
    return;
  }
  CRect r = c;
  if (pReferenceWnd && pReferenceWnd->GetSafeHwnd() && pWnd->GetSafeHwnd()) {
    pReferenceWnd->GetWindowRect(&r);
    CPoint origin(0, 0);
    pWnd->ClientToScreen(&origin);
    r.OffsetRect(-origin.x, -origin.y);
    if (pWnd->GetExStyle() & WS_EX_LAYOUTRTL) {
      // Client x runs from the right edge in a right-to-left window.
      const int nLeft = c.right - r.right, nRight = c.right - r.left;
      r.left = nLeft;
      r.right = nRight;
    }
  }
  DrawPart(m_themeRebar, pDC, kKTRebarBackground, 0, r, &c);
}

// ---- Text colours

BOOL CKTNativeXPTheme::IsThemedMenuBarPopup(CKTControl* pControl) {
  if (!pControl || !IsThemed() || pControl->GetType() != ktControlPopup) return FALSE;
  CKTCommandBar* pBar = pControl->GetParent();
  return pBar && pBar->GetType() == ktBarTypeMenuBar && pBar->GetPosition() != ktBarPopup &&
         IsFlatToolBar(pBar);
}

void CKTNativeXPTheme::DrawControlEntry(CDC* pDC, CKTControl* pControl) {
  if (!IsThemedMenuBarPopup(pControl)) {
    CKTDefaultTheme::DrawControlEntry(pDC, pControl);
    return;
  }
  if (pControl->GetSelected() || pControl->GetPopuped() || pControl->GetPressed())
    pDC->FillSolidRect(pControl->GetRect(), GetPaletteColor(ktPaletteHighlight));
}

COLORREF CKTNativeXPTheme::GetControlTextColor(CKTControl* pControl) {
  if (IsThemedMenuBarPopup(pControl) &&
      (pControl->GetSelected() || pControl->GetPopuped() || pControl->GetPressed()))
    return ktPaletteHighlightText;
  return CKTDefaultTheme::GetControlTextColor(pControl);
}

COLORREF CKTNativeXPTheme::GetRectangleTextColor(int nSelected, int nPressed, BOOL bEnabled, int nChecked,
                                                 BOOL bPopuped, int nBarType, int nBarPosition) {
  if (nBarType == ktBarTypePopup && nBarPosition == ktBarPopup && IsOpen(m_themeMenu))
    return bEnabled ? static_cast<COLORREF>(m_nPopupTextColorIndex)
                    : static_cast<COLORREF>(ktPaletteGrayText);
  if (IsThemed() && nBarType != ktBarTypePopup && nBarPosition != ktBarPopup) {
    if (bEnabled && nSelected) return nPressed ? m_clrPressedText : m_clrSelectedText;
    return static_cast<COLORREF>(bEnabled ? ktPaletteButtonText : ktPaletteGrayText);
  }
  return CKTDefaultTheme::GetRectangleTextColor(nSelected, nPressed, bEnabled, nChecked, bPopuped, nBarType,
                                                nBarPosition);
}

// ---- The state rectangle

void CKTNativeXPTheme::DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled,
                                     int nChecked, BOOL bPopuped, int nBarType, int nBarPosition) {
  if (!IsThemed()) {
    CKTDefaultTheme::DrawRectangle(pDC, rc, nSelected, nPressed, bEnabled, nChecked, bPopuped, nBarType,
                                   nBarPosition);
    return;
  }
  if (nBarType == ktBarTypePopup && !nChecked) {
    if (!nSelected && !nPressed) return;
    if (IsOpen(m_themeMenu))
      DrawPart(m_themeMenu, pDC, kKTMenuPopupItem, kKTMenuItemHot, rc);
    else
      Rectangle(pDC, rc, ktPaletteHighlight, ktPaletteMenuHilight);
    return;
  }
  if (m_bPopupRowStyle && nBarPosition == ktBarPopup && nBarType == ktBarTypePopup && nChecked &&
      IsOpen(m_themeMenu)) {
    DrawPart(m_themeMenu, pDC, kKTMenuPopupCheckBackground,
             bEnabled ? kKTCheckBackgroundNormal : kKTCheckBackgroundDisabled, rc);
    return;
  }
  if (bEnabled && nChecked == 2) nChecked = 0;
  int nState = kKTStateNormal;
  if (!bEnabled)
    nState = nChecked ? kKTStatePressed : kKTStateDisabled;
  else if (bPopuped)
    nState = kKTStatePressed;
  else if (nChecked && !nPressed)
    nState = nSelected ? kKTStateHotChecked : kKTStateChecked;
  else if ((nSelected && nPressed) || nPressed == 2 || nPressed == 3)
    nState = kKTStatePressed;
  else if (nSelected)
    nState = kKTStateHot;
  DrawPart(m_themeToolbar, pDC, kKTToolbarButton, nState, rc);
}

// ---- Bars

void CKTNativeXPTheme::FillClassicPopup(CDC* pDC, CRect rc) {
  if (m_bFlatMenus) {
    Rectangle(pDC, rc, ktPaletteButtonShadow, ktPaletteMenu);
    return;
  }
  pDC->FillSolidRect(rc, GetPaletteColor(ktPaletteMenu));
  Draw3dRectByIndex(pDC, rc, ktPaletteButtonFace, ktPaletteDarkShadow);
  rc.DeflateRect(1, 1);
  Draw3dRectByIndex(pDC, rc, ktPaletteButtonHighlight, ktPaletteButtonShadow);
}

void CKTNativeXPTheme::FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) {
  if (!pBar || !IsThemed()) {
    CKTDefaultTheme::FillCommandBarEntry(pDC, pBar);
    return;
  }
  CRect r = KTClientRectOf(pBar);
  const int nPosition = pBar->GetPosition();
  if (nPosition == ktBarPopup) {
    if (IsOpen(m_themeMenu) && DrawPart(m_themeMenu, pDC, kKTMenuPopupBorders, 0, r)) {
      r.DeflateRect(kPopupBorderWidth, kPopupBorderWidth);
      DrawPart(m_themeMenu, pDC, kKTMenuPopupBackground, 0, r);
      return;
    }
    FillClassicPopup(pDC, r);
    return;
  }
  if (nPosition == ktBarFloating) {
    if (pBar->IsDialogBar()) {
      CKTDefaultTheme::FillCommandBarEntry(pDC, pBar);
      return;
    }
    if (pBar->GetType() == ktBarTypePopup) {
      pDC->FillSolidRect(r, GetPaletteColor(ktPaletteMenu));
    } else {
      pDC->FillSolidRect(r, GetPaletteColor(ktPaletteButtonFace));
      DrawPart(m_themeToolbar, pDC, kKTToolbarBackground, 0, r);
    }
    DrawPart(m_themeWindow, pDC, kKTWindowSmallFrameLeft, kKTFrameActive,
             CRect(r.left, r.top, r.left + kFloatingFrameWidth, r.bottom));
    DrawPart(m_themeWindow, pDC, kKTWindowSmallFrameRight, kKTFrameActive,
             CRect(r.right - kFloatingFrameWidth, r.top, r.right, r.bottom));
    DrawPart(m_themeWindow, pDC, kKTWindowSmallFrameBottom, kKTFrameActive,
             CRect(r.left, r.bottom - kFloatingFrameWidth, r.right, r.bottom));
    return;
  }
  if (nPosition == ktBarTop)
    FillRebarBackground(pDC, pBar, pBar->GetParent());
  else
    pDC->FillSolidRect(r, GetPaletteColor(ktPaletteButtonFace));
  DrawPart(m_themeRebar, pDC, kKTRebarBand, 0, r);
  if (!IsFlatToolBar(pBar)) pDC->Draw3dRect(r, m_clrEdgeHighLightColor, m_clrEdgeShadowColor);
}

void CKTNativeXPTheme::FillDockBar(CDC* pDC, CKTDockBar* pBar) {
  if (!pDC || !pBar) return;
  if (pBar->GetPosition() == ktBarTop) {
    FillRebarBackground(pDC, pBar, pBar);
    return;
  }
  pDC->FillSolidRect(KTClientRectOf(pBar), GetPaletteColor(ktPaletteButtonFace));
}
