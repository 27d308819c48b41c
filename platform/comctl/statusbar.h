// The status bar ("msctls_statusbar32"): a strip of parts with texts and
// icons at the bottom of its parent, with a size grip.
#pragma once

#include "platform/comctl/ccnotify.h"

// Declares the status bar's class name, styles, messages and part types, with the functions that
// draw a part without a window or create a bar. A part's index and its drawing type travel
// together in one wParam, which is why the type values leave the low byte free.
#define STATUSCLASSNAMEA "msctls_statusbar32"
#define STATUSCLASSNAMEW u"msctls_statusbar32"
#define STATUSCLASSNAME STATUSCLASSNAMEA

#define SBARS_SIZEGRIP 0x0100
#define SBARS_TOOLTIPS 0x0800
// A window style. Its value equals SBT_NOTABPARSING, which is a bit of a part's type, so the two
// must not be mixed.
#define SBT_TOOLTIPS 0x0800

#define SB_SETTEXTA (WM_USER + 1)
#define SB_SETTEXTW (WM_USER + 11)
#define SB_GETTEXTA (WM_USER + 2)
#define SB_GETTEXTW (WM_USER + 13)
#define SB_GETTEXTLENGTHA (WM_USER + 3)
#define SB_GETTEXTLENGTHW (WM_USER + 12)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_ISSIMPLE (WM_USER + 14)
#define SB_SETICON (WM_USER + 15)
#define SB_SETTIPTEXTA (WM_USER + 16)
#define SB_SETTIPTEXTW (WM_USER + 17)
#define SB_GETTIPTEXTA (WM_USER + 18)
#define SB_GETTIPTEXTW (WM_USER + 19)
#define SB_GETICON (WM_USER + 20)
#define SB_SETUNICODEFORMAT CCM_SETUNICODEFORMAT
#define SB_GETUNICODEFORMAT CCM_GETUNICODEFORMAT
#define SB_SETBKCOLOR CCM_SETBKCOLOR
// The names without a suffix mean the ANSI messages; code with UTF-16 text must use the W forms.
#define SB_SETTEXT SB_SETTEXTA
#define SB_GETTEXT SB_GETTEXTA
#define SB_GETTEXTLENGTH SB_GETTEXTLENGTHA
#define SB_SETTIPTEXT SB_SETTIPTEXTA
#define SB_GETTIPTEXT SB_GETTIPTEXTA

// Drawing types, in the high byte of SB_SETTEXT's wParam.
#define SBT_OWNERDRAW 0x1000
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
#define SBT_RTLREADING 0x0400
#define SBT_NOTABPARSING 0x0800

// Selects the simple mode's text instead of a numbered part: wParam 0x02FF sets it with a raised
// border.
#define SB_SIMPLEID 0x00ff

#define SBN_SIMPLEMODECHANGE (SBN_FIRST - 0)

void DrawStatusTextA(HDC hDC, LPCRECT lprc, LPCSTR pszText, UINT uFlags);
void DrawStatusTextW(HDC hDC, LPCRECT lprc, LPCWSTR pszText, UINT uFlags);
HWND CreateStatusWindowA(LONG style, LPCSTR lpszText, HWND hwndParent, UINT wID);
HWND CreateStatusWindowW(LONG style, LPCWSTR lpszText, HWND hwndParent, UINT wID);
#define DrawStatusText DrawStatusTextA
#define CreateStatusWindow CreateStatusWindowA
