// The toolkit-drawn scroll-bar window: its message handlers and its answers
// to the scroll base.
#include "toolkit/commandbars/scroll_bar_ctrl.h"

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/themes/paint_manager.h"

IMPLEMENT_DYNAMIC(CKTCommandBarScrollBarCtrl, CScrollBar)

BEGIN_MESSAGE_MAP(CKTCommandBarScrollBarCtrl, CScrollBar)
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_WM_ENABLE()
  ON_WM_CONTEXTMENU()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_MESSAGE(SBM_SETSCROLLINFO, OnSetScrollInfo)
  ON_MESSAGE(SBM_GETSCROLLINFO, OnGetScrollInfo)
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

// ---- Drawing

void CKTCommandBarScrollBarCtrl::DrawScrollBarCtrl(CDC* pDC) {
  // The standard control draws itself first and the toolkit's painter then covers it; without a
  // painter the standard look remains.
  DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(pDC->m_hDC), 0);
  m_spi.bVertical = (GetStyle() & SBS_VERT) != 0;
  if (!m_pTracking || !m_pTracking->bDragging) UpdateScrollBar();
  if (CKTScrollBarPaintManager* pPainter = GetScrollBarPaintManager()) pPainter->DrawScrollBar(pDC, this);
}

void CKTCommandBarScrollBarCtrl::OnPaint() {
  CPaintDC dc(this);
  CKTBufferDC buffer(dc);
  DrawScrollBarCtrl(&buffer);
}

LRESULT CKTCommandBarScrollBarCtrl::OnPrintClient(WPARAM wParam, LPARAM) {
  if (CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) DrawScrollBarCtrl(pDC);
  return 1;
}

// ---- The scroll base's questions

BOOL CKTCommandBarScrollBarCtrl::IsScrollBarEnabled() const { return ::IsWindowEnabled(m_hWnd); }

CWnd* CKTCommandBarScrollBarCtrl::GetParentWindow() const { return CWnd::FromHandle(::GetParent(m_hWnd)); }

void CKTCommandBarScrollBarCtrl::GetScrollBarRect(RECT* pRect) { ::GetClientRect(m_hWnd, pRect); }

void CKTCommandBarScrollBarCtrl::GetScrollInfo(SCROLLINFO* pSI) {
  pSI->cbSize = sizeof(SCROLLINFO);
  pSI->fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  ::GetScrollInfo(m_hWnd, SB_CTL, pSI);
}

// WM_VSCROLL and WM_HSCROLL carry only 16 bits of the position: 70000 arrives as 4464. During
// tracking the parent gets the full value by asking for SIF_TRACKPOS, which OnGetScrollInfo
// answers from the tracking data.
void CKTCommandBarScrollBarCtrl::DoScroll(int nCommand, int nPos) {
  HWND hWndParent = ::GetParent(m_hWnd);
  if (!hWndParent) return;
  ::SendMessage(hWndParent, m_spi.bVertical ? WM_VSCROLL : WM_HSCROLL,
                MAKEWPARAM(static_cast<WORD>(nCommand), static_cast<WORD>(nPos)), reinterpret_cast<LPARAM>(m_hWnd));
}

void CKTCommandBarScrollBarCtrl::RedrawScrollBar() {
  if (::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

CKTScrollBarPaintManager* CKTCommandBarScrollBarCtrl::GetScrollBarPaintManager() const {
  CKTPaintManager* pPaintManager = m_pCommandBars ? m_pCommandBars->GetPaintManager() : CKTPaintManager::GetCurrent();
  return pPaintManager ? pPaintManager->GetGalleryPaintManager() : nullptr;
}

// ---- Messages

void CKTCommandBarScrollBarCtrl::OnEnable(BOOL) {
  Default();
  Invalidate(FALSE);
}

void CKTCommandBarScrollBarCtrl::OnContextMenu(CWnd*, CPoint) {
  Default();
  // Default processing can run the scroll menu, and the window may be gone when it returns.
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}

void CKTCommandBarScrollBarCtrl::UpdateHotPart(CPoint point) {
  const int nHot = HitTestScrollBar(point.x, point.y);
  if (nHot == m_spi.nHotPart) return;
  m_spi.nHotPart = nHot;
  Invalidate(FALSE);
  if (nHot == ktScrollPartNone) return;
  // TME_LEAVE is good for one WM_MOUSELEAVE, so it is asked for again when a part becomes hot
  // after the cursor has been away.
  TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
  ::TrackMouseEvent(&tme);
}

void CKTCommandBarScrollBarCtrl::OnMouseMove(UINT, CPoint point) { UpdateHotPart(point); }

void CKTCommandBarScrollBarCtrl::OnMouseLeave() { UpdateHotPart(CPoint(-1, -1)); }

void CKTCommandBarScrollBarCtrl::OnLButtonDown(UINT, CPoint point) {
  // The base's tracking replaces the standard control's own loop, so the default handler is not
  // called. The high bit of GetKeyState means that Shift is down.
  PerformTrackInit(m_hWnd, point.x, point.y, &m_spi, (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
}

// The second of two quick presses arrives as a double-click; handled as a press, it keeps fast
// clicking on an arrow from losing every other step.
void CKTCommandBarScrollBarCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

LRESULT CKTCommandBarScrollBarCtrl::OnSetScrollInfo(WPARAM wParam, LPARAM) {
  const LRESULT lResult = Default();
  // wParam is the sender's redraw flag. The default handler has stored the values by now, and the
  // immediate repaint puts the toolkit's drawing over whatever the standard control drew.
  if (wParam && ::IsWindow(m_hWnd)) {
    Invalidate(FALSE);
    UpdateWindow();
  }
  return lResult;
}

LRESULT CKTCommandBarScrollBarCtrl::OnGetScrollInfo(WPARAM, LPARAM lParam) {
  const LRESULT lResult = Default();
  auto* pSI = reinterpret_cast<SCROLLINFO*>(lParam);
  // The standard control does not run the drag, so its track position is replaced with the one
  // from the toolkit's tracking, after Default has filled the structure.
  if (pSI && (pSI->fMask & SIF_TRACKPOS) && m_pTracking) pSI->nTrackPos = m_pTracking->nNewPos;
  return lResult;
}

// The bar never takes the focus: no default processing.
void CKTCommandBarScrollBarCtrl::OnSetFocus(CWnd*) {}
