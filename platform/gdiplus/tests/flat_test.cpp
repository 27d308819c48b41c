// The flat interface: the module's exports by name, the mappings onto the
// classes where a slip is likely, and the answer to null handles.
#include <cstring>
#include <functional>

#include "platform/gdiplus/gdiplus_flat.h"
#include "platform/gdiplus/tests/gdiplus_fixture.h"
#include "platform/kernel/modules.h"

namespace gdiplus_test {
namespace {

using namespace Gdiplus;

// Inherits the library start and shutdown from the base fixture, so each test body runs with a
// live token.
class GdiplusFlat : public GdiplusTest {};

TEST_F(GdiplusFlat, TheModuleExportsEveryFunctionByName) {
  const char* const names[] = {
      "GdiplusStartup", "GdiplusShutdown", "GdipSetPixelOffsetMode", "GdipSetPageUnit", "GdipSetSmoothingMode",
      "GdipSetLinePresetBlend", "GdipCreateFromHDC2", "GdipCreateFromHDC", "GdipCreatePath2",
      "GdipCreateSolidFill", "GdipCreateLineBrush", "GdipCreatePen1", "GdipCreatePen2", "GdipDeleteGraphics",
      "GdipDeleteBrush", "GdipDeletePen", "GdipDeletePath", "GdipDrawEllipse", "GdipDrawLinesI",
      "GdipDrawPolygonI", "GdipDrawPath", "GdipDrawLineI", "GdipFillEllipse", "GdipFillPolygonI",
      "GdipFillRectangleI", "GdipFillPath", "GdipGetClipBoundsI", "GdipCreateFontFromLogfontA", "GdipDeleteFont",
      "GdipMeasureString", "GdipTranslateWorldTransform", "GdipDeleteStringFormat", "GdipGetDC", "GdipReleaseDC",
      "GdipDrawString", "GdipStringFormatGetGenericTypographic", "GdipCloneStringFormat",
      "GdipSetStringFormatFlags", "GdipSetPenDashArray", "GdipSetPenLineJoin", "GdipSetPenStartCap",
      "GdipSetPenEndCap", "GdipCreateRegion", "GdipGetClip", "GdipSetClipRegion", "GdipDeleteRegion",
      "GdipSetClipRectI",
  };
  // Pins the length of the list itself, so a name dropped by an edit fails here instead of
  // silently going unchecked.
  EXPECT_EQ(sizeof(names) / sizeof(names[0]), 47u);
  HMODULE hModule = ::LoadLibraryA("GdiPlus.dll");
  ASSERT_TRUE(hModule);
  for (const char* name : names) EXPECT_TRUE(::GetProcAddress(hModule, name)) << name;
  // A non-null address shows only that a name resolves. Comparing one export with the function
  // linked directly shows that the name also leads to the right code.
  EXPECT_EQ(reinterpret_cast<void*>(::GetProcAddress(hModule, "GdipFillRectangleI")),
            reinterpret_cast<void*>(&GdipFillRectangleI));
  ::FreeLibrary(hModule);
}

TEST_F(GdiplusFlat, APresetBlendKeepsItsPositionsAndColoursWithAlpha) {
  const GpPointF p1(0, 0), p2(10, 0);
  GpLineGradient* brush = nullptr;
  ASSERT_EQ(GdipCreateLineBrush(&p1, &p2, 0xFF000000, 0xFFFFFFFF, WrapModeTileFlipXY, &brush), Ok);
  // The alphas differ (0x80, 0x40, 0xFF), so a mapping that drops or forces alpha fails. None of
  // these colours is one of the two given at creation, so stops left over from those would show as
  // well.
  const ARGB colors[] = {0x80FF0000, 0x80FF0000, 0x4000FF00, 0xFF0000FF};
  const REAL positions[] = {0, 0.25f, 0.5f, 1};
  ASSERT_EQ(GdipSetLinePresetBlend(brush, colors, positions, 4), Ok);
  ASSERT_EQ(brush->stops().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // Exact float comparison is sound here: 0, 0.25, 0.5 and 1 have exact binary forms, and
    // positions are expected to be stored unchanged.
    EXPECT_EQ(brush->stops()[i].first, positions[i]) << i;
    EXPECT_EQ(brush->stops()[i].second.GetValue(), colors[i]) << i;
  }
  // The wrap mode was given at creation, so setting the preset blend afterwards must not reset it.
  EXPECT_EQ(brush->GetWrapMode(), WrapModeTileFlipXY);
  EXPECT_EQ(GdipDeleteBrush(brush), Ok);
}

TEST_F(GdiplusFlat, APathFromPointsAndTypesKeepsTheCloseFlagAndFillsTheFigure) {
  const GpPointF points[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  // The close flag is a bit set on top of the last point's type, not a point of its own, so the
  // path still counts four points.
  const BYTE types[] = {PathPointTypeStart, PathPointTypeLine, PathPointTypeLine,
                        PathPointTypeLine | PathPointTypeCloseSubpath};
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath2(points, types, 4, FillModeAlternate, &path), Ok);
  BYTE read[4] = {};
  ASSERT_EQ(path->GetPointCount(), 4);
  path->GetPathTypes(read, 4);
  // Compares whole type bytes: losing the close bit on the last point fails even if all four point
  // kinds are right.
  EXPECT_EQ(0, memcmp(read, types, 4));

  Dib dib(16, 16, 0xFFFFFFFF);
  GpGraphics* graphics = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dib.dc, &graphics), Ok);
  GpSolidFill* fill = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF0000FF, &fill), Ok);
  EXPECT_EQ(GdipFillPath(graphics, fill, path), Ok);
  // The square spans 2 to 12 both ways, so (7, 7) lies well inside and (14, 7) lies beyond its
  // right edge. Both keep clear of the border, where pixel offset rules could matter.
  EXPECT_EQ(dib.Rgb(7, 7), 0x0000FFu);
  EXPECT_EQ(dib.Rgb(14, 7), 0xFFFFFFu);
  GdipDeleteBrush(fill);
  GdipDeleteGraphics(graphics);
  GdipDeletePath(path);
}

TEST_F(GdiplusFlat, ClipRectanglesIntersectAndTheRegionRoundTrips) {
  Dib dib(40, 40, 0xFFFFFFFF);
  GpGraphics* graphics = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dib.dc, &graphics), Ok);
  ASSERT_EQ(GdipSetClipRectI(graphics, 5, 5, 20, 20, CombineModeReplace), Ok);
  // The first clip covers x 5 to 25 and y 5 to 25, this one x 10 to 40 and y 0 to 12. They share x
  // 10 to 25 and y 5 to 12, which is the expected (10, 5, 15, 7).
  ASSERT_EQ(GdipSetClipRectI(graphics, 10, 0, 30, 12, CombineModeIntersect), Ok);
  GpRect bounds;
  ASSERT_EQ(GdipGetClipBoundsI(graphics, &bounds), Ok);
  EXPECT_EQ(std::vector<INT>({bounds.X, bounds.Y, bounds.Width, bounds.Height}), std::vector<INT>({10, 5, 15, 7}));

  // Saved into a region, changed, put back.
  GpRegion* saved = nullptr;
  // The region has to exist first: GdipGetClip fills a region the caller made and does not create
  // one.
  ASSERT_EQ(GdipCreateRegion(&saved), Ok);
  ASSERT_EQ(GdipGetClip(graphics, saved), Ok);
  // Changes the clip while `saved` is held. The last bounds match only if the region kept its own
  // copy and did not follow the graphics.
  ASSERT_EQ(GdipSetClipRectI(graphics, 0, 0, 2, 2, CombineModeReplace), Ok);
  ASSERT_EQ(GdipSetClipRegion(graphics, saved, CombineModeReplace), Ok);
  ASSERT_EQ(GdipGetClipBoundsI(graphics, &bounds), Ok);
  EXPECT_EQ(std::vector<INT>({bounds.X, bounds.Y, bounds.Width, bounds.Height}), std::vector<INT>({10, 5, 15, 7}));
  GdipDeleteRegion(saved);
  GdipDeleteGraphics(graphics);
}

TEST_F(GdiplusFlat, AFontFromAGbkRecordMeasuresAsGdiDoes) {
  Dib dib(8, 8, 0xFFFFFFFF);
  LOGFONTA lf;
  memset(&lf, 0, sizeof(lf));
  // A negative height asks GDI for a character height of 16 rather than a cell height, so internal
  // leading is not counted in the 16.
  lf.lfHeight = -16;
  strcpy(lf.lfFaceName, "宋体");  // GBK at run time
  GpFont* font = nullptr;
  ASSERT_EQ(GdipCreateFontFromLogfontA(dib.dc, &lf, &font), Ok);
  GpStringFormat* generic = nullptr;
  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipStringFormatGetGenericTypographic(&generic), Ok);
  ASSERT_EQ(GdipCloneStringFormat(generic, &format), Ok);
  // The flags are set on the clone only. The next two checks show that the clone took them and
  // that the shared generic format did not change with it.
  ASSERT_EQ(GdipSetStringFormatFlags(format, 0x5800), Ok);
  EXPECT_EQ(format->GetFormatFlags(), 0x5800);
  EXPECT_EQ(generic->GetFormatFlags(), StringFormat::GenericTypographic()->GetFormatFlags());

  GpGraphics* graphics = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dib.dc, &graphics), Ok);
  // GDI reports its extent in pixels here, so the measured box must be in pixels too for the
  // comparison below.
  GdipSetPageUnit(graphics, UnitPixel);
  const std::u16string text = u"婚纱 ab c";
  // A layout rectangle without width or height must not shrink or wrap the result: the expected
  // size is that of the whole text on one line.
  const RectF empty(0, 0, 0, 0);
  RectF box;
  ASSERT_EQ(GdipMeasureString(graphics, reinterpret_cast<const WCHAR*>(text.c_str()), (INT)text.size(), font,
                              &empty, format, &box, nullptr, nullptr),
            Ok);
  // Built from the same LOGFONTA as the GpFont, so both sides measure the same face and height.
  HFONT hFont = ::CreateFontIndirectA(&lf);
  HGDIOBJ hOld = ::SelectObject(dib.dc, hFont);
  SIZE size;
  ::GetTextExtentPoint32W(dib.dc, reinterpret_cast<const WCHAR*>(text.c_str()), (int)text.size(), &size);
  ::SelectObject(dib.dc, hOld);
  ::DeleteObject(hFont);
  // Adding 0.99 before the cast rounds a fractional size up: 70.3 becomes 71.29 and then 71, while
  // an exact 71.0 becomes 71.99 and stays 71.
  EXPECT_EQ((int)(box.Width + 0.99f), size.cx);
  EXPECT_EQ((int)(box.Height + 0.99f), size.cy);

  GdipDeleteStringFormat(format);
  EXPECT_EQ(GdipDeleteStringFormat(generic), Ok);  // the shared one stays
  // Reading `generic` after its delete relies on the delete leaving the shared format alive. An
  // ordinary format, such as the clone, must not be used after this call.
  EXPECT_EQ(StringFormat::GenericTypographic()->GetFormatFlags(), generic->GetFormatFlags());
  GdipDeleteFont(font);
  GdipDeleteGraphics(graphics);
}

TEST_F(GdiplusFlat, NullHandlesAndPointersAnswerInvalidParameter) {
  Dib dib(4, 4, 0);
  GpGraphics* g = nullptr;
  // Live handles are made first so that many of the calls below have a null as their only bad
  // argument, and the answer can't come from some other missing handle.
  ASSERT_EQ(GdipCreateFromHDC(dib.dc, &g), Ok);
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0xFF000000, 1, UnitWorld, &pen), Ok);
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &brush), Ok);
  const GpPoint pts[2] = {{0, 0}, {1, 1}};
  const WCHAR text[] = {'a', 0};
  RectF rc;
  // std::function gives the lambdas one common type, so calls with different signatures fit in one
  // array. Nothing runs until the loop invokes them.
  const std::function<GpStatus()> calls[] = {
      [&] { return GdipCreateFromHDC(nullptr, &g); },
      [&] { return GdipCreateFromHDC(dib.dc, nullptr); },
      [&] { return GdipDeleteGraphics(nullptr); },
      [&] { return GdipSetSmoothingMode(nullptr, SmoothingModeHighQuality); },
      [&] { return GdipCreateSolidFill(0, nullptr); },
      [&] { return GdipSetLinePresetBlend(nullptr, nullptr, nullptr, 2); },
      [&] { return GdipCreatePen2(nullptr, 1, UnitWorld, &pen); },
      [&] { return GdipSetPenDashArray(pen, nullptr, 2); },
      [&] { return GdipCreatePath2(nullptr, nullptr, 0, FillModeAlternate, nullptr); },
      [&] { return GdipDrawLineI(g, nullptr, 0, 0, 1, 1); },
      [&] { return GdipDrawLinesI(nullptr, pen, pts, 2); },
      [&] { return GdipFillRectangleI(g, nullptr, 0, 0, 1, 1); },
      [&] { return GdipFillPolygonI(g, brush, nullptr, 2, FillModeAlternate); },
      [&] { return GdipFillPath(g, brush, nullptr); },
      [&] { return GdipGetClipBoundsI(g, nullptr); },
      [&] { return GdipGetClip(g, nullptr); },
      [&] { return GdipSetClipRegion(g, nullptr, CombineModeReplace); },
      [&] { return GdipCreateFontFromLogfontA(dib.dc, nullptr, nullptr); },
      [&] { return GdipMeasureString(g, text, 1, nullptr, &rc, nullptr, &rc, nullptr, nullptr); },
      [&] { return GdipDrawString(g, text, 1, nullptr, &rc, nullptr, brush); },
      [&] { return GdipGetDC(g, nullptr); },
      [&] { return GdipCloneStringFormat(nullptr, nullptr); },
      [&] { return GdipDeleteRegion(nullptr); },
  };
  int i = 0;
  for (const auto& call : calls) EXPECT_EQ(call(), InvalidParameter) << "call " << i++;
  GdipDeleteBrush(brush);
  GdipDeletePen(pen);
  GdipDeleteGraphics(g);
}

}  // namespace
}  // namespace gdiplus_test
