// Laying out strips. Tab lengths come from an appearance whose tabs are as
// long as their captions say ("40" is 40 pixels), so the cases read as
// numbers. Property-page margins: 2 before the tabs, 6 after, 3 on the outer
// side; a row is 23 high (the 16-pixel icon and its room decide it).
#include <gtest/gtest.h>

#include "toolkit/tabs/tests/tabs_fixture.h"

namespace tabtest {
namespace {

// Each case puts its layout and position on the shared pm, builds a strip whose captions double as
// lengths, and compares what the layout wrote into the tabs. The settings live in pm and not in
// the strip, so a strip has to be checked before the next Strip call changes them.
class TabLayout : public TabFixture {
 protected:
  void SetUp() override {
    TabFixture::SetUp();
    // The base set-up runs first because pm belongs to it. The numbered set must be in place
    // before a strip is built, or captions such as "40" would not act as lengths.
    pm->SetAppearanceSet(new NumberedTabs);
  }
  TestStrip* Strip(int layout, int position, std::initializer_list<const char*> lengths, CRect rc) {
    pm->SetLayout(layout);
    pm->SetPosition(position);
    TestStrip* strip = MakeStrip(pm, rc);
    strip->Add(lengths);
    return strip;
  }
  // Lengths as the layout handed them out, whichever way the strip runs. Returning a vector lets
  // one comparison cover the number of tabs as well as the values.
  static std::vector<int> Allotted(const TestStrip* strip) {
    std::vector<int> out;
    for (int i = 0; i < strip->GetItemCount(); ++i) out.push_back(strip->GetItem(i)->GetButtonLength());
    return out;
  }
  static std::vector<CRect> Rects(const TestStrip* strip) {
    std::vector<CRect> out;
    for (int i = 0; i < strip->GetItemCount(); ++i) out.push_back(strip->GetItem(i)->GetRect());
    return out;
  }
};

constexpr int kRow = 23;

// Short tabs keep their length and the longer ones share what is left. 40 + 60 + 200 is too much
// for 200 pixels; 40 and 60 lie below an equal share, so the third tab gets 200 - 100 = 100. With
// three tabs of 100, the rest is divided by the tabs still to serve: 200 / 3 = 66, 134 / 2 = 67,
// then 67, so rounding loses no pixel.
TEST_F(TabLayout, SizeToFitCutsTheLongestTabsToEqualShares) {
  struct Case {
    std::initializer_list<const char*> lengths;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{"40", "60", "200"}, {40, 60, 100}},
      {{"100", "100", "100"}, {66, 67, 67}},
      {{"50", "50"}, {50, 50}},  // they fit: unchanged
      {{"300"}, {200}},          // one tab takes the length
  };
  for (const Case& c : cases) {
    // 200 pixels for the tabs: the control less the margins 2 and 6.
    TestStrip* strip = Strip(ktTabLayoutSizeToFit, ktTabPositionTop, c.lengths, CRect(0, 0, 208, 60));
    EXPECT_EQ(Allotted(strip), c.expected);
    // Side by side from the margin, no arrows.
    EXPECT_EQ(strip->GetItem(0)->GetRect().left, 2);
    EXPECT_TRUE(strip->GetNavigateButton(0)->GetRect().IsRectEmpty());
    EXPECT_TRUE(strip->GetNavigateButton(1)->GetRect().IsRectEmpty());
  }
}

// Tabs start 2 pixels along the strip and touch: 2 to 42, then 42 to 102. The position turns that
// run and picks the edge the outer 3 pixels are counted from: y 3 to 26 at the top, y 74 to 97 at
// the bottom of a control 100 high, x 274 to 297 at the right of one 300 wide.
TEST_F(TabLayout, SingleRowRectanglesPerPosition) {
  struct Case {
    int position;
    std::vector<CRect> rects;
  };
  const Case cases[] = {
      {ktTabPositionTop, {CRect(2, 3, 42, 3 + kRow), CRect(42, 3, 102, 3 + kRow)}},
      {ktTabPositionBottom, {CRect(2, 100 - 3 - kRow, 42, 97), CRect(42, 100 - 3 - kRow, 102, 97)}},
      {ktTabPositionLeft, {CRect(3, 2, 3 + kRow, 42), CRect(3, 42, 3 + kRow, 102)}},
      {ktTabPositionRight, {CRect(300 - 3 - kRow, 2, 297, 42), CRect(300 - 3 - kRow, 42, 297, 102)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    TestStrip* strip = Strip(ktTabLayoutAutoSize, c.position, {"40", "60"}, CRect(0, 0, 300, 150));
    if (c.position == ktTabPositionBottom) {
      // Assigning rcControl moves nothing until Reposition. The bottom case needs this second
      // layout because its expected numbers assume a height of 100, not 150.
      strip->rcControl = CRect(0, 0, 300, 100);
      strip->Reposition();
    }
    EXPECT_EQ(Rects(strip), c.rects);
  }
}

// A rotated tab takes 23 pixels along the strip and its caption length across it, so two tabs use
// 46 whatever they say. The header is 60 + 3 = 63 thick and starts at 100 - 63 = 37 for bottom and
// 300 - 63 = 237 for right. The shorter tab stays on the client side: at the top it spans y 23 to
// 63 beside 3 to 63.
TEST_F(TabLayout, RotatedTabsRunAcrossTheStrip) {
  struct Case {
    int position;
    CRect header;  // laid-out header, before the arrows
    std::vector<CRect> rects;
  };
  // The header is as thick as the longest tab plus the outer margin 3.
  const Case cases[] = {
      {ktTabPositionTop, CRect(0, 0, 299, 63), {CRect(2, 23, 2 + kRow, 63), CRect(2 + kRow, 3, 2 + 2 * kRow, 63)}},
      {ktTabPositionBottom, CRect(0, 37, 299, 100), {CRect(2, 37, 2 + kRow, 77), CRect(2 + kRow, 37, 2 + 2 * kRow, 97)}},
      {ktTabPositionLeft, CRect(0, 0, 63, 99), {CRect(23, 2, 63, 2 + kRow), CRect(3, 2 + kRow, 63, 2 + 2 * kRow)}},
      {ktTabPositionRight, CRect(237, 0, 300, 99), {CRect(237, 2, 277, 2 + kRow), CRect(237, 2 + kRow, 297, 2 + 2 * kRow)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    TestStrip* strip = Strip(ktTabLayoutRotated, c.position, {"40", "60"}, CRect(0, 0, 300, 100));
    EXPECT_EQ(strip->GetHeaderRect(), c.header);
    EXPECT_EQ(Rects(strip), c.rects);
    EXPECT_EQ(strip->GetItemsLength(), 2 * kRow);
  }
}

TEST_F(TabLayout, AStripScrolledFurtherThanNeededReturns) {
  TestStrip* strip = Strip(ktTabLayoutAutoSize, ktTabPositionTop, {"100", "100", "100", "100"}, CRect(0, 0, 300, 60));
  // Four tabs of 100 and the margins need 408 pixels in a control 300 wide, so an offset of -60
  // may stand.
  strip->SetScrollOffset(-60);
  EXPECT_EQ(strip->GetScrollOffset(), -60);
  EXPECT_EQ(strip->GetItem(0)->GetRect().left, 2 - 60);
  // Deleting from the back keeps the second index valid. The two tabs left need 2 + 200 + 6 = 208
  // pixels and fit, so the layout must take the offset back to 0 or the first tab would stay cut
  // off.
  strip->DeleteItem(3);
  strip->DeleteItem(2);
  EXPECT_EQ(strip->GetScrollOffset(), 0);
  EXPECT_EQ(strip->GetItem(0)->GetRect().left, 2);
}

TEST_F(TabLayout, SelectingATabPastTheEndScrollsItTwoPixelsInsideTheHeader) {
  TestStrip* strip = Strip(ktTabLayoutAutoSize, ktTabPositionTop, {"100", "100", "100", "100"}, CRect(0, 0, 300, 60));
  // Unscrolled, tab 3 runs from 302 to 402, so the offset has to become the header's right edge -
  // 2 - 402, a negative number.
  strip->SetCurSel(3);
  CRect rcHeader = strip->GetHeaderRect();
  EXPECT_EQ(strip->GetItem(3)->GetRect().right, rcHeader.right - 2);
  EXPECT_LT(strip->GetScrollOffset(), 0);
  // Back to the first: it starts at the margin again.
  strip->SetCurSel(0);
  EXPECT_EQ(strip->GetItem(0)->GetRect().left, rcHeader.left + 2);
  EXPECT_EQ(strip->GetScrollOffset(), 0);
}

// Seven tabs of 50 need 350 pixels, hence three rows of 160. A row could hold three tabs, yet they
// are spread 2, 2, 3 and not 3, 3, 1. Justifying then stretches the rows to 160: 80 + 80 twice,
// and 53 + 53 + 54.
TEST_F(TabLayout, MultiRowFillsRowsAndBringsTheSelectedRowToTheClient) {
  // 160 pixels for the tabs: 169 less the header's last pixel and the margins.
  const CRect rc(0, 0, 169, 120);
  for (BOOL keep : {FALSE, TRUE}) {
    SCOPED_TRACE(keep);
    pm->m_bKeepSelectedRow = keep;
    TestStrip* strip = Strip(ktTabLayoutMultiRow, ktTabPositionTop, {"50", "50", "50", "50", "50", "50", "50"}, rc);
    strip->SetCurSel(5);
    ASSERT_EQ(strip->GetRowCount(), 3);
    EXPECT_EQ(Allotted(strip), (std::vector<int>{80, 80, 80, 80, 53, 53, 54}));
    // Row 0 is next to the client: the lowest band of a top strip.
    int nearest = 3 + 2 * (kRow - 2);
    // Rows overlap by 2 pixels, so their tops are 3, 24 and 45, and 45 is the one beside the
    // client.
    int selectedTop = strip->GetItem(5)->GetRect().top;
    // Tab 5 sits in the row of three. Without m_bKeepSelectedRow that row must have moved next to
    // the client; with it, the row must have stayed elsewhere, hence the comparison with !keep.
    EXPECT_EQ(selectedTop == nearest, !keep);
    // Widths are summed by row number and not by tab index, so the check holds whichever row was
    // brought to the client.
    for (int r = 0; r < 3; ++r) {
      int length = 0;
      for (int i = 0; i < 7; ++i)
        if (strip->GetItem(i)->GetRow() == r) length += strip->GetItem(i)->GetRect().Width();
      EXPECT_EQ(length, 160) << "row " << r;
    }
    EXPECT_EQ(strip->GetScrollOffset(), 0);
    EXPECT_TRUE(strip->GetNavigateButton(1)->GetRect().IsRectEmpty());
  }
}

TEST_F(TabLayout, AnOverlongTabStaysAloneOnItsRow) {
  // With justifying off, tabs keep the lengths of their captions, so the 300 pixels checked below
  // are the tab's own although a row offers 160.
  pm->m_bJustifyRows = FALSE;
  TestStrip* strip = Strip(ktTabLayoutMultiRow, ktTabPositionTop, {"50", "300", "50"}, CRect(0, 0, 169, 120));
  ASSERT_EQ(strip->GetRowCount(), 3);
  std::vector<int> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(strip->GetItem(i)->GetRow());
  // Row numbers count from the client, so neighbours are compared for difference without assuming
  // which tab is on row 0.
  EXPECT_NE(rows[0], rows[1]);
  EXPECT_NE(rows[1], rows[2]);
  EXPECT_EQ(strip->GetItem(1)->GetRect().Width(), 300);
}

TEST_F(TabLayout, WithoutTabsShownTheClientIsTheControlLessTheFrame) {
  pm->m_bShowTabs = FALSE;
  TestStrip* strip = Strip(ktTabLayoutAutoSize, ktTabPositionTop, {"40", "60"}, CRect(0, 0, 300, 100));
  EXPECT_TRUE(strip->GetHeaderRect().IsRectEmpty());
  for (const CRect& rc : Rects(strip)) EXPECT_TRUE(rc.IsRectEmpty());
  EXPECT_EQ(strip->GetClientRect(), CRect(2, 2, 298, 98));
  // Setting the option lays nothing out by itself, so Reposition follows. The static frame takes 4
  // pixels at the left, right and bottom and 3 at the top, instead of 2 all round.
  pm->m_bStaticFrame = TRUE;
  strip->Reposition();
  EXPECT_EQ(strip->GetClientRect(), CRect(4, 3, 296, 96));
}

// The overlap leaves 26 - 1 = 25 pixels to the header. No frame stops there; a single line takes 2
// more on the header's side alone (27 at the top, 100 - 27 = 73 at the bottom, 300 - 27 = 273 at
// the right); a border takes 2 on all four sides.
TEST_F(TabLayout, ClientRectanglePerClientFrame) {
  struct Case {
    int frame;
    int position;
    CRect client;
  };
  // The header is 26 thick (3 + 23); the client overlaps it by a pixel.
  const Case cases[] = {
      {ktTabClientFrameBorder, ktTabPositionTop, CRect(2, 27, 298, 98)},
      {ktTabClientFrameSingleLine, ktTabPositionTop, CRect(0, 27, 300, 100)},
      {ktTabClientFrameNone, ktTabPositionTop, CRect(0, 25, 300, 100)},
      {ktTabClientFrameSingleLine, ktTabPositionBottom, CRect(0, 0, 300, 73)},
      {ktTabClientFrameSingleLine, ktTabPositionLeft, CRect(27, 0, 300, 100)},
      {ktTabClientFrameSingleLine, ktTabPositionRight, CRect(0, 0, 273, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << "/" << c.position);
    pm->m_nClientFrame = c.frame;
    TestStrip* strip = Strip(ktTabLayoutAutoSize, c.position, {"40"}, CRect(0, 0, 300, 100));
    EXPECT_EQ(strip->GetClientRect(), c.client);
  }
  // Without tabs the client is the control.
  TestStrip* empty = Strip(ktTabLayoutAutoSize, ktTabPositionTop, {}, CRect(0, 0, 300, 100));
  // m_nClientFrame still holds the single line of the last case, so this also shows that an empty
  // strip leaves out the frame.
  empty->Reposition();
  EXPECT_EQ(empty->GetClientRect(), CRect(0, 0, 300, 100));
}

TEST_F(TabLayout, InflateRectExTurnsTheMarginsWithThePosition) {
  using AS = CKTTabPaintManager::CAppearanceSet;
  struct Case {
    int position;
    CRect expected;
  };
  // Four different margins, so that a mix-up of sides shows. For a left strip the top margin 2
  // goes to the left edge, 1 to the top, 4 to the right and 3 to the bottom: (10 - 2, 10 - 1, 20 +
  // 4, 20 + 3) = (8, 9, 24, 23).
  const CRect base(10, 10, 20, 20), margins(1, 2, 3, 4);
  const Case cases[] = {
      {ktTabPositionTop, CRect(9, 8, 23, 24)},
      {ktTabPositionLeft, CRect(8, 9, 24, 23)},
      {ktTabPositionBottom, CRect(9, 6, 23, 22)},
      {ktTabPositionRight, CRect(6, 9, 22, 23)},
  };
  for (const Case& c : cases) {
    CRect rc = base;
    AS::InflateRectEx(rc, margins, c.position);
    EXPECT_EQ(rc, c.expected) << c.position;
    // Works on the rectangle just inflated: the two calls must undo each other exactly for the
    // same position.
    AS::DeflateRectEx(rc, margins, c.position);
    EXPECT_EQ(rc, base) << c.position;
  }
}

}  // namespace
}  // namespace tabtest
