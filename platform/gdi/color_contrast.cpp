/*
 * Makes the channels of a colour linear, weighs them into a luminance and compares two luminances
 * as a ratio. ReadableColor measures its candidates in order through LeastContrast, so the worst
 * face decides for each of them. Nothing is kept between calls.
 */
#include "platform/gdi/color_contrast.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// An sRGB channel (0-255) made linear.
double LinearChannel(int nValue) {
  const double c = nValue / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

constexpr double kMostContrast = 21.0;

}  // namespace

double RelativeLuminance(COLORREF clr) {
  return 0.2126 * LinearChannel(GetRValue(clr)) + 0.7152 * LinearChannel(GetGValue(clr)) +
         0.0722 * LinearChannel(GetBValue(clr));
}

double ContrastRatio(COLORREF clr1, COLORREF clr2) {
  const double l1 = RelativeLuminance(clr1), l2 = RelativeLuminance(clr2);
  return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

double LeastContrast(COLORREF clr, const COLORREF* pFaces, int nFaces) {
  double dLeast = kMostContrast;
  // A null or empty face list leaves 21, so the first candidate passes any ordinary minimum.
  for (int i = 0; pFaces && i < nFaces; ++i) dLeast = std::min(dLeast, ContrastRatio(clr, pFaces[i]));
  return dLeast;
}

COLORREF ReadableColor(std::initializer_list<COLORREF> candidates, const COLORREF* pFaces, int nFaces,
                       double dMinRatio) {
  COLORREF clrBest = candidates.size() ? *candidates.begin() : RGB(0, 0, 0);
  // Below every possible ratio, so the first candidate is always taken over; on a tie the earlier
  // one stays.
  double dBest = -1;
  for (COLORREF clr : candidates) {
    const double dLeast = LeastContrast(clr, pFaces, nFaces);
    if (dLeast >= dMinRatio) return clr;
    if (dLeast > dBest) dBest = dLeast, clrBest = clr;
  }
  return clrBest;
}

}  // namespace platform
