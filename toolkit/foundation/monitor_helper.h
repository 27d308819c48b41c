// Work and screen areas of the monitor under a window, point or rectangle,
// falling back to the primary screen where the multi-monitor entries are
// missing.
#pragma once

#include "toolkit/foundation/module_handle.h"

// The overloads for windows, points and rectangles only find a monitor; the two taking an HMONITOR
// do the work and hold the fallback.
class CKTMonitorHelper {
 public:
  CKTMonitorHelper();

  // Fills in cbSize itself. For a null monitor or missing entries it returns FALSE and leaves
  // *pInfo untouched.
  BOOL GetMonitorInfo(HMONITOR hMonitor, MONITORINFO* pInfo);
  RECT GetWorkArea(HMONITOR hMonitor);
  RECT GetScreenArea(HMONITOR hMonitor);

  RECT GetWorkArea();  // the monitor under the cursor
  RECT GetWorkArea(HWND hWnd) { return GetWorkArea(FromWindow(hWnd)); }
  // A null pWnd is passed on as a null window, which has no monitor and so gives the primary work
  // area.
  RECT GetWorkArea(CWnd* pWnd) { return GetWorkArea(pWnd ? pWnd->GetSafeHwnd() : nullptr); }
  RECT GetWorkArea(POINT pt) { return GetWorkArea(FromPoint(pt)); }
  RECT GetWorkArea(const RECT* lpRect) { return GetWorkArea(FromRect(lpRect)); }
  RECT GetScreenArea(HWND hWnd) { return GetScreenArea(FromWindow(hWnd)); }
  RECT GetScreenArea(CWnd* pWnd) { return GetScreenArea(pWnd ? pWnd->GetSafeHwnd() : nullptr); }
  RECT GetScreenArea(POINT pt) { return GetScreenArea(FromPoint(pt)); }
  RECT GetScreenArea(const RECT* lpRect) { return GetScreenArea(FromRect(lpRect)); }

  BOOL HasMultiMonitorEntries() const { return m_monitorFromWindow != nullptr; }

 private:
  HMONITOR FromWindow(HWND hWnd);
  HMONITOR FromPoint(POINT pt);
  HMONITOR FromRect(const RECT* lpRect);

  // The constructor sets these five together or leaves them all null.
  int(WINAPI* m_getSystemMetrics)(int) = nullptr;
  HMONITOR(WINAPI* m_monitorFromWindow)(HWND, DWORD) = nullptr;
  HMONITOR(WINAPI* m_monitorFromRect)(LPCRECT, DWORD) = nullptr;
  HMONITOR(WINAPI* m_monitorFromPoint)(POINT, DWORD) = nullptr;
  BOOL(WINAPI* m_getMonitorInfo)(HMONITOR, LPMONITORINFO) = nullptr;
  // Keeps User32.dll held for the helper's lifetime, as the pointers above lead into it.
  CKTModuleHandle m_userModule;
};

CKTMonitorHelper* GetMonitorHelper();

// These write the result to *pRect, which must not be null, and return pRect so that a call can
// stand as an argument.
RECT* GetWorkArea(RECT* pRect, HWND hWnd);
RECT* GetWorkArea(RECT* pRect, CWnd* pWnd);
RECT* GetWorkArea(RECT* pRect, POINT pt);
RECT* GetWorkArea(RECT* pRect, const RECT* lpRect);
RECT* GetScreenArea(RECT* pRect, HWND hWnd);
RECT* GetScreenArea(RECT* pRect, CWnd* pWnd);
RECT* GetScreenArea(RECT* pRect, POINT pt);
RECT* GetScreenArea(RECT* pRect, const RECT* lpRect);
