// The modal loop of a press on a skinned scroll bar. A press on an arrow or
// on the track sends its command at once and again while the button stays
// down over it (after 4/5 of the double-click time, then every tenth); a
// press on the thumb, or a Shift-press on the track, drags the thumb,
// reporting SB_THUMBTRACK on each new position, snapping back to where it
// began while the cursor is far off the bar. Releasing the button sends
// SB_THUMBPOSITION after a drag, then SB_ENDSCROLL.
//
// The loop runs while the window holds the capture; WM_QUIT ends it and is
// posted again. Handlers may destroy the window meanwhile: the object lives
// on until the message that started the loop is done, and the loop ends
// when the capture goes with the window.
#include <algorithm>
#include <memory>

#include "platform/user/user.h"
#include "toolkit/skin/skin_scrollbar.h"

namespace {

// The repeat delays, as parts of the double-click time.
UINT FirstRepeatDelay() { return ::GetDoubleClickTime() * 4 / 5; }
UINT NextRepeatDelay() { return ::GetDoubleClickTime() / 10; }

// The command of a track record while the thumb is dragged.
constexpr int kCommandDragging = 4;

// Along-the-axis ends of a rectangle.
LONG& AlongStart(RECT& r, bool vertical) { return vertical ? r.top : r.left; }
LONG& AlongEnd(RECT& r, bool vertical) { return vertical ? r.bottom : r.right; }

}  // namespace

void CKTSkinObjectFrame::SendScrollCommand(int command, int pos) {
  SCROLLBARTRACKINFO* t = m_pSBTrack;
  if (!t || !t->notifyWindow) return;
  ::SendMessageA(t->notifyWindow, t->vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(command, pos),
                 reinterpret_cast<LPARAM>(t->scrollBarWindow));
}

CPoint CKTSkinObjectFrame::TrackPoint(LPARAM lParam) {
  const CPoint client((short)LOWORD(lParam), (short)HIWORD(lParam));
  if (!m_pSBTrack || !m_pSBTrack->windowCoordinates) return client;
  return ClientToWindowPoint(client);
}

void CKTSkinObjectFrame::TrackScrollBar(int x, int y, SCROLLBARPOSINFO* bar, BOOL shift) {
  if (!bar || m_pSBTrack) return;
  auto record = std::make_unique<SCROLLBARTRACKINFO>();
  SCROLLBARTRACKINFO& t = *record;
  t.vertical = bar->vertical;
  t.barKind = bar->barKind;
  t.bar = bar;
  t.command = -1;
  if (bar->barKind == SB_CTL) {
    t.scrollBarWindow = m_hWnd;
    t.notifyWindow = ::GetParent(m_hWnd);
    t.windowCoordinates = FALSE;
  } else {
    t.scrollBarWindow = nullptr;
    t.notifyWindow = m_hWnd;
    t.windowCoordinates = TRUE;
  }

  const bool v = bar->vertical != FALSE;
  const int along = v ? y : x;
  t.trackRect = bar->rcBar;
  if (along < bar->pxUpArrow) {
    bar->hotPart = ktSkinScrollHitFirstArrow;
    t.command = SB_LINEUP;
    AlongEnd(t.trackRect, v) = bar->pxUpArrow;
  } else if (along >= bar->pxDownArrow) {
    bar->hotPart = ktSkinScrollHitSecondArrow;
    t.command = SB_LINEDOWN;
    AlongStart(t.trackRect, v) = bar->pxDownArrow;
  } else if (along < bar->pxThumbTop) {
    bar->hotPart = ktSkinScrollHitTrackBefore;
    t.command = SB_PAGEUP;
    AlongStart(t.trackRect, v) = bar->pxUpArrow;
    AlongEnd(t.trackRect, v) = bar->pxThumbTop;
  } else if (along < bar->pxThumbBottom) {
    bar->hotPart = ktSkinScrollHitThumb;
    t.draggingThumb = TRUE;
  } else {
    bar->hotPart = ktSkinScrollHitTrackAfter;
    t.command = SB_PAGEDOWN;
    AlongStart(t.trackRect, v) = bar->pxThumbBottom;
    AlongEnd(t.trackRect, v) = bar->pxDownArrow;
  }
  if (shift && (t.command == SB_PAGEUP || t.command == SB_PAGEDOWN)) t.draggingThumb = TRUE;

  m_pSBTrack = &t;
  if (t.draggingThumb) {
    if (bar->cpx <= 0) {
      // The thumb fills the track: nothing to drag.
      bar->hotPart = ktSkinScrollHitNone;
      m_pSBTrack = nullptr;
      return;
    }
    t.command = kCommandDragging;
    const int width = v ? bar->rcBar.right - bar->rcBar.left : bar->rcBar.bottom - bar->rcBar.top;
    const int reach = 2 * ::GetSystemMetrics(v ? SM_CYVTHUMB : SM_CXHTHUMB);
    t.trackRect = bar->rcBar;
    if (v)
      ::InflateRect(&t.trackRect, kSkinScrollSnapWidths * width, reach);
    else
      ::InflateRect(&t.trackRect, reach, kSkinScrollSnapWidths * width);
    bar->pxStart = t.thumbPixel = bar->pxThumbTop;
    t.oldPos = t.newPos = bar->pos;
    t.thumbOffset = shift ? -bar->cpxThumb / 2 : bar->pxThumbTop - along;
    ::SetCapture(m_hWnd);
    SendScrollCommand(SB_THUMBTRACK, bar->pos);
  }

  ::SetCapture(m_hWnd);
  const CPoint press(x, y);
  if (t.draggingThumb)
    TrackThumb(WM_LBUTTONDOWN, MK_LBUTTON, press);
  else
    TrackRepeat(WM_LBUTTONDOWN, press);

  const HWND self = m_hWnd;
  while (::GetCapture() == self && t.notifyWindow) {
    MSG msg;
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage((int)msg.wParam);
      break;
    }
    if (msg.message == WM_TIMER && msg.hwnd == self && msg.wParam == kSkinScrollRepeatTimer) {
      TrackRepeatStep();
    } else if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.hwnd == self) {
      const CPoint pt = TrackPoint(msg.lParam);
      if (t.draggingThumb)
        TrackThumb(msg.message, msg.wParam, pt);
      else
        TrackRepeat(msg.message, pt);
    } else {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }

  if (::IsWindow(self)) ::KillTimer(self, kSkinScrollRepeatTimer);
  bar->hotPart = ktSkinScrollHitNone;
  m_pSBTrack = nullptr;
  RedrawScrollBar(bar);
}

void CKTSkinObjectFrame::TrackRepeat(UINT msg, CPoint pt) {
  SCROLLBARTRACKINFO& t = *m_pSBTrack;
  SCROLLBARPOSINFO& bar = *t.bar;
  const bool v = t.vertical != FALSE;
  // The page areas end at the thumb as it moves.
  if (t.command == SB_PAGEUP) AlongEnd(t.trackRect, v) = bar.pxThumbTop;
  if (t.command == SB_PAGEDOWN) AlongStart(t.trackRect, v) = bar.pxThumbBottom;
  const BOOL inside = ::PtInRect(&t.trackRect, pt);
  const bool entered = inside && !t.hitInside;
  if (inside != t.hitInside) {
    t.hitInside = inside;
    RedrawScrollBar(&bar);
  }
  if (msg == WM_LBUTTONUP) {
    EndScrollTracking();
    return;
  }
  const bool press = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK;
  if ((press && inside) || (msg == WM_MOUSEMOVE && entered)) {
    ::SetTimer(m_hWnd, kSkinScrollRepeatTimer, press ? FirstRepeatDelay() : NextRepeatDelay(), nullptr);
    SendScrollCommand(t.command, 0);
  }
}

void CKTSkinObjectFrame::TrackRepeatStep() {
  SCROLLBARTRACKINFO* t = m_pSBTrack;
  if (!t) return;
  // The handlers may have moved the thumb.
  RecalcScrollBar(t->bar);
  POINT screen;
  ::GetCursorPos(&screen);
  CPoint pt = screen;
  if (t->windowCoordinates) {
    pt = ScreenToWindowPoint(pt);
  } else {
    ::ScreenToClient(m_hWnd, &pt);
  }
  const bool v = t->vertical != FALSE;
  if (t->command == SB_PAGEUP) AlongEnd(t->trackRect, v) = t->bar->pxThumbTop;
  if (t->command == SB_PAGEDOWN) AlongStart(t->trackRect, v) = t->bar->pxThumbBottom;
  const BOOL inside = ::PtInRect(&t->trackRect, pt);
  if (inside != t->hitInside) {
    t->hitInside = inside;
    RedrawScrollBar(t->bar);
  }
  if (!inside) {
    ::KillTimer(m_hWnd, kSkinScrollRepeatTimer);
    return;
  }
  ::SetTimer(m_hWnd, kSkinScrollRepeatTimer, NextRepeatDelay(), nullptr);
  SendScrollCommand(t->command, 0);
}

void CKTSkinObjectFrame::TrackThumb(UINT msg, WPARAM keys, CPoint pt) {
  SCROLLBARTRACKINFO& t = *m_pSBTrack;
  SCROLLBARPOSINFO& bar = *t.bar;
  const bool inside = ::PtInRect(&t.trackRect, pt) != FALSE;
  int px = bar.pxStart;
  if (inside) px = std::clamp((t.vertical ? pt.y : pt.x) + t.thumbOffset, bar.pxMin, bar.pxMin + bar.cpx);
  MoveThumb(px);
  t.hitInside = TRUE;
  const bool released = msg == WM_LBUTTONUP || (msg == WM_MOUSEMOVE && !(keys & MK_LBUTTON));
  if (released) EndScrollTracking();
}

void CKTSkinObjectFrame::MoveThumb(int px) {
  SCROLLBARTRACKINFO& t = *m_pSBTrack;
  SCROLLBARPOSINFO& bar = *t.bar;
  if (px == t.thumbPixel) return;
  const int pos = PosFromPixel(&bar, px);
  if (pos != t.oldPos) {
    t.newPos = pos;
    SendScrollCommand(SB_THUMBTRACK, pos);
    if (!m_pSBTrack) return;
    t.oldPos = pos;
  }
  bar.pxThumbTop = px;
  bar.pxThumbBottom = px + bar.cpxThumb;
  t.thumbPixel = px;
  RedrawScrollBar(&bar);
}

void CKTSkinObjectFrame::EndScrollTracking() {
  SCROLLBARTRACKINFO* t = m_pSBTrack;
  if (!t) return;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (t->draggingThumb) {
    SendScrollCommand(SB_THUMBPOSITION, t->newPos);
    RedrawScrollBar(t->bar);
  } else if (::IsWindow(m_hWnd)) {
    ::KillTimer(m_hWnd, kSkinScrollRepeatTimer);
  }
  SendScrollCommand(SB_ENDSCROLL, 0);
  t->notifyWindow = nullptr;
}
