// Colours the themes' tests share: white, and the background a test clears
// its surface to before drawing, which no theme paints.
#pragma once

#include "platform/base/wintypes.h"

namespace themetest {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBackground = RGB(200, 0, 200);

}  // namespace themetest
