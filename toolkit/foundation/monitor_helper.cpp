/*
 * Answers for the work or screen area of a monitor through user32 functions looked up at run time.
 * A window, point or rectangle is first turned into a monitor handle, which is null when it lies
 * on no monitor or the functions were not found, and a null handle leads to the primary screen's
 * area. The free functions at the end forward to one shared helper and hand back the caller's
 * rectangle.
 */
#include "toolkit/foundation/monitor_helper.h"

CKTMonitorHelper::CKTMonitorHelper() {
  m_userModule.Init("User32.dll");
  if (!m_userModule.GetProcAddress(&m_getSystemMetrics, "GetSystemMetrics") ||
      !m_userModule.GetProcAddress(&m_monitorFromWindow, "MonitorFromWindow") ||
      !m_userModule.GetProcAddress(&m_monitorFromRect, "MonitorFromRect") ||
      !m_userModule.GetProcAddress(&m_monitorFromPoint, "MonitorFromPoint") ||
      !m_userModule.GetProcAddress(&m_getMonitorInfo, "GetMonitorInfoA")) {
    // One failed lookup clears all five pointers, so the set is complete or empty and testing one
    // pointer speaks for the rest.
    m_getSystemMetrics = nullptr;
    m_monitorFromWindow = nullptr;
    m_monitorFromRect = nullptr;
    m_monitorFromPoint = nullptr;
    m_getMonitorInfo = nullptr;
  }
}

BOOL CKTMonitorHelper::GetMonitorInfo(HMONITOR hMonitor, MONITORINFO* pInfo) {
  if (!hMonitor || !m_getMonitorInfo) return FALSE;
  // The size of MONITORINFO, 4 + 16 + 16 + 4 bytes, which Windows requires to be set before the
  // call.
  pInfo->cbSize = 40;
  return m_getMonitorInfo(hMonitor, pInfo);
}

RECT CKTMonitorHelper::GetWorkArea(HMONITOR hMonitor) {
  MONITORINFO info{};
  if (GetMonitorInfo(hMonitor, &info)) return info.rcWork;
  RECT rc{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
  return rc;
}

RECT CKTMonitorHelper::GetScreenArea(HMONITOR hMonitor) {
  MONITORINFO info{};
  if (GetMonitorInfo(hMonitor, &info)) return info.rcMonitor;
  // The primary monitor's origin is (0, 0), so its width and height serve directly as right and
  // bottom.
  return RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

RECT CKTMonitorHelper::GetWorkArea() {
  POINT pt{};
  ::GetCursorPos(&pt);
  return GetWorkArea(pt);
}

HMONITOR CKTMonitorHelper::FromWindow(HWND hWnd) {
  return m_monitorFromWindow ? m_monitorFromWindow(hWnd, MONITOR_DEFAULTTONULL) : nullptr;
}

HMONITOR CKTMonitorHelper::FromPoint(POINT pt) {
  return m_monitorFromPoint ? m_monitorFromPoint(pt, MONITOR_DEFAULTTONULL) : nullptr;
}

HMONITOR CKTMonitorHelper::FromRect(const RECT* lpRect) {
  return m_monitorFromRect && lpRect ? m_monitorFromRect(lpRect, MONITOR_DEFAULTTONULL) : nullptr;
}

CKTMonitorHelper* GetMonitorHelper() {
  // Built on the first call and never deleted, so the pointer stays valid until the process ends.
  static CKTMonitorHelper* helper = new CKTMonitorHelper;
  return helper;
}

RECT* GetWorkArea(RECT* pRect, HWND hWnd) { return &(*pRect = GetMonitorHelper()->GetWorkArea(hWnd)); }
RECT* GetWorkArea(RECT* pRect, CWnd* pWnd) { return &(*pRect = GetMonitorHelper()->GetWorkArea(pWnd)); }
RECT* GetWorkArea(RECT* pRect, POINT pt) { return &(*pRect = GetMonitorHelper()->GetWorkArea(pt)); }
RECT* GetWorkArea(RECT* pRect, const RECT* lpRect) { return &(*pRect = GetMonitorHelper()->GetWorkArea(lpRect)); }
RECT* GetScreenArea(RECT* pRect, HWND hWnd) { return &(*pRect = GetMonitorHelper()->GetScreenArea(hWnd)); }
RECT* GetScreenArea(RECT* pRect, CWnd* pWnd) { return &(*pRect = GetMonitorHelper()->GetScreenArea(pWnd)); }
RECT* GetScreenArea(RECT* pRect, POINT pt) { return &(*pRect = GetMonitorHelper()->GetScreenArea(pt)); }
RECT* GetScreenArea(RECT* pRect, const RECT* lpRect) {
  return &(*pRect = GetMonitorHelper()->GetScreenArea(lpRect));
}
