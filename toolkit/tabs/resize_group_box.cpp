// A group box that paints into a buffer with the controls inside it clipped
// away, so that moving them does not make it flicker.
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/tabs/resize.h"

// CKTResizeItem::MakeTransparent tests for this runtime class to leave such boxes alone.
IMPLEMENT_DYNAMIC(CKTResizeGroupBox, CButton)

BEGIN_MESSAGE_MAP(CKTResizeGroupBox, CButton)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CKTResizeGroupBox::OnEraseBkgnd(CDC*) { return TRUE; }

void CKTResizeGroupBox::Exclude(CDC* pDC, const RECT& rcClient) {
  HWND hParent = ::GetParent(m_hWnd);
  if (!hParent) return;
  for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (h == m_hWnd || !::IsWindowVisible(h)) continue;
    CRect rc;
    ::GetWindowRect(h, rc);
    ScreenToClient(rc);
    // One of these two corners inside is enough to cut out the whole control, even the part that
    // sticks out of the box.
    if (::PtInRect(&rcClient, rc.TopLeft()) || ::PtInRect(&rcClient, rc.BottomRight()))
      pDC->ExcludeClipRect(rc);
  }
}

void CKTResizeGroupBox::OnPaint() {
  CPaintDC dc(this);
  CRect rcClient;
  GetClientRect(rcClient);
  // Clipping the window's own DC before anything is drawn keeps the box's output off the controls.
  Exclude(&dc, rcClient);
  CKTBufferDC buffer(dc.m_hDC, rcClient);
  // The parent supplies the background as it would for a standard button. The fill is needed
  // because OnEraseBkgnd erases nothing.
  HBRUSH hBrush = reinterpret_cast<HBRUSH>(
      ::SendMessageA(::GetParent(m_hWnd), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(buffer.m_hDC),
                     reinterpret_cast<LPARAM>(m_hWnd)));
  if (hBrush)
    ::FillRect(buffer.m_hDC, rcClient, hBrush);
  else
    buffer.FillSolidRect(rcClient, ::GetSysColor(COLOR_BTNFACE));
  // The button draws its frame and caption into the DC passed in wParam, here the buffer.
  DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(buffer.m_hDC), 0);
}
