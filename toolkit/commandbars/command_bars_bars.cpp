// The manager's bars: making the menu bar and toolbars, the bars array,
// docking and floating, visibility, finding controls, and the keyboard's
// way into a bar.
#include "toolkit/commandbars/command_bars_internal.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/tool_bar.h"

// ---- Making bars

CKTMenuBar* CKTCommandBars::GetMenuBar() const {
  CKTToolBar* pBar = GetToolBar(KT_MENUBAR_ID);
  return pBar ? DYNAMIC_DOWNCAST(CKTMenuBar, pBar) : nullptr;
}

// The bar joins m_arrBars last, so one that cannot be docked or loaded is not found by GetMenuBar
// and has to be undone by hand: out of its dock bar, dock pointer cleared, OnRemoved, reference
// released.
CKTMenuBar* CKTCommandBars::SetMenu(LPCTSTR lpszName, UINT nID) {
  CKTCommandBar* pBar = CreateCommandBar(m_pMenuBarClass);
  CKTMenuBar* pMenuBar = pBar ? DYNAMIC_DOWNCAST(CKTMenuBar, pBar) : nullptr;
  if (!pMenuBar) {
    if (pBar) pBar->InternalRelease();
    return nullptr;
  }
  CKTSelfReference hold(this);
  pMenuBar->SetCommandBars(this);
  pMenuBar->SetTitle(lpszName);
  pMenuBar->SetBarID(KT_MENUBAR_ID);
  if (!pMenuBar->SetPosition(ktBarTop) || !pMenuBar->LoadMenuBar(nID)) {
    if (CKTDockBar* pDock = pMenuBar->GetDockBar()) pDock->RemoveCommandBar(pMenuBar, -1);
    pMenuBar->SetDockBar(nullptr);
    pMenuBar->OnRemoved();
    pMenuBar->InternalRelease();
    RecalcFrameLayout(TRUE);
    return nullptr;
  }
  // With nID 0 no original controls are recorded and m_nIDMenu keeps its earlier value.
  if (nID != 0) {
    pMenuBar->GetControls()->CreateOriginalControls();
    m_nIDMenu = nID;
  }
  m_arrBars.Add(pMenuBar);
  return pMenuBar;
}

CKTToolBar* CKTCommandBars::Add(LPCTSTR lpszName, UINT nBarID, BOOL bTearOff) {
  CKTCommandBar* pBar = CreateCommandBar(m_pToolBarClass);
  CKTToolBar* pToolBar = pBar ? DYNAMIC_DOWNCAST(CKTToolBar, pBar) : nullptr;
  if (!pToolBar) {
    if (pBar) pBar->InternalRelease();
    return nullptr;
  }
  CKTSelfReference hold(this);
  pToolBar->SetCommandBars(this);
  // The site hears of the bar before the bar has its title, its id or a place in m_arrBars, so a
  // handler must take those from the request. The request is not read back: the toolbar made above
  // is used whatever the answer.
  if (m_pFrame && m_pFrame->GetSafeHwnd()) {
    KT_BAR_CREATE_REQUEST request;
    request.pCommandBar = pToolBar;
    request.bToolBar = TRUE;
    request.bTearOff = bTearOff;
    request.lpszCaption = lpszName;
    request.nId = static_cast<int>(nBarID);
    m_pFrame->SendMessage(WM_KT_CREATECOMMANDBAR, 0, reinterpret_cast<LPARAM>(&request));
  }
  pToolBar->SetTitle(lpszName);
  if (!pToolBar->SetPosition(bTearOff ? ktBarFloating : ktBarTop)) {
    if (CKTDockBar* pDock = pToolBar->GetDockBar()) pDock->RemoveCommandBar(pToolBar, -1);
    pToolBar->SetDockBar(nullptr);
    pToolBar->OnRemoved();
    pToolBar->InternalRelease();
    return nullptr;
  }
  m_arrBars.Add(pToolBar);
  pToolBar->SetBarID(nBarID);
  pToolBar->SetBuiltIn(FALSE);
  pToolBar->SetTearOff(bTearOff);
  if (!bTearOff) RecalcFrameLayout(FALSE);
  OnToolBarAdded(pToolBar);
  return pToolBar;
}

// Unlike Add, this sets neither id nor position, sends the site no creation message and does not
// recalculate the layout; those are left to the caller.
CKTToolBar* CKTCommandBars::AddToolBarOfClass(LPCTSTR lpszName, DWORD dwFlags, CRuntimeClass* pToolBarClass) {
  CKTCommandBar* pBar = CreateCommandBar(pToolBarClass ? pToolBarClass : m_pToolBarClass);
  CKTToolBar* pToolBar = pBar ? DYNAMIC_DOWNCAST(CKTToolBar, pBar) : nullptr;
  if (!pToolBar) {
    if (pBar) pBar->InternalRelease();
    return nullptr;
  }
  pToolBar->SetCommandBars(this);
  pToolBar->SetTitle(lpszName);
  pToolBar->SetFlags(dwFlags, ~dwFlags);
  m_arrBars.Add(pToolBar);
  return pToolBar;
}

// ---- The array

int CKTCommandBars::IndexOf(const CKTCommandBar* pBar) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrBars[i] == pBar) return i;
  return -1;
}

CKTToolBar* CKTCommandBars::GetToolBar(UINT nBarID) const {
  // Id 0 stands for no id, so bars lacking one are not matched. Where two bars share an id, the
  // one earlier in the array is answered.
  if (nBarID == 0) return nullptr;
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrBars[i]->GetBarID() == nBarID) return m_arrBars[i];
  return nullptr;
}

// From a real index the walk wraps once and ends at its start: with 3 bars, nIndex 2 and +1, i
// becomes 3, wraps to 0, then goes to 1, and if both are hidden 2 is answered, even if bar 2 is
// hidden too. From -1 it looks at each bar once without wrapping and answers -1 when none is
// visible.
int CKTCommandBars::GetNextVisibleBar(int nIndex, int nDirection) const {
  const int nCount = GetCount();
  if (nCount == 0 || (nDirection != 1 && nDirection != -1)) return -1;
  const int nStart = nIndex;
  int i = nIndex == -1 && nDirection == -1 ? nCount - 1 : nIndex + nDirection;
  int nWraps = 0;
  for (int nSteps = 0; nSteps <= 2 * nCount + 2; ++nSteps) {
    if (i >= nCount || i < 0) {
      ++nWraps;
      if (nWraps > 1 || nStart == -1) return -1;
      i = nDirection > 0 ? 0 : nCount - 1;
    }
    if (i == nStart) return nStart;
    CKTToolBar* pBar = m_arrBars[i];
    // The real window is asked here, so a bar under a hidden parent is passed over; FindControl
    // goes by the bar's own IsVisible.
    if (pBar->GetSafeHwnd() && pBar->IsWindowVisible()) return i;
    i += nDirection;
  }
  return -1;
}

void CKTCommandBars::ToggleVisible(int nIndex) {
  CKTToolBar* pBar = GetAt(nIndex);
  if (!pBar) return;
  pBar->SetVisible(!pBar->IsVisible());
  m_pOptions->bDirty = TRUE;
}

CKTControl* CKTCommandBars::FindControl(int nType, UINT nId, BOOL bVisible, BOOL bRecursive) const {
  // Runs from the last bar, so a control present on several bars is answered from the one with the
  // highest index.
  for (int i = GetCount() - 1; i >= 0; --i) {
    CKTToolBar* pBar = m_arrBars[i];
    if (bVisible && !pBar->IsVisible()) continue;
    if (CKTControl* pControl = pBar->GetControls()->FindControlEx(nType, static_cast<int>(nId), bVisible, bRecursive))
      return pControl;
  }
  return nullptr;
}

// ---- Docking

BOOL CKTCommandBars::DockCommandBar(CKTToolBar* pToolBar, LPCRECT lpRect, CKTDockBar* pDockBar) {
  if (!pToolBar || !pDockBar) return FALSE;
  if (!pToolBar->PrepareWindow(m_pFrame, FALSE)) return FALSE;
  pDockBar->DockCommandBar(pToolBar, lpRect);
  pToolBar->SetPositionField(pDockBar->GetPosition());
  return TRUE;
}

BOOL CKTCommandBars::DockCommandBar(CKTToolBar* pToolBar, int nPosition) {
  return DockCommandBar(pToolBar, nullptr, GetDockBar(nPosition));
}

BOOL CKTCommandBars::FloatCommandBar(CKTToolBar* pToolBar) {
  if (!pToolBar || !pToolBar->PrepareWindow(m_pFrame, TRUE)) return FALSE;
  // The row entry goes first, while the bar still knows its dock bar; with the pointer cleared
  // earlier, the dock bar would keep an entry for a floating bar.
  if (CKTDockBar* pDock = pToolBar->GetDockBar()) pDock->RemoveCommandBar(pToolBar, -1);
  pToolBar->SetDockBar(nullptr);
  pToolBar->SetPositionField(ktBarFloating);
  return TRUE;
}

// ---- The keyboard's way into a bar

BOOL CKTCommandBars::SetToolBarFocus(CKTToolBar* pToolBar, int nDirection) {
  if (!pToolBar) return FALSE;
  CKTSelfReference hold(this);
  if (nDirection != 0) {
    if (GetCount() < 2) return FALSE;
    const int nNext = GetNextVisibleBar(IndexOf(pToolBar), nDirection);
    // GetNextVisibleBar answers its start when no other bar is visible, which counts here as
    // nowhere to go.
    if (nNext == -1 || GetAt(nNext) == pToolBar) return FALSE;
    pToolBar = GetAt(nNext);
  }
  // Taken after pToolBar may have been switched to its neighbour, so the bar held while popups
  // close and tracking starts is the one receiving the keyboard.
  CKTSelfReference holdBar(pToolBar);
  ClosePopups();
  ShowKeyboardCues(TRUE);
  m_nKeyboardTipsLevel = 1;
  pToolBar->SetTrackingMode(TRUE, FALSE, TRUE);
  const int nFirst =
      pToolBar->GetControls()->GetNext(-1, +1, TRUE, pToolBar->GetType() == ktBarTypeMenuBar, TRUE);
  pToolBar->SetSelected(nFirst, ktSelectedKeyForward);
  return TRUE;
}
