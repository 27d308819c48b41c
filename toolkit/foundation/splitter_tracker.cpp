/*
 * Runs the modal drag of a splitter bar. Track captures the mouse, picks one of two ways to show
 * the bar, a semi-transparent popup or drawing straight on a window's DC, and pumps messages
 * itself until the drag ends. Both ways go through OnInvertTracker, which reads the members Track
 * has just set up, so it works only between Track's set-up and clean-up.
 */
#include "toolkit/foundation/splitter_tracker.h"

#include <algorithm>

#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/version_helpers.h"

CKTSplitterDragTracker::CKTSplitterDragTracker(BOOL bInvert, BOOL bDesktopDC)
    : m_bInvert(bInvert), m_bounds(0, 0, 0, 0), m_bScreenDC(bDesktopDC) {
  // Looked up at run time: if the export is absent the pointer stays null and Track falls back to
  // drawing on a DC.
  HMODULE hUser = ::GetModuleHandleA("USER32");
  if (hUser)
    m_setLayeredWindowAttributes = reinterpret_cast<BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD)>(
        reinterpret_cast<void*>(::GetProcAddress(hUser, "SetLayeredWindowAttributes")));
}

// Every mode inverts itself: drawing twice at one place erases the bar.
void CKTSplitterDragTracker::OnInvertTracker(CRect rect) {
  // rect is a copy, so converting it leaves the caller's screen rectangle alone.
  if (!m_bScreenDC && m_pWnd) m_pWnd->ScreenToClient(&rect);
  if (m_pBarWnd) {
    m_pBarWnd->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    return;
  }
  if (!m_pDC) return;
  if (m_bInvert) {
    m_pDC->InvertRect(&rect);
  } else {
    CBrush* pOld = m_pDC->SelectObject(CDC::GetHalftoneBrush());
    m_pDC->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    if (pOld) m_pDC->SelectObject(pOld);
  }
}

BOOL CKTSplitterDragTracker::Track(CWnd* pTrackWnd, CRect rcAvail, CRect& rectTracker, CPoint point, BOOL bHoriz) {
  pTrackWnd->SetCapture();
  m_pDC = nullptr;
  m_pBarWnd = nullptr;
  BOOL bLocked = FALSE;

  // The popup can show one rectangle only, so it is used just when no bounds have to be drawn
  // beside the bar.
  if (m_bounds.IsRectEmpty() && m_bScreenDC && GetSystemVersion()->IsVistaOrLater() &&
      m_setLayeredWindowAttributes && !CKTColorManager::IsLowColor(nullptr)) {
    LPCSTR lpszClass = ::AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW),
                                             (HBRUSH)::GetStockObject(BLACK_BRUSH));
    m_pBarWnd = new CWnd;
    m_pBarWnd->CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, lpszClass, nullptr, WS_POPUP,
                        CRect(0, 0, 0, 0), nullptr, 0);
    m_setLayeredWindowAttributes(m_pBarWnd->GetSafeHwnd(), 0, 100, LWA_ALPHA);
  } else {
    m_pWnd = m_bScreenDC ? CWnd::GetDesktopWindow() : pTrackWnd;
    // The lock keeps other windows from painting under the bar, which would spoil the later erase;
    // DCX_LOCKWINDOWUPDATE lets this DC draw in spite of it.
    bLocked = m_pWnd->LockWindowUpdate();
    m_pDC = m_pWnd->GetDCEx(nullptr, DCX_WINDOW | DCX_CACHE | (bLocked ? DCX_LOCKWINDOWUPDATE : 0));
  }

  // Keeps the grab offset: with the bar at 200 and the press at 203, dx is -3, so a mouse at 250
  // puts the bar at 247.
  int dx = bHoriz ? rectTracker.left - point.x : 0;
  int dy = bHoriz ? 0 : rectTracker.top - point.y;

  OnInvertTracker(rectTracker);
  if (!m_bounds.IsRectEmpty()) OnInvertTracker(m_bounds);

  BOOL bAccept = FALSE;
  MSG msg;
  // Losing the capture also ends the loop, with bAccept still FALSE.
  while (::GetCapture() == pTrackWnd->GetSafeHwnd() && ::GetMessageA(&msg, nullptr, 0, 0)) {
    if (msg.message == WM_MOUSEMOVE) {
      CPoint pt((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
      ::ClientToScreen(msg.hwnd, &pt);
      // std::clamp needs low <= high, hence the std::max for an inverted rcAvail.
      pt.x = std::clamp((int)(pt.x + dx), (int)rcAvail.left, std::max((int)rcAvail.left, (int)rcAvail.right));
      pt.y = std::clamp((int)(pt.y + dy), (int)rcAvail.top, std::max((int)rcAvail.top, (int)rcAvail.bottom));
      if (bHoriz) {
        if (pt.x != rectTracker.left) {
          OnInvertTracker(rectTracker);
          rectTracker.OffsetRect(pt.x - rectTracker.left, 0);
          OnInvertTracker(rectTracker);
        }
      } else if (pt.y != rectTracker.top) {
        OnInvertTracker(rectTracker);
        rectTracker.OffsetRect(0, pt.y - rectTracker.top);
        OnInvertTracker(rectTracker);
      }
    } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      break;
    } else if (msg.message == WM_LBUTTONUP) {
      bAccept = TRUE;
      break;
    } else {
      ::DispatchMessageA(&msg);
    }
  }

  if (!m_bounds.IsRectEmpty()) OnInvertTracker(m_bounds);
  OnInvertTracker(rectTracker);
  if (::GetCapture() == pTrackWnd->GetSafeHwnd()) ::ReleaseCapture();

  if (m_pBarWnd) {
    m_pBarWnd->DestroyWindow();
    delete m_pBarWnd;
    m_pBarWnd = nullptr;
  } else if (m_pWnd) {
    if (bLocked) m_pWnd->UnlockWindowUpdate();
    if (m_pDC) ::ReleaseDC(m_pWnd->GetSafeHwnd(), m_pDC->GetSafeHdc());
    m_pDC = nullptr;
  }
  // rectTracker keeps the last dragged position after a cancel too, so callers must check the
  // result before using it.
  return bAccept;
}
