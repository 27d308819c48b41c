// The group layout pass: its order, the band's total width, which controls
// start large, the columns and grouped-rows arrangements, reduction from the
// right level by level, collapsing, centring, and the scroll offset when the
// band overflows.
//
// The controls here measure by their effective style only (large 42 × 66,
// small 22 × 22, anything else 70 × 22), and the ribbon's image manager has
// large images for the ids from kLargeIds on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/control_gallery_items.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_group_metrics.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {
namespace {

constexpr UINT kLargeIds = 500;   // 500 to 599 have a large image
constexpr UINT kSmallIds = 100;   // without one
constexpr int kLargeImages = 100;

class SizedControl : public CKTControlButton {
 public:
  explicit SizedControl(int nHeight = 22) : m_nHeightOverride(nHeight) {}
  CSize GetSize(CDC*) override {
    switch (GetStyle()) {
      case ktButtonLarge: return CSize(42, 66);
      case ktButtonIcon: return CSize(22, m_nHeightOverride);
      default: return CSize(GetType() == ktControlGallery ? 120 : 70, m_nHeightOverride);
    }
  }

 private:
  int m_nHeightOverride;
};

// Writes down the layout calls it receives.
class RecordingGroup : public CKTRibbonGroup {
 public:
  explicit RecordingGroup(std::vector<std::string>* pLog, const char* pszName) : m_pLog(pLog), m_strName(pszName) {}
  void OnBeforeCalcSize(CDC* pDC) override {
    Note("before");
    CKTRibbonGroup::OnBeforeCalcSize(pDC);
  }
  int CalcWidth(CDC* pDC) override {
    Note("width");
    return CKTRibbonGroup::CalcWidth(pDC);
  }
  BOOL ReduceSize(int nLevel, int nOverflow) override {
    Note("reduce" + std::to_string(nLevel));
    return CKTRibbonGroup::ReduceSize(nLevel, nOverflow);
  }
  BOOL ExpandSize(int nExtra) override {
    Note("expand");
    return CKTRibbonGroup::ExpandSize(nExtra);
  }
  void RepositionControls(int nWidth, int x, int y, const CRect& rcMargins) override {
    Note("place");
    CKTRibbonGroup::RepositionControls(nWidth, x, y, rcMargins);
  }
  void OnAfterCalcSize() override {
    Note("after");
    CKTRibbonGroup::OnAfterCalcSize();
  }

 private:
  void Note(const std::string& strWhat) { m_pLog->push_back(m_strName + ":" + strWhat); }
  std::vector<std::string>* m_pLog;
  std::string m_strName;
};

// Writes down the ribbon's button height as the group sees it when the pass
// asks for its width.
class MetricsReadingGroup : public CKTRibbonGroup {
 public:
  explicit MetricsReadingGroup(std::vector<int>* pHeights) : m_pHeights(pHeights) {}
  int CalcWidth(CDC* pDC) override {
    m_pHeights->push_back(KTGetRibbonGroupMetrics(GetRibbonBar()).nButtonHeight);
    return CKTRibbonGroup::CalcWidth(pDC);
  }

 private:
  std::vector<int>* m_pHeights;
};

class GroupLayoutTest : public RibbonFixture {
 protected:
  void SetUp() override {
    RibbonFixture::SetUp();
    pFrame = MakeRibbonFrame();
    ASSERT_NE(pFrame, nullptr);
    pRibbon = RibbonOf(pFrame);
    pTab = pRibbon->AddTab("开始", 1);
    // Large images for a block of ids.
    CKTImageManager* pImages = new CKTImageManager;
    std::vector<UINT> ids;
    for (int i = 0; i < kLargeImages; ++i) ids.push_back(kLargeIds + i);
    CWindowDC screen(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 32 * kLargeImages, 32);
    pImages->SetIconsFromBitmap(static_cast<HBITMAP>(bitmap.GetSafeHandle()), ids.data(), kLargeImages,
                                CSize(32, 32), 0, FALSE);
    pRibbon->SetImageManager(pImages);  // the bar takes the reference
    metrics = KTGetRibbonGroupMetrics(pRibbon);
    ASSERT_EQ(metrics.nLargeWidth, 32);
    ASSERT_EQ(metrics.nRowHeight, 22);  // the numbers below assume 22-pixel rows
  }

  CKTRibbonGroup* AddGroup(const char* pszCaption) { return pTab->GetGroups()->AddGroup(pszCaption, -1); }
  // A control measured by its style; large when its id has a large image.
  CKTControl* AddSized(CKTRibbonGroup* pGroup, UINT nId, int nHeight = 22) {
    CKTControl* pControl = pGroup->InsertAt(new SizedControl(nHeight));
    pControl->SetID(static_cast<int>(nId));
    return pControl;
  }
  // One pass over the tab's groups into a band nWidth wide.
  void Layout(int nWidth, const CRect& rcMargins = CRect(0, 0, 0, 0)) {
    CWindowDC dc(nullptr);
    pTab->GetGroups()->CalcLayout(&dc, nWidth, rcMargins);
  }
  // The width the pass gave each group (its rectangle is 5 wider).
  std::vector<int> Widths() const {
    std::vector<int> widths;
    CKTRibbonGroups* pGroups = pTab->GetGroups();
    for (int i = 0; i < pGroups->GetCount(); ++i) widths.push_back(pGroups->GetAt(i)->GetRect().Width() - 5);
    return widths;
  }
  std::vector<int> Styles(CKTRibbonGroup* pGroup) const {
    std::vector<int> styles;
    for (int i = 0; i < pGroup->GetCount(); ++i) styles.push_back(pGroup->GetAt(i)->GetBuiltInStyle());
    return styles;
  }
  int ReducedWidth(CKTRibbonGroup* pGroup) {
    CWindowDC dc(nullptr);
    return pGroup->GetControlGroupPopup()->GetSize(&dc).cx - 5;
  }

  RibbonFrame* pFrame = nullptr;
  CKTRibbonBar* pRibbon = nullptr;
  CKTRibbonTab* pTab = nullptr;
  KTRibbonGroupMetrics metrics;
  std::vector<std::string> callLog;
  std::vector<int> heightLog;
};

TEST_F(GroupLayoutTest, APassMeasuresAllThenReducesThenPlacesThenFinishes) {
  std::vector<std::string>& log = callLog;  // outlives the groups
  CKTRibbonGroups* pGroups = pTab->GetGroups();
  CKTRibbonGroup* pA = pGroups->InsertAt(0, new RecordingGroup(&log, "a"));
  CKTRibbonGroup* pB = pGroups->InsertAt(1, new RecordingGroup(&log, "b"));
  for (int i = 0; i < 3; ++i) {
    AddSized(pA, kLargeIds + i);
    AddSized(pB, kLargeIds + 10 + i);
  }
  // Each group is 2 + 3 × 42 + 2 wide; with 7 between them the band fits
  // exactly: nothing reduces or expands.
  log.clear();
  Layout(130 + 7 + 130);
  EXPECT_EQ(log, (std::vector<std::string>{"a:before", "b:before", "a:width", "b:width", "a:place", "b:place",
                                           "a:after", "b:after"}));
  // Spare width: the last group is asked to expand first, then the first.
  log.clear();
  Layout(400);
  EXPECT_EQ(log, (std::vector<std::string>{"a:before", "b:before", "a:width", "b:width", "b:expand", "a:expand",
                                           "a:place", "b:place", "a:after", "b:after"}));
  // One pixel short: level 0 from the right; one step is enough.
  log.clear();
  Layout(130 + 7 + 129);
  EXPECT_EQ(log, (std::vector<std::string>{"a:before", "b:before", "a:width", "b:width", "b:reduce0", "b:width",
                                           "a:place", "b:place", "a:after", "b:after"}));
}

TEST_F(GroupLayoutTest, GroupsSitSideBySideFiveWiderThanTheirWidthWithTheSpacing) {
  CKTRibbonGroup* pA = AddGroup("A");
  CKTRibbonGroup* pB = AddGroup("B");
  AddSized(pA, kLargeIds);
  AddSized(pB, kSmallIds);
  AddSized(pB, kSmallIds + 1);
  Layout(1000, CRect(4, 3, 8, 3));
  // A: one large column, 2 + 42 + 2; B: two middles stacked, 2 + 70 + 2.
  EXPECT_EQ(Widths(), (std::vector<int>{46, 74}));
  const int nStep = 46 + 5 + metrics.nSpacing;
  EXPECT_EQ(pA->GetRect(), CRect(4, 3, 4 + 46 + 5, 3 + metrics.nGroupsHeight - 7));
  EXPECT_EQ(pB->GetRect().left, 4 + nStep);
  // The controls are placed 2 in and 2 down from the group's corner.
  EXPECT_EQ(pA->GetAt(0)->GetRect(), CRect(4 + 2 + 2, 3 + 2, 4 + 2 + 2 + 42, 3 + 2 + 66));
  EXPECT_EQ(pB->GetAt(1)->GetRect(), CRect(4 + nStep + 4, 3 + 2 + 22, 4 + nStep + 4 + 70, 3 + 2 + 44));
  EXPECT_EQ(pTab->GetGroups()->GetScrollOffset(), 0);
}

TEST_F(GroupLayoutTest, OnlyControlsWithALargeImageStartLargeAndNeverGalleriesOrGroupedRows) {
  CKTRibbonGroup* pColumns = AddGroup("A");
  AddSized(pColumns, kLargeIds);
  AddSized(pColumns, kSmallIds);
  AddSized(pColumns, kLargeIds + 1)->SetType(ktControlGallery);
  AddSized(pColumns, kLargeIds + 2)->SetStyle(ktButtonIcon);  // an own style wins
  CKTRibbonGroup* pGrouped = AddGroup("B");
  pGrouped->SetControlsGrouping(TRUE);
  AddSized(pGrouped, kLargeIds + 3);
  Layout(2000);
  EXPECT_EQ(Styles(pColumns), (std::vector<int>{ktButtonLarge, ktButtonIconAndCaption, 0, 0}));
  EXPECT_EQ(Styles(pGrouped), (std::vector<int>{0}));
  EXPECT_EQ(pColumns->GetAt(3)->GetStyle(), ktButtonIcon);
}

TEST_F(GroupLayoutTest, ColumnsStackControlsUntilALargeOneABlockOrTheHeightEndsThem) {
  // Column height 3 × 22 + 1: three middles fit, a fourth starts a column;
  // a large control always starts one; a separator adds 6.
  CKTRibbonGroup* pGroup = AddGroup("A");
  for (int i = 0; i < 4; ++i) AddSized(pGroup, kSmallIds + i);
  AddSized(pGroup, kLargeIds);
  AddSized(pGroup, kSmallIds + 4);
  AddSized(pGroup, kSmallIds + 5)->SetBeginGroup(TRUE);
  AddSized(pGroup, kSmallIds + 6);
  Layout(2000);
  const int x0 = pGroup->GetRect().left + 2, y0 = pGroup->GetRect().top + 2;
  const struct {
    int nLeft, nTop, nWidth, nHeight;
  } expected[] = {
      {2, 0, 70, 22},   {2, 22, 70, 22}, {2, 44, 70, 22}, {72, 0, 70, 22},  // a fourth middle: new column
      {142, 0, 42, 66},                                                     // large: its own column
      {184, 0, 70, 22},                                                     // after a large one
      {260, 0, 70, 22},                                                     // 184 + 70 + 6: a block
      {260, 22, 70, 22},
  };
  for (int i = 0; i < pGroup->GetCount(); ++i) {
    const CRect rc = pGroup->GetAt(i)->GetRect();
    EXPECT_EQ(rc, CRect(x0 + expected[i].nLeft, y0 + expected[i].nTop, x0 + expected[i].nLeft + expected[i].nWidth,
                        y0 + expected[i].nTop + expected[i].nHeight))
        << i;
    EXPECT_EQ(pGroup->GetAt(i)->GetWrap(), i == 0) << i;
  }
  EXPECT_EQ(Widths(), (std::vector<int>{330 + 2}));
  // A caption wider than the content makes the group as wide as it.
  pGroup->SetCaption("一个非常非常非常非常非常非常非常非常非常非常非常非常长的组标题");
  CKTRibbonGroup* pNarrow = AddGroup("一个非常非常非常非常长的组标题");
  AddSized(pNarrow, kSmallIds + 7);
  Layout(3000);
  CWindowDC dc(nullptr);
  EXPECT_EQ(Widths()[1], pNarrow->GetCaptionWidth(&dc));
  EXPECT_GT(Widths()[1], 74);
}

// Three groups of six large buttons reduced at falling widths: every group
// turns large to middle (a column of three at a time, from the right)
// before any turns middle to small, and every group is small before any
// collapses. A group is 256 wide large, 200 half middle, 144 middle, 96
// half small, 48 small; collapsed it is its popup button.
TEST_F(GroupLayoutTest, GroupsReduceFromTheRightLevelByLevel) {
  CKTRibbonGroup* groups[3] = {AddGroup("A"), AddGroup("B"), AddGroup("C")};
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < 6; ++i) AddSized(groups[g], kLargeIds + 10 * g + i);
  const int r = ReducedWidth(groups[0]);
  const struct {
    int nWidth;
    std::vector<int> widths;
    std::vector<bool> reduced;
  } cases[] = {
      {800, {256, 256, 256}, {false, false, false}},  // room to spare
      {782, {256, 256, 256}, {false, false, false}},  // exactly
      {726, {256, 256, 200}, {false, false, false}},
      {700, {256, 256, 144}, {false, false, false}},
      {600, {256, 144, 144}, {false, false, false}},
      {450, {144, 144, 144}, {false, false, false}},
      {400, {144, 144, 96}, {false, false, false}},
      {300, {144, 48, 48}, {false, false, false}},
      {150, {48, 48, r}, {false, false, true}},
      {100, {r, r, r}, {true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nWidth);
    Layout(c.nWidth);
    EXPECT_EQ(Widths(), c.widths);
    for (int g = 0; g < 3; ++g) {
      EXPECT_EQ(static_cast<bool>(groups[g]->IsReduced()), c.reduced[g]) << g;
      // A collapsed group shows its popup button over its whole rectangle.
      CKTControl* pPopup = groups[g]->GetControlGroupPopup();
      EXPECT_EQ(pPopup->IsVisible(), c.reduced[g]) << g;
      if (c.reduced[g]) {
        EXPECT_EQ(pPopup->GetRect(), groups[g]->GetRect()) << g;
      }
      EXPECT_EQ(groups[g]->GetAt(0)->IsVisible(), !c.reduced[g]) << g;
    }
  }
  // A wider band gives the large buttons back.
  Layout(800);
  EXPECT_EQ(Widths(), (std::vector<int>{256, 256, 256}));
  EXPECT_TRUE(pRibbon->IsUpdateUIAfterLayout());  // groups left the collapsed state
}

// A sized control counting its measurings by the style it had.
class CountingControl : public SizedControl {
 public:
  CSize GetSize(CDC* pDC) override {
    ++measured[GetStyle()];
    return SizedControl::GetSize(pDC);
  }
  std::map<int, int> measured;
};

// However many steps the reduction takes, a pass measures a control once at
// each style it is given, never again at a style it was measured in.
TEST_F(GroupLayoutTest, APassMeasuresEachControlOnceForEachStyleItTakes) {
  std::vector<CountingControl*> controls;
  for (int g = 0; g < 3; ++g) {
    CKTRibbonGroup* pGroup = AddGroup("组");
    for (int i = 0; i < 6; ++i) {
      auto* pControl = new CountingControl;
      pGroup->InsertAt(pControl)->SetID(static_cast<int>((i % 2 ? kLargeIds : kSmallIds) + 10 * g + i));
      controls.push_back(pControl);
    }
  }
  for (int nWidth : {800, 726, 600, 450, 400, 300, 150, 100}) {
    SCOPED_TRACE(nWidth);
    for (CountingControl* pControl : controls) pControl->measured.clear();
    Layout(nWidth);
    for (size_t i = 0; i < controls.size(); ++i) {
      ASSERT_FALSE(controls[i]->measured.empty()) << i;
      for (const auto& entry : controls[i]->measured)
        EXPECT_EQ(entry.second, 1) << i << " style " << entry.first;
    }
  }
}

TEST_F(GroupLayoutTest, CollapsingNeedsTwoControlsAndLevelZeroThree) {
  CKTRibbonGroup* pOne = AddGroup("A");
  AddSized(pOne, kLargeIds);
  Layout(10);
  EXPECT_FALSE(pOne->IsReduced());
  EXPECT_EQ(Styles(pOne), (std::vector<int>{ktButtonLarge}));
  // Two large buttons cannot go to middle (level 0 needs three): the group
  // collapses.
  CKTRibbonGroup* pTwo = AddGroup("B");
  AddSized(pTwo, kLargeIds + 1);
  AddSized(pTwo, kLargeIds + 2);
  Layout(46 + 7 + 60);
  EXPECT_TRUE(pTwo->IsReduced());
  EXPECT_EQ(Styles(pTwo), (std::vector<int>{ktButtonLarge, ktButtonLarge}));
}

TEST_F(GroupLayoutTest, AGroupWhoseControlsAreAllHiddenKeepsItsCollapsedState) {
  CKTRibbonGroup* pGroup = AddGroup("A");
  AddSized(pGroup, kLargeIds);
  AddSized(pGroup, kLargeIds + 1);
  Layout(30);
  ASSERT_TRUE(pGroup->IsReduced());
  pGroup->GetAt(0)->SetVisible(FALSE);
  pGroup->GetAt(1)->SetVisible(FALSE);
  Layout(2000);
  EXPECT_TRUE(pGroup->IsReduced());
  pGroup->GetAt(0)->SetVisible(TRUE);
  Layout(2000);
  EXPECT_FALSE(pGroup->IsReduced());
}

TEST_F(GroupLayoutTest, ACaptionWiderThanItsContentShrinksOnlyAtLevelTwoAndNotBelowTheContent) {
  CKTRibbonGroup* pGroup = AddGroup("一个非常非常非常非常长的组标题");
  AddSized(pGroup, kSmallIds);  // one middle: content 74
  CWindowDC dc(nullptr);
  const int nCaption = pGroup->GetCaptionWidth(&dc);
  ASSERT_GT(nCaption, 74 + 20);
  Layout(nCaption - 10);
  EXPECT_EQ(Widths(), (std::vector<int>{nCaption - 10}));
  EXPECT_EQ(Styles(pGroup), (std::vector<int>{ktButtonIconAndCaption}));  // no small yet
  Layout(20);
  EXPECT_EQ(Widths(), (std::vector<int>{74}));
  EXPECT_FALSE(pGroup->IsReduced());
}

TEST_F(GroupLayoutTest, LevelTwoMakesSmallsOnlyWhenAColumnHoldsFewerThanTheGroupElseAGalleryBecomesAButton) {
  // Four controls (three middles and a gallery): a column of middles goes
  // small first.
  CKTRibbonGroup* pFour = AddGroup("A");
  for (int i = 0; i < 3; ++i) AddSized(pFour, kSmallIds + i);
  AddSized(pFour, kSmallIds + 3)->SetType(ktControlGallery);
  Layout(2000);
  const int nFull = Widths()[0];
  EXPECT_EQ(nFull, 2 + 70 + 120 + 2);
  Layout(nFull - 1);
  EXPECT_EQ(Styles(pFour), (std::vector<int>{ktButtonIcon, ktButtonIcon, ktButtonIcon, 0}));
  // Three controls (a column's worth): the gallery turns into a button.
  pFour->RemoveAt(0);
  Layout(2000);
  Layout(Widths()[0] - 1);
  EXPECT_EQ(Styles(pFour), (std::vector<int>{ktButtonIconAndCaption, ktButtonIconAndCaption, ktButtonLarge}));
  EXPECT_EQ(Widths(), (std::vector<int>{2 + 70 + 42 + 2}));
}

TEST_F(GroupLayoutTest, ABandTooNarrowAfterCollapsingScrolls) {
  for (int g = 0; g < 4; ++g) {
    CKTRibbonGroup* pGroup = AddGroup("A");
    AddSized(pGroup, kLargeIds + g);  // one control: never collapsed
  }
  // 4 groups of 46 with 5 + spacing each, less 7: more than 100.
  const int nTotal = 4 * (46 + 5 + metrics.nSpacing) - 7;
  pRibbon->SetGroupsScrollPos(1000);  // asked for more than there is
  Layout(100);
  EXPECT_EQ(pTab->GetGroups()->GetScrollOffset(), nTotal - 100);
  EXPECT_EQ(pTab->GetGroups()->GetAt(0)->GetRect().left, -(nTotal - 100));
  EXPECT_TRUE(pRibbon->GetScrollLeftButton()->IsVisible());
  EXPECT_FALSE(pRibbon->GetScrollRightButton()->IsVisible());
  pRibbon->SetGroupsScrollPos(0);
  Layout(100);
  EXPECT_EQ(pTab->GetGroups()->GetScrollOffset(), 0);
  EXPECT_FALSE(pRibbon->GetScrollLeftButton()->IsVisible());
  EXPECT_TRUE(pRibbon->GetScrollRightButton()->IsVisible());
  Layout(2000);
  EXPECT_FALSE(pRibbon->GetScrollLeftButton()->IsVisible());
  EXPECT_FALSE(pRibbon->GetScrollRightButton()->IsVisible());
}

// ---- Grouped rows

TEST_F(GroupLayoutTest, GroupedRowsBreakAtForcedBreaksOrAtHalfTheSingleRowOrInThree) {
  CKTRibbonGroup* pGroup = AddGroup("A");
  pGroup->SetControlsGrouping(TRUE);
  // Three blocks of two small buttons.
  for (int i = 0; i < 6; ++i) {
    CKTControl* pControl = AddSized(pGroup, kSmallIds + i);
    pControl->SetStyle(ktButtonIcon);
    pControl->SetBeginGroup(i == 2 || i == 4);
  }
  auto rowStarts = [&] {
    std::vector<int> starts;
    for (int i = 0; i < pGroup->GetCount(); ++i)
      if (pGroup->GetAt(i)->GetWrap()) starts.push_back(i);
    return starts;
  };
  // One row of 142 (six 22s, two gaps of 3, 4 more) splits where a block
  // passes half of it: two rows. Spare 23 of 67: gaps 8 and 7.
  Layout(2000);
  EXPECT_EQ(rowStarts(), (std::vector<int>{0, 2}));
  EXPECT_EQ(Widths(), (std::vector<int>{95}));
  const int y0 = pGroup->GetRect().top + 2, x0 = pGroup->GetRect().left + 2;
  EXPECT_EQ(pGroup->GetAt(0)->GetRect().top, y0 + 8);
  EXPECT_EQ(pGroup->GetAt(2)->GetRect(), CRect(x0 + 2, y0 + 22 + 15, x0 + 24, y0 + 44 + 15));
  EXPECT_EQ(pGroup->GetAt(4)->GetRect().left, x0 + 49);
  // Too narrow: level 1 lets the rows become three, a block each.
  Layout(90);
  EXPECT_EQ(pGroup->GetRowsMode(), 3);
  EXPECT_EQ(rowStarts(), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(Widths(), (std::vector<int>{48}));
  // Flags bit 0x80 forces a break wherever it is.
  pGroup->GetAt(5)->SetFlags(pGroup->GetAt(5)->GetFlags() | 0x80);
  Layout(2000);
  EXPECT_EQ(rowStarts(), (std::vector<int>{0, 5}));
}

// ---- Centring

TEST_F(GroupLayoutTest, CentringSpreadsTheSpareHeightOfAColumnIntoEqualGaps) {
  CKTRibbonGroup* pGroup = AddGroup("A");
  pGroup->SetControlsCentering(TRUE);
  for (int i = 0; i < 3; ++i) AddSized(pGroup, kSmallIds + i, 20);
  Layout(2000);
  // 66 high, three controls of 20: a gap of (66 - 60) / 4 = 1.
  const int y0 = pGroup->GetRect().top + 2;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pGroup->GetAt(i)->GetRect().top, y0 + 20 * i + (i + 1)) << i;
}

// ---- Expansion

TEST_F(GroupLayoutTest, OnlyTheLastResizableGalleryGrowsByWholeItemsUpToAllOfThem) {
  CKTCommandBars* pBars = pFrame->GetCommandBars();
  pBars->EnableActions();
  constexpr int kGalleryId = 7000, kItemWidth = 30, kItems = 10;
  CKTControlGalleryItems* pItems = CKTControlGalleryItems::CreateItems(pBars, kGalleryId);
  ASSERT_NE(pItems, nullptr);
  pItems->SetItemSize(CSize(kItemWidth, kItemWidth));
  for (int i = 0; i < kItems; ++i) pItems->AddItem(i + 1);
  CKTRibbonGroup* pFirst = AddGroup("A");
  CKTRibbonGroup* pSecond = AddGroup("B");
  auto* pLeft = static_cast<CKTControlGallery*>(pFirst->Add(ktControlGallery, kGalleryId));
  auto* pRight = static_cast<CKTControlGallery*>(pSecond->Add(ktControlGallery, kGalleryId));
  ASSERT_TRUE(pLeft && pRight);
  pLeft->SetResizable(TRUE, FALSE);
  pRight->SetResizable(TRUE, FALSE);
  pLeft->SetWidth(100);
  pRight->SetWidth(100);
  Layout(2000);
  const std::vector<int> tight = {2 + 100 + 2, 2 + 100 + 2};
  const int nTotal = tight[0] + 7 + tight[1];
  const int nFull = kItemWidth * kItems + pRight->GetBorders().left + pRight->GetBorders().right;
  const struct {
    int nSpare;
    int nRightWidth;
  } cases[] = {
      {0, 100},                          // no spare width: nothing grows
      {kItemWidth - 1, 100},             // less than an item
      {2 * kItemWidth + 5, 100 + 2 * kItemWidth},  // whole items only
      {2000, nFull},                     // never past all the items
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nSpare);
    Layout(nTotal + c.nSpare);
    EXPECT_EQ(Widths(), (std::vector<int>{tight[0], 2 + c.nRightWidth + 2}));
    EXPECT_EQ(pRight->GetRect().Width(), c.nRightWidth);
    EXPECT_EQ(pLeft->GetRect().Width(), 100);
  }
  // A gallery that is not resizable is passed over: the next group's grows.
  pRight->SetResizable(FALSE, FALSE);
  Layout(nTotal + 2 * kItemWidth);
  EXPECT_EQ(Widths(), (std::vector<int>{2 + 100 + 2 * kItemWidth + 2, tight[1]}));
}

// ---- Labels

TEST_F(GroupLayoutTest, EditsAndCombosOfOneColumnShareTheWidestLabel) {
  CKTRibbonGroup* pGroup = AddGroup("A");
  CKTControlEdit* pShort = new CKTControlEdit;
  CKTControlEdit* pLong = new CKTControlEdit;
  CKTControlComboBox* pCombo = new CKTControlComboBox;
  pGroup->AddControl(pShort, kSmallIds);
  pGroup->AddControl(pLong, kSmallIds + 1);
  pGroup->AddControl(pCombo, kSmallIds + 2);
  pShort->SetCaption("名");
  pLong->SetCaption("客户名称");
  pCombo->SetCaption("类别");
  for (CKTControl* pControl : {static_cast<CKTControl*>(pShort), static_cast<CKTControl*>(pLong),
                               static_cast<CKTControl*>(pCombo)})
    pControl->SetWidth(160);
  pShort->ShowLabel(TRUE);
  pLong->ShowLabel(TRUE);
  pCombo->SetLabelWidth(10);
  Layout(2000);
  ASSERT_EQ(pShort->GetRect().left, pLong->GetRect().left);
  ASSERT_EQ(pShort->GetRect().right, pCombo->GetRect().right);
  const int nWidest = std::max({pShort->GetLabelWidth(), pLong->GetLabelWidth(), pCombo->GetLabelWidth()});
  EXPECT_GT(nWidest, 10);
  EXPECT_EQ(pShort->GetLabelWidth(), nWidest);
  EXPECT_EQ(pLong->GetLabelWidth(), nWidest);
  EXPECT_EQ(pCombo->GetLabelWidth(), nWidest);
}

// A pass gathers the ribbon's metrics once; a change made between passes is
// seen by the next pass, and by readers outside any pass.
TEST_F(GroupLayoutTest, EachPassSeesTheRibbonsMetricsAsTheyAreWhenItStarts) {
  std::vector<int>& heights = heightLog;  // outlives the groups
  CKTRibbonGroup* pGroup = pTab->GetGroups()->InsertAt(0, new MetricsReadingGroup(&heights));
  AddSized(pGroup, kSmallIds);
  const int nFirst = metrics.nButtonHeight;
  for (int nGrowth : {0, 6, 9}) {
    SCOPED_TRACE(nGrowth);
    if (nGrowth) pRibbon->SetButtonSize(CSize(nFirst + nGrowth, nFirst + nGrowth));
    EXPECT_EQ(KTGetRibbonGroupMetrics(pRibbon).nButtonHeight, nFirst + nGrowth);
    heights.clear();
    Layout(1000);
    EXPECT_EQ(heights, std::vector<int>{nFirst + nGrowth});
  }
}

}  // namespace
}  // namespace ribbontest
