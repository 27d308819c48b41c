// The grid's shared numbers and the band outline, for its source files and
// tests.
#pragma once

#include "controls/control_list_view.h"
#include "platform/gdiplus/gdiplus.h"

namespace control_list_view {

// ---- Windows (control_list_view.cpp) ----
// A bit of the grid's style that its own window class does not read.
constexpr DWORD kGridPlainBit = 0x0080;
constexpr DWORD kGridStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | kGridPlainBit;
constexpr DWORD kGridExStyle = WS_EX_CONTROLPARENT;
constexpr DWORD kHeaderStyle = WS_CHILD | WS_VISIBLE;
constexpr UINT kHeaderId = 1000;

// ---- Geometry (control_list_view_layout.cpp) ----
// The header sits 1 pixel inside the frame, 18 pixels high; the body starts
// below it.
constexpr int kHeaderLeft = 1;
constexpr int kHeaderTop = 1;
constexpr int kBodyTop = 19;

// ---- Painting (control_list_view_paint.cpp) ----
constexpr Gdiplus::ARGB kBackground = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kFrame = 0xFF000000;
constexpr Gdiplus::ARGB kText = 0xFF000000;
constexpr Gdiplus::ARGB kSelectedText = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kSelectedFill = 0xFF0000FF;
constexpr Gdiplus::ARGB kEvenRowFill = 0xFFF0F0FA;
constexpr const WCHAR* kFontFace = u"宋体";
constexpr float kFontPoints = 10.0f;

// Inverts the outline of a band from (left, top) to (right - 1, bottom - 1),
// pixel by pixel (each colour XOR white). Drawing the same band twice
// restores every pixel.
void InvertBandOutline(CDC* dc, const RECT& band);

// ---- Mouse (control_list_view_mouse.cpp) ----
constexpr UINT_PTR kBandTimer = 10;
constexpr UINT kBandTimerPeriod = 50;  // ms
// The band's x is taken at least this far in from the grid's left edge.
constexpr int kMinBandX = 5;

}  // namespace control_list_view
