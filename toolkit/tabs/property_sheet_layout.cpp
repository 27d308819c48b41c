// The property sheet's geometry: the navigator placed around the page size,
// the button row under it from the right, the grip in the corner, the
// client size centred on the parent or the work area, and the grip resize.
#include "toolkit/foundation/monitor_helper.h"
#include "toolkit/tabs/page_navigator.h"
#include "toolkit/tabs/property_page.h"
#include "toolkit/tabs/property_sheet.h"

namespace {

// The widest caption a button is at least as wide as.
constexpr char kMinButtonText[] = "XXXXXXXXXX";
// In dialog units: room beside the button text, and above and below it.
constexpr int kButtonPadUnits = 3;
constexpr int kButtonHeightPadUnits = 5;
// Where a centred sheet's client area sits from the exact centre.
constexpr int kCentreOffsetX = -3;
constexpr int kCentreOffsetY = -12;

CRect GripRect(int cx, int cy) {
  return CRect(cx - ::GetSystemMetrics(SM_CXVSCROLL), cy - ::GetSystemMetrics(SM_CYHSCROLL), cx, cy);
}

// hdwp is a reference because DeferWindowPos can return a different handle, which the next call
// must use. Once it is null, moves go straight through SetWindowPos.
void DeferMove(HDWP& hdwp, HWND hWnd, const CRect& rc, UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE) {
  if (!hWnd) return;
  if (hdwp)
    hdwp = ::DeferWindowPos(hdwp, hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), nFlags);
  else
    ::SetWindowPos(hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), nFlags);
}

}  // namespace

// Works from the page outwards: the navigator turns the page size into a page rectangle and a
// total size, the button row adds its height, and the sum becomes the client size. OnSize goes the
// other way, from the client size inwards.
void CKTPropertySheet::RecalcLayout(const CSize* pPageSize, BOOL bMove) {
  if (!m_hWnd) return;
  HDWP hdwp = ::BeginDeferWindowPos((int)m_arrButtons.GetSize() + 3);
  const CSize szPage = pPageSize ? *pPageSize : m_rcPage.Size();
  CRect rcPage;
  CSize szTotal;
  m_pNavigator->PageToSize(hdwp, szPage.cx, szPage.cy, rcPage, szTotal);
  if (m_arrButtons.GetSize() > 0) {
    LayoutButtons(hdwp, szTotal.cx, szTotal.cy);
    const CRect& bm = m_pNavigator->GetButtonMargins();
    // With a total height of 300, margins of 7 above and below and buttons 23 high, the client
    // height becomes 337; OnSize subtracts the same 37 again.
    szTotal.cy += bm.top + bm.bottom + m_szButton.cy;
  } else {
    // OnSize reads a zero size as "no button row" and then leaves the whole height to the
    // navigator.
    m_szButton = CSize(0, 0);
  }
  m_rcPage = rcPage;
  if (m_pActivePage) DeferMove(hdwp, m_pActivePage->m_hWnd, m_rcPage);
  if (m_wndGrip.m_hWnd) DeferMove(hdwp, m_wndGrip.m_hWnd, GripRect(szTotal.cx, szTotal.cy));
  if (hdwp) ::EndDeferWindowPos(hdwp);
  SetClientSize(szTotal.cx, szTotal.cy, bMove);
}

void CKTPropertySheet::LayoutButtons(HDWP& hdwp, int nRight, int nBottom) {
  CClientDC dc(this);
  // The text is measured in the font that AddButton gave the buttons; with another font selected
  // the widths would not fit the captions.
  CFont* pOld = m_fntSheet.GetSafeHandle() ? dc.SelectObject(&m_fntSheet) : nullptr;
  const CSize szMin = dc.GetTextExtent(kMinButtonText, (int)strlen(kMinButtonText));
  const CSize units = kttabs::SystemDialogUnits(kButtonPadUnits, kButtonHeightPadUnits);
  const int nHeight = szMin.cy + units.cy;
  const CRect& bm = m_pNavigator->GetButtonMargins();
  const int nTop = nBottom + bm.top;
  int x = nRight - bm.right;
  // Runs from the last button to the first, moving x leftwards. With x at 394, a width of 75 and a
  // left margin of 6, the button covers 319 to 394 and the next one ends at 313.
  for (INT_PTR i = m_arrButtons.GetSize() - 1; i >= 0; --i) {
    CButton* pButton = m_arrButtons[i];
    CString strText;
    pButton->GetWindowText(strText);
    const int nWidth = std::max((int)dc.GetTextExtent(strText).cx, (int)szMin.cx) + units.cx;
    DeferMove(hdwp, pButton->m_hWnd, CRect(x - nWidth, nTop, x, nTop + nHeight));
    x -= nWidth + bm.left;
  }
  if (pOld) dc.SelectObject(pOld);
  m_szButton = CSize(szMin.cx, nHeight);
}

void CKTPropertySheet::SetClientSize(int cx, int cy, BOOL bMove) {
  CRect rcRef;
  if (HWND hParent = ::GetParent(m_hWnd))
    ::GetWindowRect(hParent, rcRef);
  else
    rcRef = GetMonitorHelper()->GetWorkArea((HWND) nullptr);
  // For a reference from 0 to 800 and a client width of 400 this gives 200 - 3 = 197.
  const int x = (rcRef.left + rcRef.right - cx) / 2 + kCentreOffsetX;
  const int y = (rcRef.top + rcRef.bottom - cy) / 2 + kCentreOffsetY;
  CRect rc(x, y, x + cx, y + cy);
  ::AdjustWindowRectEx(rc, GetStyle(), FALSE, GetExStyle());
  // Must be set before SetWindowPos, which sends WM_SIZE: OnSize compares the window with this
  // size and returns, so the layout just made is not done again.
  m_szLastWindow = rc.Size();
  if (bMove)
    SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  else
    SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTPropertySheet::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  CRect rcWindow;
  GetWindowRect(rcWindow);
  if (rcWindow.Size() == m_szLastWindow || !m_bResizable || !m_pActivePage) return;
  HDWP hdwp = ::BeginDeferWindowPos((int)m_arrButtons.GetSize() + 3);
  if (m_wndGrip.m_hWnd) DeferMove(hdwp, m_wndGrip.m_hWnd, GripRect(cx, cy));
  int nHeight = cy;
  if (m_szButton != CSize(0, 0)) {
    const CRect& bm = m_pNavigator->GetButtonMargins();
    // The row's height comes off first, since the navigator may fill only what is left above the
    // buttons.
    nHeight = cy - (bm.top + bm.bottom + m_szButton.cy);
    LayoutButtons(hdwp, cx, nHeight);
  }
  CRect rcPage;
  m_pNavigator->SizeToPage(hdwp, cx, nHeight, rcPage);
  m_szLastWindow = rcWindow.Size();
  m_rcPage = rcPage;
  DeferMove(hdwp, m_pActivePage->m_hWnd, m_rcPage);
  if (hdwp) ::EndDeferWindowPos(hdwp);
}
