// The bar under the mouse: its hit tests, its mouse messages and timers,
// the tooltip of the control under a point, and the customise drag and drop
// with its insertion marker.
//
// WM_MOUSEMOVE makes the control under the mouse the selection (hot
// tracking, or sliding from one menu title to the next while a menu is
// open); WM_LBUTTONDOWN and the other clicks go to the control under the
// point, which decides what a click does (control_button_click.cpp).
#include <algorithm>
#include <climits>

#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/control_internal.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/customize_sheet.h"
#include "toolkit/commandbars/drag_tracker.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/resource_manager.h"

namespace {

// The insertion marker of an empty bar: a strip this far inside the client
// rectangle at its left edge.
constexpr int kEmptyMarkerInset = 2;
// The width matches the strokes DrawInsertMarker draws: end caps of 6 and 4 pixels, and a stem 2
// pixels thick that starts 2 pixels in, which leaves 2 on either side.
constexpr int kMarkerWidth = 6;
// A drop this near its drag start changes no group mark.
constexpr int kDropOnItselfSlack = 4;
// The drop effect of a control dropped on itself.
constexpr DROPEFFECT kDropEffectSelf = 5;
// How near an edge the customise resize cursor shows.
constexpr int kResizeCursorSlack = 2;
// WM_HELPHITTEST answers.
constexpr LRESULT kHelpIdControl = 0x10000;
constexpr LRESULT kHelpIdWindow = 0x50000;
// The Alt key's bit in a mouse message's flags is not there: it is read.
BOOL IsAltDown() { return ::GetKeyState(VK_MENU) < 0; }

}  // namespace

// Takes a screen point and answers 1 for a hit, 0 for a miss or a bar without a window. Outside
// the popup position the window rectangle alone decides; a popup is also tested against its window
// region, so that a corner cut away by the region does not count as the bar.
int CKTCommandBar::MouseHitTest(CPoint point) const {
  if (!m_hWnd) return 0;
  CRect rc;
  GetWindowRect(&rc);
  if (!rc.PtInRect(point)) return 0;
  if (m_nPosition != ktBarPopup) return 1;
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn answers ERROR for a window that has no region, and then the whole rectangle
  // counts. A region is measured from the window's own corner, hence the subtraction: with the
  // window at x 100, a point at x 130 is tested as 30. The call fills hRgn with a copy, which
  // stays ours to delete.
  BOOL bInside = ::GetWindowRgn(m_hWnd, hRgn) == ERROR || ::PtInRegion(hRgn, point.x - rc.left, point.y - rc.top);
  ::DeleteObject(hRgn);
  return bInside ? 1 : 0;
}

// Takes a client point. The -1 for no control is also the value SetSelected takes to clear the
// selection, so the mouse handlers pass the result on without translating it.
int CKTCommandBar::HitTestIndex(CPoint point) const {
  CKTControl* pControl = m_pControls->HitTest(point);
  return pControl ? pControl->GetIndex() : -1;
}

BOOL CKTCommandBar::RouteMouseWheel(UINT nFlags, short zDelta, CPoint ptScreen) {
  if (!m_hWnd) return FALSE;
  CKTSelfReference hold(this);
  CPoint pt = ptScreen;
  ScreenToClient(&pt);
  CKTControl* pControl = m_pControls->HitTest(pt);
  // With nothing under the pointer the wheel falls to the selected control. FALSE tells the caller
  // that neither exists and that the wheel was not handled.
  if (!pControl) pControl = GetControl(m_nSelected);
  if (!pControl) return FALSE;
  CKTSelfReference holdControl(pControl);
  return pControl->OnHookMouseWheel(nFlags, zDelta, pt);
}

// Feeds the move into the handler of WM_MOUSEMOVE, so the checks of IsMouseMoveAccepted apply here
// as well.
void CKTCommandBar::OnTrackedMouseMove(UINT nFlags, POINT ptClient) {
  if (m_hWnd) OnMouseMove(nFlags, CPoint(ptClient));
}

// ---- Timers

void CKTCommandBar::OnTimer(UINT_PTR nIDEvent) {
  CWnd::OnTimer(nIDEvent);
  CKTSelfReference hold(this);
  switch (nIDEvent) {
    case CKTCommandBarAnimation::kTimerID:
      m_pAnimation->OnAnimationTimer();
      return;
    case KT_TIMER_HOVER:
      // The return comes before KillTimer on purpose: while the bar is locked the timer keeps
      // running, and the hover is tried again at the next tick. Once the bar is unlocked the timer
      // is stopped first, so each start gives one hover.
      if (m_lockDepth > 0) return;
      KillTimer(KT_TIMER_HOVER);
      if (CKTControl* pControl = GetControl(m_nSelected)) pControl->OnMouseHover();
      return;
    case KT_TIMER_EXPAND: {
      if (m_lockDepth > 0) return;
      KillTimer(KT_TIMER_EXPAND);
      CKTControl* pControl = GetControl(m_nSelected);
      // The selection may have moved since the timer was started. The popup is expanded only if
      // its control is still both the selected and the open one, with the cursor over it; the
      // class check is what makes the static_cast below valid.
      if (!pControl || m_nPopuped != m_nSelected || !pControl->IsKindOf(RUNTIME_CLASS(CKTControlPopup))) return;
      if (!pControl->IsCursorOver()) return;
      static_cast<CKTControlPopup*>(pControl)->ExpandPopup();
      return;
    }
    case KT_TIMER_KEYBOARDTIPS:
      OnKeyboardTipsTimer();
      return;
    case KT_SCROLL_ANIMATION_TIMER:
      // Only a gallery the bar still holds gets the tick.
      if (!CKTControlGallery::StepBarAnimations(this)) KillTimer(KT_SCROLL_ANIMATION_TIMER);
      return;
    default:
      return;
  }
}

// ---- Mouse moves

BOOL CKTCommandBar::IsMouseMoveAccepted() const {
  if (!m_hWnd) return FALSE;
  CKTMouseManager* pMouseManager = CKTCommandBars::GetMouseManager(GetCommandBars());
  const CKTMouseManager::TrackedBarList& tracked = pMouseManager->GetTrackedBars();
  if (tracked.GetSize() > 0) {
    // Once any bar is being tracked, a bar outside that list ignores the mouse, and a listed one
    // ignores it while it is locked.
    if (tracked.Find(const_cast<CKTCommandBar*>(this)) < 0 || m_lockDepth > 0) return FALSE;
  }
  if (!m_nTrackingMode && m_nPosition != ktBarPopup) {
    // Hot tracking only in the active application's frame.
    HWND hWndTop = ::GetAncestor(m_hWnd, GA_ROOT);
    HWND hWndOwner = hWndTop ? ::GetWindow(hWndTop, GW_OWNER) : nullptr;
    // Climbs the owner chain, so that a bar in an owned window, such as a floating one, is judged
    // by the window at the top of the chain and not by its own.
    while (hWndOwner) {
      hWndTop = hWndOwner;
      hWndOwner = ::GetWindow(hWndTop, GW_OWNER);
    }
    // Comparing with the last active popup rather than with the window itself keeps hot tracking
    // alive while a dialog owned by that window is in front.
    if (!hWndTop || ::GetForegroundWindow() != ::GetLastActivePopup(hWndTop)) return FALSE;
  }
  if (pMouseManager->GetLockCount() > 0 && !m_bMouseLockExempt) return FALSE;
  return TRUE;
}

void CKTCommandBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (!IsMouseMoveAccepted()) return;
  CKTSelfReference hold(this);
  // In customise mode a move never changes the selection. It only shows the resize cursor near the
  // left or right edge of a resizable drag control: with an edge at x 100, from 98 to 102.
  if (IsCustomizeMode()) {
    CKTCommandBars* pCommandBars = GetCommandBars();
    CKTControl* pDrag = pCommandBars ? pCommandBars->GetDragControl() : nullptr;
    if (pDrag && pDrag->GetParent() == this && pDrag->IsCustomizeResizeAllow()) {
      CRect rc = pDrag->GetRect();
      if (rc.top <= point.y && point.y < rc.bottom &&
          (std::abs(point.x - rc.left) <= kResizeCursorSlack || std::abs(point.x - rc.right) <= kResizeCursorSlack))
        ::SetCursor(GetResourceManager()->LoadCursor(KT_IDC_CUSTOMIZE_RESIZE));
    }
    return;
  }
  // While a control's popup is open the selection stays where it is, unless hover tracking lets it
  // slide to another control.
  if (m_nPopuped != -1 && !m_bHoverTracking) return;
  int nHit = HitTestIndex(point);
  if (CKTControl* pControl = GetControl(nHit)) {
    pControl->OnMouseMove(point);
    // Windows reports a leave only on request, and one request gives one message, so it is asked
    // for again with each move over a control. OnMouseLeave depends on it to clear the selection.
    CKTCommandBars::GetMouseManager(GetCommandBars())->TrackMouseLeave(m_hWnd);
  } else if (m_nTrackingMode) {
    // Between controls a bar in tracking mode keeps its selection, so that keyboard or menu
    // tracking does not lose its place. The exception is a popup with no open child and a mode
    // value of 0, where the selection is cleared. Without tracking, nHit is already -1 here.
    if (m_nPosition == ktBarPopup && m_nPopuped == -1 && m_nModeValue == 0)
      nHit = -1;
    else
      nHit = m_nSelected;
  }
  SetSelected(nHit, 0);
  (void)nFlags;
}

LRESULT CKTCommandBar::OnMouseLeave(WPARAM, LPARAM) {
  CKTMouseManager* pMouseManager = CKTCommandBars::GetMouseManager(GetCommandBars());
  if (pMouseManager->GetLockCount() > 0 || m_lockDepth > 0) return 0;
  // Tracking outlives the mouse: the selection stays when the pointer leaves, except in a popup
  // that has no child open.
  if (m_nTrackingMode && !(m_nPosition == ktBarPopup && m_nPopuped == -1)) return 0;
  SetSelected(-1, 0);
  return 0;
}

void CKTCommandBar::OnNcMouseMove(UINT nHitTest, CPoint point) {
  // For the selection, moving onto the window's border is the same as leaving its client area.
  OnMouseLeave(0, 0);
  CWnd::OnNcMouseMove(nHitTest, point);
}

// ---- Clicks

void CKTCommandBar::OnLButtonDown(UINT nFlags, CPoint point) {
  CKTSelfReference hold(this);
  // In a normal bar shown as a popup, a press outside the control whose child is open closes that
  // child first. The press then goes on to the control under the point.
  if (m_nPosition == ktBarPopup && m_nType == ktBarTypeNormal && m_nPopuped != -1) {
    CKTControl* pPopuped = GetControl(m_nPopuped);
    if (pPopuped && !pPopuped->GetRect().PtInRect(point)) {
      // Compared before SetPopupControl, while m_nPopuped still names the open control.
      const BOOL bWasSelected = m_nSelected == m_nPopuped;
      SetPopupControl(-1, FALSE);
      if (bWasSelected) SetSelected(-1, 0);
    }
  }
  CKTControl* pControl = GetControl(HitTestIndex(point));
  if (!pControl) {
    CWnd::OnLButtonDown(nFlags, point);
    return;
  }
  CKTCommandBars* pCommandBars = GetCommandBars();
  // Alt turns the press into a drag only on a normal bar outside customise mode, when the manager
  // allows customising, the option is on and the control may be moved. Otherwise it is an ordinary
  // click.
  if (IsAltDown() && !IsCustomizeMode() && m_nType == ktBarTypeNormal && pCommandBars &&
      pCommandBars->IsCustomizeAvail() && pCommandBars->GetCommandBarsOptions()->AltDragCustomization &&
      pControl->IsCustomizeMovable()) {
    AltDragControl(pControl, point);
    return;
  }
  pControl->OnLButtonDown(point);
}

// Switches quick customise mode on for the length of one drag. The caller must have checked that
// the bar has a manager, since it is used here without a test. The control is held because the
// drag may take it off its bar, and the frame is laid out afterwards because the drop may have
// changed the bars.
void CKTCommandBar::AltDragControl(CKTControl* pControl, CPoint point) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  CKTSelfReference hold(pControl);
  pCommandBars->SetQuickCustomizeMode(TRUE);
  SetPopupControl(-1, FALSE);
  SetSelected(-1, 0);
  pControl->CustomizeStartDrag(point);
  pCommandBars->SetQuickCustomizeMode(FALSE);
  pCommandBars->RecalcFrameLayout(FALSE);
  CKTCommandBars::ClosePopups(pCommandBars);
}

void CKTCommandBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (IsCustomizeMode()) return;
  CKTSelfReference hold(this);
  CKTControl* pControl = GetControl(HitTestIndex(point));
  if (!pControl) {
    CWnd::OnLButtonUp(nFlags, point);
    return;
  }
  pControl->OnLButtonUp(point);
}

void CKTCommandBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (IsCustomizeMode()) return;
  CKTSelfReference hold(this);
  if (CKTControl* pControl = GetControl(HitTestIndex(point))) {
    pControl->OnLButtonDblClk(point);
    return;
  }
  CWnd::OnLButtonDblClk(nFlags, point);
}

void CKTCommandBar::OnRButtonDown(UINT nFlags, CPoint point) {
  CKTSelfReference hold(this);
  CKTControl* pControl = GetControl(HitTestIndex(point));
  if (pControl && pControl->OnRButtonDown(point)) return;
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (pControl && pCommandBars && IsCustomizable() && IsCustomizeMode() && pControl->IsVisible() &&
      pControl->IsCustomizeMovable()) {
    SetPopupControl(-1, FALSE);
    SetSelected(-1, 0);
    pCommandBars->SetDragControl(pControl);
    // The downcast gives null when there is no customise window or it is of another class. The
    // press is then used up with the control made the drag control, but no menu appears.
    if (auto* pSheet = DYNAMIC_DOWNCAST(CKTCustomizeSheet, pCommandBars->GetDragTracker()->GetCustomizeWindow())) {
      CPoint ptScreen = point;
      ClientToScreen(&ptScreen);
      pSheet->TrackContextMenu(ptScreen.x, ptScreen.y);
    }
    return;
  }
  CWnd::OnRButtonDown(nFlags, point);
}

void CKTCommandBar::OnRButtonUp(UINT nFlags, CPoint point) {
  if (IsCustomizeMode()) return;
  CKTSelfReference hold(this);
  if (CKTControl* pControl = GetControl(HitTestIndex(point))) {
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // The site is asked first, and an answer of 1 ends the handling. The message carries the
    // address of a local point, so it has to be sent, not posted.
    if (CWnd* pSite = GetSite())
      if (pSite->SendMessage(WM_KT_CONTROLRBUTTONUP, reinterpret_cast<WPARAM>(&ptScreen),
                             reinterpret_cast<LPARAM>(pControl)) == 1)
        return;
    if (GetRootParent()->IsRightButtonSelect()) {
      pControl->OnLButtonUp(point);
      return;
    }
    if (pControl->OnRButtonUp(point)) return;
  }
  CKTCommandBar* pRoot = GetRootParent();
  // A popup hands a release that no control took to the bar at the root of its chain, with the
  // point still in the popup's client coordinates.
  if (pRoot != this) {
    pRoot->OnPopupRButtonUp(this, point);
    return;
  }
  CWnd::OnRButtonUp(nFlags, point);
}

LRESULT CKTCommandBar::OnNcHitTest(CPoint point) {
  if (!IsSiteHelpMode()) return CWnd::OnNcHitTest(point);
  CPoint ptClient = point;
  ScreenToClient(&ptClient);
  CKTControl* pControl = GetControl(HitTestIndex(ptClient));
  // The range test relies on the order of the control type values: every type numbered between the
  // two ends counts as a popup.
  if (pControl && pControl->GetID() == 0 && pControl->GetType() >= ktControlPopup &&
      pControl->GetType() <= ktControlSplitButtonPopup)
    return HTMENU;
  return HTCLIENT;
}

void CKTCommandBar::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (!IsSiteHelpMode()) {
    CWnd::OnNcLButtonDown(nHitTest, point);
    return;
  }
  CPoint ptClient = point;
  ScreenToClient(&ptClient);
  // In help mode OnNcHitTest answers HTMENU for some controls, so Windows reports a press there as
  // a non-client one. It is sent back as a client press, converted from screen to client
  // coordinates, so that the control gets it.
  SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(ptClient.x, ptClient.y));
}

LRESULT CKTCommandBar::OnHelpHitTest(WPARAM, LPARAM lParam) {
  // The casts to short keep the sign of a coordinate left of or above the client area: a low word
  // of 0xFFFF is -1, not 65535.
  CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  if (CKTControl* pControl = GetControl(HitTestIndex(point))) return kHelpIdControl + pControl->GetHelpId();
  const int nDlgId = m_hWnd ? GetDlgCtrlID() : 0;
  return nDlgId ? kHelpIdWindow + nDlgId : 0;
}

// ---- Tooltips

INT_PTR CKTCommandBar::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  if (m_nTrackingMode == 2 && m_nPosition != ktBarPopup) return -1;
  if (m_nPopuped != -1) return -1;
  CKTCommandBars* pCommandBars = GetCommandBars();
  CKTMouseManager* pMouseManager = CKTCommandBars::GetMouseManager(pCommandBars);
  if (pMouseManager->GetLockCount() > 0) return -1;
  const CKTMouseManager::TrackedBarList& tracked = pMouseManager->GetTrackedBars();
  if (tracked.GetSize() > 0 && (tracked.Find(const_cast<CKTCommandBar*>(this)) < 0 || m_lockDepth > 0)) return -1;
  const CKTCommandBarsOptions* pOptions = pCommandBars ? pCommandBars->GetCommandBarsOptions() : nullptr;
  if (pOptions && !pOptions->ToolBarScreenTips) return -1;
  CKTControl* pControl = m_pControls->HitTest(point);
  if (!pControl) return -1;
  // On a popup bar, tips need either the option for all popup bars or the flag on the control
  // itself. Without a manager there are no options, and so no tips.
  if (m_nType == ktBarTypePopup) {
    if (!pOptions) return -1;
    if (!pOptions->bShowPopupBarToolTips && !(pControl->GetFlags() & KT_CONTROLFLAG_POPUP_TOOLTIP)) return -1;
  }
  INT_PTR nOwn = pControl->OnToolHitTest(point, pTI);
  // The control's own answer counts only when it filled in pTI for this window; otherwise there is
  // no tip, and the general text below is not tried.
  if (nOwn != -1) return pTI && pTI->hwnd == m_hWnd ? nOwn : -1;
  const UINT_PTR nId = static_cast<UINT_PTR>(pControl->GetIconId());
  CString strText = pControl->GetTooltip();
  if (strText.IsEmpty()) return -1;
  // The control's own shortcut text comes first, then the default accelerator of its command.
  // "Save" with "Ctrl+S" becomes "Save (Ctrl+S)", while a text that begins with '<' is left as it
  // is. pCommandBars needs no test here, since pOptions came from it.
  if (pOptions && pOptions->ToolBarAccelTips) {
    CString strShortcut = pControl->GetOwnShortcutText();
    if (strShortcut.IsEmpty()) {
      strShortcut = pControl->GetShortcutTextAuto();
      if (!pCommandBars->GetShortcutManager() ||
          !pCommandBars->GetShortcutManager()->FindDefaultAccelerator(static_cast<UINT>(pControl->GetID()),
                                                                       strShortcut))
        strShortcut.Empty();
    }
    if (!strShortcut.IsEmpty() && strText[0] != '<') strText += " (" + strShortcut + ")";
  }
  if (pTI)
    CKTToolTipContext::FillInToolInfoEx(pTI, m_hWnd, pControl->GetRect(), nId, strText, nullptr,
                                        pControl->GetDescription(), GetImageManager());
  return nId == 0 ? -1 : static_cast<INT_PTR>(nId);
}

// ---- Customise drag and drop

DROPEFFECT CKTCommandBar::OnCustomizeDragEnter(CKTControl* pDataObject, CPoint point) {
  m_rcMarker.SetRectEmpty();
  return OnCustomizeDragOver(pDataObject, point);
}

void CKTCommandBar::OnCustomizeDragLeave() {
  if (m_rcMarker.IsRectEmpty()) return;
  m_rcMarker.SetRectEmpty();
  Redraw(nullptr, TRUE);
}

DROPEFFECT CKTCommandBar::OnCustomizeDragOver(CKTControl* pDataObject, CPoint point) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || !IsCustomizable() || !m_hWnd || !IsWindowVisible()) return DROPEFFECT_NONE;
  CRect rcMarker;
  int nIndex = -1;
  BOOL bAfter = FALSE;
  FindDropIndex(pDataObject, point, &rcMarker, &nIndex, &bAfter);
  // Starts as -1, which stands for no decision. The control under the point and the dragged one
  // may each replace it; if neither does, the caller gets the -1.
  DROPEFFECT dropEffect = static_cast<DROPEFFECT>(-1);
  if (CKTControl* pOver = m_pControls->HitTest(point)) {
    if (!GetParentCommandBar() && pOver->GetIndex() != m_nPopuped)
      CKTCommandBars::GetMouseManager(pCommandBars)->SendTrackLost();
    pOver->OnCustomizeDragOver(pDataObject, point, &dropEffect);
  }
  if (pDataObject && !pDataObject->IsCustomizeDragOverAvail(this, point, &dropEffect)) return DROPEFFECT_NONE;
  m_rcMarker = rcMarker;
  Redraw(nullptr, TRUE);
  return dropEffect;
}

void CKTCommandBar::OnCustomizeDrop(CKTControl* pDataObject, DROPEFFECT* pDropEffect, CPoint ptDrop,
                                    CPoint ptDrag) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || !pDataObject) return;
  CKTSelfReference hold(this);
  CRect rcMarker;
  int nIndex = -1;
  BOOL bAfter = FALSE;
  FindDropIndex(pDataObject, ptDrop, &rcMarker, &nIndex, &bAfter);
  CKTControl* pTarget = GetControl(nIndex);
  if (pTarget != pDataObject) {
    // A drop after control 3 inserts at 4. On an empty bar FindDropIndex gives -1 with bAfter
    // TRUE, which becomes 0 here; a ribbon bar leaves bAfter FALSE, and the -1 is turned into 0 in
    // the AddCopy call.
    if (bAfter) ++nIndex;
    SetPopupControl(-1, FALSE);
    SetSelected(-1, 0);
    BOOL bBeginGroup = FALSE;
    // Dropping in front of a control that begins a group moves the mark to the newcomer, so the
    // separator stays ahead of both instead of ending up between them.
    if (!bAfter && pTarget && pTarget->GetBeginGroup()) {
      pTarget->SetBeginGroup(FALSE);
      bBeginGroup = TRUE;
    }
    CKTControl* pCopy = m_pControls->AddCopy(pDataObject, nIndex == -1 ? 0 : nIndex, FALSE);
    if (pCopy) {
      pCopy->SetBeginGroup(bBeginGroup);
      // The copy takes over as the drag control. The original is not removed here.
      pCommandBars->SetDragControl(pCopy);
    }
  } else {
    // A control dropped on itself stays in place, and the drop only sets its group mark: past its
    // centre it begins a group, before the centre it does not, and the bar's first control never
    // does. A move from x 100 to 104 counts as no drag; 105 does.
    if (std::abs(ptDrop.x - ptDrag.x) > kDropOnItselfSlack || std::abs(ptDrop.y - ptDrag.y) > kDropOnItselfSlack)
      pDataObject->SetBeginGroup(bAfter && pDataObject->GetIndex() != 0);
    if (pDropEffect) *pDropEffect = kDropEffectSelf;
  }
  OnRecalcLayout();
  m_rcMarker.SetRectEmpty();
  Redraw(nullptr, TRUE);
}

// Picks the visible, movable control whose centre is nearest to pt along the bar's direction, and
// reports its index, whether pt lies past its centre, and the marker rectangle. The index is -1
// when no control qualifies. Both OnCustomizeDragOver and OnCustomizeDrop use it, so the marker
// shows where the drop will go.
void CKTCommandBar::FindDropIndex(CKTControl* pDataObject, CPoint pt, CRect* pRect, int* pIndex, BOOL* pbAfter) {
  const BOOL bVertical = m_nPosition == ktBarLeft || m_nPosition == ktBarRight || m_nType == ktBarTypePopup;
  int nCandidate = -1;
  int nBestDistance = INT_MAX;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    if (!pControl->IsVisible() || !pControl->IsCustomizeMovable()) continue;
    CRect rc = pControl->GetRect();
    if (m_bWrappedLayout) {
      if (bVertical ? (pt.x < rc.left || pt.x >= rc.right) : (pt.y < rc.top || pt.y >= rc.bottom)) continue;
    } else if (pControl->GetWrap()) {
      if (!bVertical) {
        // A wrapping control starts a new row. If that row lies below the point, the best of the
        // rows before it stands; otherwise the search starts afresh with this control. With rows
        // at y 0 and 22, a point at y 10 stops here and one at y 30 goes on.
        if (rc.top > pt.y) break;
        nCandidate = i;
        nBestDistance = std::abs(pt.x - rc.CenterPoint().x);
        continue;
      }
      if (rc.right < pt.x) break;
      // Forgets the distances of the column before, so that this control wins the comparison
      // below.
      nBestDistance = INT_MAX;
    }
    const int nDistance = bVertical ? std::abs(pt.y - rc.CenterPoint().y) : std::abs(pt.x - rc.CenterPoint().x);
    // The strict comparison leaves a tie with the earlier control.
    if (nDistance < nBestDistance) {
      nBestDistance = nDistance;
      nCandidate = i;
    }
  }
  if (pIndex) *pIndex = nCandidate;
  if (nCandidate == -1) {
    m_bMarkerHorizontal = FALSE;
    if (!pRect) return;
    // Returns before pbAfter is written, so the caller's initial value stands.
    if (IsRibbonBar()) {
      pRect->SetRectEmpty();
      return;
    }
    CRect rcClient(0, 0, 0, 0);
    if (m_hWnd) GetClientRect(&rcClient);
    pRect->SetRect(rcClient.left + kEmptyMarkerInset, rcClient.top + kEmptyMarkerInset,
                   rcClient.left + kEmptyMarkerInset + kMarkerWidth, rcClient.bottom - kEmptyMarkerInset);
    if (pbAfter) *pbAfter = TRUE;
    return;
  }
  CKTControl* pControl = GetControl(nCandidate);
  CRect rc = pControl->GetRect();
  // A point exactly on the centre counts as before. For a control from x 100 to 120, 110 is before
  // and 111 is after.
  const BOOL bAfter = bVertical ? pt.y > rc.CenterPoint().y : pt.x > rc.CenterPoint().x;
  if (pbAfter) *pbAfter = bAfter;
  CKTControl* pNext = GetControl(m_pControls->GetNext(nCandidate, +1, FALSE));
  // A next index that is not greater than the candidate's means the search found nothing further
  // along.
  const BOOL bLast = !pNext || pNext->GetIndex() <= nCandidate;
  // The marker stays within the control's own end when nothing follows, or when a group or a new
  // row does; otherwise it starts at the edge shared with the next control. With a right edge at
  // 120 that is 114 to 120, or 120 to 126.
  const BOOL bInside = bLast || pNext->GetBeginGroup() || (!bVertical && pNext->GetWrap());
  m_bMarkerHorizontal = bVertical;
  if (!pRect) return;
  if (!bVertical) {
    if (!bAfter)
      pRect->SetRect(rc.left, rc.top, rc.left + kMarkerWidth, rc.bottom);
    else if (bInside)
      pRect->SetRect(rc.right - kMarkerWidth, rc.top, rc.right, rc.bottom);
    else
      pRect->SetRect(rc.right, rc.top, rc.right + kMarkerWidth, rc.bottom);
  } else {
    if (!bAfter)
      pRect->SetRect(rc.left, rc.top, rc.right, rc.top + kMarkerWidth);
    else if (bInside)
      pRect->SetRect(rc.left, rc.bottom - kMarkerWidth, rc.right, rc.bottom);
    else
      pRect->SetRect(rc.left, rc.bottom, rc.right, rc.bottom + kMarkerWidth);
  }
  // Over the dragged control itself no marker is shown, but the index and side are still reported,
  // as the drop needs them for the group mark.
  if (pControl == pDataObject) pRect->SetRectEmpty();
}

// Draws an I-shaped marker by inverting the pixels. A pixel inverted twice would return to its old
// colour, so the strokes must not overlap: a marker 20 high has caps in rows 0, 1, 18 and 19 and
// its stem in rows 2 to 17.
void CKTCommandBar::DrawInsertMarker(CDC* pDC) {
  if (m_rcMarker.IsRectEmpty()) return;
  CBrush brush(GetColorManager()->GetColor(COLOR_BTNFACE));
  CBrush* pOld = pDC->SelectObject(&brush);
  const CRect& rc = m_rcMarker;
  if (m_bMarkerHorizontal) {
    pDC->PatBlt(rc.left, rc.top, 1, rc.Height(), PATINVERT);
    pDC->PatBlt(rc.left + 1, rc.top + 1, 1, rc.Height() - 2, PATINVERT);
    pDC->PatBlt(rc.left + 2, rc.top + 2, rc.Width() - 4, 2, PATINVERT);
    pDC->PatBlt(rc.right - 1, rc.top, 1, rc.Height(), PATINVERT);
    pDC->PatBlt(rc.right - 2, rc.top + 1, 1, rc.Height() - 2, PATINVERT);
  } else {
    pDC->PatBlt(rc.left, rc.top, rc.Width(), 1, PATINVERT);
    pDC->PatBlt(rc.left + 1, rc.top + 1, rc.Width() - 2, 1, PATINVERT);
    pDC->PatBlt(rc.left + 2, rc.top + 2, 2, rc.Height() - 4, PATINVERT);
    pDC->PatBlt(rc.left, rc.bottom - 1, rc.Width(), 1, PATINVERT);
    pDC->PatBlt(rc.left + 1, rc.bottom - 2, rc.Width() - 2, 1, PATINVERT);
  }
  // The old brush goes back before the local one is destroyed, since a GDI object must not be
  // deleted while it is selected into a DC.
  pDC->SelectObject(pOld);
}
