// Drag-over tab switching of the tab control. Mode 2 waits until the cursor
// has rested on a tab; after that every tab it crosses is selected at once,
// until it is over no tab.
#include "toolkit/tabs/tab_control.h"

DROPEFFECT CKTTabControl::CTabControlDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) {
  int nMode = m_pControl->GetPaintManager()->m_nDragOverSwitching;
  if (nMode == 0) return DROPEFFECT_NONE;
  if (nMode == 1 || m_dwHoverStart == kElapsed) {
    CKTTabManagerItem* pItem = m_pControl->HitTest(point);
    if (pItem)
      m_pControl->SetSelectedItem(pItem);
    else
      m_dwHoverStart = 0;
    return DROPEFFECT_NONE;
  }
  DWORD dwNow = ::GetTickCount();
  if (point != m_ptLast) {
    m_dwHoverStart = dwNow;
    m_ptLast = point;
  }
  if (dwNow - m_dwHoverStart > kRestTime) m_dwHoverStart = kElapsed;
  return DROPEFFECT_NONE;
}

void CKTTabControl::CTabControlDropTarget::OnDragLeave(CWnd*) {
  m_dwHoverStart = 0;
  m_ptLast = CPoint(-1, -1);
}
