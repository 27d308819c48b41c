// What the frame hook's files share.
#pragma once

#include "platform/afx/afx_win.h"

// The class library's status-bar id: a visible child with it is the status
// bar a frame painter may draw into the frame.
inline constexpr int kKTStatusBarId = 0xE801;
// Styles whose system frame parts the hook strips (a dialog frame's
// caption, the scroll bars), and those the window-event repair looks for.
inline constexpr DWORD kKTStrippedFrameStyles = WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL;
inline constexpr DWORD kKTSystemFrameStyles = WS_BORDER | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL;
inline constexpr UINT kKTRepairDelay = 100;     // milliseconds before the styles are stripped again
inline constexpr UINT kKTHoverPollPeriod = 50;  // milliseconds between checks of a hot caption button
// The border width under the composition frame, and how much less a
// maximized window's region is inset with a client edge.
inline constexpr int kKTCompositionBorder = 4;
inline constexpr int kKTClientEdgeInset = 2;
// Caption buttons end this far above the caption's bottom and from the
// window's right edge.
inline constexpr int kKTButtonBottomInset = 3;
inline constexpr int kKTButtonRightInset = 4;
// The control's hide flag a hidden caption button carries.
inline constexpr DWORD kKTHideFlag = 0x01;
// The record size SHAppBarMessage is given.
inline constexpr DWORD kKTAppBarDataSize = 36;
// The bottom border beside a status bar in the frame: the border width less
// this, at least 1.
inline constexpr int kKTStatusBarBorderReduction = 3;
// Under the system's own icon this far past SM_CXSMICON the caption is the
// system menu.
inline constexpr int kKTSystemMenuExtent = 7;
// The system's request for the system menu at a screen point.
inline constexpr UINT kKTPopupSystemMenu = 0x0313;
inline constexpr UINT kKTDwmCompositionChanged = 0x031E;

// The signed point packed in a mouse message's lParam.
inline POINT KTPointFromLParam(LPARAM lParam) {
  return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}
