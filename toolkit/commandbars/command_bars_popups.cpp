// Popup menus shown by the manager: TrackPopupMenu in its forms with the
// modal loop that runs while the popup is open, the toolbars context menu,
// the expand button's lists, and what a bar entering or leaving tracking
// tells the manager.
//
// The loop ends when the popup leaves tracking, when a button is pressed
// outside every tracked bar (the press stays queued for its window), or on
// WM_QUIT, which it posts again with its exit code so that the
// application's own loop still ends.
#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars_internal.h"
#include "toolkit/commandbars/control_lists.h"
#include "toolkit/commandbars/command_bars_context_menus.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/resource_manager.h"

namespace {

// A site laid out right to left or right aligned opens popups to the left.
constexpr DWORD kRightAlignExStyle = WS_EX_LAYOUTRTL | WS_EX_RIGHT;
// Control flags of the lists' entries: the update pass leaves them alone.
constexpr DWORD kListEntryFlags = KT_CONTROLFLAG_MANUAL_UPDATE;

// The toolbar's own expand and close buttons: a copy of the expand button
// in its own popup would share, and so keep alive, the popup it sits in.
BOOL IsToolBarOwnButton(const CKTControl* pControl) {
  return pControl->GetID() == KT_ID_TOOLBAR_EXPAND || pControl->GetID() == KT_ID_TOOLBAR_CLOSE;
}

}  // namespace

// ---- The modal loop

void CKTCommandBars::RunPopupLoop(CKTCommandBar* pPopup) {
  if (!pPopup) return;
  CKTSelfReference hold(pPopup);
  CKTMouseManager* pMouseManager = GetMouseManager(pPopup->GetCommandBars());
  while (pPopup->GetTrackingMode()) {
    MSG msg;
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      ::WaitMessage();
      continue;
    }
    if (pMouseManager->IsClickOutsideTrackedBars(pPopup, msg.message)) {
      pPopup->SetTrackingMode(0, TRUE, FALSE);
      break;
    }
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      // The application's loop ends too: the quit goes back to the queue.
      pPopup->SetTrackingMode(0, TRUE, FALSE);
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!pPopup->GetTrackingMode()) {
      ::PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      break;
    }
    if (msg.message == WM_KICKIDLE) continue;
    CWinThread* pThread = AfxGetThread();
    if (pThread && pThread->PreTranslateMessage(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

// ---- TrackPopupMenu

int CKTCommandBars::TrackPopupMenu(CKTPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pSite, LPCRECT rcExclude,
                                   CWnd* pNotifyWnd) {
  if (!pPopup) return 0;
  CKTSelfReference hold(pPopup);
  CKTCommandBars* pCommandBars = pPopup->GetCommandBars();
  const MSG* pCurrent = CWnd::GetCurrentMessage();
  if (pCurrent && pCurrent->message == WM_CONTEXTMENU && pCurrent->lParam == -1 && pCommandBars)
    pCommandBars->ShowKeyboardCues(TRUE);
  if (!pSite) pSite = pPopup->GetSite();
  pPopup->SetSite(pSite);
  pPopup->SetOwnerSite(pNotifyWnd);
  if (pSite && pSite->GetSafeHwnd() && (pSite->GetExStyle() & kRightAlignExStyle)) nFlags |= TPM_RIGHTALIGN;
  int nResult = 1;
  if (nFlags & TPM_RETURNCMD) {
    nResult = 0;
    pPopup->SetReturnCmd(&nResult);
  }
  pPopup->SetRightButtonSelect((nFlags & TPM_RIGHTBUTTON) != 0);
  pPopup->SetNoNotify((nFlags & TPM_NONOTIFY) != 0);
  pPopup->SetRecursePopup((nFlags & TPM_RECURSE) != 0);
  DWORD dwDirection = (nFlags & TPM_RIGHTALIGN) ? KT_POPUP_LEFT : 0;
  dwDirection |= (nFlags & TPM_BOTTOMALIGN) ? KT_POPUP_BOTTOM : KT_POPUP_BELOW;
  pPopup->SetPopupFlags(dwDirection);
  CKTMouseManager* pMouseManager = GetMouseManager(pCommandBars);
  const BOOL bRecurse = (nFlags & TPM_RECURSE) != 0;
  if (!bRecurse) {
    pMouseManager->SendTrackLost();
    ::ReleaseCapture();
  } else {
    pMouseManager->CloseUnlockedTracked();
    pMouseManager->LockTracked(TRUE);
  }
  // Opened by a button still held: its release does not choose an item.
  if (::GetKeyState(VK_LBUTTON) < 0 || ::GetKeyState(VK_RBUTTON) < 0) pMouseManager->IgnoreNextButtonUp(TRUE);
  BOOL bShown = pPopup->Popup(x, y, rcExclude);
  if (bShown) RunPopupLoop(pPopup);
  if (bRecurse) pMouseManager->LockTracked(FALSE);
  pPopup->SetReturnCmd(nullptr);
  if (!bShown) return 0;
  return nResult;
}

int CKTCommandBars::TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pSite, LPCRECT rcExclude,
                                   CWnd* pNotifyWnd, CKTCommandBars* pCommandBars) {
  CKTCommandBar* pBar = CreatePopupBar(pCommandBars);
  CKTPopupBar* pPopup = pBar ? DYNAMIC_DOWNCAST(CKTPopupBar, pBar) : nullptr;
  if (!pPopup) {
    if (pBar) pBar->InternalRelease();
    return 0;
  }
  if (!pPopup->LoadMenu(pMenu, TRUE)) {
    pPopup->InternalRelease();
    return 0;
  }
  const int nResult = TrackPopupMenu(pPopup, nFlags, x, y, pSite, rcExclude, pNotifyWnd);
  pPopup->InternalRelease();
  return nResult;
}

int CKTCommandBars::TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pNotifyWnd, LPCRECT rcExclude) {
  return TrackPopupMenu(pMenu, nFlags, x, y, m_pFrame, rcExclude, pNotifyWnd, this);
}

int CKTCommandBars::TrackPopupMenu(UINT nContextMenuId, UINT nFlags, int x, int y, LPCRECT rcExclude) {
  CKTPopupBar* pPopup = DYNAMIC_DOWNCAST(CKTPopupBar, m_pContextMenus->FindCommandBar(nContextMenuId));
  if (!pPopup) return 0;
  return TrackPopupMenu(pPopup, nFlags, x, y, m_pFrame, rcExclude, nullptr);
}

// ---- The toolbars context menu

CKTPopupBar* CKTCommandBars::GetToolbarsPopup() {
  CKTCommandBar* pBar = CreatePopupBar(this);
  CKTPopupBar* pPopup = pBar ? DYNAMIC_DOWNCAST(CKTPopupBar, pBar) : nullptr;
  if (!pPopup) {
    if (pBar) pBar->InternalRelease();
    return nullptr;
  }
  FillToolbarsList(pPopup, 0, KT_ID_TOOLBARS_LIST, TRUE, FALSE);
  return pPopup;
}

void CKTCommandBars::ContextMenu(CKTToolBar* pToolBar, CPoint point) {
  if (m_bCustomizeMode) return;
  CKTSelfReference hold(this);
  CKTPopupBar* pPopup = GetToolbarsPopup();
  if (!pPopup) return;
  if (m_pFrame && m_pFrame->GetSafeHwnd())
    m_pFrame->SendMessage(WM_KT_TOOLBARSCONTEXTMENU, reinterpret_cast<WPARAM>(pToolBar),
                          reinterpret_cast<LPARAM>(pPopup));
  if (pPopup->GetControlCount() > 0) {
    pPopup->SetPopupFlags(IsLayoutRTL() ? KT_POPUP_LEFT : 0);
    ClosePopups();
    if (pPopup->Popup(point.x, point.y, nullptr)) RunPopupLoop(pPopup);
  }
  pPopup->InternalRelease();
}

// ---- The expand button's lists

void CKTCommandBars::GetHiddenControls(CKTToolBar* pViewToolBar, CKTPopupBar* pExpandBar) {
  if (!pViewToolBar || !pExpandBar) return;
  CArray<CKTToolBar*, CKTToolBar*> row;
  CKTDockBar* pDock = pViewToolBar->GetDockBar();
  if (pDock) {
    pDock->GetVisibleRow(pDock->FindBar(pViewToolBar, -1), row);
  } else {
    row.Add(pViewToolBar);
  }
  for (INT_PTR n = 0; n < row.GetSize(); ++n) {
    CKTToolBar* pBar = row[n];
    for (int i = 0; i < pBar->GetControlCount(); ++i) {
      CKTControl* pControl = pBar->GetControl(i);
      if (pControl->GetHideFlags() != KT_HIDE_WRAP || IsToolBarOwnButton(pControl)) continue;
      CKTControl* pCopy = pExpandBar->GetControls()->AddCopy(pControl);
      if (!pCopy) continue;
      pCopy->SetHideFlags(0);
      pCopy->SetBeginGroup(FALSE);
    }
  }
}

void CKTCommandBars::GetAddOrRemovePopup(CKTToolBar* pToolBar, CKTPopupBar* pExpandBar) {
  if (!pToolBar || !pExpandBar) return;
  CArray<CKTToolBar*, CKTToolBar*> row;
  CKTDockBar* pDock = pToolBar->GetDockBar();
  if (pToolBar->GetPosition() == ktBarFloating || !pDock)
    row.Add(pToolBar);
  else
    pDock->GetVisibleRow(pDock->FindBar(pToolBar, -1), row);
  for (INT_PTR n = 0; n < row.GetSize(); ++n) {
    CKTToolBar* pBar = row[n];
    CKTControl* pEntry = pExpandBar->GetControls()->AddByType(ktControlPopup, 0);
    if (!pEntry) continue;
    pEntry->SetFlags(pEntry->GetFlags() | kListEntryFlags);
    pEntry->SetCaption(DoubleAmpersands(pBar->GetTitle()));
    const BOOL bEnabled = m_bCustomizeAvail && pBar->IsBuiltIn() && pBar->IsCustomizable();
    pEntry->SetEnabled(bEnabled);
    if (!bEnabled) continue;
    CKTPopupBar* pList = DYNAMIC_DOWNCAST(CKTPopupBar, pEntry->GetCommandBar());
    if (!pList) {
      CKTCommandBar* pNew = CreatePopupBar(this);
      static_cast<CKTControlPopup*>(pEntry)->SetCommandBar(pNew);
      if (pNew) pNew->InternalRelease();
      pList = DYNAMIC_DOWNCAST(CKTPopupBar, pNew);
    }
    if (pList) pBar->FillAddOrRemoveList(pList);
  }
  if (m_bCustomizeAvail) {
    CKTControl* pCustomize = pExpandBar->GetControls()->AddByType(ktControlButton, KT_ID_CUSTOMIZE);
    if (pCustomize) pCustomize->SetBeginGroup(TRUE);
  }
}

// ---- Tracking changes

void CKTCommandBars::OnTrackingModeChanged(CKTCommandBar*, int bMode) {
  const BOOL bTracked = GetMouseManager()->GetTrackedBars().GetSize() > 0;
  if (!bMode && m_bKeyboardCuesAuto && !bTracked) ShowKeyboardCues(FALSE);
  if (m_nKeyboardTipsLevel > 0 && m_pOptions->bShowKeyboardTips) {
    HideKeyboardTips();
    // The bar still tracked shows its tips again when it was entered by
    // keyboard.
    CKTCommandBar* pTop = dynamic_cast<CKTCommandBar*>(GetMouseManager()->GetTopTracked());
    if (bTracked && pTop && pTop->IsTrackingByKeyboard() && pTop->GetSafeHwnd())
      pTop->PostMessage(WM_TIMER, KT_TIMER_KEYBOARDTIPS, 0);
  }
  if (!bMode && !bTracked) {
    m_nKeyboardTipsLevel = 0;
    GetMouseManager()->SetForceExpanded(FALSE);
  }
  if (m_pToolTipContext) m_pToolTipContext->CancelToolTips();
}
