// The ribbon theme's status bar: a light part under the panes up to the
// bar's last light pane, a divider and a dark part under the rest; image
// separators between the light panes; the gripper image; switches drawn
// from one image whose frames hold four columns (the first, a middle, the
// last and a single switch).
#include <algorithm>

#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/status_bar_panes.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_image.h"
#include "toolkit/themes/paint_manager_internal.h"
#include "toolkit/themes/ribbon_theme.h"

namespace {

constexpr int kLightEndGap = 3;  // between the light part's end and the first dark pane, twice
const CRect kSeparatorMargins(0, 2, 0, 2);
constexpr int kGripperLift = 4;  // the gripper above the bottom edge
constexpr int kSwitchWidth = 18;
constexpr int kEndSwitchWidth = 19;  // the first and the last switch
constexpr int kSwitchFrames = 6;
constexpr int kSwitchColumns = 4;
const CRect kSwitchMargins(2, 2, 2, 2);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// A status-bar switch is drawn as a toolbar control at the bottom.
constexpr int kToolBarType = 1;
constexpr int kBottomPosition = 1;

// Without a pane or a bar the answer is 0. DrawStatusBarPaneBorder then draws nothing for indexes
// from 0 up, and DrawStatusBarPaneSeparator still draws for index 0.
int LastLightPane(CKTStatusBarPane* pPane) {
  CKTStatusBar* pBar = pPane ? pPane->GetStatusBar() : nullptr;
  return pBar ? pBar->GetLastLightPane() : 0;
}

}  // namespace

void CKTRibbonTheme::FillStatusBar(CDC* pDC, CKTStatusBar* pBar) {
  const CRect rc = KTClientRectOf(pBar);
  // This width holds when the search below finds no visible pane: the client width less two
  // borders and the width of a scroll bar.
  int d = rc.Width() - 2 * ::GetSystemMetrics(SM_CXBORDER) - ::GetSystemMetrics(SM_CXVSCROLL);
  const int nCount = pBar->GetPaneCount();
  if (nCount > 0) {
    // The start is capped at the last index, so a bar with panes has at least one examined. Hidden
    // panes are passed over, since their rectangles should not place the divider.
    for (int i = std::min(pBar->GetLastLightPane() + 1, nCount - 1); i < nCount; ++i) {
      CKTStatusBarPane* pPane = pBar->GetPane(i);
      if (pPane && pPane->IsVisible()) {
        d = pPane->GetRect().left - kLightEndGap;
        break;
      }
    }
  }
  CKTResourceImage* pLight = GetImage("STATUSBARLIGHT");
  // The light image is the condition for the whole fill: without it neither the divider nor the
  // dark part is drawn.
  if (!pLight) return;
  // The gap is taken off a second time here. A first dark pane at 300 gives d = 297 and, with
  // rc.left 0, a light part ending at 294.
  int x = rc.left + d - kLightEndGap;
  pLight->DrawImage(pDC, CRect(rc.left, rc.top, x, rc.bottom), pLight->GetSource(0, 1));
  if (CKTResourceImage* pDivider = GetImage("STATUSBARDEVIDER")) {
    const int w = pDivider->GetWidth();
    pDivider->DrawImage(pDC, CRect(x, rc.top, x + w, rc.bottom), pDivider->GetSource(0, 1));
    // The position moves on only when there is a divider, so without one the dark part joins the
    // light part directly.
    x += w;
  }
  if (CKTResourceImage* pDark = GetImage("STATUSBARDARK"))
    pDark->DrawImage(pDC, CRect(x, rc.top, rc.right, rc.bottom), pDark->GetSource(0, 1));
}

void CKTRibbonTheme::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKTStatusBarPane* pPane, BOOL) {
  // The last light pane itself is excluded here but included in DrawStatusBarPaneSeparator. With a
  // last light pane of 2, borders go to panes 0 and 1 and separators to 0, 1 and 2.
  if (!pPane || pPane->GetIndex() >= LastLightPane(pPane)) return;
  DrawNamedImage(pDC, "STATUSBARSEPARATOR", CRect(rc.right - 2, rc.top - 2, rc.right, rc.bottom), 0, 1,
                 kSeparatorMargins, FALSE);
}

void CKTRibbonTheme::DrawStatusBarPaneSeparator(CDC* pDC, CRect rc, CKTStatusBarPane* pPane) {
  if (!pPane || pPane->GetIndex() > LastLightPane(pPane)) return;
  DrawNamedImage(pDC, "STATUSBARSEPARATOR", CRect(rc.left - 2, rc.top - 2, rc.left, rc.bottom), 0, 1,
                 kSeparatorMargins, FALSE);
}

void CKTRibbonTheme::DrawStatusBarGripper(CDC* pDC, CRect rcClient) {
  CKTResourceImage* pImage = GetImage("STATUSBARGRIPPER");
  if (!pImage) return;
  const CRect rcSrc = pImage->GetSource(0, 1);
  const int w = rcSrc.Width(), h = rcSrc.Height();
  // The image keeps its own size at the right edge. In a client area of 300 by 22 a 12 by 12 image
  // covers 288 to 300 across and 6 to 18 down.
  const CRect rc(rcClient.right - w, rcClient.bottom - h - kGripperLift, rcClient.right,
                 rcClient.bottom - kGripperLift);
  pImage->DrawImageTransparent(pDC, rc, rcSrc, CRect(0, 0, 0, 0), kMagenta, 0);
}

// The single switch is tested first, because its index 0 would also match the first and the last.
// For right-to-left the column is counted from the other end, 0 to 3 and 1 to 2 and back, which
// goes with the mirrored image that DrawStatusBarSwitches asks for.
int CKTRibbonTheme::GetSwitchColumn(int nIndex, int nCount, BOOL bRightToLeft) {
  int nColumn = 1;
  if (nCount == 1)
    nColumn = 3;
  else if (nIndex == 0)
    nColumn = 0;
  else if (nIndex == nCount - 1)
    nColumn = 2;
  return bRightToLeft ? 3 - nColumn : nColumn;
}

int CKTRibbonTheme::DrawStatusBarSwitches(CDC* pDC, CRect rc, CKTStatusBarSwitchPane* pPane) {
  const int nCount = pPane->GetSwitchCount();
  // A null device context means measuring: the widths are stored in the switches and their sum
  // returned, 19 + 18 + 19 = 56 for three. Drawing reads those stored widths and returns 0, so
  // measure first, and again after the number of switches changes.
  if (!pDC) {
    int nTotal = 0;
    for (int i = 0; i < nCount; ++i) {
      CKTStatusBarSwitchPane::SWITCH* pSwitch = pPane->GetSwitch(i);
      pSwitch->nWidth = i == 0 || i == nCount - 1 ? kEndSwitchWidth : kSwitchWidth;
      nTotal += pSwitch->nWidth;
    }
    return nTotal;
  }
  CKTStatusBar* pBar = pPane->GetStatusBar();
  // The window handle is checked before GetExStyle, which needs an existing window.
  const BOOL bRightToLeft = pBar && pBar->GetSafeHwnd() && (pBar->GetExStyle() & WS_EX_LAYOUTRTL);
  CKTImageManager* pIcons = pBar ? pBar->GetImageManager() : nullptr;
  CKTResourceImage* pImage = GetImage("STATUSBARSWITCHES");
  if (pImage) pImage->m_bMirrorInRtl = TRUE;
  int x = rc.left;
  for (int i = 0; i < nCount; ++i) {
    CKTStatusBarSwitchPane::SWITCH* pSwitch = pPane->GetSwitch(i);
    const CRect rcSwitch(x, rc.top, x + pSwitch->nWidth, rc.bottom);
    // The position advances before anything can skip the rest of the pass, so a switch without an
    // icon still takes up its width.
    x = rcSwitch.right;
    const BOOL bActive = pPane->IsEnabled() && pSwitch->bEnabled;
    if (pImage) {
      int nFrame = 5;
      if (bActive)
        nFrame = pSwitch->bPressed                    ? 2
                 : pSwitch->bChecked && pSwitch->bHot ? 4
                 : pSwitch->bChecked                  ? 3
                 : pSwitch->bHot                      ? 1
                                                      : 0;
      CRect rcSrc = pImage->GetSource(nFrame, kSwitchFrames);
      const int nColumnWidth = rcSrc.Width() / kSwitchColumns;
      // The frame is narrowed to one column. If it is 80 wide from 0, a column is 20, and the
      // middle one of three switches takes 20 to 40 in left-to-right layout.
      rcSrc.left += GetSwitchColumn(i, nCount, bRightToLeft) * nColumnWidth;
      rcSrc.right = rcSrc.left + nColumnWidth;
      pImage->DrawImageTransparent(pDC, rcSwitch, rcSrc, kSwitchMargins, kMagenta, 0);
    } else if (bActive && (pSwitch->bHot || pSwitch->bPressed || pSwitch->bChecked)) {
      // Without the image, a switch at rest or disabled gets no background and the bar shows
      // through.
      DrawRectangle(pDC, rcSwitch, pSwitch->bHot, pSwitch->bPressed, TRUE, pSwitch->bChecked, FALSE,
                    kToolBarType, kBottomPosition);
    }
    CKTImageManagerIcon* pIcon = pIcons ? pIcons->GetImage(pSwitch->nID, 0) : nullptr;
    if (!pIcon) continue;
    // Disabled is tested before checked, so a checked switch in a disabled pane gets the disabled
    // icon.
    const int nState = !bActive ? KT_IMAGE_DISABLED : pSwitch->bChecked ? KT_IMAGE_CHECKED : KT_IMAGE_NORMAL;
    pIcon->Draw(pDC,
                CPoint((rcSwitch.left + rcSwitch.right - pIcon->GetWidth()) / 2,
                       (rcSwitch.top + rcSwitch.bottom - pIcon->GetHeight()) / 2),
                pIcon->GetImage(nState));
  }
  return 0;
}
