// The scrollable base of the bars that show groups and its scroll buttons.
// Which buttons show, and their auto-repeat, come with the group layout.
#include "toolkit/ribbon/ribbon_scrollable_bar.h"

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

CKTRibbonScrollableBar::CControlGroupsScroll::CControlGroupsScroll(BOOL bScrollLeft) : m_bScrollLeft(bScrollLeft) {
  m_dwFlags = kKTRibbonScrollFlags;
  m_bTemporary = TRUE;
}

void CKTRibbonScrollableBar::CControlGroupsScroll::Draw(CDC* pDC) {
  if (CKTRibbonPaintManager* pPainter = KTGetRibbonPaintManager(GetPaintManager()))
    pPainter->DrawGroupsScrollButton(pDC, this, m_bScrollLeft);
}

void CKTRibbonScrollableBar::InitScrollButtons(CKTCommandBar* pBar) {
  m_pScrollRight = new CControlGroupsScroll(FALSE);
  pBar->GetControls()->Append(m_pScrollRight);
  m_pScrollLeft = new CControlGroupsScroll(TRUE);
  pBar->GetControls()->Append(m_pScrollLeft);
  m_nGroupsScrollPos = 0;
  m_pOwnerBar = pBar;
}
