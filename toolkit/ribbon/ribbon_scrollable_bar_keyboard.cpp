// Compiled alone: file-local names it shares with another file of its folder.
// The keyboard part of the bars that show ribbon groups (the ribbon and its
// popups): arrow keys that move to the nearest control on screen, and the
// keyboard tips of the groups' controls.
//
// Navigation works on navigation rectangles: a control's own, except that
// an option button stands for its group's caption strip, the control tab
// going up stands for its selected tab, and a customise button reached
// vertically reaches to the bar's right edge.
#include <climits>
#include <cstdlib>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/keyboard_tip.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/ribbon/ribbon_scrollable_bar.h"

namespace {

// A control with this Flags bit is skipped by navigation and tips.
constexpr DWORD kFlagNoKeyboard = 0x02;
// An option button's caption strip is narrowed this much at each side.
constexpr int kOptionNarrowing = 4;
// Group tips: the caption strip starts this far below the caption's top;
// tips in it stand this far above the groups' bottom.
constexpr int kCaptionStripInset = 2;
constexpr int kCaptionTipRise = 6;
// A row control's tip is centred on its icon (or check box) column, so
// that it leaves the control's label readable.
constexpr int kRowTipIndent = 11;
constexpr int kCheckTipIndent = 6;
// Hide flag of an option button that is not shown.
constexpr DWORD kHideHidden = 0x01;

BOOL OverlapsVertically(const CRect& a, const CRect& b) {
  return (a.top + 1 >= b.top && a.top < b.bottom) || (b.top + 1 >= a.top && b.top < a.bottom);
}

BOOL OverlapsHorizontally(const CRect& a, const CRect& b) {
  return (a.left + 1 >= b.left && a.left < b.right) || (b.left + 1 >= a.left && b.left < a.right);
}

// One search: the best value (smallest, or largest when bLargest), ties to
// the strictly closer centre.
struct NavigationPick {
  BOOL bLargest;
  int nBest = 0;
  int nBestDistance = INT_MAX;
  CKTControl* pBest = nullptr;

  explicit NavigationPick(BOOL bLargestWins) : bLargest(bLargestWins) {}
  void Offer(CKTControl* pControl, int nValue, int nDistance) {
    const BOOL bBetter = !pBest || (bLargest ? nValue > nBest : nValue < nBest);
    const BOOL bTieCloser = pBest && nValue == nBest && nDistance < nBestDistance;
    if (!bBetter && !bTieCloser) return;
    pBest = pControl;
    nBest = nValue;
    nBestDistance = nDistance;
  }
};

}  // namespace

// ---- Navigation

CRect CKTRibbonScrollableBar::GetNavigationRect(CKTControl* pControl, BOOL bCurrent, int nCode) const {
  CRect rc = pControl->GetRect();
  if (CKTRibbonGroupOption* pOption = DYNAMIC_DOWNCAST(CKTRibbonGroupOption, pControl)) {
    if (CKTRibbonGroup* pGroup = pOption->GetRibbonGroup()) {
      rc = pGroup->GetCaptionRect();
      rc.DeflateRect(kOptionNarrowing, 0);
    }
    return rc;
  }
  if (bCurrent && nCode == ktNavBack) {
    if (CKTRibbonControlTab* pStrip = DYNAMIC_DOWNCAST(CKTRibbonControlTab, pControl)) {
      if (CKTRibbonTab* pTab = pStrip->GetSelectedTab()) rc = pTab->GetRect();
    }
    return rc;
  }
  if (!bCurrent && (nCode == ktNavBack || nCode == ktNavOpen) && !pControl->GetRibbonGroup() &&
      pControl->IsKindOf(RUNTIME_CLASS(CKTRibbonBarControlQuickAccessPopup))) {
    CKTCommandBar* pBar = pControl->GetParent();
    if (pBar && pBar->GetSafeHwnd()) {
      CRect rcClient;
      pBar->GetClientRect(&rcClient);
      rc.right = rcClient.right;
    }
  }
  return rc;
}

BOOL CKTRibbonScrollableBar::NavigateControls(int nCode) {
  CKTCommandBar* pBar = m_pOwnerBar;
  CKTControl* pCurrent = pBar ? pBar->GetControl(pBar->GetSelectedIndex()) : nullptr;
  if (!pCurrent) return FALSE;
  if (nCode == ktNavReturn || nCode == ktNavSpace) {
    CKTSelfReference hold(pCurrent);
    if (pCurrent->IsFocused())
      pCurrent->OnClick(TRUE, CPoint(0, 0));
    else
      pCurrent->OnUnderlineActivate();
    return TRUE;
  }
  if (nCode != ktNavLeft && nCode != ktNavRight && nCode != ktNavBack && nCode != ktNavOpen) return FALSE;

  const CRect rcCurrent = GetNavigationRect(pCurrent, TRUE, nCode);
  const CPoint ptCentre = rcCurrent.CenterPoint();
  const BOOL bHorizontal = nCode == ktNavLeft || nCode == ktNavRight;
  NavigationPick pick(nCode == ktNavLeft || nCode == ktNavBack);
  NavigationPick wrap(nCode == ktNavLeft);
  for (int i = 0; i < pBar->GetControlCount(); ++i) {
    CKTControl* pControl = pBar->GetControl(i);
    if (pControl == pCurrent || !pControl->IsVisible(KT_HIDE_SCROLL) || (pControl->GetFlags() & kFlagNoKeyboard))
      continue;
    const CRect rc = GetNavigationRect(pControl, FALSE, nCode);
    if (bHorizontal) {
      if (!OverlapsVertically(rcCurrent, rc)) continue;
      const int nDistance = std::abs(rc.CenterPoint().y - ptCentre.y);
      if (nCode == ktNavRight) {
        if (rc.left >= rcCurrent.right) pick.Offer(pControl, rc.left, nDistance);
        wrap.Offer(pControl, rc.left, nDistance);
      } else {
        if (rc.right <= rcCurrent.left) pick.Offer(pControl, rc.right, nDistance);
        wrap.Offer(pControl, rc.right, nDistance);
      }
    } else {
      if (!OverlapsHorizontally(rcCurrent, rc)) continue;
      const int nDistance = std::abs(rc.CenterPoint().x - ptCentre.x);
      if (nCode == ktNavOpen && rc.top >= rcCurrent.bottom) pick.Offer(pControl, rc.top, nDistance);
      if (nCode == ktNavBack && rc.bottom <= rcCurrent.top) pick.Offer(pControl, rc.bottom, nDistance);
    }
  }
  CKTControl* pChosen = pick.pBest ? pick.pBest : (bHorizontal ? wrap.pBest : nullptr);
  if (pChosen) {
    const int nMode = nCode == ktNavRight || nCode == ktNavOpen ? ktSelectedKeyForward : ktSelectedKeyBackward;
    pBar->SetSelected(pChosen->GetIndex(), nMode);
  }
  return TRUE;
}

// ---- Group tips

void CKTRibbonScrollableBar::CreateGroupKeyboardTips(CKTRibbonTab* pTab) {
  if (!pTab) return;
  CKTRibbonGroups* pGroups = pTab->GetGroups();
  for (int i = 0; i < pGroups->GetCount(); ++i) {
    CKTRibbonGroup* pGroup = pGroups->GetAt(i);
    const BOOL bShown = pGroup->IsVisible();
    for (int j = 0; j < pGroup->GetCount(); ++j) CreateControlKeyboardTip(pGroup->GetAt(j), nullptr, bShown);
    CKTRibbonGroupOption* pOption = pGroup->GetControlGroupOption();
    if (!(pOption->GetHideFlags() & kHideHidden)) CreateControlKeyboardTip(pOption, nullptr, bShown);
    CreateControlKeyboardTip(pGroup->GetControlGroupPopup(), "Z", bShown);
  }
}

void CKTRibbonScrollableBar::CreateControlKeyboardTip(CKTControl* pControl, LPCTSTR lpszPrefix, BOOL bGroupShown) {
  CKTRibbonGroup* pGroup = pControl ? pControl->GetRibbonGroup() : nullptr;
  if (!pGroup || (pControl->GetFlags() & kFlagNoKeyboard)) return;
  const CString strCaption = pControl->GetCaption();
  const CString strKeyboardTip = pControl->GetKeyboardTip();
  if (strCaption.IsEmpty() && strKeyboardTip.IsEmpty()) return;
  CKTCommandBars* pCommandBars = m_pOwnerBar ? m_pOwnerBar->GetCommandBars() : nullptr;
  if (!pCommandBars) return;

  CKTRibbonBar* pRibbonBar = pGroup->GetRibbonBar();
  CKTRibbonPaintManager* pPainter = pRibbonBar ? pRibbonBar->GetRibbonPaintManager() : nullptr;
  const int nCaptionHeight = pPainter ? pPainter->GetGroupCaptionHeight() : 0;
  const CRect rcGroup = pGroup->GetRect();
  const CRect rcStrip(rcGroup.left, rcGroup.bottom - nCaptionHeight + kCaptionStripInset, rcGroup.right,
                      rcGroup.bottom);
  const int c = rcGroup.bottom - nCaptionHeight;
  const int h = c - rcGroup.top + kCaptionStripInset;
  const CRect rc = pControl->GetRect();
  const CRect rcGroups = GetGroupsRect();

  CPoint pt;
  DWORD dwAlign;
  CRect rcMeet;
  if (rcMeet.IntersectRect(rc, rcStrip)) {
    dwAlign = KT_TIP_CENTRED_HORIZONTALLY;
    pt = CPoint(rc.CenterPoint().x, rcGroups.bottom - kCaptionTipRise);
  } else if (pControl->GetStyle() == ktButtonLarge && rc.Height() > h / 2) {
    dwAlign = KT_TIP_CENTRED_HORIZONTALLY | KT_TIP_CENTRED_VERTICALLY;
    pt = CPoint(rc.CenterPoint().x, c);
  } else if (pControl->GetType() == ktControlGallery) {
    dwAlign = KT_TIP_CENTRED_HORIZONTALLY | KT_TIP_CENTRED_VERTICALLY;
    pt = CPoint(rc.right, c);
  } else {
    dwAlign = KT_TIP_CENTRED_VERTICALLY | KT_TIP_CENTRED_HORIZONTALLY;
    const int m = rc.CenterPoint().y;
    int y;
    if (m < rcGroup.top + h / 3)
      y = rcGroup.top + kCaptionStripInset;
    else if (m > rcGroup.top + 2 * h / 3)
      y = c;
    else
      y = (c + rcGroup.top + kCaptionStripInset) / 2 - 1;
    pt = CPoint(rc.left + kRowTipIndent, y);
  }
  const int nType = pControl->GetType();
  if (nType == ktControlCheckBox || nType == ktControlRadioButton) pt.x = rc.left + kCheckTipIndent;
  if ((nType == ktControlComboBox || nType == ktControlEdit) && pControl->GetStyle() == ktButtonAutomatic) {
    dwAlign |= KT_TIP_CENTRED_HORIZONTALLY;
    pt.x = rc.CenterPoint().x;
  }

  auto* pTip = new CKTCommandBarKeyboardTip(pCommandBars, pControl, strCaption, pt, dwAlign, pControl->GetEnabled());
  pTip->m_strTip = strKeyboardTip;
  pTip->m_strPrefix = lpszPrefix ? lpszPrefix : "";
  CRect rcInside;
  pTip->m_bVisible = bGroupShown && pControl->IsVisible() && rcInside.IntersectRect(rc, rcGroups) && rcInside == rc;
  pCommandBars->AddKeyboardTip(pTip);
}
