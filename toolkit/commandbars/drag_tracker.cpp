// The customise drag tracker's list of bars and its cursors.
#include "toolkit/commandbars/drag_tracker.h"

#include "toolkit/foundation/resource_manager.h"

CommandBarDragTracker::CommandBarDragTracker(CKTCommandBars* pCommandBars) : m_pCommandBars(pCommandBars) {
  CKTResourceManager* pResources = GetResourceManager();
  m_hcurNoDrop = pResources->LoadCursor(KT_IDC_CUSTOMIZE_NODROP);
  m_hcurMove = pResources->LoadCursor(KT_IDC_CUSTOMIZE_MOVE);
  m_hcurCopy = pResources->LoadCursor(KT_IDC_CUSTOMIZE_COPY);
}

void CommandBarDragTracker::Register(CKTCommandBar* pCommandBar) {
  if (pCommandBar && !IsRegistered(pCommandBar)) m_arrBars.Add(pCommandBar);
}

void CommandBarDragTracker::Unregister(CKTCommandBar* pCommandBar) {
  for (INT_PTR i = m_arrBars.GetSize() - 1; i >= 0; --i)
    if (m_arrBars[i] == pCommandBar) m_arrBars.RemoveAt(i);
}

BOOL CommandBarDragTracker::IsRegistered(const CKTCommandBar* pCommandBar) const {
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (m_arrBars[i] == pCommandBar) return TRUE;
  return FALSE;
}

// The drag between bars is not built yet. Answering "cancelled" keeps the
// control where it is: a drag that ends nowhere (0) or in a move (2) takes
// the control off its bar.
DROPEFFECT CommandBarDragTracker::Track(CKTControl*, BOOL) { return KT_DRAG_CANCELLED; }
