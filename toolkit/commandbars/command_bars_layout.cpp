// The site's edges and layout: the four dock bars, the frame layout and its
// delay, redrawing everything after a theme or system change, the
// right-to-left switch, and print preview.
#include "toolkit/commandbars/command_bar_edit_ctrl.h"
#include "toolkit/commandbars/command_bars_internal.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/tabs/tab_client_wnd.h"

namespace {

// What RedrawCommandBars does to the site's frame after the bars.
constexpr UINT kFrameChangedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
// The image manager draws icons mirrored on right-to-left DCs.
constexpr int kMirrorOnRightToLeftDC = 2;

// Null for a site that is missing, has no window or is no frame window; IsFrameWnd is what makes
// the cast valid.
CFrameWnd* AsFrame(CWnd* pSite) {
  return pSite && pSite->GetSafeHwnd() && pSite->IsFrameWnd() ? static_cast<CFrameWnd*>(pSite) : nullptr;
}

}  // namespace

// ---- Dock bars

void CKTCommandBars::EnableDocking() {
  for (int i = 0; i < 4; ++i) {
    if (m_pDocks[i]) continue;  // made by an earlier call
    CObject* pObject = m_pDockBarClass ? m_pDockBarClass->CreateObject() : nullptr;
    // The class is chosen at run time, so the object's type is checked before the cast.
    CKTDockBar* pDock = pObject && pObject->IsKindOf(RUNTIME_CLASS(CKTDockBar)) ? static_cast<CKTDockBar*>(pObject)
                                                                                 : nullptr;
    if (!pDock) {
      delete pObject;
      AfxThrowResourceException();
    }
    pDock->SetCommandBars(this);
    if (!pDock->Create(m_pFrame, kKTDockBarWindowStyle | kKTDockBars[i].dwStyle, kKTDockBars[i].nID)) {
      delete pDock;
      AfxThrowResourceException();
    }
    // Stored only once its window exists. When a later dock bar fails, the earlier ones stay and
    // another call goes on from the first empty slot.
    m_pDocks[i] = pDock;
  }
}

CKTDockBar* CKTCommandBars::GetDockBar(int nPosition) const {
  return nPosition >= 0 && nPosition < 4 ? m_pDocks[nPosition] : nullptr;
}

// The point is in screen coordinates. With the tolerance of 20, a dock bar spanning x 100 to 500
// accepts 81 to 519, and one of zero height still catches points up to 19 pixels away. Where these
// zones overlap the preferred bar wins, then the order top, bottom, left, right.
CKTDockBar* CKTCommandBars::CanDock(CPoint pt, CKTDockBar* pDockBarPreferred) const {
  auto accepts = [pt](CKTDockBar* pDock) {
    if (!pDock || !pDock->GetSafeHwnd()) return false;
    CRect rc;
    pDock->GetWindowRect(&rc);
    return rc.left - kKTDockTolerance < pt.x && pt.x < rc.right + kKTDockTolerance &&
           rc.top - kKTDockTolerance < pt.y && pt.y < rc.bottom + kKTDockTolerance;
  };
  if (accepts(pDockBarPreferred)) return pDockBarPreferred;
  for (CKTDockBar* pDock : m_pDocks)
    if (accepts(pDock)) return pDock;
  return nullptr;
}

// ---- Frame layout

void CKTCommandBars::RecalcFrameLayout(BOOL bDelay) {
  // While the lock is set a request is dropped, not remembered, so whoever sets it must ask for a
  // layout after clearing it.
  if (m_bLockLayout || !m_pFrame || !m_pFrame->GetSafeHwnd()) return;
  CKTSelfReference hold(this);
  if (CFrameWnd* pFrame = AsFrame(m_pFrame)) {
    // The delayed form only sets a bit, so several requests before the next idle pass cost one
    // layout. A site that is no frame ignores bDelay and lays out at once.
    if (bDelay)
      pFrame->m_nIdleFlags |= CFrameWnd::idleLayout;
    else
      pFrame->RecalcLayout(FALSE);
    return;
  }
  // A dialog hosting bars lays itself out on WM_SIZE.
  CRect rc;
  m_pFrame->GetClientRect(&rc);
  m_pFrame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
}

void CKTCommandBars::FlushDelayedLayout() {
  CFrameWnd* pFrame = AsFrame(m_pFrame);
  if (!pFrame || !(pFrame->m_nIdleFlags & CFrameWnd::idleLayout)) return;
  pFrame->RecalcLayout(FALSE);
  // Cleared after the layout, so a request raised while it ran does not cause a second one.
  pFrame->m_nIdleFlags &= ~static_cast<UINT>(CFrameWnd::idleLayout);
}

void CKTCommandBars::RemoveAll() {
  CKTSelfReference hold(this);
  m_bLockLayout = TRUE;
  // A bar's removal may reach the array: take it first.
  CTypedPtrArray<CPtrArray, CKTToolBar*> arrBars;
  arrBars.Copy(m_arrBars);
  m_arrBars.RemoveAll();
  // No layout per bar: the single one below covers them all.
  for (INT_PTR i = 0; i < arrBars.GetSize(); ++i) DetachBar(arrBars[i], FALSE);
  m_bLockLayout = FALSE;
  RecalcFrameLayout(TRUE);
}

void CKTCommandBars::Remove(CKTToolBar* pToolBar) {
  if (!pToolBar || IndexOf(pToolBar) < 0) return;
  CKTSelfReference hold(this);
  // Off the array before the detaching, so the layout and notifications there no longer find the
  // bar in it.
  m_arrBars.RemoveAt(IndexOf(pToolBar));
  DetachBar(pToolBar, TRUE);
}

// Expects the bar to be off the array already, and gives up the array's reference. A bar without a
// dock bar causes no layout.
void CKTCommandBars::DetachBar(CKTToolBar* pToolBar, BOOL bLayout) {
  if (pToolBar->GetSafeHwnd()) pToolBar->ShowWindow(SW_HIDE);
  pToolBar->ForgetVisible();
  if (CKTDockBar* pDock = pToolBar->GetDockBar()) {
    pDock->RemoveCommandBar(pToolBar, -1);
    pToolBar->SetDockBar(nullptr);
    if (bLayout) RecalcFrameLayout(FALSE);
  }
  OnToolBarRemoved(pToolBar);
  pToolBar->OnRemoved();
  // Must stay last: this may be the final reference, after which the bar cannot be touched.
  pToolBar->InternalRelease();
}

// ---- Redrawing

void CKTCommandBars::RedrawCommandBars() {
  CKTSelfReference hold(this);
  m_bLockLayout = TRUE;
  for (int i = 0; i < GetCount(); ++i) RedrawBarControls(GetAt(i));
  HWND hWndSite = m_pFrame ? m_pFrame->GetSafeHwnd() : nullptr;
  // A tab workspace on the site's MDI client takes the new theme.
  if (CKTTabClientWnd* pTabClient = CKTTabClientWnd::FindTabClient(m_pFrame)) pTabClient->RefreshWorkspaces();
  if (hWndSite) {
    for (HWND hWnd = ::GetWindow(hWndSite, GW_CHILD); hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
      if (CWnd::FromHandlePermanent(hWnd)) ::InvalidateRect(hWnd, nullptr, FALSE);
  }
  // The lock has to go first, or RecalcFrameLayout would return without doing anything.
  m_bLockLayout = FALSE;
  RecalcFrameLayout(FALSE);
  // The handle was taken before the layout, whose handlers may have destroyed the window, so it is
  // tested again.
  if (!hWndSite || !::IsWindow(hWndSite)) return;
  ::SetWindowPos(hWndSite, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
  ::SendMessage(hWndSite, WM_NCPAINT, 0, 0);
}

void CKTCommandBars::DelayRedrawCommandBars() {
  for (int i = 0; i < GetCount(); ++i) {
    CKTToolBar* pBar = GetAt(i);
    if (pBar->GetSafeHwnd() && pBar->IsVisible()) pBar->DelayRedraw();
  }
}

void CKTCommandBars::UpdateCommandBars() {
  for (int i = 0; i < GetCount(); ++i) GetAt(i)->OnIdleUpdate(1, 1);
}

// ---- Right to left

void CKTCommandBars::MirrorWindowTree(HWND hWnd, BOOL bRightToLeft) {
  if (!hWnd) return;
  // The edit of a bar's edit or combo control keeps its text left to right.
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CKTCommandBarEditCtrl))) {
    // Cleared for both directions, and the walk does not go below the edit.
    CWnd::ModifyStyleEx(hWnd, WS_EX_LAYOUTRTL, 0, 0);
    return;
  }
  // The zero flags change the style without repainting; SetLayoutRTL redraws once all the trees
  // are done.
  CWnd::ModifyStyleEx(hWnd, bRightToLeft ? 0 : WS_EX_LAYOUTRTL, bRightToLeft ? WS_EX_LAYOUTRTL : 0, 0);
  for (HWND hWndChild = ::GetWindow(hWnd, GW_CHILD); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    MirrorWindowTree(hWndChild, bRightToLeft);
}

void CKTCommandBars::SetLayoutRTL(BOOL bRightToLeft) {
  // Negating both sides compares truth rather than value, so 1 and 5 count as the same direction.
  if (!GetSystemVersion()->IsRightToLeftSupported() || !bRightToLeft == !m_bRightToLeft) return;
  m_bRightToLeft = bRightToLeft;
  for (CKTDockBar* pDock : m_pDocks)
    if (pDock) MirrorWindowTree(pDock->GetSafeHwnd(), bRightToLeft);
  // Floating bars are not in the dock bars' window trees, so they are walked separately.
  for (int i = 0; i < GetCount(); ++i)
    if (GetAt(i)->GetPosition() == ktBarFloating) MirrorWindowTree(GetAt(i)->GetSafeHwnd(), bRightToLeft);
  if (m_pFrame && m_pFrame->GetSafeHwnd())
    MirrorWindowTree(::GetDlgItem(m_pFrame->GetSafeHwnd(), AFX_IDW_STATUS_BAR), bRightToLeft);
  // Set for either direction: the mode acts only on right-to-left DCs, so switching back needs no
  // reset.
  GetImageManager()->m_nMirrorMode = kMirrorOnRightToLeftDC;
  RedrawCommandBars();
}

// Also true when the site's own window has the mirrored style, even if SetLayoutRTL was not
// called.
BOOL CKTCommandBars::IsLayoutRTL() const {
  return m_bRightToLeft || (m_pFrame && m_pFrame->GetSafeHwnd() && (m_pFrame->GetExStyle() & WS_EX_LAYOUTRTL));
}

// ---- Print preview

void CKTCommandBars::OnSetPreviewMode(BOOL bPreview) {
  // Only a real change passes, so repeated calls do not disable the shortcuts or notify the bars
  // twice.
  if (!bPreview == !m_bPreviewMode) return;
  m_bPreviewMode = bPreview;
  if (m_pShortcutManager) m_pShortcutManager->DisableShortcuts(bPreview);
  for (int i = 0; i < GetCount(); ++i) GetAt(i)->SetPreviewMode(bPreview);
}
