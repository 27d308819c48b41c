// The looks nobody drew: faded, shadow and disabled versions of an image,
// computed from its pixels, and the disabled conversion of a rectangle of a
// device context. Alpha pixels here are premultiplied BGRA; an icon handle
// changes only where its mask marks the pixel opaque (mask bit 0).
#pragma once

#include "platform/afx/afx_gdi.h"

// Passed for both colours, asks for the grey conversion.
#define KT_DISABLED_GREY ((COLORREF)-1)

// Premultiplied pixels, in place (nCount pixels of 4 bytes).
void FadeAlphaPixels(LPBYTE pBits, size_t nCount);
void ShadowAlphaPixels(LPBYTE pBits, size_t nCount, COLORREF clrShadow);
void DisableAlphaPixels(LPBYTE pBits, size_t nCount, COLORREF clrLight, COLORREF clrDark);

// New icons made from an icon's colour bitmap and mask; null when the icon
// cannot be read. The caller destroys the result.
// Lightened by 30 % unless the screen shows 256 colours or fewer, where the
// result is a plain copy.
HICON CreateFadedIcon(HICON hIcon);
HICON CreateShadowIcon(HICON hIcon, COLORREF clrShadow);
HICON CreateDisabledIcon(HICON hIcon, COLORREF clrLight, COLORREF clrDark);

// The shadow colour made from the theme's shadow base colour: each channel
// at three quarters.
COLORREF ShadowColorFromBase(COLORREF clrBase);

// The disabled conversion of a rectangle of a DC (straight, not
// premultiplied pixels): colour mode when both colours are given, else grey.
BOOL DisableBitmap(HDC hDC, const RECT& rect, COLORREF clrLight = KT_DISABLED_GREY,
                   COLORREF clrDark = KT_DISABLED_GREY);
// Grey with a brightness 0..255 lifting every pixel towards white; -1 gives
// the plain grey conversion.
BOOL DisableBitmap(HDC hDC, const RECT& rect, int nBrightness);
