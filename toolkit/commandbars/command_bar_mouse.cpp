// The bar under the mouse: its hit test for the mouse manager, and the
// customise drag and drop. The drop position is worked out over the
// controls; a bar without controls offers its left edge, and takes no drop.
#include "toolkit/commandbars/command_bar_internal.h"

namespace {

// The insertion marker of an empty bar: a strip this far inside the client
// rectangle at its left edge.
constexpr int kEmptyMarkerInset = 2;
constexpr int kMarkerWidth = 6;

}  // namespace

int CKTCommandBar::MouseHitTest(CPoint point) const {
  if (!m_hWnd) return 0;
  CRect rc;
  GetWindowRect(&rc);
  if (!rc.PtInRect(point)) return 0;
  if (m_nPosition != ktBarPopup) return 1;
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  BOOL bInside = ::GetWindowRgn(m_hWnd, hRgn) == ERROR || ::PtInRegion(hRgn, point.x - rc.left, point.y - rc.top);
  ::DeleteObject(hRgn);
  return bInside ? 1 : 0;
}

// Hot tracking of controls comes with the controls.
void CKTCommandBar::OnTrackedMouseMove(UINT, POINT) {}

DROPEFFECT CKTCommandBar::OnCustomizeDragEnter(CKTControl* pDataObject, CPoint point) {
  m_rcMarker.SetRectEmpty();
  return OnCustomizeDragOver(pDataObject, point);
}

void CKTCommandBar::OnCustomizeDragLeave() {
  if (m_rcMarker.IsRectEmpty()) return;
  m_rcMarker.SetRectEmpty();
  Redraw(nullptr, TRUE);
}

DROPEFFECT CKTCommandBar::OnCustomizeDragOver(CKTControl*, CPoint) { return DROPEFFECT_NONE; }

void CKTCommandBar::OnCustomizeDrop(CKTControl*, DROPEFFECT*, CPoint, CPoint) {}

void CKTCommandBar::FindDropIndex(CKTControl*, CPoint, CRect* pRect, int* pIndex, BOOL* pbAfter) {
  // No control is a candidate: the marker stands at the bar's left edge.
  if (pIndex) *pIndex = -1;
  m_bMarkerHorizontal = FALSE;
  if (!pRect) return;
  if (IsRibbonBar()) {
    pRect->SetRectEmpty();
    return;
  }
  CRect rcClient(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&rcClient);
  pRect->SetRect(rcClient.left + kEmptyMarkerInset, rcClient.top + kEmptyMarkerInset,
                 rcClient.left + kEmptyMarkerInset + kMarkerWidth, rcClient.bottom - kEmptyMarkerInset);
  if (pbAfter) *pbAfter = TRUE;
}
