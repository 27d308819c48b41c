// Tracking mode and selection: the state in which a bar owns the keyboard
// (menu mode) and the thread's mouse manager watches for clicks outside it.
// Mode 1 is entered by the keyboard or a subclass, mode 2 by a popup opened
// with the mouse; the two replace each other without leaving tracking.
//
// Then the selection of controls, the keys of the keyboard hook with their
// navigation codes, mnemonics, and the status text of the selected control.
#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/accessible.h"
#include "toolkit/foundation/keyboard_manager.h"
#include "toolkit/foundation/mouse_manager.h"

namespace {

// The prompt of the idle state, which WM_POPMESSAGESTRING brings back.
constexpr WPARAM kIdleMessageId = 0xE001;

// The high bit of GetKeyState marks a key held down, which makes the SHORT negative; the toggle
// bit alone (Caps Lock on) leaves it positive.
BOOL IsKeyDown(int vk) { return ::GetKeyState(vk) < 0; }

}  // namespace

// Answers TRUE only when tracking starts or ends. A change from 1 to 2, or back, just stores the
// number: no manager is hooked again, the selection stays, and the answer is FALSE. Asking for 0
// while at 0 is also FALSE.
BOOL CKTCommandBar::SetTrackingMode(int bMode, BOOL bSelection, BOOL bKeyboard) {
  if ((m_nTrackingMode && bMode) || bMode == m_nTrackingMode) {
    m_nTrackingMode = bMode;
    return FALSE;
  }
  // Stored before the work below, so that a nested call sees the new state: a second
  // SetTrackingMode(0, ...) made while LeaveTracking closes the popup returns at the test above
  // instead of leaving twice.
  m_nTrackingMode = bMode;
  if (bMode)
    EnterTracking(bSelection, bKeyboard);
  else
    LeaveTracking(bSelection);
  if (CKTCommandBars* pCommandBars = GetCommandBars()) pCommandBars->OnTrackingModeChanged(this, bMode);
  return TRUE;
}

// Takes the mouse and keyboard for the bar; LeaveTracking gives back what is taken here, so the
// two must be kept in step.
void CKTCommandBar::EnterTracking(BOOL bSelection, BOOL bKeyboard) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (m_nType == ktBarTypeMenuBar) {
    // The site may do anything with the bar while it hears of it.
    CKTSelfReference hold(this);
    if (CWnd* pSite = GetSite()) pSite->SendMessage(WM_KT_TRACKINGMODECHANGED, reinterpret_cast<WPARAM>(this), 0);
  }
  // Only a call that asks for neither a selection nor the keyboard counts as mouse tracking: (2,
  // FALSE, FALSE) sets the flag, (1, FALSE, TRUE) clears it.
  m_bTrackingByMouse = !bSelection && !bKeyboard;
  m_nModeValue = bKeyboard;
  if (m_bHideCaret) HideFocusCaret();
  CKTCommandBars::GetMouseManager(pCommandBars)->SetTrack(this);
  CKTCommandBars::GetKeyboardManager(pCommandBars)->HookKeyboard(this);
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  // Starting from -1 and stepping forward gives the first control that GetNext accepts.
  // SetTrackingMode has stored the mode by now, so this selection also raises the accessibility
  // focus event.
  if (bSelection) SetSelected(m_pControls->GetNext(-1, +1), ktSelectedKeyForward);
}

// With bSelection FALSE the selected control stays selected, although the popup is closed and the
// managers are released all the same.
void CKTCommandBar::LeaveTracking(BOOL bSelection) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  m_bTrackingByMouse = FALSE;
  m_nModeValue = 0;
  CKTCommandBars::GetMouseManager(pCommandBars)->RemoveTrack(this);
  CKTCommandBars::GetKeyboardManager(pCommandBars)->UnhookKeyboard(this);
  SetPopupControl(-1, FALSE);
  if (bSelection) SetSelected(-1, 0);
  ShowFocusCaret();
  Redraw(nullptr, TRUE);
  // A bar whose own window holds the focus passes it to the next tab stop of its parent; otherwise
  // keys would keep going to a bar that no longer tracks.
  if (m_hWnd && ::GetFocus() == m_hWnd) {
    if (HWND hWndParent = ::GetParent(m_hWnd)) {
      if (HWND hWndNext = ::GetNextDlgTabItem(hWndParent, m_hWnd, FALSE)) ::SetFocus(hWndNext);
    }
  }
  // While this is above zero OnKeyboardHookKeyDown swallows every key outside customise and help
  // mode, so a count left over must not reach the next tracking.
  m_lockDepth = 0;
}

// Windows counts HideCaret calls, and each needs its own ShowCaret. The stored window allows one
// hide at a time and makes ShowFocusCaret address the same window even when the focus has moved
// since.
void CKTCommandBar::HideFocusCaret() {
  if (m_hWndCaret) return;
  HWND hWnd = ::GetFocus();
  if (!hWnd) {
    CWnd* pSite = GetSite();
    hWnd = pSite ? pSite->GetSafeHwnd() : nullptr;
  }
  if (!hWnd) return;
  m_hWndCaret = hWnd;
  ::HideCaret(hWnd);
}

void CKTCommandBar::ShowFocusCaret() {
  if (!m_hWndCaret) return;
  ::ShowCaret(m_hWndCaret);
  m_hWndCaret = nullptr;
}

// Cuts the bar's ties to the input managers. Tracking ends first, since LeaveTracking still needs
// the bar's controls and window; the direct calls after it also cover a bar that was not tracking.
void CKTCommandBar::DetachFromInput() {
  if (m_nTrackingMode) SetTrackingMode(0, TRUE, FALSE);
  // The thread's managers directly: a bar may outlive its manager.
  CKTMouseManager* pMouseManager = GetThreadMouseManager();
  // A subclass may have put the bar among the tracked bars itself.
  if (pMouseManager->GetTrackedBars().Find(this) >= 0) pMouseManager->RemoveTrack(this);
  if (pMouseManager->GetSelected() == this) pMouseManager->SetSelected(nullptr);
  GetThreadKeyboardManager()->UnhookKeyboard(this);
  GetHookManager()->RemoveAll(this);
}

void CKTCommandBar::OnTrackLost() { SetTrackingMode(0, TRUE, FALSE); }

// Moves the selection to nIndex, or clears it with -1. nSelectMode 0 means the mouse (hot),
// anything else the keyboard. FALSE means that nothing was selected: same index, no window, or no
// such control. With the same index the mode is not updated either.
BOOL CKTCommandBar::SetSelected(int nIndex, int nSelectMode) {
  if (nIndex == m_nSelected) return FALSE;
  m_nModeValue = nSelectMode;
  if (!m_hWnd) return FALSE;
  CKTSelfReference hold(this);
  // The point (-1, -1) lies outside any control, so the old one sees the mouse leave before it
  // loses its selected state.
  if (CKTControl* pOld = GetControl(m_nSelected)) {
    pOld->OnMouseMove(CPoint(-1, -1));
    pOld->SetSelected(ktSelectedNone);
  }
  m_nSelected = nIndex;
  if (nIndex == -1) {
    KillTimer(KT_TIMER_HOVER);
    return TRUE;
  }
  CKTControl* pControl = GetControl(nIndex);
  // The old control is deselected by now, so a bad index leaves the bar with no selection rather
  // than with the previous one.
  if (!pControl) {
    m_nSelected = -1;
    return FALSE;
  }
  if (nSelectMode) {
    EnsureVisible(pControl);
    // A nonzero mode below ktSelectedKeyForward is raised to it, so a keyboard selection never
    // ends up as a weaker state.
    pControl->SetSelected(std::max(nSelectMode, static_cast<int>(ktSelectedKeyForward)));
  } else {
    pControl->SetSelected(ktSelectedHot);
  }
  // Child ids count from 1, as 0 stands for the object itself: control 0 is announced as child 1.
  if (m_nTrackingMode) CKTAccessible::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_MENU, nIndex + 1);
  CKTCommandBars::GetMouseManager(GetCommandBars())->SetSelected(this);
  // Only a mouse selection starts the hover delay; one made by key waits for an opening key.
  if (nSelectMode == 0 && m_bHoverTracking) SetTimer(KT_TIMER_HOVER, KT_HOVER_DELAY, nullptr);
  return TRUE;
}

void CKTCommandBar::ClearSelection() { SetSelected(-1, 0); }

int CKTCommandBar::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT&) {
  // The keyboard manager's keys come without a window.
  if (!hWnd && (nMessage == WM_KEYDOWN || nMessage == WM_SYSKEYDOWN))
    return OnKeyboardHookKeyDown(static_cast<UINT>(wParam), lParam);
  // The wheel distance and the coordinates are signed 16-bit halves: a notch towards the user
  // arrives as 0xFF88 and must become -120, and a monitor left of the primary one has negative x.
  if (!hWnd && nMessage == WM_MOUSEWHEEL)
    return RouteMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
                           CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))
               ? 1
               : 0;
  return 0;
}

// Decides which arrows walk along the bar and which open or close popups. Bars docked left or
// right and popup menus count as vertical, a popup toolbar as horizontal.
BOOL CKTCommandBar::IsHorizontalForKeys() const {
  if (m_nPosition == ktBarTop || m_nPosition == ktBarBottom || m_nPosition == ktBarFloating) return TRUE;
  return m_nPosition == ktBarPopup && m_nType == ktBarTypeNormal;
}

int CKTCommandBar::OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) {
  if (IsCustomizeMode() || IsSiteHelpMode()) return 2;
  if (m_lockDepth > 0) return 1;
  // The site may remove the bar while it hears of the key.
  InternalAddRef();
  // Lives on the stack, which is enough because SendMessage returns only after the site has
  // handled it; the site must not keep the pointer.
  struct KeyData {
    UINT nChar;
    LPARAM lParam;
  } key{nChar, lParam};
  if (CWnd* pSite = GetSite())
    pSite->SendMessage(WM_KT_TRACKEDBARKEY, reinterpret_cast<WPARAM>(&key), reinterpret_cast<LPARAM>(this));
  // A count of 1 is the reference taken above: all other holders let go while the site heard of
  // the key. The release gives up the last one, so no member may be touched after it.
  if (m_dwRef == 1) {
    InternalRelease();
    return 1;
  }
  // Taken before the release below, so the count never reaches zero between the two, and kept
  // until HandleHookKey is done.
  CKTSelfReference hold(this);
  InternalRelease();
  return HandleHookKey(nChar, lParam);
}

// Offers the key in a fixed order: the focused control, then Tab, Return, Escape and Space, then
// the arrows with Home and End, then keyboard tips and mnemonics. An answer of 0 means the bar had
// no use for the key; what reaches the end is answered 1 and so swallowed.
int CKTCommandBar::HandleHookKey(UINT nChar, LPARAM lParam) {
  CKTControl* pSelected = GetControl(m_nSelected);
  if (pSelected && pSelected->IsFocused()) {
    int nAnswer = pSelected->OnKeyboardHookKeyDown(nChar, lParam);
    if (nAnswer == 1 || nAnswer == 2) return nAnswer;
  }
  // The control may have destroyed the bar's window while it handled the key.
  if (!m_hWnd) return 1;
  CKTCommandBars* pCommandBars = GetCommandBars();
  switch (nChar) {
    case VK_TAB: {
      const BOOL bShift = IsKeyDown(VK_SHIFT);
      // Ctrl+Tab moves between toolbars, backwards with Shift. When the root is no toolbar, or
      // SetToolBarFocus fails, it works as a plain Tab.
      if (IsKeyDown(VK_CONTROL) && pCommandBars) {
        CKTCommandBar* pRoot = GetRootParent();
        if (pRoot->GetType() == ktBarTypeNormal && pRoot->IsKindOf(RUNTIME_CLASS(CKTToolBar)) &&
            pCommandBars->SetToolBarFocus(static_cast<CKTToolBar*>(pRoot), bShift ? -1 : +1))
          return 1;
      }
      HandleNavigationKey(bShift ? ktNavPrevious : ktNavNext);
      if (CKTControl* pNew = GetControl(m_nSelected))
        if (pNew->IsFocusable()) pNew->SetFocused(TRUE);
      return 1;
    }
    case VK_RETURN:
      HandleNavigationKey(ktNavReturn);
      return 1;
    case VK_ESCAPE:
      HandleNavigationKey(ktNavEscape);
      return 1;
    case VK_SPACE:
      // Only a menu bar takes Space here. In other bars it goes on to the character handling below
      // and may match a mnemonic.
      if (HandleNavigationKey(ktNavSpace)) return 1;
      break;
    default:
      break;
  }
  switch (nChar) {
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      HWND hWndFocus = ::GetFocus();
      // The focus is in a child window of the bar, such as an edit, which needs these keys to move
      // its own caret.
      if (hWndFocus && hWndFocus != m_hWnd && ::IsChild(m_hWnd, hWndFocus)) return 2;
      return HandleNavigationKey(GetArrowCode(nChar));
    }
    default:
      break;
  }
  // Keys that produce no character, such as F5, map to 0 and are swallowed without a beep.
  if (::MapVirtualKeyA(nChar, MAPVK_VK_TO_CHAR) != 0) {
    if (pCommandBars && pCommandBars->GetKeyboardTipsBar() == this && !IsKeyDown(VK_CONTROL)) {
      ProcessKeyboardTipsKey(nChar);
      return 1;
    }
    if (m_nType == ktBarTypeNormal && pCommandBars && pCommandBars->ProcessMnemonic(nChar)) return 1;
    if (!IsKeyDown(VK_CONTROL)) {
      BOOL bDuplicate = FALSE;
      int nIndex = FindMnemonicControl(nChar, &bDuplicate);
      // An ambiguous letter only selects, so that pressing it again can reach the next match; a
      // unique one also activates the control.
      if (nIndex != -1) {
        CKTSelfReference hold(this);
        SetSelected(nIndex, ktSelectedKeyForward);
        if (!bDuplicate)
          if (CKTControl* pControl = GetControl(nIndex)) pControl->OnUnderlineActivate();
        return 1;
      }
    }
    if (nChar != VK_SHIFT && nChar != VK_CONTROL) ::MessageBeep(0);
  }
  return 1;
}

// Right-to-left layout swaps Left and Right only. In a horizontal bar Left gives ktNavRight there,
// which HandleNavigationKey turns into ktNavNext; in a vertical one it opens the popup instead of
// closing it.
int CKTCommandBar::GetArrowCode(UINT nChar) const {
  const BOOL bHorizontal = IsHorizontalForKeys();
  const BOOL bRTL = IsLayoutRTL();
  switch (nChar) {
    case VK_END:
      return ktNavEnd;
    case VK_HOME:
      return ktNavHome;
    case VK_LEFT:
      if (bHorizontal) return bRTL ? ktNavRight : ktNavLeft;
      return bRTL ? ktNavOpen : ktNavBack;
    case VK_UP:
      return bHorizontal ? ktNavBack : ktNavPrevious;
    case VK_RIGHT:
      if (bHorizontal) return bRTL ? ktNavLeft : ktNavRight;
      return bRTL ? ktNavBack : ktNavOpen;
    case VK_DOWN:
      return bHorizontal ? ktNavOpen : ktNavNext;
    default:
      return -1;
  }
}

// ---- Navigation codes

BOOL CKTCommandBar::HandleNavigationKey(int nKey) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (nKey == ktNavLeft) nKey = ktNavPrevious;
  if (nKey == ktNavRight) nKey = ktNavNext;
  // Moving the selection drops the keyboard tips.
  if ((nKey == ktNavPrevious || nKey == ktNavNext) && pCommandBars && pCommandBars->GetKeyboardTipCount() > 0)
    pCommandBars->HideKeyboardTips();
  const BOOL bPopupToolBar = m_nPosition == ktBarPopup && m_nType == ktBarTypeNormal;
  // The selected control's popup is open beside a popup toolbar. Next is refused, so the key stays
  // unused here, and Previous closes the popup instead of moving the selection.
  if (bPopupToolBar && m_nSelected != -1 && m_nSelected == m_nPopuped) {
    if (nKey == ktNavNext) return FALSE;
    if (nKey == ktNavPrevious) nKey = ktNavBack;
  }
  CKTControl* pSelected = GetControl(m_nSelected);
  // With nothing open there is nothing to go back from, so on an enabled popup control Up in a
  // horizontal top-level bar opens the popup just as Down does.
  if (nKey == ktNavBack && m_nPopuped == -1 && pSelected && (bPopupToolBar || !GetParentCommandBar()) &&
      pSelected->IsKindOf(RUNTIME_CLASS(CKTControlPopup)) && pSelected->GetEnabled())
    nKey = ktNavOpen;
  // MoveBetweenRows refuses only when the selected control is an enabled popup; the key then falls
  // through to the switch, which opens it.
  if ((nKey == ktNavBack || nKey == ktNavOpen) && m_nPopuped == -1 &&
      (m_nPosition == ktBarFloating || bPopupToolBar)) {
    if (MoveBetweenRows(nKey == ktNavOpen)) return TRUE;
  }
  switch (nKey) {
    case ktNavNext:
      // FALSE when GetNext comes back to the same control, as SetSelected ignores an unchanged
      // index.
      return SetSelected(m_pControls->GetNext(m_nSelected, +1), ktSelectedKeyForward);
    case ktNavPrevious:
      return SetSelected(m_pControls->GetNext(m_nSelected, -1), ktSelectedKeyBackward);
    case ktNavBack:
      if (m_nPopuped == -1) return FALSE;
      SetPopupControl(-1, FALSE);
      // The keyboard has taken over: a bar in mode 2 changes to 1 without leaving tracking.
      SetTrackingMode(1, FALSE, TRUE);
      return TRUE;
    case ktNavOpen:
      if (pSelected && m_nPopuped != m_nSelected) {
        // An item with no popup to open leaves the key to the bar above: in
        // a menu bar's popup, Right moves on to the next menu.
        if (!pSelected->IsKindOf(RUNTIME_CLASS(CKTControlPopup)) || !pSelected->GetEnabled()) return FALSE;
        CKTSelfReference hold(this);
        pSelected->SetSelected(ktSelectedKeyForward);
        SetPopupControl(m_nSelected, TRUE);
        return TRUE;
      }
      return FALSE;
    case ktNavEscape: {
      CKTSelfReference hold(this);
      // The parent is put in keyboard mode before this bar leaves, so Escape goes up one level;
      // without a parent, menu mode ends.
      if (CKTCommandBar* pParent = GetParentCommandBar()) pParent->SetTrackingMode(1, FALSE, TRUE);
      SetTrackingMode(0, TRUE, FALSE);
      return TRUE;
    }
    case ktNavReturn:
      if (pSelected) {
        // The click may run a command that removes the control from the bar.
        CKTSelfReference hold(pSelected);
        pSelected->SetSelected(ktSelectedKeyForward);
        pSelected->OnClick(TRUE, CPoint(0, 0));
        return TRUE;
      }
      return FALSE;
    // The key is this bar's also when the end item is selected already: it
    // never goes on to the bar above.
    case ktNavHome:
      SetSelected(m_pControls->GetNext(-1, +1), ktSelectedKeyForward);
      return TRUE;
    case ktNavEnd:
      // Starts one past the end: with 5 controls the search goes from 5 down to 4.
      SetSelected(m_pControls->GetNext(GetControlCount(), -1), ktSelectedKeyBackward);
      return TRUE;
    case ktNavSpace: {
      if (m_nType != ktBarTypeMenuBar) return FALSE;
      CKTCommandBars::ClosePopups(pCommandBars);
      // Posted, so the window menu opens only after this key has been dealt with and the popups
      // are closed.
      if (CWnd* pSite = GetSite()) pSite->PostMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Up and Down in a floating bar or a popup toolbar move between rows: to
// the control of the next row nearest to the selected one's left edge.
BOOL CKTCommandBar::MoveBetweenRows(BOOL bForward) {
  const int nDirection = bForward ? +1 : -1;
  const int nMode = bForward ? ktSelectedKeyForward : ktSelectedKeyBackward;
  CKTControl* pSelected = GetControl(m_nSelected);
  // With no selection the first control is taken, or the last when going back; the key counts as
  // used whatever SetSelected answers.
  if (!pSelected) return SetSelected(m_pControls->GetNext(-1, nDirection), nMode) || TRUE;
  if (pSelected->IsKindOf(RUNTIME_CLASS(CKTControlPopup)) && pSelected->GetEnabled()) return FALSE;
  const int nRowTop = pSelected->GetRowRect().top;
  const int nLeft = pSelected->GetRect().left;
  int nCandidate = -1;
  int nCandidateRowTop = 0;
  int nIndex = m_nSelected;
  // The step limit ends the walk even if GetNext never comes back to the start. Going forward from
  // a left edge of 50 over a next row at 0, 24, 48 and 72, the candidate moves from 0 to 24 to 48,
  // and 72 is passed over. Going back, the row is met from its right end and the test is reversed.
  for (int nSteps = 0; nSteps < GetControlCount(); ++nSteps) {
    int nNext = m_pControls->GetNext(nIndex, nDirection);
    if (nNext == -1 || nNext == m_nSelected) break;
    nIndex = nNext;
    CKTControl* pControl = GetControl(nIndex);
    const int nTop = pControl->GetRowRect().top;
    if (nCandidate == -1) {
      if (nTop == nRowTop) continue;
      nCandidate = nIndex;
      nCandidateRowTop = nTop;
      continue;
    }
    // A third row has begun, so the candidate's row is complete.
    if (nTop != nCandidateRowTop) break;
    const int nControlLeft = pControl->GetRect().left;
    if (bForward ? nControlLeft <= nLeft : nControlLeft >= nLeft) nCandidate = nIndex;
  }
  if (nCandidate != -1) SetSelected(nCandidate, nMode);
  return TRUE;
}

// ---- Mnemonics

int CKTCommandBar::FindMnemonicControl(UINT nChar, BOOL* pDuplicate) {
  if (pDuplicate) *pDuplicate = FALSE;
  const int nCount = GetControlCount();
  if (nCount == 0) return -1;
  int nExplicit = -1, nImplicit = -1;
  BOOL bImplicitDuplicate = FALSE;
  // Searching from after the selected control makes repeated presses step through the controls
  // that share a letter.
  int nStart = m_pControls->GetNext(m_nSelected, +1);
  if (nStart == -1) return -1;
  int nIndex = nStart;
  do {
    CKTControl* pControl = GetControl(nIndex);
    CString strCaption = pControl->GetCaption();
    if (pControl->IsVisible() && !strCaption.IsEmpty() && pControl->GetEnabled()) {
      int nAmpersand = GetMnemonicIndex(strCaption);
      // An ampersand at the very end marks nothing, so the first character is used instead.
      const BOOL bExplicit = nAmpersand != -1 && nAmpersand + 1 < strCaption.GetLength();
      const TCHAR ch = bExplicit ? strCaption[nAmpersand + 1] : strCaption[0];
      if (MatchMnemonicKey(ch, nChar)) {
        if (bExplicit) {
          // A second marked match settles it: the first one found is returned at once, flagged as
          // ambiguous.
          if (nExplicit != -1) {
            if (pDuplicate) *pDuplicate = TRUE;
            return nExplicit;
          }
          nExplicit = nIndex;
        } else if (nImplicit == -1) {
          nImplicit = nIndex;
        } else {
          bImplicitDuplicate = TRUE;
        }
      }
    }
    int nNext = m_pControls->GetNext(nIndex, +1);
    if (nNext == -1 || nNext == nIndex) break;
    nIndex = nNext;
  } while (nIndex != nStart);
  if (nExplicit != -1) return nExplicit;
  if (pDuplicate) *pDuplicate = bImplicitDuplicate;
  return nImplicit;
}


// ---- Status text

void CKTCommandBar::OnControlSelected(BOOL bSelected, CKTControl* pControl) {
  if (!pControl) return;
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (CWnd* pSite = GetSite())
    if (pSite->GetSafeHwnd())
      pSite->SendMessage(WM_KT_CONTROLSELECTED, bSelected ? reinterpret_cast<WPARAM>(pControl) : 0, 0);
  if (pCommandBars) pCommandBars->SetHelpId(bSelected ? static_cast<UINT>(pControl->GetHelpId()) : 0);
  // The control at m_nLastExecuted leaves the status text alone when it is selected or deselected,
  // and deselecting it ends the exception. Any other control clears the index and shows its own
  // description, or the idle prompt when deselected.
  if (pControl->GetIndex() != m_nLastExecuted) {
    m_nLastExecuted = -1;
    ShowStatusText(bSelected ? pControl->GetDescription() : CString());
  } else if (!bSelected) {
    m_nLastExecuted = -1;
  }
}

void CKTCommandBar::ShowStatusText(const CString& strText) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  // The option belongs to the manager, so a bar without one shows its text regardless.
  if (pCommandBars && !pCommandBars->GetCommandBarsOptions()->bShowStatusText) return;
  CWnd* pSite = pCommandBars ? pCommandBars->GetSite() : GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return;
  // A control without a description brings back the idle prompt, so the text of the previous
  // control does not linger.
  if (!strText.IsEmpty())
    pSite->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(strText.GetString()));
  else
    pSite->SendMessage(WM_POPMESSAGESTRING, kIdleMessageId, 0);
}
