// Internal links between the menu files: the bar's geometry and repainting,
// the system menu's state, and the tracking sessions.
#pragma once

#include "platform/user/menu_object.h"

namespace platform::user::menu {

// The menu shown as the window's menu bar (null for child windows).
HMENU BarMenuOf(HWND hwnd);
// Lays out the bar again and gives the screen rectangles of the bar and of
// the caption's system-menu icon (empty when absent).
bool BarGeometry(HWND hwnd, RECT* barScreen, RECT* iconScreen);
void RepaintMenuBar(HWND hwnd);

// The system menu: enables its commands by the window's state.
void UpdateSystemMenu(HWND hwnd, HMENU sysMenu);
void SystemMenuWindowDestroyed(HWND hwnd);

// A menu-bar session of `hwnd` beginning with bar entry `entry` selected
// (entry -1: the system menu; otherwise a bar item's position), its popup
// open or not, the popup's first item selected or not.
void TrackBar(HWND hwnd, int barItem, bool system, bool open, bool selectFirst, bool keyboard);
// A popup session; returns the chosen command (0 for none) and sets *ok.
UINT TrackPopup(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* exclude, bool system, bool* ok);
// The session on the calling thread ends (EndMenu, a destroyed owner).
void CancelTracking(HWND ownerOrNull);

// A frame is being destroyed: what a maximised MDI document put into its
// bar comes out first, so the document's system menu is not destroyed with it.
void MdiMenuBarWindowDestroyed(HWND frame);

}  // namespace platform::user::menu
