// The docking themes by number: their settings, colours and captions, the
// caption pixels read back from a drawing.
#include <gtest/gtest.h>

#include "toolkit/docking/tests/docking_fixture.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

using dockingtest::DockingFixture;

constexpr COLORREF kSentinel = RGB(1, 2, 3);

class DockingThemes : public DockingFixture {
 protected:
  // A caption of the container drawn by the current theme into a 200 x 20
  // bitmap; the colour at each point asked.
  std::vector<COLORREF> Caption(CKTDockingPaneBase* node, BOOL active, std::vector<CPoint> points) {
    auto* theme = static_cast<CKTDockingPaneDefaultTheme*>(manager->GetPaintManager());
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 200, 20);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 200, 20, kSentinel);
    theme->DrawCaptionPart(&dc, node, CRect(0, 0, 200, 20), "", active, FALSE);
    std::vector<COLORREF> colours;
    for (CPoint pt : points) colours.push_back(dc.GetPixel(pt) & 0xFFFFFF);
    dc.SelectObject(old);
    return colours;
  }
};

TEST_F(DockingThemes, SettingsByNumber) {
  struct Row {
    int theme;
    int buttonStyle;
    BOOL bold;
    int panelAppearance, autoHideAppearance;
  } rows[] = {
      {0, 0, TRUE, ktTabAppearancePropertyPage, ktTabAppearancePropertyPage},
      {4, 1, TRUE, ktTabAppearancePropertyPage, ktTabAppearancePropertyPage},
      {13, 0, TRUE, ktTabAppearancePropertyPage, ktTabAppearancePropertyPage},
      {1, 1, FALSE, ktTabAppearanceVisualStudio, ktTabAppearanceFlat},
      {5, 2, FALSE, ktTabAppearanceVisio, ktTabAppearanceFlat},
      {17, 2, FALSE, ktTabAppearanceVisio, ktTabAppearanceFlat},
      {18, 2, FALSE, ktTabAppearanceVisio, ktTabAppearanceFlat},
      {99, 0, TRUE, ktTabAppearancePropertyPage, ktTabAppearancePropertyPage},
  };
  for (const Row& r : rows) {
    manager->SetTheme(r.theme);
    CKTDockingPanePaintManager* theme = manager->GetPaintManager();
    EXPECT_EQ(manager->GetCurrentTheme(), r.theme);
    EXPECT_EQ(theme->m_nCaptionButtonStyle, r.buttonStyle) << r.theme;
    EXPECT_EQ(theme->m_bBoldCaptions, r.bold) << r.theme;
    EXPECT_EQ(theme->GetPanelPaintManager()->GetAppearance(), r.panelAppearance) << r.theme;
    EXPECT_EQ(theme->GetAutoHidePanelPaintManager()->GetAppearance(), r.autoHideAppearance) << r.theme;
  }
  // The studio 2003 auto-hide tabs frame in the dark shadow.
  manager->SetTheme(1);
  auto* set = manager->GetPaintManager()->GetAutoHidePanelPaintManager()->GetColorSet();
  EXPECT_EQ(static_cast<COLORREF>(set->m_clrFrameBorder), ::GetSysColor(COLOR_3DDKSHADOW));
}

TEST_F(DockingThemes, CaptionColoursPerTheme) {
  CKTDockingPane* pane = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
  CKTDockingPaneTabbedContainer* group = pane->GetTabbedContainer();
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_BTNSHADOW);

  manager->SetTheme(0);
  EXPECT_EQ(Caption(group, TRUE, {{50, 10}}), (std::vector<COLORREF>{::GetSysColor(COLOR_ACTIVECAPTION)}));
  EXPECT_EQ(Caption(group, FALSE, {{50, 10}}), (std::vector<COLORREF>{::GetSysColor(COLOR_INACTIVECAPTION)}));

  // Grippered: no fill of its own, two grip bars (light over dark) across
  // the middle from the start.
  manager->SetTheme(4);
  std::vector<COLORREF> grippered = Caption(group, TRUE, {{50, 7}, {50, 9}, {50, 11}, {50, 13}, {50, 2}});
  EXPECT_EQ(grippered, (std::vector<COLORREF>{light, dark, light, dark, kSentinel}));
  // Studio 6: the same bars from 4 pixels on.
  manager->SetTheme(13);
  EXPECT_EQ(Caption(group, TRUE, {{3, 7}, {4, 7}, {50, 9}}), (std::vector<COLORREF>{kSentinel, light, dark}));

  // Studio 2003: the active caption in the gradient's light colour, the
  // inactive one outlined without its corners.
  manager->SetTheme(1);
  EXPECT_EQ(Caption(group, TRUE, {{50, 10}}), (std::vector<COLORREF>{::GetSysColor(COLOR_GRADIENTACTIVECAPTION)}));
  const COLORREF outline = manager->GetPaintManager()->GetColor(52);
  EXPECT_EQ(Caption(group, FALSE, {{50, 0}, {0, 10}, {0, 0}, {50, 10}}),
            (std::vector<COLORREF>{outline, outline, kSentinel, kSentinel}));
}

TEST_F(DockingThemes, VisioPanesAndTheirLaterNumbersDrawAlike) {
  CKTDockingPane* pane = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
  pane->SetTitle("A");
  CKTDockingPaneTabbedContainer* group = pane->GetTabbedContainer();
  auto draw = [&](int theme) {
    manager->SetTheme(theme);
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 200, 120);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 200, 120, kSentinel);
    manager->GetPaintManager()->DrawPane(&dc, group, CRect(0, 0, 200, 120));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x) pixels.push_back(dc.GetPixel(x, y) & 0xFFFFFF);
    dc.SelectObject(old);
    return pixels;
  };
  std::vector<COLORREF> visio = draw(5);
  CKTDockingPanePaintManager* theme = manager->GetPaintManager();
  EXPECT_EQ(theme->GetPanelPaintManager()->GetPosition(), 0);  // tabs on top
  EXPECT_EQ(visio[0], theme->GetColor(51));                      // the corners
  EXPECT_EQ(visio[199], theme->GetColor(51));
  EXPECT_EQ(visio[100 * 200 + 1], theme->GetColor(30));          // the face
  // The caption's grip lines (inactive: colour 38) right of the title.
  const int middle = (2 + theme->GetCaptionHeight() + 3 - 2) / 2;
  EXPECT_EQ(visio[(middle - 3) * 200 + 120], theme->GetColor(38));
  EXPECT_EQ(visio[(middle - 2) * 200 + 120], theme->GetColor(30));
  EXPECT_EQ(draw(17), visio);
  EXPECT_EQ(draw(18), visio);
  EXPECT_NE(draw(1), visio);
}

}  // namespace
