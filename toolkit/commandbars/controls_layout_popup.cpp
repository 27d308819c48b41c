// The column layout of popup bars (CalcPopupSize). Controls stand one
// under the other from the top-left border; a control with flag 0x80, or
// one that would pass the maximum height, starts a new column (a group
// start there leaves a separator's width before it, elsewhere a
// separator's height above it). A column is as wide as its widest control,
// and no control wider than a third of the work area's right edge unless
// the popup has a resize gripper. Every control's row rectangle spans the
// tallest column.
#include <algorithm>

#include "toolkit/commandbars/controls_internal.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// Widens the controls of one column, [nFirst, nEnd), to its width.
void WidenColumn(const std::vector<CKTControl*>& column, int nWidth) {
  for (CKTControl* pControl : column) {
    CRect rc = pControl->GetRect();
    rc.right = rc.left + nWidth;
    pControl->SetRect(rc);
  }
}

}  // namespace

void CKTControls::CalcPopupSize(CSize& szResult, CDC* pDC, int nMaxHeight, int nWidth, const CRect& rcBorder) {
  CRect rcWork(0, 0, 0, 0);
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0);
  CKTPaintManager* pPaintManager = m_pParent ? m_pParent->GetPaintManager() : CKTPaintManager::GetCurrent();
  CKTFontDC font(pDC, pPaintManager->GetCommandBarFont(m_pParent));
  const CSize szSeparator = pPaintManager->DrawCommandBarSeparator(nullptr, m_pParent, nullptr, FALSE);
  const BOOL bLimitWidth = !m_pParent || m_pParent->GetResizeMode() == 0;
  const int nWidestControl = rcWork.right / kKTPopupWorkAreaFraction;
  if (m_pParent) m_pParent->SetMultiColumn(FALSE);

  int x = rcBorder.left, y = rcBorder.top;
  int nColumnWidth = 0, nTallest = 0;
  std::vector<CKTControl*> column, placed;
  BOOL bFirst = TRUE;
  for (int i = 0; i < GetCount(); ++i) {
    CKTControl* pControl = GetAt(i);
    if (m_pParent && pControl->GetParent() != m_pParent) continue;
    pControl->SetHideFlags(pControl->GetHideFlags() & ~static_cast<DWORD>(KT_HIDE_SCROLL));
    if (!pControl->IsVisible()) continue;
    CSize size = pControl->GetSize(pDC);
    pControl->SetWrap(FALSE);
    const BOOL bNewColumn = !bFirst && ((pControl->GetFlags() & KT_CONTROLFLAG_WRAP) ||
                                        (nMaxHeight > 0 && y + size.cy > nMaxHeight - rcBorder.bottom));
    if (bNewColumn) {
      WidenColumn(column, nColumnWidth);
      column.clear();
      nTallest = std::max(nTallest, y - static_cast<int>(rcBorder.top));
      y = rcBorder.top;
      x += nColumnWidth + (pControl->GetBeginGroup() ? szSeparator.cx : 0);
      nColumnWidth = 0;
      pControl->SetWrap(TRUE);
      if (m_pParent) m_pParent->SetMultiColumn(TRUE);
    } else if (pControl->GetBeginGroup() && !bFirst) {
      y += szSeparator.cy;
    }
    if (bLimitWidth) size.cx = std::min(static_cast<int>(size.cx), nWidestControl);
    pControl->SetRect(CRect(x, y, x + size.cx, y + size.cy));
    y += size.cy;
    nColumnWidth = std::max(nColumnWidth, static_cast<int>(size.cx));
    column.push_back(pControl);
    placed.push_back(pControl);
    bFirst = FALSE;
  }
  if (nWidth > 0 && nWidth <= kKTMaxFixedPopupWidth) nColumnWidth = nWidth - rcBorder.left - rcBorder.right;
  WidenColumn(column, nColumnWidth);
  nTallest = std::max(nTallest, y - static_cast<int>(rcBorder.top));
  for (CKTControl* pControl : placed) {
    const CRect rc = pControl->GetRect();
    pControl->SetRowRect(CRect(rc.left, rcBorder.top, rc.right, rcBorder.top + nTallest));
  }
  szResult.cx = std::max(static_cast<int>(kKTEmptyPopupSize.cx), x - static_cast<int>(rcBorder.left) + nColumnWidth) +
                rcBorder.left + rcBorder.right;
  szResult.cy = (nTallest ? nTallest : static_cast<int>(kKTEmptyPopupSize.cy)) + rcBorder.top + rcBorder.bottom;
}
