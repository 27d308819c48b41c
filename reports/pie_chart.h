// A pie with a fake depth edge and a percentage label per slice, drawn
// through GDI+ onto a device context: the year and month pies of the
// customer-source and staff comparison pages.
//
// Slices start at three o'clock and run clockwise in insertion order; slice
// i takes colour pair i mod 20. The dark side colour fills the whole
// ellipse, the light top colour an ellipse `thickness` pixels shorter, so a
// dark crescent along the bottom gives the depth. Each label is the item's
// text followed by its share with two truncated decimals ("网络33.33"),
// joined to the slice by a short line from outside the pie.
//
// The placement is computed apart from the drawing (LayOut), which draws
// nothing: tests and callers may ask where labels go. A pie without items,
// or whose values add up to 0, shows the placeholder "暂无数据" as one full
// circle in the first colour pair; the item list is left as it was.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdiplus/gdiplus.h"

struct PieChartItem {
  std::u16string label;
  UINT value = 0;
};

// One slice: angles in degrees, clockwise from three o'clock.
struct PieSlice {
  float start = 0;
  float sweep = 0;
  Gdiplus::ARGB side = 0;  // the depth edge
  Gdiplus::ARGB top = 0;   // the face
};

// One label: its text's top left corner (anchor), outside the slice, and
// the point inside the slice its line runs to.
struct PieLabel {
  int anchorX = 0, anchorY = 0;
  int innerX = 0, innerY = 0;
  std::u16string text;
};

struct PieLayout {
  std::vector<PieSlice> slices;
  std::vector<PieLabel> labels;
};

class CPieChart {
 public:
  // Colour pairs before they repeat.
  static constexpr int kColorPairs = 20;

  CPieChart() = default;

  // label: GBK text; value: a count (read as unsigned).
  void AddItem(const char* label, int value);
  void RemoveAllItems();
  const std::vector<PieChartItem>& Items() const { return m_items; }

  // Where the slices and labels of a pie in the rectangle (x, y, w, h) go.
  PieLayout LayOut(int x, int y, int w, int h) const;
  // Draws the pie with its labels onto dc; the face is `thickness` pixels
  // shorter than the rectangle. A rectangle with no width, or no height
  // left for the face, draws nothing.
  void Draw(HDC dc, int x, int y, int w, int h, int thickness) const;

 private:
  std::vector<PieChartItem> m_items;  // insertion order
};
