// Visual styles ("UxTheme.dll") as a system without themes: nothing is
// themed, theme handles are never given out and the drawing functions fail,
// so every caller takes its classic path until a skin answers for them.
#pragma once

#include "platform/user/user.h"

// Declares the theme calls at global scope under their Windows names and signatures, so code
// written for UxTheme compiles against them unchanged. A caller normally asks IsThemeActive or
// opens a handle with OpenThemeData, and on a no or a null draws by itself. The handle type is a
// plain HANDLE, so the compiler does not tell it from other handles.
typedef HANDLE HTHEME;

BOOL IsThemeActive();
BOOL IsAppThemed();
// Null means there is no theme data for the class list, and the caller should then use its own
// drawing.
HTHEME OpenThemeData(HWND hwnd, LPCWSTR classList);
HRESULT CloseThemeData(HTHEME theme);
// A failure result means nothing was painted, so the caller still has to fill the area itself.
HRESULT DrawThemeBackground(HTHEME theme, HDC hdc, int part, int state, const RECT* rc, const RECT* clip);
HRESULT DrawThemeText(HTHEME theme, HDC hdc, int part, int state, LPCWSTR text, int count, DWORD flags,
                      DWORD flags2, const RECT* rc);
HRESULT DrawThemeParentBackground(HWND hwnd, HDC hdc, const RECT* rc);
// The built-in version fails without writing the colour, so the result must be checked before the
// value is used. The same holds for the size, rectangle, font, integer, margin and extent calls
// below.
HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, COLORREF* color);
HRESULT GetThemePartSize(HTHEME theme, HDC hdc, int part, int state, const RECT* rc, int sizeType, SIZE* size);
HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC hdc, int part, int state, const RECT* bounds, RECT* content);
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state);
HRESULT SetWindowTheme(HWND hwnd, LPCWSTR subAppName, LPCWSTR subIdList);
HRESULT GetCurrentThemeName(LPWSTR themeFile, int maxFile, LPWSTR color, int maxColor, LPWSTR size, int maxSize);
HRESULT EnableThemeDialogTexture(HWND hwnd, DWORD flags);
BOOL IsThemeDialogTextureEnabled(HWND hwnd);
HTHEME GetWindowTheme(HWND hwnd);
DWORD GetThemeAppProperties();
void SetThemeAppProperties(DWORD flags);
COLORREF GetThemeSysColor(HTHEME theme, int colorId);
BOOL GetThemeSysBool(HTHEME theme, int boolId);
HRESULT GetThemeFont(HTHEME theme, HDC hdc, int part, int state, int prop, LOGFONTW* font);
HRESULT GetThemeInt(HTHEME theme, int part, int state, int prop, int* value);
// The margins are passed as an untyped pointer, so the compiler cannot check what the caller hands
// in.
HRESULT GetThemeMargins(HTHEME theme, HDC hdc, int part, int state, int prop, RECT* rc, void* margins);
HRESULT DrawThemeEdge(HTHEME theme, HDC hdc, int part, int state, const RECT* dest, UINT edge, UINT flags,
                      RECT* content);
HRESULT DrawThemeIcon(HTHEME theme, HDC hdc, int part, int state, const RECT* rc, HIMAGELIST list, int index);
HRESULT GetThemeTextExtent(HTHEME theme, HDC hdc, int part, int state, LPCWSTR text, int count, DWORD flags,
                           const RECT* bounds, RECT* extent);
BOOL IsThemePartDefined(HTHEME theme, int part, int state);
HRESULT HitTestThemeBackground(HTHEME theme, HDC hdc, int part, int state, DWORD options, const RECT* rc, HRGN rgn,
                               POINT pt, WORD* hit);
