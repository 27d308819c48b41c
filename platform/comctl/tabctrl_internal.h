// The tab control's state, shared by its messages, layout and painting.
#pragma once

#include <string>
#include <vector>

#include "platform/comctl/ccwindow.h"
#include "platform/comctl/tabctrl.h"

namespace platform::tab {

struct Item {
  std::u16string text;
  int image = -1;
  DWORD state = 0;
  std::vector<BYTE> extra;  // the caller's bytes in place of lParam
  // Layout, in the horizontal frame (see Tab::ToClient).
  RECT rc{};
  int row = 0;
};

// One tab control.
struct Tab : cc::CommonState {
  HWND hwnd = nullptr;
  std::vector<Item> items;
  int cbExtra = static_cast<int>(sizeof(LPARAM));
  int cur = -1;
  int focus = -1;
  int hot = -1;
  HIMAGELIST images = nullptr;
  SIZE padding{6, 3};
  SIZE itemSize{0, 0};  // TCM_SETITEMSIZE
  int minTabWidth = -1;
  DWORD exStyle = 0;
  HWND tooltips = nullptr;
  HWND arrows = nullptr;  // the up-down of a single line that does not fit
  int firstVisible = 0;
  int rows = 1;
  int itemHeight = 0;
  bool hasFocus = false;
  bool laying = false;

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
  bool Vertical() const { return (Style() & TCS_VERTICAL) != 0; }
  bool Buttons() const { return (Style() & TCS_BUTTONS) != 0; }
  int Count() const { return static_cast<int>(items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }

  // tabctrl_layout.cpp
  void Layout();
  // The item's rectangle in client coordinates; false when out of range.
  bool ItemRect(int i, RECT* rc) const;
  int HitTest(POINT pt, UINT* flags) const;
  // Client <-> display area as TCM_ADJUSTRECT computes it.
  void AdjustRect(bool larger, RECT* rc) const;
  // The band the rows occupy (client coordinates) and the pane below it.
  RECT PaneRect() const;
  int RowsExtent() const;

  // tabctrl_paint.cpp
  void Paint(HDC dc);
};

}  // namespace platform::tab
