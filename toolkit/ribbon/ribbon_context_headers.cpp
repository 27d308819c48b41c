// The context headers: built from the tabs in order (adjacent visible tabs
// of one colour and caption share one; hidden tabs do not split them),
// fitted between the quick-access toolbar and the caption buttons (each at
// least 40 wide, all dropped when they do not fit), and the title moved
// clear of them.
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

#include <algorithm>

// Tabs keep pointers to their headers, so these are reset before the headers are removed;
// otherwise they would dangle. Also works before either object exists.
void CKTRibbonBar::ClearContextHeaders() {
  for (int i = 0; m_pControlTab && i < m_pControlTab->GetItemCount(); ++i)
    m_pControlTab->GetTab(i)->SetContextHeader(nullptr);
  if (m_pContextHeaders) m_pContextHeaders->RemoveAll();
}

void CKTRibbonBar::RepositionContextHeaders() {
  ClearContextHeaders();
  if (!IsCaptionVisible() || GetTabCount() == 0) return;
  if (m_bQuickAccessVisible && !m_bQuickAccessBelow && !m_pFrameHook) {
    const BOOL bCustomize = m_pQuickAccessPopup && m_pQuickAccessPopup->IsVisible();
    // Headers start to the right of the toolbar and its customise button. With the toolbar ending
    // at 120 and a visible button 12 wide, the left limit is 134.
    m_rcHeader.left = m_rcQuickAccess.right + (bCustomize ? m_pQuickAccessPopup->GetRect().Width() + 2
                                                          : kKTRibbonQuickAccessGap);
  }

  CKTRibbonTabContextHeader* pPrevious = nullptr;
  for (int i = 0; i < GetTabCount(); ++i) {
    CKTRibbonTab* pTab = GetTab(i);
    if (!pTab->IsVisible()) continue;
    if (pTab->GetContextColor() == ktRibbonContextNone || pTab->GetContextCaption().IsEmpty()) {
      // A visible tab without colour or caption ends the run, so equal tabs on both sides of it
      // get separate headers. Hidden tabs skip this reset.
      pPrevious = nullptr;
      continue;
    }
    if (pPrevious && pPrevious->m_nColor == pTab->GetContextColor() &&
        pPrevious->m_strCaption == pTab->GetContextCaption()) {
      pPrevious->m_rcHeader.right = pTab->GetRect().right;
      pPrevious->m_pLastTab = pTab;
      pTab->SetContextHeader(pPrevious);
      continue;
    }
    CKTRibbonTabContextHeader* pHeader = new CKTRibbonTabContextHeader(pTab);
    pHeader->m_rcHeader.SetRect(pTab->GetRect().left, m_rcCaption.top + kKTRibbonHeaderTop, pTab->GetRect().right,
                                m_rcCaption.bottom);
    m_pContextHeaders->Add(pHeader);
    pPrevious = pHeader;
  }
  if (m_pContextHeaders->GetCount() == 0) return;
  if (!ArrangeContextHeaders(m_rcHeader.left, m_rcHeader.right)) {
    ClearContextHeaders();
    return;
  }

  const CRect rcFirst = m_pContextHeaders->GetAt(0)->m_rcHeader;
  const CRect rcLast = m_pContextHeaders->GetAt(m_pContextHeaders->GetCount() - 1)->m_rcHeader;
  const CRect rcHeaders(rcFirst.left, m_rcCaption.top + kKTRibbonTitleClearTop, rcLast.right, m_rcCaption.bottom);
  CRect rcMeet;
  if (!rcMeet.IntersectRect(rcHeaders, m_rcCaptionText)) return;
  const int nWidth = m_rcCaptionText.Width();
  // The title goes to the side its centre is already on and keeps its width as far as the band
  // allows. With headers 200-400, a title 350-650 and a band ending at 640, it moves to 400-640.
  if (m_rcCaptionText.CenterPoint().x > rcHeaders.CenterPoint().x) {
    m_rcCaptionText.left = rcHeaders.right;
    m_rcCaptionText.right = std::min(static_cast<int>(rcHeaders.right) + nWidth, static_cast<int>(m_rcHeader.right));
  } else {
    m_rcCaptionText.right = rcHeaders.left;
    m_rcCaptionText.left = std::max(static_cast<int>(rcHeaders.left) - nWidth, static_cast<int>(m_rcHeader.left));
  }
}

// Two passes edit the rectangles in place: headers are pushed right from the left limit, then left
// from the right limit. After FALSE they are partly moved, so the caller must drop them.
BOOL CKTRibbonBar::ArrangeContextHeaders(int nLeft, int nRight) {
  const int nCount = m_pContextHeaders->GetCount();
  int x = nLeft;
  for (int i = 0; i < nCount; ++i) {
    CRect& rc = m_pContextHeaders->GetAt(i)->m_rcHeader;
    // The first header already clear of its neighbour ends the pass. With x 100, a header 60-90
    // becomes 100-140, and the next must then start at 140 or later.
    if (rc.left >= x) break;
    rc.left = x;
    if (rc.Width() < kKTRibbonMinHeaderWidth) rc.right = x + kKTRibbonMinHeaderWidth;
    x = rc.right;
  }
  int y = nRight;
  for (int i = nCount - 1; i >= 0; --i) {
    CRect& rc = m_pContextHeaders->GetAt(i)->m_rcHeader;
    if (rc.right <= y) break;
    rc.right = y;
    if (rc.Width() < kKTRibbonMinHeaderWidth) rc.left = y - kKTRibbonMinHeaderWidth;
    y = rc.left;
    // The pass from the right has run into space the first pass needed, so the headers do not fit.
    if (y < x) return FALSE;
  }
  return TRUE;
}
