// CDialogEx: a background colour or image behind the dialog and its
// transparent controls.
#include "platform/afx/afx_dialog.h"
#include "platform/resources/resources.h"

IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogEx::~CDialogEx() {
  if (m_bAutoDestroyBmp && m_hBkgrBitmap) ::DeleteObject(m_hBkgrBitmap);
}

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL bRepaint) {
  // The old brush goes first. With (COLORREF)-1 no new one follows, and the null handle sends
  // OnEraseBkgnd back to the inherited painting unless an image is set.
  if (m_brBkgr.GetSafeHandle()) m_brBkgr.DeleteObject();
  if (color != (COLORREF)-1) m_brBkgr.CreateSolidBrush(color);
  if (bRepaint && m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

void CDialogEx::SetBackgroundImage(HBITMAP hBitmap, BackgroundLocation location, BOOL bAutoDestroy,
                                   BOOL bRepaint) {
  // Setting the same handle again must not delete it, as it is stored again just below.
  if (m_bAutoDestroyBmp && m_hBkgrBitmap && m_hBkgrBitmap != hBitmap) ::DeleteObject(m_hBkgrBitmap);
  m_hBkgrBitmap = hBitmap;
  m_BkgrLocation = location;
  m_bAutoDestroyBmp = bAutoDestroy;
  // The size stays 0 by 0 when GetObjectA fails. OnEraseBkgnd then draws no image, which also
  // keeps its tile loops from stepping by zero.
  m_sizeBkgrBitmap = CSize(0, 0);
  if (hBitmap) {
    BITMAP bmp{};
    ::GetObjectA(hBitmap, sizeof bmp, &bmp);
    m_sizeBkgrBitmap = CSize(bmp.bmWidth, bmp.bmHeight);
  }
  if (bRepaint && m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

BOOL CDialogEx::SetBackgroundImage(UINT uiBmpResId, BackgroundLocation location, BOOL bRepaint) {
  HBITMAP hBitmap = nullptr;
  // Id 0 removes the image and succeeds; a failed load returns before the current image is
  // touched.
  if (uiBmpResId) {
    hBitmap = ::LoadBitmapA(AfxFindResourceHandle(MAKEINTRESOURCEA(uiBmpResId), reinterpret_cast<LPCSTR>(RT_BITMAP)),
                            MAKEINTRESOURCEA(uiBmpResId));
    if (!hBitmap) return FALSE;
  }
  SetBackgroundImage(hBitmap, location, TRUE, bRepaint);
  return TRUE;
}

BOOL CDialogEx::OnEraseBkgnd(CDC* pDC) {
  if (!m_brBkgr.GetSafeHandle() && !m_hBkgrBitmap) return CDialog::OnEraseBkgnd(pDC);
  CRect rc;
  GetClientRect(&rc);
  if (m_brBkgr.GetSafeHandle())
    pDC->FillRect(&rc, &m_brBkgr);
  else
    pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
  if (m_hBkgrBitmap && m_sizeBkgrBitmap.cx > 0 && m_sizeBkgrBitmap.cy > 0) {
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    HGDIOBJ hOld = ::SelectObject(dcMem.m_hDC, m_hBkgrBitmap);
    int cx = m_sizeBkgrBitmap.cx, cy = m_sizeBkgrBitmap.cy;
    if (m_BkgrLocation == BACKGR_TILE) {
      for (int y = 0; y < rc.bottom; y += cy)
        for (int x = 0; x < rc.right; x += cx) pDC->BitBlt(x, y, cx, cy, &dcMem, 0, 0, SRCCOPY);
    } else {
      // A 100-pixel image in a client area 300 wide starts at x = 200 on the right. If the image
      // is wider than the client area, x turns negative and its left part is cut off.
      int x = (m_BkgrLocation == BACKGR_TOPRIGHT || m_BkgrLocation == BACKGR_BOTTOMRIGHT) ? rc.right - cx : 0;
      int y = (m_BkgrLocation == BACKGR_BOTTOMLEFT || m_BkgrLocation == BACKGR_BOTTOMRIGHT) ? rc.bottom - cy : 0;
      pDC->BitBlt(x, y, cx, cy, &dcMem, 0, 0, SRCCOPY);
    }
    ::SelectObject(dcMem.m_hDC, hOld);
  }
  return TRUE;
}

HBRUSH CDialogEx::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if ((m_brBkgr.GetSafeHandle() || m_hBkgrBitmap) &&
      (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN || nCtlColor == CTLCOLOR_DLG)) {
    // Labels and buttons show the dialog's own background through.
    pDC->SetBkMode(TRANSPARENT);
    // With an image but no colour the dialog gets the null brush too, so that only OnEraseBkgnd
    // paints behind the controls. The colour brush stays owned by the dialog.
    if (nCtlColor == CTLCOLOR_DLG && m_brBkgr.GetSafeHandle()) return static_cast<HBRUSH>(m_brBkgr.GetSafeHandle());
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  }
  return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// The bitmap outlives the window and is released by the destructor, so it is still there if the
// window is created again.
void CDialogEx::OnDestroy() {
  CDialog::OnDestroy();
}
