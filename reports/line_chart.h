// A line chart on a GDI+ graphics object: a value axis with a grid of round
// steps, one category label per item, one diamond marker per item joined by
// line segments, under a large pale title (the individual results page's
// twelve months).
//
// The scale: unit is the power of ten of the largest value's leading digit
// (12 gives 10, 7 gives 1, 101 gives 100), steps the largest value in units
// rounded up, so the top line reads steps x unit. A largest value of 0 has
// no steps: one black line at the top of the plot, the single scale label
// "0" at the bottom, and no markers or lines.
//
// The geometry is computed apart from the drawing (LayOut).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdiplus/gdiplus.h"

struct LineChartItem {
  std::u16string label;
  UINT value = 0;
};

struct LineChartLayout {
  // The scale.
  UINT max = 0;           // the largest value
  int digits = 1;         // decimal digits of max
  UINT unit = 1;          // the value of one step
  UINT steps = 0;         // steps up to the top line
  uint64_t scaleTop = 0;  // steps x unit
  // The plot, in pixels of the target.
  int left = 0;    // the value axis; the scale labels lie left of it
  int top = 0;     // the top line (the highest step)
  int bottom = 0;  // the base line
  int plotHeight = 0;
  float slotWidth = 0;   // one item's width along the base line
  float stepHeight = 0;  // one step's height; 0 without steps
  // Per item: the centre of its slot and the height of its marker.
  std::vector<float> pointX, pointY;
};

class CLineChart {
 public:
  CLineChart() = default;

  void AddItem(const WCHAR* label, int value);
  const std::vector<LineChartItem>& Items() const { return m_items; }

  // Where everything goes for the area (x, y) to (width, height): the two
  // sizes are read as the right and bottom coordinates of the area.
  LineChartLayout LayOut(int x, int y, int width, int height) const;
  // Draws onto a graphics object the caller owns and has cleared.
  void Draw(Gdiplus::Graphics* graphics, int x, int y, int width, int height) const;

  // Drawn under the data as a pale watermark.
  std::u16string m_title;

 private:
  std::vector<LineChartItem> m_items;  // insertion order
};
