// The drawing of the Visual Studio themes: the rounded highlight frame,
// hot popup rows and menu-bar items, separators, borders, the popup's icon
// column, exclude rectangles and the 2010 bar bodies, read back as pixels.
#include <functional>

#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/themes/tests/themes_fixture.h"
#include "toolkit/themes/tests/test_colours.h"
#include "toolkit/themes/whidbey_theme.h"

namespace themetest {
namespace {

const COLORREF kFrame = RGB(10, 100, 250);

// The colour c laid over o at alpha a (of 255).
COLORREF Over(COLORREF c, COLORREF o, int a) {
  auto mix = [a](int cc, int oc) { return (cc * a + oc * (255 - a)) / 255; };
  return RGB(mix(GetRValue(c), GetRValue(o)), mix(GetGValue(c), GetGValue(o)),
             mix(GetBValue(c), GetBValue(o)));
}

class VisualStudioThemes : public ThemeFixture {
 protected:
  void SetUp() override {
    ThemeFixture::SetUp();
    saved = *GetSystemVersion();
    Clear(kBackground);
  }
  void TearDown() override {
    *GetSystemVersion() = saved;
    GetColorManager()->SetSystemTheme(CKTColorManager::ThemeAuto);
    ThemeFixture::TearDown();
  }
  CKTVisualStudio2008Theme* VS2008(int nScheme = CKTColorManager::ThemeNone) {
    GetColorManager()->SetSystemTheme(nScheme);
    SetTheme(MakeTheme(ktThemeVisualStudio2008));
    Clear(kBackground);
    return static_cast<CKTVisualStudio2008Theme*>(theme);
  }
  CKTVisualStudio2010Theme* VS2010(BOOL bVista = FALSE) {
    GetSystemVersion()->dwMajorVersion = bVista ? 6 : 5;
    GetSystemVersion()->dwMinorVersion = bVista ? 0 : 1;
    SetTheme(MakeTheme(ktThemeVisualStudio2010));
    Clear(kBackground);
    return static_cast<CKTVisualStudio2010Theme*>(theme);
  }
  // A control on a bar with its rectangle and row.
  CKTControl* Placed(ThemeBar* pBar, const CRect& rc, const CRect& row, BOOL bWrap = FALSE) {
    CKTControl* pControl = AddControl(pBar, ktControlButton, 100 + pBar->GetControlCount(), "x");
    pControl->SetRect(rc);
    pControl->SetRowRect(row);
    pControl->SetWrap(bWrap);
    return pControl;
  }
  CKTSystemVersion saved;
};

// ---- The rounded frame

TEST_F(VisualStudioThemes, RoundedFrameBlendsItsCornersAndStopsItsLinesThreeShort) {
  CKTWhidbeyTheme::DrawRoundedFrame(&dc, CRect(10, 10, 40, 30), kFrame);
  const COLORREF a255 = kFrame, a60 = Over(kFrame, kBackground, 60), a120 = Over(kFrame, kBackground, 120);
  // Each corner: the corner itself untouched, the diagonal opaque, 60 and
  // 120 along both edges. Corners in (x, y, dx, dy) form.
  const struct {
    int x, y, dx, dy;
  } corners[] = {{10, 10, 1, 1}, {39, 10, -1, 1}, {10, 29, 1, -1}, {39, 29, -1, -1}};
  for (const auto& c : corners) {
    EXPECT_EQ(At(c.x, c.y), kBackground) << c.x << "," << c.y;
    EXPECT_EQ(At(c.x + c.dx, c.y + c.dy), a255) << c.x << "," << c.y;
    EXPECT_EQ(At(c.x + c.dx, c.y), a60) << c.x << "," << c.y;
    EXPECT_EQ(At(c.x, c.y + c.dy), a60) << c.x << "," << c.y;
    EXPECT_EQ(At(c.x + 2 * c.dx, c.y), a120) << c.x << "," << c.y;
    EXPECT_EQ(At(c.x, c.y + 2 * c.dy), a120) << c.x << "," << c.y;
  }
  // Lines from x + 3 to r - 3 (exclusive), and from y + 3 to b - 3.
  for (int y : {10, 29}) {
    EXPECT_EQ(At(13, y), kFrame);
    EXPECT_EQ(At(36, y), kFrame);
  }
  for (int x : {10, 39}) {
    EXPECT_EQ(At(x, 13), kFrame);
    EXPECT_EQ(At(x, 26), kFrame);
  }
  EXPECT_EQ(At(20, 20), kBackground);
  EXPECT_EQ(At(12, 12), kBackground);

  // Narrower than 6: no line, only the corner blends (a line drawn with a
  // negative length would paint these pixels plain).
  Clear(kBackground);
  CKTWhidbeyTheme::DrawRoundedFrame(&dc, CRect(10, 10, 14, 40), kFrame);
  EXPECT_NE(At(11, 10), kFrame);
  EXPECT_NE(At(12, 10), kFrame);
  EXPECT_EQ(At(10, 20), kFrame);  // the long sides still have lines
  EXPECT_EQ(At(14, 20), kBackground);
}

// ---- Visual Studio 2008

TEST_F(VisualStudioThemes, VS2008SelectedPopupRowIsTheMenuHighlightInARoundedFrame) {
  CKTVisualStudio2008Theme* t = VS2008(CKTColorManager::ThemeLunaBlue);
  const CRect rc(10, 10, 110, 32);
  theme->DrawRectangle(&dc, rc, 1, 0, TRUE, 0, FALSE, ktBarTypePopup, ktBarPopup);
  const COLORREF border = t->m_menuHighlightBorderColor;
  EXPECT_EQ(At(10, 10), kBackground);  // rounded
  EXPECT_EQ(At(50, 10), border);
  EXPECT_EQ(At(11, 11), border);
  EXPECT_EQ(At(109, 20), border);
  // The gradient runs down the rectangle shrunk by one.
  EXPECT_EQ(At(50, 11), static_cast<COLORREF>(t->m_menuHighlightGradient.clrStart));
  EXPECT_NEAR(GetBValue(At(50, 30)), GetBValue(t->m_menuHighlightGradient.clrEnd), 3);
  EXPECT_NEAR(GetRValue(At(50, 30)), GetRValue(t->m_menuHighlightGradient.clrEnd), 3);
  // Its text is the menu highlight's (black, still an RGB value).
  const COLORREF clrText = theme->GetRectangleTextColor(1, 0, TRUE, 0, FALSE, ktBarTypePopup, ktBarPopup);
  EXPECT_GT(clrText, static_cast<COLORREF>(KT_PALETTE_LAST));
  EXPECT_EQ(theme->GetPaletteColor(clrText) & 0xFFFF, 0u);
  // A pressed or checked row keeps the Office rule: no rounded corner.
  Clear(kBackground);
  theme->DrawRectangle(&dc, rc, 1, 1, TRUE, 0, FALSE, ktBarTypePopup, ktBarPopup);
  EXPECT_NE(At(10, 10), kBackground);
}

TEST_F(VisualStudioThemes, VS2008HotMenuBarItemHasEdgesFrameMixedCornersAndFill) {
  struct Row {
    int scheme;
    BOOL popped;
    std::function<COLORREF(CKTVisualStudio2008Theme*)> fill;
    const char* name;
  } rows[] = {
      {0, FALSE, [this](CKTVisualStudio2008Theme*) { return Palette(31); }, "flat"},
      {0, TRUE,
       [](CKTVisualStudio2008Theme* t) { return static_cast<COLORREF>(t->m_poppedGradient.clrStart); },
       "popped"},
      {5, FALSE, [](CKTVisualStudio2008Theme* t) { return static_cast<COLORREF>(t->m_hotGradient.clrStart); },
       "luna"},
  };
  for (const Row& r : rows) {
    CKTVisualStudio2008Theme* t = VS2008(r.scheme);
    theme->DrawRectangle(&dc, CRect(10, 10, 60, 32), 1, 0, TRUE, 0, r.popped, ktBarTypeMenuBar, ktBarTop);
    const COLORREF p5 = Palette(5), p32 = Palette(32);
    EXPECT_EQ(At(10, 10), kBackground) << r.name;
    EXPECT_EQ(At(59, 31), kBackground) << r.name;
    EXPECT_EQ(At(11, 10), p5) << r.name;
    EXPECT_EQ(At(10, 20), p5) << r.name;
    EXPECT_EQ(At(59, 20), p5) << r.name;
    EXPECT_EQ(At(30, 31), p5) << r.name;
    EXPECT_EQ(At(30, 11), p32) << r.name;
    EXPECT_EQ(At(11, 20), p32) << r.name;
    const COLORREF mixed = CKTColorManager::BlendColors(p32, p5, 50);
    for (const CPoint& pt : {CPoint(11, 11), CPoint(58, 11), CPoint(11, 30), CPoint(58, 30)})
      EXPECT_EQ(At(pt.x, pt.y), mixed) << r.name << " " << pt.x << "," << pt.y;
    // The fill's first line (a gradient's start, within rounding).
    const COLORREF want = r.fill(t), got = At(30, 12);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR((got >> (8 * i)) & 0xFF, (want >> (8 * i)) & 0xFF, 2) << r.name;
  }
  // A popped toolbar button: the popped gradient framed in 32.
  CKTVisualStudio2008Theme* t = VS2008();
  theme->DrawRectangle(&dc, CRect(10, 10, 40, 32), 0, 0, TRUE, 0, TRUE, ktBarTypeNormal, ktBarTop);
  EXPECT_EQ(At(10, 10), Palette(32));
  const COLORREF want = t->m_poppedGradient.clrStart, got = At(20, 11);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR((got >> (8 * i)) & 0xFF, (want >> (8 * i)) & 0xFF, 2);
}

TEST_F(VisualStudioThemes, VS2008PopupSeparatorsAreDoubleLines) {
  VS2008();
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 200, 120));
  const int x0 = 3 + theme->GetPopupBarGripperWidth(pPopup) + 10 - 1;
  CKTControl* pRow = Placed(pPopup, CRect(3, 40, 150, 60), CRect(3, 30, 197, 90));
  EXPECT_EQ(theme->DrawCommandBarSeparator(&dc, pPopup, pRow, TRUE), CSize(0, 0));
  EXPECT_EQ(At(x0, 38), Palette(39));
  EXPECT_EQ(At(150, 38), Palette(39));
  EXPECT_EQ(At(151, 38), kBackground);
  EXPECT_EQ(At(x0 - 1, 38), kBackground);
  EXPECT_EQ(At(x0, 39), Palette(20));
  EXPECT_EQ(At(x0, 40), kBackground);
  // A control starting a column: vertical lines over its row, one longer
  // at each end.
  Clear(kBackground);
  CKTControl* pColumn = Placed(pPopup, CRect(100, 40, 190, 60), CRect(100, 30, 190, 90), TRUE);
  theme->DrawCommandBarSeparator(&dc, pPopup, pColumn, TRUE);
  EXPECT_EQ(At(98, 29), Palette(39));
  EXPECT_EQ(At(98, 90), Palette(39));
  EXPECT_EQ(At(98, 91), kBackground);
  EXPECT_EQ(At(99, 60), Palette(20));
  EXPECT_EQ(At(97, 60), kBackground);
}

TEST_F(VisualStudioThemes, VS2008BordersGripperAndExcludeRectangle) {
  VS2008();
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 200, 120));
  ThemeBar* pTop = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 200, 26));
  EXPECT_EQ(theme->GetCommandBarBorders(pPopup), CRect(4, 3, 4, 3));
  EXPECT_EQ(theme->GetCommandBarBorders(pTop), CRect(4, 2, 2, 2));

  theme->DrawPopupBarGripper(&dc, 5, 5, 20, 40);
  EXPECT_EQ(At(25, 5), Palette(39));
  EXPECT_EQ(At(25, 44), Palette(39));
  EXPECT_EQ(At(26, 20), Palette(20));
  EXPECT_EQ(At(25, 45), kBackground);
  EXPECT_EQ(At(27, 20), kBackground);
  EXPECT_NE(At(10, 20), kBackground);  // the column's fill

  CKTControl* pInPopup = Placed(pPopup, CRect(3, 3, 190, 25), CRect(3, 3, 190, 25));
  CKTControl* pOnBar = Placed(pTop, CRect(10, 2, 40, 24), CRect(4, 2, 190, 24));
  CRect rc(10, 10, 50, 30);
  theme->AdjustExcludeRect(rc, pInPopup, FALSE);
  EXPECT_EQ(rc, CRect(9, 10, 51, 30));
  rc = CRect(10, 10, 50, 30);
  theme->AdjustExcludeRect(rc, pOnBar, FALSE);
  EXPECT_EQ(rc, CRect(10, 10, 50, 30));
}

// ---- Visual Studio 2010

TEST_F(VisualStudioThemes, VS2010MenuBarFillIsPlainBeforeVistaAndAGradientFrom) {
  CKTVisualStudio2010Theme* t = VS2010(FALSE);
  ThemeBar* pMenu = MakeBar(ktBarTypeMenuBar, ktBarTop, CRect(0, 0, 200, 24));
  theme->FillCommandBarEntry(&dc, pMenu);
  for (const CPoint& pt : {CPoint(0, 0), CPoint(199, 23), CPoint(100, 12)})
    EXPECT_EQ(At(pt.x, pt.y), static_cast<COLORREF>(t->m_dockBarGradient.clrEnd));
  EXPECT_EQ(At(200, 12), kBackground);

  VS2010(TRUE);
  SetTheme(theme);  // the bars follow the new theme
  theme->InternalAddRef();
  theme->FillCommandBarEntry(&dc, pMenu);
  EXPECT_EQ(At(100, 0), RGB(200, 209, 224));
  EXPECT_NEAR(GetRValue(At(100, 23)), 174, 2);
  EXPECT_EQ(At(0, 5), At(199, 5));  // vertical: the same along a line
  ThemeBar* pLeftMenu = MakeBar(ktBarTypeMenuBar, ktBarLeft, CRect(0, 0, 24, 150));
  Clear(kBackground);
  theme->FillCommandBarEntry(&dc, pLeftMenu);
  EXPECT_EQ(At(0, 100), RGB(200, 209, 224));
  EXPECT_EQ(At(5, 0), At(5, 149));  // horizontal on a side
}

TEST_F(VisualStudioThemes, VS2010DockedToolbarsAreRoundedBodiesOnTheirBackground) {
  CKTVisualStudio2010Theme* t = VS2010();
  const COLORREF e = t->m_toolBarGradient.clrEnd, s = t->m_toolBarShadowColor;
  ThemeBar* pTop = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 100, 26));
  theme->FillCommandBarEntry(&dc, pTop);
  // The body from x = 2, y = 2; the rounded frame over (2, 1, 100, 26).
  EXPECT_EQ(At(50, 13), e);
  EXPECT_EQ(At(50, 1), s);
  EXPECT_EQ(At(50, 25), s);
  EXPECT_EQ(At(2, 13), s);
  EXPECT_EQ(At(99, 13), s);
  EXPECT_EQ(At(3, 2), s);               // a corner's opaque pixel
  EXPECT_EQ(At(3, 1), Over(s, e, 60));  // over the top line
  EXPECT_NE(At(1, 13), e);              // the background left of it
  EXPECT_NE(At(1, 13), kBackground);

  ThemeBar* pLeft = MakeBar(ktBarTypeNormal, ktBarLeft, CRect(0, 0, 26, 100));
  Clear(kBackground);
  theme->FillCommandBarEntry(&dc, pLeft);
  // The body from x = 1, y = 3; the frame over (1, 2, 26, 100).
  EXPECT_EQ(At(13, 50), e);
  EXPECT_EQ(At(1, 50), s);
  EXPECT_EQ(At(13, 2), s);
  EXPECT_EQ(At(25, 50), s);
  EXPECT_EQ(At(2, 3), s);
  EXPECT_NE(At(13, 1), e);

  // In the right dock bar the background is the plain dock-bar colour.
  CKTDockBar right;
  ASSERT_TRUE(right.Create(CWnd::FromHandle(parent), WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0xE81D));
  right.MoveWindow(270, 40, 30, 150);
  ThemeBar* pRight = MakeBar(ktBarTypeNormal, ktBarRight, CRect(0, 0, 26, 100));
  ::SetParent(pRight->m_hWnd, right.m_hWnd);
  pRight->MoveWindow(2, 2, 26, 100);
  Clear(kBackground);
  theme->FillCommandBarEntry(&dc, pRight);
  EXPECT_EQ(At(0, 0), static_cast<COLORREF>(t->m_dockBarGradient.clrEnd));
  EXPECT_EQ(At(0, 50), static_cast<COLORREF>(t->m_dockBarGradient.clrEnd));
  EXPECT_EQ(At(13, 50), e);
  right.DestroyWindow();
}

TEST_F(VisualStudioThemes, VS2010SeparatorsBordersAndHotItems) {
  CKTVisualStudio2010Theme* t = VS2010();
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 200, 120));
  ThemeBar* pTop = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 200, 26));
  EXPECT_EQ(theme->GetCommandBarBorders(pPopup), CRect(3, 3, 3, 3));
  EXPECT_EQ(theme->GetCommandBarBorders(pTop), CRect(4, 2, 2, 2));

  const int x0 = 3 + theme->GetPopupBarGripperWidth(pPopup) + 10 - 1;
  CKTControl* pRow = Placed(pPopup, CRect(3, 40, 150, 60), CRect(3, 30, 197, 90));
  EXPECT_EQ(theme->DrawCommandBarSeparator(&dc, pPopup, pRow, TRUE), CSize(0, 0));
  const COLORREF sep = t->m_popupSeparatorColor;
  EXPECT_EQ(At(x0, 38), sep);
  EXPECT_EQ(At(150, 38), sep);
  EXPECT_EQ(At(x0 - 1, 38), kBackground);
  EXPECT_EQ(At(x0, 39), kBackground);  // one line only
  Clear(kBackground);
  CKTControl* pColumn = Placed(pPopup, CRect(100, 40, 190, 60), CRect(100, 30, 190, 90), TRUE);
  theme->DrawCommandBarSeparator(&dc, pPopup, pColumn, TRUE);
  EXPECT_EQ(At(98, 29), sep);
  EXPECT_EQ(At(98, 90), sep);
  EXPECT_EQ(At(99, 60), kBackground);

  // A hot menu-bar item: the rounded frame, its fill clipped at the four
  // inner corners.
  Clear(kBackground);
  theme->DrawRectangle(&dc, CRect(10, 10, 60, 32), 1, 0, TRUE, 0, FALSE, ktBarTypeMenuBar, ktBarTop);
  const COLORREF p31 = Palette(31), p32 = Palette(32);
  EXPECT_EQ(At(10, 10), kBackground);
  EXPECT_EQ(At(30, 10), p32);
  for (const CPoint& pt : {CPoint(11, 11), CPoint(58, 11), CPoint(11, 30), CPoint(58, 30)})
    EXPECT_EQ(At(pt.x, pt.y), p32) << pt.x << "," << pt.y;
  EXPECT_EQ(At(12, 11), p31);
  EXPECT_EQ(At(30, 20), p31);
  // The clip is given back: a later fill reaches the corners.
  dc.FillSolidRect(CRect(0, 0, 100, 100), kFrame);
  EXPECT_EQ(At(11, 11), kFrame);

  // A selected popup row: the fill one pixel in, the rounded frame in 32.
  Clear(kBackground);
  theme->DrawRectangle(&dc, CRect(10, 10, 110, 32), 1, 0, TRUE, 0, FALSE, ktBarTypePopup, ktBarPopup);
  EXPECT_EQ(At(10, 10), kBackground);
  EXPECT_EQ(At(50, 10), p32);
  EXPECT_EQ(At(50, 11), p31);
  EXPECT_EQ(At(50, 30), p31);
}

}  // namespace
}  // namespace themetest
