// The ribbon system theme's templates drawn: each of the 21 that build is
// rendered at 60 by 24 on the button face into one sheet, seven to a row,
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

// The templates that build: those without shapes.
bool Builds(int n) { return n != 12 && n != 13 && n != 14 && n != 17 && n != 19 && n != 25; }

TEST_F(MarkupTest, TheTemplatesRenderIntoASheet) {
  PixelDib sheet(kCellWidth * kCellsPerRow, kCellHeight * 3);
  sheet.Clear(Px(::GetSysColor(COLOR_BTNFACE)));
  int nCell = 0;
  RECT cells[kKTRibbonSystemTemplateCount + 1] = {};
  for (int n = 1; n <= kKTRibbonSystemTemplateCount; ++n) {
    if (!Builds(n)) continue;
    CKTMarkupUIElement* pElement = KTMarkupParseText(m_pContext, kKTRibbonSystemTemplates[n - 1]);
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
  ASSERT_EQ(nCell, 21);
  if (const char* pszDir = getenv("TAMS_SCREENSHOT_DIR"))
    EXPECT_TRUE(platform::SaveSurfacePng(sheet.dc, (std::string(pszDir) + "/markup_templates.png").c_str()));

  // The middle of each cell and a point 2 pixels in from its left side,
  // halfway down: the tabs' gradients and borders, the selected tab's
  // blue, the groups' faces.
  const struct {
    int n;
    uint32_t centre, left;
  } samples[] = {
      {1, 0xCFCCC8, 0x808080},  {2, 0xECEBE7, 0x808080},  {3, 0xECEBE7, 0x898E9B},  {4, 0x95A0BF, 0x0A246A},
      {5, 0xD4D0C8, 0xDDDAD3},  {6, 0xD4D0C8, 0xD4D0C8},  {7, 0xE4E2DC, 0xE4E2DC},  {8, 0xCDCBC7, 0xCDCBC7},
      {9, 0xA2A09D, 0xA2A09D},  {10, 0xE9E6E2, 0xE9E6E2}, {11, 0xD4D0C8, 0xD4D0C8}, {15, 0xD4D0C8, 0xD4D0C8},
      {16, 0xD4D0C8, 0xD4D0C8}, {18, 0xE9E6E2, 0xE9E6E2}, {20, 0xA6A4A0, 0xA6A4A0}, {21, 0xD4D0C8, 0xD4D0C8},
      {22, 0xD4D0C8, 0xD4D0C8}, {23, 0x9A9996, 0x9A9996}, {24, 0xE4E2DC, 0xE4E2DC}, {26, 0xC0C0C0, 0xC0C0C0},
      {27, 0xA6CAF0, 0xA6CAF0},
  };
  for (const auto& sample : samples) {
    const RECT& rc = cells[sample.n];
    EXPECT_EQ(sheet.At(rc.left + 30, rc.top + 12), sample.centre) << sample.n;
    EXPECT_EQ(sheet.At(rc.left + 2, rc.top + 12), sample.left) << sample.n;
  }
}

}  // namespace
}  // namespace markuptest
