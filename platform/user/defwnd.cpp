// DefWindowProc: the platform's default handling of every message a window
// procedure passes on, including the keyboard-menu rules (Alt alone, F10,
// Alt+key), context menus from right clicks and Shift+F10, the cursor by
// hit-test code, icons, the frame's mouse handling and system commands, and
// the UI state of keyboard cues.
#include <algorithm>

#include "platform/base/codepage.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"
#include "platform/user/core.h"
#include "platform/user/menubar.h"
#include "platform/user/nonclient.h"
#include "platform/user/scroll_internal.h"
#include "platform/user/winclass.h"

namespace platform::user {
// Carries out default window behaviour by routing both entry points at the end into DefCore, one
// switch whose flag tells GBK text from UTF-16. Much of it turns one message into another: a frame
// click becomes WM_SYSCOMMAND, which goes back through the window's own procedure, so a program
// can intercept it before SysCommand acts. Window fields are reached through PeekWnd under
// UserLock, while painting and sends wait until the guard is released, because they can re-enter
// this code. The Alt and F10 menus depend on state kept between key down and key up: altAlone in
// the thread's info and f10Pressed here.
LRESULT DefGetText(Wnd* w, WPARAM max, LPARAM buf, bool ansi);
LRESULT DefGetTextLength(Wnd* w, bool ansi);
void MoveSizeLoop(HWND hwnd, WPARAM cmd, POINT start);
// A false result drops the click: NcLButtonDown then sends no system command.
bool TrackCaptionButton(HWND hwnd, LRESULT hit);

// Reads the flag that WM_NCACTIVATE stores, so WM_PRINT can draw the frame in its present state. A
// window that is gone counts as inactive.
bool NcActiveFlag(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  return w && w->ncActive;
}

namespace {

// Set by a plain F10 press and consumed by its release, which opens the menu. Shift+F10 does not
// set it, and another key going down clears it, so F10 followed by a letter opens nothing on
// release. It is per thread because the key messages of a window are handled on its own thread.
thread_local bool f10Pressed = false;

// Falls back to the window itself when it has no root ancestor, so callers can send to the result
// without a check of their own.
HWND Root(HWND hwnd) {
  HWND r = GetAncestor(hwnd, GA_ROOT);
  return r ? r : hwnd;
}

// Stores the new title and redraws the frame if a caption is showing. Null text empties the title.
// The text is converted to UTF-16 before the lock is taken, and the caption test is saved in a
// local because w must not be used once the guard ends.
void SetText(HWND hwnd, LPARAM text, bool ansi) {
  std::u16string t = !text ? std::u16string()
                           : ansi ? platform::GbkToUtf16(reinterpret_cast<LPCSTR>(text))
                                  : std::u16string(reinterpret_cast<LPCWSTR>(text));
  bool caption;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return;
    w->text = t;
    caption = HasCaption(w->style) && ReallyVisible(w);
  }
  if (caption) NcPaint(hwnd, nullptr);
  NotifyWinEventInternal(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_WINDOW, CHILDID_SELF);
  NotifyTopLevelChanged();
}

// Answers WM_SETCURSOR: TRUE means a cursor was set and the search ends. In the client area a
// class without a cursor gives FALSE and leaves the current shape alone, so a program can set its
// own.
LRESULT SetCursorByHit(HWND hwnd, LPARAM lp) {
  // The hit code is signed. HTERROR is -2 and arrives as 0xFFFE; without the cast to short it
  // would read as 65534 and miss its case.
  int hit = static_cast<short>(LOWORD(lp));
  LPCSTR id = IDC_ARROW;
  switch (hit) {
    case HTCLIENT: {
      HCURSOR c = reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR));
      if (c) {
        SetCursor(c);
        return TRUE;
      }
      return FALSE;
    }
    case HTERROR:
      // The high word holds the mouse message that caused the query, so the beep comes on a left
      // press and not on each move over the window.
      if (HIWORD(lp) == WM_LBUTTONDOWN) MessageBeep(0);
      break;
    case HTLEFT:
    case HTRIGHT:
      id = IDC_SIZEWE;
      break;
    case HTTOP:
    case HTBOTTOM:
      id = IDC_SIZENS;
      break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      id = IDC_SIZENWSE;
      break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      id = IDC_SIZENESW;
      break;
  }
  SetCursor(LoadCursorA(nullptr, id));
  return TRUE;
}

// Applies the change to this window and sends the same wp to its children, whose default handling
// does likewise, so the state reaches the whole subtree. The child list is copied under the lock
// and walked after it is released, since a handler may create or destroy windows.
void UpdateUiState(HWND hwnd, WPARAM wp) {
  WORD action = LOWORD(wp), bits = HIWORD(wp) & (UISF_HIDEACCEL | UISF_HIDEFOCUS | UISF_ACTIVE);
  std::vector<HWND> kids;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return;
    if (action == UIS_SET) w->uiState |= bits;
    else if (action == UIS_CLEAR) w->uiState &= static_cast<WORD>(~bits);
    else if (action == UIS_INITIALIZE) w->uiState = UISF_HIDEACCEL | UISF_HIDEFOCUS;
    kids = ChildList(w);
  }
  for (HWND k : kids) SendW(k, WM_UPDATEUISTATE, wp, 0);
}

// Runs a system command once the CBT hooks have agreed; a nonzero hook result cancels it.
void SysCommand(HWND hwnd, WPARAM wp, LPARAM lp) {
  if (HooksInstalled(WH_CBT) && CallHooks(WH_CBT, HCBT_SYSCOMMAND, wp, lp)) return;
  // The low four bits carry a detail such as the hit code or sizing edge, so they are masked off
  // before the switch. A caption drag arrives as SC_MOVE + HTCAPTION, 0xF012, and becomes 0xF010,
  // which is SC_MOVE. The full wp still goes to MoveSizeLoop.
  UINT sc = static_cast<UINT>(wp & 0xFFF0);
  switch (sc) {
    case SC_MOVE:
    case SC_SIZE: {
      POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      // A size command with no edge in its low bits did not come from a frame press, so lp is not
      // taken as the start point. Moves start from the current cursor position too, whatever lp
      // says.
      if ((wp & 0x000F) == 0 || sc == SC_MOVE) GetCursorPos(&p);
      MoveSizeLoop(hwnd, wp, p);
      break;
    }
    case SC_MINIMIZE:
      // SW_MINIMIZE hands activation to another window, which is right for the active one.
      // Minimising an inactive window must leave the activation where it is.
      if (hwnd == GetActiveWindow()) ShowWindow(hwnd, SW_MINIMIZE);
      else ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_MAXIMIZE);
      break;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      break;
    case SC_CLOSE:
      // Sent as a message and not done by destroying the window here, so the program can ask the
      // user or refuse.
      SendW(hwnd, WM_CLOSE);
      break;
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW: {
      std::vector<HWND> order;
      {
        UserGuard g(UserLock());
        for (Wnd* t : TopLevels())
          if ((t->style & WS_VISIBLE) && !(t->style & WS_DISABLED) && !(t->exStyle & WS_EX_TOOLWINDOW))
            order.push_back(t->hwnd);
      }
      // With fewer than two candidates there is nothing to switch to, and order[1] below would be
      // out of range. For a list A, B, C, next picks C and previous picks B.
      if (order.size() < 2) break;
      HWND target = sc == SC_NEXTWINDOW ? order.back() : order[1];
      SetForegroundWindow(target);
      break;
    }
    case SC_VSCROLL:
    case SC_HSCROLL:
      TrackScrollBar(hwnd, sc == SC_VSCROLL ? SB_VERT : SB_HORZ,
                     POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
      break;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
      MenuSysCommand(hwnd, wp, lp);
      break;
    case SC_CONTEXTHELP:
    case SC_TASKLIST:
    case SC_SCREENSAVE:
    case SC_ARRANGE:
    case SC_HOTKEY:
    case SC_DEFAULT:
    case SC_MONITORPOWER:
      // Help mode is not part of this layer yet; the command is accepted
      // and ends here.
      break;
  }
}

// Translates a left press on the frame into a system command, sent to the window so that its
// procedure sees the command before the default carries it out.
LRESULT NcLButtonDown(HWND hwnd, WPARAM hit, LPARAM lp) {
  switch (hit) {
    case HTCAPTION: {
      HWND top = Root(hwnd);
      // The root is activated even when the press was on a child's caption, unless its style
      // forbids activation.
      if (!WindowIsActive(top) && !(GetWindowLongW(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) SetActiveWindow(top);
      if (GetActiveWindow() == top || true) SendW(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lp);
      break;
    }
    case HTSYSMENU:
      SendW(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lp);
      break;
    case HTMENU:
      SendW(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lp);
      break;
    case HTHSCROLL:
      SendW(hwnd, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lp);
      break;
    case HTVSCROLL:
      SendW(hwnd, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lp);
      break;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP: {
      DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
      // A button whose style bit is missing ignores the press before any tracking starts.
      if (hit == HTMINBUTTON && !(style & WS_MINIMIZEBOX)) break;
      if (hit == HTMAXBUTTON && !(style & WS_MAXIMIZEBOX)) break;
      if (!TrackCaptionButton(hwnd, static_cast<LRESULT>(hit))) break;
      POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      LPARAM at = MAKELPARAM(p.x, p.y);
      // The state is read after tracking has ended, so the command matches the window as it is
      // now: the same button minimises or maximises a normal window and restores one already in
      // that state.
      if (hit == HTMINBUTTON) SendW(hwnd, WM_SYSCOMMAND, IsIconic(hwnd) ? SC_RESTORE : SC_MINIMIZE, at);
      if (hit == HTMAXBUTTON) SendW(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, at);
      if (hit == HTCLOSE) SendW(hwnd, WM_SYSCOMMAND, SC_CLOSE, at);
      if (hit == HTHELP) SendW(hwnd, WM_SYSCOMMAND, SC_CONTEXTHELP, at);
      break;
    }
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      // The hit codes and the sizing edges run in the same order, so a shift converts them.
      // HTBOTTOMRIGHT gives 17 - 10 + 1 = 8, which is WMSZ_BOTTOMRIGHT, and the command becomes
      // 0xF008.
      SendW(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + WMSZ_LEFT), lp);
      break;
    case HTBORDER:
      break;
  }
  return 0;
}

// The one switch behind both entry points. The ansi flag matters where a message carries text or
// characters. PeekWnd results are tested for null because the window may be gone by the time a
// message is handled. Messages without a case return 0.
LRESULT DefCore(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool ansi) {
  switch (msg) {
    case WM_NCCREATE: {
      if (lp) {
        if (ansi) {
          auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
          // A value below 0x10000 is an atom or resource number in place of a pointer and must not
          // be read as a string. The title is then left as it was.
          if (cs->lpszName && reinterpret_cast<ULONG_PTR>(cs->lpszName) >> 16) {
            UserGuard g(UserLock());
            Wnd* w = PeekWnd(hwnd);
            if (w) w->text = platform::GbkToUtf16(cs->lpszName);
          }
        } else {
          auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
          if (cs->lpszName && reinterpret_cast<ULONG_PTR>(cs->lpszName) >> 16) {
            UserGuard g(UserLock());
            Wnd* w = PeekWnd(hwnd);
            if (w) w->text = cs->lpszName;
          }
        }
      }
      // Zero here would make window creation fail.
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      if (!lp) return 0;
      DWORD style, exStyle;
      bool hasMenu;
      {
        UserGuard g(UserLock());
        Wnd* w = PeekWnd(hwnd);
        if (!w) return 0;
        style = w->style;
        exStyle = w->exStyle;
        // The id field counts as a menu only for a window that is not a child, because a child
        // keeps its control id there.
        hasMenu = !w->IsChild() && w->id != 0;
      }
      RECT* r = reinterpret_cast<RECT*>(lp);  // rgrc[0] in both forms
      *r = DefaultClientRectFor(hwnd, style, exStyle, *r, hasMenu);
      return 0;
    }
    case WM_NCHITTEST:
      // The casts to short keep coordinates left of or above the origin negative: 0xFFFF is -1,
      // not 65535.
      return NcHitTest(hwnd, POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
    case WM_NCPAINT:
      NcPaint(hwnd, reinterpret_cast<HRGN>(wp));
      return 0;
    case WM_NCACTIVATE: {
      bool visible;
      {
        UserGuard g(UserLock());
        Wnd* w = PeekWnd(hwnd);
        if (!w) return TRUE;
        w->ncActive = wp != 0;
        visible = ReallyVisible(w) && HasCaption(w->style);
      }
      // An lp of -1 asks for no repaint. The new flag is stored all the same, so the next frame
      // paint uses it.
      if (visible && lp != -1) NcPaint(hwnd, nullptr);
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The BeginPaint and EndPaint pair validates the update region. Without it the region would
      // stay pending and WM_PAINT would keep coming back.
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: {
      HBRUSH br = reinterpret_cast<HBRUSH>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
      // Returning 0 tells the sender that the background was not erased.
      if (!br) return 0;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wp), &r, br);
      return 1;
    }
    // Draws the window into a caller's DC in the order frame, background, client, children, so
    // that later parts cover earlier ones.
    case WM_PRINT: {
      HDC dc = reinterpret_cast<HDC>(wp);
      if ((lp & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd)) return 0;
      RECT wr;
      GetWindowRect(hwnd, &wr);
      POINT co{0, 0};
      ClientToScreen(hwnd, &co);
      // Distance from the window's corner to its client origin. With the window at (100, 100) and
      // the client at (104, 130), it is (4, 30).
      int ox = co.x - wr.left, oy = co.y - wr.top;
      if (lp & PRF_NONCLIENT) NcPaintWith(hwnd, dc, NcActiveFlag(hwnd));
      POINT old;
      // With the frame included, the DC's origin stands for the window's corner and moves to the
      // client origin for the rest. Without the frame it stands for the client origin already. The
      // old origin is restored before returning.
      if (lp & PRF_NONCLIENT) OffsetViewportOrgEx(dc, ox, oy, &old);
      if (lp & PRF_ERASEBKGND) SendW(hwnd, WM_ERASEBKGND, wp, 0);
      if (lp & PRF_CLIENT) SendW(hwnd, WM_PRINTCLIENT, wp, lp);
      if (lp & PRF_CHILDREN) {
        std::vector<HWND> kids;
        {
          UserGuard g(UserLock());
          Wnd* w = PeekWnd(hwnd);
          if (w) kids = ChildList(w);
        }
        // Walked from the back of the list, so that the first child is drawn last and ends up on
        // top.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
          if (!IsWindowVisible(*it)) continue;
          RECT kr;
          GetWindowRect(*it, &kr);
          POINT kp{kr.left - co.x, kr.top - co.y};
          POINT prev;
          OffsetViewportOrgEx(dc, kp.x, kp.y, &prev);
          // PRF_NONCLIENT is added so that children draw their frames even if the parent's was not
          // asked for. The origin was moved to the child's window corner, which is what that flag
          // expects.
          SendW(*it, WM_PRINT, wp, lp | PRF_NONCLIENT);
          SetViewportOrgEx(dc, prev.x, prev.y, nullptr);
        }
      }
      if (lp & PRF_NONCLIENT) SetViewportOrgEx(dc, old.x, old.y, nullptr);
      return 0;
    }
    case WM_SETTEXT:
      SetText(hwnd, lp, ansi);
      return TRUE;
    case WM_GETTEXT: {
      // The guard is held through the call because DefGetText works on w itself.
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(hwnd);
      return w ? DefGetText(w, wp, lp, ansi) : 0;
    }
    case WM_GETTEXTLENGTH: {
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(hwnd);
      return w ? DefGetTextLength(w, ansi) : 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_WINDOWPOSCHANGING: {
      auto* wp2 = reinterpret_cast<WINDOWPOS*>(lp);
      DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
      // Applies the tracking limits to windows with a sizing border and to overlapped ones. Fixed
      // popups and children, minimised windows and moves that keep the size are left alone.
      if (wp2 && !(wp2->flags & SWP_NOSIZE) && !(style & WS_MINIMIZE) &&
          ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)))) {
        MINMAXINFO mmi = MinMaxInfo(hwnd);
        if (!(style & WS_MAXIMIZE)) {
          // The upper limit is applied last and wins if the two conflict. With limits 200 and 800,
          // a width of 150 becomes 200 and 900 becomes 800.
          wp2->cx = std::min<int>(std::max<int>(wp2->cx, mmi.ptMinTrackSize.x), mmi.ptMaxTrackSize.x);
          wp2->cy = std::min<int>(std::max<int>(wp2->cy, mmi.ptMinTrackSize.y), mmi.ptMaxTrackSize.y);
        }
      }
      return 0;
    }
    // WM_MOVE and WM_SIZE originate here, so a procedure that handles this message without passing
    // it on does not get them from the default.
    case WM_WINDOWPOSCHANGED: {
      auto* p = reinterpret_cast<WINDOWPOS*>(lp);
      if (!p) return 0;
      RECT c;
      DWORD style;
      HWND parent;
      {
        UserGuard g(UserLock());
        Wnd* w = PeekWnd(hwnd);
        if (!w) return 0;
        // The geometry is copied while the lock is held; the handlers of the two sends below may
        // change or destroy the window.
        c = w->client;
        style = w->style;
        parent = w->parent ? w->parent->hwnd : nullptr;
      }
      (void)parent;
      if (!(p->flags & SWP_NOMOVE)) SendW(hwnd, WM_MOVE, 0, MAKELPARAM(c.left, c.top));
      if (!(p->flags & SWP_NOSIZE) || (p->flags & SWP_FRAMECHANGED)) {
        WPARAM type = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        // A frame change without a new size still sends WM_SIZE to a minimised or maximised
        // window, but not to a restored one.
        if (!(p->flags & SWP_NOSIZE) || type != SIZE_RESTORED)
          SendW(hwnd, WM_SIZE, type, MAKELPARAM(c.right - c.left, c.bottom - c.top));
      }
      return 0;
    }
    case WM_ACTIVATE:
      // The low word is the activation state. A minimised window has no client area to type into
      // and is not given the focus.
      if (LOWORD(wp) != WA_INACTIVE && !IsIconic(hwnd)) SetFocus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE: {
      if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) {
        HWND parent = GetAncestor(hwnd, GA_PARENT);
        // The parent answers first, and through this same case so do its own ancestors. A nonzero
        // answer is final; 0 leaves the decision to this window.
        LRESULT r = SendW(parent, WM_MOUSEACTIVATE, wp, lp);
        if (r) return r;
      }
      if (GetWindowLongW(Root(hwnd), GWL_EXSTYLE) & WS_EX_NOACTIVATE) return MA_NOACTIVATE;
      return MA_ACTIVATE;
    }
    case WM_SETCURSOR: {
      if ((GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) {
        HWND parent = GetAncestor(hwnd, GA_PARENT);
        // TRUE from the parent means it has set the cursor, and setting one here would undo that.
        if (SendW(parent, WM_SETCURSOR, wp, lp)) return TRUE;
      }
      return SetCursorByHit(hwnd, lp);
    }
    case WM_NCLBUTTONDOWN:
      return NcLButtonDown(hwnd, wp, lp);
    case WM_NCLBUTTONDBLCLK:
      if (wp == HTCAPTION) {
        DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
        if (style & WS_MAXIMIZEBOX)
          SendW(hwnd, WM_SYSCOMMAND, (style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lp);
      } else if (wp == HTSYSMENU) {
        SendW(hwnd, WM_SYSCOMMAND, SC_CLOSE, lp);
      }
      return 0;
    case WM_RBUTTONUP: {
      POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      // WM_RBUTTONUP carries client coordinates while WM_CONTEXTMENU wants screen ones. The
      // nonclient case below already has screen coordinates and passes lp unchanged.
      ClientToScreen(hwnd, &p);
      SendW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_NCRBUTTONUP:
      SendW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lp);
      return 0;
    case WM_CONTEXTMENU: {
      if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) {
        // Climbs until a procedure handles it or a window that is not a child is reached. wp keeps
        // naming the window that was clicked.
        SendW(GetAncestor(hwnd, GA_PARENT), WM_CONTEXTMENU, wp, lp);
        return 0;
      }
      // An lp of -1 means the request came from the keyboard and has no position to test. With a
      // position, only the caption and the system menu icon bring up the system menu.
      if (lp != -1) {
        POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        LRESULT hit = NcHitTest(hwnd, p);
        if (hit == HTCAPTION || hit == HTSYSMENU) SendW(hwnd, WM_POPUPSYSTEMMENU, 0, lp);
      }
      return 0;
    }
    case WM_POPUPSYSTEMMENU:
      PopupSystemMenuAt(hwnd, lp);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      ThreadInfo* ti = CurrentThread();
      if (wp == VK_MENU) {
        // Bit 30 is set when the key was already down, so auto-repeat of a held Alt does not set
        // altAlone again after another key has cleared it.
        if (!(lp & (1L << 30))) {
          ti->altAlone = true;
          // Alt shows the keyboard cues.
          SendW(Root(hwnd), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
        }
      } else {
        ti->altAlone = false;
      }
      if (wp == VK_F10) {
        if (GetKeyState(VK_SHIFT) & 0x8000)
          SendW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
        else
          f10Pressed = true;
      } else {
        f10Pressed = false;
      }
      if (msg == WM_SYSKEYDOWN && wp == VK_F4 && (HIWORD(lp) & KF_ALTDOWN)) {
        HWND top = Root(hwnd);
        // Posted, so the key message is finished before the window starts to close. A class with
        // CS_NOCLOSE ignores Alt+F4.
        if (!(GetClassLongW(top, GCL_STYLE) & CS_NOCLOSE)) PostMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      if (wp == VK_APPS && msg == WM_KEYDOWN)
        SendW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
      return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      ThreadInfo* ti = CurrentThread();
      // Alt's release is a system key only when nothing was pressed while
      // it was down (the input knows, also when the key in between never
      // reached this procedure); an ordinary release opens no menu.
      if (wp == VK_MENU && ti->altAlone && msg == WM_SYSKEYUP) {
        ti->altAlone = false;
        SendW(Root(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
      } else if (wp == VK_F10 && f10Pressed) {
        f10Pressed = false;
        SendW(Root(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      // Any other key's release also ends the Alt-alone state, for a key whose press did not come
      // through here.
      if (wp != VK_MENU) ti->altAlone = false;
      return 0;
    }
    case WM_SYSCHAR: {
      // A character typed with Alt means that Alt was not pressed alone, so its release must not
      // open the menu.
      CurrentThread()->altAlone = false;
      if (wp == VK_RETURN && IsIconic(hwnd)) {
        PostMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        return 0;
      }
      if ((HIWORD(lp) & KF_ALTDOWN) && wp != VK_TAB && wp != VK_ESCAPE) {
        // Alt+F arrives with 'f' in wp and goes on as SC_KEYMENU with that character in lp. It is
        // sent to the root because the menu bar belongs to the top-level window, while the focus
        // is often on a child.
        SendW(Root(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wp));
        return 0;
      }
      if (wp != VK_ESCAPE) MessageBeep(0);
      return 0;
    }
    case WM_SYSCOMMAND:
      SysCommand(hwnd, wp, lp);
      return 0;
    case WM_SETICON: {
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(hwnd);
      if (!w) return 0;
      HICON old;
      if (wp == ICON_BIG) {
        old = w->iconBig;
        w->iconBig = reinterpret_cast<HICON>(lp);
      } else {
        old = w->iconSmall;
        w->iconSmall = reinterpret_cast<HICON>(lp);
      }
      bool caption = HasCaption(w->style) && ReallyVisible(w);
      // The guard is released by hand before the repaint, with old and caption already copied. The
      // previous icon goes back to the caller and is not destroyed here.
      g.unlock();
      if (caption) NcPaint(hwnd, nullptr);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON: {
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(hwnd);
      if (!w) return 0;
      HICON r = nullptr;
      if (wp == ICON_BIG)
        r = w->iconBig ? w->iconBig : w->cls->icon;
      else if (wp == ICON_SMALL)
        r = w->iconSmall ? w->iconSmall : w->cls->iconSm;
      else
        r = w->iconSmall ? w->iconSmall : w->iconBig ? w->iconBig : w->cls->iconSm ? w->cls->iconSm : w->cls->icon;
      return reinterpret_cast<LRESULT>(r);
    }
    case WM_QUERYDRAGICON: {
      HICON ic = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICON));
      if (!ic) ic = LoadIconA(nullptr, IDI_APPLICATION);
      return reinterpret_cast<LRESULT>(ic);
    }
    case WM_NOTIFYFORMAT:
      if (lp == NF_QUERY) return IsWindowUnicode(hwnd) ? NFR_UNICODE : NFR_ANSI;
      return 0;
    case WM_CHANGEUISTATE: {
      WORD action = LOWORD(wp);
      if (action > UIS_INITIALIZE || (HIWORD(wp) & ~(UISF_HIDEACCEL | UISF_HIDEFOCUS | UISF_ACTIVE))) return 0;
      if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) {
        // The request climbs to the first window that is not a child, which decides for the whole
        // tree and sends WM_UPDATEUISTATE down.
        SendW(GetAncestor(hwnd, GA_PARENT), WM_CHANGEUISTATE, wp, lp);
        return 0;
      }
      // Only a real change goes down the tree.
      WORD state;
      {
        UserGuard g(UserLock());
        Wnd* w = PeekWnd(hwnd);
        if (!w) return 0;
        state = w->uiState;
      }
      WORD bits = HIWORD(wp);
      // Setting bits 3 on state 2 is a change, as one bit is missing; on state 3 it is not.
      // Clearing bit 1 on state 2 changes nothing. Initialising is passed on without a comparison.
      bool change = action == UIS_INITIALIZE || (action == UIS_SET && (state & bits) != bits) ||
                    (action == UIS_CLEAR && (state & bits) != 0);
      if (change) SendW(hwnd, WM_UPDATEUISTATE, wp, 0);
      return 0;
    }
    case WM_UPDATEUISTATE:
      UpdateUiState(hwnd, wp);
      return 0;
    case WM_QUERYUISTATE: {
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(hwnd);
      return w ? w->uiState : 0;
    }
    // Sets the text and background colours in the control's DC and returns the brush for its
    // background. The brushes belong to the system, so the caller must not delete them.
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR: {
      HDC dc = reinterpret_cast<HDC>(wp);
      if (msg == WM_CTLCOLORSCROLLBAR) {
        SetTextColor(dc, GetSysColor(COLOR_3DFACE));
        SetBkColor(dc, GetSysColor(COLOR_3DHILIGHT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
      }
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      SetBkColor(dc, GetSysColor(COLOR_3DFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
    }
    case WM_SETREDRAW: {
      // Redraw off is the window's visible bit cleared without a hide.
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(hwnd);
      if (!w) return 0;
      if (wp) {
        // Turning redraw on sets the visible bit even if the window was hidden before. redrawOff
        // lets other code tell a window with redraw off from a hidden one. Neither branch
        // repaints, so the caller invalidates what it changed.
        w->style |= WS_VISIBLE;
        w->redrawOff = false;
      } else {
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        w->redrawOff = true;
      }
      return 0;
    }
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      // -1 tells the list box to carry out its own default action for the key.
      return -1;
    case WM_APPCOMMAND:
    case WM_MOUSEWHEEL:
      // Unhandled wheel and command messages climb the parent chain, so a scrollable ancestor can
      // use them.
      if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) return SendW(GetAncestor(hwnd, GA_PARENT), msg, wp, lp);
      return 0;
    case WM_IME_CHAR:
      if (ansi && (wp & 0xFF00)) PostMessageA(hwnd, WM_CHAR, (wp >> 8) & 0xFF, lp);
      PostMessageA(hwnd, WM_CHAR, wp & 0xFF, lp);
      return 0;
    case WM_SHOWWINDOW:
    case WM_NCDESTROY:
    default:
      return 0;
  }
}

}  // namespace
}  // namespace platform::user

namespace platform::original {
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return platform::user::DefCore(hwnd, msg, wp, lp, true);
}
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return platform::user::DefCore(hwnd, msg, wp, lp, false);
}
}  // namespace platform::original

PLATFORM_REPLACEABLE("user32.dll", LRESULT, DefWindowProcA, (HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam),
                     (hwnd, msg, wParam, lParam))
PLATFORM_REPLACEABLE("user32.dll", LRESULT, DefWindowProcW, (HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam),
                     (hwnd, msg, wParam, lParam))

namespace {
// This constant exists for its initialiser, which runs at static initialisation and records the
// two procedures as ANSI (false) and Unicode (true).
[[maybe_unused]] const bool kKinds = [] {
  platform::user::NoteProcKind(&DefWindowProcA, false);
  platform::user::NoteProcKind(&DefWindowProcW, true);
  return true;
}();
}  // namespace

PLATFORM_EXPORT("USER32.dll", "DefWindowProcA", &DefWindowProcA);
PLATFORM_EXPORT("USER32.dll", "DefWindowProcW", &DefWindowProcW);
