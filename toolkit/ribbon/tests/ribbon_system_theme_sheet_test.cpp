// The system theme's 27 templates drawn by the theme itself onto one sheet
// on the button face: the 24 flat ones at 60 x 24, seven to a row, the three
// orbs in their 46 x 45 boxes on a last row. Two pixels of each pin the
// result. With TAMS_SCREENSHOT_DIR set the sheet is also written there as
// ribbon_system_templates.png, to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gdi/surface.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_system_theme_templates.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"
#include "toolkit/ribbon/tests/ribbon_theme_canvas.h"

namespace ribbontest {
namespace {

// Seven to a row, 24 flat cells fill three rows and leave three in a fourth, hence kFlatRows = 4.
// The orb row therefore starts at y = 4 * 24 = 96, and the sheet comes to 420 x 141.
constexpr int kCellWidth = 60, kCellHeight = 24, kCellsPerRow = 7, kFlatRows = 4;
constexpr int kOrbWidth = 46, kOrbHeight = 45;

// Holds only while the three orb numbers are consecutive, with the popped-up one last.
BOOL IsOrb(int n) { return n >= ktRibbonTemplateOrb && n <= ktRibbonTemplateOrbPopuped; }

class RibbonSystemThemeSheet : public RibbonFixture {};

TEST_F(RibbonSystemThemeSheet, EveryTemplateDrawsOntoTheSheet) {
  CKTPaintManager* pTheme = MakeTestTheme();
  // The painter is built on pTheme, so the two are released in the opposite order at the end of
  // the test.
  CKTRibbonSystemTheme* pPainter = new CKTRibbonSystemTheme(pTheme);
  pPainter->RefreshMetrics();
  DibCanvas sheet(kCellWidth * kCellsPerRow, kCellHeight * kFlatRows + kOrbHeight,
               Px(::GetSysColor(COLOR_BTNFACE)));

  // Indexed by template number, which starts at 1, so slot 0 stays unused and the samples can look
  // up their cell directly.
  CRect cells[kKTRibbonSystemTemplateTotal + 1];
  int nFlat = 0, nOrb = 0;
  for (int n = 1; n <= kKTRibbonSystemTemplateTotal; ++n) {
    CRect& rc = cells[n];
    if (IsOrb(n)) {
      // Orbs step by the flat cell's 60 pixels although they are 46 wide, which puts them at x =
      // 0, 60 and 120 with 14 pixels of face between them.
      rc.SetRect(nOrb * kCellWidth, kFlatRows * kCellHeight, nOrb * kCellWidth + kOrbWidth,
                 kFlatRows * kCellHeight + kOrbHeight);
      ++nOrb;
    } else {
      // nFlat counts only flat templates, so the orbs leave no holes in the grid. Template 15
      // follows eleven flat ones: 11 % 7 = 4 and 11 / 7 = 1 put it at (240, 24).
      const int x = (nFlat % kCellsPerRow) * kCellWidth, y = (nFlat / kCellsPerRow) * kCellHeight;
      rc.SetRect(x, y, x + kCellWidth, y + kCellHeight);
      ++nFlat;
    }
    // Each cell alone: templates with negative margins reach past their box.
    const int nSaved = ::SaveDC(sheet.Hdc());
    ::IntersectClipRect(sheet.Hdc(), rc.left, rc.top, rc.right, rc.bottom);
    // This shape carries its size inside its text, so it is formatted for the cell instead of
    // being taken from the table.
    if (n == ktRibbonTemplateQuickAccessShape) {
      char szShape[512];
      ASSERT_GT(KTFormatRibbonQuickAccessShape(szShape, sizeof(szShape), rc.Width(), rc.Height()), 0);
      pPainter->RenderMarkup(sheet.Dc(), rc, szShape);
    } else {
      pPainter->RenderMarkup(sheet.Dc(), rc, KTGetRibbonSystemTemplate(n));
    }
    ::RestoreDC(sheet.Hdc(), nSaved);
  }
  // Written before the pixels are compared, so a run with wrong colours still leaves a picture.
  // With the variable unset getenv gives null and nothing is written.
  if (const char* pszDir = std::getenv("TAMS_SCREENSHOT_DIR")) {
    EXPECT_TRUE(platform::SaveSurfacePng(sheet.Hdc(),
                                         (std::string(pszDir) + "/ribbon_system_templates.png").c_str()));
  }

  // Two points of each cell, relative to it.
  const struct {
    int n;
    POINT first;
    // Colours are 0xRRGGBB, the form DibCanvas::At returns and Px makes from a COLORREF.
    uint32_t firstColor;
    POINT second;
    uint32_t secondColor;
  } samples[] = {
      {1, {30, 12}, 0xCFCCC8, {30, 2}, 0x808080},   {2, {30, 12}, 0xECEBE7, {30, 2}, 0x808080},
      {3, {30, 12}, 0xECEBE7, {1, 18}, 0x7F89A8},   {4, {30, 12}, 0x95A0BF, {30, 2}, 0x0A246A},
      {5, {30, 12}, 0xD4D0C8, {1, 12}, 0x5C5C5C},   {6, {30, 12}, 0xD4D0C8, {1, 12}, 0xFFFFFF},
      {7, {30, 12}, 0xE4E2DC, {0, 12}, 0x808080},   {8, {30, 12}, 0xCDCBC7, {30, 2}, 0x8E8E8D},
      {9, {30, 12}, 0xA2A09D, {30, 23}, 0x808080},  {10, {30, 12}, 0xE9E6E2, {0, 12}, 0x808080},
      {11, {30, 12}, 0xD4D0C8, {0, 12}, 0x808080},  {12, {23, 8}, 0xEFEFEF, {23, 38}, 0xA9A9A9},
      {13, {23, 8}, 0xEDEDEE, {23, 38}, 0x61719C},  {14, {23, 8}, 0xDFE3EC, {23, 38}, 0x5A6B9A},
      {15, {0, 12}, 0x808080, {58, 12}, 0x808080},  {16, {1, 12}, 0x808080, {59, 12}, 0x808080},
      {17, {30, 12}, 0xE9E6E2, {59, 12}, 0x808080}, {18, {30, 12}, 0xE9E6E2, {59, 12}, 0x808080},
      {19, {30, 12}, 0xE9E6E2, {0, 12}, 0x808080},  {20, {30, 12}, 0xA6A4A0, {30, 21}, 0x8D8D8B},
      {21, {1, 12}, 0xFFFFFF, {0, 12}, 0x808080},   {22, {1, 12}, 0xFFFFFF, {30, 12}, 0xD4D0C8},
      {23, {30, 12}, 0x9A9996, {30, 21}, 0x818181}, {24, {30, 12}, 0xE4E2DC, {0, 12}, 0x808080},
      {25, {30, 12}, 0xDFDDD7, {1, 22}, 0xD4D0C8},  {26, {30, 12}, 0xC0C0C0, {30, 23}, 0x808080},
      {27, {30, 12}, 0xA6CAF0, {30, 23}, 0x0A246A},
  };
  for (const auto& sample : samples) {
    const CRect& rc = cells[sample.n];
    // For template 15 the second point (58, 12) is read at 240 + 58 = 298, 24 + 12 = 36 on the
    // sheet. The number streamed after each check names the template that failed.
    EXPECT_EQ(sheet.At(rc.left + sample.first.x, rc.top + sample.first.y), sample.firstColor) << sample.n;
    EXPECT_EQ(sheet.At(rc.left + sample.second.x, rc.top + sample.second.y), sample.secondColor) << sample.n;
  }
  pPainter->InternalRelease();
  pTheme->InternalRelease();
}

// The bar as the ribbon demonstration shows it: caption band with the
// quick-access shape, the orb, the selected tab over the groups area, and a
// group. Written as ribbon_system_theme_bar.png on request.
TEST_F(RibbonSystemThemeSheet, TheBarDrawsInTheSystemTheme) {
  RibbonFrame* pFrame = MakeRibbonFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  // Added first, so it is tab 0, the one sampled below as the selected tab; the test makes no call
  // to select it.
  CKTRibbonGroup* pGroup = pRibbon->AddTab("开始", 1)->AddGroup("剪贴板");
  pGroup->Add(ktControlButton, 41001);
  pRibbon->AddTab("插入", 2);
  pRibbon->AddSystemButton();
  CKTControl* pCopy = new CKTControlButton;
  pCopy->SetID(41001);
  // Without a visible quick-access control the caption band is drawn without its shape, and the
  // sample beside the controls would find only the band.
  pRibbon->GetQuickAccessControls()->Append(pCopy);
  // The rectangles read further down come from this layout, so it has to follow the last control
  // added.
  pRibbon->RecalcLayoutNow();
  // The expected colours belong to the system theme; this stops the test early if the frame's
  // ribbon is painted by another one.
  ASSERT_TRUE(
      KTGetRibbonPaintManager(pRibbon->GetPaintManager())->IsKindOf(RUNTIME_CLASS(CKTRibbonSystemTheme)));
  CRect rcClient;
  pRibbon->GetClientRect(&rcClient);
  // Starts grey, so a part of the bar that was not painted shows up as a wrong colour.
  DibCanvas bar(rcClient.Width(), rcClient.Height(), kGrey);
  pRibbon->DrawCommandBar(bar.Dc(), rcClient);
  if (const char* pszDir = std::getenv("TAMS_SCREENSHOT_DIR")) {
    EXPECT_TRUE(
        platform::SaveSurfacePng(bar.Hdc(), (std::string(pszDir) + "/ribbon_system_theme_bar.png").c_str()));
  }

  const CRect rcOrb = pRibbon->GetSystemButton()->GetRect(), rcTab = pRibbon->GetTab(0)->GetRect();
  const CRect rcGroup = pGroup->GetRect(), rcQuickAccess = pRibbon->GetQuickAccessRect();
  const struct {
    const char* what;
    // Points are taken relative to the layout's rectangles, not as fixed coordinates. The
    // quick-access one lies 6 pixels left of the controls because the shape begins 14 pixels
    // before them.
    CPoint pt;
    uint32_t color;
  } samples[] = {
      {"caption band", CPoint(rcClient.right - 60, 3), 0xA6CAF0},
      {"quick-access shape", CPoint(rcQuickAccess.left - 6, rcQuickAccess.CenterPoint().y), 0xB3D2F2},
      {"orb, upper half", CPoint(rcOrb.CenterPoint().x, rcOrb.top + 8), 0xEFEFEF},
      {"selected tab", CPoint(rcTab.CenterPoint().x, rcTab.top + 4), 0xFFFFFF},
      {"group caption band", CPoint(rcGroup.left + 4, rcGroup.bottom - 3), 0x8E8D8C},
      {"groups area, near its bottom", CPoint(rcClient.right - 20, pRibbon->GetGroupsRect().bottom - 4),
       0xE7E4E0},
  };
  for (const auto& sample : samples) EXPECT_EQ(bar.At(sample.pt.x, sample.pt.y), sample.color) << sample.what;
}

}  // namespace
}  // namespace ribbontest
