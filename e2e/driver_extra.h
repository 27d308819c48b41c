// More of what the scenarios read and do through the screen: the colour a
// window shows at a point, the name input dialogs of the catalogue, and the
// fields of the record's edit dialog that the statistics count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/driver.h"

namespace e2e {

// The colour the window shows at (x, y) of its client area, as 0xRRGGBB;
// 0xFFFFFFFF when the point cannot be read.
uint32_t PixelAt(HWND hwnd, int x, int y);

// Types a name (and a second field, when given) into the input dialog of
// that caption and confirms it; true when the dialog closed.
bool AnswerInput(const char* caption, const char* first, const char* second = nullptr);

// Adds one name to a staff or lookup list through its menu command: the
// list's editor opens, its add button asks for the name, the editor is
// closed again. True when the name is then listed in the editor.
bool AddStaffName(HWND frame, unsigned command, const char* caption, const char* name);

// Ticks the rows of these texts in a check list (a list view with check
// boxes), each by selecting the row and pressing the space bar.
bool TickInList(HWND list, const std::vector<std::string>& texts);

// ---- Menus drawn by the toolkit ----

// An item of a toolkit bar as a screen reader finds it: its accessible
// name and its place on the screen.
struct BarItem {
  std::string name;  // GBK
  RECT rect{};
};
// The main window's menu bar (the toolkit's bar titled "Menu Bar").
HWND MenuBarWindow(HWND frame);
// The visible items of a toolkit bar (menu bar, popup menu), in order.
std::vector<BarItem> BarItems(HWND bar);
// The toolkit's popup menu on the screen (a visible popup bar), or null.
HWND OpenPopupBar();

}  // namespace e2e
