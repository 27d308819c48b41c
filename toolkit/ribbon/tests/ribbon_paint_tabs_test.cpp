// The tab row's pictures: a tab's "RIBBONTAB" frame by its state, the
// minimised ribbon's selected tab, the context tabs' 3- and 5-frame
// pictures, the separators of shrunk tabs and of context edges, the
// context backgrounds, and the context headers up to the first missing
// picture.
#include <gtest/gtest.h>

#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/tests/ribbon_picture_fixture.h"

namespace ribbontest {
namespace {

// Sets the strip's states that only its mouse handling sets otherwise.
struct StripStates : CKTTabManager {
  static void Set(CKTTabManager* pManager, CKTTabManagerItem* pSelected, CKTTabManagerItem* pHot,
                  CKTTabManagerItem* pPressed) {
    pManager->*(&StripStates::m_pSelected) = pSelected;
    pManager->*(&StripStates::m_pHighlighted) = pHot;
    pManager->*(&StripStates::m_pPressed) = pPressed;
  }
};

class RibbonTabPictureTest : public RibbonPictureFixture {
 protected:
  void SetUp() override {
    RibbonPictureFixture::SetUp();
    if (HasFatalFailure()) return;
    pHome = pRibbon->AddTab("开始", 1);
    pInsert = pRibbon->AddTab("插入", 2);
    pFormat = pRibbon->AddTab("格式", 3);
    pFormat->SetContext(ktRibbonContextGreen, "图片工具");
    pArrange = pRibbon->AddTab("排列", 4);
    pArrange->SetContext(ktRibbonContextGreen, "图片工具");
    Commit(700);
  }
  // What DrawRibbonTab leaves at a point inside the tab's picture, clear of
  // its caption (3 in from its left edge, half-way down).
  COLORREF TabPixel(CKTRibbonTab* pTab) {
    const CRect rc = pTab->GetRect();
    Canvas canvas(800, 200);
    pPainter->DrawRibbonTab(canvas.dc(), pTab);
    return canvas.At(rc.left + 3, rc.CenterPoint().y);
  }

  CKTRibbonTab* pHome = nullptr;
  CKTRibbonTab* pInsert = nullptr;
  CKTRibbonTab* pFormat = nullptr;
  CKTRibbonTab* pArrange = nullptr;
};

TEST_F(RibbonTabPictureTest, ATabsFrameFollowsItsStateInTheOrderFiveToOne) {
  CKTRibbonControlTab* pStrip = pRibbon->GetControlTab();
  struct Row {
    bool bSelected, bHot, bPressed, bFocused;
    int nFrame;  // -1: nothing drawn
  } rows[] = {
      {true, true, false, true, 5},                                     // selected and focused, hot or not
      {true, false, false, true, 5},    {true, true, false, false, 4},  // selected and hot
      {true, false, true, false, 3},                                    // selected: pressed does not count
      {false, true, true, false, 2},                                    // hot and pressed
      {false, false, true, false, -1},                                  // pressed alone
      {false, true, false, false, 1},                                   // hot
      {false, false, false, false, -1},
  };
  for (const Row& row : rows) {
    StripStates::Set(pStrip, row.bSelected ? pInsert : pHome, row.bHot ? pInsert : nullptr,
                     row.bPressed ? pInsert : nullptr);
    // The strip has the focus while the ribbon tracks with its focus flag.
    pRibbon->SetTrackingMode(row.bFocused, FALSE, FALSE);
    pStrip->SetFocused(row.bFocused);
    StripStates::Set(pStrip, row.bSelected ? pInsert : pHome, row.bHot ? pInsert : nullptr,
                     row.bPressed ? pInsert : nullptr);
    ASSERT_EQ(!!pStrip->HasFocus(), row.bFocused);
    const COLORREF clrWanted = row.nFrame < 0 ? kCanvas : FrameFill("RIBBONTAB", row.nFrame, 6);
    EXPECT_EQ(TabPixel(pInsert), clrWanted) << row.bSelected << row.bHot << row.bPressed << row.bFocused;
  }
  pStrip->SetFocused(FALSE);
  pRibbon->SetTrackingMode(FALSE, FALSE, FALSE);
}

TEST_F(RibbonTabPictureTest, AMinimisedRibbonsSelectedTabIsHotOnlyWhenHovered) {
  pRibbon->SetMinimized(TRUE);
  CKTRibbonControlTab* pStrip = pRibbon->GetControlTab();
  ASSERT_EQ(pStrip->GetSelectedItem(), pHome);
  ASSERT_FALSE(pStrip->IsTabPopupVisible());
  EXPECT_EQ(TabPixel(pHome), kCanvas);  // its groups popup is closed
  StripStates::Set(pStrip, pHome, pHome, nullptr);
  EXPECT_EQ(TabPixel(pHome), FrameFill("RIBBONTAB", 1, 6));
  pRibbon->SetMinimized(FALSE);
  EXPECT_EQ(TabPixel(pHome), FrameFill("RIBBONTAB", 4, 6));
}

TEST_F(RibbonTabPictureTest, AMinimisedRibbonsSelectedTabDrawsAsSelectedWhileItsPopupIsOpen) {
  CKTRibbonGroup* pGroup = pHome->AddGroup("剪贴板");
  pGroup->Add(ktControlButton, 700)->SetCaption("粘贴");
  pRibbon->SetMinimized(TRUE);
  CKTRibbonControlTab* pStrip = pRibbon->GetControlTab();
  ASSERT_EQ(pStrip->GetSelectedItem(), pHome);
  // Hovered and focused with the popup closed: hot.
  StripStates::Set(pStrip, pHome, pHome, nullptr);
  EXPECT_EQ(TabPixel(pHome), FrameFill("RIBBONTAB", 1, 6));
  pStrip->ShowSelectedTabPopup(FALSE);
  wmtest::Pump();
  ASSERT_TRUE(pStrip->IsTabPopupVisible());
  // Open, the tab is selected, whatever hover or focus say.
  StripStates::Set(pStrip, pHome, pHome, nullptr);
  EXPECT_EQ(TabPixel(pHome), FrameFill("RIBBONTAB", 3, 6));
  EXPECT_EQ(TabPixel(pInsert), kCanvas);
  CKTCommandBars::ClosePopups(pRibbon->GetCommandBars());
  wmtest::Pump();
  ASSERT_FALSE(pStrip->IsTabPopupVisible());
  StripStates::Set(pStrip, pHome, nullptr, nullptr);
  EXPECT_EQ(TabPixel(pHome), kCanvas);
  pRibbon->SetMinimized(FALSE);
}

TEST_F(RibbonTabPictureTest, AContextPictureUnderSeventyPixelsHasThreeFramesAndFromSeventyFive) {
  CKTRibbonControlTab* pStrip = pRibbon->GetControlTab();
  ASSERT_LT(GetResourceImages()->LoadImage("CONTEXTTABGREEN")->GetHeight(), 70);
  StripStates::Set(pStrip, pFormat, nullptr, nullptr);
  EXPECT_EQ(TabPixel(pFormat), FrameFill("CONTEXTTABGREEN", 1, 3));  // selected
  StripStates::Set(pStrip, pHome, pFormat, nullptr);
  EXPECT_EQ(TabPixel(pFormat), FrameFill("CONTEXTTABGREEN", 0, 3));  // hot
  StripStates::Set(pStrip, pHome, nullptr, pFormat);
  EXPECT_EQ(TabPixel(pFormat), kCanvas);  // pressed alone

  UseIni(kVariantIni);
  ASSERT_EQ(GetResourceImages()->LoadImage("CONTEXTTABGREEN")->GetHeight(), 70);
  StripStates::Set(pStrip, pFormat, nullptr, nullptr);
  EXPECT_EQ(TabPixel(pFormat), FrameFill("CONTEXTTABGREEN", 3, 5));
  StripStates::Set(pStrip, pHome, pFormat, nullptr);
  EXPECT_EQ(TabPixel(pFormat), FrameFill("CONTEXTTABGREEN", 1, 5));
  // Selected and hot: the plain tab's selected-and-focused picture.
  StripStates::Set(pStrip, pFormat, pFormat, nullptr);
  EXPECT_EQ(TabPixel(pFormat), FrameFill("RIBBONTAB", 5, 6));
}

TEST_F(RibbonTabPictureTest, SeparatorsStandOnlyAtShrunkTabsAndAtTheEdgesOfAContext) {
  const COLORREF clrTab = PicturePixel("RIBBONTABSEPARATOR", 0, 1, 0, 11);
  const COLORREF clrContext = PicturePixel("CONTEXTTABSEPARATOR", 0, 1, 0, 11);
  auto separatorAt = [&](CKTRibbonTab* pTab, int x, COLORREF clr) {
    Canvas canvas(800, 200);
    pPainter->DrawRibbonTab(canvas.dc(), pTab);
    return canvas.At(x, pTab->GetRect().CenterPoint().y) == clr;
  };
  // The strip's tabs at their wanted lengths: no separator.
  EXPECT_FALSE(separatorAt(pInsert, pInsert->GetRect().right - 1, clrTab));
  // Context tabs: the first at its left edge, the last at its right one.
  EXPECT_TRUE(separatorAt(pFormat, pFormat->GetRect().left, clrContext));
  EXPECT_FALSE(separatorAt(pFormat, pFormat->GetRect().right - 1, clrContext));
  EXPECT_TRUE(separatorAt(pArrange, pArrange->GetRect().right - 1, clrContext));
  EXPECT_FALSE(separatorAt(pInsert, pInsert->GetRect().left, clrContext));

  // A narrow ribbon shrinks the tabs.
  for (int i = 0; i < 6; ++i) pRibbon->AddTab("一个很长的选项卡名称", 10 + i);
  Commit(300);
  ASSERT_LT(pInsert->GetButtonLength(), pInsert->GetContentLength() + 21);
  EXPECT_TRUE(separatorAt(pInsert, pInsert->GetRect().right - 1, clrTab));
}

TEST_F(RibbonTabPictureTest, EachContextGetsItsBackgroundUnderItsTabs) {
  CKTRibbonTabContextHeaders* pHeaders = pRibbon->GetContextHeaders();
  ASSERT_EQ(pHeaders->GetCount(), 1);
  const CRect rcControl = pRibbon->GetTabControlRect();
  Canvas canvas(800, 200);
  pPainter->FillContextTabs(canvas.dc(), pRibbon, rcControl);
  const COLORREF clrBackground = FrameFill("CONTEXTTABGREENBACKGROUND", 0, 1);
  const int y = pFormat->GetRect().CenterPoint().y;
  EXPECT_EQ(canvas.At(pFormat->GetRect().left + 3, y), clrBackground);
  EXPECT_EQ(canvas.At(pArrange->GetRect().right - 3, y), clrBackground);
  EXPECT_EQ(canvas.At(pInsert->GetRect().CenterPoint().x, y), kCanvas);
}

TEST_F(RibbonTabPictureTest, HeadersAfterOneWithoutAPictureAreNotDrawn) {
  UseIni(kVariantIni);  // no yellow header
  CKTRibbonTabContextHeaders headers;
  struct {
    CKTRibbonTab* pTab;
    int nColor;
    int nLeft;
  } made[] = {{pHome, ktRibbonContextGreen, 0},
              {pInsert, ktRibbonContextYellow, 100},
              {pFormat, ktRibbonContextBlue, 200}};
  for (const auto& m : made) {
    auto* pHeader = new CKTRibbonTabContextHeader(m.pTab);
    pHeader->m_nColor = m.nColor;
    pHeader->m_rcHeader.SetRect(m.nLeft, 0, m.nLeft + 90, 24);
    headers.Add(pHeader);
  }
  Canvas canvas(400, 40);
  pPainter->DrawContextHeaders(canvas.dc(), pRibbon, &headers);
  EXPECT_EQ(canvas.At(3, 12), FrameFill("CONTEXTTABGREENHEADER", 0, 1));
  EXPECT_EQ(canvas.At(103, 12), kCanvas);
  EXPECT_EQ(canvas.At(203, 12), kCanvas);  // the blue one has its picture
  ASSERT_NE(GetResourceImages()->LoadImage("CONTEXTTABBLUEHEADER"), nullptr);
  // The tabs point at headers of their own; these go with the list.
  for (CKTRibbonTab* pTab : {pHome, pInsert, pFormat}) pTab->SetContextHeader(nullptr);
}

}  // namespace
}  // namespace ribbontest
