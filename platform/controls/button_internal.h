// What the button's behaviour and its painting share: the state kept in the
// window's extra bytes.
#pragma once

#include "platform/controls/button.h"

namespace platform::button {

// Extra bytes: state, font, image.
constexpr int kStateOffset = 0;
constexpr int kFontOffset = 8;
constexpr int kImageOffset = 16;
constexpr int kExtraBytes = 24;

// Bits above the public BST_* ones.
constexpr LONG_PTR kCaptured = 0x100;  // the left button went down on it
constexpr LONG_PTR kSpaceDown = 0x200;

inline LONG_PTR State(HWND h) { return GetWindowLongPtrW(h, kStateOffset); }
inline void SetState(HWND h, LONG_PTR s) { SetWindowLongPtrW(h, kStateOffset, s); }
inline DWORD Type(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & BS_TYPEMASK; }

bool IsCheckType(DWORD type);  // check boxes and radio buttons (with a check state)

// Paints the button into dc (what WM_PAINT and WM_PRINTCLIENT do); `action`
// is the owner-draw action (ODA_*).
void Paint(HWND h, HDC dc, UINT action = ODA_DRAWENTIRE);
// Paints now through a window DC.
void Redraw(HWND h, UINT action = ODA_DRAWENTIRE);

}  // namespace platform::button
