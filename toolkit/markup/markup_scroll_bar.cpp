// The scroll bar: geometry and hit testing, hover, the press with its
// auto-repeat and thumb dragging in a modal loop, and drawing with the
// "SCROLLBAR" visual style or classic frame controls.
#include <algorithm>
#include <climits>

#include "platform/gdi/userdraw.h"
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_scroll_viewer.h"

namespace {

// SB_ commands as the viewer takes them; -1 for none.
constexpr int kNoCommand = -1;
// The drag rectangle reaches this many bar thicknesses beyond each side.
constexpr int kDragReachAcross = 8;
// Theme parts and state bases of the "SCROLLBAR" class.
constexpr int kPartArrow = 1;
constexpr int kPartThumbHorizontal = 2, kPartThumbVertical = 3;
constexpr int kPartPageBeforeHorizontal = 4, kPartPageAfterHorizontal = 5;
constexpr int kPartPageBeforeVertical = 6, kPartPageAfterVertical = 7;
constexpr int kPartGripperHorizontal = 8, kPartGripperVertical = 9;
// The "SCROLLBAR" arrow part numbers its states in groups of four, one group per direction. OnDraw
// adds a state and takes off 1: a pressed down arrow is 5 + 3 - 1 = 7.
constexpr int kArrowUp = 1, kArrowDown = 5, kArrowLeft = 9, kArrowRight = 13;
constexpr int kStateNormal = 1, kStateHot = 2, kStatePressed = 3, kStateDisabled = 4;
// The thumb gets its gripper only when longer than this.
constexpr int kMinThumbForGripper = 13;
// The smallest thumb a page-sized thumb is given.
constexpr int kMinThumb = 16;

// a * b / c in 64 bits, rounded as MulDiv rounds; -1 for c = 0.
int MulDiv64(long long a, long long b, long long c) {
  if (c == 0) return -1;
  const long long n = a * b;
  // Half the divisor is added to the magnitude and the sign is put back afterwards, so halves
  // round away from zero: 7 * 1 / 2 gives 4 and -7 * 1 / 2 gives -4.
  const long long q = (n >= 0) == (c > 0) ? (std::llabs(n) + std::llabs(c) / 2) / std::llabs(c)
                                          : -((std::llabs(n) + std::llabs(c) / 2) / std::llabs(c));
  return KTMarkupClampToInt(q);
}

}  // namespace

// The state of one press. m_pTrack owns it, and a non-null m_pTrack is what the other methods take
// as "a press is under way". Points and rectangles in it are in bar coordinates.
struct CKTMarkupScrollBar::Tracking {
  // Whether the pointer was in rcTrack at the last message or tick. It starts false, so the press
  // itself counts as entering the area and sends the first command.
  bool bInside = false;
  RECT rcTrack = {0, 0, 0, 0};
  int nCommand = kNoCommand;
  // Added to the pointer's coordinate along the bar to get the thumb's start, so it is zero or
  // negative.
  int nGrabOffset = 0;
  int nLastThumb = 0;
  // Where the thumb stood at the press; it goes back there while the pointer is outside rcDrag.
  int nOldThumb = 0;
  int nOldPosition = 0;
  // The last position sent while dragging. MoveThumbTo compares against it to avoid repeats, and
  // EndTracking sends it as the final one.
  int nNewPosition = 0;
  HWND hWnd = nullptr;
  bool bDragging = false;
  RECT rcDrag = {0, 0, 0, 0};
};

CKTMarkupScrollBar::CKTMarkupScrollBar() {
  memset(&m_si, 0, sizeof(m_si));
}

CKTMarkupScrollBar::~CKTMarkupScrollBar() { delete m_pTrack; }

// Asks only for the system thickness. The length is reported as 0 because the owner decides it
// when it arranges the bar.
SIZE CKTMarkupScrollBar::MeasureContent(CKTMarkupDrawingContext* /*pDC*/, int /*cx*/, int /*cy*/) {
  m_theme.OpenThemeData(nullptr, u"SCROLLBAR");
  if (m_nOrientation == kScrollVertical) return {::GetSystemMetrics(SM_CXVSCROLL), 0};
  return {0, ::GetSystemMetrics(SM_CYHSCROLL)};
}

SIZE CKTMarkupScrollBar::ArrangeContent(int cx, int cy) {
  ComputeGeometry({0, 0, cx, cy});
  return {cx, cy};
}

// Only stores the values and marks the arrangement dirty on a change. The geometry follows in
// ArrangeContent, so until then hit tests and drawing still use the old thumb.
void CKTMarkupScrollBar::SetScrollInfo(const SCROLLINFO& si) {
  const bool bChanged = si.nMax != m_si.nMax || si.nPage != m_si.nPage || si.nPos != m_si.nPos;
  m_si = si;
  if (bChanged) m_bArrangeDirty = TRUE;
}

BOOL CKTMarkupScrollBar::CanScroll() const {
  // Unsigned wrap-around does the comparison. With nMin 0 and nMax 99, a page of 40 leaves 59 and
  // can scroll, while a page of 100 wraps to 0xFFFFFFFF and cannot.
  return (UINT)m_si.nMax - m_si.nPage - (UINT)m_si.nMin < 0x7FFFFFFFu;
}

// Rebuilds the whole geometry from m_si and the rectangle. Start and end run along the bar and
// "across" is its thickness, so the code after the orientation branch serves both directions.
void CKTMarkupScrollBar::ComputeGeometry(const RECT& rc) {
  KTMarkupScrollBarGeometry& g = m_geometry;
  // The hot part outlives the reset, because the viewer arranges the bar again after scrolling and
  // the highlight or pressed look must not drop out.
  const int nHot = g.nHotPart;
  g = KTMarkupScrollBarGeometry();
  g.nHotPart = nHot;
  g.rcBar = rc;
  g.bVertical = m_nOrientation == kScrollVertical;
  if (g.bVertical) {
    g.nStart = rc.top, g.nEnd = rc.bottom, g.nAcrossStart = rc.left, g.nAcrossEnd = rc.right;
    g.nSystemArrow = ::GetSystemMetrics(SM_CYVSCROLL);
  } else {
    g.nStart = rc.left, g.nEnd = rc.right, g.nAcrossStart = rc.top, g.nAcrossEnd = rc.bottom;
    g.nSystemArrow = ::GetSystemMetrics(SM_CXHSCROLL);
  }
  // nPage is unsigned in SCROLLINFO, so it is capped before it becomes an int.
  g.nMin = m_si.nMin, g.nMax = m_si.nMax, g.nPage = (int)std::min<UINT>(m_si.nPage, INT_MAX), g.nPos = m_si.nPos;

  // With no page size the thumb stays as long as a system arrow.
  int nThumb = g.nSystemArrow;
  const int nLength = g.nEnd - g.nStart;
  // On a short bar the two arrows share the length: 20 pixels with a system arrow of 17 gives 10
  // each and no track.
  g.nArrow = std::min(g.nSystemArrow, nLength / 2);
  g.nFirstArrowEnd = g.nStart + g.nArrow;
  g.nSecondArrowStart = g.nEnd - g.nArrow;
  const long long range = (long long)g.nMax + 1 - g.nMin;
  // The thumb takes the page's share of the track, with a lower limit. For a 200 pixel bar with
  // arrows of 17, the track is 166; a page of 100 in a range of 400 gives 41.5, rounded to 42.
  if (g.nPage && range)
    nThumb = std::max(MulDiv64(nLength - 2 * g.nArrow, g.nPage, range), std::max(g.nSystemArrow / 2, kMinThumb));
  g.nTrackStart = g.nStart + g.nArrow;
  // The pixels the thumb can travel, 200 - (17 + 17 + 42) = 124 in the same example. It goes
  // negative when the smallest thumb is longer than the track, which DragMessage allows for.
  g.nFreeTrack = KTMarkupClampToInt((long long)g.nEnd - ((long long)g.nTrackStart + g.nArrow + nThumb));
  const long long p = std::max(g.nPage, 1);
  // When the page covers the range there is no travel to divide by, so the thumb sits at the
  // track's start. Otherwise position 150 of 300 gives 150 * 124 / 300 = 62, and the thumb starts
  // at 17 + 62 = 79.
  if (range == p)
    g.nThumbStart = g.nTrackStart;
  else
    g.nThumbStart = KTMarkupClampToInt(
        (long long)MulDiv64((long long)g.nPos - g.nMin, g.nFreeTrack, range - p) + g.nTrackStart);
  g.nThumbEnd = KTMarkupClampToInt((long long)g.nThumbStart + nThumb);
}

// Compares one coordinate with the part boundaries in order along the bar, so each test relies on
// the ones before it having failed. A bar that cannot scroll has no parts at all.
int CKTMarkupScrollBar::HitTest(int x, int y) const {
  const POINT pt = {x, y};
  if (!CanScroll() || !::PtInRect(&m_geometry.rcBar, pt)) return kScrollPartNone;
  const KTMarkupScrollBarGeometry& g = m_geometry;
  const int a = g.bVertical ? y : x;
  if (a < g.nFirstArrowEnd) return kScrollPartFirstArrow;
  if (g.nPopupLimit > 0 && g.nPopupLimit < a) return kScrollPartPopup;
  if (a >= g.nSecondArrowStart) return kScrollPartSecondArrow;
  if (a < g.nThumbStart) return kScrollPartPageBefore;
  if (a < g.nThumbEnd) return kScrollPartThumb;
  return kScrollPartPageAfter;
}

// ---- Hover

void CKTMarkupScrollBar::OnMouseMove(CKTMarkupMouseEventArgs* pArgs) {
  const POINT pt = pArgs->GetPosition(this);
  const int nPart = HitTest(pt.x, pt.y);
  // Redraws only when the pointer crosses into another part, not on each move.
  if (nPart != m_geometry.nHotPart) {
    m_geometry.nHotPart = nPart;
    InvalidateVisual();
  }
  pArgs->m_bHandled = TRUE;
}

void CKTMarkupScrollBar::OnMouseLeave(CKTMarkupMouseEventArgs* pArgs) {
  m_geometry.nHotPart = kScrollPartNone;
  InvalidateVisual();
  CKTMarkupControl::OnMouseLeave(pArgs);
}

// ---- Pressing

POINT CKTMarkupScrollBar::ClientToBar(POINT pt) const {
  // The event arguments are built only for their GetPosition, so that points from the message loop
  // are mapped to the bar just as ordinary mouse events are.
  const CKTMarkupMouseEventArgs args(nullptr, nullptr, nullptr, pt.x, pt.y);
  return args.GetPosition(this);
}

POINT CKTMarkupScrollBar::CursorInBar() const {
  POINT pt = {0, 0};
  ::GetCursorPos(&pt);
  if (m_pTrack && m_pTrack->hWnd) ::ScreenToClient(m_pTrack->hWnd, &pt);
  return ClientToBar(pt);
}

// The bar never changes its own position here. The viewer stores the new offset, and the bar
// learns of it through SetScrollInfo at the next arrange. Without a viewer as logical parent the
// command is dropped.
void CKTMarkupScrollBar::SendScroll(int nCommand, int nPosition) {
  if (CKTMarkupScrollViewer* pViewer = MarkupDynamicCast<CKTMarkupScrollViewer>(GetLogicalParent()))
    pViewer->Scroll(m_nOrientation, nCommand, nPosition);
}

// Does not return until the press is over, because RunTrackingLoop pumps the messages itself.
void CKTMarkupScrollBar::OnMouseLeftButtonDown(CKTMarkupMouseButtonEventArgs* pArgs) {
  // Set before the check below, so a click on a bar that cannot scroll is also used up.
  pArgs->m_bHandled = TRUE;
  if (!CanScroll() || m_pTrack) return;
  // The bar stays alive through the loop even when its tree lets go.
  CKTMarkupAutoPtr<> self(this);
  // Supplies the reference that self releases at the end of the scope.
  AddRef();
  if (StartTracking(pArgs->GetPosition(this), ::GetKeyState(VK_SHIFT) < 0)) RunTrackingLoop();
}

// Turns the part under the pointer into a command and an area, then handles the press as the first
// tracking message. Returns FALSE when no press is left to track, and the caller then skips the
// loop.
BOOL CKTMarkupScrollBar::StartTracking(POINT pt, BOOL bShift) {
  if (m_pTrack) return FALSE;
  m_pTrack = new Tracking;
  m_pTrack->hWnd = GetMarkupContext() ? GetMarkupContext()->GetOwnerWindow() : nullptr;
  const KTMarkupScrollBarGeometry& g = m_geometry;
  // Makes a rectangle from a stretch along the bar and the full thickness, for either orientation.
  auto span = [&](int a, int b) {
    return g.bVertical ? RECT{g.nAcrossStart, a, g.nAcrossEnd, b} : RECT{a, g.nAcrossStart, b, g.nAcrossEnd};
  };
  const int nPart = HitTest(pt.x, pt.y);
  switch (nPart) {
    case kScrollPartFirstArrow:
      m_pTrack->nCommand = SB_LINEUP;
      m_pTrack->rcTrack = span(g.nStart, g.nFirstArrowEnd);
      break;
    case kScrollPartPageBefore:
      m_pTrack->nCommand = SB_PAGEUP;
      m_pTrack->rcTrack = span(g.nFirstArrowEnd, g.nThumbStart);
      break;
    case kScrollPartPageAfter:
      m_pTrack->nCommand = SB_PAGEDOWN;
      m_pTrack->rcTrack = span(g.nThumbEnd, g.nSecondArrowStart);
      break;
    case kScrollPartSecondArrow:
      m_pTrack->nCommand = SB_LINEDOWN;
      m_pTrack->rcTrack = span(g.nSecondArrowStart, g.nEnd);
      break;
    default:
      break;
  }
  m_geometry.nHotPart = nPart;
  // Shift with a click on the page area drags the thumb from there, centred on the pointer,
  // instead of paging.
  const bool bPage = m_pTrack->nCommand == SB_PAGEUP || m_pTrack->nCommand == SB_PAGEDOWN;
  if (nPart == kScrollPartThumb || (bShift && bPage)) {
    StartThumbDrag(pt, bShift && bPage);
    // StartThumbDrag drops the state when the thumb has no room to move.
    if (!m_pTrack) return FALSE;
  }
  // The capture has to be in place before the loop starts, as the loop runs only while this bar is
  // the captured element.
  CaptureMouse();
  if (m_pTrack->bDragging)
    DragMessage(WM_LBUTTONDOWN, pt);
  else
    RepeatMessage(WM_LBUTTONDOWN, pt);
  // The first command has already reached the viewer, so whether the press still exists is checked
  // afresh.
  return m_pTrack != nullptr;
}

// Needs m_pTrack to be set. On success it replaces any page command with the drag; on failure it
// deletes the state, and callers must test m_pTrack before using it again.
void CKTMarkupScrollBar::StartThumbDrag(POINT pt, BOOL bCentred) {
  const KTMarkupScrollBarGeometry& g = m_geometry;
  const int nThumb = g.nThumbEnd - g.nThumbStart;
  // A thumb that fills the track cannot be dragged. OnDraw uses the same comparison to leave it
  // out.
  if (nThumb >= g.nSecondArrowStart - g.nFirstArrowEnd) {
    delete m_pTrack;
    m_pTrack = nullptr;
    return;
  }
  Tracking& t = *m_pTrack;
  t.nCommand = SB_THUMBPOSITION;
  m_geometry.nHotPart = kScrollPartThumb;
  // Across the bar the drag area is generous, 8 * 17 = 136 pixels on each side for a thickness of
  // 17; along it the reach is two system thumb lengths past each end.
  const int nThickness = g.nAcrossEnd - g.nAcrossStart;
  const int nReach = 2 * ::GetSystemMetrics(g.bVertical ? SM_CYVTHUMB : SM_CXHTHUMB);
  t.rcDrag = g.rcBar;
  if (g.bVertical)
    ::InflateRect(&t.rcDrag, kDragReachAcross * nThickness, nReach);
  else
    ::InflateRect(&t.rcDrag, nReach, kDragReachAcross * nThickness);
  t.nLastThumb = t.nOldThumb = g.nThumbStart;
  t.nOldPosition = t.nNewPosition = m_si.nPos;
  const int a = g.bVertical ? pt.y : pt.x;
  // Keeps the grabbed point of the thumb under the pointer. A thumb at 79 pressed at 90 gives -11,
  // so moving to 100 puts its start at 89. Centred, a thumb of 42 gives -21.
  t.nGrabOffset = bCentred ? -nThumb / 2 : g.nThumbStart - a;
  t.bDragging = true;
  CaptureMouse();
  // Opens the drag with the position the bar already has.
  SendScroll(SB_THUMBTRACK, m_si.nPos);
}

void CKTMarkupScrollBar::TrackMessage(UINT message, POINT pt) {
  if (!m_pTrack) return;
  if (m_pTrack->bDragging)
    DragMessage(message, pt);
  else
    RepeatMessage(message, pt);
}

// Handles arrows and page areas. A command goes out here only when the pointer enters the area;
// the ones after that come from TrackTimer. Message 0 passes the filter and just updates the
// state.
void CKTMarkupScrollBar::RepeatMessage(UINT message, POINT pt) {
  if (message && (message < WM_MOUSEFIRST || message > WM_MOUSELAST)) return;
  Tracking& t = *m_pTrack;
  const KTMarkupScrollBarGeometry& g = m_geometry;
  // The page area shrinks as the thumb comes towards the mouse.
  if (t.nCommand == SB_PAGEUP) (g.bVertical ? t.rcTrack.bottom : t.rcTrack.right) = g.nThumbStart;
  if (t.nCommand == SB_PAGEDOWN) (g.bVertical ? t.rcTrack.top : t.rcTrack.left) = g.nThumbEnd;
  const bool bWasInside = t.bInside;
  t.bInside = t.nCommand != kNoCommand && ::PtInRect(&t.rcTrack, pt);
  if (t.bInside != bWasInside) InvalidateVisual();
  // EndTracking deletes the state that t refers to, so nothing may follow it here.
  if (message == WM_LBUTTONUP) {
    EndTracking(FALSE);
    return;
  }
  const UINT nDoubleClick = ::GetDoubleClickTime();
  // The first repeat waits longer than the rest. With a double-click time of 500 ms it comes after
  // 400 ms, while coming back into the area waits only 50 ms.
  UINT nDelay = message == WM_LBUTTONDOWN ? nDoubleClick * 4 / 5 : nDoubleClick / 10;
  if (t.bInside && !bWasInside) {
    if (t.hWnd) ::SetTimer(t.hWnd, kRepeatTimerId, nDelay, nullptr);
    // Sent last, because the viewer's reaction may move the thumb or end the press, after which t
    // must not be used.
    SendScroll(t.nCommand, 0);
  }
}

// One tick of the auto-repeat. The area is worked out again first, since the previous command may
// have moved the thumb; paging stops once the thumb has reached the pointer.
void CKTMarkupScrollBar::TrackTimer(POINT pt) {
  if (!m_pTrack || m_pTrack->bDragging) return;
  Tracking& t = *m_pTrack;
  const KTMarkupScrollBarGeometry& g = m_geometry;
  if (t.nCommand == SB_PAGEUP) (g.bVertical ? t.rcTrack.bottom : t.rcTrack.right) = g.nThumbStart;
  if (t.nCommand == SB_PAGEDOWN) (g.bVertical ? t.rcTrack.top : t.rcTrack.left) = g.nThumbEnd;
  const bool bWasInside = t.bInside;
  t.bInside = t.nCommand != kNoCommand && ::PtInRect(&t.rcTrack, pt);
  if (t.bInside != bWasInside) InvalidateVisual();
  // Outside the area nothing is sent, but the timer goes on running, so a later tick picks the
  // repeat up again when the pointer is back.
  if (!t.bInside) return;
  // Setting a timer with the same window and id replaces its interval, which changes the long
  // first delay to the short one.
  if (t.hWnd) ::SetTimer(t.hWnd, kRepeatTimerId, ::GetDoubleClickTime() / 10, nullptr);
  SendScroll(t.nCommand, 0);
}

// The reverse of the thumb placement in ComputeGeometry. With a range of 0 to 399, a page of 100
// and 124 free pixels, a thumb at 79 gives 62 * 300 / 124 = 150.
int CKTMarkupScrollBar::ThumbToScrollPosition(int nPosition) const {
  const KTMarkupScrollBarGeometry& g = m_geometry;
  if (nPosition < g.nTrackStart) return g.nMin;
  if (nPosition < (long long)g.nTrackStart + g.nFreeTrack) {
    // The number of positions the thumb can pass through, 399 - 0 - 99 = 300 in the example. A
    // page of 0 counts like a page of 1.
    const long long span = (long long)g.nMax - g.nMin - std::max(g.nPage - 1, 0);
    return KTMarkupClampToInt((long long)g.nMin +
                              MulDiv64(span, (long long)nPosition - g.nTrackStart, g.nFreeTrack));
  }
  // At or past the end of the travel the last position is returned directly, 399 - 100 + 1 = 300,
  // and the division is never reached with a zero free track.
  return g.nPage ? KTMarkupClampToInt((long long)g.nMax - g.nPage + 1) : g.nMax;
}

void CKTMarkupScrollBar::MoveThumbTo(int nPosition) {
  Tracking& t = *m_pTrack;
  // Sending a position can make the viewer arrange the bar anew with a shorter track. The second
  // pass then pulls the thumb back to the new end and sends the position that belongs to it; two
  // passes are the limit.
  for (int i = 0; i < 2; ++i) {
    const int nScroll = ThumbToScrollPosition(nPosition);
    if (nScroll != t.nNewPosition) {
      SendScroll(SB_THUMBTRACK, nScroll);
      // t refers to the deleted state if the viewer's reaction ended the press.
      if (!m_pTrack) return;
      t.nNewPosition = nScroll;
    }
    const int nTrackEnd = KTMarkupClampToInt((long long)m_geometry.nTrackStart + m_geometry.nFreeTrack);
    if (nPosition <= nTrackEnd) break;
    nPosition = nTrackEnd;
  }
  // Read after the sends, because a new arrange may have changed the thumb's length.
  const int nThumb = m_geometry.nThumbEnd - m_geometry.nThumbStart;
  // Overwrites the computed place with the pointer's pixel. On long content many positions share a
  // pixel and on short content few positions span many, so a thumb placed from the position alone
  // would jump.
  m_geometry.nThumbStart = nPosition;
  m_geometry.nThumbEnd = KTMarkupClampToInt((long long)nPosition + nThumb);
  t.nLastThumb = nPosition;
  InvalidateVisual();
}

void CKTMarkupScrollBar::DragMessage(UINT message, POINT pt) {
  Tracking& t = *m_pTrack;
  const KTMarkupScrollBarGeometry& g = m_geometry;
  // The release ends the drag at the last tracked position; the point of the release itself is not
  // used.
  if (message == WM_LBUTTONUP) {
    EndTracking(FALSE);
    return;
  }
  if (message && (message < WM_MOUSEFIRST || message > WM_MOUSELAST)) return;
  int nThumb;
  // Straying outside the drag area puts the thumb back where it began, and coming back in resumes
  // the drag.
  if (::PtInRect(&t.rcDrag, pt)) {
    const long long a = (long long)(g.bVertical ? pt.y : pt.x) + t.nGrabOffset;
    // The upper limit uses a free track of at least 0, because std::clamp requires its low bound
    // not to exceed the high one. With a track start of 17 and 124 free pixels, 289 becomes 141.
    nThumb = KTMarkupClampToInt(
        std::clamp<long long>(a, g.nTrackStart, (long long)g.nTrackStart + std::max(g.nFreeTrack, 0)));
  } else {
    nThumb = t.nOldThumb;
  }
  MoveThumbTo(nThumb);
}

void CKTMarkupScrollBar::EndTracking(BOOL bCancel) {
  if (!m_pTrack) return;
  Tracking* pTrack = m_pTrack;
  // Cleared before the capture goes, so that a message or tick arriving meanwhile finds no command
  // to repeat.
  pTrack->nCommand = kNoCommand;
  ReleaseMouseCapture();
  if (pTrack->bDragging) {
    if (bCancel) pTrack->nNewPosition = m_si.nPos;
    // Only a drag sends a final position; arrows and page areas have just their timer to stop.
    SendScroll(SB_THUMBPOSITION, pTrack->nNewPosition);
    InvalidateVisual();
  } else if (pTrack->hWnd) {
    ::KillTimer(pTrack->hWnd, kRepeatTimerId);
  }
  SendScroll(SB_ENDSCROLL, 0);
  // The calls above run code outside this method, so the state is deleted only if it is still the
  // current one.
  if (m_pTrack == pTrack) {
    m_pTrack = nullptr;
    delete pTrack;
  }
  InvalidateVisual();
}

// Pumps the thread's messages until the press ends or the bar loses the capture. Mouse messages
// and the repeat timer are taken here, and others are dispatched as usual so that painting goes
// on.
void CKTMarkupScrollBar::RunTrackingLoop() {
  // Copied because the tracking state may be gone when the window is needed after the loop.
  const HWND hWnd = m_pTrack ? m_pTrack->hWnd : nullptr;
  while (m_pTrack && GetMarkupContext() && GetMarkupContext()->GetCapturedElement() == this) {
    MSG msg;
    const BOOL bGot = ::GetMessage(&msg, nullptr, 0, 0);
    if (bGot <= 0) {
      // A quit message belongs to the thread's own loop.
      if (bGot == 0) ::PostQuitMessage((int)msg.wParam);
      break;
    }
    // A message dispatched earlier can have destroyed the window, and then there is nothing left
    // to track.
    if (hWnd && !::IsWindow(hWnd)) break;
    // Both id and window must match; other timers are dispatched normally.
    if (msg.message == WM_TIMER && msg.wParam == kRepeatTimerId && msg.hwnd == hWnd) {
      TrackTimer(CursorInBar());
      continue;
    }
    // Kept from the window procedure, so no other element reacts to the mouse during a press.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      POINT pt = msg.pt;
      if (hWnd) ::ScreenToClient(hWnd, &pt);
      TrackMessage(msg.message, ClientToBar(pt));
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  // Still set when the loop ended through a break or a lost capture. The state is then dropped
  // without sending any closing commands.
  if (m_pTrack) {
    if (m_pTrack->hWnd) ::KillTimer(m_pTrack->hWnd, kRepeatTimerId);
    delete m_pTrack;
    m_pTrack = nullptr;
  }
  if (hWnd && ::IsWindow(hWnd)) {
    const POINT pt = CursorInBar();
    m_geometry.nHotPart = HitTest(pt.x, pt.y);
    InvalidateVisual();
  }
}

// ---- Drawing

void CKTMarkupScrollBar::OnDraw(CKTMarkupDrawingContext* pDC) {
  const KTMarkupScrollBarGeometry& g = m_geometry;
  if (g.nAcrossEnd <= g.nAcrossStart) return;
  const bool bTracking = m_pTrack != nullptr;
  // An arrow or page area looks pressed only while the pointer is over it, but a dragged thumb
  // stays pressed wherever the pointer goes.
  const int nPressed = bTracking && (m_pTrack->bInside || m_pTrack->bDragging) ? g.nHotPart : kScrollPartNone;
  const int nHover = bTracking ? kScrollPartNone : g.nHotPart;
  const bool bEnabled = CanScroll() != FALSE;
  // A thumb that would fill the track is not drawn, and the "before" area below then covers the
  // whole track.
  const bool bThumb = bEnabled && g.nThumbEnd - g.nThumbStart < g.nSecondArrowStart - g.nFirstArrowEnd;
  auto span = [&](int a, int b) {
    return g.bVertical ? RECT{g.nAcrossStart, a, g.nAcrossEnd, b} : RECT{a, g.nAcrossStart, b, g.nAcrossEnd};
  };
  const RECT rcFirst = span(g.nStart, g.nFirstArrowEnd), rcSecond = span(g.nSecondArrowStart, g.nEnd);
  const RECT rcBefore = span(g.nFirstArrowEnd, bThumb ? g.nThumbStart : g.nSecondArrowStart);
  const RECT rcThumb = span(g.nThumbStart, g.nThumbEnd);
  const RECT rcAfter = span(g.nThumbEnd, g.nSecondArrowStart);
  const bool bTrackRoom = g.nSecondArrowStart > g.nFirstArrowEnd;

  HDC hDC = pDC->GetDC();
  if (m_theme.IsAppThemed()) {
    auto state = [&](int nPart) {
      // Disabled wins over pressed, and pressed over hot.
      if (!bEnabled) return kStateDisabled;
      if (nPart == nPressed) return kStatePressed;
      if (nPart == nHover) return kStateHot;
      return kStateNormal;
    };
    const int nFirstBase = g.bVertical ? kArrowUp : kArrowLeft, nSecondBase = g.bVertical ? kArrowDown : kArrowRight;
    m_theme.DrawThemeBackground(hDC, kPartArrow, nFirstBase + state(kScrollPartFirstArrow) - 1, &rcFirst, nullptr);
    m_theme.DrawThemeBackground(hDC, kPartArrow, nSecondBase + state(kScrollPartSecondArrow) - 1, &rcSecond,
                                nullptr);
    // On a very short bar the arrows meet and there is no track to paint.
    if (bTrackRoom) {
      m_theme.DrawThemeBackground(hDC, g.bVertical ? kPartPageBeforeVertical : kPartPageBeforeHorizontal,
                                  state(kScrollPartPageBefore), &rcBefore, nullptr);
      if (bThumb) {
        m_theme.DrawThemeBackground(hDC, g.bVertical ? kPartPageAfterVertical : kPartPageAfterHorizontal,
                                    state(kScrollPartPageAfter), &rcAfter, nullptr);
        m_theme.DrawThemeBackground(hDC, g.bVertical ? kPartThumbVertical : kPartThumbHorizontal,
                                    state(kScrollPartThumb), &rcThumb, nullptr);
        if (g.nThumbEnd - g.nThumbStart > kMinThumbForGripper)
          m_theme.DrawThemeBackground(hDC, g.bVertical ? kPartGripperVertical : kPartGripperHorizontal,
                                      state(kScrollPartThumb), &rcThumb, nullptr);
      }
    }
  } else {
    auto arrow = [&](RECT rc, UINT nKind, int nPart) {
      UINT nFlags = nKind;
      if (nPart == nPressed) nFlags |= DFCS_PUSHED;
      if (!bEnabled) nFlags |= DFCS_INACTIVE;
      ::DrawFrameControl(hDC, &rc, DFC_SCROLL, nFlags);
    };
    arrow(rcFirst, g.bVertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, kScrollPartFirstArrow);
    arrow(rcSecond, g.bVertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, kScrollPartSecondArrow);
    if (bTrackRoom) {
      // A monochrome pattern brush takes its two colours from the device context, so they are set
      // before the brush is used and put back afterwards.
      const COLORREF clrBack = ::SetBkColor(hDC, ::GetSysColor(COLOR_BTNHIGHLIGHT));
      const COLORREF clrText = ::SetTextColor(hDC, ::GetSysColor(COLOR_BTNFACE));
      const HWND hDesktop = ::GetDesktopWindow();
      HBRUSH hTrack = (HBRUSH)::SendMessage(hDesktop, WM_CTLCOLORSCROLLBAR, (WPARAM)hDC, (LPARAM)hDesktop);
      // Falls back to the plain system brush when the desktop window returns none.
      if (!hTrack) hTrack = ::GetSysColorBrush(COLOR_SCROLLBAR);
      ::FillRect(hDC, &rcBefore, hTrack);
      if (nPressed == kScrollPartPageBefore) ::InvertRect(hDC, &rcBefore);
      if (bThumb) {
        ::FillRect(hDC, &rcAfter, hTrack);
        if (nPressed == kScrollPartPageAfter) ::InvertRect(hDC, &rcAfter);
        // BF_ADJUST makes DrawEdge write the shrunken inner rectangle back, so it works on a copy.
        RECT rc = rcThumb;
        ::FillRect(hDC, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
        ::DrawEdge(hDC, &rc, EDGE_RAISED, BF_RECT | BF_ADJUST);
      }
      ::SetBkColor(hDC, clrBack);
      ::SetTextColor(hDC, clrText);
    }
  }
  pDC->ReleaseDC(hDC);
}
