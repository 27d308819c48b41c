// How well a colour reads on another: the contrast ratio of two colours by
// their relative luminance (1 for equal colours, 21 for black on white),
// and the choice of a text or glyph colour that reads on a face. The
// figure of 4.5 is the least ratio at which text of ordinary size reads
// comfortably. Shared by the window manager's own captions and the
// toolkit's painters.
#pragma once

#include <initializer_list>

#include "platform/gdi/gdidefs.h"

namespace platform {

inline constexpr double kReadableContrast = 4.5;

// The relative luminance of an sRGB colour, from 0 (black) to 1 (white).
double RelativeLuminance(COLORREF clr);

// (lighter + 0.05) / (darker + 0.05) of the two colours' luminances.
double ContrastRatio(COLORREF clr1, COLORREF clr2);

// The least contrast ratio of a colour against each of the faces; 21 for
// no faces.
double LeastContrast(COLORREF clr, const COLORREF* pFaces, int nFaces);

// The first of the candidates that reads on every face (its least contrast
// at least dMinRatio); when none does, the one whose least contrast is the
// highest. The caller's own colour goes first, so that it stays wherever it
// already reads.
COLORREF ReadableColor(std::initializer_list<COLORREF> candidates, const COLORREF* pFaces, int nFaces,
                       double dMinRatio = kReadableContrast);

}  // namespace platform
