// Painting the bar. Until the paint manager draws bars and controls, a bar
// is its client area in the button-face colour. A redraw paints at once,
// unless the redraw lock holds it for the next idle update.
#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/foundation/color_manager.h"

void CKTCommandBar::Redraw(LPCRECT lpRect, BOOL) {
  if (m_nLockRedraw > 0) {
    m_dwDelayed |= delayRedraw;
    return;
  }
  if (!lpRect) m_dwDelayed &= ~static_cast<DWORD>(delayRedraw);
  if (m_hWnd && IsVisible()) RedrawWindow(lpRect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CKTCommandBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CKTCommandBar::OnPaint() {
  CPaintDC dc(this);
  CRect rcClip;
  dc.GetClipBox(&rcClip);
  DrawCommandBar(&dc, rcClip);
}

void CKTCommandBar::DrawCommandBar(CDC* pDC, CRect) {
  if (!pDC) return;
  FillCommandBarEntry(pDC);
}

void CKTCommandBar::FillCommandBarEntry(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, ToolkitColor(COLOR_BTNFACE));
}

CRect CKTCommandBar::GetBorders() { return CRect(0, 0, 0, 0); }
