// What the application object prepares for every window before the first
// one opens: the layered-window functions (looked up at run time, so a
// system without them still starts), the drawing library, the two shared
// fonts, and one fade-in step for layered windows.
#pragma once

#include "platform/afx/afx_win.h"

typedef BOOL(WINAPI* PFN_SetLayeredWindowAttributes)(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
typedef BOOL(WINAPI* PFN_UpdateLayeredWindow)(HWND hwnd, HDC dst, POINT* ptDst, SIZE* size, HDC src, POINT* ptSrc,
                                              COLORREF key, BLENDFUNCTION* blend, DWORD flags);

extern HMODULE g_hUser32;
extern PFN_SetLayeredWindowAttributes g_pfnSetLayeredWindowAttributes;
extern PFN_UpdateLayeredWindow g_pfnUpdateLayeredWindow;
extern ULONG_PTR g_gdiplusToken;

// "宋体", 12 and 14 pixels high.
extern CFont g_Font12;
extern CFont g_Font14;

// Loads "User32.DLL", looks up the two layered-window functions (a missing
// one stays null) and starts the drawing library. Always true.
bool LoadLayeredWindowApi();
// Undoes LoadLayeredWindowApi (the exit): frees the library and shuts the
// drawing library down.
void FreeUser32();
void ShutdownGdiplus();
// Creates g_Font12 and g_Font14 (once). Always true.
bool CreateSharedFonts();

// One fade-in step of a layered window: raises *alpha by up to 50 towards
// 255 and applies it. Nothing without the layered-window function or when
// *alpha is 255 already. False when the window refused the alpha (a child
// window cannot be layered) or there is no such function: it cannot fade.
bool FadeInStep(HWND window, BYTE* alpha);
