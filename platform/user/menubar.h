// What the frame and DefWindowProc ask of the menus: the menu bar's height
// and painting in the non-client area, the menus behind SC_KEYMENU,
// SC_MOUSEMENU and the system menu at a point, the class menu of a new
// window, and the clean-up when a window goes.
#pragma once

#include <string>

#include "platform/user/userdefs.h"

namespace platform::user {

// Lays out the bar of `hwnd` with its top-left at (left, top) in frame
// coordinates, `width` wide; returns its height with the line below it.
int MenuBarHeight(HWND hwnd, int left, int top, int width);
// Paints the bar into a window DC; `area` as the frame layout gives it.
void PaintMenuBar(HWND hwnd, HDC dc, const RECT& area);
// DefWindowProc's SC_KEYMENU and SC_MOUSEMENU.
void MenuSysCommand(HWND hwnd, WPARAM wp, LPARAM lp);
// The system menu at a screen point (WM_POPUPSYSTEMMENU).
void PopupSystemMenuAt(HWND hwnd, LPARAM screenPt);
// The menu a top-level window of a class with a menu name starts with.
HMENU LoadClassMenu(HINSTANCE inst, ULONG_PTR id, const std::u16string& name);
// A window is being destroyed: its menu bar, its system menu, a menu session.
void MenuWindowDestroyed(HWND hwnd);

// An MDI frame whose document window `child` is maximised (null: none is
// any more): the frame's bar shows the child's system menu as the child's
// icon at its left and the minimise, restore and close buttons at its right,
// or drops them. The buttons and the system menu's commands reach the frame
// as WM_COMMAND with their SC_ ids, which DefFrameProc hands to the child as
// WM_SYSCOMMAND. Called again after the frame's menu changed, it moves them
// to the new menu.
void ShowMdiChildInMenuBar(HWND frame, HWND child);

}  // namespace platform::user
