// The manager's look at queued messages after the site's own
// pre-translation, and the mnemonic underlines (keyboard cues).
//
// PreTranslateFrameMessage, in this order:
//   1. Alt alone and Alt+key (cues, menu-bar tracking, mnemonics);
//   2. a key released while the cues are automatic and shown, and no bar is
//      tracked, hides them;
//   3. the context-menu key and WM_SYSKEYUP while a bar is tracked go to the
//      keyboard hook's listeners;
//   4. the mouse wheel (the hook's listeners, or the ribbon's tabs);
//   5. key messages become shortcuts through the shortcut manager.
//
// Mnemonics (ProcessMnemonic): the target bar is the tracked one, else the
// visible menu bar, else (KeyboardCuesUse bit 0) the first visible bar; the
// control whose mnemonic the key is, searched from after the selection,
// executes or opens its popup when it is the only explicit match.
#include "toolkit/commandbars/command_bars_internal.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/foundation/keyboard_manager.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/ribbon/ribbon_bar.h"

namespace {

// The key messages the shortcut manager is offered.
constexpr UINT kLastShortcutMessage = 0x108;
// The Alt bit of a key message's lParam.
constexpr LPARAM kAltDownBit = 1 << 29;
// KeyboardCuesUse: 2 no mnemonics; bit 0 every bar answers them; bit 2
// only explicit ampersands.
constexpr int kCuesUseNoMnemonics = 2;
constexpr int kCuesUseAllBars = 0x1;
constexpr int kCuesUseExplicitOnly = 0x4;

}  // namespace

BOOL CKTCommandBars::PreTranslateFrameMessage(MSG* pMsg) {
  if (!pMsg) return FALSE;
  CKTSelfReference hold(this);
  CKTMouseManager* pMouseManager = GetMouseManager();
  const BOOL bTracked = pMouseManager->GetTrackedBars().GetSize() > 0;
  if (pMsg->message == WM_SYSKEYDOWN && (pMsg->lParam & kAltDownBit) && pMouseManager->GetLockCount() <= 0 &&
      !bTracked && IsSiteInFront()) {
    if (pMsg->wParam == VK_MENU) {
      ShowKeyboardCues(TRUE);
      return FALSE;
    }
    if (pMsg->wParam != 0 && !(m_bIgnoreShiftMenuKey && ::GetKeyState(VK_SHIFT) < 0) &&
        ProcessMnemonic(static_cast<UINT>(pMsg->wParam)))
      return TRUE;
  }
  if ((pMsg->message == WM_CONTEXTMENU || pMsg->message == WM_SYSKEYUP) && bTracked) {
    GetKeyboardManager()->ProcessKeyboardHooks(pMsg->message, pMsg->wParam, pMsg->lParam);
    return TRUE;
  }
  if (pMsg->message == WM_MOUSEWHEEL && GetKeyboardManager()->IsKeyboardHooked())
    return GetKeyboardManager()->ProcessKeyboardHooks(pMsg->message, pMsg->wParam, pMsg->lParam);
  if (pMsg->message == WM_MOUSEWHEEL) {
    // A ribbon menu bar switches tabs with the wheel over it.
    CKTRibbonBar* pRibbonBar = KTGetRibbonBar(GetMenuBar());
    if (pRibbonBar && pRibbonBar->GetType() == ktBarTypeRibbon &&
        pRibbonBar->ProcessMouseWheel(static_cast<short>(HIWORD(pMsg->wParam)) <= 0))
      return TRUE;
  }
  if (pMsg->message == WM_MOUSEWHEEL && RouteMouseWheel(pMsg)) return TRUE;
  if ((pMsg->message == WM_SYSKEYUP || pMsg->message == WM_KEYUP) && m_bKeyboardCuesAuto && m_bKeyboardCuesVisible &&
      GetMouseManager()->GetTrackedBars().GetSize() == 0)
    ShowKeyboardCues(FALSE);
  if (pMsg->message >= WM_KEYDOWN && pMsg->message <= kLastShortcutMessage && TranslateShortcut(pMsg)) return TRUE;
  return FALSE;
}

BOOL CKTCommandBars::RouteMouseWheel(const MSG* pMsg) {
  // Not tracking: the wheel goes to one of these bars under the cursor.
  const CPoint pt(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
  CKTCommandBar* pBar = DYNAMIC_DOWNCAST(CKTCommandBar, CWnd::FromHandlePermanent(::WindowFromPoint(pt)));
  if (!pBar || pBar->GetCommandBars() != this) return FALSE;
  return pBar->RouteMouseWheel(LOWORD(pMsg->wParam), static_cast<short>(HIWORD(pMsg->wParam)), pt);
}

BOOL CKTCommandBars::TranslateShortcut(MSG* pMsg) {
  return m_pShortcutManager && m_pShortcutManager->TranslateAccelerator(pMsg);
}

void CKTCommandBars::ShowKeyboardCues(BOOL bShow) {
  if (m_bCustomizeMode) bShow = TRUE;
  // With cues not automatic the underlines always show.
  if (!m_bKeyboardCuesAuto || !bShow == !m_bKeyboardCuesVisible) return;
  m_bKeyboardCuesVisible = bShow;
  for (int i = 0; i < GetCount(); ++i) {
    CKTToolBar* pBar = GetAt(i);
    if (pBar->GetSafeHwnd() && pBar->IsVisible()) pBar->Redraw(nullptr, TRUE);
  }
}

BOOL CKTCommandBars::IsSiteInFront() const {
  if (!m_pFrame || !m_pFrame->GetSafeHwnd()) return FALSE;
  HWND hWndTop = ::GetAncestor(m_pFrame->GetSafeHwnd(), GA_ROOT);
  for (HWND hWndOwner = ::GetWindow(hWndTop, GW_OWNER); hWndOwner; hWndOwner = ::GetWindow(hWndOwner, GW_OWNER))
    hWndTop = hWndOwner;
  HWND hWndForeground = ::GetForegroundWindow();
  return hWndForeground && ::GetLastActivePopup(hWndTop) == hWndForeground;
}

// ---- Mnemonics

BOOL CKTCommandBars::ProcessMnemonic(UINT nChar) {
  const int nUse = m_pOptions->KeyboardCuesUse;
  if (nUse == kCuesUseNoMnemonics) return FALSE;
  if (nChar >= VK_NUMPAD0 && nChar <= VK_NUMPAD9 && !m_pOptions->bNumPadMnemonics) return FALSE;
  if (::MapVirtualKeyA(nChar, MAPVK_VK_TO_CHAR) == 0) return FALSE;
  CKTCommandBar* pBar = nullptr;
  for (int i = 0; i < GetCount() && !pBar; ++i)
    if (GetAt(i)->GetTrackingMode()) pBar = GetAt(i);
  if (!pBar) {
    CKTMenuBar* pMenuBar = GetMenuBar();
    if (pMenuBar && pMenuBar->GetSafeHwnd() && pMenuBar->IsWindowVisible()) pBar = pMenuBar;
  }
  if (!pBar && (nUse & kCuesUseAllBars)) {
    for (int i = 0; i < GetCount() && !pBar; ++i)
      if (GetAt(i)->GetSafeHwnd() && GetAt(i)->IsWindowVisible()) pBar = GetAt(i);
  }
  if (!pBar || !pBar->GetSafeHwnd() || !pBar->IsWindowVisible()) return FALSE;
  CKTSelfReference hold(this);
  CKTSelfReference holdBar(pBar);
  if (pBar->PreviewMnemonicKey(nChar)) return TRUE;
  BOOL bAmbiguous = FALSE;
  CKTControl* pControl = FindMnemonicControl(pBar, nChar, &bAmbiguous);
  if (!pControl) return FALSE;
  CKTSelfReference holdControl(pControl);
  CKTCommandBar* pControlBar = pControl->GetParent();
  if (!pControlBar) return FALSE;
  if (!pControlBar->GetTrackingMode()) ClosePopups();
  ShowKeyboardCues(TRUE);
  m_nKeyboardTipsLevel = 1;
  pControlBar->SetTrackingMode(TRUE, FALSE, TRUE);
  pControlBar->SetSelected(pControl->GetIndex(), ktSelectedHot);
  if (!bAmbiguous) pControl->OnUnderlineActivate();
  return TRUE;
}

CKTControl* CKTCommandBars::GetNextMnemonicControl(CKTCommandBar*& pBar, int nIndex) {
  const int nNext = pBar->GetControls()->GetNext(nIndex, +1, TRUE, FALSE, TRUE);
  const BOOL bWrapped = nNext == -1 || nNext <= nIndex;
  if (!(m_pOptions->KeyboardCuesUse & kCuesUseAllBars) || !bWrapped || IndexOf(pBar) < 0)
    return pBar->GetControl(nNext);
  const int nStart = IndexOf(pBar);
  int nBar = nStart;
  for (;;) {
    nBar = GetNextVisibleBar(nBar, +1);
    if (nBar == -1 || nBar == nStart) return nullptr;
    CKTCommandBar* pNextBar = GetAt(nBar);
    const int nFirst = pNextBar->GetControls()->GetNext(-1, +1, TRUE, FALSE, TRUE);
    if (nFirst != -1) {
      pBar = pNextBar;
      return pBar->GetControl(nFirst);
    }
  }
}

CKTControl* CKTCommandBars::FindMnemonicControl(CKTCommandBar* pBar, UINT nChar, BOOL* pAmbiguous) {
  *pAmbiguous = FALSE;
  CKTCommandBar* pWalkBar = pBar;
  CKTControl* pFirstMet = nullptr;
  CKTControl* pExplicit = nullptr;
  CKTControl* pImplicit = nullptr;
  BOOL bImplicitAmbiguous = FALSE;
  const BOOL bExplicitOnly = (m_pOptions->KeyboardCuesUse & kCuesUseExplicitOnly) != 0;
  int nIndex = pBar->GetSelectedIndex();
  for (int nSteps = 0; nSteps < 4096; ++nSteps) {
    CKTControl* pControl = GetNextMnemonicControl(pWalkBar, nIndex);
    if (!pControl || pControl == pFirstMet) break;
    if (!pFirstMet) pFirstMet = pControl;
    nIndex = pControl->GetIndex();
    const CString strCaption = pControl->GetCaption();
    if (!pControl->IsCaptionVisible() || strCaption.IsEmpty() || !pControl->GetEnabled()) continue;
    const int nAmpersand = GetMnemonicIndex(strCaption);
    const BOOL bExplicit = nAmpersand != -1 && nAmpersand + 1 < strCaption.GetLength();
    const TCHAR ch = bExplicit ? strCaption[nAmpersand + 1] : strCaption[0];
    if (!MatchMnemonicKey(ch, nChar)) continue;
    if (bExplicit) {
      if (pExplicit) {
        *pAmbiguous = TRUE;
        return pExplicit;
      }
      pExplicit = pControl;
    } else if (!bExplicitOnly &&
               (pWalkBar->GetType() == ktBarTypeMenuBar || pWalkBar->GetTrackingMode())) {
      if (!pImplicit)
        pImplicit = pControl;
      else
        bImplicitAmbiguous = TRUE;
    }
  }
  if (pExplicit) return pExplicit;
  *pAmbiguous = bImplicitAmbiguous;
  return pImplicit;
}
