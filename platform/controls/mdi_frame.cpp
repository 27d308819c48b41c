// The default procedures of an MDI frame and of its document windows, the
// keyboard shortcuts between document windows, and CreateMDIWindow.
#include <algorithm>
#include <string>

#include "platform/base/codepage.h"
#include "platform/controls/mdi_internal.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"

namespace platform::controls {
namespace {

// Supplies the behaviour that MDI frames and document windows share, working on the MdiClient
// record behind the client window. FrameCore finds that record from the client handle and
// ChildCore from the document's own handle. Each acts on a few messages and lets the rest break
// out of the switch to Default, which picks the ANSI or wide window procedure. Keyboard shortcuts
// go as WM_SYSCOMMAND to the active document, where ChildCore turns the window-switching ones into
// WM_MDINEXT for the client. CreateMDIWindowW converts its strings and goes through
// CreateMDIWindowA, which asks the client for the window with WM_MDICREATE.
LRESULT Default(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool ansi) {
  return ansi ? DefWindowProcA(hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT FrameCore(HWND hwnd, HWND client, UINT msg, WPARAM wp, LPARAM lp, bool ansi) {
  // A null record means there is no MDI client to work with; the cases below test for it before
  // using mc.
  MdiClient* mc = MdiClientOf(client);
  switch (msg) {
    case WM_COMMAND: {
      if (!mc) break;
      UINT id = LOWORD(wp);
      // The window menu's list of documents.
      if (id >= mc->firstId && id < mc->firstId + mc->children.size()) {
        // Menu ids map straight to positions: with firstId 100 and three documents, ids 100 to 102
        // are taken and 101 picks children[1]. This only holds while ids follow the order of the
        // vector.
        HWND child = mc->children[id - mc->firstId];
        if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
        mc->Activate(child);
        return 0;
      }
      // The maximised document's system menu, shown in the frame's menu bar.
      if (id >= 0xF000 && mc->active) {
        // System commands start at 0xF000, so they can't be mistaken for ordinary menu ids unless
        // the document list reaches that far; the list is tested first.
        SendMessageA(mc->active, WM_SYSCOMMAND, wp, lp);
        return 0;
      }
      break;
    }
    case WM_NCACTIVATE:
      // The active document's caption is drawn active or inactive along with the frame's; the
      // frame still needs its own default handling afterwards.
      if (mc && mc->active) SendMessageA(mc->active, WM_NCACTIVATE, wp, lp);
      break;
    case WM_SETFOCUS:
      // The frame keeps no focus for itself: it hands it to the client window.
      if (client && IsWindow(client)) SetFocus(client);
      return 0;
    case WM_SIZE:
      // The client is stretched over the whole client area of the frame. A frame that leaves room
      // for a toolbar has to place the client itself and not pass WM_SIZE on to here.
      if (client && IsWindow(client)) MoveWindow(client, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
      break;
    case WM_SETTEXT: {
      // While settingTitle is set, the text goes to the default procedure as it is and frameTitle
      // keeps the frame's own title.
      if (!mc || mc->settingTitle) break;
      mc->frameTitle = !lp ? std::string()
                           : ansi ? std::string(reinterpret_cast<LPCSTR>(lp))
                                  : platform::Utf16ToGbk(reinterpret_cast<LPCWSTR>(lp));
      if (mc->maximized) {
        // With a maximised document the caption is built by UpdateFrameTitle, so the raw text must
        // not reach the default procedure as well.
        mc->UpdateFrameTitle();
        return TRUE;
      }
      break;
    }
    case WM_NEXTMENU:
    case WM_MENUCHAR:
      break;
  }
  return Default(hwnd, msg, wp, lp, ansi);
}

LRESULT ChildCore(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool ansi) {
  MdiClient* mc = MdiClientOfChild(hwnd);
  switch (msg) {
    case WM_MOUSEACTIVATE:
    case WM_CHILDACTIVATE:
      if (mc) mc->Activate(hwnd);
      // WM_MOUSEACTIVATE goes on to the default procedure, whose result decides what happens to
      // the click; WM_CHILDACTIVATE is finished here.
      if (msg == WM_CHILDACTIVATE) return 0;
      break;
    case WM_SETFOCUS:
      // Focus returning to the document that is already active does not run the activation again.
      if (mc && mc->active != hwnd) mc->Activate(hwnd);
      break;
    case WM_GETMINMAXINFO: {
      // The defaults are filled in first, because the lines below overwrite the maximised values
      // and only raise the tracking limits.
      LRESULT r = Default(hwnd, msg, wp, lp, ansi);
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
      if (mc && mmi) {
        // Maximised, the client area covers the MDI client exactly.
        RECT rc;
        GetClientRect(mc->hwnd, &rc);
        AdjustWindowRectEx(&rc, static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)));
        // The borders and caption end up outside the client. For an 800 by 600 client, 4 pixel
        // borders and a 20 pixel caption, the rectangle becomes (-4, -24, 804, 604), giving
        // position (-4, -24) and size 808 by 628.
        mmi->ptMaxPosition = POINT{rc.left, rc.top};
        mmi->ptMaxSize = POINT{rc.right - rc.left, rc.bottom - rc.top};
        // The tracking limit must not be smaller than the maximised size, or it would cut the
        // window short.
        mmi->ptMaxTrackSize.x = std::max(mmi->ptMaxTrackSize.x, mmi->ptMaxSize.x);
        mmi->ptMaxTrackSize.y = std::max(mmi->ptMaxTrackSize.y, mmi->ptMaxSize.y);
      }
      return r;
    }
    case WM_SIZE:
      if (mc) {
        if (wp == SIZE_MAXIMIZED) {
          // Only one document is recorded as maximised. The earlier one is restored first, so that
          // its own WM_SIZE clears the record before this window takes it.
          if (mc->maximized && mc->maximized != hwnd && IsWindow(mc->maximized)) ShowWindow(mc->maximized, SW_RESTORE);
          mc->SetMaximized(hwnd);
        } else if (mc->maximized == hwnd) {
          mc->SetMaximized(nullptr);
        }
      }
      break;
    case WM_SETTEXT: {
      // The default procedure stores the new text first, so the frame title and window menu are
      // refreshed after the change.
      LRESULT r = Default(hwnd, msg, wp, lp, ansi);
      if (mc) {
        if (mc->maximized == hwnd) mc->UpdateFrameTitle();
        mc->RefreshMenu();
      }
      return r;
    }
    case WM_SYSCOMMAND:
      if (!mc) break;
      // The system uses the low four bits of the command for itself, so they are masked off before
      // comparing.
      switch (wp & 0xFFF0) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
          // A nonzero lParam asks the client for the previous document instead of the next.
          SendMessageA(mc->hwnd, WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd), (wp & 0xFFF0) == SC_PREVWINDOW);
          return 0;
        case SC_MOVE:
          // A maximised document stays put; swallowing the command keeps the default move loop
          // from starting.
          if (IsZoomed(hwnd)) return 0;
          break;
      }
      break;
    case WM_CLOSE:
      if (mc) {
        // The client destroys the document, so closing does not fall through to the default
        // WM_CLOSE handling.
        SendMessageA(mc->hwnd, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
        return 0;
      }
      break;
    case WM_NEXTMENU:
    case WM_MENUCHAR:
      break;
  }
  return Default(hwnd, msg, wp, lp, ansi);
}

}  // namespace
}  // namespace platform::controls

namespace platform::original {
LRESULT DefFrameProcA(HWND hwnd, HWND client, UINT msg, WPARAM wp, LPARAM lp) {
  // The last argument tells whether text in lParam is multi-byte or wide, and so which default
  // procedure runs.
  return platform::controls::FrameCore(hwnd, client, msg, wp, lp, true);
}
LRESULT DefFrameProcW(HWND hwnd, HWND client, UINT msg, WPARAM wp, LPARAM lp) {
  return platform::controls::FrameCore(hwnd, client, msg, wp, lp, false);
}
LRESULT DefMDIChildProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return platform::controls::ChildCore(hwnd, msg, wp, lp, true);
}
LRESULT DefMDIChildProcW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return platform::controls::ChildCore(hwnd, msg, wp, lp, false);
}
}  // namespace platform::original

PLATFORM_REPLACEABLE("USER32.dll", LRESULT, DefFrameProcA,
                     (HWND hwnd, HWND hwndMDIClient, UINT msg, WPARAM wParam, LPARAM lParam),
                     (hwnd, hwndMDIClient, msg, wParam, lParam))
PLATFORM_REPLACEABLE("USER32.dll", LRESULT, DefFrameProcW,
                     (HWND hwnd, HWND hwndMDIClient, UINT msg, WPARAM wParam, LPARAM lParam),
                     (hwnd, hwndMDIClient, msg, wParam, lParam))
PLATFORM_REPLACEABLE("USER32.dll", LRESULT, DefMDIChildProcA, (HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam),
                     (hwnd, msg, wParam, lParam))
PLATFORM_REPLACEABLE("USER32.dll", LRESULT, DefMDIChildProcW, (HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam),
                     (hwnd, msg, wParam, lParam))

BOOL TranslateMDISysAccel(HWND hwndClient, LPMSG msg) {
  // Meant to be called from the message loop: TRUE means the key was used up and the message
  // should not be dispatched further.
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  platform::controls::MdiClient* mc = platform::controls::MdiClientOf(hwndClient);
  if (!mc || !mc->active || !IsWindowEnabled(mc->active)) return FALSE;
  if (!(GetKeyState(VK_CONTROL) & 0x8000)) return FALSE;
  WPARAM cmd;
  switch (msg->wParam) {
    case VK_F4:
      cmd = SC_CLOSE;
      break;
    case VK_F6:
    case VK_TAB:
      // Ctrl+F6 and Ctrl+Tab go forward, and holding Shift as well reverses them.
      cmd = (GetKeyState(VK_SHIFT) & 0x8000) ? SC_PREVWINDOW : SC_NEXTWINDOW;
      break;
    default:
      return FALSE;
  }
  SendMessageA(mc->active, WM_SYSCOMMAND, cmd, msg->wParam);
  return TRUE;
}

HWND CreateMDIWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                      HWND hwndParent, HINSTANCE inst, LPARAM lParam) {
  // The record lives on this stack frame, which is enough because SendMessageA returns only after
  // the client has handled it.
  MDICREATESTRUCTA mcs{className, windowName, inst, x, y, width, height, style, lParam};
  return reinterpret_cast<HWND>(SendMessageA(hwndParent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

HWND CreateMDIWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                      HWND hwndParent, HINSTANCE inst, LPARAM lParam) {
  // The client reads the multi-byte record.
  std::string cls, title;
  LPCSTR c = reinterpret_cast<LPCSTR>(className);
  // A class given as an atom is not a string pointer and passes through unconverted.
  if (className && !IS_INTRESOURCE(className)) {
    cls = platform::Utf16ToGbk(className);
    c = cls.c_str();
  }
  if (windowName) title = platform::Utf16ToGbk(windowName);
  // cls and title must stay alive until this call returns, since the record holds bare pointers
  // into them. A null title stays null.
  return CreateMDIWindowA(c, windowName ? title.c_str() : nullptr, style, x, y, width, height, hwndParent, inst,
                          lParam);
}

PLATFORM_EXPORT("USER32.dll", "DefFrameProcA", &DefFrameProcA);
PLATFORM_EXPORT("USER32.dll", "DefFrameProcW", &DefFrameProcW);
PLATFORM_EXPORT("USER32.dll", "DefMDIChildProcA", &DefMDIChildProcA);
PLATFORM_EXPORT("USER32.dll", "DefMDIChildProcW", &DefMDIChildProcW);
PLATFORM_EXPORT("USER32.dll", "TranslateMDISysAccel", &TranslateMDISysAccel);
PLATFORM_EXPORT("USER32.dll", "CreateMDIWindowA", &CreateMDIWindowA);
PLATFORM_EXPORT("USER32.dll", "CreateMDIWindowW", &CreateMDIWindowW);
