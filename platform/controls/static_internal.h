// What the static control's behaviour and its painting share: the font and
// image kept in the window's extra bytes.
#pragma once

#include "platform/controls/static.h"

namespace platform::stat {

constexpr int kFontOffset = 0;
constexpr int kImageOffset = 8;
constexpr int kExtraBytes = 16;

// Paints the control into dc (WM_PAINT with or without a DC, WM_PRINTCLIENT).
void Paint(HWND h, HDC dc);

}  // namespace platform::stat
