// The docking themes by number: their settings, colours and captions, the
// caption pixels read back from a drawing.
#include <gtest/gtest.h>

#include "platform/gdi/color_contrast.h"
#include "platform/gdi/surface.h"
#include "toolkit/docking/docking_themes.h"
#include "toolkit/docking/tests/docking_fixture.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

using dockingtest::DockingFixture;

// Bitmaps are filled with this before drawing. A pixel that still has it afterwards was not
// painted.
constexpr COLORREF kSentinel = RGB(1, 2, 3);

// Themes take colours from state shared by the whole program: the resource images, the colour
// manager's scheme and the screen's colour depth. SetUp and TearDown bring these back to a known
// state, so that a test may change them freely.
class DockingThemes : public DockingFixture {
 protected:
  // Each case starts from the themes' own values: no resource-image
  // package, whatever the program had loaded; a case that reads one loads
  // it. The package the program had is put back after.
  void SetUp() override {
    // The handle is read before it is cleared, and the images are cleared before the base fixture
    // sets up its manager.
    imagesBefore_ = GetResourceImages()->GetHandle();
    GetResourceImages()->SetHandle(static_cast<HMODULE>(nullptr), nullptr, FALSE);
    DockingFixture::SetUp();
  }
  void TearDown() override {
    // The shared settings are put back before the next test creates a manager; the colours are
    // refreshed after the scheme, so that they follow it.
    platform::SetScreenColorDepth(0);
    GetColorManager()->SetSystemTheme(CKTColorManager::ThemeAuto);
    GetColorManager()->RefreshColors();
    DockingFixture::TearDown();
    GetResourceImages()->SetHandle(imagesBefore_, nullptr, FALSE);
  }
  HMODULE imagesBefore_ = nullptr;
  CKTDockingPaneDefaultTheme* Theme() { return static_cast<CKTDockingPaneDefaultTheme*>(manager->GetPaintManager()); }
  // A caption of the container drawn by the current theme into a 200 x 20
  // bitmap; the colour at each point asked.
  std::vector<COLORREF> Caption(CKTDockingPaneBase* node, BOOL active, std::vector<CPoint> points) {
    // DrawCaptionPart is not called through the general paint manager type, so the theme must be
    // derived from the default theme. The cast does not check this.
    auto* theme = static_cast<CKTDockingPaneDefaultTheme*>(manager->GetPaintManager());
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 200, 20);
    // The first bitmap is selected back at the end, because a bitmap must not be deleted while a
    // device context still holds it.
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 200, 20, kSentinel);
    // An empty title keeps text out of the points that are read, so only the caption's background
    // is compared.
    theme->DrawCaptionPart(&dc, node, CRect(0, 0, 200, 20), "", active, FALSE);
    std::vector<COLORREF> colours;
    // Only the three colour bytes are compared; the highest byte of the pixel is dropped.
    for (CPoint pt : points) colours.push_back(dc.GetPixel(pt) & 0xFFFFFF);
    dc.SelectObject(old);
    return colours;
  }
};

// One row for each theme number, with the button style, bold captions and the two tab appearances.
// The themes grouped under the same appearance differ at times in their buttons, as 0 and 4 do.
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
      {2, 2, TRUE, ktTabAppearancePropertyPageFlat, ktTabAppearancePropertyPageFlat},
      {7, 2, TRUE, ktTabAppearancePropertyPageFlat, ktTabAppearancePropertyPageFlat},
      {10, 2, FALSE, ktTabAppearancePropertyPage2007, ktTabAppearancePropertyPage2007},
      {12, 2, FALSE, ktTabAppearancePropertyPage2007, ktTabAppearancePropertyPage2007},
      {11, 2, FALSE, ktTabAppearancePropertyPageAccess2007, ktTabAppearancePropertyPageAccess2007},
      {6, 1, FALSE, ktTabAppearancePropertyPageFlat, ktTabAppearancePropertyPageFlat},
      {14, 1, FALSE, ktTabAppearanceVisualStudio2005, ktTabAppearanceVisualStudio2005},
      {9, 1, FALSE, ktTabAppearanceVisualStudio2005, ktTabAppearanceVisualStudio2005},
      {15, 1, FALSE, ktTabAppearanceVisualStudio2005, ktTabAppearanceVisualStudio2005},
      {16, 2, FALSE, ktTabAppearanceVisualStudio2005, ktTabAppearanceVisualStudio2005},
      // Without visual styles: the Visual Studio 2003 look's settings.
      {3, 1, FALSE, ktTabAppearanceVisualStudio, ktTabAppearanceFlat},
      {8, 5, FALSE, ktTabAppearanceVisualStudio, ktTabAppearanceFlat},
      {99, 0, TRUE, ktTabAppearancePropertyPage, ktTabAppearancePropertyPage},
  };
  for (const Row& r : rows) {
    manager->SetTheme(r.theme);
    // Setting a theme may replace the paint manager, so it is asked for again after each SetTheme.
    CKTDockingPanePaintManager* theme = manager->GetPaintManager();
    // The number is kept as given even when no theme has it: 99 is reported as 99, though its
    // settings are those of theme 0.
    EXPECT_EQ(manager->GetCurrentTheme(), r.theme);
    EXPECT_EQ(theme->m_nCaptionButtonStyle, r.buttonStyle) << r.theme;
    EXPECT_EQ(theme->m_bBoldCaptions, r.bold) << r.theme;
    EXPECT_EQ(theme->GetPanelPaintManager()->GetAppearance(), r.panelAppearance) << r.theme;
    EXPECT_EQ(theme->GetAutoHidePanelPaintManager()->GetAppearance(), r.autoHideAppearance) << r.theme;
  }
  // The studio 2003 auto-hide tabs frame in the dark shadow.
  manager->SetTheme(1);
  auto* set = manager->GetPaintManager()->GetAutoHidePanelPaintManager()->GetColorSet();
  // The colour set holds its colours in a type of its own, hence the cast to COLORREF before
  // comparing.
  EXPECT_EQ(static_cast<COLORREF>(set->m_clrFrameBorder), ::GetSysColor(COLOR_3DDKSHADOW));
}

// Reads single pixels of a 200 x 20 caption drawn without a title. What a theme leaves unpainted
// shows as the sentinel.
TEST_F(DockingThemes, CaptionColoursPerTheme) {
  CKTDockingPane* pane = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
  CKTDockingPaneTabbedContainer* group = pane->GetTabbedContainer();
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_BTNSHADOW);

  manager->SetTheme(0);
  // Theme 0 fills the caption evenly, so one point in the middle is enough for each state.
  EXPECT_EQ(Caption(group, TRUE, {{50, 10}}), (std::vector<COLORREF>{::GetSysColor(COLOR_ACTIVECAPTION)}));
  EXPECT_EQ(Caption(group, FALSE, {{50, 10}}), (std::vector<COLORREF>{::GetSysColor(COLOR_INACTIVECAPTION)}));

  // Grippered: no fill of its own, two grip bars (light over dark) across
  // the middle from the start.
  manager->SetTheme(4);
  std::vector<COLORREF> grippered = Caption(group, TRUE, {{50, 7}, {50, 9}, {50, 11}, {50, 13}, {50, 2}});
  // Each bar begins light and ends dark two rows further down: 7 to 9 and 11 to 13. Row 2 is above
  // both and stays unpainted.
  EXPECT_EQ(grippered, (std::vector<COLORREF>{light, dark, light, dark, kSentinel}));
  // Studio 6: the same bars from 4 pixels on.
  manager->SetTheme(13);
  // Column 3 is still untouched and column 4 has the first bar pixel, which fixes the start of the
  // bars.
  EXPECT_EQ(Caption(group, TRUE, {{3, 7}, {4, 7}, {50, 9}}), (std::vector<COLORREF>{kSentinel, light, dark}));

  // Studio 2003: the active caption in the gradient's light colour, the
  // inactive one outlined without its corners.
  manager->SetTheme(1);
  EXPECT_EQ(Caption(group, TRUE, {{50, 10}}), (std::vector<COLORREF>{::GetSysColor(COLOR_GRADIENTACTIVECAPTION)}));
  const COLORREF outline = manager->GetPaintManager()->GetColor(52);
  // The top row and the left column are outlined, while the corner and the inside are left as they
  // were.
  EXPECT_EQ(Caption(group, FALSE, {{50, 0}, {0, 10}, {0, 0}, {50, 10}}),
            (std::vector<COLORREF>{outline, outline, kSentinel, kSentinel}));
}

// Draws a whole pane with themes 5, 17 and 18 and compares every pixel, so a difference anywhere
// in the 200 x 120 bitmap is found.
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
    // The pixels are stored row by row, so the point x, y is found at y * 200 + x.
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
  // Row 100, column 1: well below the caption and just inside the left edge.
  EXPECT_EQ(visio[100 * 200 + 1], theme->GetColor(30));          // the face
  // The caption's grip lines (inactive: colour 38) right of the title.
  const int middle = (2 + theme->GetCaptionHeight() + 3 - 2) / 2;
  // With a caption height of 17 the middle is (2 + 17 + 3 - 2) / 2 = 10, so a grip line is
  // expected in row 7 and the plain face in row 8. Column 120 is clear of the short title.
  EXPECT_EQ(visio[(middle - 3) * 200 + 120], theme->GetColor(38));
  EXPECT_EQ(visio[(middle - 2) * 200 + 120], theme->GetColor(30));
  EXPECT_EQ(draw(17), visio);
  EXPECT_EQ(draw(18), visio);
  // A look that must differ, so that equal but empty drawings could not pass the two comparisons
  // above.
  EXPECT_NE(draw(1), visio);
}

// The Office looks' own settings: gripper, framed captions, spacing,
// splitter style and size, and the tab colour.
TEST_F(DockingThemes, OfficeSettingsByNumber) {
  // Theme numbers are not in the order of the looks: 2 and 7 use the Office 2003 tab colours, 10
  // and 12 those of 2007, and 11 the Access ones.
  struct Row {
    int theme;
    BOOL gripper, framed;
    int spacing;
    DWORD splitterStyle;
    int splitterSize;
    int tabColor;
  } rows[] = {
      {2, TRUE, TRUE, 7, 0, 4, ktTabColorOffice2003},
      {7, FALSE, FALSE, 3, 0, 4, ktTabColorOffice2003},
      {10, FALSE, FALSE, 5, 8, 7, ktTabColorOffice2007},
      {12, FALSE, FALSE, 3, 8, 7, ktTabColorOffice2007},
      {11, FALSE, FALSE, 2, 0, 0, ktTabColorOffice2007Access},
  };
  for (const Row& r : rows) {
    manager->SetTheme(r.theme);
    // The cast holds for the Office looks in this table, the Word look included, since the test
    // reads them through the Office 2003 class. It must not be used for a theme outside that
    // family.
    auto* theme = static_cast<CKTDockingPaneOffice2003Theme*>(manager->GetPaintManager());
    EXPECT_EQ(theme->m_bGripper, r.gripper) << r.theme;
    EXPECT_EQ(theme->m_bFramedCaptions, r.framed) << r.theme;
    EXPECT_EQ(theme->m_nCaptionSpacing, r.spacing) << r.theme;
    EXPECT_EQ(theme->GetSplitterStyle(), r.splitterStyle) << r.theme;
    EXPECT_EQ(theme->GetSplitterSize(), r.splitterSize) << r.theme;
    EXPECT_EQ(theme->GetPanelPaintManager()->GetColor(), r.tabColor) << r.theme;
    EXPECT_TRUE(theme->GetPanelPaintManager()->m_bHotTracking) << r.theme;
  }
  manager->SetTheme(11);
  // A splitter size of 0 goes together with an overlap of 2. With the Office 2010 style the pair
  // becomes 4 and 0.
  EXPECT_EQ(manager->GetPaintManager()->m_nSplitterOverlap, 2);
  // The gripper takes the start of a caption; the Outlook look has none.
  manager->SetTheme(2);
  // The gripper takes the first 10 pixels over the full caption height. No pane is passed, so the
  // rectangle starts at 0, 0.
  EXPECT_EQ(manager->GetPaintManager()->GetCaptionGripperRect(nullptr),
            CRect(0, 0, 10, manager->GetPaintManager()->GetCaptionHeight()));
  manager->SetTheme(7);
  EXPECT_TRUE(manager->GetPaintManager()->GetCaptionGripperRect(nullptr).IsRectNull());
}

// The Office 2003 colours per luna scheme, forced through the colour
// manager; schemes 4 and 5 count as blue, none keeps the system's.
TEST_F(DockingThemes, Office2003LunaTables) {
  // Colours are written as COLORREF, blue first: 0xFEECDD is red DD, green EC and blue FE, a pale
  // blue. Reading them as RRGGBB would swap red and blue.
  struct Row {
    int scheme;
    COLORREF inactiveStart, inactiveEnd, splitter, gripper, paneFace, frame, checked;
  } rows[] = {
      {CKTColorManager::ThemeLunaBlue, 0xFEECDD, 0xE2A981, 0xFCE7D8, 0x764127, 0xF5BE9E, 0x962D00, 0x800000},
      {CKTColorManager::ThemeLunaOlive, 0xDEF7F4, 0x91C6B7, 0xBFE7E2, 0x335E51, 0xA7D9D9, 0x5E8D75, 0x385D3F},
      {CKTColorManager::ThemeLunaSilver, 0xFFF9F9, 0xB79B9C, 0xEADFDF, 0x755454, 0xE5D7D7, 0x947C7C, 0x6F4B4B},
      {CKTColorManager::ThemeRoyale, 0xFEECDD, 0xE2A981, 0xFCE7D8, 0x764127, 0xF5BE9E, 0x962D00, 0x800000},
      {CKTColorManager::ThemeAero, 0xFEECDD, 0xE2A981, 0xFCE7D8, 0x764127, 0xF5BE9E, 0x962D00, 0x800000},
  };
  for (const Row& r : rows) {
    // The scheme has to be set before the theme, so that the theme takes its colours from it.
    GetColorManager()->SetSystemTheme(r.scheme);
    manager->SetTheme(2);
    auto* theme = static_cast<CKTDockingPaneOffice2003Theme*>(manager->GetPaintManager());
    EXPECT_TRUE(theme->IsLunaColors()) << r.scheme;
    EXPECT_EQ(theme->GetInactiveCaptionColor(), r.inactiveStart) << r.scheme;
    EXPECT_EQ(theme->GetInactiveCaptionEndColor(), r.inactiveEnd) << r.scheme;
    EXPECT_EQ(theme->m_clrSplitter, r.splitter) << r.scheme;
    EXPECT_EQ(theme->GetColor(38), r.gripper) << r.scheme;
    // The border has no column of its own, because it is the gripper's colour in each scheme.
    EXPECT_EQ(theme->m_clrBorder, r.gripper) << r.scheme;
    EXPECT_EQ(theme->GetColor(30), r.paneFace) << r.scheme;
    EXPECT_EQ(theme->GetColor(43), r.frame) << r.scheme;
    // Three entries share one colour, so a single column serves them all.
    for (int entry : {32, 37, 50}) EXPECT_EQ(theme->GetColor(entry), r.checked) << r.scheme << " " << entry;
    // The active caption is the same orange in each scheme, red FF, green D5 and blue 8C at its
    // start, so it stays out of the table.
    EXPECT_EQ(theme->GetActiveCaptionColor(), 0x8CD5FFu) << r.scheme;
    EXPECT_EQ(theme->GetActiveCaptionEndColor(), 0x4CA6FFu) << r.scheme;
  }
  // Without a scheme: face blends and the active face colour.
  GetColorManager()->SetSystemTheme(CKTColorManager::ThemeNone);
  // The theme is set again to pick up the missing scheme; the colours read before this belong to
  // the last row of the table.
  manager->SetTheme(2);
  auto* theme = static_cast<CKTDockingPaneOffice2003Theme*>(manager->GetPaintManager());
  EXPECT_FALSE(theme->IsLunaColors());
  // Without a scheme the inactive caption ends in the plain button face, and the active one starts
  // in entry 36 instead of the fixed orange.
  EXPECT_EQ(theme->GetInactiveCaptionEndColor(), theme->GetColor(COLOR_BTNFACE));
  EXPECT_EQ(theme->GetActiveCaptionColor(), theme->GetColor(36));
  // The paint manager's own fixed scheme wins over the colour manager's.
  theme->SetSystemTheme(CKTColorManager::ThemeLunaOlive);
  // This is the olive row's gripper colour, although the colour manager is still set to no scheme.
  // The change shows without another SetTheme.
  EXPECT_EQ(theme->GetColor(38), 0x335E51u);
}

// On a 256-colour screen the Office 2003 active caption takes the
// highlight colours.
TEST_F(DockingThemes, Office2003OnLowColourUsesHighlight) {
  GetColorManager()->SetSystemTheme(CKTColorManager::ThemeNone);
  // The depth is lowered before the theme is set, because the theme chooses its caption colours
  // from it.
  platform::SetScreenColorDepth(8);
  manager->SetTheme(2);
  auto* theme = static_cast<CKTDockingPaneOffice2003Theme*>(manager->GetPaintManager());
  // Start and end are the same highlight colour, so the caption has no visible gradient on such a
  // screen.
  EXPECT_EQ(theme->GetActiveCaptionColor(), ::GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(theme->GetActiveCaptionEndColor(), ::GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(theme->GetActiveCaptionTextColor(), ::GetSysColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_EQ(theme->GetInactiveCaptionColor(), ::GetSysColor(COLOR_BTNFACE));
  // 0 takes the forced depth away again. The theme is set once more, and then entry 36 and the
  // active caption are no longer the highlight colour.
  platform::SetScreenColorDepth(0);
  manager->SetTheme(2);
  EXPECT_NE(manager->GetPaintManager()->GetColor(36), ::GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(static_cast<CKTDockingPaneOffice2003Theme*>(manager->GetPaintManager())->GetActiveCaptionColor(),
            manager->GetPaintManager()->GetColor(36));
}

// Office 2003 to Office 2007 without resource images: the fixed blue
// values, whatever scheme the colour manager has.
TEST_F(DockingThemes, Office2007WithoutResourceImagesIsFixedBlue) {
  // SetUp has taken any image package away; with one loaded, the fixed values below would not be
  // used.
  ASSERT_FALSE(GetResourceImages()->IsValid());
  // Silver is chosen because it differs from blue in the Office 2003 table, so a value taken from
  // the colour manager would be noticed.
  GetColorManager()->SetSystemTheme(CKTColorManager::ThemeLunaSilver);
  // Theme 2 is set first, in silver, so that any of its colours left behind in theme 10 would
  // show.
  manager->SetTheme(2);
  manager->SetTheme(10);
  auto* theme = static_cast<CKTDockingPaneOffice2003Theme*>(manager->GetPaintManager());
  EXPECT_TRUE(theme->IsLunaColors());
  EXPECT_EQ(theme->GetInactiveCaptionColor(), 0xFFEFE3u);
  EXPECT_EQ(theme->GetInactiveCaptionEndColor(), 0xFFD2AFu);
  EXPECT_EQ(theme->GetActiveCaptionColor(), 0xA2E7FFu);
  EXPECT_EQ(theme->GetActiveCaptionEndColor(), 0x4CA6FFu);
  // Active and inactive captions use the same text colour here; only the gradients behind them
  // differ.
  EXPECT_EQ(theme->GetActiveCaptionTextColor(), 0x723708u);
  EXPECT_EQ(theme->GetInactiveCaptionTextColor(), 0x723708u);
  EXPECT_EQ(theme->GetColor(54), 0xCF9365u);
  EXPECT_EQ(theme->GetColor(51), 0xFFDBBFu);
  EXPECT_EQ(theme->GetColor(20), 0xFFFFFFu);
  EXPECT_EQ(theme->GetColor(38), 0x764127u);  // the blue column, not silver
  EXPECT_EQ(theme->GetColor(30), 0xF5BE9Eu);
  // The splitter and border repeat the luna blue row of the Office 2003 table, and the splitter's
  // gradient has values of its own.
  EXPECT_EQ(theme->m_clrSplitter, 0xFCE7D8u);
  EXPECT_EQ(theme->m_clrBorder, 0x764127u);
  EXPECT_EQ(theme->m_clrSplitterGradientStart, 0xFEDABEu);
  EXPECT_EQ(theme->m_clrSplitterGradientEnd, 0xCB8F64u);
}

// An Office 2003 caption: framed in the splitter colour with its corners
// left, the gripper's dots at the start.
TEST_F(DockingThemes, Office2003CaptionIsFramedWithGripper) {
  // Fixing the scheme keeps the test independent of the colours the system happens to have.
  GetColorManager()->SetSystemTheme(CKTColorManager::ThemeLunaBlue);
  CKTDockingPane* pane = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
  CKTDockingPaneTabbedContainer* group = pane->GetTabbedContainer();
  manager->SetTheme(2);
  CKTDockingPanePaintManager* theme = manager->GetPaintManager();
  CClientDC screen(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, 200, 40);
  CBitmap* old = dc.SelectObject(&bmp);
  dc.FillSolidRect(0, 0, 200, 40, kSentinel);
  // The rectangle is 40 high, more than the caption needs, so that the test can see where the
  // painting stops.
  theme->DrawCaption(&dc, group, CRect(0, 0, 200, 40));
  // The band is the caption height and 3 more. Its rows run from 0, so the row numbered band is
  // the first one below it.
  const int band = theme->GetCaptionHeight() + 3;
  EXPECT_EQ(dc.GetPixel(0, 5) & 0xFFFFFF, theme->m_clrSplitter);          // the frame column
  EXPECT_EQ(dc.GetPixel(1, 0) & 0xFFFFFF, theme->m_clrSplitter);          // a corner left out
  EXPECT_EQ(dc.GetPixel(2, 3) & 0xFFFFFF, theme->GetColor(38));          // a gripper dot's dark half
  // The light half lies one pixel right of and below the dark one, which makes the dot look
  // raised.
  EXPECT_EQ(dc.GetPixel(3, 4) & 0xFFFFFF, theme->GetColor(COLOR_WINDOW));  // and its light half
  EXPECT_EQ(dc.GetPixel(100, band) & 0xFFFFFF, kSentinel);                // nothing below the band
  dc.SelectObject(old);
}

// The Visual Studio 2005 to 2010 looks: margins, splitter style, caption
// button size, and the tab colour sets they install.
TEST_F(DockingThemes, StudioSettingsAndColourSets) {
  using Beta1 = CKTDockingPaneVisualStudio2005Beta1Theme;
  // The last two columns name the kind of tab colour set the theme installs for its panels and for
  // its auto-hide strips.
  struct Row {
    int theme;
    int buttonSize, spacing;
    BOOL selectInStrips;
    const char* panelSet;
    const char* autoHideSet;
  } rows[] = {
      {6, 14, 5, TRUE, "2005", "2005"},
      {14, 14, 5, TRUE, "2005", "2005"},
      {9, 14, 5, TRUE, "2003", "2003"},
      {15, 14, 5, TRUE, "2003", "2003"},
      {16, 15, 6, FALSE, "2010", "2010"},
  };
  // Tells the colour sets apart by their real type, since the paint managers give them back as the
  // base class. The first cast that succeeds decides, so the order matters if one set is ever
  // derived from another.
  auto kind = [](CKTTabPaintManager::CColorSet* set) -> std::string {
    if (dynamic_cast<Beta1::CColorSetVisualStudio2003*>(set)) return "2003";
    if (dynamic_cast<Beta1::CColorSetVisualStudio2005*>(set)) return "2005";
    if (dynamic_cast<CKTTabPaintManager::CColorSetVisualStudio2010*>(set)) return "2010";
    return "other";
  };
  for (const Row& r : rows) {
    manager->SetTheme(r.theme);
    // Themes 6, 14, 9, 15 and 16 are read through the Beta 1 class, which works only as long as
    // they are derived from it.
    auto* theme = static_cast<Beta1*>(manager->GetPaintManager());
    EXPECT_EQ(theme->m_nCaptionButtonSize, r.buttonSize) << r.theme;
    EXPECT_EQ(theme->m_nCaptionSpacing, r.spacing) << r.theme;
    EXPECT_TRUE(theme->m_bGradientCaptions) << r.theme;
    EXPECT_EQ(theme->m_rcCaptionMargin, CRect(0, 0, 0, 0)) << r.theme;
    EXPECT_EQ(theme->GetSplitterStyle(), 4u) << r.theme;
    EXPECT_EQ(theme->m_bSelectInAutoHideStrips, r.selectInStrips) << r.theme;
    // The sets are compared by kind; the panel and the strip may each hold an object of their own.
    EXPECT_EQ(kind(theme->GetPanelPaintManager()->GetColorSet()), r.panelSet) << r.theme;
    EXPECT_EQ(kind(theme->GetAutoHidePanelPaintManager()->GetColorSet()), r.autoHideSet) << r.theme;
  }
  // The 2005 sets: the auto-hide one frames in the window text.
  manager->SetTheme(14);
  // The unchecked cast relies on theme 14 installing the 2005 kind of set, which the table above
  // has just confirmed.
  auto* panel = static_cast<Beta1::CColorSetVisualStudio2005*>(
      manager->GetPaintManager()->GetPanelPaintManager()->GetColorSet());
  auto* strip = static_cast<Beta1::CColorSetVisualStudio2005*>(
      manager->GetPaintManager()->GetAutoHidePanelPaintManager()->GetColorSet());
  EXPECT_TRUE(panel->m_bAutoHide);
  EXPECT_FALSE(strip->m_bAutoHide);
  // The border colour goes with the flag: window text where m_bAutoHide is set, dark shadow where
  // it is not.
  EXPECT_EQ(static_cast<COLORREF>(panel->m_clrTabBorder), ::GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(static_cast<COLORREF>(strip->m_clrTabBorder), ::GetSysColor(COLOR_3DDKSHADOW));
}

// The tab headers and caption colours of the 2005 looks follow the colour
// manager's luna scheme.
TEST_F(DockingThemes, Studio2005ColoursByScheme) {
  using Beta1 = CKTDockingPaneVisualStudio2005Beta1Theme;
  // Two themes are checked for each scheme: the header and beta2 columns belong to theme 14, the
  // last column to theme 9.
  struct Row {
    int scheme;
    COLORREF headerStart, headerEnd;
    COLORREF beta2Inactive, beta2ActiveStart, beta2ActiveEnd;
    COLORREF studio2003Frame;
  } rows[] = {
      {CKTColorManager::ThemeLunaBlue, 0xD7E5E5, 0xE7F1F4, 0xBAC7CC, 0xED803B, 0xC56A31, 0x646F71},
      {CKTColorManager::ThemeLunaOlive, 0xD7E5E5, 0xE7F1F4, 0xBAC7CC, 0x92C3B6, 0x75A091, 0x646F71},
      {CKTColorManager::ThemeLunaSilver, 0xE5D7D7, 0xF7F3F3, 0xF5F0F0, 0xDDD4D3, 0xBFA5A6, 0x646F71},
  };
  for (const Row& r : rows) {
    // The scheme comes first, then the theme, so that the new theme and its colour sets are made
    // from it.
    GetColorManager()->SetSystemTheme(r.scheme);
    manager->SetTheme(14);
    auto* theme = static_cast<Beta1*>(manager->GetPaintManager());
    auto* set = static_cast<Beta1::CColorSetVisualStudio2005*>(theme->GetPanelPaintManager()->GetColorSet());
    EXPECT_TRUE(set->m_bLunaTheme) << r.scheme;
    EXPECT_EQ(static_cast<COLORREF>(set->m_clrHeaderFace.clrStart), r.headerStart) << r.scheme;
    EXPECT_EQ(static_cast<COLORREF>(set->m_clrHeaderFace.clrEnd), r.headerEnd) << r.scheme;
    // The second header face has to end in the same colour as the first.
    EXPECT_EQ(static_cast<COLORREF>(set->m_clrHeaderFace2.clrEnd), r.headerEnd) << r.scheme;
    // The splitter's gradient starts where the tab header's does, so the two follow a scheme
    // together.
    EXPECT_EQ(theme->m_clrSplitterGradientStart, r.headerStart) << r.scheme;
    EXPECT_EQ(theme->GetInactiveCaptionColor(), r.beta2Inactive) << r.scheme;
    EXPECT_EQ(theme->GetActiveCaptionColor(), r.beta2ActiveStart) << r.scheme;
    EXPECT_EQ(theme->GetActiveCaptionEndColor(), r.beta2ActiveEnd) << r.scheme;
    EXPECT_EQ(theme->GetInactiveCaptionTextColor(), 0u) << r.scheme;
    // Theme 9 has another kind of colour set. The theme and set pointers taken for theme 14 are
    // not used after this line.
    manager->SetTheme(9);
    auto* flat = static_cast<Beta1::CColorSetVisualStudio2003*>(
        manager->GetPaintManager()->GetAutoHidePanelPaintManager()->GetColorSet());
    // This set does not count itself as a luna one even while a luna scheme is active, and its
    // frame colour is the same in all three rows.
    EXPECT_FALSE(flat->m_bLunaTheme) << r.scheme;
    EXPECT_EQ(static_cast<COLORREF>(flat->m_clrFrameBorder), r.studio2003Frame) << r.scheme;
    EXPECT_EQ(static_cast<COLORREF>(flat->m_clrTabBorder), r.studio2003Frame) << r.scheme;
    // -1 is 0xFFFFFFFF, a value no RGB colour can have, so it cannot be mistaken for a real item
    // colour.
    EXPECT_EQ(flat->GetItemColor(nullptr), static_cast<COLORREF>(-1)) << r.scheme;
  }
  // No scheme: the system's caption colours and a face gradient.
  GetColorManager()->SetSystemTheme(CKTColorManager::ThemeNone);
  // The theme is set again after the scheme was removed, as the colour sets of the loop were made
  // with one.
  manager->SetTheme(14);
  auto* theme = static_cast<Beta1*>(manager->GetPaintManager());
  EXPECT_EQ(theme->GetActiveCaptionColor(), ::GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(theme->GetInactiveCaptionColor(), ::GetSysColor(COLOR_INACTIVECAPTION));
  // The system's pale inactive caption text does not read on its grey: a
  // text colour that does.
  EXPECT_GE(platform::ContrastRatio(theme->GetInactiveCaptionTextColor(), ::GetSysColor(COLOR_INACTIVECAPTION)),
            platform::kReadableContrast);
  // The same theme number as in the loop, where this flag was set: it depends on the scheme, not
  // on the theme.
  EXPECT_FALSE(static_cast<Beta1::CColorSetVisualStudio2005*>(theme->GetPanelPaintManager()->GetColorSet())->m_bLunaTheme);
}

// The Visual Studio 2010 pin, upright and lying, drawn into a bitmap and
// compared with its recipe; other glyphs are the paint manager's.
TEST_F(DockingThemes, Studio2010PinGlyphs) {
  manager->SetTheme(16);
  // The button belongs to no caption; drawing its glyph needs only its id and its state.
  CKTDockingPaneCaptionButton pin(KTCaptionButtonPin, nullptr);
  // Draws the glyph in black on white around the point 10, 10 and turns the bitmap into rows of
  // text, so that a failure prints both pictures.
  auto draw = [&](CKTDockingPaneCaptionButton& button, int nTheme) {
    manager->SetTheme(nTheme);
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 20, 20);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
    manager->GetPaintManager()->DrawCaptionButtonGlyph(&dc, &button, CPoint(10, 10), RGB(0, 0, 0));
    std::vector<std::string> rows;
    for (int y = 0; y < 20; ++y) {
      std::string row;
      // Only pure black counts as part of the glyph; any other colour becomes a dot.
      for (int x = 0; x < 20; ++x) row += (dc.GetPixel(x, y) & 0xFFFFFF) == 0 ? '#' : '.';
      rows.push_back(row);
    }
    dc.SelectObject(old);
    return rows;
  };
  // The recipe: head x-2..x+2 from y-5 to y+1 with a line at x+1, base
  // line at y+1 from x-3, needle at x down to y+5.
  const std::vector<std::string> upright = {
      "....................", "....................", "....................", "....................",
      "....................", "........#####.......", "........#..##.......", "........#..##.......",
      "........#..##.......", "........#..##.......", "........#..##.......", ".......#######......",
      "..........#.........", "..........#.........", "..........#.........", "..........#.........",
      "....................", "....................", "....................", "...................."};
  // Around 10, 10 the head covers columns 8 to 12 from row 5, the base line columns 7 to 13 in row
  // 11, and the needle column 10 down to row 15.
  EXPECT_EQ(draw(pin, 16), upright);
  // The state is what turns the pin on its side; the button object stays the same. It keeps this
  // state for the comparison with theme 0 below.
  pin.m_dwState = 0x04;
  const std::vector<std::string> lying = {
      "....................", "....................", "....................", "....................",
      "....................", "....................", ".........#..........", ".........#######....",
      ".........#.....#....", ".....#####.....#....", ".........#######....", ".........#######....",
      ".........#..........", "....................", "....................", "....................",
      "....................", "....................", "....................", "...................."};
  EXPECT_EQ(draw(pin, 16), lying);
  // The base's pin is shorter.
  EXPECT_NE(draw(pin, 0), lying);
  CKTDockingPaneCaptionButton close(KTCaptionButtonClose, nullptr);
  // Theme 16 draws only the pin itself, so the close glyph has to match the one of theme 0 pixel
  // for pixel.
  EXPECT_EQ(draw(close, 16), draw(close, 0));
}

// Without "REBAR" the explorer and studio 2008 looks keep the tabs of
// their bases; the native look draws like Visual Studio 2003.
TEST_F(DockingThemes, VisualStylesMissingFallBack) {
  // The theme object is asked whether it found the visual style. If it did not, its tabs must look
  // as its base class left them.
  manager->SetTheme(8);
  auto* explorer = static_cast<CKTDockingPaneWinExplorerTheme*>(manager->GetPaintManager());
  EXPECT_FALSE(explorer->HasRebarTheme());
  EXPECT_EQ(explorer->GetPanelPaintManager()->GetAppearance(), ktTabAppearanceVisualStudio);
  EXPECT_EQ(explorer->GetAutoHidePanelPaintManager()->GetAppearance(), ktTabAppearanceFlat);
  // Hot tracking is left off as well when the style is missing.
  EXPECT_FALSE(explorer->GetPanelPaintManager()->m_bHotTracking);
  manager->SetTheme(15);
  auto* studio = static_cast<CKTDockingPaneVisualStudio2008Theme*>(manager->GetPaintManager());
  EXPECT_FALSE(studio->HasRebarTheme());
  // The native tab colour would need the missing style, so the theme must not have chosen it.
  EXPECT_NE(studio->GetPanelPaintManager()->GetColor(), ktTabColorWinNative);

  // The native look's constructor asks for the styles' settings.
  auto* native = new CKTDockingPaneWinNativeTheme;
  // Made directly, the native look has button style 3. Chosen through the manager as theme 3 on a
  // system without styles it has style 1, because the manager then uses other settings.
  EXPECT_EQ(native->m_nCaptionButtonStyle, 3);
  EXPECT_EQ(native->m_nCaptionSpacing, 7);
  EXPECT_EQ(native->GetPanelPaintManager()->GetColor(), ktTabColorWinNative);
  // This object was never given to the manager, so the test releases it itself.
  native->InternalRelease();

  CKTDockingPane* pane = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
  pane->SetTitle("A");
  // With a second pane attached the group has two tabs, and the comparison covers the tabs as well
  // as the caption.
  CKTDockingPane* second = manager->CreatePane(2, CRect(0, 0, 100, 80), KTDockLeft);
  manager->AttachPane(second, pane);
  CKTDockingPaneTabbedContainer* group = pane->GetTabbedContainer();
  // Draws the pane and then a separate caption over its rows 100 to 117. The caption takes the
  // active state as a parameter, so both states can be compared without activating the group.
  auto draw = [&](int nTheme, BOOL bActive) {
    manager->SetTheme(nTheme);
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 200, 120);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 200, 120, kSentinel);
    CKTDockingPanePaintManager* theme = manager->GetPaintManager();
    theme->DrawPane(&dc, group, CRect(0, 0, 200, 120));
    auto* caption = static_cast<CKTDockingPaneDefaultTheme*>(theme);
    caption->DrawCaptionPart(&dc, group, CRect(0, 100, 200, 118), "A", bActive, FALSE);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x) pixels.push_back(dc.GetPixel(x, y) & 0xFFFFFF);
    dc.SelectObject(old);
    return pixels;
  };
  for (BOOL bActive : {FALSE, TRUE}) {
    std::vector<COLORREF> studio2003 = draw(1, bActive);
    EXPECT_EQ(draw(3, bActive), studio2003) << bActive;
    // Theme 0 must come out differently; otherwise two drawings that both failed could pass as
    // equal.
    EXPECT_NE(draw(0, bActive), studio2003) << bActive;
  }
}

// Office 2007 and the Word look with a resource-image INI: each value from
// its key; the Word look's Office 2010 style changes its splitters.
TEST_F(DockingThemes, Office2007ReadsTheResourceImages) {
  CKTResourceImages* images = GetResourceImages();
  // The INI is looked up by name in the test program's own module.
  images->SetHandle(::AfxGetInstanceHandle(), "DOCKING2007.INI", FALSE);
  ASSERT_TRUE(images->IsValid());
  // The theme is set after the images are in place, because it reads its colours from them when it
  // is set.
  manager->SetTheme(10);
  auto* theme = static_cast<CKTDockingPaneOffice2003Theme*>(manager->GetPaintManager());
  // The values are read into the table while theme 10 is set; the theme pointer must not be used
  // once theme 11 takes its place.
  struct Row {
    const char* what;
    COLORREF value, expected;
  } rows[] = {
      {"colour 54", theme->GetColor(54), RGB(1, 2, 3)},
      {"colour 51", theme->GetColor(51), RGB(4, 5, 6)},
      {"colour 20", theme->GetColor(20), RGB(7, 8, 9)},
      {"colour 38", theme->GetColor(38), RGB(22, 23, 24)},
      {"colour 43", theme->GetColor(43), RGB(25, 26, 27)},
      {"splitter", theme->m_clrSplitter, RGB(28, 29, 30)},
      {"border", theme->m_clrBorder, RGB(1, 2, 3)},
      {"splitter gradient start", theme->m_clrSplitterGradientStart, RGB(31, 32, 33)},
      {"splitter gradient end", theme->m_clrSplitterGradientEnd, RGB(34, 35, 36)},
      {"inactive caption start", theme->GetInactiveCaptionColor(), RGB(37, 38, 39)},
      {"inactive caption end", theme->GetInactiveCaptionEndColor(), RGB(40, 41, 42)},
      {"inactive caption text", theme->GetInactiveCaptionTextColor(), RGB(43, 44, 45)},
      {"active caption start", theme->GetActiveCaptionColor(), RGB(46, 47, 48)},
      {"active caption end", theme->GetActiveCaptionEndColor(), RGB(49, 50, 51)},
      {"active caption text", theme->GetActiveCaptionTextColor(), RGB(52, 53, 54)},
  };
  // The expected colours differ from row to row, with colour 54 and the border alone sharing one,
  // so a value read from a wrong key is noticed.
  for (const Row& r : rows) EXPECT_EQ(r.value, r.expected) << r.what;
  EXPECT_TRUE(theme->IsLunaColors());

  manager->SetTheme(11);
  auto* word = static_cast<CKTDockingPaneOffice2007WordTheme*>(manager->GetPaintManager());
  EXPECT_TRUE(word->m_bOffice2010Style);
  // The Word look does not report luna colours, even with the same images from which theme 10
  // does.
  EXPECT_FALSE(word->IsLunaColors());
  // The 2010 style gives the splitter 4 pixels of its own and no overlap. Without the images it
  // goes back to 0 and 2, as checked at the end.
  EXPECT_EQ(word->GetSplitterSize(), 4);
  EXPECT_EQ(word->m_nSplitterOverlap, 0);
  EXPECT_EQ(word->GetColor(38), RGB(64, 65, 66));
  EXPECT_EQ(word->GetColor(43), RGB(64, 65, 66));  // the border's, in the 2010 style
  EXPECT_EQ(word->GetColor(51), RGB(61, 62, 63));
  EXPECT_EQ(word->GetColor(31), RGB(13, 14, 15));
  EXPECT_EQ(word->GetColor(47), 0u);
  EXPECT_EQ(word->m_clrSplitter, RGB(55, 56, 57));
  EXPECT_EQ(word->m_clrBorder, RGB(79, 80, 81));
  EXPECT_EQ(word->GetActiveCaptionColor(), RGB(73, 74, 75));

  // Taking the images away does not change a theme already set. Setting theme 11 again does, and
  // it may replace the object, so the pointer is fetched anew.
  images->SetHandle(static_cast<HMODULE>(nullptr), nullptr, FALSE);
  ASSERT_FALSE(images->IsValid());
  manager->SetTheme(11);
  word = static_cast<CKTDockingPaneOffice2007WordTheme*>(manager->GetPaintManager());
  EXPECT_FALSE(word->m_bOffice2010Style);
  EXPECT_EQ(word->GetSplitterSize(), 0);
  EXPECT_EQ(word->m_nSplitterOverlap, 2);
}

// Theme 6's gradient captions, active and inactive: the title's pixels and
// the caption buttons' glyphs read on the gradient beneath them (a
// contrast of at least 4.5 against the face in the same column).
TEST_F(DockingThemes, Studio2005Beta1CaptionsReadOnTheirGradient) {
  CKTDockingPane* pane = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
  // Six wide letters give many pixels in the full text colour, more than thin ones would.
  pane->SetTitle("WWWWWW");
  CKTDockingPaneTabbedContainer* group = pane->GetTabbedContainer();
  manager->SetTheme(6);
  auto* theme = static_cast<CKTDockingPaneDefaultTheme*>(manager->GetPaintManager());
  constexpr int kWidth = 200, kHeight = 20;
  for (BOOL bActive : {TRUE, FALSE}) {
    SCOPED_TRACE(bActive ? "active" : "inactive");
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, kWidth, kHeight);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, kWidth, kHeight, kSentinel);
    theme->DrawCaptionPart(&dc, group, CRect(0, 0, kWidth, kHeight), "WWWWWW", bActive, FALSE);
    // The title is recognised by this exact colour, so softened pixels at the edges of the letters
    // are not counted.
    const COLORREF text = bActive ? theme->GetActiveCaptionTextColor() : theme->GetInactiveCaptionTextColor();
    int nText = 0, nGlyph = 0;
    // 21 is the highest contrast there is, black on white, so the first text pixel found can only
    // lower it.
    double dLeast = 21;
    for (int y = 2; y < kHeight - 2; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Row 0 has no text or glyph, so its pixel gives the face of that column. This allows for
        // a gradient that changes from left to right.
        const COLORREF clr = dc.GetPixel(x, y) & 0xFFFFFF, face = dc.GetPixel(x, 0) & 0xFFFFFF;
        // The title is looked for in the left half only, which keeps it apart from the buttons at
        // the right end.
        if (x < kWidth / 2 && clr == text) {
          ++nText;
          dLeast = std::min(dLeast, platform::ContrastRatio(clr, face));
        }
        // The buttons lie in the last 40 columns. Their glyphs need not have the title's colour,
        // so they are counted by contrast instead.
        if (x >= kWidth - 40 && platform::ContrastRatio(clr, face) >= platform::kReadableContrast) ++nGlyph;
      }
    dc.SelectObject(old);
    // Without any text pixel the least contrast would still be 21 and pass, so the number of
    // pixels is checked first.
    EXPECT_GE(nText, 10) << "the title is drawn";
    EXPECT_GE(dLeast, platform::kReadableContrast) << "the title on its face";
    EXPECT_GE(nGlyph, 8) << "the glyphs' pixels that read";
  }
}

// An inactive caption drawn by each theme: a pixel above the grip bars in
// the caption band lies within the theme's inactive caption gradient (the
// Visio looks paint their captions on the pane face, the outlined Visual
// Studio 2003 ones show the face inside).
TEST_F(DockingThemes, CaptionColourPerTheme) {
  // Under a fixed scheme the Office and Studio looks do not depend on the system's caption
  // colours.
  GetColorManager()->SetSystemTheme(CKTColorManager::ThemeLunaBlue);
  CKTDockingPane* pane = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
  CKTDockingPaneTabbedContainer* group = pane->GetTabbedContainer();
  // DrawPane is not told whether the caption is active, so the group must really be inactive for
  // the inactive colours to apply.
  ASSERT_FALSE(group->IsActive());
  // Runs through all numbers from 0 to 18, so a theme added at the end needs the limit raised.
  for (int nTheme = 0; nTheme <= 18; ++nTheme) {
    manager->SetTheme(nTheme);
    auto* theme = static_cast<CKTDockingPaneDefaultTheme*>(manager->GetPaintManager());
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 200, 80);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 200, 80, kSentinel);
    theme->DrawPane(&dc, group, CRect(0, 0, 200, 80));
    const CRect rcCaption = theme->GetCaptionRect(group, CRect(0, 0, 200, 80));
    // Half way along the caption and 5 rows above its middle. In a 20 pixel caption this is row 5,
    // while the upper grip bar begins at row 7.
    const COLORREF pixel = dc.GetPixel(100, (rcCaption.top + rcCaption.bottom) / 2 - 5) & 0xFFFFFF;
    dc.SelectObject(old);
    COLORREF start = theme->GetInactiveCaptionColor(), end = theme->GetInactiveCaptionEndColor();
    // For these themes start and end become one colour, so the range below shrinks to a single
    // value and the pixel must match it exactly.
    if (nTheme == 5 || nTheme == 17 || nTheme == 18) start = end = theme->GetColor(30);
    if (nTheme == 1 || nTheme == 3) start = end = theme->GetColor(COLOR_BTNFACE);
    // Each colour channel is checked by itself and in either direction, since a gradient may get
    // lighter in one channel and darker in another.
    auto within = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
    EXPECT_TRUE(within(GetRValue(pixel), GetRValue(start), GetRValue(end)) &&
                within(GetGValue(pixel), GetGValue(start), GetGValue(end)) &&
                within(GetBValue(pixel), GetBValue(start), GetBValue(end)))
        << "theme " << nTheme << std::hex << ": " << pixel << " not within " << start << ".." << end;
  }
}

}  // namespace

namespace {

// The captions of the themes that paint them in the caption colours, in
// the system's colours, active and inactive, lying and upright: the title
// reads on its caption (some pixel of it has a contrast of at least 4.5
// against the caption drawn without a title).
TEST_F(DockingThemes, CaptionTitlesReadOnTheirCaptions) {
  // With no scheme the captions take the system's colours, which the themes did not choose to
  // match their text.
  GetColorManager()->SetSystemTheme(CKTColorManager::ThemeNone);
  CKTDockingPane* pane = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
  CKTDockingPaneTabbedContainer* group = pane->GetTabbedContainer();
  for (int nTheme : {0, 6, 9, 14, 15, 16}) {
    manager->SetTheme(nTheme);
    auto* theme = static_cast<CKTDockingPaneDefaultTheme*>(manager->GetPaintManager());
    for (BOOL bVertical : {FALSE, TRUE})
      for (BOOL bActive : {TRUE, FALSE}) {
        SCOPED_TRACE(testing::Message() << "theme " << nTheme << (bVertical ? ", upright" : ", lying")
                                        << (bActive ? ", active" : ", inactive"));
        // An upright caption swaps width and height, and the title is then drawn along the long
        // side.
        const int cx = bVertical ? 20 : 200, cy = bVertical ? 200 : 20;
        // Draws the same caption with the title given, so that two drawings differ in nothing but
        // the title.
        auto draw = [&](const char* lpszTitle) {
          CClientDC screen(nullptr);
          CDC dc;
          dc.CreateCompatibleDC(&screen);
          CBitmap bmp;
          bmp.CreateCompatibleBitmap(&screen, cx, cy);
          CBitmap* old = dc.SelectObject(&bmp);
          dc.FillSolidRect(0, 0, cx, cy, kSentinel);
          theme->DrawCaptionPart(&dc, group, CRect(0, 0, cx, cy), lpszTitle, bActive, bVertical);
          std::vector<COLORREF> pixels;
          for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) pixels.push_back(dc.GetPixel(x, y) & 0xFFFFFF);
          dc.SelectObject(old);
          return pixels;
        };
        // The drawing without a title supplies the background of each pixel, which works for
        // gradients too and needs no knowledge of the text colour.
        const std::vector<COLORREF> titled = draw("WWWWWW"), bare = draw("");
        int nText = 0;
        // 1 is the lowest contrast, that of two equal colours.
        double dBest = 1;
        // Where the two drawings differ, the title was painted. The best contrast is kept, not the
        // least, because softened letter edges blend into the caption and would fail although the
        // title can be read.
        for (size_t i = 0; i < titled.size(); ++i)
          if (titled[i] != bare[i]) ++nText, dBest = std::max(dBest, platform::ContrastRatio(titled[i], bare[i]));
        // More than 20 changed pixels are asked for, so that a few stray ones do not count as a
        // title.
        EXPECT_GT(nText, 20) << "the title is drawn";
        EXPECT_GE(dBest, platform::kReadableContrast);
      }
  }
}

}  // namespace
