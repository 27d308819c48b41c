// The pie and line charts on a canvas of their own: label texts and points
// from the placement each drawing uses, colours from the drawn pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/text_utils.h"
#include "platform/gdi/userdraw.h"
#include "platform/gdiplus/tests/gdiplus_fixture.h"
#include "reports/line_chart.h"
#include "reports/pie_chart.h"

namespace {

using gdiplus_test::Dib;

constexpr uint32_t kWhite = 0xFFFFFFFF;
// Pairs 0 and 1 (side, top), as the table gives them.
constexpr uint32_t kSide0 = 0xFFCD0000, kTop0 = 0xFFFF1414;
constexpr uint32_t kSide1 = 0xFF00CD00, kTop1 = 0xFF14FF14;

std::u16string W(const char* gbk) { return AnsiToWide(gbk); }
uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFF; }
// How far a pixel's channels may differ and it still counts as grey.
constexpr int kGreyTolerance = 40;

class PieChartTest : public gdiplus_test::GdiplusTest {
 protected:
  // The pie's rectangle and depth on a 400 x 300 canvas.
  static constexpr int kX = 50, kY = 50, kW = 300, kH = 200, kDepth = 10;
  // The face's centre and half axes.
  static constexpr double kFaceCx = kX + kW / 2.0, kFaceCy = kY + (kH - kDepth) / 2.0;
  static constexpr double kFaceA = kW / 2.0, kFaceB = (kH - kDepth) / 2.0;

  void Draw() { pie_.Draw(canvas_.dc, kX, kY, kW, kH, kDepth); }
  // A point of the face on the ray at `degrees` (clockwise from three
  // o'clock, as the pie's angles) and a share of the way to its edge.
  uint32_t FaceAt(double degrees, double share) const {
    const double a = degrees * M_PI / 180;
    const double c = std::cos(a), s = std::sin(a);
    const double edge = kFaceA * kFaceB / std::sqrt(kFaceB * c * kFaceB * c + kFaceA * s * kFaceA * s);
    return Rgb(canvas_.At(static_cast<int>(kFaceCx + c * edge * share),
                          static_cast<int>(kFaceCy + s * edge * share)));
  }
  // The middle of the dark crescent below the face, at a horizontal
  // offset from the centre.
  uint32_t CrescentAt(int dx) const {
    const double u = dx / (kW / 2.0);
    const double fullBottom = kY + kH / 2.0 + kH / 2.0 * std::sqrt(1 - u * u);
    const double faceBottom = kFaceCy + kFaceB * std::sqrt(1 - u * u);
    return Rgb(canvas_.At(kX + kW / 2 + dx, static_cast<int>((fullBottom + faceBottom) / 2)));
  }

  Dib canvas_{400, 300, kWhite};
  CPieChart pie_;
};

// Nothing to divide (no items, or all of them 0): no slice, the face's
// outline on the canvas, white inside, and "暂无数据" beside it on the right,
// on the canvas and clear of the outline; the items stay as they were.
TEST_F(PieChartTest, WithNothingToDivideTheFaceIsOutlinedAndLabelledBesideIt) {
  struct Case {
    std::vector<int> values;
  } cases[] = {{{}}, {{0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.values.size()) + " items");
    Dib canvas{kX + kW + 100, 300, kWhite};
    CPieChart pie;
    for (int v : c.values) pie.AddItem("网络", v);
    const PieLayout layout = pie.LayOut(kX, kY, kW, kH);
    EXPECT_TRUE(layout.empty);
    EXPECT_TRUE(layout.slices.empty());
    ASSERT_EQ(layout.labels.size(), 1u);
    EXPECT_EQ(layout.labels[0].text, W("暂无数据"));
    pie.Draw(canvas.dc, kX, kY, kW, kH, kDepth);
    EXPECT_EQ(pie.Items().size(), c.values.size());

    // Inside the face: the canvas. On its left, right and top edges: the
    // outline's grey.
    for (double degrees : {45.0, 135.0, 225.0, 315.0})
      EXPECT_EQ(Rgb(canvas.At(static_cast<int>(kFaceCx + std::cos(degrees * M_PI / 180) * kFaceA * 0.6),
                              static_cast<int>(kFaceCy + std::sin(degrees * M_PI / 180) * kFaceB * 0.6))),
                Rgb(kWhite))
          << degrees;
    auto outlined = [&](int x0, int y0, int dx, int dy) {
      for (int i = -2; i <= 2; ++i) {
        const uint32_t p = Rgb(canvas.At(x0 + i * dx, y0 + i * dy));
        if (p != Rgb(kWhite) && (p >> 16 & 0xFF) == (p & 0xFF) && (p >> 8 & 0xFF) == (p & 0xFF)) return true;
      }
      return false;
    };
    EXPECT_TRUE(outlined(kX, static_cast<int>(kFaceCy), 1, 0)) << "left";
    EXPECT_TRUE(outlined(kX + kW - 1, static_cast<int>(kFaceCy), 1, 0)) << "right";
    EXPECT_TRUE(outlined(static_cast<int>(kFaceCx), kY, 0, 1)) << "top";

    // The label: right of the face, level with its middle, whole on the
    // canvas, with ink.
    const std::vector<RECT> boxes = pie.LabelBoxes(canvas.dc, layout, kX, kY, kW, kH);
    ASSERT_EQ(boxes.size(), 1u);
    const RECT& b = boxes[0];
    EXPECT_GT(b.left, kX + kW);
    EXPECT_LE(b.right, canvas.w);
    EXPECT_LT(b.top, kY + kH / 2);
    EXPECT_GT(b.bottom, kY + kH / 2);
    int ink = 0;
    for (int py = b.top; py < b.bottom; ++py)
      for (int px = b.left; px < b.right; ++px) ink += Rgb(canvas.At(px, py)) == 0;
    EXPECT_GT(ink, 10);
  }
}

TEST_F(PieChartTest, ASingleItemIsLabelledLeftOfTheCentre) {
  pie_.AddItem("网络", 7);
  const PieLayout layout = pie_.LayOut(kX, kY, kW, kH);
  ASSERT_EQ(layout.labels.size(), 1u);
  const PieLabel& l = layout.labels[0];
  EXPECT_EQ(l.text, W("网络100.00"));
  // Mid-angle 180 degrees: out at w / 1.8 and in at w / 4, left of the
  // centre (200, 150).
  EXPECT_EQ(l.anchorX, 33);
  EXPECT_EQ(l.anchorY, 150);
  EXPECT_EQ(l.innerX, 125);
  EXPECT_EQ(l.innerY, 150);
}

TEST_F(PieChartTest, SharesAreTruncatedToHundredths) {
  struct Case {
    std::vector<int> values;
    std::vector<const char*> shares;
  } cases[] = {
      {{1, 2}, {"33.33", "66.66"}},
      {{1, 1, 1}, {"33.33", "33.33", "33.33"}},
      {{1, 7}, {"12.50", "87.50"}},
      {{3, 997}, {"0.30", "99.70"}},
  };
  for (const Case& c : cases) {
    CPieChart pie;
    for (int v : c.values) pie.AddItem("x", v);
    const PieLayout layout = pie.LayOut(kX, kY, kW, kH);
    ASSERT_EQ(layout.labels.size(), c.shares.size());
    for (size_t i = 0; i < c.shares.size(); ++i)
      EXPECT_EQ(layout.labels[i].text, W((std::string("x") + c.shares[i]).c_str()))
          << c.values.size() << " " << i;
  }
}

TEST_F(PieChartTest, TheTwentyFirstItemTakesTheFirstColours) {
  for (int i = 0; i < 21; ++i) pie_.AddItem("x", 1);
  const PieLayout layout = pie_.LayOut(kX, kY, kW, kH);
  ASSERT_EQ(layout.slices.size(), 21u);
  EXPECT_EQ(layout.slices[20].side, kSide0);
  EXPECT_EQ(layout.slices[20].top, kTop0);
  EXPECT_EQ(layout.slices[1].side, kSide1);
  EXPECT_NE(layout.slices[19].top, kTop0);
  // Drawn: the last slice, just before three o'clock, is red again; the
  // one before it is not.
  Draw();
  EXPECT_EQ(FaceAt(360 - 360.0 / 21 / 2, 0.8), Rgb(kTop0));
  EXPECT_NE(FaceAt(360 - 360.0 / 21 * 1.5, 0.8), Rgb(kTop0));
}

TEST_F(PieChartTest, EachSliceShowsItsFaceInsideAndItsSideInTheCrescent) {
  // Four quarters clockwise from three o'clock: the first two lie below
  // the centre and show their depth edge.
  const uint32_t tops[] = {0xFFFF1414, 0xFF14FF14, 0xFF1414FF, 0xFFFFFF14};
  for (int i = 0; i < 4; ++i) pie_.AddItem("x", 1);
  Draw();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(FaceAt(90 * i + 25, 0.6), Rgb(tops[i])) << i;
  EXPECT_EQ(CrescentAt(75), Rgb(kSide0));
  EXPECT_EQ(CrescentAt(-40), Rgb(kSide1));
  // The label lines run from inside the face outwards, in black.
  const PieLayout layout = pie_.LayOut(kX, kY, kW, kH);
  const PieLabel& l = layout.labels[0];
  EXPECT_EQ(Rgb(canvas_.At(l.innerX, l.innerY)), 0u);
  EXPECT_GT(l.anchorX, l.innerX);
  EXPECT_GT(l.anchorY, l.innerY);
}

TEST(PieLabelBoxTest, TheTextLiesOnTheAnchorsOuterSideAndInsideTheBounds) {
  const RECT bounds{0, 0, 400, 300};
  struct Case {
    int anchorX, anchorY;
    bool left;
    int width, height;
    RECT box;
  } cases[] = {
      {200, 100, false, 80, 14, {200, 93, 280, 107}},  // right of the centre: starts at the anchor
      {200, 100, true, 80, 14, {120, 93, 200, 107}},   // left of it: ends at the anchor
      {33, 150, true, 90, 14, {0, 143, 90, 157}},      // would leave on the left
      {360, 150, false, 90, 14, {310, 143, 400, 157}},  // on the right
      {100, 2, false, 50, 14, {100, 0, 150, 14}},      // at the top
      {100, 297, true, 50, 14, {50, 286, 100, 300}},   // at the bottom
      {10, 150, true, 500, 14, {0, 143, 500, 157}},    // wider than the bounds: from their left edge
  };
  for (const Case& c : cases) {
    PieLabel l;
    l.anchorX = c.anchorX;
    l.anchorY = c.anchorY;
    l.leftOfCentre = c.left;
    const RECT b = PieLabelBox(l, c.width, c.height, bounds);
    EXPECT_EQ(b.left, c.box.left) << c.anchorX << "," << c.anchorY;
    EXPECT_EQ(b.top, c.box.top) << c.anchorX << "," << c.anchorY;
    EXPECT_EQ(b.right, c.box.right) << c.anchorX << "," << c.anchorY;
    EXPECT_EQ(b.bottom, c.box.bottom) << c.anchorX << "," << c.anchorY;
  }
}

// As the statistics pages place their pies: 30 pixels from the canvas's
// left edge, so a label at nine o'clock has no room outside the pie, and
// an empty pie's label beside it little room on the right. Each text stays
// whole on the canvas, on white, and no leader line crosses it.
TEST_F(PieChartTest, LabelsAtTheCanvasEdgeStayWholeAndClearOfTheirLine) {
  struct Case {
    std::vector<int> values;
  } cases[] = {{{}}, {{5}}, {{1, 1, 1, 1, 1, 1}}};
  for (const Case& c : cases) {
    Dib canvas{400, 300, kWhite};
    CPieChart pie;
    for (int v : c.values) pie.AddItem("客户来源", v);
    const int x = 30, y = 40, w = 340, h = 220;
    pie.Draw(canvas.dc, x, y, w, h, kDepth);
    const PieLayout layout = pie.LayOut(x, y, w, h);
    const std::vector<RECT> boxes = pie.LabelBoxes(canvas.dc, layout, x, y, w, h);
    ASSERT_EQ(boxes.size(), layout.labels.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      const RECT& b = boxes[i];
      SCOPED_TRACE(std::to_string(c.values.size()) + " items, label " + std::to_string(i));
      EXPECT_GE(b.left, 0);
      EXPECT_GE(b.top, 0);
      EXPECT_LE(b.right, canvas.w);
      EXPECT_LE(b.bottom, canvas.h);
      EXPECT_GT(b.right - b.left, 40);  // the whole text was measured
      // Only the text's ink on its white box (grey where its edges are
      // smoothed): no slice colour, and no full black row of the line.
      int ink = 0, coloured = 0;
      for (int py = b.top; py < b.bottom; ++py) {
        int dark = 0;
        for (int px = b.left; px < b.right; ++px) {
          const uint32_t p = Rgb(canvas.At(px, py));
          const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, bl = p & 0xFF;
          dark += p == 0;
          coloured += std::max({r, g, bl}) - std::min({r, g, bl}) > kGreyTolerance;
        }
        ink += dark;
        EXPECT_LT(dark, (b.right - b.left) * 3 / 4) << "row " << py;
      }
      EXPECT_GT(ink, 10);
      EXPECT_EQ(coloured, 0);
    }
  }
}

// A pie given its own area (its half of a two-pie canvas, below the
// headings) keeps every label and line in it: what lies outside is left as
// it was, whatever the slices' labels would reach. The pie sits as the
// right-hand pie of a page of 800 pixels does, its nine o'clock label with
// no room left of the pie inside the half.
TEST_F(PieChartTest, LabelsStayInsideThePiesOwnArea) {
  constexpr uint32_t kOutside = 0xFF3060A0;
  const int cw = 790, ch = 430;
  const RECT area{cw / 2 + 1, 60, cw, ch};
  const int x = cw / 2 + 30, y = 70, w = cw / 2 - 120, h = 183;
  struct Case {
    const char* what;
    std::vector<int> values;
  } cases[] = {
      {"one item: its label at nine o'clock", {5}},
      {"halves: a label at twelve o'clock", {1, 1}},
      {"many: labels all round", {1, 1, 1, 1, 1, 1, 1, 1}},
      {"nothing to divide", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dib canvas{cw, ch, kOutside};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(canvas.dc, &area, white);
    DeleteObject(white);
    CPieChart pie;
    for (int v : c.values) pie.AddItem("老客户介绍", v);
    pie.Draw(canvas.dc, x, y, w, h, kDepth, &area);
    int outside = 0, inside = 0;
    for (int py = 0; py < ch; ++py)
      for (int px = 0; px < cw; ++px) {
        const bool in = px >= area.left && px < area.right && py >= area.top && py < area.bottom;
        const uint32_t p = canvas.At(px, py);
        if (!in) outside += Rgb(p) != Rgb(kOutside);
        if (in) inside += Rgb(p) == 0;
      }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 10);  // the labels' ink is there, inside
  }
}

TEST_F(PieChartTest, NoWidthOrNoRoomForTheFaceDrawsNothing) {
  pie_.AddItem("x", 1);
  for (auto [w, h] : {std::pair{0, 100}, {-90, 100}, {100, 10}, {100, -40}}) {
    pie_.Draw(canvas_.dc, kX, kY, w, h, kDepth);
    const RECT changed = canvas_.Changed(kWhite);
    EXPECT_TRUE(changed.left >= changed.right) << w << " " << h;
  }
}

// ---- line chart ----

class LineChartTest : public gdiplus_test::GdiplusTest {
 protected:
  static constexpr int kWidth = 400, kHeight = 300, kTopY = 20;
  void DrawOn(CLineChart& chart) {
    Gdiplus::Graphics g(canvas_.dc);
    g.Clear(Gdiplus::Color(kWhite));
    chart.Draw(&g, 0, kTopY, kWidth, kHeight);
  }
  bool AnyPixel(uint32_t argb) const {
    for (int y = 0; y < canvas_.h; ++y)
      for (int x = 0; x < canvas_.w; ++x)
        if (Rgb(canvas_.At(x, y)) == Rgb(argb)) return true;
    return false;
  }
  Dib canvas_{kWidth, kHeight, kWhite};
};

TEST_F(LineChartTest, TheScaleRisesInStepsOfTheLeadingDigitsPower) {
  struct Case {
    UINT max;
    UINT unit;
    UINT steps;
    uint64_t top;
  } cases[] = {
      {0, 1, 0, 0},          // nothing to scale
      {7, 1, 7, 7},          // one digit: steps of 1
      {12, 10, 2, 20},       // 0, 10, 20
      {100, 100, 1, 100},    // exactly one step
      {101, 100, 2, 200},    // 0, 100, 200
      {999, 100, 10, 1000},  // rounded up to the next step
  };
  for (const Case& c : cases) {
    CLineChart chart;
    chart.AddItem(u"a", 0);
    chart.AddItem(u"b", static_cast<int>(c.max));
    const LineChartLayout l = chart.LayOut(0, kTopY, kWidth, kHeight);
    EXPECT_EQ(l.unit, c.unit) << c.max;
    EXPECT_EQ(l.steps, c.steps) << c.max;
    EXPECT_EQ(l.scaleTop, c.top) << c.max;
  }
}

TEST_F(LineChartTest, TwelveSitsAtSixtyPercentBetweenGreyLinesAndABlackBase) {
  CLineChart chart;
  chart.AddItem(u"1月", 12);
  const LineChartLayout l = chart.LayOut(0, kTopY, kWidth, kHeight);
  // Two digits leave 36 pixels for the scale; the plot runs from 30 to 270.
  EXPECT_EQ(l.left, 36);
  EXPECT_EQ(l.top, 30);
  EXPECT_EQ(l.bottom, 270);
  ASSERT_EQ(l.pointY.size(), 1u);
  EXPECT_FLOAT_EQ(l.bottom - l.pointY[0], 0.6f * l.plotHeight);
  DrawOn(chart);
  EXPECT_EQ(Rgb(canvas_.At(100, 30)), 0xC4C4C4u);
  EXPECT_EQ(Rgb(canvas_.At(100, 150)), 0xC4C4C4u);
  EXPECT_EQ(Rgb(canvas_.At(100, 270)), 0u);
  EXPECT_EQ(Rgb(canvas_.At(100, 90)), Rgb(kWhite));
  // The marker's centre.
  EXPECT_EQ(Rgb(canvas_.At(static_cast<int>(l.pointX[0]), static_cast<int>(l.pointY[0]))), 0xFFB0B0u);
}

TEST_F(LineChartTest, SegmentsJoinTheMarkers) {
  CLineChart chart;
  chart.AddItem(u"1月", 2);
  chart.AddItem(u"2月", 2);
  const LineChartLayout l = chart.LayOut(0, kTopY, kWidth, kHeight);
  DrawOn(chart);
  const int midX = static_cast<int>((l.pointX[0] + l.pointX[1]) / 2);
  EXPECT_EQ(Rgb(canvas_.At(midX, static_cast<int>(l.pointY[0]))), 0xA87474u);
}

TEST_F(LineChartTest, AllZeroDrawsOneBlackLineAtTheTopAndNoMarker) {
  CLineChart chart;
  for (int m = 1; m <= 12; ++m) chart.AddItem(u"月", 0);
  const LineChartLayout l = chart.LayOut(0, kTopY, kWidth, kHeight);
  EXPECT_EQ(l.steps, 0u);
  EXPECT_EQ(l.stepHeight, 0.0f);
  DrawOn(chart);
  const int between = l.left + 3;  // past the axis, before the first tick
  EXPECT_EQ(Rgb(canvas_.At(between, l.top)), 0u);
  EXPECT_EQ(Rgb(canvas_.At(between, l.bottom)), Rgb(kWhite));
  EXPECT_FALSE(AnyPixel(0xFFFFB0B0));
  EXPECT_FALSE(AnyPixel(0xFFA87474));
  // The one scale label, "0", stands left of the axis at the base line.
  bool inked = false;
  for (int y = l.bottom - 5; y < l.bottom + 15; ++y)
    for (int x = 0; x < l.left - 5; ++x) inked |= (canvas_.At(x, y) & 0x808080) == 0;
  EXPECT_TRUE(inked);
}

TEST_F(LineChartTest, WithoutItemsOnlyTheAxisAndTheTopLineAreDrawn) {
  CLineChart chart;
  const LineChartLayout l = chart.LayOut(0, kTopY, kWidth, kHeight);
  EXPECT_EQ(l.slotWidth, 0.0f);
  DrawOn(chart);
  EXPECT_EQ(Rgb(canvas_.At(l.left, (l.top + l.bottom) / 2)), 0u);
  EXPECT_FALSE(AnyPixel(0xFFFFB0B0));
}

TEST_F(LineChartTest, TheTitleLiesUnderTheDataAsAPaleWatermark) {
  CLineChart chart;
  chart.m_title = u"张三 2024";
  chart.AddItem(u"1月", 0);
  DrawOn(chart);
  EXPECT_TRUE(AnyPixel(0xFFFFD9D9));
}

}  // namespace
