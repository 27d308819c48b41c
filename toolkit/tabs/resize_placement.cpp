// The kept window placement and the size grip of the resize object.
#include "platform/afx/afx_app.h"
#include "toolkit/tabs/resize.h"

BOOL KTLoadWindowPlacement(HWND hWnd, LPCSTR lpszSection) {
  CWinApp* pApp = AfxGetApp();
  if (!pApp || !::IsWindow(hWnd)) return FALSE;
  LPBYTE pData = nullptr;
  UINT nBytes = 0;
  // GetProfileBinary allocates the data with new[], and the caller owns it; hence the delete[] on
  // the way out, which also covers a null pointer or a wrong size.
  pApp->GetProfileBinary(lpszSection, kPlacementEntry, &pData, &nBytes);
  BOOL bResult = FALSE;
  static_assert(sizeof(WINDOWPLACEMENT) == kPlacementBytes, "the kept placement is the 32-bit record");
  // Data of another length is ignored and the window stays where it is; the result is then FALSE.
  if (pData && nBytes == kPlacementBytes) {
    WINDOWPLACEMENT wp;
    memcpy(&wp, pData, kPlacementBytes);
    bResult = ::SetWindowPlacement(hWnd, &wp);
  }
  delete[] pData;
  return bResult;
}

BOOL KTSaveWindowPlacement(HWND hWnd, LPCSTR lpszSection) {
  CWinApp* pApp = AfxGetApp();
  WINDOWPLACEMENT wp{};
  // GetWindowPlacement requires the length to be filled in beforehand.
  wp.length = sizeof wp;
  if (!pApp || !::IsWindow(hWnd) || !::GetWindowPlacement(hWnd, &wp)) return FALSE;
  pApp->WriteProfileBinary(lpszSection, kPlacementEntry, reinterpret_cast<LPBYTE>(&wp), kPlacementBytes);
  return TRUE;
}

// ---- CKTSizeIcon ----

BEGIN_MESSAGE_MAP(CKTSizeIcon, CScrollBar)
  ON_WM_SETCURSOR()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CKTSizeIcon::CKTSizeIcon() : m_hCursor(::LoadCursorA(nullptr, IDC_SIZENWSE)) {}

BOOL CKTSizeIcon::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest == HTCLIENT) {
    ::SetCursor(m_hCursor);
    // TRUE ends the handling of WM_SETCURSOR, so the base class does not put its own cursor back.
    return TRUE;
  }
  return CScrollBar::OnSetCursor(pWnd, nHitTest, message);
}

// The grip never takes the focus.
void CKTSizeIcon::OnSetFocus(CWnd*) {}
