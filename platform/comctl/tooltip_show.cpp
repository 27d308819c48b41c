// When a tooltip shows and hides: the delays on the mouse's rest over a tool,
// the autopop, leaving the tool, buttons, and tracking tips placed by their
// owner; and where the tip goes.
#include <algorithm>

#include "platform/comctl/commctrl.h"
#include "platform/comctl/tooltip_internal.h"

namespace platform::tooltip {

namespace {

constexpr UINT kLeavePollMs = 100;

bool IsButtonDown(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

// The tool (not a tracking one) under a point of window `w`'s client area.
int HitTool(Tip* t, HWND w, POINT client) {
  for (size_t i = 0; i < t->tools.size(); ++i) {
    const Tool& tool = t->tools[i];
    if (tool.flags & TTF_TRACK) continue;
    if (tool.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(tool.id) == w) return static_cast<int>(i);
    } else if (tool.hwnd == w && PtInRect(&tool.rect, client)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The tool under the cursor now, looking at the window the cursor is over.
int ToolAtCursor(Tip* t, POINT screen) {
  HWND w = WindowFromPoint(screen);
  if (!w) return -1;
  if (w == t->hwnd) return t->current;
  POINT client = screen;
  ScreenToClient(w, &client);
  return HitTool(t, w, client);
}

// Without TTS_ALWAYSTIP a tip shows only while the tool's application window
// is the active one.
bool MayShow(Tip* t, const Tool& tool) {
  if (t->Style() & TTS_ALWAYSTIP) return true;
  HWND active = GetActiveWindow();
  if (!active) return false;
  HWND w = tool.Window();
  if (!w) return true;
  HWND root = GetAncestor(w, GA_ROOTOWNER);
  return root == GetAncestor(active, GA_ROOTOWNER) || root == active;
}

void Notify(Tip* t, const Tool& tool, UINT code) {
  NMHDR nm{};
  nm.hwndFrom = t->hwnd;
  nm.idFrom = tool.id;
  nm.code = code;
  LRESULT r = 0;
  (void)r;
  if (tool.hwnd) SendMessageW(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&nm));
}

RECT WorkAreaAt(POINT pt) {
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  if (GetMonitorInfoW(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &mi)) return mi.rcWork;
  RECT rc{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
  return rc;
}

// Keeps a window of `sz` at `pos` on the work area.
POINT KeepOnScreen(POINT pos, SIZE sz, POINT near) {
  RECT wa = WorkAreaAt(near);
  if (pos.x + sz.cx > wa.right) pos.x = wa.right - sz.cx;
  if (pos.x < wa.left) pos.x = wa.left;
  if (pos.y + sz.cy > wa.bottom) pos.y = wa.bottom - sz.cy;
  if (pos.y < wa.top) pos.y = wa.top;
  return pos;
}

// Where a tip shown for the mouse goes: below the cursor's visible part, or
// centred below the tool; above when there is no room below.
POINT MousePosition(Tip* t, const Tool& tool, SIZE sz) {
  POINT cursor = t->lastMouse;
  RECT wa = WorkAreaAt(cursor);
  bool balloon = (t->Style() & TTS_BALLOON) != 0;
  POINT pos;
  if (tool.flags & TTF_CENTERTIP) {
    RECT rc = tool.rect;
    HWND w = tool.Window();
    if (tool.flags & TTF_IDISHWND) {
      GetWindowRect(w, &rc);
    } else {
      MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    }
    pos = POINT{(rc.left + rc.right) / 2 - sz.cx / 2, rc.bottom};
    if (pos.y + sz.cy > wa.bottom) pos.y = rc.top - sz.cy;
    if (balloon) {
      t->stemBelow = pos.y < rc.bottom;
      t->stemAt = POINT{sz.cx / 2, t->stemBelow ? sz.cy - 1 : 0};
    }
  } else if (balloon) {
    // The stem points at the cursor's hot spot.
    pos = POINT{cursor.x - sz.cx / 4, cursor.y};
    t->stemBelow = pos.y + sz.cy > wa.bottom;
    if (t->stemBelow) pos.y = cursor.y - sz.cy;
    POINT kept = KeepOnScreen(pos, sz, cursor);
    t->stemAt = POINT{std::clamp(static_cast<int>(cursor.x - kept.x), 8, std::max(8, static_cast<int>(sz.cx) - 8)),
                      t->stemBelow ? sz.cy - 1 : 0};
    return kept;
  } else {
    pos = POINT{cursor.x, cursor.y + CursorDrop()};
    if (pos.y + sz.cy > wa.bottom) pos.y = cursor.y - sz.cy;
  }
  return KeepOnScreen(pos, sz, cursor);
}

// Where a tracking tip goes: at the tracked point as given (TTF_ABSOLUTE), or
// near it and kept on the screen.
POINT TrackedPosition(Tip* t, const Tool& tool, SIZE sz) {
  POINT p = t->trackPos;
  bool balloon = (t->Style() & TTS_BALLOON) != 0;
  if (balloon) {
    RECT wa = WorkAreaAt(p);
    POINT pos{p.x - sz.cx / 4, p.y};
    t->stemBelow = pos.y + sz.cy > wa.bottom;
    if (t->stemBelow) pos.y = p.y - sz.cy;
    if (tool.flags & TTF_CENTERTIP) pos.x = p.x - sz.cx / 2;
    POINT kept = (tool.flags & TTF_ABSOLUTE) ? pos : KeepOnScreen(pos, sz, p);
    t->stemAt = POINT{std::clamp(static_cast<int>(p.x - kept.x), 8, std::max(8, static_cast<int>(sz.cx) - 8)),
                      t->stemBelow ? sz.cy - 1 : 0};
    return kept;
  }
  if (tool.flags & TTF_ABSOLUTE) return p;
  POINT pos = p;
  if (tool.flags & TTF_CENTERTIP) pos.x -= sz.cx / 2;
  return KeepOnScreen(pos, sz, p);
}

void Place(Tip* t, const Tool& tool, SIZE sz, bool tracked) {
  POINT pos = tracked ? TrackedPosition(t, tool, sz) : MousePosition(t, tool, sz);
  ApplyShape(t, sz.cx, sz.cy);
  // Sized first, so that the owner may place it itself in TTN_SHOW.
  SetWindowPos(t->hwnd, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  LRESULT placed = 0;
  if (tool.hwnd) {
    NMHDR nm{t->hwnd, tool.id, TTN_SHOW};
    placed = SendMessageW(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&nm));
  }
  if (!IsWindow(t->hwnd)) return;
  UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOOWNERZORDER;
  if (placed) flags |= SWP_NOMOVE;
  SetWindowPos(t->hwnd, HWND_TOPMOST, pos.x, pos.y, 0, 0, flags);
  InvalidateRect(t->hwnd, nullptr, TRUE);
}

}  // namespace

bool Show(Tip* t, int index, bool tracked) {
  if (index < 0 || index >= static_cast<int>(t->tools.size())) return false;
  KillTimer(t->hwnd, kShowTimer);
  std::u16string text = ToolText(t, index);
  // The tool may have gone while its window was asked for the text.
  if (index >= static_cast<int>(t->tools.size())) return false;
  if (text.empty() && t->title.empty()) {
    if (t->shown) Pop(t);
    t->pending = -1;
    return false;
  }
  if (t->shown && t->current != index) Pop(t);
  t->current = index;
  t->pending = -1;
  t->shown = true;
  t->tracking = tracked;
  t->shownText = std::move(text);
  SIZE sz = WindowSizeFor(t, t->shownText);
  Tool tool = t->tools[static_cast<size_t>(index)];
  Place(t, tool, sz, tracked);
  if (!tracked) {
    SetTimer(t->hwnd, kPopTimer, static_cast<UINT>(std::max(1, t->Delay(TTDT_AUTOPOP))), nullptr);
    SetTimer(t->hwnd, kLeaveTimer, kLeavePollMs, nullptr);
  }
  return true;
}

void Pop(Tip* t) {
  KillTimer(t->hwnd, kPopTimer);
  KillTimer(t->hwnd, kLeaveTimer);
  if (!t->shown) return;
  int index = t->current;
  t->shown = false;
  t->current = -1;
  t->tracking = false;
  ShowWindow(t->hwnd, SW_HIDE);
  if (index >= 0 && index < static_cast<int>(t->tools.size())) Notify(t, t->tools[static_cast<size_t>(index)], TTN_POP);
}

void OnRelay(Tip* t, const MSG* m) {
  if (!m->hwnd || m->message < WM_MOUSEFIRST || m->message > WM_MOUSELAST) {
    if (!IsButtonDown(m->message)) return;
  }
  POINT client{static_cast<short>(LOWORD(m->lParam)), static_cast<short>(HIWORD(m->lParam))};
  POINT screen = client;
  if (m->message >= WM_MOUSEFIRST && m->message <= WM_MOUSELAST && m->message != WM_MOUSEWHEEL) {
    ClientToScreen(m->hwnd, &screen);
  } else {
    ScreenToClient(m->hwnd, &client);
  }
  t->lastMouse = screen;
  if (!t->active || t->tracking) return;

  int hit = HitTool(t, m->hwnd, client);
  if (IsButtonDown(m->message) || m->message == WM_MOUSEWHEEL) {
    // A click puts the tip away until the mouse leaves the tool.
    KillTimer(t->hwnd, kShowTimer);
    t->pending = -1;
    Pop(t);
    t->suppressed = hit;
    return;
  }
  if (m->message != WM_MOUSEMOVE) return;
  if (hit >= 0 && hit == t->suppressed) return;
  t->suppressed = -1;
  if (hit < 0) {
    KillTimer(t->hwnd, kShowTimer);
    t->pending = -1;
    Pop(t);
    return;
  }
  if (t->shown) {
    if (hit == t->current) return;
    // Moving from one tool to the next shows the next one sooner.
    Pop(t);
    t->pending = hit;
    SetTimer(t->hwnd, kShowTimer, static_cast<UINT>(std::max(1, t->Delay(TTDT_RESHOW))), nullptr);
    return;
  }
  if (hit == t->pending) return;
  t->pending = hit;
  SetTimer(t->hwnd, kShowTimer, static_cast<UINT>(std::max(1, t->Delay(TTDT_INITIAL))), nullptr);
  SetTimer(t->hwnd, kLeaveTimer, kLeavePollMs, nullptr);
}

void OnTimer(Tip* t, UINT_PTR id) {
  switch (id) {
    case kShowTimer: {
      KillTimer(t->hwnd, kShowTimer);
      int index = t->pending;
      t->pending = -1;
      if (index < 0 || !t->active || t->tracking) return;
      if (!MayShow(t, t->tools[static_cast<size_t>(index)])) return;
      Show(t, index, false);
      return;
    }
    case kPopTimer:
      KillTimer(t->hwnd, kPopTimer);
      if (t->tracking) return;
      t->suppressed = t->current;
      Pop(t);
      return;
    case kLeaveTimer: {
      if (t->tracking) {
        KillTimer(t->hwnd, kLeaveTimer);
        return;
      }
      // Relayed messages stop when the mouse leaves the tool's window, so
      // the tip looks for itself.
      POINT pt;
      GetCursorPos(&pt);
      int at = ToolAtCursor(t, pt);
      int watched = t->shown ? t->current : t->pending;
      if (watched < 0) {
        KillTimer(t->hwnd, kLeaveTimer);
        if (at != t->suppressed) t->suppressed = -1;
        return;
      }
      if (at != watched) {
        KillTimer(t->hwnd, kShowTimer);
        t->pending = -1;
        t->suppressed = -1;
        Pop(t);
        KillTimer(t->hwnd, kLeaveTimer);
      }
      return;
    }
    default:
      return;
  }
}

void TrackActivate(Tip* t, int index, bool on) {
  if (!on) {
    if (t->tracking && (index < 0 || index == t->current)) Pop(t);
    return;
  }
  if (index < 0) return;
  KillTimer(t->hwnd, kShowTimer);
  t->pending = -1;
  Show(t, index, true);
}

void MoveTracked(Tip* t) {
  if (!t->shown || t->current < 0) return;
  const Tool& tool = t->tools[static_cast<size_t>(t->current)];
  RECT rc;
  GetWindowRect(t->hwnd, &rc);
  SIZE sz{rc.right - rc.left, rc.bottom - rc.top};
  POINT pos = TrackedPosition(t, tool, sz);
  ApplyShape(t, sz.cx, sz.cy);
  SetWindowPos(t->hwnd, HWND_TOPMOST, pos.x, pos.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  InvalidateRect(t->hwnd, nullptr, TRUE);
}

void ToolRemoved(Tip* t, int index) {
  if (index == t->current) Pop(t);
  if (index == t->pending) {
    KillTimer(t->hwnd, kShowTimer);
    t->pending = -1;
  }
  auto fix = [index](int& v) {
    if (v == index) {
      v = -1;
    } else if (v > index) {
      --v;
    }
  };
  fix(t->current);
  fix(t->pending);
  fix(t->suppressed);
}

}  // namespace platform::tooltip
