// The ribbon bar's layout: its heights, the docking size the frame asks
// for, the placement of everything the bar owns (caption band, system
// button, tab-row controls, quick-access toolbar, tab strip, groups) and
// which group controls belong to the shown tab.
//
// RepositionControls works in client coordinates with one client DC: the
// caption band first, then the tab row T and the groups G below it; the
// system button at the left, controls added to the ribbon itself at both
// ends of the tab row, the quick-access controls in the caption (or below
// the ribbon) up to a right limit past which they go to the more popup,
// the tab strip in what is left of the tab row, then the groups.
#include <algorithm>
#include <vector>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// Ids of the frame's caption buttons, which the caption places.
constexpr int kFirstCaptionButtonId = 0xF020;
constexpr int kLastCaptionButtonId = 0xF120;
// Room past the quick-access controls: below the ribbon, with composition
// on the frame, and per caption button otherwise.
constexpr int kQuickAccessBelowRightRoom = 15;
constexpr int kQuickAccessComposedRightRoom = 115;
constexpr int kCaptionButtonCount = 3;
// The gap before the customise button behind a round system button.
constexpr int kCustomizeGap = 12;
// Gaps in the tab row and the quick access: before a control that begins
// a group; after the tab-row controls; around the quick access.
constexpr int kGroupGap = 6;
constexpr int kQuickAccessTabRowGap = 5;
constexpr int kQuickAccessBelowIndent = 2;
constexpr int kQuickAccessTextButtonGap = 15;
// The smallest tab strip the tab row shows.
constexpr int kMinTabsWidth = 6;
// The system button: its default border, the room past a small icon, the
// gap after a text-styled button.
constexpr int kDefaultBorder = 4;
constexpr int kSmallIconRoom = 10;
constexpr int kTextButtonGap = 3;
// The groups start this far in and below the groups rectangle.
constexpr int kGroupsIndent = 4;
constexpr int kGroupsTop = 3;

}  // namespace

// ---- Heights

int CKTRibbonBar::GetCaptionHeight() const {
  if (!IsCaptionVisible()) return 0;
  CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();
  int nHeight = pPainter ? pPainter->GetCaptionHeight() : 0;
  if (m_bQuickAccessVisible && !m_bQuickAccessBelow)
    nHeight = std::max({nHeight, m_nQuickAccessHeight, GetTabsHeight() - 2});
  return nHeight;
}

int CKTRibbonBar::CalcQuickAccessHeight() {
  int nHeight = GetButtonSize().cy + 4;
  CClientDC dc(m_hWnd);
  CKTFontDC font(&dc, GetPaintManager()->GetCommandBarFont(this));
  for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i) {
    CKTControl* pControl = m_pQuickAccessControls->GetAt(i);
    if (!pControl->IsVisible()) continue;
    nHeight = std::max<int>(nHeight, pControl->GetSize(&dc).cy + 4);
  }
  return nHeight;
}

int CKTRibbonBar::GetLargeImageWidth() const {
  if (m_szButtons != CSize(0, 0)) return GetIconSize().cx;
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars && pCommandBars->GetCommandBarsOptions()->LargeIconsSize != CSize(0, 0))
    return pCommandBars->GetCommandBarsOptions()->LargeIconsSize.cx;
  return 2 * GetIconSize().cx;
}

// ---- Docking size

CSize CKTRibbonBar::CalcDockingLayout(int nLength, DWORD dwMode, int) {
  m_bUpdateUIAfterLayout = FALSE;
  CWnd* pSite = GetSite();
  CRect rcSite(0, 0, 0, 0);
  if (pSite && pSite->GetSafeHwnd()) pSite->GetWindowRect(&rcSite);
  const int nMinHeight = m_nMinVisibleHeight == -1 ? m_nMinVisibleWidth : m_nMinVisibleHeight;
  const BOOL bShown = nLength >= m_nMinVisibleWidth && (!pSite || !pSite->GetSafeHwnd() || rcSite.Height() >= nMinHeight);
  if (bShown != m_bRibbonShown) {
    m_bRibbonShown = bShown;
    if (m_pFrameHook) m_pFrameHook->DelayRecalcFrame();
  }
  if (!bShown) return CSize(nLength, 0);

  m_nQuickAccessHeight = CalcQuickAccessHeight();
  int nHeight = GetCaptionHeight() + GetFrameBorderTop() + GetGroupsAreaHeight() + GetTabsHeight();
  if (m_bQuickAccessBelow) nHeight += m_nQuickAccessHeight + 1;
  if (!IsGroupsVisible() && !m_bQuickAccessBelow) nHeight += 2;

  if (dwMode & LM_COMMIT) RepositionControls(nLength, nHeight);

  if (m_bUpdateUIAfterLayout) {
    OnUpdateCmdUI();
    m_bUpdateUIAfterLayout = FALSE;
  }
  if ((m_dwDelayed & delayLayout) && (dwMode & LM_COMMIT)) {
    m_dwDelayed &= ~delayLayout;
    Redraw(nullptr, FALSE);
  }
  return CSize(nLength, nHeight);
}

// ---- Placement

void CKTRibbonBar::RepositionControls(int cx, int) {
  CClientDC dc(m_hWnd);
  CKTFontDC font(&dc, GetPaintManager()->GetCommandBarFont(this));
  CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();

  // 1 and 2: the heights and the working rectangles.
  const int nTabsHeight = GetTabsHeight();
  const int nGroupsHeight = GetGroupsAreaHeight();
  const BOOL bCaption = IsCaptionVisible();
  const int nQuickAccessHeight = m_nQuickAccessHeight;
  CRect rcTabRow(kKTRibbonTabInset, 0, cx - kKTRibbonTabInset, nTabsHeight);
  CRect rcGroups(0, nTabsHeight, cx, nTabsHeight + nGroupsHeight);
  int nBorder = kDefaultBorder;

  // 3: the caption band.
  if (bCaption) {
    nBorder = m_pFrameHook ? m_pFrameHook->GetBorderWidth() : 0;
    const int nTop = GetFrameBorderTop();
    m_rcCaption.SetRect(-nBorder, nTop - nBorder, cx + nBorder, GetCaptionHeight() + nTop);
    rcTabRow.OffsetRect(0, m_rcCaption.bottom);
    rcGroups.OffsetRect(0, m_rcCaption.bottom);
    m_rcCaptionText.SetRect(0, 0, cx, m_rcCaption.bottom);
    m_rcHeader = m_rcCaptionText;
    if (!m_pFrameHook) m_rcCaptionText.SetRectEmpty();
  } else {
    m_rcCaption.SetRectEmpty();
    m_rcCaptionText.SetRectEmpty();
    m_rcHeader.SetRectEmpty();
  }

  // 4: the quick-access and the tab-row controls.
  std::vector<CKTControl*> quickAccess, tabRow;
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTControl* pControl = m_pControls->GetAt(i);
    if (IsQuickAccessControl(pControl)) {
      quickAccess.push_back(pControl);
      continue;
    }
    if (!pControl->IsVisible(KT_HIDE_WRAP | kKTHideTabRow) || pControl->GetRibbonGroup()) continue;
    if (pControl->GetID() >= kFirstCaptionButtonId && pControl->GetID() <= kLastCaptionButtonId) continue;
    if (pControl == m_pSystemButton || pControl == m_pScrollLeft || pControl == m_pScrollRight ||
        pControl == m_pControlTab)
      continue;
    tabRow.push_back(pControl);
  }

  // 5 and 6: the system button's width and the quick-access rectangle.
  const BOOL bStyledButton = m_pSystemButton && m_pSystemButton->GetStyle() != ktButtonAutomatic;
  const BOOL bRoundButton = m_pSystemButton && !bStyledButton;
  int nSystemWidth = nTabsHeight + nQuickAccessHeight - 3;
  if (!bRoundButton) nSystemWidth = ::GetSystemMetrics(SM_CXSMICON) + kSmallIconRoom;
  if (m_bQuickAccessVisible && m_bQuickAccessBelow)
    m_rcQuickAccess.SetRect(0, rcGroups.bottom, cx, rcGroups.bottom + nQuickAccessHeight);
  else
    m_rcQuickAccess.SetRect(nSystemWidth + 3, m_rcCaption.top + nBorder - 2, m_rcCaption.right,
                            m_rcCaption.top + nBorder + nQuickAccessHeight - 3);

  // 7: the system button.
  int xLeft = kKTRibbonTabInset;
  if (m_pSystemButton) {
    int w = nSystemWidth, h = nSystemWidth - 1, y = m_rcCaption.top + nBorder - 1, m = 0, e = 0;
    if (bStyledButton) {
      const CRect rcMargin = pPainter ? pPainter->GetFileButtonMargin() : CRect(0, 0, 0, 0);
      w = m_pSystemButton->GetSize(&dc).cx;
      y = rcTabRow.top + rcMargin.top;
      h = nTabsHeight - rcMargin.top;
      m = rcMargin.left;
      e = rcMargin.right + kTextButtonGap;
    } else if (!bCaption) {
      const CSize sz = m_pSystemButton->GetSize(&dc);
      w = sz.cx;
      h = sz.cy;
      y = rcTabRow.top + (nTabsHeight - h) / 2;
    } else if (!m_bTabsVisible) {
      const CSize sz = m_pSystemButton->GetSize(&dc);
      w = sz.cx;
      h = sz.cy;
      y = m_rcCaption.top + (GetCaptionHeight() - h) / 2;
      if (!m_bQuickAccessBelow) m_rcQuickAccess.left = w + kQuickAccessTextButtonGap;
    }
    KTSetControlHideFlag(m_pSystemButton, KT_HIDE_WRAP, !bCaption && !m_bTabsVisible);
    m_pSystemButton->SetRect(CRect(m, y, m + w, y + h));
    m_pSystemButton->SetWrap(TRUE);
    xLeft = m + w + e;
  }

  // 8: the tab-row controls at the left.
  const CRect rcRow(kKTRibbonTabInset, rcTabRow.top, cx - kKTRibbonTabInset, rcTabRow.bottom);
  for (CKTControl* pControl : tabRow) {
    if (pControl->GetFlags() & KT_CONTROLFLAG_RIGHT_ALIGN) continue;
    KTSetControlHideFlag(pControl, kKTHideTabRow, !m_bTabsVisible);
    if (!pControl->IsVisible(KT_HIDE_WRAP)) continue;
    const CSize sz = pControl->GetSize(&dc);
    const int nTop = rcTabRow.top + (nTabsHeight - sz.cy) / 2;
    if (pControl->GetBeginGroup()) xLeft += kGroupGap;
    pControl->SetRect(CRect(xLeft, nTop, xLeft + sz.cx, nTop + sz.cy));
    xLeft += sz.cx;
    KTSetControlHideFlag(pControl, KT_HIDE_WRAP, FALSE);
    pControl->SetRowRect(rcRow);
    pControl->SetWrap(FALSE);
  }

  // 9 to 11: the quick-access controls.
  const BOOL bInTabRow = m_bQuickAccessVisible && !m_bQuickAccessBelow && !bCaption;
  int x;
  if (bInTabRow) {
    m_rcQuickAccess.SetRect(xLeft + kQuickAccessTabRowGap, rcTabRow.top, m_rcQuickAccess.right, rcTabRow.bottom);
    x = xLeft + kQuickAccessTabRowGap;
  } else {
    x = m_rcQuickAccess.left + (m_bQuickAccessBelow ? kQuickAccessBelowIndent : 0);
  }
  const int xLimit = m_bQuickAccessBelow ? cx - kQuickAccessBelowRightRoom
                     : IsDwmEnabled()    ? cx - kQuickAccessComposedRightRoom
                                         : cx - kCaptionButtonCount * GetCaptionHeight();
  const BOOL bInCaption = !bInTabRow && !m_bQuickAccessBelow;
  KTSetControlHideFlag(m_pQuickAccessMorePopup, KT_HIDE_HIDDEN, TRUE);
  BOOL bOverflow = FALSE, bPlaced = FALSE;
  for (CKTControl* pControl : quickAccess) {
    const BOOL bPopup = pControl == m_pQuickAccessPopup || pControl == m_pQuickAccessMorePopup;
    if (!m_bQuickAccessVisible)
      KTSetControlHideFlag(pControl, KT_HIDE_WRAP, TRUE);
    else if (pControl != m_pQuickAccessMorePopup)
      KTSetControlHideFlag(pControl, KT_HIDE_WRAP, bOverflow);
    if (!bCaption && !m_bTabsVisible) KTSetControlHideFlag(pControl, KT_HIDE_WRAP, TRUE);
    if (pControl == m_pQuickAccessPopup && bPlaced && bInCaption && bRoundButton) x += kCustomizeGap;
    if (!pControl->IsVisible()) continue;
    const CSize sz = pControl->GetSize(&dc);
    int nTop = m_rcQuickAccess.top + (m_rcQuickAccess.Height() - sz.cy + 1) / 2;
    if (bInCaption && bStyledButton)
      nTop += 1;
    else if (bInCaption && bRoundButton && !bPopup)
      nTop += 2;
    if (!bPopup) bPlaced = TRUE;
    if (pControl->GetBeginGroup()) x += kGroupGap;
    if (!bPopup && x + sz.cx > xLimit) {
      KTSetControlHideFlag(pControl, KT_HIDE_WRAP, TRUE);
      bOverflow = TRUE;
      KTSetControlHideFlag(m_pQuickAccessMorePopup, KT_HIDE_HIDDEN, FALSE);
      continue;
    }
    pControl->SetRect(CRect(x, nTop, x + sz.cx, nTop + sz.cy));
    if (!(bPopup && bInCaption)) x += sz.cx;
    KTSetControlHideFlag(pControl, KT_HIDE_WRAP, FALSE);
    pControl->SetRowRect(m_rcQuickAccess);
    pControl->SetWrap(FALSE);
  }
  if (!m_bQuickAccessBelow) m_rcQuickAccess.right = x;

  // 12 and 13: the tab-row controls at the right.
  if (!bInTabRow) x = xLeft;
  int xRight = cx;
  for (auto it = tabRow.rbegin(); it != tabRow.rend(); ++it) {
    CKTControl* pControl = *it;
    if (!(pControl->GetFlags() & KT_CONTROLFLAG_RIGHT_ALIGN)) continue;
    KTSetControlHideFlag(pControl, kKTHideTabRow, !m_bTabsVisible);
    if (!pControl->IsVisible(KT_HIDE_WRAP)) continue;
    const CSize sz = pControl->GetSize(&dc);
    const int nTop = rcTabRow.top + (nTabsHeight - sz.cy) / 2;
    pControl->SetRect(CRect(xRight - sz.cx, nTop, xRight, nTop + sz.cy));
    xRight -= sz.cx;
    KTSetControlHideFlag(pControl, KT_HIDE_WRAP, FALSE);
    pControl->SetRowRect(rcRow);
    pControl->SetWrap(TRUE);
    pControl->SetBeginGroup(FALSE);
  }

  // 14: the tab strip.
  if (!m_bTabsVisible) rcTabRow.bottom = rcTabRow.top;
  if (x + kMinTabsWidth <= xRight && m_bTabsVisible)
    m_rcTabControl.SetRect(x, rcTabRow.top, xRight, rcTabRow.bottom + 1);
  else
    m_rcTabControl.SetRect(0, rcTabRow.top, 0, rcTabRow.bottom + 1);
  KTSetControlHideFlag(m_pControlTab, KT_HIDE_HIDDEN, !m_bTabsVisible);
  m_pControlTab->SetRect(m_rcTabControl);
  if (CKTTabPaintManager* pTabPaintManager = GetTabPaintManager())
    pTabPaintManager->RepositionTabControl(m_pControlTab, &dc, m_rcTabControl);

  // 15: the groups, the caption buttons and the context headers.
  RepositionGroups(&dc, rcGroups);
  RepositionCaptionButtons();
  if (bCaption)
    RepositionContextHeaders();
  else
    ClearContextHeaders();
}

void CKTRibbonBar::RepositionGroups(CDC* pDC, CRect rcGroups) {
  m_rcGroups = rcGroups;
  CKTRibbonTab* pTab = GetSelectedTab();
  if (!pTab || IsBackstageVisible()) return;
  CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();
  const int m = pPainter && pPainter->GetGroupSpacing() > 0 ? kGroupsIndent : 0;
  pTab->GetGroups()->CalcLayout(pDC, rcGroups.Width(),
                                CRect(rcGroups.left + m, rcGroups.top + kGroupsTop, m + kGroupsIndent, kGroupsTop));
}

void CKTRibbonBar::ShowTabGroups(CKTRibbonTab* pTab) {
  m_nGroupsScrollPos = 0;
  if (m_bMinimized) pTab = nullptr;
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTControl* pControl = m_pControls->GetAt(i);
    CKTRibbonGroup* pGroup = pControl->GetRibbonGroup();
    const BOOL bShown = !pGroup || (pTab && pGroup->GetParentTab() == pTab && pGroup->GetVisibleFlag());
    KTSetControlHideFlag(pControl, kKTHideOtherTab, !bShown);
  }
  DelayLayout();
}

// ---- Groups

CKTRibbonGroup* CKTRibbonBar::FindGroup(int nId) const {
  for (int i = 0; i < GetTabCount(); ++i)
    if (CKTRibbonGroup* pGroup = GetTab(i)->FindGroup(nId)) return pGroup;
  return nullptr;
}

CKTRibbonGroups* CKTRibbonBar::GetShownGroups() const {
  CKTRibbonTab* pTab = GetSelectedTab();
  return pTab ? pTab->GetGroups() : nullptr;
}

CKTRibbonGroup* CKTRibbonBar::HitTestGroup(CPoint point) const {
  CKTRibbonTab* pTab = GetSelectedTab();
  if (!pTab || !IsGroupsVisible() || !m_rcGroups.PtInRect(point)) return nullptr;
  if (m_pScrollLeft && m_pScrollLeft->IsVisible() && m_pScrollLeft->GetRect().PtInRect(point)) return nullptr;
  if (m_pScrollRight && m_pScrollRight->IsVisible() && m_pScrollRight->GetRect().PtInRect(point)) return nullptr;
  return pTab->GetGroups()->HitTest(point);
}
