// The ribbon bar: its controls after construction, tabs and their
// selection, resource captions, the system button, heights and options,
// keyboard cues and sizes, docking in the top dock bar, and the pixels of
// the tab row.
#include <gtest/gtest.h>

#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {
namespace {

// Exercises a ribbon bar in two settings: bare, made with new and ended by InternalRelease, and
// inside a frame from MakeRibbonFrame, where RibbonOf finds the bar and the test does not release
// it. Construction, tabs, captions and the system button need no window; heights, docking and
// pixels are checked in a frame. Tests that read rectangles or pixels first add their tabs, then
// call RecalcFrameLayout and pump messages, because the rectangles come out of that layout.
// Expected positions are built from the bar's own height getters where possible; the plain numbers
// hold for the fixture's test face.
class RibbonBarTest : public RibbonFixture {};

TEST_F(RibbonBarTest, ConstructionMakesTheFiveStructuralControlsInOrder) {
  CKTRibbonBar* pRibbon = new CKTRibbonBar;
  EXPECT_EQ(pRibbon->GetFlags(), 0x440u);
  EXPECT_EQ(pRibbon->GetBarStyle(), 0u);
  EXPECT_FALSE(pRibbon->IsCustomizable());
  EXPECT_TRUE(pRibbon->IsRibbonBar());
  // Fatal on failure, because the lines below index controls 0 to 4 and dereference what they get.
  ASSERT_EQ(pRibbon->GetControlCount(), 5);
  EXPECT_EQ(pRibbon->GetControl(0), pRibbon->GetScrollRightButton());
  EXPECT_EQ(pRibbon->GetControl(1), pRibbon->GetScrollLeftButton());
  EXPECT_EQ(pRibbon->GetControl(0)->GetFlags(), 0x12u);
  EXPECT_EQ(pRibbon->GetControl(2)->GetID(), KT_ID_RIBBON_QUICKACCESS);
  EXPECT_EQ(pRibbon->GetControl(3)->GetID(), KT_ID_RIBBON_QUICKACCESS_MORE);
  EXPECT_EQ(pRibbon->GetControl(4)->GetID(), KT_ID_RIBBON_CONTROL_TAB);
  EXPECT_EQ(pRibbon->GetControl(4), pRibbon->GetControlTab());
  EXPECT_EQ(pRibbon->GetControl(2)->GetFlags(), 0x18u);
  EXPECT_EQ(pRibbon->GetControl(4)->GetFlags(), 0x10u);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(pRibbon->GetControl(i)->IsTemporary()) << i;
  EXPECT_FALSE(pRibbon->IsBackstageVisible());
  EXPECT_EQ(pRibbon->GetSystemButton(), nullptr);
  pRibbon->InternalRelease();
}

TEST_F(RibbonBarTest, OnlyTheFirstTabInsertedAtZeroIsSelected) {
  CKTRibbonBar* pRibbon = new CKTRibbonBar;
  EXPECT_EQ(pRibbon->GetType(), ktBarTypeMenuBar);
  pRibbon->InsertTab(5, "插入", 2);  // index past the end, not 0: no selection
  EXPECT_EQ(pRibbon->GetSelectedTab(), nullptr);
  // The first tab turns the bar from a menu bar into a ribbon, whether or not that tab gets
  // selected.
  EXPECT_EQ(pRibbon->GetType(), ktBarTypeRibbon);
  CKTRibbonTab* pFirst = pRibbon->InsertTab(0, "开始", 1);
  EXPECT_EQ(pRibbon->GetSelectedTab(), pFirst);
  pRibbon->InsertTab(0, "视图", 3);  // a tab is selected already
  EXPECT_EQ(pRibbon->GetSelectedTab(), pFirst);
  // The order is now 视图, 开始, 插入 (ids 3, 1, 2). The insertion in front moved the selected tab from
  // index 0 to 1: the selection follows the tab, not the position.
  EXPECT_EQ(pRibbon->GetSelectedTabIndex(), 1);
  EXPECT_EQ(pFirst->GetRibbonBar(), pRibbon);
  EXPECT_EQ(pFirst->GetParent(), pRibbon);
  EXPECT_EQ(pRibbon->FindTab(2)->GetCaption(), CString("插入"));
  EXPECT_EQ(pRibbon->FindTab(9), nullptr);
  EXPECT_EQ(pRibbon->GetTab(-1), nullptr);
  EXPECT_EQ(pRibbon->GetTab(pRibbon->GetTabCount()), nullptr);
  EXPECT_EQ(pRibbon->GetTab(pRibbon->GetTabCount() - 1)->GetId(), 2);
  // Index 1 and id 1 both mean 开始 at this point, which is the selected tab; two tabs remain.
  pRibbon->RemoveTab(1);
  EXPECT_EQ(pRibbon->GetTabCount(), 2);
  pRibbon->RemoveAllTabs();
  EXPECT_EQ(pRibbon->GetTabCount(), 0);
  EXPECT_EQ(pRibbon->GetSelectedTabIndex(), -1);
  pRibbon->InternalRelease();
}

TEST_F(RibbonBarTest, ResourceCaptionsReadTheirNewlineFields) {
  CKTRibbonBar* pRibbon = new CKTRibbonBar;
  // Expected caption, tooltip and key tip for each string resource. Where the string has no
  // caption of its own, the tooltip text stands in, so two rows show the same text twice. A
  // missing resource still adds a tab, with its id and three empty strings; EXPECT_STREQ tells an
  // empty string from null, so the getters must not return null.
  struct Row {
    UINT nId;
    const char* pszCaption;
    const char* pszTooltip;
    const char* pszKeyTip;
  } rows[] = {
      {kTabPlain, "开始", "", ""},
      {kTabOneNewline, "只有提示", "只有提示", ""},  // no field 2: field 1
      {kTabTwoNewlines, "插入", "提示", ""},
      {kTabThreeNewlines, "视图", "提示", "V"},
      {kTabEmptyCaption, "提示", "提示", "R"},
      {kTabMissing, "", "", ""},
  };
  for (const Row& row : rows) {
    CKTRibbonTab* pTab = pRibbon->AddTabFromResource(row.nId);
    EXPECT_STREQ(pTab->GetCaption(), row.pszCaption) << row.nId;
    EXPECT_STREQ(pTab->GetStoredTooltip(), row.pszTooltip) << row.nId;
    EXPECT_STREQ(pTab->GetKeyboardTip(), row.pszKeyTip) << row.nId;
    EXPECT_EQ(pTab->GetId(), static_cast<int>(row.nId));
  }
  pRibbon->InternalRelease();
}

TEST_F(RibbonBarTest, AddSystemButtonTwiceKeepsTheFirstButtonAndId) {
  CKTRibbonBar* pRibbon = new CKTRibbonBar;
  CKTControlPopup* pButton = pRibbon->AddSystemButton(700);
  ASSERT_NE(pButton, nullptr);
  EXPECT_TRUE(pButton->IsKindOf(RUNTIME_CLASS(CKTRibbonControlSystemButton)));
  // The button goes in front of the structural controls and moves each of them up by one, which
  // makes six controls in all. The second AddSystemButton must leave that count alone.
  EXPECT_EQ(pRibbon->GetControl(0), pButton);
  EXPECT_EQ(pButton->GetID(), 700);
  EXPECT_EQ(pButton->GetFlags(), 0x18u);
  EXPECT_FALSE(pButton->GetPopuped());
  CKTCommandBar* pPopup = pButton->GetCommandBar();
  ASSERT_NE(pPopup, nullptr);
  EXPECT_TRUE(pPopup->IsKindOf(RUNTIME_CLASS(CKTRibbonSystemPopupBar)));
  // The order is left, top, right, bottom: 6 at the sides, 18 above and 29 below.
  EXPECT_EQ(static_cast<CKTPopupBar*>(pPopup)->GetStoredBorders(), CRect(6, 18, 6, 29));
  EXPECT_FALSE(pPopup->IsGripperVisible());
  EXPECT_EQ(pRibbon->AddSystemButton(800), pButton);
  EXPECT_EQ(pButton->GetID(), 700);
  EXPECT_EQ(pRibbon->GetControlCount(), 6);
  pRibbon->InternalRelease();
}

TEST_F(RibbonBarTest, HeightsFollowTheOptionsAndTheOverrides) {
  RibbonFrame* pFrame = MakeRibbonFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  ASSERT_NE(pRibbon, nullptr);
  CKTRibbonPaintManager* pPainter = pRibbon->GetRibbonPaintManager();
  ASSERT_NE(pPainter, nullptr);
  EXPECT_EQ(pRibbon->GetTabsHeight(), pPainter->GetTabHeight());
  pRibbon->SetTabsVisible(FALSE);
  // Hidden tabs still leave 2 pixels, so sums over the bar's heights must not take the row as 0.
  EXPECT_EQ(pRibbon->GetTabsHeight(), 2);
  pRibbon->SetTabsVisible(TRUE);

  // No selection: no groups area.
  EXPECT_FALSE(pRibbon->IsGroupsVisible());
  // GetGroupsHeight is the height the groups have when shown; GetGroupsAreaHeight is what they
  // take up now. The area is 0 without a selected tab, while minimised or with the groups switched
  // off, and otherwise equals the groups' height.
  EXPECT_EQ(pRibbon->GetGroupsAreaHeight(), 0);
  // On an empty bar the added tab lands at index 0 and is selected, which brings up the groups
  // area.
  pRibbon->AddTab("开始", 1);
  EXPECT_TRUE(pRibbon->IsGroupsVisible());
  // 3 × 22 + 17 + 10 in the test face.
  EXPECT_EQ(pRibbon->GetGroupsHeight(), 93);
  EXPECT_EQ(pRibbon->GetGroupsAreaHeight(), 93);
  pRibbon->SetMinimized(TRUE);
  EXPECT_EQ(pRibbon->GetGroupsAreaHeight(), 0);
  pRibbon->SetMinimized(FALSE);
  pRibbon->SetGroupsVisible(FALSE);
  EXPECT_EQ(pRibbon->GetGroupsAreaHeight(), 0);
  pRibbon->SetGroupsVisible(TRUE);
  // The 50 replaces only the 66 of the three control rows; 17 and 10 are still added, giving 77.
  // SetGroupsHeight below replaces the whole sum and wins over the control height set here.
  pRibbon->SetGroupControlsHeight(50);
  EXPECT_EQ(pRibbon->GetGroupsHeight(), 50 + 17 + 10);
  pRibbon->SetGroupsHeight(120);
  EXPECT_EQ(pRibbon->GetGroupsHeight(), 120);
}

TEST_F(RibbonBarTest, KeyboardCuesAndSizesFallBackInOrder) {
  RibbonFrame* pFrame = MakeRibbonFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  CKTCommandBars* pBars = pFrame->GetCommandBars();
  // Cues show when the command bars have them on and the keyboard tips option is off. With the
  // option on they stay hidden even when asked for.
  struct CueRow {
    BOOL bKeyboardTips;
    BOOL bCues;
    BOOL bVisible;
  } cueRows[] = {{FALSE, TRUE, TRUE}, {FALSE, FALSE, FALSE}, {TRUE, TRUE, FALSE}};
  for (const CueRow& row : cueRows) {
    pBars->GetCommandBarsOptions()->bShowKeyboardTips = row.bKeyboardTips;
    pBars->SetKeyboardCuesVisible(row.bCues);
    EXPECT_EQ(pRibbon->IsKeyboardCuesVisible(), row.bVisible) << row.bKeyboardTips << row.bCues;
  }
  pBars->GetCommandBarsOptions()->bShowKeyboardTips = FALSE;
  CKTRibbonBar* pLone = new CKTRibbonBar;
  EXPECT_TRUE(pLone->IsKeyboardCuesVisible());  // without command bars

  // Icons: the bar's own, else the options', else 16 × 16.
  EXPECT_EQ(pRibbon->GetIconSize(), CSize(16, 16));
  // The field is written directly, with no call that tells the ribbon, so GetIconSize has to read
  // the options afresh on each call.
  pBars->GetCommandBarsOptions()->IconsSize = CSize(24, 24);
  EXPECT_EQ(pRibbon->GetIconSize(), CSize(24, 24));
  pRibbon->SetIconSize(CSize(20, 20));
  EXPECT_EQ(pRibbon->GetIconSize(), CSize(20, 20));
  // Buttons: the bar's own, else a square of the control height.
  EXPECT_EQ(pRibbon->GetButtonSize(), CSize(22, 22));
  pRibbon->SetButtonSize(CSize(30, 28));
  EXPECT_EQ(pRibbon->GetButtonSize(), CSize(30, 28));
  pLone->InternalRelease();
}

TEST_F(RibbonBarTest, TheQuickAccessButtonsAreThirteenTwentySecondsOfTheControlHeight) {
  RibbonFrame* pFrame = MakeRibbonFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  // The null argument means the size has to come from the control height alone: 22 × 13 / 22 gives
  // a width of 13, at the full height of 22.
  EXPECT_EQ(pRibbon->GetQuickAccessPopup()->GetSize(nullptr), CSize(13, 22));
  EXPECT_EQ(pRibbon->GetQuickAccessMorePopup()->GetSize(nullptr), CSize(13, 22));
}

TEST_F(RibbonBarTest, TheRibbonKeepsTheFirstRowOfTheTopDockBarAlone) {
  RibbonFrame* pFrame = MakeRibbonFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  CKTCommandBars* pBars = pFrame->GetCommandBars();
  EXPECT_EQ(pBars->GetMenuBar(), pRibbon);
  EXPECT_EQ(pRibbon->GetType(), ktBarTypeMenuBar);  // no tab yet
  pRibbon->AddTab("开始", 1);
  // The same bar has changed its type, and GetMenuBar must still find it although it is no longer
  // of the menu bar type.
  EXPECT_EQ(pBars->GetMenuBar()->GetType(), ktBarTypeRibbon);
  CKTToolBar* pToolBar = pBars->Add("标准", 0xE801);
  ASSERT_NE(pToolBar, nullptr);
  pToolBar->GetControls()->AddByType(ktControlButton, 0xE100);
  pBars->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  CRect rcRibbon, rcToolBar;
  pRibbon->GetWindowRect(&rcRibbon);
  pToolBar->GetWindowRect(&rcToolBar);
  CRect rcFrameClient;
  pFrame->GetClientRect(&rcFrameClient);
  pFrame->ClientToScreen(&rcFrameClient);
  EXPECT_EQ(rcRibbon.Width(), rcFrameClient.Width());
  // The ribbon's window covers the caption band as well as the tab row and the groups, so all
  // three heights add up to it.
  EXPECT_EQ(rcRibbon.Height(), pRibbon->GetCaptionHeight() + pRibbon->GetTabsHeight() + pRibbon->GetGroupsHeight());
  EXPECT_GE(rcToolBar.top, rcRibbon.bottom);  // a row of its own
  // The top dock bar lets the frame's caption through.
  CKTDockBar* pDock = pRibbon->GetDockBar();
  ASSERT_NE(pDock, nullptr);
  CRect rcDock;
  pDock->GetWindowRect(&rcDock);
  // WM_NCHITTEST takes screen coordinates, here one pixel inside the dock bar's corner.
  // HTTRANSPARENT makes Windows pass the question on to the window underneath in the same thread,
  // so the frame can answer for its caption.
  EXPECT_EQ(pDock->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rcDock.left + 1, rcDock.top + 1)), HTTRANSPARENT);
}

TEST_F(RibbonBarTest, TheControlTabTakesTheTabRowPastTheSystemButtonUnderTheCaption) {
  RibbonFrame* pFrame = MakeRibbonFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  pRibbon->AddSystemButton(700);
  pRibbon->AddTab("开始", 1);
  pRibbon->AddTab("插入", 2);
  pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  CRect rcClient;
  pRibbon->GetClientRect(&rcClient);
  // The round system button is tab row + quick access - 3 wide; the strip
  // takes the rest of the tab row, below the caption band.
  const int nCaption = pRibbon->GetCaptionHeight(), nTabs = pRibbon->GetTabsHeight();
  const int nSystem = nTabs + pRibbon->GetQuickAccessHeight() - 3;
  // The button starts one pixel above the client area and ends at nSystem - 2, so it is nSystem
  // wide but nSystem - 1 high.
  EXPECT_EQ(pRibbon->GetSystemButton()->GetRect(), CRect(0, -1, nSystem, nSystem - 2));
  // The strip begins exactly where the button ends and reaches one pixel below the tab row, so its
  // height is nTabs + 1.
  EXPECT_EQ(pRibbon->GetControlTab()->GetRect(), CRect(nSystem, nCaption, rcClient.Width(), nCaption + nTabs + 1));
  EXPECT_EQ(pRibbon->GetCaptionRect(), CRect(0, 0, rcClient.Width(), nCaption));
  // Nothing is in the quick access: its customise button sits in the caption.
  EXPECT_TRUE(pRibbon->GetQuickAccessPopup()->IsVisible());
  EXPECT_FALSE(pRibbon->GetQuickAccessMorePopup()->IsVisible());
  // The strip laid out both tabs side by side inside it.
  CRect rc0 = pRibbon->GetTab(0)->GetRect(), rc1 = pRibbon->GetTab(1)->GetRect();
  EXPECT_FALSE(rc0.IsRectEmpty());
  // Neighbouring tabs may overlap by up to 2 pixels.
  EXPECT_LE(rc0.right, rc1.left + 2);
  EXPECT_GE(rc0.left, 2);
}

TEST_F(RibbonBarTest, TheTabRowShowsTheFaceAndButtonTextCaptionsInEachTab) {
  RibbonFrame* pFrame = MakeRibbonFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  pRibbon->AddTab("HOME", 1);
  pRibbon->AddTab("INSERT", 2);
  pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  CRect rcClient;
  pRibbon->GetClientRect(&rcClient);
  // The bar is drawn into a memory bitmap, so the pixels do not depend on what covers the window
  // on screen.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  {
    CWindowDC screen(nullptr);
    // Made from the screen's context, not from dc: a new memory context holds a monochrome bitmap,
    // and a bitmap compatible with it would have no colours to compare.
    bitmap.CreateCompatibleBitmap(&screen, rcClient.Width(), rcClient.Height());
  }
  CBitmap* pOld = dc.SelectObject(&bitmap);
  // Magenta marks what the bar leaves unpainted, so the face colour found below must have been
  // drawn by the bar.
  dc.FillSolidRect(rcClient, RGB(255, 0, 255));
  pRibbon->DrawCommandBar(&dc, rcClient);
  const COLORREF clrFace = ToolkitColor(COLOR_BTNFACE), clrText = ToolkitColor(COLOR_BTNTEXT);
  // The face in the tab row beyond the tabs (the caption band and the
  // groups area are the theme's markup).
  const CRect rcStrip = pRibbon->GetControlTab()->GetRect();
  EXPECT_EQ(dc.GetPixel(rcClient.right - 2, (rcStrip.top + rcStrip.bottom) / 2), clrFace);
  for (int i = 0; i < 2; ++i) {
    CRect rc = pRibbon->GetTab(i)->GetRect();
    // Only pixels of exactly the text colour count; smoothed glyph edges differ and are left out.
    // Asking for more than 10 shows that a caption is there without tying the test to the exact
    // shape of the letters.
    int nText = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x)
        if (dc.GetPixel(x, y) == clrText) ++nText;
    EXPECT_GT(nText, 10) << i;
  }
  // The bitmap is destroyed before dc, as it was declared later, and GDI cannot delete a bitmap
  // that is still selected into a context.
  dc.SelectObject(pOld);
}

}  // namespace
}  // namespace ribbontest
