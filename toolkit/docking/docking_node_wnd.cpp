// The nodes' windows: paint goes to the node's PaintWindow through a
// buffered DC, mouse input to its OnWindowMouse.
#include "toolkit/docking/docking_node_wnd.h"

#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/docking/docking_internal.h"

// Creates, ends and serves the window a docking node owns. The window and its node point at each
// other, and either may go first: DestroyNodeWindow cuts the link before it destroys, so
// PostNcDestroy then skips OnWindowDestroyed, while a window destroyed from outside still reports
// to its node. PostNcDestroy deletes the object, so it must live on the heap. WindowProc offers a
// message to the tooltips, then to the node's OnWindowMessage, and only then handles painting,
// mouse and size itself.
void DestroyNodeWindow(CKTDockingPaneNodeWnd*& pWnd) {
  CKTDockingPaneNodeWnd* p = pWnd;
  pWnd = nullptr;
  if (!p) return;
  p->m_pNode = nullptr;
  if (p->GetSafeHwnd())
    p->DestroyWindow();  // PostNcDestroy deletes it
  else
    delete p;
}

void CKTDockingPaneNodeWnd::PostNcDestroy() {
  if (m_pNode) m_pNode->OnWindowDestroyed(this);
  delete this;
}

BOOL CKTDockingPaneNodeWnd::CreateFor(LPCSTR lpszClass, CWnd* pParent, DWORD dwStyle, DWORD dwExStyle,
                                      const CRect& rc) {
  return CreateEx(dwExStyle, lpszClass, "", dwStyle, rc, pParent, 0);
}

// Without a node the answer is -1, MFC's value for no tool under the point.
INT_PTR CKTDockingPaneNodeWnd::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  return m_pNode ? m_pNode->OnToolHitTest(const_cast<CKTDockingPaneNodeWnd*>(this), point, pTI) : -1;
}

LRESULT CKTDockingPaneNodeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_pNode) return CWnd::WindowProc(message, wParam, lParam);
  // Every message is first offered to the manager's tooltips.
  if (CKTDockingPaneManager* pManager = m_pNode->GetDockingPaneManager())
    CKTToolTipContext::RelayToolTipMessage(pManager->GetToolTipContext(), this, message, wParam, lParam);
  if (!m_pNode) return CWnd::WindowProc(message, wParam, lParam);
  LRESULT lResult = 0;
  if (m_pNode->OnWindowMessage(this, message, wParam, lParam, &lResult)) return lResult;
  if (!m_pNode) return CWnd::WindowProc(message, wParam, lParam);
  switch (message) {
    // Claims the erase as done, because WM_PAINT covers the whole client area and a separate erase
    // would flicker.
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWnd, &ps);
      CRect rc;
      GetClientRect(&rc);
      CDC* pDC = CDC::FromHandle(hdc);
      CDC memDC;
      CBitmap bmp;
      // The bitmap is at least 1 by 1, so a client area of 0 by 20 gets one of 1 by 20. If either
      // object can't be created, the node paints straight to the window.
      if (memDC.CreateCompatibleDC(pDC) && bmp.CreateCompatibleBitmap(pDC, std::max(1, rc.Width()), std::max(1, rc.Height()))) {
        CBitmap* pOld = memDC.SelectObject(&bmp);
        m_pNode->PaintWindow(this, &memDC, rc);
        pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &memDC, 0, 0, SRCCOPY);
        // GDI can't delete a bitmap that is still selected, so the old one goes back before bmp is
        // destroyed.
        memDC.SelectObject(pOld);
      } else {
        m_pNode->PaintWindow(this, pDC, rc);
      }
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: {
      CRect rc;
      GetClientRect(&rc);
      m_pNode->PaintWindow(this, CDC::FromHandle(reinterpret_cast<HDC>(wParam)), rc);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_MOUSEHOVER:
    case WM_CAPTURECHANGED:
      // The casts to short keep the sign: during capture an x of 0xFFFB is -5, not 65531.
      if (m_pNode->OnWindowMouse(this, message, CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))) return 0;
      break;
    case WM_SIZE:
      m_pNode->OnWindowSize();
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
