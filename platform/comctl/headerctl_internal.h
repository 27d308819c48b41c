// The header control's state, shared by its message handling, mouse
// handling and painting.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/comctl/ccwindow.h"
#include "platform/comctl/headerctl.h"

namespace platform::header {

// An item's width lies in 0..32767, the range a list view column's width
// has in the low word of its message, however it was set.
constexpr int kMaxItemWidth = 32767;
inline int BoundedWidth(int cx) { return std::clamp(cx, 0, kMaxItemWidth); }
// Item edges, added up from the left, go no further than this however many
// items there are, so that what is added to them stays in an int.
constexpr int kMaxItemEdge = (1 << 30) - 1;
inline int NextEdge(int x, int width) {
  return static_cast<int>(std::min<int64_t>(int64_t{x} + std::max(0, width), kMaxItemEdge));
}

struct Item {
  std::u16string text;
  bool textCallback = false;
  int cxy = 0;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM lParam = 0;
  int image = 0;
  HBITMAP bitmap = nullptr;
  UINT type = 0;
};

// One header window.
struct Header : cc::CommonState {
  HWND hwnd = nullptr;
  std::vector<Item> items;
  std::vector<int> order;  // position -> item index
  HIMAGELIST images = nullptr;
  int bitmapMargin = 0;
  int hotDivider = -1;

  // Mouse states.
  enum class Mode { None, Press, Drag, Track } mode = Mode::None;
  int modeItem = -1;
  POINT downPt{};
  int trackStartWidth = 0;
  int dragX = 0;
  int hotItem = -1;
  bool pressedInside = false;

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
  int Count() const { return static_cast<int>(items.size()); }
  int PositionOf(int index) const;
  // The rectangle of item `index` (client coordinates); false when none.
  bool ItemRect(int index, RECT* rc) const;
  UINT HitTest(POINT pt, int* item) const;
  int Height() const;

  // Notifications in the parent's character set; `index` is the item,
  // `item` the record to pass (its text converted when the parent is ANSI).
  LRESULT NotifyItem(UINT codeA, UINT codeW, int index, int button, const HDITEMW* item);
  LRESULT NotifySimple(UINT code);

  // Changes an item through HDN_ITEMCHANGING / HDN_ITEMCHANGED; false when
  // the parent refused.
  bool ChangeItem(int index, const HDITEMW& change, bool notify);
  void MoveToPosition(int index, int position);

  void Paint(HDC dc, const RECT* clip);
  void PaintItem(HDC dc, int index, const RECT& rc, bool pressed);
};

Header* FromHwnd(HWND hwnd);

// Mouse and keyboard (headerctl_mouse.cpp). Return true when handled.
bool OnMouse(Header* h, UINT msg, WPARAM wp, LPARAM lp);
bool OnSetCursor(Header* h);
void CancelMode(Header* h, bool notifyEnd);

}  // namespace platform::header
