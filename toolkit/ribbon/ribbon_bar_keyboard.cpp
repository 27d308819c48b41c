// The ribbon bar's keyboard: Alt and Alt+key (the tabs' mnemonics and the
// quick-access digits), the keys of the keyboard hook while the bar
// tracks, navigation, tracking, scrolling a selected control into view, the
// enabled state while the backstage view is open, and the keyboard tips.
//
// Tips come at two levels: level 1 over the quick-access controls ("1" to
// "9", then "01" to "09"), the tabs and the system button; level 2 over the
// selected tab's group controls (the scrollable base's group tips). A tab's
// tip is anchored in screen coordinates, a control's in the bar's.
//
// Choosing a tip or a key may run a command that removes the ribbon: the
// handlers hold the bar, and what they need of a tip is read before the
// tips are rebuilt (which deletes them).
#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/keyboard_tip.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_internal.h"

namespace {

// Quick-access tips: "1" to "9", then "01" to "09"; none from the
// nineteenth control on.
constexpr int kSingleDigitTips = 9;
constexpr int kQuickAccessTips = 18;
// Where tips stand above a control's or a tab's bottom, and past a plain
// control's left edge.
constexpr int kQuickAccessTipRise = 11;
constexpr int kTabTipRise = 9;
constexpr int kControlTipIndent = 12;
constexpr int kControlTipRise = 11;
// Flags bit of a control that gets no keyboard tip and no keyboard
// navigation; bit of one usable while the backstage view is open.
constexpr DWORD kFlagNoKeyboard = 0x02;
constexpr DWORD kFlagBackstage = 0x08;

BOOL IsKeyDown(int vk) { return ::GetKeyState(vk) < 0; }

}  // namespace

// ---- Alt and Alt+key

BOOL CKTRibbonBar::HandleFrameMnemonic(UINT nKey) {
  if (IsKeyDown(VK_CONTROL)) return FALSE;
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || !m_hWnd) return FALSE;
  CKTSelfReference hold(this);

  if (nKey == VK_MENU) {
    if (GetTabCount() == 0) return FALSE;
    CKTCommandBars::ClosePopups(pCommandBars);
    pCommandBars->ShowKeyboardCues(TRUE);
    pCommandBars->SetKeyboardTipsLevel(1);
    if (m_bMinimized) {
      SetTrackingMode(TRUE, TRUE, TRUE);
    } else {
      SetTrackingMode(TRUE, FALSE, TRUE);
      SetSelected(m_bTabsVisible ? m_pControlTab->GetIndex() : 0, ktSelectedKeyForward);
    }
    m_pControlTab->SetFocused(TRUE);
    return TRUE;
  }

  if (nKey >= '1' && nKey <= '9') {
    int n = static_cast<int>(nKey - '1');
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i) {
      CKTControl* pControl = m_pQuickAccessControls->GetAt(i);
      if (!pControl->IsVisible()) continue;
      if (n-- > 0) continue;
      if (!pControl->GetEnabled()) break;
      CKTSelfReference holdControl(pControl);
      CKTCommandBars::ClosePopups(pCommandBars);
      pCommandBars->ShowKeyboardCues(TRUE);
      pCommandBars->SetKeyboardTipsLevel(2);
      SetTrackingMode(TRUE, FALSE, TRUE);
      SetSelected(pControl->GetIndex(), ktSelectedKeyForward);
      pControl->OnUnderlineActivate();
      return TRUE;
    }
  }

  for (int i = 0; i < GetTabCount(); ++i) {
    CKTRibbonTab* pTab = GetTab(i);
    if (!pTab->IsVisible() || !pTab->IsEnabled()) continue;
    const CString strCaption = pTab->GetCaption();
    const int nAmpersand = GetMnemonicIndex(strCaption);
    if (nAmpersand < 0 || nAmpersand + 1 >= strCaption.GetLength()) continue;
    if (!MatchMnemonicKey(strCaption[nAmpersand + 1], nKey)) continue;
    CKTSelfReference holdTab(pTab);
    if (!m_nTrackingMode) CKTCommandBars::ClosePopups(pCommandBars);
    pCommandBars->ShowKeyboardCues(TRUE);
    pCommandBars->SetKeyboardTipsLevel(1);
    m_pControlTab->SetSelectedItem(pTab);
    if (!m_hWnd || pTab->GetTabManager() != m_pControlTab) return TRUE;
    SetTrackingMode(TRUE, FALSE, TRUE);
    SetSelected(m_pControlTab->GetIndex(), ktSelectedKeyForward);
    m_pControlTab->SetFocused(TRUE);
    if (!m_bMinimized)
      pCommandBars->ShowKeyboardTips(this, 2);
    else
      m_pControlTab->ShowSelectedTabPopup(TRUE);
    return TRUE;
  }
  return FALSE;
}

// ---- Keys while tracking

BOOL CKTRibbonBar::HandleNavigationKey(int nKey) {
  CKTSelfReference hold(this);
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (nKey != ktNavEscape && pCommandBars) pCommandBars->HideKeyboardTips();
  if (NavigateControls(nKey)) return TRUE;
  return CKTMenuBar::HandleNavigationKey(nKey);
}

int CKTRibbonBar::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
  if (!hWnd && m_nTrackingMode) {
    CKTCommandBars* pCommandBars = GetCommandBars();
    switch (nMessage) {
      case WM_CONTEXTMENU:
        if (lParam == -1) {
          CKTSelfReference hold(this);
          if (CKTControl* pControl = GetControl(m_nSelected)) ShowContextMenu(pControl->GetRect().TopLeft(), pControl);
        }
        return 1;
      case WM_MOUSEWHEEL:
        if (CKTCommandBars::GetMouseManager(pCommandBars)->GetLockCount() <= 0 &&
            (!pCommandBars || pCommandBars->GetKeyboardTipCount() == 0)) {
          SwitchTab(static_cast<short>(HIWORD(wParam)) < 1);
          return 1;
        }
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (wParam == VK_F10) {
          CKTSelfReference hold(this);
          SetTrackingMode(0, TRUE, FALSE);
          return 1;
        }
        break;
      default:
        break;
    }
  }
  return CKTMenuBar::OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
}

BOOL CKTRibbonBar::SetTrackingMode(int bMode, BOOL bSelection, BOOL bKeyboard) {
  CKTSelfReference hold(this);
  if (m_hWnd && m_pControlTab->GetHighlightedItem()) m_pControlTab->PerformMouseMove(m_hWnd, CPoint(-32000, -32000));
  if (m_nTrackingMode || bMode) HighlightGroup(nullptr);
  const BOOL bChanged = CKTMenuBar::SetTrackingMode(bMode, bSelection, bKeyboard);
  if (!bMode && m_pSystemButton) {
    CKTCommandBar* pPopup = m_pSystemButton->GetCommandBar();
    if (pPopup && pPopup->GetTrackingMode()) pPopup->SetTrackingMode(0, TRUE, FALSE);
  }
  return bChanged;
}

void CKTRibbonBar::EnsureVisible(CKTControl* pControl) {
  if (!pControl) return;
  CKTRibbonGroup* pGroup = pControl->GetRibbonGroup();
  CKTRibbonTab* pTab = pGroup ? pGroup->GetParentTab() : nullptr;
  if (pTab && pTab != GetSelectedTab() && pTab->GetTabManager() == m_pControlTab) {
    CKTSelfReference hold(this);
    m_pControlTab->SetSelectedItem(pTab);
  }
  const BOOL bScrolling = (m_pScrollLeft && m_pScrollLeft->IsVisible()) || (m_pScrollRight && m_pScrollRight->IsVisible());
  if (bScrolling && pGroup) {
    const CRect rc = pControl->GetRect();
    EnsureVisibleRect(rc.left, rc.top, rc.right, rc.bottom);
  }
}

int CKTRibbonBar::IsControlEnabled(const CKTControl* pControl) const {
  if (!IsBackstageVisible() || !pControl) return -1;
  if (pControl == m_pQuickAccessPopup || pControl == m_pQuickAccessMorePopup) return 0;
  if (pControl->GetRibbonGroup() && pControl->GetRibbonGroup()->IsReduced()) return 0;
  if (pControl == m_pSystemButton || pControl->IsKindOf(RUNTIME_CLASS(CKTRibbonBarControlCaptionButton)) ||
      (pControl->GetFlags() & kFlagBackstage))
    return -1;
  return 0;
}

// ---- Keyboard tips

void CKTRibbonBar::CreateKeyboardTips() {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || IsBackstageVisible() || !m_hWnd) return;
  if (pCommandBars->GetKeyboardTipsLevel() != 1) {
    CreateGroupKeyboardTips(GetSelectedTab());
    return;
  }

  // 1: the quick-access controls.
  int n = 0;
  for (int i = 0; i < m_pQuickAccessControls->GetCount() && n < kQuickAccessTips; ++i) {
    CKTControl* pControl = m_pQuickAccessControls->GetAt(i);
    if (!pControl->IsVisible()) continue;
    ++n;
    CString strText;
    if (n <= kSingleDigitTips)
      strText.Format("%i", n);
    else
      strText.Format("0%i", n - kSingleDigitTips);
    const CRect rc = pControl->GetRect();
    auto* pTip = new CKTCommandBarKeyboardTip(pCommandBars, pControl, strText,
                                              CPoint(rc.CenterPoint().x, rc.bottom - kQuickAccessTipRise),
                                              KT_TIP_CENTRED_HORIZONTALLY, pControl->GetEnabled());
    pTip->m_strTip = strText;
    pCommandBars->AddKeyboardTip(pTip);
  }

  // 2: the tabs, anchored on the screen.
  if (m_bTabsVisible) {
    for (int i = 0; i < GetTabCount(); ++i) {
      CKTRibbonTab* pTab = GetTab(i);
      if (!pTab->IsVisible() || !pTab->IsEnabled() || pTab->GetCaption().IsEmpty()) continue;
      const CRect rc = pTab->GetRect();
      CPoint pt(rc.CenterPoint().x, rc.bottom - kTabTipRise);
      ClientToScreen(&pt);
      auto* pTip = new CKTCommandBarKeyboardTip(pCommandBars, pTab, pTab->GetCaption(), pt,
                                                KT_TIP_CENTRED_HORIZONTALLY, TRUE);
      pTip->m_strTip = pTab->GetKeyboardTip();
      pCommandBars->AddKeyboardTip(pTip);
    }
  }

  // 3: the system button.
  if (m_pSystemButton && m_pSystemButton->IsVisible()) {
    pCommandBars->AddKeyboardTip(new CKTCommandBarKeyboardTip(
        pCommandBars, m_pSystemButton, m_pSystemButton->GetCaption(),
        m_pSystemButton->GetRect().CenterPoint(), KT_TIP_CENTRED_HORIZONTALLY | KT_TIP_CENTRED_VERTICALLY,
        m_pSystemButton->GetEnabled()));
  }

  // 4: without tabs, the bar's own captioned controls.
  if (GetTabCount() > 0) return;
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTControl* pControl = m_pControls->GetAt(i);
    if (!pControl->IsVisible() || pControl->GetRibbonGroup() || IsQuickAccessControl(pControl) ||
        pControl == m_pSystemButton || pControl->GetType() == ktControlGallery ||
        (pControl->GetFlags() & kFlagNoKeyboard) || pControl->GetCaption().IsEmpty())
      continue;
    const CRect rc = pControl->GetRect();
    auto* pTip = new CKTCommandBarKeyboardTip(pCommandBars, pControl, pControl->GetCaption(),
                                              CPoint(rc.left + kControlTipIndent, rc.bottom - kControlTipRise), 0,
                                              pControl->GetEnabled());
    pTip->m_strTip = pControl->GetKeyboardTip();
    pCommandBars->AddKeyboardTip(pTip);
  }
}

void CKTRibbonBar::OnKeyboardTip(CKTCommandBarKeyboardTip* pTip) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pTip || !pTip->m_pOwner || !pCommandBars) return;
  CKTSelfReference hold(this);
  CCmdTarget* pOwner = pTip->m_pOwner;
  const BOOL bTipVisible = pTip->m_bVisible;

  if (CKTRibbonTab* pTab = DYNAMIC_DOWNCAST(CKTRibbonTab, pOwner)) {
    if (pTab->GetTabManager() != m_pControlTab) return;
    CKTSelfReference holdTab(pTab);
    m_pControlTab->SetSelectedItem(pTab);
    if (!m_hWnd) return;
    SetTrackingMode(TRUE, FALSE, TRUE);
    SetSelected(m_pControlTab->GetIndex(), ktSelectedKeyForward);
    m_pControlTab->SetFocused(TRUE);
    if (m_bMinimized)
      m_pControlTab->ShowSelectedTabPopup(TRUE);
    else
      pCommandBars->ShowKeyboardTips(this, 2);
    return;
  }

  CKTControl* pControl = DYNAMIC_DOWNCAST(CKTControl, pOwner);
  if (!pControl) {
    CKTMenuBar::OnKeyboardTip(pTip);
    return;
  }
  CKTSelfReference holdControl(pControl);
  CKTRibbonGroup* pGroup = pControl->GetRibbonGroup();
  if (!bTipVisible && pGroup && pControl->GetHideFlags() == KT_HIDE_WRAP) {
    // A control of a collapsed group: its group's popup opens, and the same
    // control of the popup's copy acts.
    const int nInGroup = pGroup->IndexOf(pControl);
    CKTControlPopup* pButton = pGroup->GetControlGroupPopup();
    CKTSelfReference holdGroup(pGroup);
    CKTSelfReference holdButton(static_cast<CKTControl*>(pButton));
    CKTCommandBar* pParent = pButton->GetParent();
    if (!pParent) return;
    pParent->EnsureVisible(pButton);
    pButton->OnUnderlineActivate();
    CKTCommandBar* pPopup = pButton->GetCommandBar();
    if (pPopup && pPopup->GetTrackingMode() && nInGroup >= 0 && nInGroup < pPopup->GetControlCount()) {
      CKTSelfReference holdPopup(pPopup);
      pCommandBars->ShowKeyboardTips(pPopup, 1);
      if (CKTControl* pCopy = pPopup->GetControl(nInGroup)) pCopy->OnUnderlineActivate();
    }
    return;
  }
  if (pControl->IsVisible()) pControl->OnUnderlineActivate();
}
