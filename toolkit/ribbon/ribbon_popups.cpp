// The tab popup of a minimised ribbon and the group popup of a collapsed
// group: their copies, size and place, drawing, keys, tips and the group
// highlight; the control tab's and the collapsed-group button's opening of
// them; and letting them go when the ribbon goes.
#include <algorithm>

#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/monitor_helper.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/ribbon/ribbon_popups.h"
#include "toolkit/themes/paint_manager.h"

// Two popups that each show a private copy of ribbon content, made in the constructor from the tab
// or group handed in. A button's OnSetPopup builds the popup, becomes its owner through
// SetCommandBar and then calls Popup; sizes, colours and metrics come from the ribbon at the time
// they are needed. The state to watch is m_pRibbonBar, a plain pointer without a reference: layout
// and drawing test it for null, and KTDetachRibbonPopups has to run before the ribbon goes so that
// it is cleared. In the tab popup CalcDynamicLayout also stores the screen place that FitPopupRect
// returns, so layout comes before placement.
IMPLEMENT_DYNAMIC(CKTRibbonTabPopupToolBar, CKTPopupToolBar)
KT_IMPLEMENT_SERIAL(CKTRibbonGroupPopupToolBar, CKTPopupToolBar)

BEGIN_MESSAGE_MAP(CKTRibbonTabPopupToolBar, CKTPopupToolBar)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CKTRibbonGroupPopupToolBar, CKTPopupToolBar)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

namespace {

// The group layout's flag on a bar that shows groups.
constexpr DWORD kGroupLayoutFlag = 0x200000;
// The tab popup ends this far before the work area's right edge; its
// groups start at (4, 3) and keep (6, 3) at their end.
constexpr int kWorkAreaGap = 4;
constexpr RECT kTabPopupMargins = {4, 3, 6, 3};
// The group popup's borders: 2, 2, 3 and the caption height + 1 below; it
// is this much lower than the groups band.
constexpr int kGroupBorderLeft = 2;
constexpr int kGroupBorderTop = 2;
constexpr int kGroupBorderRight = 3;
constexpr int kGroupPopupShorter = 7;

// The group highlight of a popup after a mouse move: the candidate when
// nothing blocks it.
void HighlightForMove(CKTPopupBar* pBar, CKTRibbonScrollableBar* pScrollable, CKTRibbonBar* pRibbon,
                      CKTRibbonGroup* pCandidate) {
  CKTMouseManager* pMouse = CKTCommandBars::GetMouseManager(pBar->GetCommandBars());
  CKTRibbonPaintManager* pPainter = pRibbon ? pRibbon->GetRibbonPaintManager() : nullptr;
  // A nonzero lock count, an open popup of one of this bar's own controls, a missing painter, a
  // switched-off highlight, an inactive top-level window or a bar that is being tracked each block
  // the highlight. Blocking turns the candidate into null instead of returning, so a group that is
  // already lit is cleared on the next move.
  const BOOL bBlocked = pMouse->GetLockCount() > 0 || pBar->GetPopupedIndex() != -1 || !pPainter ||
                        !pPainter->IsGroupHighlightEnabled() || !IsTopLevelParentActive(pBar->GetSafeHwnd()) ||
                        pMouse->IsTracked(pBar);
  if (bBlocked) pCandidate = nullptr;
  // Moves inside the same group end here, so neither the highlight nor the leave request is
  // repeated for every mouse message.
  if (pCandidate == pScrollable->GetHighlightedGroup()) return;
  pScrollable->HighlightGroup(pCandidate);
  // Windows sends WM_MOUSELEAVE only to a window that asked for it. OnMouseLeave clears the
  // highlight, so without this request a group could stay lit after the pointer left the popup.
  if (pCandidate) pMouse->TrackMouseLeave(pBar->GetSafeHwnd());
}

}  // namespace

// ---- The tab popup

CKTRibbonTabPopupToolBar::CKTRibbonTabPopupToolBar(CKTRibbonTab* pTab) {
  InitScrollButtons(this);
  m_pRibbonBar = pTab ? pTab->GetRibbonBar() : nullptr;
  if (pTab) {
    // Creating through the runtime class gives a derived tab a copy of its own class. A class
    // without dynamic creation yields null, and the popup then has no copy: its layout returns a
    // zero size and drawing does nothing.
    CObject* pObject = pTab->GetRuntimeClass()->CreateObject();
    m_pTabCopy = DYNAMIC_DOWNCAST(CKTRibbonTab, pObject);
    if (!m_pTabCopy) delete pObject;
  }
  if (m_pTabCopy) {
    // Parent and ribbon are set before Copy, so they are already in place while the tab's content
    // is copied in.
    m_pTabCopy->SetParent(this);
    m_pTabCopy->SetRibbonBar(m_pRibbonBar);
    m_pTabCopy->Copy(pTab);
    // The rectangle stays in the ribbon's client coordinates; CalcDynamicLayout later maps it to
    // the screen to find the monitor the tab is on.
    m_pTabCopy->SetRect(pTab->GetRect());
  }
  SetHoverTracking(FALSE);
  SetFlags(kGroupLayoutFlag);
  if (m_pRibbonBar) EnableAnimation(m_pRibbonBar->IsAnimationEnabled());
}

CKTRibbonTabPopupToolBar::~CKTRibbonTabPopupToolBar() {
  if (!m_pTabCopy) return;
  // The copy has this popup as its parent, so it is taken out here in the destructor body, while
  // the base class parts of the popup still exist.
  m_pTabCopy->OnRemoved();
  m_pTabCopy->InternalRelease();
  m_pTabCopy = nullptr;
}

// After this the null tests in the other methods take over: layout returns a zero size, drawing
// returns at once and the metrics come from the base class.
void CKTRibbonTabPopupToolBar::DetachRibbon() {
  m_pRibbonBar = nullptr;
  CKTRibbonGroups* pGroups = GetShownGroups();
  for (int i = 0; pGroups && i < pGroups->GetCount(); ++i) {
    CKTRibbonGroup* pGroup = pGroups->GetAt(i);
    CKTRibbonGroupControlPopup* pButton = pGroup->GetControlGroupPopup();
    // A collapsed group inside this popup may have opened a group popup of its own, which holds
    // the same unreferenced ribbon pointer. The downcast gives null for a button without a bar or
    // with another kind of bar.
    if (auto* pPopup = DYNAMIC_DOWNCAST(CKTRibbonGroupPopupToolBar, pButton->GetCommandBar())) pPopup->DetachRibbon();
    pGroup->SetBars(pGroup->GetParentBar(), nullptr);
  }
}

BOOL CKTRibbonTabPopupToolBar::SetTrackingMode(int bMode, BOOL bSelection, BOOL bKeyboard) {
  // The highlight is dropped on every change of mode, on opening as well as on closing, before the
  // base class acts on the change.
  HighlightGroup(nullptr);
  return CKTPopupToolBar::SetTrackingMode(bMode, bSelection, bKeyboard);
}

CSize CKTRibbonTabPopupToolBar::GetIconSize() const {
  return m_pRibbonBar ? m_pRibbonBar->GetIconSize() : CKTPopupToolBar::GetIconSize();
}

CSize CKTRibbonTabPopupToolBar::GetButtonSize() const {
  return m_pRibbonBar ? m_pRibbonBar->GetButtonSize() : CKTPopupToolBar::GetButtonSize();
}

BOOL CKTRibbonTabPopupToolBar::IsKeyboardCuesVisible() const {
  return m_pRibbonBar ? m_pRibbonBar->IsKeyboardCuesVisible() : CKTPopupToolBar::IsKeyboardCuesVisible();
}

// Both arguments are ignored, so the result is only as fresh as the last CalcDynamicLayout.
CRect CKTRibbonTabPopupToolBar::FitPopupRect(CPoint, CSize) { return m_rcPlace; }

CSize CKTRibbonTabPopupToolBar::CalcDynamicLayout(int, DWORD) {
  if (!m_pRibbonBar || !m_pRibbonBar->GetSafeHwnd() || !m_pTabCopy) return CSize(0, 0);
  CRect rcRibbon;
  m_pRibbonBar->GetWindowRect(&rcRibbon);
  // The tab's rectangle, not the whole ribbon's, picks the monitor, so for a ribbon that spans two
  // monitors the popup keeps to the work area of the one chosen for the tab.
  CRect rcTab = m_pTabCopy->GetRect();
  m_pRibbonBar->ClientToScreen(&rcTab);
  const CRect rcWork(GetMonitorHelper()->GetWorkArea(&rcTab));
  const int nLeft = std::max(rcRibbon.left, rcWork.left);
  // With a ribbon from 100 to 1950 and a work area from 0 to 1920, the right end is min(1950,
  // 1916) = 1916 and the width 1816. The outer max turns a negative width, as for a ribbon wholly
  // outside the work area, into 0.
  const int nWidth = std::max(0, std::min(rcRibbon.right, rcWork.right - kWorkAreaGap) - nLeft);
  const int nHeight = m_pRibbonBar->GetGroupsHeight();
  int nTop = m_rcExclude.bottom;
  // With an excluded area from 960 to 984, a height of 100 and a work area ending at 1040, the
  // popup would reach 1084, so it goes above instead, with its top at 860.
  if (nTop + nHeight > rcWork.bottom) nTop = m_rcExclude.top - nHeight;
  m_rcPlace.SetRect(nLeft, nTop, nLeft + nWidth, nTop + nHeight);

  // Measuring needs a device context and so a window. Before the window exists only the size and
  // m_rcPlace are worked out, and the groups are not laid out.
  if (m_hWnd) {
    CClientDC dc(this);
    CKTFontDC font(&dc, GetPaintManager()->GetCommandBarFont(this));
    UpdateShortcuts();
    // These are client coordinates starting at 0, 0, unlike m_rcPlace, which is in screen
    // coordinates.
    m_rcGroups.SetRect(0, 0, nWidth, nHeight);
    m_pTabCopy->GetGroups()->CalcLayout(&dc, nWidth, CRect(kTabPopupMargins));
  }
  return CSize(nWidth, nHeight);
}

void CKTRibbonTabPopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
  CKTRibbonPaintManager* pPainter = m_pRibbonBar ? m_pRibbonBar->GetRibbonPaintManager() : nullptr;
  if (!pPainter || !m_pTabCopy) return;
  pPainter->FillRibbonFace(pDC, this);
  pPainter->FillGroupsArea(pDC, m_pTabCopy, m_rcGroups);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CKTRibbonGroups* pGroups = m_pTabCopy->GetGroups();
  CRect rcMeet;
  for (int i = 0; i < pGroups->GetCount(); ++i) {
    CKTRibbonGroup* pGroup = pGroups->GetAt(i);
    // Groups outside the clip box are skipped, and so is a group with an empty rectangle, because
    // IntersectRect then reports no overlap.
    if (pGroup->IsVisible() && rcMeet.IntersectRect(pGroup->GetRect(), rcClipBox)) pGroup->Draw(pDC, rcClipBox);
  }
  // The scroll buttons come last because they lie over the groups; drawn earlier, they would be
  // painted over.
  if (m_pScrollLeft && m_pScrollLeft->IsVisible()) m_pScrollLeft->Draw(pDC);
  if (m_pScrollRight && m_pScrollRight->IsVisible()) m_pScrollRight->Draw(pDC);
  pDC->SetBkMode(nOldMode);
}

void CKTRibbonTabPopupToolBar::EnsureVisible(CKTControl* pControl) {
  if (!pControl || !pControl->GetRibbonGroup()) return;
  const CRect rc = pControl->GetRect();
  EnsureVisibleRect(rc.left, rc.top, rc.right, rc.bottom);
}

void CKTRibbonTabPopupToolBar::CreateKeyboardTips() { CreateGroupKeyboardTips(m_pTabCopy); }

void CKTRibbonTabPopupToolBar::OnKeyboardTip(CKTCommandBarKeyboardTip* pTip) {
  if (m_pRibbonBar) {
    CKTSelfReference hold(this);
    // The qualified name bypasses virtual dispatch: CKTRibbonBar's own handler runs even when the
    // ribbon is of a derived class that overrides it. The reference above keeps this popup alive
    // until that call returns.
    m_pRibbonBar->CKTRibbonBar::OnKeyboardTip(pTip);
    return;
  }
  CKTPopupToolBar::OnKeyboardTip(pTip);
}

BOOL CKTRibbonTabPopupToolBar::HandleNavigationKey(int nKey) {
  CKTSelfReference hold(this);
  CKTCommandBars* pCommandBars = GetCommandBars();
  // Every key but Escape hides the keyboard tips before it is handled; on Escape they are left for
  // the code that handles that key.
  if (nKey != ktNavEscape && pCommandBars) pCommandBars->HideKeyboardTips();
  if (NavigateControls(nKey)) return TRUE;
  // Escape closes the popups from here only while the ribbon is not tracking by keyboard.
  // Otherwise the base class handles the key.
  if (nKey == ktNavEscape && m_pRibbonBar && !m_pRibbonBar->IsTrackingByKeyboard()) {
    CKTCommandBars::ClosePopups(pCommandBars);
    return TRUE;
  }
  return CKTPopupToolBar::HandleNavigationKey(nKey);
}

INT_PTR CKTRibbonTabPopupToolBar::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  const INT_PTR nHit = CKTPopupToolBar::OnToolHitTest(point, pTI);
  if (nHit == -1 || !pTI) return nHit;
  CKTControl* pControl = m_pControls->HitTest(point);
  // For a control in a group the tool's rectangle becomes the whole groups area, while the
  // returned hit code stays the one from the base class. Callers that want only the code pass no
  // TOOLINFO and have left above.
  if (pControl && pControl->GetRibbonGroup()) pTI->rect = m_rcGroups;
  return nHit;
}

void CKTRibbonTabPopupToolBar::ScrollGroups(BOOL bScrollLeft) {
  if (!m_pTabCopy) return;
  const int nApplied = m_pTabCopy->GetGroups()->GetScrollOffset();
  // The step starts from the offset the groups report, not from the last one requested. Scrolling
  // left at 0 gives max(0, -step) = 0. If a layout keeps the groups at their old offset, the next
  // step the same way asks for the same value again and returns below without a new layout.
  const int nOffset = std::max(0, nApplied + (bScrollLeft ? -kKTRibbonScrollStep : kKTRibbonScrollStep));
  if (nOffset == m_nGroupsScrollPos) return;
  m_nGroupsScrollPos = nOffset;
  if (m_hWnd) {
    // The layout ignores its arguments and its returned size is dropped here: the call serves only
    // to lay the groups out again, and the window keeps its size.
    CalcDynamicLayout(0, 0);
    Redraw(nullptr, FALSE);
  }
}

CKTRibbonGroup* CKTRibbonTabPopupToolBar::HitTestGroup(CPoint point) const {
  if (!m_pTabCopy || !m_rcGroups.PtInRect(point)) return nullptr;
  // A visible scroll button covers part of the groups, so a point on it belongs to no group and
  // must not light the one beneath.
  if (m_pScrollLeft && m_pScrollLeft->IsVisible() && m_pScrollLeft->GetRect().PtInRect(point)) return nullptr;
  if (m_pScrollRight && m_pScrollRight->IsVisible() && m_pScrollRight->GetRect().PtInRect(point)) return nullptr;
  return m_pTabCopy->GetGroups()->HitTest(point);
}

CKTRibbonGroups* CKTRibbonTabPopupToolBar::GetShownGroups() const {
  return m_pTabCopy ? m_pTabCopy->GetGroups() : nullptr;
}

void CKTRibbonTabPopupToolBar::OnMouseMove(UINT nFlags, CPoint point) {
  CKTSelfReference hold(this);
  HighlightForMove(this, this, m_pRibbonBar, HitTestGroup(point));
  CKTPopupToolBar::OnMouseMove(nFlags, point);
}

LRESULT CKTRibbonTabPopupToolBar::OnMouseLeave(WPARAM wParam, LPARAM lParam) {
  HighlightGroup(nullptr);
  return CKTPopupToolBar::OnMouseLeave(wParam, lParam);
}

// ---- The group popup

CKTRibbonGroupPopupToolBar::CKTRibbonGroupPopupToolBar(CKTRibbonGroup* pGroup) {
  // Without a group all pointers stay null; Clone relies on this to get an empty popup that it
  // then fills through Copy.
  if (!pGroup) return;
  m_pOwnerBar = this;
  m_pRibbonBar = pGroup->GetRibbonBar();
  CObject* pObject = pGroup->GetRuntimeClass()->CreateObject();
  m_pGroupCopy = DYNAMIC_DOWNCAST(CKTRibbonGroup, pObject);
  if (!m_pGroupCopy) {
    delete pObject;
    return;
  }
  // The source is recorded only once a copy exists, so a failed creation leaves both pointers
  // null.
  m_pSourceGroup = pGroup;
  // The copy knows its bar and ribbon before OnGroupAdded and Copy run, so both work on a group
  // that is already attached to this popup.
  m_pGroupCopy->SetBars(this, m_pRibbonBar);
  m_pGroupCopy->SetID(pGroup->GetID());
  m_pGroupCopy->OnGroupAdded();
  m_pGroupCopy->Copy(pGroup);
  // The copy stands alone: it keeps no link into the ribbon's tab.
  m_pGroupCopy->SetGroups(nullptr);
  CKTRibbonPaintManager* pPainter = m_pRibbonBar ? m_pRibbonBar->GetRibbonPaintManager() : nullptr;
  // The bottom border leaves room for the caption: a caption height of 17 gives 18. Without a
  // painter it is 1.
  SetBorders(CRect(kGroupBorderLeft, kGroupBorderTop, kGroupBorderRight,
                   (pPainter ? pPainter->GetGroupCaptionHeight() : 0) + 1));
  SetHoverTracking(FALSE);
  SetFlags(kGroupLayoutFlag);
  if (m_pRibbonBar) EnableAnimation(m_pRibbonBar->IsAnimationEnabled());
}

CKTRibbonGroupPopupToolBar::~CKTRibbonGroupPopupToolBar() {
  if (!m_pGroupCopy) return;
  m_pGroupCopy->OnGroupRemoved();
  m_pGroupCopy->InternalRelease();
  m_pGroupCopy = nullptr;
}

void CKTRibbonGroupPopupToolBar::DetachRibbon() {
  m_pRibbonBar = nullptr;
  // The source group belongs to the ribbon and goes with it, so it is forgotten too. The copy
  // belongs to this popup, keeps it as its bar and loses only the ribbon.
  m_pSourceGroup = nullptr;
  if (m_pGroupCopy) m_pGroupCopy->SetBars(this, nullptr);
}

BOOL CKTRibbonGroupPopupToolBar::SetTrackingMode(int bMode, BOOL bSelection, BOOL bKeyboard) {
  HighlightGroup(nullptr);
  return CKTPopupToolBar::SetTrackingMode(bMode, bSelection, bKeyboard);
}

CSize CKTRibbonGroupPopupToolBar::GetIconSize() const {
  return m_pRibbonBar ? m_pRibbonBar->GetIconSize() : CKTPopupToolBar::GetIconSize();
}

CSize CKTRibbonGroupPopupToolBar::GetButtonSize() const {
  return m_pRibbonBar ? m_pRibbonBar->GetButtonSize() : CKTPopupToolBar::GetButtonSize();
}

BOOL CKTRibbonGroupPopupToolBar::IsKeyboardCuesVisible() const {
  return m_pRibbonBar ? m_pRibbonBar->IsKeyboardCuesVisible() : CKTPopupToolBar::IsKeyboardCuesVisible();
}

CRect CKTRibbonGroupPopupToolBar::GetGroupsRect() const {
  CRect rc(0, 0, 0, 0);
  // Without a window the rectangle stays empty, and PtInRect on an empty rectangle is false, so
  // HitTestGroup finds nothing.
  if (m_hWnd) GetClientRect(&rc);
  return rc;
}

CSize CKTRibbonGroupPopupToolBar::CalcDynamicLayout(int, DWORD) {
  if (!m_pRibbonBar || !m_pGroupCopy) return CSize(0, 0);
  const CRect rcBorders = GetStoredBorders();
  int w = 0;
  if (m_hWnd) {
    CClientDC dc(this);
    CKTFontDC font(&dc, GetPaintManager()->GetCommandBarFont(this));
    UpdateShortcuts();
    // The order matters: the width calculated between the before and after calls is the one the
    // controls are then positioned with, and the one the popup's size is built from.
    m_pGroupCopy->OnBeforeCalcSize(&dc);
    w = m_pGroupCopy->CalcWidth(&dc);
    m_pGroupCopy->RepositionControls(w, 0, 0, CRect(0, 0, 0, 0));
    m_pGroupCopy->OnAfterCalcSize();
  }
  // A copy 120 wide with borders of 2 and 3 gives a width of 125, and a groups height of 92 gives
  // 85. Without a window w is 0 and only the borders count.
  return CSize(rcBorders.left + rcBorders.right + w, m_pRibbonBar->GetGroupsHeight() - kGroupPopupShorter);
}

void CKTRibbonGroupPopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
  CKTRibbonPaintManager* pPainter = m_pRibbonBar ? m_pRibbonBar->GetRibbonPaintManager() : nullptr;
  if (!pPainter || !m_pGroupCopy) return;
  pPainter->FillGroupPopupBackground(pDC, this, this);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  m_pGroupCopy->Draw(pDC, rcClipBox);
  pDC->SetBkMode(nOldMode);
}

void CKTRibbonGroupPopupToolBar::CreateKeyboardTips() {
  CKTRibbonTab* pTab = m_pSourceGroup ? m_pSourceGroup->GetParentTab() : nullptr;
  if (!pTab || !m_pGroupCopy) return;
  CKTRibbonGroups* pGroups = pTab->GetGroups();
  // The loop covers every group of the source tab, not just the one shown. For the copied group
  // the tips go to the controls in this popup instead of the ribbon's originals, and bCopied is
  // TRUE only there. It reads the ribbon's live groups, which is why DetachRibbon clears
  // m_pSourceGroup.
  for (int i = 0; i < pGroups->GetCount(); ++i) {
    CKTRibbonGroup* pGroup = pGroups->GetAt(i);
    const BOOL bCopied = pGroup == m_pSourceGroup;
    CKTRibbonGroup* pTips = bCopied ? m_pGroupCopy : pGroup;
    for (int j = 0; j < pTips->GetCount(); ++j) CreateControlKeyboardTip(pTips->GetAt(j), nullptr, bCopied);
    CKTRibbonGroupOption* pOption = pTips->GetControlGroupOption();
    if (!(pOption->GetHideFlags() & KT_HIDE_HIDDEN)) CreateControlKeyboardTip(pOption, nullptr, bCopied);
    CreateControlKeyboardTip(pTips->GetControlGroupPopup(), "Z", FALSE);
  }
}

BOOL CKTRibbonGroupPopupToolBar::HandleNavigationKey(int nKey) {
  CKTSelfReference hold(this);
  if (NavigateControls(nKey)) return TRUE;
  return CKTPopupToolBar::HandleNavigationKey(nKey);
}

CKTCommandBar* CKTRibbonGroupPopupToolBar::Clone(BOOL bRecursive) {
  CKTRibbonGroupPopupToolBar* pClone = new CKTRibbonGroupPopupToolBar;
  pClone->Copy(this, bRecursive);
  return pClone;
}

CKTRibbonGroup* CKTRibbonGroupPopupToolBar::HitTestGroup(CPoint point) const {
  // There is only one group, so the whole client area, borders included, counts as that group.
  return m_pGroupCopy && GetGroupsRect().PtInRect(point) ? m_pGroupCopy : nullptr;
}

void CKTRibbonGroupPopupToolBar::OnMouseMove(UINT nFlags, CPoint point) {
  CKTSelfReference hold(this);
  HighlightForMove(this, this, m_pRibbonBar, HitTestGroup(point));
  CKTPopupToolBar::OnMouseMove(nFlags, point);
}

LRESULT CKTRibbonGroupPopupToolBar::OnMouseLeave(WPARAM wParam, LPARAM lParam) {
  HighlightGroup(nullptr);
  return CKTPopupToolBar::OnMouseLeave(wParam, lParam);
}

// ---- Opening them

CKTRibbonTabPopupToolBar* CKTRibbonBar::CreateTabPopupToolBar(CKTRibbonTab* pTab) {
  // The new popup is returned with its creator's reference, which the caller has to release once
  // another owner holds it.
  CKTRibbonTabPopupToolBar* pPopup = new CKTRibbonTabPopupToolBar(pTab);
  pPopup->SetCommandBars(GetCommandBars());
  return pPopup;
}

BOOL CKTRibbonControlTab::OnSetPopup(BOOL bPopup) {
  if (!bPopup) {
    m_bPopup = FALSE;
    // Closing ends the tracking but does not itself let go of the bar; the next opening replaces
    // it through SetCommandBar.
    if (m_pCommandBar) m_pCommandBar->SetTrackingMode(0, TRUE, FALSE);
    RedrawParent();
    return TRUE;
  }
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  CKTRibbonTab* pTab = GetSelectedTab();
  // Cleared before the tests, so each early return below leaves the control marked as closed.
  m_bPopup = FALSE;
  if (!pRibbonBar || !pRibbonBar->GetSafeHwnd() || !pTab || !pRibbonBar->IsMinimized()) return FALSE;
  // The control, the ribbon and later the popup are held to the end of the method, because opening
  // can lead to calls that let them go while this code still reads m_bPopup and redraws.
  CKTSelfReference hold(static_cast<CKTControl*>(this));
  CKTSelfReference holdBar(pRibbonBar);
  CKTRibbonTabPopupToolBar* pPopup = pRibbonBar->CreateTabPopupToolBar(pTab);
  if (!pPopup) return FALSE;
  // The control must take the popup before the creator's reference is released, or that release
  // would be the last one and destroy it.
  SetCommandBar(pPopup);
  CKTSelfReference holdPopup(pPopup);
  pPopup->InternalRelease();  // this control keeps the one reference
  // Set before Popup so that code running during the opening already sees the control as open; a
  // failed opening takes it back.
  m_bPopup = TRUE;
  if (!pPopup->Popup(this, KTIsKeyboardSelected(m_nSelected))) m_bPopup = FALSE;
  RedrawParent();
  return m_bPopup;
}

BOOL CKTRibbonGroupControlPopup::OnSetPopup(BOOL bPopup) {
  if (!m_pParent || !m_pParent->GetSafeHwnd()) return FALSE;
  CKTSelfReference hold(this);
  CKTSelfReference holdBar(m_pParent);
  m_bPopup = bPopup;
  if (bPopup) {
    // Without a group there is nothing to copy, so the open state set just above is undone before
    // returning.
    if (!m_pShownGroup) {
      m_bPopup = FALSE;
      return FALSE;
    }
    CKTRibbonGroupPopupToolBar* pPopup = new CKTRibbonGroupPopupToolBar(m_pShownGroup);
    pPopup->SetCommandBars(m_pParent->GetCommandBars());
    pPopup->SetCustomizable(FALSE);
    SetCommandBar(pPopup);
    CKTSelfReference holdPopup(pPopup);
    pPopup->InternalRelease();  // this control keeps the one reference
    if (!pPopup->Popup(this, KTIsKeyboardSelected(m_nSelected))) m_bPopup = FALSE;
  } else if (m_pCommandBar) {
    m_pCommandBar->SetTrackingMode(0, TRUE, FALSE);
  }
  // The parent is tested a second time because opening or closing the popup can change it or
  // destroy its window.
  if (m_pParent && m_pParent->GetSafeHwnd()) RedrawParent(FALSE);
  return TRUE;
}

// ---- Letting go

void KTDetachRibbonPopups(CKTRibbonBar* pRibbonBar) {
  if (!pRibbonBar) return;
  CKTRibbonControlTab* pStrip = pRibbonBar->GetControlTab();
  if (auto* pTabPopup = DYNAMIC_DOWNCAST(CKTRibbonTabPopupToolBar, pStrip->GetCommandBar())) {
    // The popup forgets the ribbon before the control lets go of it. SetCommandBar may drop the
    // last reference, after which pTabPopup can no longer be used; if something else still holds
    // the popup, it lives on without a pointer to the ribbon.
    pTabPopup->DetachRibbon();
    pStrip->SetCommandBar(nullptr);
  }
  // This loop covers the ribbon's own groups. Group popups opened from inside the tab popup hang
  // on the copied groups and were already reached through its DetachRibbon.
  for (int i = 0; i < pRibbonBar->GetTabCount(); ++i) {
    CKTRibbonGroups* pGroups = pRibbonBar->GetTab(i)->GetGroups();
    for (int j = 0; j < pGroups->GetCount(); ++j) {
      CKTRibbonGroupControlPopup* pButton = pGroups->GetAt(j)->GetControlGroupPopup();
      if (auto* pGroupPopup = DYNAMIC_DOWNCAST(CKTRibbonGroupPopupToolBar, pButton->GetCommandBar())) {
        pGroupPopup->DetachRibbon();
        pButton->SetCommandBar(nullptr);
      }
    }
  }
}
