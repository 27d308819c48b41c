// Compiled alone: file-local names it shares with another file of its folder.
// The strip under the mouse: hot tracking, the left button (navigate
// buttons, tabs), click tracking, drag reordering and tooltips. The
// tracking and reordering loops hold the capture until release, Escape,
// cancel mode or a right-button-down, and end with PerformMouseMove so the
// hot state matches the pointer again.
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/tabs/tab_internal.h"

namespace {

// What a tracking loop does with a message.
enum class LoopStep { Continue, End, EndAfterDispatch };

// The messages every tracking loop treats alike; others are the caller's.
LoopStep CommonLoopStep(HWND hWnd, const MSG& msg) {
  if (::GetCapture() != hWnd) return LoopStep::EndAfterDispatch;
  if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN) return LoopStep::End;
  return LoopStep::Continue;
}

CPoint MessagePoint(const MSG& msg) { return CPoint((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)); }

}  // namespace

void CKTTabManager::SetHighlightedItem(CKTTabManagerItem* pItem, HWND hWnd) {
  if (pItem == m_pHighlighted) return;
  CKTTabPaintManager::CAppearanceSet* pAppearance = GetPaintManager()->GetAppearanceSet();
  if (m_pHighlighted) {
    CRect rc = pAppearance->GetButtonDrawRect(m_pHighlighted);
    RedrawControl(rc, TRUE);
  }
  m_pHighlighted = pItem;
  if (m_pHighlighted) {
    CRect rc = pAppearance->GetButtonDrawRect(m_pHighlighted);
    RedrawControl(rc, FALSE);
  }
  if (hWnd) TrackMouse(hWnd, TME_LEAVE);
}

void CKTTabManager::PerformMouseMove(HWND hWnd, CPoint pt) {
  if (!IsTopLevelParentActive(hWnd) || IsMouseLocked()) {
    if (m_pHighlighted) {
      CRect rc = GetPaintManager()->GetAppearanceSet()->GetButtonDrawRect(m_pHighlighted);
      RedrawControl(rc, TRUE);
      m_pHighlighted = nullptr;
    }
    return;
  }
  if (GetPaintManager()->m_bHotTracking) SetHighlightedItem(HitTest(pt), hWnd);

  CKTTabManagerNavigateButton* pButton = HitTestNavigateButton(pt, FALSE);
  if (pButton != m_pHighlightedButton) {
    if (m_pHighlightedButton) RedrawControl(m_pHighlightedButton->GetRect(), TRUE);
    m_pHighlightedButton = pButton;
    if (m_pHighlightedButton) RedrawControl(m_pHighlightedButton->GetRect(), FALSE);
    TrackMouse(hWnd, TME_LEAVE);
  }
}

BOOL CKTTabManager::PerformClick(HWND hWnd, CPoint pt, BOOL bButtonsOnly) {
  if (CKTTabManagerNavigateButton* pButton = HitTestNavigateButton(pt, FALSE)) {
    pButton->PerformClick(hWnd, pt);
    return TRUE;
  }
  if (bButtonsOnly) return FALSE;
  CKTTabManagerItem* pItem = HitTest(pt);
  if (!pItem || !OnBeforeItemClick(pItem)) return FALSE;
  if (IsAllowReorder())
    ReOrder(hWnd, pt, pItem);
  else if (GetPaintManager()->m_bSelectOnButtonDown)
    OnItemClick(pItem);
  else
    TrackClick(hWnd, pt, pItem);
  return TRUE;
}

void CKTTabManager::TrackClick(HWND hWnd, CPoint pt, CKTTabManagerItem* pItem) {
  BOOL bHotTracking = GetPaintManager()->m_bHotTracking;
  if (bHotTracking) m_pHighlighted = pItem;
  m_pPressed = pItem;
  Reposition();
  ::SetCapture(hWnd);
  BOOL bInside = TRUE, bReleased = FALSE;
  while (::GetCapture() == hWnd) {
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage((int)msg.wParam);
      break;
    }
    LoopStep step = CommonLoopStep(hWnd, msg);
    if (step == LoopStep::EndAfterDispatch) {
      ::DispatchMessage(&msg);
      break;
    }
    if (step == LoopStep::End) break;
    if (msg.message == WM_KEYDOWN) {
      if (msg.wParam == VK_ESCAPE) break;
      continue;
    }
    if (msg.message == WM_MOUSEMOVE) {
      pt = MessagePoint(msg);
      bInside = pItem->GetRect().PtInRect(pt);
      CKTTabManagerItem* pHot = bInside ? pItem : nullptr;
      if (bHotTracking && pHot != m_pHighlighted) {
        m_pHighlighted = pHot;
        RedrawControl(pItem->GetRect(), TRUE);
      }
      continue;
    }
    if (msg.message == WM_LBUTTONUP) {
      bReleased = TRUE;
      break;
    }
    ::DispatchMessage(&msg);
  }
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  m_pPressed = nullptr;
  PerformMouseMove(hWnd, pt);
  RedrawControl(nullptr, FALSE);
  if (bReleased && bInside) OnItemClick(pItem);
}

void CKTTabManager::ReOrder(HWND hWnd, CPoint pt, CKTTabManagerItem* pItem) {
  CKTTabManagerItem* pSelected = m_pSelected;
  m_pSelected = pItem;
  if (GetPaintManager()->m_bHotTracking) m_pHighlighted = pItem;
  Reposition();

  // The hit test uses where the tabs were before the drag, not where the
  // moves put them.
  CArray<CRect, CRect&> snapshot;
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect rc = m_arrItems[i]->GetRect();
    snapshot.Add(rc);
  }
  int nOldIndex = pItem->GetIndex();

  ::SetCapture(hWnd);
  while (::GetCapture() == hWnd) {
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage((int)msg.wParam);
      break;
    }
    LoopStep step = CommonLoopStep(hWnd, msg);
    if (step == LoopStep::EndAfterDispatch) {
      ::DispatchMessage(&msg);
      break;
    }
    if (step == LoopStep::End || msg.message == WM_LBUTTONUP) break;
    if (msg.message == WM_KEYDOWN) {
      if (msg.wParam == VK_ESCAPE) break;
      continue;
    }
    if (msg.message != WM_MOUSEMOVE) {
      ::DispatchMessage(&msg);
      continue;
    }
    pt = MessagePoint(msg);
    for (int j = 0; j < (int)snapshot.GetSize() && j < GetItemCount(); ++j) {
      if (j == pItem->GetIndex() || !snapshot[j].PtInRect(pt)) continue;
      while (pItem->GetIndex() != j) {
        int nIndex = pItem->GetIndex();
        int nNeighbour = j < nIndex ? nIndex - 1 : nIndex + 1;
        CKTTabManagerItem* pOther = m_arrItems[nNeighbour];
        m_arrItems[nNeighbour] = pItem;
        m_arrItems[nIndex] = pOther;
        OnItemsChanged();
        OnItemsSwapped(pItem, pOther);
      }
      break;
    }
  }
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  PerformMouseMove(hWnd, pt);
  m_pSelected = pSelected;
  OnItemClick(pItem);
  if (pItem->GetIndex() != nOldIndex) OnItemMoved(pItem, nOldIndex, pItem->GetIndex());
}

INT_PTR CKTTabManager::PerformToolHitTest(HWND hWnd, CPoint pt, TOOLINFO* pTI) {
  if (IsMouseLocked()) return -1;
  int nIndex = -1;
  if (CKTTabManagerNavigateButton* pButton = HitTestNavigateButton(pt, FALSE, &nIndex)) {
    CString strTip = pButton->GetTooltip();
    if (strTip.IsEmpty()) return -1;
    CKTToolTipContext::FillInToolInfo(pTI, hWnd, pButton->GetRect(), nIndex, strTip);
    return nIndex;
  }
  CKTTabManagerItem* pItem = HitTest(pt);
  if (!pItem) return -1;
  int nMode = GetPaintManager()->m_nToolTipMode;
  BOOL bShow = nMode == ktTabToolTipAlways ||
               (nMode == ktTabToolTipTruncated && pItem->GetButtonLength() < pItem->GetContentLength());
  if (!bShow) return -1;
  CString strTip = GetItemTooltip(pItem);
  if (strTip.IsEmpty()) return -1;
  CString strCaption = GetItemCaption(pItem);
  CKTToolTipContext::FillInToolInfoEx(pTI, hWnd, pItem->GetRect(), pItem->GetIndex(), strTip, strCaption, strTip,
                                      nullptr);
  return pItem->GetIndex();
}
