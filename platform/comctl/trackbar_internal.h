// The trackbar's state, shared by its messages, its geometry and painting.
#pragma once

#include <vector>

#include "platform/comctl/trackbar.h"

namespace platform::trackbar {

// One trackbar.
struct Track {
  HWND hwnd = nullptr;
  HWND notify = nullptr;
  int min = 0, max = 100;
  int pos = 0;
  int lineSize = 1, pageSize = 20;
  int selStart = 0, selEnd = 0;
  int ticFreq = 1;
  std::vector<int> tics;       // sorted positions, without the two ends
  HLOCAL ticArray = nullptr;  // the same, as handed out by TBM_GETPTICS
  int thumbLength = 20;
  HWND buddyLeft = nullptr, buddyRight = nullptr;
  HWND tooltips = nullptr;
  int tipSide = TBTS_TOP;
  bool hasFocus = false;

  // Mouse.
  enum class Mode { None, Drag, Page } mode = Mode::None;
  int dragOffset = 0;  // pointer minus thumb centre along the channel
  int pageDir = 0;

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
  bool Vertical() const { return (Style() & TBS_VERT) != 0; }

  // Geometry (trackbar_paint.cpp), in client coordinates.
  int ThumbLen() const;      // across the channel
  int ThumbBreadth() const;  // along it
  RECT ChannelRect() const;
  RECT ThumbRect() const;
  int PosToPixel(int p) const;  // along the channel
  int PixelToPos(int px) const;

  void Paint(HDC dc);
};

}  // namespace platform::trackbar
