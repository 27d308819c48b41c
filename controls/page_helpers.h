// What the pages and side windows share for their report lists: the
// right-button menu of a list, removing the selected rows, placing a side
// window beside its owner's right edge, and a list above a bottom panel.
#pragma once

#include <functional>
#include <initializer_list>

#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_common.h"

// Whether a command of a list's menu may be chosen now.
struct ListMenuItem {
  UINT id;
  bool enabled;
};

// Loads menu `menuId`, takes its pop-up `popup`, brings `owner` to the
// foreground, greys the items listed as not enabled, tracks the pop-up at
// the cursor (right button, the command returned), destroys the menu and
// posts WM_NULL to the owner. The command chosen, 0 for none.
UINT TrackListMenu(CWnd* owner, UINT menuId, int popup, std::initializer_list<ListMenuItem> items);

// A list's menu asked for from the keyboard: WM_CONTEXTMENU from `list`
// (Shift+F10 or the Menu key, the point (-1, -1); a right click has already
// opened the menu through NM_RCLICK). Runs `open` with TrackListMenu
// placing the menu below the focused row's left end, or at the list's
// top-left corner when no row has the focus. False, with nothing done, for
// any other WM_CONTEXTMENU.
bool OpenKeyboardListMenu(CListCtrl* list, CWnd* from, CPoint point, const std::function<void()>& open);

// Deletes the selected rows with the list hidden meanwhile: each time the
// first selected row, until no selected row followed it. `keep`, when
// given, is asked first for each row and may refuse its deletion (it then
// clears the row's selection, so the loop moves on). The rows deleted.
int RemoveSelectedRows(CListCtrl* list, const std::function<bool(int row)>& keep = nullptr);

// Clears the row's selected and focused state.
void DeselectRow(CListCtrl* list, int row);

// Moves `window` (keeping its size) so that its right edge lies 30 pixels
// in from the right edge of `owner`'s window rectangle and its top at
// B / 2 + h / 2 - h, B being the owner's bottom and h the window's height;
// screen coordinates. Nothing without an owner.
void PlaceBesideRightEdge(CWnd* window, CWnd* owner);

// The lists of the card, follow-up and prospect pages: the list over the
// page's client area less `reserve` pixels at the bottom, and, when there
// is one, the search panel shown at (left + 10, bottom - 90), 20 pixels
// narrower than the client area and `panelHeight` high.
void PlaceListAbovePanel(CWnd* page, CWnd* list, CWnd* panel, int panelHeight);
