// The edit control's editing state: entering it (the window takes the
// focus, the bar tracks the keyboard with this control selected, the mouse
// manager is locked), leaving it (the focus goes back where it came from),
// the keys it takes while its bar tracks, clicks, and the hot spin and buddy
// buttons under the mouse.
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_edit_internal.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/mouse_manager.h"

namespace {
// The high bit of the key state means down; the low bit, the toggle state, is masked out.
BOOL IsKeyDown(int nKey) { return (::GetKeyState(nKey) & 0x8000) != 0; }
}  // namespace

BOOL CKTControlEdit::HasFocusInWindow() const {
  return m_pEdit && m_pEdit->GetSafeHwnd() && ::GetFocus() == m_pEdit->m_hWnd;
}

void CKTControlEdit::LockMouse(BOOL bLock) {
  CKTMouseManager* pManager = GetThreadMouseManager();
  // The flag lets a control hold at most one lock, so repeated calls cannot unbalance the
  // manager's count.
  if (!pManager || m_bMouseLocked == bLock) return;
  m_bMouseLocked = bLock;
  if (bLock)
    pManager->LockMouseMove();
  else
    pManager->UnlockMouseMove();
}

void CKTControlEdit::SetFocused(BOOL bFocused) {
  // Both sides are negated so that any non-zero BOOL counts as TRUE.
  if (!m_bFocused == !bFocused) return;
  CKTSelfReference hold(this);
  // Set before the focus moves, so a nested call with the same value, as from OnEditSetFocus,
  // returns at once.
  m_bFocused = bFocused;
  if (bFocused) {
    // The bar tracks first: entering hides the caret of the window that had
    // the focus, not the edit's.
    if (m_pParent) {
      CKTSelfReference holdBar(m_pParent);
      m_pParent->SetTrackingMode(1, FALSE, FALSE);
      m_pParent->SetSelected(m_nIndex, 0);
    }
    if (m_pEdit && m_pEdit->GetSafeHwnd() && ::GetFocus() != m_pEdit->m_hWnd) m_pEdit->SetFocus();
    LockMouse(TRUE);
    NotifyCode(EN_SETFOCUS);
  } else {
    // The focus is handed back only if the edit window still has it; if it has already gone
    // elsewhere, it stays there and only the stored return window is cleared.
    if (HasFocusInWindow()) {
      // Read and cleared before the focus moves, so that an edit entered as a result can record
      // its own return window. The handle may have died meanwhile, hence the IsWindow test below.
      HWND hWndReturn = m_pParent ? m_pParent->GetFocusReturn() : nullptr;
      if (m_pParent) m_pParent->SetFocusReturn(nullptr);
      ::SetFocus(hWndReturn && ::IsWindow(hWndReturn) ? hWndReturn : nullptr);
    } else if (m_pParent) {
      m_pParent->SetFocusReturn(nullptr);
    }
    LockMouse(FALSE);
    NotifyCode(EN_KILLFOCUS);
  }
  RedrawParent(TRUE);
}

void CKTControlEdit::OnEditSetFocus(HWND hWndOld) {
  CKTSelfReference hold(this);
  // The hint goes before the text is remembered, so the user starts with an empty box.
  if (IsHintShowing()) SetRawText(CString());
  // Escape restores this text.
  m_strTextOnFocus = GetEditText();
  if (m_pParent) {
    // A return window already recorded is kept. Otherwise it is the window that lost the focus or,
    // when there was none, the bar's site.
    if (!m_pParent->GetFocusReturn()) {
      HWND hWndReturn = hWndOld;
      if (!hWndReturn) {
        CWnd* pSite = m_pParent->GetSite();
        hWndReturn = pSite ? pSite->GetSafeHwnd() : nullptr;
      }
      m_pParent->SetFocusReturn(hWndReturn);
    }
    m_pParent->SetPopupControl(-1, FALSE);
  }
  SetFocused(TRUE);
}

void CKTControlEdit::OnEditKillFocus() {
  CKTSelfReference hold(this);
  const CString strHint = GetEditHint();
  // The window's own length is asked, which does not depend on the cache.
  if (!strHint.IsEmpty() && m_pEdit && m_pEdit->GetSafeHwnd() && m_pEdit->GetWindowTextLength() == 0)
    SetRawText(strHint);
  SetFocused(FALSE);
}

void CKTControlEdit::OnEditChanged() { NotifyCode(EN_CHANGE); }

void CKTControlEdit::ActivateByKey() {
  // The bar's keyboard tips come with the keyboard-tips support; until then
  // there are none to hide.
  SetFocused(TRUE);
}

BOOL CKTControlEdit::OnKeyboardHookKeyDown(UINT nChar, LPARAM) {
  if (!m_bFocused || !m_pEdit || !m_pEdit->GetSafeHwnd()) return 0;
  // While a composition is open the keys belong to the input method, so even Escape and Tab are
  // passed on.
  if (m_pEdit->IsComposing()) return 2;
  if (nChar == VK_TAB || nChar == VK_RETURN) return 0;
  CKTSelfReference hold(this);
  if (nChar == VK_ESCAPE) {
    // Taken before SetFocused, whose notification can run other code that changes the parent.
    const BOOL bPopup = m_pParent && m_pParent->GetType() == ktBarTypePopup;
    SetEditText(m_strTextOnFocus);
    SetFocused(FALSE);
    // A toolbar leaves its tracking too.
    return bPopup ? 1 : 0;
  }
  // AltGr reports as Ctrl with Alt, so leaving Ctrl out keeps characters typed with AltGr from
  // being taken as mnemonics.
  if (IsKeyDown(VK_MENU) && !IsKeyDown(VK_CONTROL)) {
    CKTCommandBars* pCommandBars = GetCommandBars();
    if (pCommandBars && pCommandBars->ProcessMnemonic(nChar)) return 1;
  }
  if ((nChar == VK_UP || nChar == VK_DOWN) && m_bShowSpinButtons && GetEnabled() && !m_bReadOnly) {
    OnSpin(1, nChar == VK_UP ? +1 : -1);
    if (HasFocusInWindow()) {
      // Selects the whole text after a step, so that typing replaces the new value.
      m_pEdit->SendMessage(EM_SETSEL, 0, static_cast<LPARAM>(-1));
      m_pEdit->SendMessage(EM_SCROLLCARET);
    }
    return 1;
  }
  return m_pEdit->ProcessEditKey(nChar) ? 1 : 2;
}

void CKTControlEdit::OnClick(BOOL bKeyboard, CPoint pt) {
  CKTSelfReference hold(this);
  if (IsCustomizeMode()) {
    CustomizeStartDrag(pt);
    return;
  }
  if (bKeyboard) {
    // From the keyboard the first activation enters the box, and one made while it has the focus
    // executes the control.
    if (HasFocusInWindow())
      OnExecute();
    else if (m_pEdit && m_pEdit->GetSafeHwnd())
      m_pEdit->SetFocus();
    return;
  }
  // Hidden buttons have an empty rectangle, which contains no point. A click on the spin buttons
  // of a read-only edit falls through to the branches below and can focus the box.
  if (GetSpinButtonsRect().PtInRect(pt) && GetEnabled() && !m_bReadOnly) {
    TrackSpinButton(pt);
  } else if (GetBuddyButtonRect().PtInRect(pt) && GetEnabled()) {
    TrackBuddyButton(pt);
  } else if (m_pEdit && m_pEdit->GetSafeHwnd()) {
    m_pEdit->SetFocus();
  }
}

void CKTControlEdit::OnMouseMove(CPoint point) {
  const int s = m_nSelected;
  int nNew = s;
  if (GetEnabled() && m_bShowSpinButtons && s != ktSelectedNone) {
    const CRect rcSpin = GetSpinButtonsRect();
    // With a top of 1 and a bottom of 21 the middle is 11: y = 10 is the up button, y = 11 the
    // down button.
    const int nMiddle = (rcSpin.top + rcSpin.bottom) / 2;
    if (rcSpin.PtInRect(point))
      nNew = point.y < nMiddle ? ktEditSpinUp : ktEditSpinDown;
    else if (s == ktEditSpinUp || s == ktEditSpinDown)
      nNew = ktSelectedHot;
  }
  // Works on the result of the spin test, so moving straight from a spin button to the buddy
  // button gives the buddy value.
  if (GetEnabled() && m_nBuddyButtonId > 0 && nNew != ktSelectedNone) {
    if (GetBuddyButtonRect().PtInRect(point))
      nNew = ktEditBuddy;
    else if (nNew == ktEditBuddy)
      nNew = ktSelectedHot;
  }
  if (nNew == s) return;
  m_nSelected = nNew;
  RedrawParent(TRUE);
}

void CKTControlEdit::OnMouseHover() {
  CKTMouseManager* pManager = GetThreadMouseManager();
  // Editing locks the thread's manager, so hover handling is held back while an edit control is in
  // use, not only this one.
  if (!pManager || pManager->GetLockCount() <= 0) CKTControl::OnMouseHover();
}

BOOL CKTControlEdit::SetSelected(int nSelected) {
  CKTSelfReference hold(this);
  if (!CKTControl::SetSelected(nSelected)) return FALSE;
  // Losing the selection ends editing.
  if (nSelected == ktSelectedNone) SetFocused(FALSE);
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->UpdateCharFormat();
  return TRUE;
}
