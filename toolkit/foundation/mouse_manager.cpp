/*
 * Keeps a per-thread list of tracked bars and decides from a thread mouse hook when they close.
 * The hook procedure first drops button-ups and repeated moves that must not get through, then
 * hands the message to an examination that hit-tests the bars from last to first. A message
 * outside them all, and outside trusted and input-method windows, either informs the unlocked bars
 * of a move or makes the bars leave. Since a bar's handler may take bars off the list, the loops
 * here are written to survive a list that shrinks under them. Leave watching is separate and runs
 * on a timer.
 */
#include "toolkit/foundation/mouse_manager.h"

#include <atomic>

#include "toolkit/foundation/draw_helpers.h"

namespace {

// GetData builds the manager on demand; the hook and the timer use GetDataNA, which only returns
// an existing one.
CThreadLocal<CKTMouseManager> g_threadMouseManager;

// The last mouse position any thread's hook saw; shared without a lock.
std::atomic<LONG> g_xLastMouse{-1};
std::atomic<LONG> g_yLastMouse{-1};

bool IsMoveMessage(UINT nMessage) { return nMessage == WM_MOUSEMOVE || nMessage == WM_NCMOUSEMOVE; }

// Starts at the parent, so a window is not its own ancestor. GetParent gives the owner for an
// owned popup, so such popups count as lying below the bar that owns them.
bool HasAncestor(HWND hWnd, HWND hWndAncestor) {
  for (HWND h = hWnd ? ::GetParent(hWnd) : nullptr; h; h = ::GetParent(h))
    if (h == hWndAncestor) return true;
  return false;
}

}  // namespace

int CKTTrackedBar::OnMouseHitTest(POINT ptScreen) {
  HWND hWnd = GetTrackedHwnd();
  if (!hWnd) return 0;
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  if (!::PtInRect(&rc, ptScreen)) return 0;
  // GetWindowRgn copies into a region that must already exist. It returns ERROR for a window
  // without a region, and then the whole rectangle counts as inside.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  BOOL bInside = TRUE;
  // Window regions are relative to the window's corner: with the window at (100, 50), screen point
  // (110, 70) is tested as (10, 20).
  if (::GetWindowRgn(hWnd, hRgn) != ERROR) bInside = ::PtInRegion(hRgn, ptScreen.x - rc.left, ptScreen.y - rc.top);
  ::DeleteObject(hRgn);
  return bInside ? 1 : 0;
}

CKTMouseManager* GetThreadMouseManager() { return g_threadMouseManager.GetData(); }

int CKTMouseManager::TrackedBarList::Find(CKTTrackedBar* pBar) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i) == pBar) return static_cast<int>(i);
  return -1;
}

CKTMouseManager::CKTMouseManager() {
  m_mouseHook = ::SetWindowsHookExA(WH_MOUSE, &MouseProc, nullptr, ::GetCurrentThreadId());
}

CKTMouseManager::~CKTMouseManager() {
  if (m_mouseHook) ::UnhookWindowsHookEx(m_mouseHook);
}

void CKTMouseManager::SetTrack(CKTTrackedBar* pBar) {
  if (!pBar) return;
  // Only the first bar to be tracked deselects the selected one; bars added while others are
  // tracked leave it alone.
  if (m_trackedBars.GetSize() == 0 && m_pSelectedBar && m_pSelectedBar != pBar)
    m_pSelectedBar->OnTrackedDeselect();
  if (m_trackedBars.Find(pBar) < 0) m_trackedBars.Add(pBar);
}

void CKTMouseManager::RemoveTrack(CKTTrackedBar* pBar) {
  int nIndex = m_trackedBars.Find(pBar);
  if (nIndex >= 0) m_trackedBars.RemoveAt(nIndex);
  // With the last bar gone, a fresh move lets the window under the cursor notice the mouse again.
  // This also runs when pBar was not on the list.
  if (m_trackedBars.GetSize() == 0) ForceMouseMove();
  m_bSkipNextButtonUp = FALSE;
}

void CKTMouseManager::SendTrackLost() {
  // Takes the first bar anew on each round, because OnTrackLost may remove any number of bars.
  while (m_trackedBars.GetSize() > 0) {
    CKTTrackedBar* pBar = m_trackedBars[0];
    pBar->OnTrackLost();
    // A bar that did not leave would be asked for ever.
    if (m_trackedBars.GetSize() > 0 && m_trackedBars[0] == pBar) RemoveTrack(pBar);
  }
}

void CKTMouseManager::LockTracked(BOOL bLock) {
  // Changes only the bars tracked at this moment, so a bar added later can be unlocked above
  // locked ones. Calls nest and must be paired.
  for (INT_PTR i = 0; i < m_trackedBars.GetSize(); ++i) m_trackedBars[i]->m_lockDepth += bLock ? 1 : -1;
}

void CKTMouseManager::CloseUnlockedTracked() {
  if (m_trackedBars.GetSize() == 0 || m_trackedBars[0]->m_lockDepth <= 0) return;
  for (INT_PTR i = m_trackedBars.GetSize() - 1; i >= 0; --i) {
    // A handler may have removed more than its own bar: if the call for index 3 leaves one bar,
    // indexes 2 and 1 are skipped and 0 is still looked at.
    if (i >= m_trackedBars.GetSize()) continue;
    CKTTrackedBar* pBar = m_trackedBars[i];
    if (pBar->m_lockDepth == 0) pBar->OnTrackLost();
  }
}

BOOL CKTMouseManager::IsTracked(CKTTrackedBar* pBar) const {
  if (m_trackedBars.GetSize() == 0) return FALSE;
  return !pBar || pBar->m_lockDepth > 0 || m_trackedBars.Find(pBar) < 0;
}

CKTTrackedBar* CKTMouseManager::GetTopTracked() const {
  return m_trackedBars.GetSize() ? m_trackedBars[m_trackedBars.GetSize() - 1] : nullptr;
}

BOOL CKTMouseManager::IsTopParentLocked() const {
  return m_trackedBars.GetSize() > 0 && m_trackedBars[0]->m_lockDepth > 0;
}

void CKTMouseManager::AddTrustedWindow(HWND hWnd) { m_trustedWindows.Add(hWnd); }

void CKTMouseManager::RemoveTrustedWindow(HWND hWnd) {
  for (INT_PTR i = 0; i < m_trustedWindows.GetSize(); ++i) {
    if (m_trustedWindows[i] != hWnd) continue;
    m_trustedWindows.RemoveAt(i);
    return;
  }
}

void CKTMouseManager::ForceMouseMove() {
  // Cleared first, or MouseProc would swallow the new move as a repeat of the stored position.
  g_xLastMouse = -1;
  g_yLastMouse = -1;
  POINT pt;
  if (::GetCursorPos(&pt)) ::SetCursorPos(pt.x, pt.y);
}

int CKTMouseManager::HitTestTracked(POINT pt, HWND hWndPoint, BOOL bAncestors) {
  // Goes from the newest bar to the oldest, so the one opened last wins where they overlap. A hit
  // test of -2 rules the bar out altogether, while other values than 1 still let it match through
  // its child windows or, with bAncestors, through windows below it.
  for (INT_PTR i = m_trackedBars.GetSize() - 1; i >= 0; --i) {
    CKTTrackedBar* pBar = m_trackedBars[i];
    HWND hWndBar = pBar->GetTrackedHwnd();
    if (!hWndBar) continue;
    int nHit = pBar->OnMouseHitTest(pt);
    if (nHit == -2) continue;
    if (nHit == 1 || (hWndPoint && ::IsChild(hWndBar, hWndPoint)) || (bAncestors && HasAncestor(hWndPoint, hWndBar)))
      return static_cast<int>(i);
  }
  return -1;
}

BOOL CKTMouseManager::IsTrustedOrImePoint(POINT pt, HWND hWndPoint) const {
  for (INT_PTR i = 0; i < m_trustedWindows.GetSize(); ++i) {
    HWND hWnd = m_trustedWindows[i];
    if (!::IsWindow(hWnd) || !::IsWindowVisible(hWnd)) continue;
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    if (::PtInRect(&rc, pt)) return TRUE;
  }
  // Input-method windows never close popups.
  return hWndPoint && (::GetClassLongA(hWndPoint, GCL_STYLE) & CS_IME) != 0;
}

void CKTMouseManager::ExamineMouseMessage(UINT nMessage, POINT pt) {
  HWND hWndPoint = ::WindowFromPoint(pt);
  int nHit = HitTestTracked(pt, hWndPoint, TRUE);
  if (nHit >= 0) {
    // A button message in a locked bar closes the unlocked bars, unless the button-up of an
    // opening click is still awaited.
    if (m_trackedBars[nHit]->m_lockDepth > 0 && !IsMoveMessage(nMessage) && !m_bSkipNextButtonUp) {
      CloseUnlockedTracked();
      g_xLastMouse = 0;
      g_yLastMouse = 0;
    }
    return;
  }
  if (IsTrustedOrImePoint(pt, hWndPoint)) return;

  for (INT_PTR i = 0; i < m_trackedBars.GetSize(); ++i) {
    CKTTrackedBar* pBar = m_trackedBars[i];
    switch (nMessage) {
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE:
        // Unlocked bars hear of moves outside them, in their own client coordinates.
        if (pBar->m_lockDepth == 0) {
          POINT ptClient = pt;
          if (HWND hWndBar = pBar->GetTrackedHwnd()) ::ScreenToClient(hWndBar, &ptClient);
          pBar->OnTrackedMouseMove(0, ptClient);
        }
        break;
      case WM_LBUTTONUP:
      case WM_NCLBUTTONUP:
        if (m_lockCount > 0) break;
        SendTrackLost();
        // SendTrackLost has emptied the list this loop walks, so the loop must not go on.
        return;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
      case WM_NCMBUTTONDOWN:
        SendTrackLost();
        return;
      default:
        break;
    }
  }
}

BOOL CKTMouseManager::IsClickOutsideTrackedBars(CKTTrackedBar* pBar, UINT nMessage) {
  switch (nMessage) {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      break;
    default:
      return FALSE;
  }
  POINT pt;
  ::GetCursorPos(&pt);
  HWND hWndPoint = ::WindowFromPoint(pt);
  int nHit = HitTestTracked(pt, hWndPoint, FALSE);
  if (nHit >= 0) {
    // A click into a locked bar is outside for an unlocked one: the locked
    // bar stays, the unlocked one closes.
    BOOL bMatchLocked = m_trackedBars[nHit]->m_lockDepth > 0;
    // A null pBar counts as unlocked.
    BOOL bBarLocked = pBar && pBar->m_lockDepth > 0;
    if (!(bMatchLocked && !bBarLocked)) return FALSE;
  }
  if (m_trackedBars.GetSize() == 0) return TRUE;
  return !IsTrustedOrImePoint(pt, hWndPoint);
}

void CKTMouseManager::TrackMouseLeave(HWND hWnd) {
  if (hWnd == m_hwndWatchedForLeave) return;
  HWND hWndOld = m_hwndWatchedForLeave;
  // Set before the message is sent, as its handler may call back in here and choose another
  // window; the test before SetTimer then keeps this call from starting a timer for a window no
  // longer watched.
  m_hwndWatchedForLeave = hWnd;
  if (hWndOld && ::IsWindow(hWndOld)) {
    ::KillTimer(hWndOld, KT_LEAVE_CHECK_TIMER);
    ::SendMessageA(hWndOld, WM_MOUSELEAVE, 0, 0);
  }
  if (hWnd && m_hwndWatchedForLeave == hWnd) ::SetTimer(hWnd, KT_LEAVE_CHECK_TIMER, 50, &MouseLeaveTimerProc);
}

void CALLBACK CKTMouseManager::MouseLeaveTimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
  CKTMouseManager* pManager = g_threadMouseManager.GetDataNA();
  if (!::IsWindow(hWnd)) {
    ::KillTimer(hWnd, KT_LEAVE_CHECK_TIMER);
    if (pManager && pManager->m_hwndWatchedForLeave == hWnd) pManager->m_hwndWatchedForLeave = nullptr;
    return;
  }
  POINT pt;
  ::GetCursorPos(&pt);
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
  // Inside the rectangle the watch goes on, except for a plain child window whose top-level parent
  // is not active: that counts as left.
  if (::PtInRect(&rc, pt) &&
      (!(dwStyle & WS_CHILD) || (dwStyle & WS_POPUP) || IsTopLevelParentActive(hWnd)))
    return;
  ::KillTimer(hWnd, KT_LEAVE_CHECK_TIMER);
  // Cleared so that a later TrackMouseLeave for the same window starts a new watch instead of
  // returning early.
  if (pManager && pManager->m_hwndWatchedForLeave == hWnd) pManager->m_hwndWatchedForLeave = nullptr;
  ::PostMessageA(hWnd, WM_MOUSELEAVE, 0, 0);
}

LRESULT CALLBACK CKTMouseManager::MouseProc(int nCode, WPARAM wParam, LPARAM lParam) {
  CKTMouseManager* pManager = g_threadMouseManager.GetDataNA();
  HHOOK hHook = pManager ? pManager->m_mouseHook : nullptr;
  if (nCode != HC_ACTION || !pManager || !lParam) return ::CallNextHookEx(hHook, nCode, wParam, lParam);

  UINT nMessage = static_cast<UINT>(wParam);
  POINT pt = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->pt;
  // A new press drops a leftover flag, so that its own button-up is not eaten. The hook runs
  // before the press is delivered, so a flag set while handling it survives.
  if (nMessage == WM_LBUTTONDOWN || nMessage == WM_RBUTTONDOWN) pManager->m_bSkipNextButtonUp = FALSE;
  if ((nMessage == WM_LBUTTONUP || nMessage == WM_NCLBUTTONUP) && pManager->m_bSkipNextButtonUp) {
    pManager->m_bSkipNextButtonUp = FALSE;
    return 1;
  }
  BOOL bTracking = pManager->m_trackedBars.GetSize() > 0;
  if (bTracking && IsMoveMessage(nMessage) && pt.x == g_xLastMouse && pt.y == g_yLastMouse) return 1;
  // Stored before the examination, which may reset the position itself; storing it afterwards
  // would undo that.
  g_xLastMouse = pt.x;
  g_yLastMouse = pt.y;
  if (bTracking) pManager->ExamineMouseMessage(nMessage, pt);
  return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}
