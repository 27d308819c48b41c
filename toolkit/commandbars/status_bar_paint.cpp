// The status bar's drawing: the order in which the paint manager is asked
// (fill, then per visible pane its border or group separator and its entry,
// then the gripper), and the paint messages.
#include "toolkit/commandbars/status_bar_internal.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/themes/paint_manager.h"

void CKTStatusBar::DrawPanes(CDC* pDC) {
  CKTPaintManager* pPaintManager = GetPaintManager();
  pPaintManager->FillStatusBar(pDC, this);
  int nLastVisible = -1;
  // Searches from the right and stops at the first visible pane, so that the border drawing can be
  // told which pane is last. The value stays -1 if none is visible.
  for (int i = GetPaneCount() - 1; i >= 0 && nLastVisible < 0; --i)
    if (m_arrPanes[i]->IsVisible()) nLastVisible = i;
  BOOL bSeenVisible = FALSE, bGapOwed = FALSE;
  for (int i = 0; i < GetPaneCount(); ++i) {
    CKTStatusBarPane* pPane = m_arrPanes[i];
    // A hidden pane passes its group start on to the next visible one, as in RecalcLayout. The two
    // loops must agree, or separators would miss the gaps.
    if (bSeenVisible && pPane->IsBeginGroup()) bGapOwed = TRUE;
    if (!pPane->IsVisible()) continue;
    const CRect rc = pPane->GetRect();
    if (!(pPane->GetStyle() & SBPS_NOBORDERS))
      pPaintManager->DrawStatusBarPaneBorder(pDC, rc, pPane, i == nLastVisible);
    else if (bGapOwed)
      pPaintManager->DrawStatusBarPaneSeparator(pDC, rc, pPane);
    bGapOwed = FALSE;
    bSeenVisible = TRUE;
    DrawPaneEntry(pDC, i, rc);
  }
  if (m_bGripper && !IsParentMaximized()) {
    CRect rcClient;
    GetClientRect(&rcClient);
    DrawGripper(pDC, rcClient);
  }
}

void CKTStatusBar::DrawPaneEntry(CDC* pDC, int nIndex, CRect rcItem) {
  if (CKTStatusBarPane* pPane = GetPane(nIndex)) pPane->Draw(pDC, rcItem);
}

void CKTStatusBar::DrawGripper(CDC* pDC, CRect rcClient) { GetPaintManager()->DrawStatusBarGripper(pDC, rcClient); }

void CKTStatusBar::OnPaint() {
  CPaintDC dc(this);
  // Declared after dc, the buffer is destroyed first, while the paint DC is still open.
  CKTBufferDC buffer(dc);
  DrawPanes(&buffer);
}

LRESULT CKTStatusBar::OnPrintClient(WPARAM wParam, LPARAM) {
  // The sender passes its DC in wParam; a null one draws nothing.
  if (CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) DrawPanes(pDC);
  return 1;
}

// DrawPanes fills the background itself, so erasing it beforehand would only cause flicker.
BOOL CKTStatusBar::OnEraseBkgnd(CDC*) { return TRUE; }
