// What clicking, hovering and keyboard selection do to a button and a
// popup control.
//
// A toolbar button runs the press loop on a mouse press: it stays pressed
// while the mouse is over it and executes on a release inside; an
// auto-repeat button (ExecuteOnPressInterval) executes at once and on each
// tick of timer 4269 while held, and not again on release. In a popup bar a
// press does nothing and the release executes. A popup control opens its
// popup bar through its parent (SetPopupControl), which enters tracking.
//
// The press loop pumps messages itself. A WM_QUIT it takes is posted again
// with its exit code, so that the application's loop still ends.
#include <algorithm>

#include "toolkit/commandbars/control_button.h"

#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/control_internal.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/shadow_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The auto-repeat timer of a pressed button, on its parent's window.
constexpr UINT_PTR kTimerAutoRepeat = 4269;
// Pressed states of a button.
constexpr int kPressedInLoop = 1;
constexpr int kPressedRunning = 2;
// Enabled values of split buttons: 4 never opens the popup, 5 opens it
// instead of executing.
constexpr int kSplitNeverOpens = 4;
constexpr int kSplitOpensOnly = 5;

// A mouse message's screen point in the bar's client coordinates (the
// message may have been queued for another window before the capture).
CPoint ParentPoint(HWND hWndParent, POINT ptScreen) {
  ::ScreenToClient(hWndParent, &ptScreen);
  return CPoint(ptScreen);
}

BOOL IsPopupParent(const CKTCommandBar* pParent) { return pParent && pParent->GetType() == ktBarTypePopup; }
BOOL IsPopupPosition(const CKTCommandBar* pParent) { return pParent && pParent->GetPosition() == ktBarPopup; }

}  // namespace

// ---- Buttons

void CKTControlButton::OnClick(BOOL bKeyboard, CPoint pt) {
  if (!GetEnabled()) return;
  if (IsCustomizeMode()) {
    if (m_pParent) {
      m_pParent->SetPopupControl(-1, FALSE);
      m_pParent->SetSelected(-1, 0);
    }
    CustomizeStartDrag(pt);
    return;
  }
  if (bKeyboard) {
    OnExecute();
    return;
  }
  if (!IsPopupParent(m_pParent)) TrackPress();
}

void CKTControlButton::OnLButtonUp(CPoint) {
  if (GetEnabled() && (IsPopupParent(m_pParent) || IsPopupPosition(m_pParent))) OnExecute();
}

void CKTControlButton::TrackPress(CRect rc) {
  CKTCommandBar* pParent = m_pParent;
  if (!pParent || !pParent->GetSafeHwnd()) return;
  if (rc.IsRectEmpty()) rc = m_rcControl;
  CKTSelfReference holdBar(pParent);
  InternalAddRef();

  pParent->SetPopupControl(-1, FALSE);
  pParent->SetSelected(m_nIndex, 0);
  m_nPressed = kPressedInLoop;
  RedrawParent(TRUE);
  const HWND hWndParent = pParent->GetSafeHwnd();
  ::SetCapture(hWndParent);

  const BOOL bAutoRepeat = m_nExecuteOnPressInterval > 0;
  if (bAutoRepeat) {
    ::SetTimer(hWndParent, kTimerAutoRepeat, static_cast<UINT>(m_nExecuteOnPressInterval), nullptr);
    ExecuteTo(GetOwnerSiteOfParent());
  }

  BOOL bReleasedInside = FALSE;
  BOOL bMoved = FALSE;
  CPoint ptLast(0, 0);
  while (::GetCapture() == hWndParent) {
    MSG msg;
    const BOOL bGot = ::GetMessage(&msg, nullptr, 0, 0);
    if (!bGot) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_LBUTTONUP) {
      // The release's own point counts as the last mouse position.
      ptLast = ParentPoint(hWndParent, msg.pt);
      bMoved = TRUE;
      bReleasedInside = m_nSelected != ktSelectedNone && (!bMoved || rc.PtInRect(ptLast));
      break;
    }
    if (!m_pParent) break;
    if (msg.message == WM_TIMER && msg.wParam == kTimerAutoRepeat && msg.hwnd == hWndParent) {
      if (m_nSelected != ktSelectedNone) ExecuteTo(GetOwnerSiteOfParent());
      continue;
    }
    if (msg.message == WM_MOUSEMOVE) {
      const CPoint pt = ParentPoint(hWndParent, msg.pt);
      bMoved = TRUE;
      ptLast = pt;
      const int nState = rc.PtInRect(pt) ? ktSelectedHot : ktSelectedNone;
      if (nState != m_nSelected) {
        m_nSelected = nState;
        RedrawParent(TRUE);
      }
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }

  if (bAutoRepeat && ::IsWindow(hWndParent)) ::KillTimer(hWndParent, kTimerAutoRepeat);
  m_nPressed = bReleasedInside && !bAutoRepeat && !IsPopupPosition(m_pParent) ? kPressedRunning : 0;
  if (::GetCapture() == hWndParent) ::ReleaseCapture();
  if (m_pParent && m_pParent->GetSelectedIndex() == m_nIndex) {
    m_pParent->SetSelected(-1, 0);
    m_nSelected = ktSelectedNone;
    m_pParent->SetLastExecuted(m_nIndex);
  }
  if (bReleasedInside && !bAutoRepeat) {
    OnExecute();
    if (m_nPressed == 0) {
      InternalRelease();
      return;
    }
    m_nPressed = 0;
  }
  RedrawParent(TRUE);
  InternalRelease();
}

CWnd* CKTControlButton::GetOwnerSiteOfParent() const { return m_pParent ? m_pParent->GetOwnerSite() : nullptr; }

// ---- Popups

void CKTControlPopup::OnClick(BOOL bKeyboard, CPoint pt) {
  if (!GetEnabled() || !m_pParent) return;
  CKTSelfReference hold(this);
  const BOOL bCustomize = IsCustomizeMode();
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (bCustomize && pCommandBars) pCommandBars->SetDragControl(this);
  if (m_bPopup && !IsPopupPosition(m_pParent)) {
    // A popup the mouse opened on its way here stays: the user clicks the
    // title to open its menu, not to close it. Only a click on a popup a
    // click or a key opened closes it.
    if (m_bOpenedByHover && !bKeyboard && !bCustomize) {
      m_bOpenedByHover = FALSE;
      return;
    }
    m_pParent->SetTrackingMode(0, FALSE, FALSE);
    if (bCustomize) CustomizeStartDrag(pt);
    return;
  }
  if (m_nType == ktControlSplitButtonPopup && !bCustomize) {
    if (bKeyboard) {
      if (m_bEnabled != kSplitOpensOnly) {
        OnExecute();
        return;
      }
    } else {
      CRect rcCommand = GetPaintManager()->GetSplitButtonCommandRect(this);
      if (rcCommand.PtInRect(pt)) {
        if (IsPopupParent(m_pParent)) {
          m_pParent->KillTimer(KT_TIMER_HOVER);
          return;
        }
        if (m_bEnabled != kSplitOpensOnly) TrackPress(rcCommand);
        return;
      }
      if (m_bEnabled == kSplitNeverOpens) return;
    }
  }
  if (!bCustomize || (m_pCommandBar && m_pCommandBar->IsCustomizable())) {
    if (!m_pParent->SetPopupControl(m_nIndex, bKeyboard)) return;
  }
  if (bCustomize) CustomizeStartDrag(pt);
}

void CKTControlPopup::OnLButtonUp(CPoint point) {
  if (!m_pCommandBar) {
    CKTControlButton::OnLButtonUp(point);
    return;
  }
  if (m_nType != ktControlSplitButtonPopup || !IsPopupParent(m_pParent)) return;
  if (point.x + GetPaintManager()->GetPopupSplitWidth() < m_rcControl.right && m_bEnabled != kSplitOpensOnly &&
      GetEnabled())
    OnExecute();
}

BOOL CKTControlPopup::OnLButtonDblClk(CPoint point) {
  CKTPopupBar* pPopupBar = DYNAMIC_DOWNCAST(CKTPopupBar, m_pCommandBar);
  if ((m_nType != ktControlPopup && m_nType != ktControlButtonPopup) || !pPopupBar)
    return CKTControlButton::OnLButtonDblClk(point);
  CKTSelfReference hold(this);
  if (!m_bPopup && m_pParent) m_pParent->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
  if (!m_bPopup) return FALSE;
  const int nDefault = pPopupBar->GetDefaultItem(0, TRUE);
  if (CKTControl* pDefault = pPopupBar->GetControl(nDefault)) {
    pDefault->OnExecute();
    return TRUE;
  }
  if (!pPopupBar->IsShowExpandRow()) return FALSE;
  pPopupBar->ExpandBar();
  return TRUE;
}

void CKTControlPopup::OnMouseMove(CPoint point) {
  if (m_nType != ktControlSplitButtonPopup || !m_pCommandBar || !GetEnabled()) return;
  if (m_nSelected == ktSelectedNone) return;
  const int nState = GetPaintManager()->GetSplitButtonCommandRect(this).PtInRect(point) ? ktSelectedSplitCommand
                                                                                        : ktSelectedSplitDropDown;
  if (nState == m_nSelected) return;
  m_nSelected = nState;
  RedrawParent(FALSE);
}

BOOL CKTControlPopup::SetSelected(int nSelected) {
  if (!CKTControlButton::SetSelected(nSelected)) return FALSE;
  if (!m_pCommandBar || !m_pParent) return TRUE;
  CKTSelfReference hold(this);
  if (nSelected == ktSelectedHot && m_nType == ktControlSplitButtonPopup && GetEnabled() && IsCursorOver()) {
    CPoint pt;
    ::GetCursorPos(&pt);
    m_pParent->ScreenToClient(&pt);
    OnMouseMove(pt);
  }
  const BOOL bByKeyboard = KTIsKeyboardSelected(nSelected);
  const BOOL bParentTracking2 = m_pParent->GetTrackingMode() == 2;
  if ((m_nType == ktControlButtonPopup || m_nType == ktControlSplitButtonPopup) && !IsPopupParent(m_pParent)) {
    if (GetEnabled() && bByKeyboard && bParentTracking2) m_pParent->SetPopupControl(m_nIndex, TRUE);
  } else if (GetEnabled() && nSelected != ktSelectedNone && bParentTracking2 && !IsPopupPosition(m_pParent)) {
    // Another popup of the bar was open: the mouse (or a key) moves the
    // open menu here.
    if (m_pParent->SetPopupControl(m_nIndex, bByKeyboard) && !bByKeyboard) m_bOpenedByHover = TRUE;
  }
  if (nSelected == ktSelectedNone && m_bPopup && !IsPopupPosition(m_pParent)) m_pParent->SetPopupControl(-1, FALSE);
  return TRUE;
}

void CKTControlPopup::OnMouseHover() {
  if (GetEnabled() && m_pCommandBar && m_pParent &&
      (m_pParent->GetTrackingMode() == 2 || IsPopupPosition(m_pParent))) {
    CKTSelfReference hold(this);
    m_pParent->SetPopupControl(m_nIndex, FALSE);
    return;
  }
  CKTControlButton::OnMouseHover();
}

void CKTControlPopup::OnUnderlineActivate() {
  if (m_pCommandBar && m_pParent) {
    m_pParent->SetPopupControl(m_nIndex, TRUE);
    return;
  }
  OnExecute();
}

BOOL CKTControlPopup::OnSetPopup(BOOL bPopup) {
  if (!m_pCommandBar) return FALSE;
  if (m_nType == ktControlSplitButtonPopup && m_bEnabled == kSplitNeverOpens) return FALSE;
  if (!m_pParent || !m_pParent->GetSafeHwnd()) return FALSE;
  CKTSelfReference hold(this);
  m_bPopup = bPopup;
  m_bOpenedByHover = FALSE;
  if (!bPopup) {
    m_pCommandBar->SetTrackingMode(0, TRUE, FALSE);
    RedrawParent(TRUE);
    return TRUE;
  }
  RedrawParent(FALSE);
  if (CWnd* pSite = m_pParent->GetSite())
    if (pSite->GetSafeHwnd()) pSite->UpdateWindow();
  m_pParent->UpdateWindow();
  if (m_pCommandBar->GetTrackingMode()) return TRUE;
  const BOOL bByKeyboard = KTIsKeyboardSelected(m_nSelected);
  if (!m_pCommandBar->Popup(this, bByKeyboard)) {
    m_bPopup = FALSE;
    return FALSE;
  }
  UpdateShadow();
  return TRUE;
}

void CKTControlPopup::AdjustExcludeRect(CRect& rc, BOOL bVertical) {
  GetPaintManager()->AdjustExcludeRect(rc, this, bVertical);
}

void CKTControlPopup::UpdateShadow() {
  if (!m_pCommandBar || !m_pParent || IsPopupPosition(m_pParent)) return;
  if (m_nType != ktControlPopup && m_nType != ktControlButtonPopup && m_nType != ktControlSplitButtonPopup) return;
  if (m_pParent->GetType() == ktBarTypePopup && m_pParent->GetPosition() == ktBarFloating) return;
  CKTPopupBar* pPopupBar = DYNAMIC_DOWNCAST(CKTPopupBar, m_pCommandBar);
  if (!pPopupBar || !pPopupBar->IsShowShadow() || !m_bShadow || IsCustomizeMode()) return;
  CKTPaintManager* pPaintManager = GetPaintManager();
  if (!pPaintManager->m_bPopupShadows || !pPaintManager->GetShadowManager()) return;
  CRect rc = m_rcControl;
  m_pParent->ClientToScreen(&rc);
  pPaintManager->GetShadowManager()->SetShadowRect(rc.left, rc.top, rc.right, rc.bottom, pPopupBar);
}

void CKTControlPopup::ExpandPopup() {
  CKTPopupBar* pPopupBar = DYNAMIC_DOWNCAST(CKTPopupBar, m_pCommandBar);
  if (pPopupBar && m_bPopup) pPopupBar->ExpandBar();
}

void CKTControlPopup::OnCustomizeDragOver(CKTControl* pDataObject, CPoint, DROPEFFECT*) {
  if (!m_pCommandBar || !m_pCommandBar->IsCustomizable() || !m_pParent) return;
  CKTControlPopup* pDragged = DYNAMIC_DOWNCAST(CKTControlPopup, pDataObject);
  if (pDragged && pDragged->IsContainedIn(this)) {
    m_pParent->SetPopupControl(-1, FALSE);
    m_pParent->SetSelected(-1, 0);
    return;
  }
  m_pParent->SetPopupControl(m_nIndex, FALSE);
}

BOOL CKTControlPopup::IsCustomizeDragOverAvail(CKTCommandBar* pCommandBar, CPoint, DROPEFFECT*) {
  for (CKTCommandBar* pBar = pCommandBar; pBar; pBar = pBar->GetParentCommandBar())
    if (pBar == m_pCommandBar) return FALSE;
  return TRUE;
}

void CKTControlPopup::RestoreCommandBarList(CKTCommandBarList* pCommandBarList) {
  if (!m_nSavedBarId || !pCommandBarList) return;
  CKTCommandBar* pBar = pCommandBarList->FindCommandBar(m_nSavedBarId);
  m_nSavedBarId = 0;
  if (!pBar) return;
  SetCommandBar(pBar);
  pBar->RestoreCommandBarList(pCommandBarList);
}
