// A pie with a fake depth edge and a percentage label per slice, drawn
// through GDI+ onto a device context: the year and month pies of the
// customer-source and staff comparison pages.
//
// Slices start at three o'clock and run clockwise in insertion order; slice
// i takes colour pair i mod 20. The dark side colour fills the whole
// ellipse, the light top colour an ellipse `thickness` pixels shorter, so a
// dark crescent along the bottom gives the depth. Each label is the item's
// text followed by its share with two truncated decimals ("网络33.33"),
// joined to the slice by a short line from outside the pie. The text lies
// on the anchor's outer side (ending at it left of the centre, starting at
// it right of it), centred on it vertically, and is moved inside the
// pie's own area (a chart's share of the canvas, below its heading; the
// device context's drawing area when none is given) where it would leave
// it; it is drawn on a white box over the line, so neither the area's edge
// nor the line cuts it, and the line then starts at the box.
//
// The placement is computed apart from the drawing (LayOut), which draws
// nothing: tests and callers may ask where labels go. A pie without items,
// or whose values add up to 0, has no slices: its face is drawn as an
// outlined circle on the canvas, with the label "暂无数据" beside it on the
// right (no share, no leader line); the item list is left as it was.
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
  bool leftOfCentre = false;  // the text ends at the anchor
  std::u16string text;
};

// The box a label's text of that size takes, inside `bounds` where the
// box fits in it (else from its left or top edge).
RECT PieLabelBox(const PieLabel& label, int textWidth, int textHeight, const RECT& bounds);
// Where a label's line leaves its box: the anchor, or the point of the box
// nearest to it when the box was moved off it.
POINT PieLabelLineStart(const PieLabel& label, const RECT& box);

struct PieLayout {
  std::vector<PieSlice> slices;
  std::vector<PieLabel> labels;
  // Nothing to divide: no slices, one label beside the outlined face.
  bool empty = false;
};

class CPieChart {
 public:
  // Colour pairs before they repeat.
  static constexpr int kColorPairs = 20;
  // The outline of an empty pie's face.
  static constexpr Gdiplus::ARGB kEmptyOutline = 0xFF808080;
  static constexpr int kEmptyOutlineWidth = 2;
  // The gap between an empty pie's face and its label.
  static constexpr int kEmptyLabelGap = 8;

  CPieChart() = default;

  // label: GBK text; value: a count (read as unsigned).
  void AddItem(const char* label, int value);
  void RemoveAllItems();
  const std::vector<PieChartItem>& Items() const { return m_items; }

  // Where the slices and labels of a pie in the rectangle (x, y, w, h) go.
  PieLayout LayOut(int x, int y, int w, int h) const;
  // Draws the pie with its labels onto dc; the face is `thickness` pixels
  // shorter than the rectangle. The labels stay inside `area` (null: what
  // dc draws on). A rectangle with no width, or no height left for the
  // face, draws nothing.
  void Draw(HDC dc, int x, int y, int w, int h, int thickness, const RECT* area = nullptr) const;
  // The white boxes the labels' texts of that placement take on dc, in
  // label order (for a pie drawn at x, y, w, h, its labels kept in `area`).
  std::vector<RECT> LabelBoxes(HDC dc, const PieLayout& layout, int x, int y, int w, int h,
                               const RECT* area = nullptr) const;

 private:
  std::vector<PieChartItem> m_items;  // insertion order
};
