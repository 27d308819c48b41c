// The ribbon system theme's templates drawn: each of the 27 is rendered at
// 60 by 24 on the button face into one sheet, seven to a row,
// and two pixels of each pin the result. With TAMS_SCREENSHOT_DIR set the
// sheet is written there as markup_templates.png to be looked at.
#include <cstdlib>
#include <string>

#include "platform/gdi/surface.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/markup/ribbon_system_templates.h"
#include "toolkit/markup/tests/markup_pixels_fixture.h"

namespace markuptest {
namespace {

constexpr int kCellWidth = 60, kCellHeight = 24, kCellsPerRow = 7;

// Template n as text; the quick-access shape is formatted for a cell.
std::string SheetTemplateText(int n) {
  if (n != kKTQuickAccessShapeTemplate) return kKTRibbonSystemTemplates[n - 1];
  char buffer[512];
  EXPECT_GT(KTFormatQuickAccessShape(buffer, sizeof(buffer), kCellWidth, kCellHeight), 0);
  return buffer;
}

TEST_F(MarkupTest, TheTemplatesRenderIntoASheet) {
  PixelDib sheet(kCellWidth * kCellsPerRow, kCellHeight * 4);
  sheet.Clear(Px(::GetSysColor(COLOR_BTNFACE)));
  int nCell = 0;
  RECT cells[kKTRibbonSystemTemplateCount + 1] = {};
  for (int n = 1; n <= kKTRibbonSystemTemplateCount; ++n) {
    const std::string text = SheetTemplateText(n);
    CKTMarkupUIElement* pElement = KTMarkupParseText(m_pContext, text.c_str());
    ASSERT_TRUE(pElement) << n;
    const int x = (nCell % kCellsPerRow) * kCellWidth, y = (nCell / kCellsPerRow) * kCellHeight;
    cells[n] = {x, y, x + kCellWidth, y + kCellHeight};
    const int nSaved = ::SaveDC(sheet.dc);
    ::IntersectClipRect(sheet.dc, x, y, x + kCellWidth, y + kCellHeight);
    KTMarkupMeasureElement(pElement, kCellWidth, kCellHeight);
    KTMarkupRenderElement(pElement, sheet.dc, &cells[n]);
    ::RestoreDC(sheet.dc, nSaved);
    KTMarkupReleaseElement(&pElement);
    ++nCell;
  }
  ASSERT_EQ(nCell, kKTRibbonSystemTemplateCount);
  if (const char* pszDir = getenv("TAMS_SCREENSHOT_DIR")) {
    EXPECT_TRUE(platform::SaveSurfacePng(sheet.dc, (std::string(pszDir) + "/markup_templates.png").c_str()));
  }

  // Two points of each cell (relative to it): gradients, borders, the
  // selected tab's blue, highlights and the groups' edges.
  const struct {
    int n;
    POINT first;
    uint32_t firstColor;
    POINT second;
    uint32_t secondColor;
  } samples[] = {
      {1, {30, 3}, 0xEFEEEB, {30, 18}, 0xB3B2B0},  {2, {30, 3}, 0xFFFFFF, {30, 21}, 0xDBD7D1},
      {3, {30, 12}, 0xECEBE7, {1, 18}, 0x7F89A8},  {4, {30, 12}, 0x95A0BF, {30, 23}, 0x1B3374},
      {5, {1, 12}, 0x5C5C5C, {30, 21}, 0x414141},  {6, {1, 1}, 0xB2B0AC, {1, 12}, 0xFFFFFF},
      {7, {1, 1}, 0xC1C0BD, {30, 12}, 0xE4E2DC},   {8, {30, 1}, 0x868686, {1, 18}, 0xFBFBFB},
      {9, {30, 12}, 0xA2A09D, {30, 23}, 0x808080}, {10, {30, 12}, 0xE9E6E2, {1, 23}, 0x92918F},
      {11, {1, 1}, 0xC3C0B9, {30, 23}, 0x808080},  {15, {30, 12}, 0xD4D0C8, {30, 21}, 0x808080},
      {16, {1, 12}, 0x808080, {30, 21}, 0x808080}, {18, {30, 12}, 0xE9E6E2, {30, 23}, 0x808080},
      {20, {30, 12}, 0xA6A4A0, {30, 23}, 0xD4D0C8}, {21, {1, 21}, 0xC6C6C6, {1, 23}, 0xD9D6CF},
      {22, {1, 1}, 0xD9D6CF, {1, 12}, 0xFFFFFF},   {23, {30, 12}, 0x9A9996, {30, 21}, 0x818181},
      {24, {1, 1}, 0xC4C2C0, {30, 12}, 0xE4E2DC},  {26, {30, 12}, 0xC0C0C0, {30, 23}, 0x808080},
      {27, {30, 12}, 0xA6CAF0, {30, 23}, 0x0A246A},
      // The ellipses' light tops and dark rims, the rectangles' gradients
      // and the quick-access outline filled against the face around it.
      {12, {30, 4}, 0xF3F3F3, {30, 20}, 0x808080}, {13, {30, 12}, 0xC3C5CD, {30, 20}, 0x455275},
      {14, {30, 4}, 0xE8EAF1, {30, 20}, 0x0A246A}, {17, {30, 4}, 0xF8F8F6, {30, 20}, 0xD9D5CE},
      {19, {30, 4}, 0xF8F8F6, {30, 20}, 0xD9D5CE}, {25, {30, 12}, 0xDFDDD7, {2, 12}, 0xD4D0C8},
  };
  for (const auto& sample : samples) {
    const RECT& rc = cells[sample.n];
    EXPECT_EQ(sheet.At(rc.left + sample.first.x, rc.top + sample.first.y), sample.firstColor) << sample.n;
    EXPECT_EQ(sheet.At(rc.left + sample.second.x, rc.top + sample.second.y), sample.secondColor) << sample.n;
  }
}

}  // namespace
}  // namespace markuptest
