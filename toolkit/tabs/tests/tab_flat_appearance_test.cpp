// The push-button, flat, sheet and bar looks: how their tabs sit next to
// each other, the stacked bars' layout and client, and the recipes each
// draws, read as pixels of the fixture's bitmap.
#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/foundation/color_manager.h"
#include "toolkit/tabs/tests/tabs_fixture.h"

namespace tabtest {
namespace {

using PM = CKTTabPaintManager;
using TabFlatAppearance = TabFixture;

COLORREF Blend(COLORREF clr, COLORREF px, int a) {
  auto ch = [a](int c, int p) { return (c * a + p * (255 - a)) / 255; };
  return RGB(ch(GetRValue(clr), GetRValue(px)), ch(GetGValue(clr), GetGValue(px)), ch(GetBValue(clr), GetBValue(px)));
}

TEST_F(TabFlatAppearance, StateButtonRowsTouchAndEveryOtherSetOverlapsByTwo) {
  const int styles[] = {ktTabAppearanceStateButtons, ktTabAppearanceVisualStudio, ktTabAppearanceFlat,
                        ktTabAppearancePropertyPageFlat, ktTabAppearanceExcel};
  for (int style : styles) {
    SCOPED_TRACE(style);
    pm->SetAppearance(style);
    pm->SetLayout(ktTabLayoutMultiRow);
    // Too narrow for two tabs on a row: one row each.
    TestStrip* strip = MakeStrip(pm, CRect(0, 0, 80, 200));
    strip->Add({"first", "second", "third"});
    strip->Reposition();
    int gap = style == ktTabAppearanceStateButtons ? 0 : -2;
    std::vector<CRect> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(strip->GetItem(i)->GetRect());
    std::sort(rows.begin(), rows.end(), [](const CRect& a, const CRect& b) { return a.top < b.top; });
    for (int i = 0; i < 2; ++i) EXPECT_EQ(rows[i + 1].top - rows[i].bottom, gap);
  }
}

TEST_F(TabFlatAppearance, SheetTabsStartAfterTheGrownMarginAndDrawWiderThanTheirRectangle) {
  pm->SetAppearance(ktTabAppearanceExcel);
  int h = pm->GetAppearanceSet()->GetButtonHeightField();
  TestStrip* strip = MakeStrip();
  strip->Add({"one"});
  strip->Reposition();
  EXPECT_EQ(strip->GetItem(0)->GetRect().left, 2 + h / 2);
  struct Case {
    int position;
    CRect item, draw;
  };
  const Case cases[] = {
      {ktTabPositionTop, CRect(50, 3, 90, 21), CRect(41, 3, 99, 21)},
      {ktTabPositionBottom, CRect(50, 3, 90, 21), CRect(41, 3, 99, 21)},
      {ktTabPositionLeft, CRect(3, 50, 23, 90), CRect(3, 40, 23, 100)},
      {ktTabPositionRight, CRect(3, 50, 23, 90), CRect(3, 40, 23, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    pm->SetPosition(c.position);
    strip->GetItem(0)->SetRect(c.item);
    EXPECT_EQ(pm->GetAppearanceSet()->GetButtonDrawRect(strip->GetItem(0)), c.draw);
  }
}

TEST_F(TabFlatAppearance, BarsHaveNoHeaderAndOneBarLeavesTheRestAsClient) {
  pm->SetAppearance(ktTabAppearanceVisio);
  TestStrip* strip = MakeStrip(pm, CRect(0, 0, 200, 150));
  int h = pm->GetAppearanceSet()->GetButtonHeight(strip);
  strip->Add({"one"});
  strip->SetCurSel(0);
  strip->Reposition();
  EXPECT_TRUE(strip->GetHeaderRect().IsRectEmpty());
  EXPECT_EQ(strip->GetItem(0)->GetRect(), CRect(1, 1, 200, 1 + h));
  EXPECT_EQ(strip->GetClientRect(), CRect(1, h + 1, 199, 149));
  // No frame: the client keeps its sides and the bottom.
  pm->m_nClientFrame = ktTabClientFrameNone;
  strip->Reposition();
  EXPECT_EQ(strip->GetItem(0)->GetRect(), CRect(0, 1, 200, 1 + h));
  EXPECT_EQ(strip->GetClientRect(), CRect(0, h + 1, 200, 150));
  // The margins are applied without a frame step.
  pm->m_nClientFrame = ktTabClientFrameBorder;
  pm->m_rcControlMargin = CRect(1, 2, 3, 4);
  pm->m_rcClientMargin = CRect(5, 6, 7, 8);
  CRect rc(0, 0, 200, 150);
  pm->AdjustClientRect(strip, rc);
  EXPECT_EQ(rc, CRect(1 + 1 + 5, 2 + h + 1 + 6, 197 - 1 - 7, 146 - 1 - 8));
}

TEST_F(TabFlatAppearance, BarsAfterTheSelectedOneGoToTheBottomOrFollowWhenShort) {
  pm->SetAppearance(ktTabAppearanceVisio);
  TestStrip* strip = MakeStrip(pm, CRect(0, 0, 200, 300));
  strip->Add({"a", "b", "c", "d", "e"});
  strip->SetCurSel(2);
  int h = pm->GetAppearanceSet()->GetButtonHeight(strip);

  // Room enough: the last two bars sit on the bottom.
  strip->Reposition();
  EXPECT_EQ(strip->GetItem(2)->GetRect().top, 1 + 2 * h);
  EXPECT_EQ(strip->GetItem(3)->GetRect().top, 300 - 2 * h);
  EXPECT_EQ(strip->GetItem(4)->GetRect().bottom, 300);
  EXPECT_EQ(strip->GetClientRect().top, 3 * h + 1);
  EXPECT_EQ(strip->GetClientRect().bottom, 300 - 2 * h);

  // Too short: one bar height of client stays, the bars follow directly.
  strip->rcControl = CRect(0, 0, 200, 5 * h);
  strip->Reposition();
  int o = 1 + 3 * h;
  EXPECT_EQ(strip->GetItem(3)->GetRect().top, o + h);
  EXPECT_EQ(strip->GetItem(4)->GetRect().top, o + 2 * h);
  EXPECT_GE(strip->GetClientRect().Height(), h);
  // Shorter still: the next bar starts no lower than the bottom less one.
  strip->rcControl = CRect(0, 0, 200, 4 * h);
  strip->Reposition();
  EXPECT_EQ(strip->GetItem(3)->GetRect().top, 4 * h - 1);

  // The bars are drawn from the last to the first.
  strip->rcControl = CRect(0, 0, 200, 300);
  strip->Reposition();
  dc.texts.clear();
  strip->Draw(&dc);
  EXPECT_EQ(dc.Drawn(), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
  // Their tops carry the highlight; the grip dashes the colour manager's 38.
  CRect bar = strip->GetItem(0)->GetRect();
  EXPECT_EQ(At(bar.left + 20, bar.top), (COLORREF)pm->GetColorSet()->m_clrHighlight);
  EXPECT_EQ(At(bar.right - 7, bar.top + 4), ToolkitColor(38));
  EXPECT_EQ(At(bar.right - 5, bar.top + 6), ToolkitColor(38));
}

TEST_F(TabFlatAppearance, RaisedSelectedTabAndSeparatorsOfTheFlatStrip) {
  pm->SetAppearance(ktTabAppearanceVisualStudio);
  PM::CColorSet* c = pm->GetColorSet();
  for (int position : {ktTabPositionTop, ktTabPositionLeft}) {
    SCOPED_TRACE(position);
    pm->SetPosition(position);
    TestStrip* strip = MakeStrip(pm, CRect(0, 0, 300, 200));
    strip->Add({"one", "two"});
    strip->SetCurSel(0);
    strip->Reposition();
    Clear();
    dc.SetBkMode(TRANSPARENT);
    pm->GetAppearanceSet()->DrawSingleButton(&dc, strip->GetItem(1));
    pm->GetAppearanceSet()->DrawSingleButton(&dc, strip->GetItem(0));
    CRect sel = strip->GetItem(0)->GetRect();
    CRect other = strip->GetItem(1)->GetRect();
    EXPECT_EQ(At(sel.left, sel.top + 5), (COLORREF)c->m_clrHighlight);
    if (position == ktTabPositionTop) {
      // Grown one pixel toward the client, the bottom edge in selected text.
      EXPECT_EQ(At(sel.left + 5, sel.bottom), (COLORREF)c->m_clrSelectedText);
      EXPECT_EQ(At(other.right, other.top + 2), (COLORREF)c->m_clrFrameBorder);
      EXPECT_EQ(At(other.right, other.bottom - 1), RGB(255, 255, 255));
    } else {
      EXPECT_EQ(At(sel.right, sel.top + 5), (COLORREF)c->m_clrSelectedText);
      EXPECT_EQ(At(other.left + 2, other.bottom), (COLORREF)c->m_clrFrameBorder);
    }
  }
}

TEST_F(TabFlatAppearance, ClientFramesOfTheFlatSets) {
  struct Case {
    int style, frame;
    bool highlightTopLeft;  // else the frame-border colour
  };
  const Case cases[] = {
      {ktTabAppearanceVisualStudio, ktTabClientFrameBorder, true},
      {ktTabAppearanceVisualStudio, ktTabClientFrameSingleLine, true},
      {ktTabAppearanceFlat, ktTabClientFrameBorder, false},
      {ktTabAppearanceFlat, ktTabClientFrameSingleLine, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.style << "/" << k.frame);
    pm->SetAppearance(k.style);
    pm->m_nClientFrame = k.frame;
    PM::CColorSet* c = pm->GetColorSet();
    TestStrip* strip = MakeStrip(pm, CRect(0, 0, 300, 200));
    strip->Add({"one"});
    strip->SetCurSel(0);
    strip->Reposition();
    Clear();
    strip->Draw(&dc);
    CRect rcClient = pm->GetAppearanceSet()->GetClientRect(CRect(0, 0, 300, 200), strip);
    COLORREF top = k.highlightTopLeft ? (COLORREF)c->m_clrHighlight : (COLORREF)c->m_clrFrameBorder;
    EXPECT_EQ(At(150, rcClient.top), top);
    if (k.frame == ktTabClientFrameBorder) {
      COLORREF bottom = k.highlightTopLeft ? (COLORREF)c->m_clrSelectedText : (COLORREF)c->m_clrFrameBorder;
      EXPECT_EQ(At(150, rcClient.bottom - 1), bottom);
    } else {
      EXPECT_NE(At(150, rcClient.bottom - 1), (COLORREF)c->m_clrFrameBorder);
    }
  }
}

TEST_F(TabFlatAppearance, FlatSelectedTabReachesOnePixelFurtherTowardTheClient) {
  pm->SetAppearance(ktTabAppearanceFlat);
  PM::CColorSet* c = pm->GetColorSet();
  TestStrip* strip = MakeStrip(pm, CRect(0, 0, 300, 200));
  strip->Add({"one", "two"});
  strip->SetCurSel(0);
  strip->Reposition();
  Clear();
  pm->GetAppearanceSet()->DrawSingleButton(&dc, strip->GetItem(1));
  pm->GetAppearanceSet()->DrawSingleButton(&dc, strip->GetItem(0));
  CRect sel = strip->GetItem(0)->GetRect(), other = strip->GetItem(1)->GetRect();
  EXPECT_EQ(At(sel.left + 5, sel.bottom), (COLORREF)c->m_clrFrameBorder);
  EXPECT_EQ(At(other.left + 5, other.bottom - 1), (COLORREF)c->m_clrFrameBorder);
  // Grown one pixel at the end side.
  EXPECT_EQ(At(other.right, other.top + 5), (COLORREF)c->m_clrFrameBorder);
}

TEST_F(TabFlatAppearance, SheetTabTopRecipe) {
  pm->SetAppearance(ktTabAppearanceExcel);
  PM::CColorSet* c = pm->GetColorSet();
  // Distinct colours, so that each line shows which it is.
  for (int i = 0; i < 6; ++i) {
    c->m_sheetSelected[i].SetStandardValue(RGB(10 * i + 5, 0, 200));
    c->m_sheetOther[i].SetStandardValue(RGB(10 * i + 5, 100, 0));
  }
  TestStrip* strip = MakeStrip(pm, CRect(0, 0, 300, 200));
  strip->Add({"x", "y"});
  strip->SetCurSel(0);
  strip->Reposition();
  CKTTabManagerItem* pItem = strip->GetItem(0);
  pItem->SetRect(CRect(40, 3, 100, 21));  // 18 high
  Clear();
  PM::CAppearanceSet* pSet = pm->GetAppearanceSet();
  pSet->DrawSingleButton(&dc, pItem);
  // B' = 20, moved left by 4, C = 8: face (36,20) (44,4) (96,4) (104,20).
  COLORREF face = c->m_clrSelectedFace;
  EXPECT_EQ(At(70, 12), face);
  EXPECT_EQ(At(35, 12), RGB(255, 255, 255));
  // Outer edge on the top, inner edge one below, outer end edge on the slant.
  EXPECT_EQ(At(70, 3), (COLORREF)c->m_sheetSelected[0]);
  EXPECT_EQ(At(70, 4), (COLORREF)c->m_sheetSelected[3]);
  EXPECT_EQ(At(100, 11), (COLORREF)c->m_sheetSelected[2]);
  EXPECT_EQ(At(99, 11), (COLORREF)c->m_sheetSelected[4]);
  // The face line under the selected tab.
  EXPECT_EQ(At(70, 20), face);
  EXPECT_EQ(At(102, 20), face);
  // Another tab takes the other sheet colours.
  Clear();
  pSet->DrawSingleButton(&dc, strip->GetItem(1));
  CRect r = strip->GetItem(1)->GetRect();
  EXPECT_EQ(At((r.left + r.right) / 2, r.top), (COLORREF)c->m_sheetOther[0]);
}

TEST_F(TabFlatAppearance, SheetTabPositionsTable) {
  pm->SetAppearance(ktTabAppearanceExcel);
  PM::CColorSet* c = pm->GetColorSet();
  for (int i = 0; i < 6; ++i) c->m_sheetSelected[i].SetStandardValue(RGB(10 * i + 5, 0, 200));
  struct Case {
    int position;
    CRect item;
    POINT outer;      // a pixel of the outer-edge line (c1)
    POINT faceLine;   // a pixel of the selected tab's face line
  };
  // 18 across: shift 4, O or C 8.
  const Case cases[] = {
      {ktTabPositionLeft, CRect(3, 40, 22, 100), {3, 70}, {21, 70}},
      {ktTabPositionBottom, CRect(40, 3, 100, 22), {80, 21}, {70, 3}},
      {ktTabPositionRight, CRect(3, 40, 22, 100), {21, 70}, {3, 70}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.position);
    pm->SetPosition(k.position);
    TestStrip* strip = MakeStrip(pm, CRect(0, 0, 300, 200));
    strip->Add({"x"});
    strip->SetCurSel(0);
    strip->Reposition();
    strip->GetItem(0)->SetRect(k.item);
    Clear();
    pm->GetAppearanceSet()->DrawSingleButton(&dc, strip->GetItem(0));
    EXPECT_EQ(At(k.outer.x, k.outer.y), (COLORREF)c->m_sheetSelected[k.position == ktTabPositionBottom ? 1 : 0]);
    EXPECT_EQ(At(k.faceLine.x, k.faceLine.y), (COLORREF)c->m_clrSelectedFace);
  }
}

TEST_F(TabFlatAppearance, RoundedFlatTabsSeparatorsShapesAndOutline) {
  pm->SetAppearance(ktTabAppearancePropertyPageFlat);
  auto* pSet = static_cast<PM::CAppearanceSetPropertyPageFlat*>(pm->GetAppearanceSet());
  PM::CColorSet* c = pm->GetColorSet();
  COLORREF border = c->m_clrFrameBorder;
  TestStrip* strip = MakeStrip(pm, CRect(0, 0, 300, 200));
  strip->Add({"one", "two", "three"});
  strip->SetCurSel(0);
  strip->Reposition();
  CRect r1 = strip->GetItem(1)->GetRect(), r2 = strip->GetItem(2)->GetRect();

  // Separator mode: the middle tab has one, the last none.
  pSet->m_bSeparatorMode = TRUE;
  Clear();
  pSet->DrawSingleButton(&dc, strip->GetItem(1));
  pSet->DrawSingleButton(&dc, strip->GetItem(2));
  EXPECT_EQ(At(r1.right - 1, r1.top + 3), border);
  EXPECT_NE(At(r2.right - 1, r2.top + 3), border);
  EXPECT_NE(At(r2.left + 5, r2.top + 1), border);  // no shape either

  // Shape only on selected and hot tabs: the middle one draws no outline.
  pSet->m_bSeparatorMode = FALSE;
  pSet->m_bShapeOnEveryTab = FALSE;
  Clear();
  pSet->DrawSingleButton(&dc, strip->GetItem(1));
  EXPECT_EQ(At(r1.left + 5, r1.top), RGB(255, 255, 255));
  EXPECT_EQ(At(r1.left, r1.top + 5), RGB(255, 255, 255));

  // Without smooth corners: a rounded outline, its corner left blank.
  pSet->m_bShapeOnEveryTab = TRUE;
  pSet->m_bSmoothCorners = FALSE;
  Clear();
  pSet->DrawSingleButton(&dc, strip->GetItem(1));
  EXPECT_EQ(At(r1.left + 5, r1.top), border);
  EXPECT_EQ(At(r1.left, r1.top + 5), border);
  EXPECT_NE(At(r1.left, r1.top), border);
}

TEST_F(TabFlatAppearance, SmoothCornersBlendSixPixelsPerCorner) {
  pm->SetAppearance(ktTabAppearancePropertyPageFlat);
  PM::CColorSet* c = pm->GetColorSet();
  c->m_clrHeaderFace.SetStandardValue(RGB(200, 220, 240), RGB(40, 80, 120));
  c->m_clrFrameBorder.SetStandardValue(RGB(0, 0, 160));
  COLORREF dark = c->m_clrHeaderFace.clrEnd, border = c->m_clrFrameBorder;
  for (int position : {ktTabPositionTop, ktTabPositionLeft}) {
    SCOPED_TRACE(position);
    pm->SetPosition(position);
    TestStrip* strip = MakeStrip(pm, CRect(0, 0, 300, 200));
    strip->Add({"one", "two"});
    strip->SetCurSel(1);
    strip->Reposition();
    CKTTabManagerItem* pItem = strip->GetItem(0);
    CRect rc = pItem->GetRect();
    // The clip rectangle: one pixel longer at the end, one toward the client.
    CRect clip = rc;
    PM::CAppearanceSet::InflateRectEx(clip, CRect(0, 0, 1, 1), position);
    Clear();
    pm->GetAppearanceSet()->DrawSingleButton(&dc, pItem);
    COLORREF face = At(clip.left + 3, clip.top + 3);
    // The pixel under each blend: the outline on the edges, the face inside.
    struct Px {
      int x, y;
      COLORREF want;
    };
    int x0 = clip.left, y0 = clip.top;
    std::vector<Px> pixels = {
        {x0, y0 + 1, Blend(dark, border, 120)},     {x0 + 1, y0, Blend(dark, border, 120)},
        {x0 + 1, y0 + 1, Blend(border, face, 180)}, {x0 + 2, y0 + 1, Blend(border, face, 60)},
        {x0 + 1, y0 + 2, Blend(border, face, 60)},
    };
    if (position == ktTabPositionTop) {
      int x1 = clip.right - 1;
      pixels.push_back({x1, y0 + 1, Blend(dark, border, 120)});
      pixels.push_back({x1 - 1, y0 + 1, Blend(border, face, 180)});
      pixels.push_back({x1 - 2, y0 + 1, Blend(border, face, 60)});
    } else {
      int y1 = clip.bottom - 1;
      pixels.push_back({x0 + 1, y1, Blend(dark, border, 120)});
      pixels.push_back({x0 + 1, y1 - 1, Blend(border, face, 180)});
      pixels.push_back({x0 + 1, y1 - 2, Blend(border, face, 60)});
    }
    for (const Px& p : pixels) {
      SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
      EXPECT_EQ(At(p.x, p.y), p.want);
    }
  }
}

TEST_F(TabFlatAppearance, StateButtonsFillWithTheStateButtonFace) {
  pm->SetAppearance(ktTabAppearanceStateButtons);
  PM::CColorSet* c = pm->GetColorSet();
  TestStrip* strip = MakeStrip(pm, CRect(0, 0, 300, 200));
  strip->Add({"one", "two"});
  strip->SetCurSel(0);
  strip->Reposition();
  Clear(RGB(1, 2, 3));
  CKTTabManagerItem* pItem = strip->GetItem(0);
  pm->GetAppearanceSet()->DrawSingleButton(&dc, pItem);
  CRect r = pItem->GetRect();
  // What the colour set paints for the tab, painted alone beside it.
  c->FillStateButton(&dc, CRect(0, 150, r.Width(), 150 + r.Height()), pItem);
  EXPECT_EQ(At(r.left + 2, r.top + 2), At(2, 152));
  EXPECT_NE(At(r.left + 2, r.top + 2), RGB(1, 2, 3));
}

}  // namespace
}  // namespace tabtest
