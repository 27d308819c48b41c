// The skin's DrawEdge and DrawFrameControl. KTSkinDrawEdge draws exactly
// what the platform's DrawEdge draws, in the colours of the current skin's
// metrics; KTSkinDrawFrameControl draws push buttons with skinned edges and
// scroll arrows and the size grip from the skin's SCROLLBAR images, and
// declines every other kind (FALSE) so that the platform draws it. While a
// skin is loaded the replaceable-function table sends the platform's calls
// here.
#pragma once

#include "platform/base/wintypes.h"

BOOL KTSkinDrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags);
BOOL KTSkinDrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state);

// A rectangle (or x, y, width, height) in one colour, drawn as an opaque
// empty text; the background colour is put back.
void FillSolidRectDC(HDC hdc, const RECT* rect, COLORREF color);
void FillSolidRectDC(HDC hdc, int x, int y, int cx, int cy, COLORREF color);
// x, y, width, height filled with a brush.
void FillRectBrush(HDC hdc, int x, int y, int cx, int cy, HBRUSH brush);
// The device context's clip box; FALSE when nothing is left to paint. For
// windows whose class paints with the parent's context, the box is cut to
// the window's client rectangle.
BOOL GetPaintClipBox(HWND hwnd, HDC hdc, RECT* box);
