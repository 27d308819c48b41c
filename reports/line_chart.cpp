// The line chart's scale and geometry, and its drawing in layers: axis and
// ticks, the horizontal lines, the title, the scale labels, then per item
// its label, the segment from the previous marker and its marker.
#include "reports/line_chart.h"

#include <algorithm>
#include <string>

namespace {

// Room left of the axis per digit of the scale, and besides.
constexpr int kScaleRoomPerDigit = 8;
constexpr int kScaleRoomExtra = 20;
// Margins of the plot: above the top line, below the base line (category
// labels), right of the last slot.
constexpr int kTopMargin = 10;
constexpr int kBottomMargin = 30;
constexpr int kRightMargin = 10;
// Ticks below the base line and grid lines left of the axis.
constexpr int kTickLength = 3;
// Labels: category labels below the base line, scale labels left of the axis.
constexpr int kCategoryLabelGap = 5;
constexpr int kLabelHeight = 20;
constexpr int kScaleLabelGap = 5;
constexpr int kScaleLabelRise = 5;
// The title's band, centred on the plot's middle.
constexpr int kTitleRise = 30;
constexpr int kTitleHeight = 80;
// Markers: half the diamond's diagonal; segments stop this short of them.
constexpr float kMarkerHalf = 6;
constexpr float kSegmentGap = 5;

constexpr Gdiplus::ARGB kAxisColor = 0xFF000000;
constexpr Gdiplus::ARGB kGridColor = 0xFFC4C4C4;
constexpr Gdiplus::ARGB kTitleColor = 0xFFFFD9D9;
constexpr Gdiplus::ARGB kTextColor = 0xFF000000;
constexpr Gdiplus::ARGB kSegmentColor = 0xFFA87474;
constexpr Gdiplus::ARGB kMarkerColor = 0xFFFFB0B0;

constexpr char16_t kTitleFace[] = u"黑体";
constexpr float kTitlePoints = 40;
constexpr char16_t kLabelFace[] = u"宋体";
constexpr float kLabelPoints = 9;

int DecimalDigits(UINT v) {
  int digits = 1;
  for (; v >= 10; v /= 10) ++digits;
  return digits;
}

std::u16string DecimalText(uint64_t v) {
  std::string narrow = std::to_string(v);
  return std::u16string(narrow.begin(), narrow.end());
}

Gdiplus::RectF Box(float x, float y, float w, float h) { return Gdiplus::RectF(x, y, w, h); }

}  // namespace

void CLineChart::AddItem(const WCHAR* label, int value) {
  m_items.push_back(
      LineChartItem{label ? std::u16string(label) : std::u16string(), static_cast<UINT>(value)});
}

LineChartLayout CLineChart::LayOut(int x, int y, int width, int height) const {
  LineChartLayout l;
  for (const LineChartItem& item : m_items) l.max = std::max(l.max, item.value);
  l.digits = DecimalDigits(l.max);
  l.unit = 1;
  for (int d = 1; d < l.digits; ++d) l.unit *= 10;
  l.steps = l.max / l.unit + (l.max % l.unit ? 1 : 0);
  l.scaleTop = static_cast<uint64_t>(l.steps) * l.unit;

  l.left = x + kScaleRoomPerDigit * l.digits + kScaleRoomExtra;
  l.top = y + kTopMargin;
  l.bottom = height - kBottomMargin;
  l.plotHeight = l.bottom - l.top;
  const size_t count = m_items.size();
  l.slotWidth = count ? static_cast<float>(width - l.left - kRightMargin) / static_cast<float>(count) : 0;
  // Without steps there is nothing to divide the plot into.
  l.stepHeight = l.steps ? static_cast<float>(l.plotHeight) / static_cast<float>(l.steps) : 0;

  for (size_t i = 0; i < count; ++i) {
    l.pointX.push_back(l.left + l.slotWidth / 2 + i * l.slotWidth);
    const float share =
        l.scaleTop ? static_cast<float>(m_items[i].value) / static_cast<float>(l.scaleTop) : 0;
    l.pointY.push_back(l.bottom - share * l.plotHeight);
  }
  return l;
}

void CLineChart::Draw(Gdiplus::Graphics* g, int x, int y, int width, int height) const {
  if (!g) return;
  const LineChartLayout l = LayOut(x, y, width, height);
  const size_t count = m_items.size();
  Gdiplus::Pen axis{Gdiplus::Color(kAxisColor), 1};
  Gdiplus::Pen grid{Gdiplus::Color(kGridColor), 1};

  // The value axis, and a tick below the base line at each slot's end.
  for (size_t i = 0; i <= count; ++i) {
    const float tx = l.left + i * l.slotWidth;
    if (i == 0)
      g->DrawLine(&axis, static_cast<float>(l.left), static_cast<float>(l.top), static_cast<float>(l.left),
                  static_cast<float>(l.bottom + kTickLength));
    else
      g->DrawLine(&axis, tx, static_cast<float>(l.bottom), tx, static_cast<float>(l.bottom + kTickLength));
  }
  // One line per step, the base line black.
  for (UINT k = 0; k <= l.steps; ++k) {
    const float ly = l.top + k * l.stepHeight;
    g->DrawLine(k == l.steps ? &axis : &grid, static_cast<float>(l.left - kTickLength), ly,
                static_cast<float>(width - kRightMargin), ly);
  }

  // The title first, so that the data lie over it.
  Gdiplus::StringFormat centred;
  centred.SetAlignment(Gdiplus::StringAlignmentCenter);
  {
    Gdiplus::Font font(kTitleFace, kTitlePoints, Gdiplus::FontStyleRegular);
    Gdiplus::SolidBrush brush{Gdiplus::Color(kTitleColor)};
    const int titleTop = l.bottom - l.plotHeight / 2 - kTitleRise;
    g->DrawString(
        m_title.c_str(), -1, &font,
        Box(0, static_cast<float>(titleTop), static_cast<float>(width), static_cast<float>(kTitleHeight)),
        &centred, &brush);
  }

  Gdiplus::Font labelFont(kLabelFace, kLabelPoints, Gdiplus::FontStyleRegular);
  Gdiplus::SolidBrush ink{Gdiplus::Color(kTextColor)};
  Gdiplus::StringFormat rightAligned;
  rightAligned.SetAlignment(Gdiplus::StringAlignmentFar);
  for (UINT k = 0; k <= l.steps; ++k) {
    const std::u16string text = DecimalText(static_cast<uint64_t>(k) * l.unit);
    g->DrawString(text.c_str(), -1, &labelFont,
                  Box(0, l.bottom - kScaleLabelRise - k * l.stepHeight,
                      static_cast<float>(l.left - kScaleLabelGap), static_cast<float>(kLabelHeight)),
                  &rightAligned, &ink);
  }

  Gdiplus::Pen segment{Gdiplus::Color(kSegmentColor), 1};
  Gdiplus::SolidBrush marker{Gdiplus::Color(kMarkerColor)};
  for (size_t i = 0; i < count; ++i) {
    const float slotLeft = l.left + i * l.slotWidth;
    g->DrawString(m_items[i].label.c_str(), -1, &labelFont,
                  Box(slotLeft, static_cast<float>(l.bottom + kCategoryLabelGap), l.slotWidth,
                      static_cast<float>(kLabelHeight)),
                  &centred, &ink);
    // Nothing to mark on a scale without steps: every value is 0.
    if (l.steps == 0) continue;
    const float cx = l.pointX[i], py = l.pointY[i];
    if (i > 0) g->DrawLine(&segment, l.pointX[i - 1] + kSegmentGap, l.pointY[i - 1], cx - kSegmentGap, py);
    const Gdiplus::PointF diamond[] = {
        {cx - kMarkerHalf, py}, {cx, py - kMarkerHalf}, {cx + kMarkerHalf, py}, {cx, py + kMarkerHalf}};
    g->FillPolygon(&marker, diamond, 4, Gdiplus::FillModeAlternate);
  }
}
