// Appearance sets and colour sets: tab heights, margins and drawing
// rectangles, the line recipes of the raised tab per position, the image
// sets without images, the helpers' "no colour", and the colours each set
// computes for the schemes.
#include <gtest/gtest.h>

#include "toolkit/tabs/tests/tabs_fixture.h"

namespace tabtest {
namespace {

using PM = CKTTabPaintManager;

// The colour scheme belongs to the shared colour manager rather than to the fixture's paint
// manager, so it is put back to automatic here; otherwise a scheme chosen in one test would colour
// the next.
class TabAppearance : public TabFixture {
 protected:
  void TearDown() override {
    GetColorManager()->SetSystemTheme(CKTColorManager::ThemeAuto);
    TabFixture::TearDown();
  }
};

COLORREF Sys(int n) { return ToolkitColor((UINT)n); }

// The expected heights fit the font height plus 3, held to a floor of 18, or 24 for the Access
// set. A 16 pixel font gives 19, while 12 + 3 = 15 is lifted to the floor.
TEST_F(TabAppearance, ButtonHeightFollowsTheFontWithAMinimum) {
  struct Case {
    int appearance;
    int fontHeight;
    int buttonHeight;
  };
  const Case cases[] = {
      {ktTabAppearancePropertyPage, -12, 18},
      {ktTabAppearancePropertyPage, -16, 19},
      {ktTabAppearancePropertyPage2003, -20, 23},
      {ktTabAppearancePropertyPageAccess2007, -12, 24},  // never below 24
      {ktTabAppearancePropertyPageAccess2007, -24, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.appearance << " " << c.fontHeight);
    pm->SetAppearance(c.appearance);
    // Comes after SetAppearance, so the height read below belongs to the appearance under test
    // with this font in use.
    UseTestFont(pm, c.fontHeight);
    EXPECT_EQ(pm->GetAppearanceSet()->GetButtonHeightField(), c.buttonHeight);
  }
}

// The 2003 set reaches back by the button height plus 2, so 50 - 18 - 2 = 30, and its margin of 20
// makes room for the first tab's slant. The 2005 studio set spreads 10 to both sides under a
// margin of 2 + 9 = 11. On left and right strips the same overhang runs along y.
TEST_F(TabAppearance, SlantedTabsDrawLeftOfTheirRectangleAndWidenTheMargin) {
  struct Case {
    int appearance;
    int position;
    CRect item;
    CRect draw;
    int marginLeft;  // 2 and the button height (18), or half of it
  };
  const Case cases[] = {
      {ktTabAppearancePropertyPage, ktTabPositionTop, CRect(50, 3, 90, 23), CRect(48, 1, 92, 25), 2},
      {ktTabAppearancePropertyPage2003, ktTabPositionTop, CRect(50, 3, 90, 23), CRect(30, 3, 92, 23), 20},
      {ktTabAppearancePropertyPage2003, ktTabPositionLeft, CRect(3, 50, 23, 90), CRect(3, 30, 23, 92), 20},
      {ktTabAppearanceVisualStudio2005, ktTabPositionTop, CRect(50, 3, 90, 23), CRect(40, 3, 100, 23), 11},
      {ktTabAppearanceVisualStudio2005, ktTabPositionRight, CRect(3, 50, 23, 90), CRect(3, 40, 23, 100), 11},
      {ktTabAppearancePropertyPageAccess2007, ktTabPositionTop, CRect(50, 3, 90, 23), CRect(50, 3, 102, 23), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.appearance << "/" << c.position);
    pm->SetAppearance(c.appearance);
    pm->SetPosition(c.position);
    TestStrip* strip = MakeStrip();
    CKTTabManagerItem* pItem = strip->AddItem(-1);
    // The rectangle is set by hand, so the draw rectangle is checked against known numbers and not
    // against the strip's own layout.
    pItem->SetRect(c.item);
    EXPECT_EQ(pm->GetAppearanceSet()->GetButtonDrawRect(pItem), c.draw);
    EXPECT_EQ(pm->GetAppearanceSet()->GetHeaderMargin().left, c.marginLeft);
  }
}

TEST_F(TabAppearance, NoColourDrawsNothing) {
  using AS = PM::CAppearanceSet;
  const COLORREF none = KT_COLOR_NONE;
  Clear(RGB(1, 2, 3));
  // The background of (1, 2, 3) is an unlikely drawing colour, so a helper that took the "no
  // colour" value for a real one would leave a visible mark.
  AS::DrawLine(&dc, none, 0, 0, 50, 50);
  AS::FillLine(&dc, none, 0, 0, 50, 5);
  POINT pts[] = {{5, 5}, {20, 0}, {0, 20}};
  AS::DrawPolyLine(&dc, none, pts, 3);
  for (int position = 0; position < 4; ++position)
    AS::DrawSingleLineBorder(&dc, CRect(0, 0, 40, 40), position, none, none);
  // A step of 3 keeps the scan short yet still lands on 0 and 39, the outer rows and columns of
  // the 40 x 40 border.
  for (int y = 0; y < 60; y += 3)
    for (int x = 0; x < 60; x += 3) ASSERT_EQ(At(x, y), RGB(1, 2, 3)) << x << "," << y;
  // A colour draws: the polyline's relative steps end at (25, 25).
  AS::DrawPolyLine(&dc, RGB(200, 0, 0), pts, 3);
  // Points after the first are steps from the one before: (5, 5) plus (20, 0) is (25, 5), and (0,
  // 20) more is (25, 25). One probe lies on the horizontal leg and the next on the vertical one.
  EXPECT_EQ(At(15, 5), RGB(200, 0, 0));
  EXPECT_EQ(At(25, 15), RGB(200, 0, 0));
  AS::DrawSingleLineBorder(&dc, CRect(0, 0, 40, 40), ktTabPositionBottom, RGB(9, 9, 9), RGB(0, 90, 0));
  // The rectangle's bottom is exclusive, so row 39 is its last. At the bottom position the last
  // colour argument is the one that shows there.
  EXPECT_EQ(At(10, 39), RGB(0, 90, 0));
}

// Where each edge of an unselected raised tab lies: (dx, dy) from a corner
// of the tab rectangle and the colour set member it has.
TEST_F(TabAppearance, TheRaisedTabsLinesPerPosition) {
  // Used as an index into the colours array below, so the order here and there must stay the same:
  // highlight, shadow, dark shadow.
  enum Edge { HL, SH, DK };
  struct Probe {
    // Selects the corner from which dx and dy count. Right and bottom are exclusive, so -1 is the
    // last pixel inside the tab and 0 the first one outside it.
    bool fromRight, fromBottom;
    int dx, dy;
    Edge edge;
  };
  struct Case {
    int position;
    std::vector<Probe> probes;
  };
  // Probes sit 5 pixels along an edge to stay clear of the corners. Tabs at the top have the dark
  // line inside, at right - 1, with the shadow next to it at right - 2. At the bottom and right
  // positions the page-side or outer dark line falls at offset 0, just beyond the rectangle.
  const Case cases[] = {
      {ktTabPositionTop, {{false, false, 0, 5, HL}, {false, false, 5, 0, HL}, {true, false, -1, 5, DK}, {true, false, -2, 5, SH}}},
      {ktTabPositionLeft, {{false, false, 5, 0, HL}, {false, false, 0, 5, HL}, {false, true, 5, -2, SH}, {false, true, 5, -1, DK}}},
      {ktTabPositionBottom,
       {{false, false, 0, 5, HL}, {false, true, 5, -1, SH}, {false, true, 5, 0, DK}, {true, false, -1, 5, DK}, {true, false, -2, 5, SH}}},
      {ktTabPositionRight,
       {{false, false, 5, 0, HL}, {true, false, -1, 5, SH}, {true, false, 0, 5, DK}, {false, true, 5, -2, SH}, {false, true, 5, -1, DK}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    pm->SetPosition(c.position);
    TestStrip* strip = MakeStrip(pm, CRect(0, 0, 300, 200));
    strip->Add({"客户", "订单", "积分"});
    // The same device context serves all four positions, so lines from the previous turn must be
    // wiped before probing.
    Clear();
    strip->Draw(&dc);
    PM::CColorSet* pColors = pm->GetColorSet();
    const COLORREF colours[] = {pColors->m_clrButtonHighlight, pColors->m_clrButtonShadow, pColors->m_clrDarkShadow};
    // The middle of three tabs is probed and SetCurSel is not called, so its edges are those of an
    // ordinary tab with a neighbour on both sides.
    CRect rc = strip->GetItem(1)->GetRect();
    for (const Probe& p : c.probes) {
      int x = (p.fromRight ? rc.right : rc.left) + p.dx, y = (p.fromBottom ? rc.bottom : rc.top) + p.dy;
      EXPECT_EQ(At(x, y), colours[p.edge]) << x << "," << y;
    }
  }
}

TEST_F(TabAppearance, TheSelectedRaisedTabOpensIntoThePage) {
  TestStrip* strip = MakeStrip();
  strip->Add({"客户", "订单"});
  strip->SetCurSel(0);
  strip->Draw(&dc);
  CRect rc = strip->GetItem(0)->GetRect();
  // The selected tab is drawn 2 pixels larger at the left, top and right. The bottom is left as it
  // is, so rc.bottom - 1 is the tab's own last row, where it meets the page.
  rc.InflateRect(2, 2, 2, 0);
  // The bottom line is the face, not the page's highlight edge.
  EXPECT_EQ(At(rc.left + 5, rc.bottom - 1), pm->GetColorSet()->GetItemColor(strip->GetItem(0)));
  EXPECT_EQ(At(rc.left, rc.top + 5), (COLORREF)pm->GetColorSet()->m_clrButtonHighlight);
}

TEST_F(TabAppearance, ImageSetsWithoutImagesShowOnlyIconsAndCaptions) {
  struct Case {
    int appearance;
    bool headerFilled;
  };
  const Case cases[] = {{ktTabAppearancePropertyPage2007, false}, {ktTabAppearancePropertyPageAccess2007, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appearance);
    pm->SetAppearance(c.appearance);
    TestStrip* strip = MakeStrip();
    strip->Add({"客户", "订单"});
    strip->SetCurSel(0);
    Clear();
    strip->Draw(&dc);
    // The selected tab is drawn last although it was added first, which lets it lie over its
    // neighbour.
    EXPECT_EQ(dc.Drawn(), (std::vector<std::string>{"订单", "客户"}));
    PM::CColorSet* pColors = pm->GetColorSet();
    COLORREF controlFace = pColors->m_clrControlFace;
    // Tab 1 is the unselected one. The probe near its top right corner must show the background:
    // the header face where the set fills the header, otherwise the plain control face.
    CRect rcTab = strip->GetItem(1)->GetRect();
    // No tab picture: the tab shows what lies under it.
    COLORREF under = At(rcTab.right - 3, rcTab.top + 2);
    if (c.headerFilled)
      EXPECT_EQ(under, (COLORREF)pColors->m_clrHeaderFace.clrStart);
    else
      EXPECT_EQ(under, controlFace);
    // The page: filled and framed by style 11 only.
    EXPECT_EQ(At(10, 99), c.headerFilled ? (COLORREF)pColors->m_clrFrameBorder : controlFace);
  }
}

TEST_F(TabAppearance, TheImageTurnsMapPixelsAsTheStripsNeed) {
  using AS = PM::CAppearanceSetPropertyPage2007;
  // A 3 x 2 canvas, numbered by position.
  const DWORD canvas[] = {0, 1, 2, 10, 11, 12};
  // The canvas values are row x 10 + column, so each output shows where its pixels came from.
  // TransformPixels takes the source with its row width, then the result with its own width and
  // height. The bottom turn swaps the two rows, giving 10 11 12 before 0 1 2.
  DWORD bottom[6], left[6], right[6], back[6];
  AS::TransformPixels(canvas, 3, bottom, 3, 2, AS::TransformBottom);
  EXPECT_EQ(std::vector<DWORD>(bottom, bottom + 6), (std::vector<DWORD>{10, 11, 12, 0, 1, 2}));
  // Left and right strips turn a 3-wide canvas into a 2 x 3 result.
  AS::TransformPixels(canvas, 3, left, 2, 3, AS::TransformLeft);
  EXPECT_EQ(std::vector<DWORD>(left, left + 6), (std::vector<DWORD>{0, 10, 1, 11, 2, 12}));
  // The left turn makes canvas columns into rows, so the first row is 0, 10. The right turn also
  // reverses the pair, giving 10, 0. The two results differ only in that order, so a mix-up of the
  // modes shows at once.
  AS::TransformPixels(canvas, 3, right, 2, 3, AS::TransformRight);
  EXPECT_EQ(std::vector<DWORD>(right, right + 6), (std::vector<DWORD>{10, 0, 11, 1, 12, 2}));
  // The inverse turn gives the canvas back.
  AS::TransformPixels(right, 2, back, 3, 2, AS::TransformRightInverse);
  // For the way back the source is the turned picture, so its row width is 2 and the result is 3 x
  // 2 again. Passing the canvas width as the source width would read across rows.
  EXPECT_EQ(std::vector<DWORD>(back, back + 6), std::vector<DWORD>(canvas, canvas + 6));
}

TEST_F(TabAppearance, TheDefaultSetsStateButtonFaceIsAChecker) {
  PM::CColorSet* pColors = pm->GetColorSet();
  // This value stands in the face colour's place where FillStateButton paints the checker, so it
  // must not be used as a real colour.
  EXPECT_EQ((COLORREF)pColors->m_clrStateButtonFace.clrStart, (COLORREF)-2);
  TestStrip* strip = MakeStrip();
  strip->Add({"客户"});
  strip->SetCurSel(0);
  pColors->FillStateButton(&dc, CRect(0, 0, 20, 20), strip->GetItem(0));
  COLORREF a = At(5, 5), b = At(6, 5);
  EXPECT_NE(a, b);
  // Either phase is accepted, since the test cares that face and highlight alternate and not which
  // of them falls on (5, 5).
  EXPECT_TRUE((a == Sys(ktSysButtonFace) && b == Sys(ktSysButtonHighlight)) ||
              (b == Sys(ktSysButtonFace) && a == Sys(ktSysButtonHighlight)));
  // One pixel down must match one pixel to the right. Together with a differing from b, this tells
  // a checker from vertical stripes.
  EXPECT_EQ(At(5, 6), b);
  // The frame in the state-button border.
  EXPECT_EQ(At(0, 5), Sys(ktSysButtonShadow));
  EXPECT_EQ(At(19, 5), Sys(ktSysButtonHighlight));
}

// The first row keeps the silver scheme on but sets the disabling flag, and the system colours
// must win. Without the flag, the four named schemes share one selected face and differ in the
// frame, except that Aero uses the blue one.
TEST_F(TabAppearance, OfficeColoursFollowTheScheme) {
  struct Case {
    const char* what;
    BOOL lunaDisabled;
    int scheme;
    COLORREF selectedFace;
    COLORREF frameBorder;
  };
  const Case cases[] = {
      {"Luna off", TRUE, CKTColorManager::ThemeLunaSilver, Sys(ktSysButtonFace), Sys(ktSysButtonShadow)},
      {"no scheme", FALSE, CKTColorManager::ThemeNone, Sys(ktToolkitAccentFace), Sys(ktSysButtonShadow)},
      {"blue", FALSE, CKTColorManager::ThemeLunaBlue, RGB(255, 194, 115), RGB(59, 97, 156)},
      {"olive", FALSE, CKTColorManager::ThemeLunaOlive, RGB(255, 194, 115), RGB(96, 128, 88)},
      {"silver", FALSE, CKTColorManager::ThemeLunaSilver, RGB(255, 194, 115), RGB(124, 124, 148)},
      {"aero", FALSE, CKTColorManager::ThemeAero, RGB(255, 194, 115), RGB(59, 97, 156)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GetColorManager()->SetSystemTheme(c.scheme);
    // Set together with the scheme before SetColor, because the colours are read from the set that
    // call returns.
    pm->m_bDisableLunaColors = c.lunaDisabled;
    auto* pSet = static_cast<PM::CColorSetOffice2003*>(pm->SetColor(ktTabColorOffice2003));
    EXPECT_EQ((COLORREF)pSet->m_clrSelectedFace, c.selectedFace);
    EXPECT_EQ((COLORREF)pSet->m_clrFrameBorder, c.frameBorder);
    // Two conditions must both hold: a scheme other than none, and the flag off. Silver with the
    // flag on therefore reports no Luna theme.
    EXPECT_EQ(pSet->m_bLunaTheme, c.scheme != CKTColorManager::ThemeNone && !c.lunaDisabled);
    // Copied out as a value because the loop below makes other colour sets current, and pSet is
    // not used after that.
    COLORREF header = pSet->m_clrHeaderFace.clrStart;
    // The studio sets give exactly these colours while the scheme is used.
    if (!c.lunaDisabled) {
      for (int style : {ktTabColorVisualStudio2005, ktTabColorVisualStudio2008}) {
        PM::CColorSet* pStudio = pm->SetColor(style);
        EXPECT_EQ((COLORREF)pStudio->m_clrSelectedFace, c.selectedFace) << style;
        EXPECT_EQ((COLORREF)pStudio->m_clrHeaderFace.clrStart, header);
      }
    }
  }
}

TEST_F(TabAppearance, Office2007WithoutImagesIsOffice2003Blue) {
  GetColorManager()->SetSystemTheme(CKTColorManager::ThemeLunaBlue);
  auto* p2007 = static_cast<PM::CColorSetOffice2007*>(pm->SetColor(ktTabColorOffice2007));
  // Taken as plain values before the 2003 set is selected, so the comparison does not depend on
  // the 2007 set outlasting the switch.
  COLORREF face = p2007->m_clrSelectedFace, header = p2007->m_clrHeaderFace.clrStart, border = p2007->m_clrFrameBorder;
  EXPECT_TRUE(p2007->m_bLunaTheme);
  EXPECT_EQ((COLORREF)p2007->m_clrStripButtonGlyph, (COLORREF)p2007->m_clrNormalText);
  auto* p2003 = static_cast<PM::CColorSetOffice2003*>(pm->SetColor(ktTabColorOffice2003));
  EXPECT_EQ(face, (COLORREF)p2003->m_clrSelectedFace);
  EXPECT_EQ(header, (COLORREF)p2003->m_clrHeaderFace.clrStart);
  EXPECT_EQ(border, (COLORREF)p2003->m_clrFrameBorder);
  // Even with another scheme, 2007 stays blue.
  GetColorManager()->SetSystemTheme(CKTColorManager::ThemeLunaOlive);
  // Selected afresh after the scheme change so that the colours belong to the olive scheme if they
  // follow it at all. The 2003 set would give the frame (96, 128, 88) there; the 2007 set must
  // still give the blue (59, 97, 156).
  p2007 = static_cast<PM::CColorSetOffice2007*>(pm->SetColor(ktTabColorOffice2007));
  EXPECT_EQ((COLORREF)p2007->m_clrFrameBorder, RGB(59, 97, 156));
}

TEST_F(TabAppearance, StudioColoursWithoutTheScheme) {
  // A real scheme is chosen on the next line, so it is this flag that sends the studio sets to
  // their own colours. With the flag off, they would take the Office 2003 ones, as the scheme test
  // above checks.
  pm->m_bDisableLunaColors = TRUE;
  GetColorManager()->SetSystemTheme(CKTColorManager::ThemeLunaSilver);
  auto* p2005 = static_cast<PM::CColorSetVisualStudio2005*>(pm->SetColor(ktTabColorVisualStudio2005));
  EXPECT_EQ((COLORREF)p2005->m_clrSelectedFace, Sys(ktSysWindow));
  EXPECT_EQ((COLORREF)p2005->m_clrNormalFace, RGB(245, 245, 248));
  EXPECT_EQ((COLORREF)p2005->m_clrHeaderFace.clrStart, RGB(238, 238, 238));
  EXPECT_TRUE(p2005->m_bGradientButton);
  EXPECT_EQ((COLORREF)p2005->m_clrFrameBorder, Sys(ktToolkitStudioBorder));
  auto* p2008 = static_cast<PM::CColorSetVisualStudio2008*>(pm->SetColor(ktTabColorVisualStudio2008));
  EXPECT_EQ((COLORREF)p2008->m_clrSelectedFace, RGB(225, 226, 236));
  EXPECT_EQ((COLORREF)p2008->m_clrSelectedTabBorder, RGB(147, 145, 176));
  auto* p2010 = static_cast<PM::CColorSetVisualStudio2010*>(pm->SetColor(ktTabColorVisualStudio2010));
  EXPECT_EQ((COLORREF)p2010->m_clrHeaderFace.clrStart, RGB(41, 56, 82));
  EXPECT_EQ((COLORREF)p2010->m_clrButtonBorder, RGB(229, 195, 101));
  EXPECT_EQ(p2010->m_nStyleVersion, 1);
}

TEST_F(TabAppearance, CaptionColoursFollowTheTabsState) {
  TestStrip* strip = MakeStrip();
  strip->Add({"a", "b", "c"});
  strip->SetCurSel(0);
  strip->GetItem(2)->SetEnabled(FALSE);
  PM::CColorSet* pColors = pm->GetColorSet();
  // Four colours differing only in red make the result name its source: reading back 3 means the
  // disabled colour was used.
  pColors->m_clrSelectedText = RGB(1, 0, 0);
  pColors->m_clrNormalText = RGB(2, 0, 0);
  pColors->m_clrDisabledText = RGB(3, 0, 0);
  pColors->m_clrInactiveText = RGB(4, 0, 0);
  // SetTextColor only changes the device context, so the choice is read back from there.
  auto colour = [&](int i) {
    pColors->SetTextColor(&dc, strip->GetItem(i));
    return dc.GetTextColor();
  };
  EXPECT_EQ(colour(0), RGB(1, 0, 0));
  EXPECT_EQ(colour(1), RGB(2, 0, 0));
  EXPECT_EQ(colour(2), RGB(3, 0, 0));
  // An inactive strip changes its selected tab to the inactive colour, but the disabled tab keeps
  // its own: being disabled outranks the strip's state.
  strip->SetActive(FALSE);
  EXPECT_EQ(colour(0), RGB(4, 0, 0));
  EXPECT_EQ(colour(2), RGB(3, 0, 0));
}

}  // namespace
}  // namespace tabtest

namespace tabtest {
namespace {

// The first colour starts at the strip's outer edge, so it is at the top for top tabs and at the
// right for right tabs. Inverting swaps the ends. Probes lie 1 or 2 pixels in, where a linear
// blend from 250 is still about 245, above the limit of 240.
TEST_F(TabAppearance, GradientsRunFromTheOuterEdgeTowardThePage) {
  struct Case {
    int position;
    BOOL invert;
    CPoint first;  // where the first colour shows
    CPoint second;
  };
  const Case cases[] = {
      {ktTabPositionTop, FALSE, CPoint(50, 1), CPoint(50, 98)},
      {ktTabPositionBottom, FALSE, CPoint(50, 98), CPoint(50, 1)},
      {ktTabPositionLeft, FALSE, CPoint(1, 50), CPoint(98, 50)},
      {ktTabPositionRight, FALSE, CPoint(98, 50), CPoint(1, 50)},
      {ktTabPositionTop, TRUE, CPoint(50, 98), CPoint(50, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " " << c.invert);
    // Written on each turn, because the paint manager is shared by the whole table and would
    // otherwise keep the last value.
    pm->m_bInvertGradient = c.invert;
    pm->GetColorSet()->FillGradient(&dc, CRect(0, 0, 100, 100), RGB(250, 0, 0), RGB(0, 0, 250), c.position);
    EXPECT_GT(GetRValue(At(c.first.x, c.first.y)), 240);
    EXPECT_GT(GetBValue(At(c.second.x, c.second.y)), 240);
  }
}

}  // namespace
}  // namespace tabtest

namespace tabtest {
namespace {

// Part 1 changes the rectangle it is given: without the static frame it grows by 2 on all sides,
// from (10, 10, 50, 40) to (8, 8, 52, 42). Parts 2 and 3 are checked by the pixels they leave.
TEST_F(TabAppearance, WorkspacePartsWithAndWithoutTheStaticFrame) {
  PM::CAppearanceSet* pSet = pm->GetAppearanceSet();
  PM::CColorSet* pColors = pm->GetColorSet();
  pColors->m_clrFrameBorder = RGB(10, 20, 30);
  pColors->m_clrControlFace = RGB(200, 210, 220);
  pColors->m_clrHeaderFace.SetStandardValue(RGB(90, 80, 70), RGB(1, 1, 1));
  CRect rc(10, 10, 50, 40);
  pSet->DrawWorkspacePart(&dc, rc, 1);
  EXPECT_EQ(rc, CRect(8, 8, 52, 42));
  rc.SetRect(10, 10, 50, 40);
  pSet->DrawWorkspacePart(&dc, rc, 2);
  // This is the middle of the rectangle. It shows the header's start colour unmixed, so part 2
  // fills flat; a blend towards (1, 1, 1) would be much darker here.
  EXPECT_EQ(At(30, 25), RGB(90, 80, 70));

  pm->m_bStaticFrame = TRUE;
  pSet->DrawWorkspacePart(&dc, rc, 1);
  // With the static frame on, part 1 moves only the top, up by one pixel.
  EXPECT_EQ(rc, CRect(10, 9, 50, 40));
  // Moved to an untouched stretch of the surface, and again to x = 110 below, so that the probes
  // cannot pick up what an earlier part painted.
  rc.SetRect(60, 10, 100, 40);
  pSet->DrawWorkspacePart(&dc, rc, 3);
  EXPECT_EQ(At(80, 25), RGB(200, 210, 220));
  // Rows run from 10 to 39, so this is the last one: part 3 fills with the control face and then
  // closes the bottom with the frame colour.
  EXPECT_EQ(At(80, 39), RGB(10, 20, 30));
  rc.SetRect(110, 10, 150, 40);
  pSet->DrawWorkspacePart(&dc, rc, 2);
  // Under the static frame, part 2 has a frame line in its last column, 150 - 1 = 149.
  EXPECT_EQ(At(149, 25), RGB(10, 20, 30));
}

TEST_F(TabAppearance, TheStaticFrameIsFramedInTheFrameBorder) {
  pm->m_bStaticFrame = TRUE;
  TestStrip* strip = MakeStrip();
  strip->Add({"客户"});
  strip->Draw(&dc);
  PM::CColorSet* pColors = pm->GetColorSet();
  // The frame is one pixel thick: column 0 has the border colour and column 1 is already control
  // face. The strip is 300 wide, so 299 is its right edge.
  EXPECT_EQ(At(0, 50), (COLORREF)pColors->m_clrFrameBorder);
  EXPECT_EQ(At(299, 50), (COLORREF)pColors->m_clrFrameBorder);
  EXPECT_EQ(At(1, 50), (COLORREF)pColors->m_clrControlFace);
  // The tabs move in by the frame: 2 at the side, 1 at the top.
  EXPECT_EQ(strip->GetItem(0)->GetRect().left, 2 + 2);
  EXPECT_EQ(strip->GetItem(0)->GetRect().top, 1 + 3);
}

TEST_F(TabAppearance, TheNativeSetWithoutAVisualStyleIsTheDefaultSet) {
  auto* pNative = pm->SetColor(ktTabColorWinNative);
  // With a visual style active the native set need not match the default one, so the comparison
  // would mean nothing.
  if (pNative->IsAppThemed()) GTEST_SKIP() << "a visual style is active";
  // Kept as values because the next call makes the default set current; pNative is not touched
  // again.
  COLORREF face = pNative->m_clrSelectedFace, state = pNative->m_clrStateButtonFace.clrStart;
  PM::CColorSet* pDefault = pm->SetColor(ktTabColorDefault);
  EXPECT_EQ(face, (COLORREF)pDefault->m_clrSelectedFace);
  EXPECT_EQ(state, (COLORREF)pDefault->m_clrStateButtonFace.clrStart);
}

}  // namespace
}  // namespace tabtest
