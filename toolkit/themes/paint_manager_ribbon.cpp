// The ribbon-group step of the paint manager's control drawing: a control
// of a ribbon group is first offered to the ribbon painter the paint
// manager already holds (none is made here), which draws the background of
// grouped rows itself and then answers TRUE; the paint manager draws
// nothing more of that background.
#include "toolkit/commandbars/control.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/themes/paint_manager.h"

BOOL CKTPaintManager::DrawRibbonGroupEntry(CDC* pDC, CKTControl* pControl) {
  if (!pControl || !pControl->GetRibbonGroup() || !m_pRibbonPaintManager) return FALSE;
  CKTRibbonPaintManager* pPainter = DYNAMIC_DOWNCAST(CKTRibbonPaintManager, m_pRibbonPaintManager);
  return pPainter && pPainter->DrawGroupedButton(pDC, pControl);
}
