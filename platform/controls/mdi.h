// The multiple-document interface: the "MDIClient" window that holds a
// frame's document windows (children with WS_EX_MDICHILD), the WM_MDI*
// messages, and the default procedures of the frame and of the children.
#pragma once

#include "platform/user/user.h"

#define MDIS_ALLCHILDSTYLES 0x0001
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002
#define MDITILE_ZORDER 0x0004

// The lpCreateParams of an "MDIClient" window.
struct CLIENTCREATESTRUCT {
  HANDLE hWindowMenu;
  UINT idFirstChild;
};
typedef CLIENTCREATESTRUCT* LPCLIENTCREATESTRUCT;

struct MDICREATESTRUCTA {
  LPCSTR szClass;
  LPCSTR szTitle;
  HANDLE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
};
struct MDICREATESTRUCTW {
  LPCWSTR szClass;
  LPCWSTR szTitle;
  HANDLE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
};
typedef MDICREATESTRUCTA MDICREATESTRUCT;
typedef MDICREATESTRUCTA* LPMDICREATESTRUCTA;
typedef MDICREATESTRUCTW* LPMDICREATESTRUCTW;
typedef MDICREATESTRUCT* LPMDICREATESTRUCT;

LRESULT DefFrameProcA(HWND hwnd, HWND hwndMDIClient, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefFrameProcW(HWND hwnd, HWND hwndMDIClient, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL TranslateMDISysAccel(HWND hwndClient, LPMSG msg);
HWND CreateMDIWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                      HWND hwndParent, HINSTANCE inst, LPARAM lParam);
HWND CreateMDIWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                      HWND hwndParent, HINSTANCE inst, LPARAM lParam);
#define DefFrameProc DefFrameProcA
#define DefMDIChildProc DefMDIChildProcA
#define CreateMDIWindow CreateMDIWindowA

namespace platform::original {
LRESULT DefFrameProcA(HWND hwnd, HWND hwndMDIClient, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefFrameProcW(HWND hwnd, HWND hwndMDIClient, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
}  // namespace platform::original

namespace platform::controls {
void EnsureMdiClientClass();

// Where the frame's menu bar learns that a document window was maximised
// (child set) or no longer is (child null): the menu bar then shows or drops
// the child's system menu at its left and the minimise, restore and close
// buttons at its right. Installed by the menu bar; nothing happens without it.
using MdiMaximizedHook = void (*)(HWND frame, HWND child);
// Returns the hook it replaces.
MdiMaximizedHook SetMdiMaximizedHook(MdiMaximizedHook hook);
}  // namespace platform::controls
