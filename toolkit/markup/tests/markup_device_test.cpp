// The GDI device context in pixels: solid and gradient fills, clipping,
// paths, strokes, print-preview text, and the rounded outlines of frames
// and rounded fills.
#include "toolkit/markup/tests/markup_pixels_fixture.h"

namespace markuptest {
namespace {

class MarkupGdiDevice : public MarkupTest {};

// At gives a pixel as 0xRRGGBB, while a COLORREF keeps red in its low byte, so RGB(255, 0, 0)
// reads back as 0xFF0000. If the alpha of 128 counted, the white ground would show through as
// pink.
TEST_F(MarkupGdiDevice, ASolidFillIgnoresAlpha) {
  PixelDib dib(8, 8);
  CKTMarkupDeviceContext device(dib.dc, dib.dc);
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> brush(Solid(RGB(255, 0, 0), 128));
  device.FillRectangle({2, 2, 6, 6}, brush);
  EXPECT_EQ(dib.At(3, 3), 0xFF0000u);
  EXPECT_EQ(RectText(dib.Inked()), "2,2,6,6");
}

TEST_F(MarkupGdiDevice, GradientFills) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), green = RGB(0, 255, 0);
  // The brushes are raw references. The loop releases them at the end of their case, so two rows
  // must not share one.
  struct Case {
    const char* what;
    CKTMarkupLinearGradientBrush* brush;
    CKTMarkupLinearGradientBrush* same;  // draws the same pixels, or null
    uint32_t at[3];                      // pixels at (0, 0), (4, 4), (7, 7); kWhite: untouched
  } cases[] = {
      {"start equals end", Gradient(0.5, 0.5, 0.5, 0.5, {{red, 0}, {blue, 1}}), nullptr, {kWhite, kWhite, kWhite}},
      {"one stop", Gradient(0, 0, 1, 1, {{green, 0.3}}), nullptr, {Px(green), Px(green), Px(green)}},
      {"stops out of order", Gradient(0, 0, 0, 1, {{blue, 1}, {red, 0}}),
       Gradient(0, 0, 0, 1, {{red, 0}, {blue, 1}}), {Px(RGB(223, 0, 31)), Px(RGB(95, 0, 159)), Px(blue)}},
      // Two stops at 0.5: above the middle the blend runs to the first of
      // them, below it from the second.
      {"equal offsets in written order", Gradient(0, 0, 0, 1, {{red, 0}, {green, 0.5}, {blue, 0.5}, {red, 1}}),
       nullptr, {Px(RGB(191, 63, 0)), Px(RGB(63, 0, 191)), Px(red)}},
  };
  // In the red to blue case row 0 sits at 1/8, giving red 255 · 7/8 = 223 and blue 255 / 8 = 31;
  // row 4 sits at 5/8, giving 95 and 159; row 7 reaches 1 and is pure blue.
  for (Case& c : cases) {
    PixelDib dib(8, 8);
    CKTMarkupDeviceContext device(dib.dc, dib.dc);
    device.FillRectangle({0, 0, 8, 8}, c.brush);
    EXPECT_EQ(dib.At(0, 0), c.at[0]) << c.what;
    EXPECT_EQ(dib.At(4, 4), c.at[1]) << c.what;
    EXPECT_EQ(dib.At(7, 7), c.at[2]) << c.what;
    if (c.same) {
      PixelDib other(8, 8);
      CKTMarkupDeviceContext otherDevice(other.dc, other.dc);
      otherDevice.FillRectangle({0, 0, 8, 8}, c.same);
      EXPECT_EQ(dib.Pixels(), other.Pixels()) << c.what;
      c.same->Release();
    }
    c.brush->Release();
  }
}

// The channels are truncated separately: row 0 has red 87.5 and blue 12.5, which become 87 and 12.
// Rounding up to 88 and 13 would fail here.
TEST_F(MarkupGdiDevice, AVerticalGradientsRowsAreSingleColoursOfTheTruncatedBlend) {
  PixelDib dib(6, 8);
  CKTMarkupDeviceContext device(dib.dc, dib.dc);
  CKTMarkupAutoPtr<CKTMarkupLinearGradientBrush> brush(
      Gradient(0, 0, 0, 1, {{RGB(100, 0, 0), 0}, {RGB(0, 0, 100), 1}}));
  device.FillRectangle({0, 0, 6, 8}, brush);
  // Row y takes the parameter (y + 1) / 8: red r·100 and blue (1 − r)·100
  // with r = 1 − t, truncated.
  const uint32_t rows[8] = {Px(RGB(87, 0, 12)), Px(RGB(75, 0, 25)), Px(RGB(62, 0, 37)), Px(RGB(50, 0, 50)),
                            Px(RGB(37, 0, 62)), Px(RGB(25, 0, 75)), Px(RGB(12, 0, 87)), Px(RGB(0, 0, 100))};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dib.At(x, y), rows[y]) << x << "," << y;
}

TEST_F(MarkupGdiDevice, OnlyTheClipBoxPartOfAGradientIsDrawn) {
  PixelDib dib(10, 10);
  CKTMarkupDeviceContext device(dib.dc, dib.dc);
  CKTMarkupAutoPtr<CKTMarkupLinearGradientBrush> brush(
      Gradient(0, 0, 1, 0, {{RGB(0, 0, 0), 0}, {RGB(0, 0, 200), 1}}));
  device.IntersectClipRect({3, 2, 7, 9});
  device.FillRectangle({1, 1, 9, 9}, brush);
  EXPECT_EQ(RectText(dib.Inked()), "3,2,7,9");
  // A horizontal gradient: every row the same; column x at (x − 1) / 8.
  for (int y = 2; y < 9; ++y) EXPECT_EQ(dib.At(5, y), Px(RGB(0, 0, 100))) << y;
}

// RestoreClipRegion treats its two special values differently. kNoClipRegion is what saving
// returns when nothing clips, and restoring it lifts the clipping; null leaves the current clip in
// force.
TEST_F(MarkupGdiDevice, RestoringNoClipRegionRemovesClippingAndNullChangesNothing) {
  PixelDib dib(10, 10);
  CKTMarkupDeviceContext device(dib.dc, dib.dc);
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> brush(Solid(RGB(0, 0, 255)));
  EXPECT_EQ(device.SaveClipRegion(), CKTMarkupDeviceContext::kNoClipRegion);
  device.IntersectClipRect({0, 0, 4, 4});
  device.RestoreClipRegion(nullptr);
  device.FillRectangle({0, 0, 10, 10}, brush);
  EXPECT_EQ(RectText(dib.Inked()), "0,0,4,4");
  device.RestoreClipRegion(CKTMarkupDeviceContext::kNoClipRegion);
  device.FillRectangle({0, 0, 10, 10}, brush);
  EXPECT_EQ(RectText(dib.Inked()), "0,0,10,10");
}

TEST_F(MarkupGdiDevice, AClosedLastFigureIsFilledAndStrokedAllRound) {
  PixelDib dib(16, 16);
  CKTMarkupDeviceContext device(dib.dc, dib.dc);
  // No LineTo leads back to (2, 2). The left side is there only because CloseFigure joins the last
  // point to the first, so a black pixel at (2, 7) shows that the stroke follows the closing side.
  CKTMarkupPathBuilder builder;
  builder.BeginFigure(2, 2);
  builder.LineTo(13, 2);
  builder.LineTo(13, 13);
  builder.LineTo(2, 13);
  builder.CloseFigure();
  CKTMarkupAutoPtr<CKTMarkupPathGeometry> path(builder.CreateGeometry());
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> fill(Solid(RGB(255, 0, 0))), pen(Solid(RGB(0, 0, 0)));
  MARKUP_STROKE_STYLE stroke = {1, pen, nullptr, 0, 0, 0};
  device.DrawPath(path, &stroke, fill);
  EXPECT_EQ(dib.At(7, 7), 0xFF0000u);
  EXPECT_EQ(dib.At(2, 7), 0u);  // the closing side
  EXPECT_EQ(dib.At(7, 2), 0u);
  EXPECT_EQ(dib.At(13, 7), 0u);
}

TEST_F(MarkupGdiDevice, DashesAndCapsChangeNothing) {
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> pen(Solid(RGB(0, 0, 255)));
  CKTMarkupAutoPtr<CKTMarkupDoubleCollection> dashes(new CKTMarkupDoubleCollection);
  dashes->Add(2);
  dashes->Add(1);
  // The two styles share thickness and brush and differ in dashes, caps and join, so the bitmaps
  // can match only if the GDI device ignores these.
  const MARKUP_STROKE_STYLE plain = {3, pen, nullptr, kCapFlat, kCapFlat, kJoinMiter};
  const MARKUP_STROKE_STYLE styled = {3, pen, dashes, kCapRound, kCapTriangle, kJoinBevel};
  PixelDib a(20, 20), b(20, 20);
  CKTMarkupDeviceContext deviceA(a.dc, a.dc), deviceB(b.dc, b.dc);
  const POINT points[] = {{2, 2}, {17, 4}, {9, 17}};
  deviceA.DrawLine(2, 10, 17, 10, &plain);
  deviceA.Polyline(points, 3, &plain);
  deviceB.DrawLine(2, 10, 17, 10, &styled);
  deviceB.Polyline(points, 3, &styled);
  // An untouched bitmap reports an inside-out box, width and height first and then zeros. Without
  // this check two blank bitmaps would compare equal and the test would pass.
  EXPECT_NE(RectText(a.Inked()), "20,20,0,0");
  EXPECT_EQ(a.Pixels(), b.Pixels());
}

// Print preview: the attribute DC's font is twice as wide as the output
// DC's. The space is not sent; it leaves the gap the attribute DC measures,
// and each character is centred in its attribute-DC advance.
TEST_F(MarkupGdiDevice, PreviewTextKeepsTheAttributeDcsWidthsWithoutSendingSpaces) {
  PixelDib output(100, 20), attribute(4, 4), reference(100, 20);
  LOGFONT lfWide = TestFont(32), lfNarrow = TestFont(16);
  // A font must not be deleted while a DC has it selected, so the former fonts are kept and
  // selected back before the DeleteObject calls.
  HFONT hWide = ::CreateFontIndirect(&lfWide), hNarrow = ::CreateFontIndirect(&lfNarrow);
  HGDIOBJ hOldAttribute = ::SelectObject(attribute.dc, hWide);
  HGDIOBJ hOldOutput = ::SelectObject(output.dc, hNarrow);
  HGDIOBJ hOldReference = ::SelectObject(reference.dc, hNarrow);
  ::SetBkMode(output.dc, TRANSPARENT);
  ::SetBkMode(reference.dc, TRANSPARENT);
  {
    CKTMarkupDeviceContext device(output.dc, attribute.dc);
    const std::u16string text = u"ab cd";
    device.DrawString({reinterpret_cast<LPCWSTR>(text.c_str()), (int)text.size(), {0, 0, 100, 20}});
  }
  // Advances of 16 on the attribute DC, glyphs of 8 centred by 4 from the
  // second one on: a at 0, b at 16 + 4, the space's 16, c at 48 + 4, d at
  // 64 + 4.
  const struct {
    char16_t c;
    int x;
  } glyphs[] = {{u'a', 0}, {u'b', 20}, {u'c', 52}, {u'd', 68}};
  // The reference gets its characters one at a time at the worked-out positions, with nothing at
  // 32 for the space. The transparent background mode keeps a character's background box from
  // covering its neighbour.
  for (const auto& g : glyphs) ::ExtTextOutW(reference.dc, g.x, 0, 0, nullptr, reinterpret_cast<LPCWSTR>(&g.c), 1, nullptr);
  EXPECT_NE(RectText(output.Inked()), "100,20,0,0");
  EXPECT_EQ(output.Pixels(), reference.Pixels());
  ::SelectObject(attribute.dc, hOldAttribute);
  ::SelectObject(output.dc, hOldOutput);
  ::SelectObject(reference.dc, hOldReference);
  ::DeleteObject(hWide);
  ::DeleteObject(hNarrow);
}

// ---- Rounded outlines

TEST(MarkupRoundOutline, TheOutlineHasItsPointsInOrder) {
  // The radii are used in the order of the walk, clockwise from the left side and two to a corner:
  // 1 puts the start at 20 + 1, 2 ends the first corner at 10 + 2, then come 110 − 3, 20 + 4, 70 −
  // 5, 110 − 6, 10 + 7 and 70 − 8.
  const MARKUP_CORNER_RADII radii = {1, 2, 3, 4, 5, 6, 7, 8};
  CKTMarkupAutoPtr<CKTMarkupPathGeometry> outline(CKTMarkupDeviceContext::CreateRoundOutline(10, 20, 110, 70, radii));
  // After the colon comes the point type: 0 starts the figure, 1 is a line, 3 a Bezier point, and
  // 131 is 3 plus the closing bit 128. A corner takes three Bezier points: a control point on the
  // square corner, then a second one on top of the end point.
  EXPECT_EQ(PointsText(outline),
            "10,21:0 10,20:3 12,20:3 12,20:3 107,20:1 110,20:3 110,24:3 110,24:3 110,65:1 110,70:3 104,70:3 "
            "104,70:3 17,70:1 10,70:3 10,62:3 10,62:131");
  EXPECT_EQ(RectText(outline->GetBounds()), "10,20,110,70");
}

// Records the geometry a rounded frame or fill hands to DrawPath.
class PathRecorder : public CKTMarkupDeviceContext {
 public:
  PathRecorder() : CKTMarkupDeviceContext(nullptr, nullptr) {}
  void DrawPath(const CKTMarkupPathGeometry* pGeometry, const MARKUP_STROKE_STYLE* pStroke,
                CKTMarkupBrush* pFill) override {
    m_points = PointsText(pGeometry);
    // −1 stands for no stroke at all, which is not the same as a stroke of thickness 0.
    m_nThickness = pStroke ? pStroke->nThickness : -1;
    m_pFill = pFill;
  }
  std::string m_points;
  int m_nThickness = -1;
  CKTMarkupBrush* m_pFill = nullptr;
};

TEST(MarkupRoundOutline, ARoundFrameIsInsetByHalfItsLeftThicknessAndStrokedWithIt) {
  PathRecorder device;
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> brush(Solid(RGB(0, 0, 0)));
  CKTMarkupAutoPtr<CKTMarkupThickness> thickness(new CKTMarkupThickness(3, 1, 1, 1));
  const MARKUP_CORNER_RADII radii = {2, 2, 2, 2, 2, 2, 2, 2};
  // The inset is 3 / 2 = 1.5 on the thinner sides too, so the box becomes 1.5,1.5 to 18.5,8.5.
  // With radii of 2 the outline starts at y 1.5 + 2 = 3.5, and its right side ends at 8.5 − 2 =
  // 6.5.
  device.DrawRoundFrame({0, 0, 20, 10}, brush, thickness, &radii);
  EXPECT_EQ(device.m_nThickness, 3);
  EXPECT_EQ(device.m_pFill, nullptr);
  EXPECT_EQ(device.m_points.substr(0, device.m_points.find(' ')), "1.5,3.5:0");
  EXPECT_NE(device.m_points.find("18.5,6.5:1"), std::string::npos) << device.m_points;
  device.FillRoundRectangle({0, 0, 20, 10}, brush, &radii);
  // The fill does pass a stroke, of thickness 0; a null one would have been recorded as −1. There
  // is no inset, so the outline starts at x 0, y 0 + 2.
  EXPECT_EQ(device.m_nThickness, 0);
  EXPECT_EQ(device.m_pFill, brush.Get());
  EXPECT_EQ(device.m_points.substr(0, device.m_points.find(' ')), "0,2:0");
}

TEST_F(MarkupLayoutTest, ABorderWithCornerRadiusShowsRoundedCorners) {
  Load("<Border BorderThickness='2' BorderBrush='Black' CornerRadius='5' Background='Red'/>");
  Layout(20, 20);
  PixelDib dib(20, 20);
  {
    CKTMarkupDrawingContext dc(new CKTMarkupDeviceContext(dib.dc, dib.dc));
    m_root->Render(&dc);
  }
  EXPECT_EQ(dib.At(0, 0), kWhite);    // outside the corner's curve
  EXPECT_EQ(dib.At(19, 19), kWhite);
  // The border is 2 thick, so column 0 and row 1 belong to it half way along the sides; the radius
  // of 5 cuts only the corners.
  EXPECT_EQ(dib.At(0, 10), 0u);       // the straight sides
  EXPECT_EQ(dib.At(10, 1), 0u);
  EXPECT_EQ(dib.At(10, 10), 0xFF0000u);
}

}  // namespace
}  // namespace markuptest
