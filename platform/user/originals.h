// The window manager's replaceable functions as the layer itself calls
// them: the originals behind the public entry points, which go through the
// replaceable-function table (and so reach a skin's replacement).
#pragma once

#include "platform/user/userdefs.h"

namespace platform::original {
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
ATOM RegisterClassA(const WNDCLASSA* wc);
ATOM RegisterClassW(const WNDCLASSW* wc);
ATOM RegisterClassExA(const WNDCLASSEXA* wc);
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
BOOL SystemParametersInfoA(UINT action, UINT param, PVOID pv, UINT winIni);
BOOL SystemParametersInfoW(UINT action, UINT param, PVOID pv, UINT winIni);
int GetSystemMetrics(int index);
BOOL AdjustWindowRect(LPRECT rc, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rc, DWORD style, BOOL menu, DWORD exStyle);
}  // namespace platform::original
