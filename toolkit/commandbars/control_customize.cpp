// Customise mode: dragging a control between bars and resizing its width
// by an edge.
//
// The drag runs the manager's drag tracker; a control dropped nowhere or
// moved leaves its bar (a group mark it began passes to the next control).
//
// The resize follows the mouse in a loop of its own: a two-pixel inverted
// frame on the desktop shows the new edges, Escape cancels, releasing the
// left button accepts. A WM_QUIT that arrives during the loop is posted
// again with its exit code and ends the loop, so the program's own loop
// still sees it.
#include <algorithm>

#include "toolkit/commandbars/control_internal.h"
#include "toolkit/commandbars/drag_tracker.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// Inverts a frame of the given thickness on a DC.
void InvertFrame(CDC* pDC, const CRect& rc, int nThickness) {
  if (!pDC) return;
  pDC->PatBlt(rc.left, rc.top, rc.Width(), nThickness, DSTINVERT);
  pDC->PatBlt(rc.left, rc.bottom - nThickness, rc.Width(), nThickness, DSTINVERT);
  pDC->PatBlt(rc.left, rc.top + nThickness, nThickness, rc.Height() - 2 * nThickness, DSTINVERT);
  pDC->PatBlt(rc.right - nThickness, rc.top + nThickness, nThickness, rc.Height() - 2 * nThickness, DSTINVERT);
}

// The desktop's DC for the resize frame, with the desktop's updates locked
// where the system allows it.
class DesktopFrameDC {
 public:
  DesktopFrameDC() {
    m_hWndDesktop = ::GetDesktopWindow();
    m_bLocked = ::LockWindowUpdate(m_hWndDesktop);
    m_hDC = ::GetDCEx(m_hWndDesktop, nullptr, DCX_WINDOW | DCX_CACHE | (m_bLocked ? DCX_LOCKWINDOWUPDATE : 0));
  }
  ~DesktopFrameDC() {
    if (m_hDC) ::ReleaseDC(m_hWndDesktop, m_hDC);
    if (m_bLocked) ::LockWindowUpdate(nullptr);
  }
  DesktopFrameDC(const DesktopFrameDC&) = delete;
  DesktopFrameDC& operator=(const DesktopFrameDC&) = delete;
  CDC* GetDC() const { return m_hDC ? CDC::FromHandle(m_hDC) : nullptr; }

 private:
  HWND m_hWndDesktop = nullptr;
  HDC m_hDC = nullptr;
  BOOL m_bLocked = FALSE;
};

}  // namespace

void CKTControl::CustomizeStartDrag(CPoint pt) {
  if (!m_pParent) return;
  CKTSelfReference hold(this);
  CKTCommandBar* pParent = m_pParent;
  if (pParent->GetPopupedIndex() != m_nIndex) pParent->SetPopupControl(-1, FALSE);
  pParent->ClearSelection();
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return;
  if (pCommandBars->GetDragControl() == this && IsCustomizeResizeAllow() && CustomizeStartResize(pt)) return;
  pCommandBars->SetDragControl(this);
  if (m_dwFlags & KT_CONTROLFLAG_NO_MOVABLE) return;

  const DROPEFFECT dropEffect = pCommandBars->GetDragTracker()->Track(this, FALSE);
  if (dropEffect != KT_DRAG_NONE && dropEffect != KT_DRAG_MOVED) return;
  // The control leaves its bar.
  if (!m_pParent || !m_pControls) return;
  pParent = m_pParent;
  CKTControls* pControls = m_pControls;
  pParent->SetPopupControl(-1, FALSE);
  pParent->ClearSelection();
  if (pCommandBars->GetDragControl() == this) pCommandBars->SetDragControl(nullptr);
  if (m_bBeginGroup) {
    if (CKTControl* pNext = pControls->GetAt(m_nIndex + 1)) pNext->SetBeginGroup(TRUE);
  }
  if (m_nIndex == 0 && pControls->GetCount() > 1) pControls->GetAt(1)->SetBeginGroup(FALSE);
  pControls->Remove(this);
  pParent->OnRecalcLayout();
}

BOOL CKTControl::CustomizeStartResize(CPoint point) {
  if (!m_rcControl.PtInRect(point)) return FALSE;
  const BOOL bLeftEdge = point.x - m_rcControl.left < kKTResizeLeftEdge;
  if (!bLeftEdge && m_rcControl.right - point.x > kKTResizeRightEdge) return FALSE;
  if (!m_pParent || !m_pParent->GetSafeHwnd()) return FALSE;
  CKTSelfReference hold(this);
  CKTCommandBar* pParent = m_pParent;
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars) pCommandBars->SetDragControl(nullptr);
  pParent->UpdateWindow();

  CRect rcScreen = m_rcControl;
  pParent->ClientToScreen(&rcScreen);
  const int nOldWidth = rcScreen.Width();
  const BOOL bAccepted = TrackResizeEdge(rcScreen, bLeftEdge);

  if (pCommandBars) pCommandBars->SetDragControl(this);
  if (bAccepted && rcScreen.Width() != nOldWidth && m_pParent) {
    int nWidth = rcScreen.Width();
    if (m_pParent->GetType() == ktBarTypePopup) nWidth -= GetPaintManager()->GetPopupBarGripperWidth(m_pParent);
    SetWidth(nWidth);
    m_pParent->OnRecalcLayout();
  }
  if (pParent->GetSafeHwnd()) pParent->Redraw(nullptr, TRUE);
  return TRUE;
}

BOOL CKTControl::TrackResizeEdge(CRect& rcScreen, BOOL bLeftEdge) {
  CKTCommandBar* pParent = m_pParent;
  const HWND hWndParent = pParent->GetSafeHwnd();
  const int nMinWidth = GetCustomizeMinWidth();
  DesktopFrameDC desktop;
  InvertFrame(desktop.GetDC(), rcScreen, kKTResizeFrame);
  ::SetCapture(hWndParent);
  ::SetCursor(GetResourceManager()->LoadCursor(KT_IDC_CUSTOMIZE_RESIZE));

  BOOL bAccepted = FALSE;
  for (;;) {
    if (::GetCapture() != hWndParent) break;
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      // Not ours to take: the program's loop must still end.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_LBUTTONUP) {
      bAccepted = TRUE;
      break;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
    if (msg.message != WM_MOUSEMOVE) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
      continue;
    }
    CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
    ::ClientToScreen(msg.hwnd ? msg.hwnd : hWndParent, &pt);
    CRect rcNew = rcScreen;
    if (bLeftEdge)
      rcNew.left = std::min(pt.x, static_cast<int>(rcNew.right) - nMinWidth);
    else
      rcNew.right = std::max(pt.x, static_cast<int>(rcNew.left) + nMinWidth);
    if (rcNew == rcScreen) continue;
    InvertFrame(desktop.GetDC(), rcScreen, kKTResizeFrame);
    rcScreen = rcNew;
    InvertFrame(desktop.GetDC(), rcScreen, kKTResizeFrame);
  }
  InvertFrame(desktop.GetDC(), rcScreen, kKTResizeFrame);
  if (::GetCapture() == hWndParent) ::ReleaseCapture();
  return bAccepted;
}
