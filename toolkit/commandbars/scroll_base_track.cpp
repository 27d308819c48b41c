// The scroll base's mouse loop: a press on an arrow or the track repeats its
// command while the cursor stays over the part (first after 4/5 of the
// double-click time, then every tenth of it); a press on the thumb drags it
// and snaps it back to where the drag began while the cursor is far off the
// bar (sliders never snap back). The loop holds the capture and raises the
// thread's mouse-manager lock; it ends on release, on loss of capture, when
// the window is destroyed or on WM_QUIT, which it posts again.
#include <algorithm>

#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/foundation/mouse_manager.h"

namespace {

// The last mouse message the loop converts (the extra buttons' up).
constexpr UINT kLastTrackedMouseMessage = 0x020D;
// How far beyond the bar a dragged thumb keeps following: thumb sizes
// along the axis, bar thicknesses across it.
constexpr int kDragAxisThumbs = 2;
constexpr int kDragCrossThicknesses = 8;
// Repeat intervals as fractions of the double-click time.
UINT FirstRepeatInterval() { return ::GetDoubleClickTime() * 4 / 5; }
// A double-click time of 500 ms gives a first wait of 400 ms and then one command every 50 ms.
UINT NextRepeatInterval() { return ::GetDoubleClickTime() / 10; }

// Holds the owner named by the scroll base for the length of a loop.
class HolderRef {
 public:
  // A null holder is accepted and makes both the constructor and the destructor do nothing.
  explicit HolderRef(CCmdTarget* pHolder) : m_pHolder(pHolder) {
    if (m_pHolder) m_pHolder->InternalAddRef();
  }
  ~HolderRef() {
    if (m_pHolder) m_pHolder->InternalRelease();
  }
  HolderRef(const HolderRef&) = delete;
  HolderRef& operator=(const HolderRef&) = delete;

 private:
  CCmdTarget* m_pHolder;
};

// Keeps the manager it locked, so that the unlock goes to the same one however the scope is left.
class MouseLock {
 public:
  MouseLock() : m_pManager(GetThreadMouseManager()) {
    if (m_pManager) m_pManager->LockMouseMove();
  }
  ~MouseLock() {
    if (m_pManager) m_pManager->UnlockMouseMove();
  }
  MouseLock(const MouseLock&) = delete;
  MouseLock& operator=(const MouseLock&) = delete;

 private:
  CKTMouseManager* m_pManager;
};

RECT AxisRect(const SCROLLBARPOSINFO& spi, int nFrom, int nTo) {
  if (spi.bVertical) return RECT{spi.nCrossStart, nFrom, spi.nCrossEnd, nTo};
  return RECT{nFrom, spi.nCrossStart, nTo, spi.nCrossEnd};
}

BOOL IsLoopMouseMessage(UINT nMessage) {
  return nMessage >= WM_MOUSEFIRST && nMessage <= kLastTrackedMouseMessage;
}

}  // namespace

// Sorts the press into a part, sets up the tracking record, runs the loop and tears the record
// down again. The record also marks a loop as running, so a nested call returns at once. EndScroll
// leaves the record in place, because the handlers that call it are still on the stack.
void CKTScrollBase::PerformTrackInit(HWND hWnd, int x, int y, SCROLLBARPOSINFO* pSPI, BOOL bShift) {
  ASSERT(pSPI);
  if (m_pTracking || !pSPI || !::IsWindow(hWnd)) return;
  // Declared before the other locals, so its release, which may destroy the owner, comes after the
  // last use of the members.
  HolderRef hold(GetTrackingHolder());
  SCROLLBARPOSINFO& g = *pSPI;
  const int c = g.bVertical ? y : x;

  m_pTracking = new SCROLLBARTRACKINFO;
  SCROLLBARTRACKINFO* t = m_pTracking;
  t->hWndTrack = hWnd;
  t->pSPI = pSPI;

  RECT rcPart = {};
  BOOL bThumb = FALSE;
  int nThumbOffset = 0;
  if (c < g.nFirstArrowEdge) {
    g.nHotPart = ktScrollPartFirstArrow;
    t->nCommand = SB_LINEUP;
    rcPart = AxisRect(g, g.nBarStart, g.nFirstArrowEdge);
  } else if (c < g.nSecondArrowEdge && c < g.nThumbStart) {
    g.nHotPart = ktScrollPartTrackBefore;
    t->nCommand = SB_PAGEUP;
    rcPart = AxisRect(g, g.nFirstArrowEdge, g.nThumbStart);
  } else if (c < g.nThumbEnd) {
    g.nHotPart = ktScrollPartThumb;
    bThumb = TRUE;
    // Zero or negative: a press at 100 on a thumb that starts at 92 stores -8, and moving the
    // cursor to 110 then puts the thumb at 102.
    nThumbOffset = g.nThumbStart - c;
  } else if (c < g.nSecondArrowEdge) {
    g.nHotPart = ktScrollPartTrackAfter;
    t->nCommand = SB_PAGEDOWN;
    rcPart = AxisRect(g, g.nThumbEnd, g.nSecondArrowEdge);
  } else {
    g.nHotPart = ktScrollPartSecondArrow;
    t->nCommand = SB_LINEDOWN;
    rcPart = AxisRect(g, g.nSecondArrowEdge, g.nBarEnd);
  }
  // Shift on the track: the thumb jumps to centre on the cursor and drags.
  if (bShift && (g.nHotPart == ktScrollPartTrackBefore || g.nHotPart == ktScrollPartTrackAfter)) {
    g.nHotPart = ktScrollPartThumb;
    bThumb = TRUE;
    // A thumb of 17 gives -8, so a cursor at 120 moves the thumb's start to 112.
    nThumbOffset = -g.nThumbLength / 2;
  }

  if (bThumb) {
    if (g.nThumbLength >= g.nSecondArrowEdge - g.nFirstArrowEdge) {
      // Nothing to drag.
      delete m_pTracking;
      m_pTracking = nullptr;
      return;
    }
    t->nCommand = SB_THUMBPOSITION;
    CalcTrackDragRect(t);
    // OnTrackThumb falls back to nDragStart when the cursor strays too far. With nLastPixel equal
    // to the thumb start, an ordinary press moves nothing, while a Shift press moves the thumb in
    // the first OnTrackThumb call.
    g.nDragStart = t->nLastPixel = g.nThumbStart;
    t->nLastPos = t->nNewPos = g.nPos;
    t->nThumbOffset = nThumbOffset;
    t->bDragging = TRUE;
    ::SetCapture(hWnd);
    DoScroll(SB_THUMBTRACK, g.nPos);
  }

  // The owner's code in DoScroll may have destroyed the window or moved the capture, so the window
  // is tested and the capture set again.
  if (::IsWindow(hWnd)) {
    ::SetCapture(hWnd);
    if (bThumb) {
      OnTrackThumb(WM_LBUTTONDOWN, x, y);
      RedrawScrollBar();
    } else {
      // The rectangle must be set before the call. bInside is still FALSE, so the press counts as
      // entering the part, which sends the first command and starts the repeat timer.
      t->rcTrack = rcPart;
      OnTrackPart(WM_LBUTTONDOWN, x, y);
    }
  }

  {
    // The lock covers the tracking loop only; PumpAnimation below runs without it.
    MouseLock lock;
    RunTrackLoop(hWnd);
  }

  const BOOL bWindow = ::IsWindow(hWnd);
  // A loop ended by WM_QUIT still holds the capture.
  if (bWindow && ::GetCapture() == hWnd) ::ReleaseCapture();
  if (m_pTracking) {
    // The timer is still set when the loop ended without EndScroll, for example because another
    // window took the capture.
    if (m_pTracking->nTimer && bWindow) ::KillTimer(hWnd, KT_SCROLL_REPEAT_TIMER);
    delete m_pTracking;
    m_pTracking = nullptr;
  }
  if (!bWindow) return;
  POINT pt = {};
  ::GetCursorPos(&pt);
  ::ScreenToClient(hWnd, &pt);
  // The button may have been released anywhere, so the hot part is found again from the present
  // cursor position.
  m_spi.nHotPart = HitTestScrollBar(pt.x, pt.y);
  RedrawScrollBar();
  PumpAnimation(hWnd);
}

// The conditions are tested again after each message, since a handler can destroy the window or
// release the capture. Messages of the thread's other windows are dispatched as usual, but mouse
// messages go to the tracking handlers and reach no window procedure.
void CKTScrollBase::RunTrackLoop(HWND hWnd) {
  while (::IsWindow(hWnd) && ::GetCapture() == hWnd && m_pTracking) {
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == KT_SCROLL_REPEAT_TIMER) {
      OnAutoRepeat();
    } else if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == KT_SCROLL_ANIMATION_TIMER) {
      OnAnimationStep();
    } else if (IsLoopMouseMessage(msg.message)) {
      // The screen position is converted rather than lParam, whose coordinates may belong to
      // another window or, for the wheel, to the screen.
      POINT pt = msg.pt;
      ::ScreenToClient(hWnd, &pt);
      if (m_pTracking->bDragging)
        OnTrackThumb(msg.message, pt.x, pt.y);
      else
        OnTrackPart(msg.message, pt.x, pt.y);
    } else {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
}

// Lets a scroll animation that is still running finish before PerformTrackInit returns. Unlike the
// tracking loop it needs no capture and dispatches mouse messages normally. OnAnimationStep or a
// dispatched handler has to clear m_bAnimating to end it.
void CKTScrollBase::PumpAnimation(HWND hWnd) {
  while (m_bAnimating && ::IsWindow(hWnd)) {
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == KT_SCROLL_ANIMATION_TIMER) {
      OnAnimationStep();
    } else {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
}

// Message 0 comes from OnAutoRepeat and only brings the inside state up to date, without sending a
// command.
void CKTScrollBase::OnTrackPart(UINT nMessage, int x, int y) {
  if (nMessage != 0 && !IsLoopMouseMessage(nMessage)) return;
  SCROLLBARTRACKINFO* t = m_pTracking;
  if (!t) return;
  const SCROLLBARPOSINFO& g = *t->pSPI;
  // Paging stops under the cursor: the page part ends at the thumb.
  if (g.nHotPart == ktScrollPartTrackBefore) {
    (g.bVertical ? t->rcTrack.bottom : t->rcTrack.right) = g.nThumbStart;
  } else if (g.nHotPart == ktScrollPartTrackAfter) {
    (g.bVertical ? t->rcTrack.top : t->rcTrack.left) = g.nThumbEnd;
  }
  const POINT pt = {x, y};
  const BOOL bInside = ::PtInRect(&t->rcTrack, pt);
  const BOOL bWasInside = t->bInside;
  if (bInside != bWasInside) {
    t->bInside = bInside;
    RedrawScrollBar();
  }
  UINT nInterval = 0;
  switch (nMessage) {
    case WM_LBUTTONDOWN:
      t->nTimer = 0;
      nInterval = FirstRepeatInterval();
      break;
    case WM_MOUSEMOVE:
      nInterval = NextRepeatInterval();
      break;
    case WM_LBUTTONUP:
      EndScroll(FALSE);
      return;
    default:
      break;
  }
  // Only crossing into the part sends a command here; moves within it leave the timer alone.
  // Leaving does not stop the timer, but its ticks do nothing while the cursor is outside.
  if ((nMessage == WM_LBUTTONDOWN || nMessage == WM_MOUSEMOVE) && bInside && !bWasInside) {
    m_nRepeatInterval = static_cast<int>(nInterval);
    t->nTimer = ::SetTimer(t->hWndTrack, KT_SCROLL_REPEAT_TIMER, nInterval, nullptr);
    DoScroll(t->nCommand, 0);
  }
}

// A timer message brings no client position, so the cursor is read afresh. OnTrackPart then
// adjusts the page part to the moved thumb, and paging pauses once the thumb lies under the
// cursor.
void CKTScrollBase::OnAutoRepeat() {
  SCROLLBARTRACKINFO* t = m_pTracking;
  if (!t) return;
  POINT pt = {};
  ::GetCursorPos(&pt);
  ::ScreenToClient(t->hWndTrack, &pt);
  OnTrackPart(0, pt.x, pt.y);
  if (!m_pTracking || !m_pTracking->bInside) return;
  const UINT nInterval = NextRepeatInterval();
  m_nRepeatInterval = static_cast<int>(nInterval);
  // Setting the same timer id replaces the long first interval with the short one.
  t->nTimer = ::SetTimer(t->hWndTrack, KT_SCROLL_REPEAT_TIMER, nInterval, nullptr);
  DoScroll(t->nCommand, 0);
}

void CKTScrollBase::OnTrackThumb(UINT nMessage, int x, int y) {
  if (!IsLoopMouseMessage(nMessage)) return;
  SCROLLBARTRACKINFO* t = m_pTracking;
  if (!t) return;
  const SCROLLBARPOSINFO& g = *t->pSPI;
  const CKTScrollBarPaintManager* pPainter = GetScrollBarPaintManager();
  const BOOL bFixedThumb = pPainter && pPainter->m_nThumbLength > 0;
  const POINT pt = {x, y};
  // Used as it stands when the cursor is outside the drag rectangle, which is what snaps the thumb
  // back.
  int nPixel = g.nDragStart;
  if (::PtInRect(&t->rcTrack, pt) || bFixedThumb) {
    const int c = g.bVertical ? y : x;
    // With a track start of 17 and length of 149, a cursor at 300 is held to 166. The max keeps
    // the upper bound from falling below the lower one, which std::clamp requires.
    nPixel = std::clamp(c + t->nThumbOffset, g.nTrackStart, g.nTrackStart + std::max(0, g.nTrackLength));
  }
  MoveThumb(nPixel);
  if (!m_pTracking) return;
  // Testing the button as well ends the drag on the next mouse message when the release itself did
  // not reach this loop.
  if (nMessage == WM_LBUTTONUP || !(::GetKeyState(VK_LBUTTON) & 0x8000)) EndScroll(FALSE);
}

void CKTScrollBase::MoveThumb(int nPixel) {
  SCROLLBARTRACKINFO* t = m_pTracking;
  if (!t || nPixel == t->nLastPixel) return;
  SCROLLBARPOSINFO& g = *t->pSPI;
  const int nNewPos = PosFromPixel(&g, nPixel);
  t->nNewPos = nNewPos;
  // Several neighbouring pixels can map to one position; the thumb then still moves, but the owner
  // is not told again.
  if (nNewPos != t->nLastPos) {
    DoScroll(SB_THUMBTRACK, nNewPos);
    if (!m_pTracking) return;
    t->nLastPos = nNewPos;
  }
  // Written after DoScroll, because an owner that recomputes the geometry there would put the
  // thumb at the rounded place of its position and not under the cursor.
  g.nThumbStart = nPixel;
  g.nThumbEnd = nPixel + g.nThumbLength;
  t->nLastPixel = nPixel;
  RedrawScrollBar();
}

// Giving up the capture makes RunTrackLoop stop at its next test. A drag then reports its final
// position, a repeating part loses its timer, and SB_ENDSCROLL comes last in both cases.
void CKTScrollBase::EndScroll(BOOL bRevert) {
  SCROLLBARTRACKINFO* t = m_pTracking;
  if (!t) return;
  if (::GetCapture() == t->hWndTrack) ::ReleaseCapture();
  if (t->bDragging) {
    if (bRevert) t->nLastPos = t->pSPI->nPos;
    DoScroll(SB_THUMBPOSITION, t->nLastPos);
    RedrawScrollBar();
  } else if (t->nTimer) {
    if (::IsWindow(t->hWndTrack)) ::KillTimer(t->hWndTrack, KT_SCROLL_REPEAT_TIMER);
    t->nTimer = 0;
  }
  DoScroll(SB_ENDSCROLL, 0);
}

// Uses the system's thumb size, not the drawn length. A vertical bar 17 wide and 200 high at the
// origin, with a system thumb of 17, gives -136 to 153 across and -34 to 234 along the axis.
void CKTScrollBase::CalcTrackDragRect(SCROLLBARTRACKINFO* pTracking) const {
  const SCROLLBARPOSINFO& g = *pTracking->pSPI;
  const int nThumb = ::GetSystemMetrics(g.bVertical ? SM_CYVTHUMB : SM_CXHTHUMB);
  const int nThickness = g.nCrossEnd - g.nCrossStart;
  const int nCrossStart = g.nCrossStart - kDragCrossThicknesses * nThickness;
  const int nCrossEnd = g.nCrossEnd + kDragCrossThicknesses * nThickness;
  const int nAxisStart = g.nBarStart - kDragAxisThumbs * nThumb;
  const int nAxisEnd = g.nBarEnd + kDragAxisThumbs * nThumb;
  if (g.bVertical)
    pTracking->rcTrack = RECT{nCrossStart, nAxisStart, nCrossEnd, nAxisEnd};
  else
    pTracking->rcTrack = RECT{nAxisStart, nCrossStart, nAxisEnd, nCrossEnd};
}
