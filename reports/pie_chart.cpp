// The pie's placement (shares, angles, label points and texts) and its
// drawing from that placement: the dark layer, the light faces, then every
// label over them.
#include "reports/pie_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/text_utils.h"
#include "platform/gdi/gdi.h"

namespace {

struct ColorPair {
  Gdiplus::ARGB side;  // the depth edge, darker
  Gdiplus::ARGB top;   // the face
};

constexpr ColorPair kPairs[CPieChart::kColorPairs] = {
    {0xFFCD0000, 0xFFFF1414},  // red
    {0xFF00CD00, 0xFF14FF14},  // green
    {0xFF0000C3, 0xFF1414FF},  // blue
    {0xFFCDCD00, 0xFFFFFF14},  // yellow
    {0xFFCD7B15, 0xFFFFAD47},  // orange
    {0xFFCD157B, 0xFFFF47AD},  // pink
    {0xFF7B00AE, 0xFFAD14FF},  // violet
    {0xFF00C3C3, 0xFF14FFFF},  // cyan
    {0xFF9F89C3, 0xFFDBC5FF},  // lavender
    {0xFFCDBA93, 0xFFFFF6C5},  // cream
    {0xFF70CDCD, 0xFFA2FFFF},  // pale cyan
    {0xFF009800, 0xFF14D414},  // dark green
    {0xFF961400, 0xFFDC4614},  // brick
    {0xFF00A2A2, 0xFF14D4D4},  // teal
    {0xFF0000A2, 0xFF1414D4},  // dark blue
    {0xFFA2A2A2, 0xFFD4D4D4},  // light grey
    {0xFF626262, 0xFF949494},  // grey
    {0xFFE1A84D, 0xFFFFDA7F},  // gold
    {0xFF000062, 0xFF141494},  // navy
    {0xFF620000, 0xFF941414},  // maroon
};

// The label of the pie that has nothing to show.
constexpr char16_t kNoDataLabel[] = u"暂无数据";

// The labels' anchors lie this far out (the half axes divided by it) and
// their lines end this far in.
constexpr double kAnchorDivisor = 1.8;
constexpr double kInnerDivisor = 4.0;
// Degrees to radians with the constant the charts have always used.
constexpr double kPi = 3.1415925;

constexpr Gdiplus::ARGB kLabelColor = 0xFF000000;
constexpr char16_t kLabelFace[] = u"宋体";
constexpr float kLabelPoints = 10;
// The white box under a label's text, and its margin left and right.
constexpr Gdiplus::ARGB kLabelPaper = 0xFFFFFFFF;
constexpr int kLabelPad = 2;

// The share's text: hundredths truncated, "%d.%0.2d" (33.33, 100.00).
std::u16string ShareText(float sweep) {
  float percent = sweep / 360.0f * 100.0f;
  int n = static_cast<int>(percent * 100.0f);
  char text[32];
  std::snprintf(text, sizeof text, "%d.%.2d", n / 100, n % 100);
  return AnsiToWide(text);
}

}  // namespace

RECT PieLabelBox(const PieLabel& label, int textWidth, int textHeight, const RECT& bounds) {
  RECT box;
  box.left = label.leftOfCentre ? label.anchorX - textWidth : label.anchorX;
  box.top = label.anchorY - textHeight / 2;
  // Moved back inside: first off the far edges, then off the near ones, so
  // a text wider than the bounds starts at their left edge.
  if (box.left + textWidth > bounds.right) box.left = bounds.right - textWidth;
  if (box.top + textHeight > bounds.bottom) box.top = bounds.bottom - textHeight;
  if (box.left < bounds.left) box.left = bounds.left;
  if (box.top < bounds.top) box.top = bounds.top;
  box.right = box.left + textWidth;
  box.bottom = box.top + textHeight;
  return box;
}

POINT PieLabelLineStart(const PieLabel& label, const RECT& box) {
  POINT p{label.anchorX, label.anchorY};
  if (box.right <= box.left || box.bottom <= box.top) return p;
  p.x = std::clamp<LONG>(p.x, box.left, box.right - 1);
  p.y = std::clamp<LONG>(p.y, box.top, box.bottom - 1);
  return p;
}

void CPieChart::AddItem(const char* label, int value) {
  PieChartItem item;
  item.label = AnsiToWide(label ? label : "");
  item.value = static_cast<UINT>(value);
  m_items.push_back(std::move(item));
}

void CPieChart::RemoveAllItems() { m_items.clear(); }

PieLayout CPieChart::LayOut(int x, int y, int w, int h) const {
  // The total is a 32-bit sum as the counts are; a pie with nothing to
  // divide by shows the empty state instead: its label starts right of the
  // pie, level with the pie's middle.
  UINT total = 0;
  for (const PieChartItem& item : m_items) total += item.value;
  PieLayout layout;
  if (total == 0) {
    layout.empty = true;
    PieLabel label;
    label.anchorX = label.innerX = x + w + kEmptyLabelGap;
    label.anchorY = label.innerY = y + h / 2;
    label.text = kNoDataLabel;
    layout.labels.push_back(std::move(label));
    return layout;
  }

  const double cx = x + w / 2.0;
  const double cy = y + h / 2.0;
  float start = 0;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const PieChartItem& item = m_items[i];
    const float sweep = static_cast<float>(item.value) * 360.0f / static_cast<float>(total);
    const ColorPair& colors = kPairs[i % CPieChart::kColorPairs];
    layout.slices.push_back(PieSlice{start, sweep, colors.side, colors.top});

    const double a = (start + sweep / 2) * kPi / 180;
    PieLabel label;
    label.anchorX = static_cast<int>(cx + std::cos(a) * w / kAnchorDivisor);
    label.anchorY = static_cast<int>(cy + std::sin(a) * h / kAnchorDivisor);
    label.innerX = static_cast<int>(cx + std::cos(a) * w / kInnerDivisor);
    label.innerY = static_cast<int>(cy + std::sin(a) * h / kInnerDivisor);
    label.leftOfCentre = std::cos(a) < 0;
    label.text = item.label + ShareText(sweep);
    layout.labels.push_back(std::move(label));
    start += sweep;
  }
  return layout;
}

void CPieChart::Draw(HDC dc, int x, int y, int w, int h, int thickness, const RECT* area) const {
  // A page too narrow (or too low) for its pies leaves no ellipse to fill.
  if (!dc || w <= 0 || h - thickness <= 0) return;
  const PieLayout layout = LayOut(x, y, w, h);
  Gdiplus::Graphics g(dc);

  if (layout.empty) {
    Gdiplus::Pen outline{Gdiplus::Color(kEmptyOutline), kEmptyOutlineWidth};
    g.DrawEllipse(&outline, x, y, w - 1, h - thickness - 1);
  }
  for (const PieSlice& s : layout.slices) {
    Gdiplus::SolidBrush brush{Gdiplus::Color(s.side)};
    g.FillPie(&brush, x, y, w, h, s.start, s.sweep);
  }
  for (const PieSlice& s : layout.slices) {
    Gdiplus::SolidBrush brush{Gdiplus::Color(s.top)};
    g.FillPie(&brush, x, y, w, h - thickness, s.start, s.sweep);
  }

  Gdiplus::Pen pen{Gdiplus::Color(kLabelColor), 1};
  Gdiplus::SolidBrush ink{Gdiplus::Color(kLabelColor)};
  Gdiplus::SolidBrush paper{Gdiplus::Color(kLabelPaper)};
  Gdiplus::Font font(kLabelFace, kLabelPoints, Gdiplus::FontStyleRegular);
  const std::vector<RECT> boxes = LabelBoxes(dc, layout, x, y, w, h, area);
  for (size_t i = 0; i < layout.labels.size(); ++i) {
    const PieLabel& l = layout.labels[i];
    const RECT& box = boxes[i];
    if (!layout.empty) {
      const POINT start = PieLabelLineStart(l, box);
      g.DrawLine(&pen, static_cast<INT>(start.x), static_cast<INT>(start.y), l.innerX, l.innerY);
    }
    g.FillRectangle(&paper, static_cast<INT>(box.left), static_cast<INT>(box.top),
                    static_cast<INT>(box.right - box.left), static_cast<INT>(box.bottom - box.top));
    g.DrawString(l.text.c_str(), -1, &font,
                 Gdiplus::PointF(static_cast<Gdiplus::REAL>(box.left + kLabelPad), static_cast<Gdiplus::REAL>(box.top)),
                 &ink);
  }
}

std::vector<RECT> CPieChart::LabelBoxes(HDC dc, const PieLayout& layout, int x, int y, int w, int h,
                                        const RECT* area) const {
  // The labels stay inside the pie's area, else inside what the context
  // draws on (a canvas's bitmap).
  RECT bounds{};
  if (area && area->right > area->left && area->bottom > area->top)
    bounds = *area;
  else if (GetClipBox(dc, &bounds) == 0 || bounds.right <= bounds.left)
    bounds = RECT{x, y, x + w, y + h};
  Gdiplus::Graphics g(dc);
  Gdiplus::Font font(kLabelFace, kLabelPoints, Gdiplus::FontStyleRegular);
  std::vector<RECT> boxes;
  for (const PieLabel& l : layout.labels) {
    Gdiplus::RectF size;
    g.MeasureString(l.text.c_str(), -1, &font, Gdiplus::PointF(0, 0), &size);
    boxes.push_back(PieLabelBox(l, static_cast<int>(std::ceil(size.Width)) + 2 * kLabelPad,
                                static_cast<int>(std::ceil(size.Height)), bounds));
  }
  return boxes;
}
