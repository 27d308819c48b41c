// The ribbon bar's layout: when it is shown, its height, where the system
// button, the quick-access controls, the tab-row controls and the tab strip
// go, which group controls the shown tab keeps, the groups' scrolling and
// the pixels of a large button drawn at its place.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/kernel/clock.h"

#include "toolkit/foundation/image_manager.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {
namespace {

// A control of a fixed size.
class FixedControl : public CKTControlButton {
 public:
  // The default width of 30 is the step the quick-access tests count with: adding 30 to the last
  // placed control's right edge tells whether one more would have fitted.
  explicit FixedControl(CSize size = CSize(30, 20)) : m_size(size) {}
  CSize GetSize(CDC*) override { return m_size; }

 private:
  CSize m_size;
};

// Each test starts with a new frame, its ribbon and one tab without groups. The layout runs when a
// test calls Commit, so a change to controls or visibility is followed by another Commit before
// rectangles are read.
class RibbonLayoutTest : public RibbonFixture {
 protected:
  void SetUp() override {
    RibbonFixture::SetUp();
    pFrame = MakeRibbonFrame();
    ASSERT_NE(pFrame, nullptr);
    pRibbon = RibbonOf(pFrame);
    pTab = pRibbon->AddTab("开始", 1);
  }
  // A committed layout at a length.
  CSize Commit(int nLength) { return pRibbon->CalcDockingLayout(nLength, LM_COMMIT | LM_HORZ); }
  // The list gets the new control and the returned pointer serves to read its place later. Give
  // each call its own id, as the tests do with 2000 + i.
  CKTControl* AddQuickAccess(int nId, CSize size = CSize(30, 20)) {
    CKTControl* pControl = pRibbon->GetQuickAccessControls()->Append(new FixedControl(size));
    pControl->SetID(nId);
    return pControl;
  }
  // Looks at the wrap bit alone, so a control hidden for some other reason still counts as placed.
  static bool Placed(CKTControl* pControl) { return (pControl->GetHideFlags() & KT_HIDE_WRAP) == 0; }

  RibbonFrame* pFrame = nullptr;
  CKTRibbonBar* pRibbon = nullptr;
  CKTRibbonTab* pTab = nullptr;
};

TEST_F(RibbonLayoutTest, TheRibbonHidesInAFrameBelowTheMinimumSize) {
  // The frame is 600 × 300; by default both limits are 250.
  EXPECT_GT(Commit(600).cy, 0);
  // The width tested is the length passed in, not the frame's own, which is still 600 here. A
  // hidden ribbon keeps that length and gives up its height.
  EXPECT_EQ(Commit(249), CSize(249, 0));
  EXPECT_FALSE(pRibbon->IsRibbonShown());
  // The limit is inclusive: 249 hides the ribbon and 250 shows it again.
  EXPECT_GT(Commit(250).cy, 0);
  // The height, unlike the width, is taken from the frame itself, so the window has to be resized
  // to 240 to fall below 250.
  pFrame->SetWindowPos(nullptr, 0, 0, 600, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Commit(600), CSize(600, 0));  // wide enough, too short
  // With the limit at 200 the same 240-high frame is tall enough, and the next layout brings the
  // ribbon back without a resize.
  pRibbon->SetMinimumVisibleHeight(200);
  EXPECT_GT(Commit(600).cy, 0);
  EXPECT_TRUE(pRibbon->IsRibbonShown());
}

TEST_F(RibbonLayoutTest, TheHeightAddsTheQuickAccessBelowAndTwoWithoutGroups) {
  const int nBase = pRibbon->GetCaptionHeight() + pRibbon->GetTabsHeight() + pRibbon->GetGroupsHeight();
  EXPECT_EQ(Commit(600).cy, nBase);
  pRibbon->ShowQuickAccessBelowRibbon(TRUE);
  const int nBelow = Commit(600).cy;
  // The parts are read again after the layout, so both sides describe the same state. Below the
  // ribbon the quick-access row costs its own height plus one pixel.
  EXPECT_EQ(nBelow, pRibbon->GetCaptionHeight() + pRibbon->GetTabsHeight() + pRibbon->GetGroupsHeight() +
                        pRibbon->GetQuickAccessHeight() + 1);
  pRibbon->ShowQuickAccessBelowRibbon(FALSE);
  pRibbon->SetGroupsVisible(FALSE);
  // Without groups their whole height drops out of the sum and 2 pixels take its place.
  EXPECT_EQ(Commit(600).cy, pRibbon->GetCaptionHeight() + pRibbon->GetTabsHeight() + 2);
}

TEST_F(RibbonLayoutTest, QuickAccessControlsThatDoNotFitGoToTheMorePopup) {
  pRibbon->AddSystemButton(700);
  std::vector<CKTControl*> copies;
  for (int i = 0; i < 20; ++i) copies.push_back(AddQuickAccess(2000 + i));
  Commit(600);
  // Three caption heights at the right end of the caption are kept free of quick-access controls.
  const int nLimit = 600 - 3 * pRibbon->GetCaptionHeight();
  size_t nShown = 0;
  while (nShown < copies.size() && Placed(copies[nShown])) ++nShown;
  // Both bounds matter: the checks below index nShown - 1, and the overflow case needs at least
  // one control left over.
  ASSERT_GT(nShown, 0u);
  ASSERT_LT(nShown, copies.size());
  EXPECT_LE(copies[nShown - 1]->GetRect().right, nLimit);
  // Together with the line above this pins the cut exactly: the last control ends at or before the
  // limit, and one more of width 30 would cross it. A control ending right on the limit still
  // counts as fitting.
  EXPECT_GT(copies[nShown - 1]->GetRect().right + 30, nLimit);
  // Once one control fails to fit, none after it is placed, so the shown ones are an unbroken run
  // from the front.
  for (size_t i = nShown; i < copies.size(); ++i) EXPECT_FALSE(Placed(copies[i])) << i;
  EXPECT_FALSE(pRibbon->GetQuickAccessPopup()->IsVisible());
  EXPECT_TRUE(pRibbon->GetQuickAccessMorePopup()->IsVisible());
  // Side by side from just past the system button.
  const CRect rcQuick = pRibbon->GetQuickAccessRect();
  EXPECT_EQ(copies[0]->GetRect().left, rcQuick.left);
  EXPECT_EQ(copies[1]->GetRect().left, copies[0]->GetRect().right);
  // Fewer: all fit, the customise button shows and the more popup hides.
  for (size_t i = 3; i < copies.size(); ++i) pRibbon->GetQuickAccessControls()->Remove(copies[i]);
  // The removed controls' pointers are still in the vector, but only the first three entries are
  // used from here on.
  Commit(600);
  EXPECT_TRUE(Placed(copies[2]));
  EXPECT_TRUE(pRibbon->GetQuickAccessPopup()->IsVisible());
  EXPECT_FALSE(pRibbon->GetQuickAccessMorePopup()->IsVisible());
  // 12 apart behind a round system button once something was placed.
  EXPECT_EQ(pRibbon->GetQuickAccessPopup()->GetRect().left, copies[2]->GetRect().right + 12);
}

TEST_F(RibbonLayoutTest, TheQuickAccessBelowSpansTheWidthUpToFifteenFromTheRight) {
  std::vector<CKTControl*> copies;
  // Thirty controls of width 30 need 900 pixels, so a 600-wide row must overflow.
  for (int i = 0; i < 30; ++i) copies.push_back(AddQuickAccess(2000 + i));
  pRibbon->ShowQuickAccessBelowRibbon(TRUE);
  Commit(600);
  const CRect rcGroups = pRibbon->GetGroupsRectField();
  EXPECT_EQ(pRibbon->GetQuickAccessRect(),
            CRect(0, rcGroups.bottom, 600, rcGroups.bottom + pRibbon->GetQuickAccessHeight()));
  EXPECT_EQ(copies[0]->GetRect().left, 2);
  // Ends as the right edge of the last placed control. If they stand edge to edge from 2, nineteen
  // reach 572, within 585, and a twentieth would reach 602.
  int nRight = 0;
  for (CKTControl* pControl : copies)
    if (Placed(pControl)) nRight = pControl->GetRect().right;
  EXPECT_LE(nRight, 600 - 15);
  EXPECT_GT(nRight + 30, 600 - 15);
}

TEST_F(RibbonLayoutTest, WithoutASystemButtonTheQuickAccessStartsPastASmallIcon) {
  AddQuickAccess(2000);
  Commit(600);
  // The start without a system button depends on the system's small icon width plus 13. With the
  // button, it depends on the tab row's and quick-access row's heights instead, so the two cases
  // share no term.
  const int nStart = ::GetSystemMetrics(SM_CXSMICON) + 13;
  EXPECT_EQ(pRibbon->GetQuickAccessRect().left, nStart);
  pRibbon->AddSystemButton(700);
  Commit(600);
  EXPECT_EQ(pRibbon->GetQuickAccessRect().left, pRibbon->GetTabsHeight() + pRibbon->GetQuickAccessHeight());
}

TEST_F(RibbonLayoutTest, TabRowControlsGoLeftOrWithFlagBitOneRightOfTheStrip) {
  CKTControls* pControls = pRibbon->GetControls();
  CKTControl* pLeft = pControls->Append(new FixedControl(CSize(40, 20)));
  CKTControl* pRight = pControls->Append(new FixedControl(CSize(50, 20)));
  // The bit is added to the flags already there, so the control's other flags survive.
  pRight->SetFlags(pRight->GetFlags() | KT_CONTROLFLAG_RIGHT_ALIGN);
  CKTControl* pRightmost = pControls->Append(new FixedControl(CSize(25, 20)));
  pRightmost->SetFlags(pRightmost->GetFlags() | KT_CONTROLFLAG_RIGHT_ALIGN);
  Commit(600);
  // Controls are centred vertically in the tab row, which begins below the caption; 20 is the
  // height all three share.
  const int nTop = pRibbon->GetCaptionHeight() + (pRibbon->GetTabsHeight() - 20) / 2;
  EXPECT_EQ(pLeft->GetRect(), CRect(2, nTop, 42, nTop + 20));
  // Right-aligned controls keep their order of appending and end flush with the edge: the last
  // takes 600 - 25 = 575 to 600, the one before it 575 - 50 = 525 to 575.
  EXPECT_EQ(pRightmost->GetRect(), CRect(575, nTop, 600, nTop + 20));
  EXPECT_EQ(pRight->GetRect(), CRect(525, nTop, 575, nTop + 20));
  // The strip gets what the controls leave, from 42 to 525, which is 483 pixels.
  const CRect rcTabs = pRibbon->GetTabControlRect();
  EXPECT_EQ(rcTabs.left, 42);
  EXPECT_EQ(rcTabs.right, 525);
  // Hidden tabs hide the tab-row controls (flag 4) and leave a strip of no
  // width in a row 2 high.
  pRibbon->SetTabsVisible(FALSE);
  Commit(600);
  EXPECT_EQ(pRibbon->GetTabsHeight(), 2);
  EXPECT_FALSE(pLeft->IsVisible());
  EXPECT_NE(pLeft->GetHideFlags() & 0x04, 0u);
  EXPECT_EQ(pRibbon->GetTabControlRect().Width(), 0);
  EXPECT_FALSE(pRibbon->GetControlTab()->IsVisible());
}

TEST_F(RibbonLayoutTest, ShowingATabsGroupsHidesTheOthersAndResetsTheOffset) {
  CKTRibbonTab* pOther = pRibbon->AddTab("插入", 2);
  CKTRibbonGroup* pMine = pTab->AddGroup("甲");
  CKTRibbonGroup* pTheirs = pOther->AddGroup("乙");
  CKTControl* pA = pMine->Add(ktControlButton, 101);
  CKTControl* pB = pTheirs->Add(ktControlButton, 201);
  // A non-zero offset first, so that the zero after the switch shows a reset and not merely the
  // starting value.
  pRibbon->SetGroupsScrollPos(80);
  pRibbon->ShowTabGroups(pOther);
  EXPECT_EQ(pRibbon->GetGroupsScrollPos(), 0);
  // Bit 0x80 marks controls whose tab's groups are not shown. The group's option button carries it
  // as well, while the tab strip's own control must stay free of it.
  EXPECT_NE(pA->GetHideFlags() & 0x80, 0u);
  EXPECT_NE(pMine->GetControlGroupOption()->GetHideFlags() & 0x80, 0u);
  EXPECT_EQ(pB->GetHideFlags() & 0x80, 0u);
  EXPECT_EQ(pRibbon->GetControlTab()->GetHideFlags() & 0x80, 0u);
  // Minimised, no tab shows its groups.
  pRibbon->SetMinimized(TRUE);
  // The second tab is still the one last shown, yet its controls now get the bit too; the first
  // tab's controls keep theirs.
  EXPECT_NE(pB->GetHideFlags() & 0x80, 0u);
  EXPECT_NE(pA->GetHideFlags() & 0x80, 0u);
}

// ---- The groups' scrolling

class RibbonScrollTest : public RibbonLayoutTest {
 protected:
  // Twenty controls of width 60 need at least 1200 pixels in a 600-wide frame, so there is always
  // something to scroll to. The layout and the pumping leave the offset applied before a test
  // reads it.
  void SetUp() override {
    RibbonLayoutTest::SetUp();
    // Twenty one-button groups: far wider than the frame, and none can
    // collapse.
    for (int i = 0; i < 20; ++i) pTab->AddGroup("组")->InsertAt(new FixedControl(CSize(60, 60)));
    pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
    wmtest::Pump();
  }
  // The offset the last layout gave the groups. It is not the position stored by
  // SetGroupsScrollPos, which shows up here after a layout.
  int Applied() const { return pTab->GetGroups()->GetScrollOffset(); }
};

TEST_F(RibbonScrollTest, ScrollingMovesByFortyAndStopsAtZero) {
  EXPECT_EQ(Applied(), 0);
  // FALSE scrolls towards the right end and raises the offset, TRUE lowers it. The new offset is
  // applied by the time the call returns, with no layout requested here.
  pRibbon->ScrollGroups(FALSE);
  EXPECT_EQ(Applied(), 40);
  // An offset of 30 is less than one step of 40, so the next step back would give -10 and has to
  // stop at 0.
  pRibbon->SetGroupsScrollPos(30);
  pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
  ASSERT_EQ(Applied(), 30);
  pRibbon->ScrollGroups(TRUE);
  EXPECT_EQ(Applied(), 0);
  pRibbon->ScrollGroups(TRUE);
  EXPECT_EQ(Applied(), 0);
}

TEST_F(RibbonScrollTest, TheButtonsSitAtTheEdgesOfTheGroupsAndOnlyWhenNeeded) {
  const CRect rc = pRibbon->GetGroupsRectField();
  auto* pLeft = pRibbon->GetScrollLeftButton();
  auto* pRight = pRibbon->GetScrollRightButton();
  EXPECT_FALSE(pLeft->IsVisible());
  // Bit 0x08 is how an unneeded scroll button is hidden; at offset 0 there is nothing to the left.
  EXPECT_NE(pLeft->GetHideFlags() & 0x08, 0u);
  ASSERT_TRUE(pRight->IsVisible());
  // Each button is 13 wide: 12 pixels lie over the groups and one sticks out past their edge. The
  // left button mirrors this.
  EXPECT_EQ(pRight->GetRect(), CRect(rc.right - 12, rc.top, rc.right + 1, rc.bottom));
  pRibbon->ScrollGroups(FALSE);
  ASSERT_TRUE(pLeft->IsVisible());
  EXPECT_EQ(pLeft->GetRect(), CRect(rc.left - 1, rc.top, rc.left + 12, rc.bottom));
  // Over a needed button no group is hit; with the button unneeded, the
  // group under it is.
  const CPoint ptOverLeft(rc.left + 5, rc.top + 20);
  EXPECT_EQ(pRibbon->HitTestGroup(ptOverLeft), nullptr);
  pRibbon->ScrollGroups(TRUE);
  EXPECT_FALSE(pLeft->IsVisible());
  EXPECT_EQ(pRibbon->HitTestGroup(ptOverLeft), pTab->GetGroups()->GetAt(0));
  EXPECT_EQ(pRibbon->HitTestGroup(CPoint(rc.left + 5, rc.top - 5)), nullptr);  // outside the groups
}

TEST_F(RibbonScrollTest, EnsureVisibleRectScrollsAControlIntoView) {
  const CRect rc = pRibbon->GetGroupsRectField();
  // Past the right edge: the offset grows by how far, plus the button.
  pRibbon->EnsureVisibleRect(rc.right - 20, 0, rc.right + 30, 10);
  // The overrun is measured against the width of the groups' area: rc.right + 30 less (rc.right -
  // rc.left) leaves rc.left + 30. The 12 keeps the control clear of the scroll button.
  EXPECT_EQ(Applied(), rc.left + 30 + 12);
  // Left of 12 with the left button shown: back by the difference.
  pRibbon->EnsureVisibleRect(2, 0, 40, 10);
  // The rectangle starts at 2 and the left button covers up to 12, so the offset goes back by 12 -
  // 2 = 10.
  EXPECT_EQ(Applied(), rc.left + 30 + 12 - 10);
  // A rectangle already in view changes nothing.
  pRibbon->EnsureVisibleRect(100, 0, 140, 10);
  EXPECT_EQ(Applied(), rc.left + 30 + 12 - 10);
}

// ---- Pixels

TEST_F(RibbonLayoutTest, ALargeButtonsIconIsDrawnAtItsPlace) {
  // The frame is made wider than the 1100 used for the layout, and tall enough for the ribbon to
  // show.
  pFrame->SetWindowPos(nullptr, 0, 0, 1100 + 40, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CKTRibbonGroup* pGroup = pTab->GetGroups()->AddGroup("剪贴板", kGroupToolBar);
  ASSERT_EQ(pGroup->GetCount(), 3);
  // A 32-pixel image for the first button: it becomes large.
  CWindowDC screen(nullptr);
  CDC dcImage;
  dcImage.CreateCompatibleDC(&screen);
  CBitmap image;
  // Compatible with the screen, not with the memory DC: a new memory DC holds a monochrome bitmap,
  // and the colours would be lost.
  image.CreateCompatibleBitmap(&screen, 32, 32);
  CBitmap* pOldImage = dcImage.SelectObject(&image);
  const COLORREF clrIcon = RGB(10, 200, 30);
  // The backdrop leaves a border 2 wide around the coloured square, so 32 - 2 * 2 = 28 pixels each
  // way should be found after drawing.
  dcImage.FillSolidRect(0, 0, 32, 32, RGB(255, 0, 255));  // the corner's colour is transparent
  dcImage.FillSolidRect(2, 2, 28, 28, clrIcon);
  // The bitmap leaves the DC before its handle is passed on, since a bitmap can be selected into
  // only one DC at a time.
  dcImage.SelectObject(pOldImage);
  const UINT nId = 41001;
  pRibbon->GetImageManager()->SetIconsFromBitmap(static_cast<HBITMAP>(image.GetSafeHandle()), &nId, 1, CSize(32, 32),
                                                 0, FALSE);
  Commit(1100);
  CKTControl* pLarge = pGroup->GetAt(0);
  ASSERT_EQ(pLarge->GetStyle(), ktButtonLarge);
  const CRect rcLarge = pLarge->GetRect();
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  // Without LM_COMMIT, as only the height is wanted for sizing the bitmap.
  const int nHeight = pRibbon->CalcDockingLayout(1100, 0).cy;
  bitmap.CreateCompatibleBitmap(&screen, 1100, nHeight);
  CBitmap* pOld = dc.SelectObject(&bitmap);
  pRibbon->DrawCommandBar(&dc, CRect(0, 0, 1100, nHeight));
  // The icon's colour lies inside the button and nowhere else.
  CRect rcFound;
  // Grows the bounding box of all pixels in the icon's exact colour. A single stray pixel
  // elsewhere would stretch it past 28 by 28, so the size checks also rule out a second copy.
  for (int y = 0; y < nHeight; ++y)
    for (int x = 0; x < 1100; ++x)
      if (dc.GetPixel(x, y) == clrIcon) rcFound.UnionRect(rcFound, CRect(x, y, x + 1, y + 1));
  dc.SelectObject(pOld);
  EXPECT_EQ(rcFound.Width(), 28);
  EXPECT_EQ(rcFound.Height(), 28);
  CRect rcInside;
  // The intersection equals the found box only if that box lies wholly inside the button. When the
  // two do not meet, an empty rectangle is compared and the check fails.
  EXPECT_EQ(rcInside.IntersectRect(rcFound, rcLarge) ? rcInside : CRect(), rcFound);
  EXPECT_EQ(rcFound.CenterPoint().x, rcLarge.CenterPoint().x);
}

}  // namespace
}  // namespace ribbontest

namespace ribbontest {
namespace {

// Notes each new scroll offset a layout applies, with the tick, and says
// what to do next.
class ScrollWatchGroup : public CKTRibbonGroup {
 public:
  // Runs in the middle of a layout, so the tests only post messages or inject input from it and
  // leave the effect to the message loop.
  std::function<void(int nOffset)> onOffset;
  void OnAfterCalcSize() override {
    CKTRibbonGroup::OnAfterCalcSize();
    const int nOffset = GetGroups() ? GetGroups()->GetScrollOffset() : 0;
    if (nOffset == m_nLast) return;
    // Stored before the callback runs, so a layout started from there with the same offset is not
    // reported twice. Starting at 0 keeps the first, unscrolled layout silent.
    m_nLast = nOffset;
    if (onOffset) onOffset(nOffset);
  }

 private:
  int m_nLast = 0;
};

TEST_F(RibbonScrollTest, AHeldScrollButtonRepeatsAfterFourFifthsThenEveryTenthOfTheDoubleClickTime) {
  // Posting WM_USER to this window moves the fake clock on by wParam milliseconds. The message is
  // handled inside the button's repeat loop, so time passes there without any real waiting.
  HWND ticker = Make(0, u"WmTestA", WS_POPUP, 0, 0, 1, 1, nullptr, [](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_USER) platform::FakeClock::Advance(static_cast<DWORD>(w));
    return m == WM_USER;
  });
  ScrollWatchGroup* pWatch = new ScrollWatchGroup;
  pTab->GetGroups()->InsertAt(0, pWatch);
  pWatch->InsertAt(new FixedControl(CSize(60, 60)));
  pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  ASSERT_EQ(Applied(), 0);
  CKTControl* pButton = pRibbon->GetScrollRightButton();
  ASSERT_TRUE(pButton->IsVisible());
  CPoint pt = pButton->GetRect().CenterPoint();
  pRibbon->ClientToScreen(&pt);

  // With a double-click time of 500, for example, the first repeat comes after 400 and the later
  // ones every 50.
  const UINT nFirst = ::GetDoubleClickTime() * 4 / 5, nNext = ::GetDoubleClickTime() / 10;
  struct Step {
    int nOffset;
    DWORD dwTick;
  };
  std::vector<Step> steps;
  // Each scroll step triggers the next: the first posts the long wait, the second and third the
  // short one, and the fourth releases the button. Without that release the loop would have no
  // end.
  pWatch->onOffset = [&](int nOffset) {
    steps.push_back({nOffset, ::GetTickCount()});
    if (steps.size() == 1)
      ::PostMessage(ticker, WM_USER, nFirst, 0);
    else if (steps.size() < 4)
      ::PostMessage(ticker, WM_USER, nNext, 0);
    else
      platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, pt.x, pt.y);
  };
  platform::display::InjectMouseMove(pt.x, pt.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, pt.x, pt.y);
  // The press, all four steps and the release happen within this one call, as the callback keeps
  // feeding the repeat loop.
  wmtest::Pump();
  // The callback refers to locals of this test and must not run for later layouts.
  pWatch->onOffset = nullptr;
  ASSERT_EQ(steps.size(), 4u);
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].nOffset, 40 * static_cast<int>(i + 1)) << i;
  EXPECT_EQ(steps[1].dwTick - steps[0].dwTick, nFirst);
  EXPECT_EQ(steps[2].dwTick - steps[1].dwTick, nNext);
  EXPECT_EQ(steps[3].dwTick - steps[2].dwTick, nNext);
  EXPECT_EQ(::GetCapture(), nullptr);
  // Once the button is up, time passing scrolls no more.
  ::PostMessage(ticker, WM_USER, 10 * nNext, 0);
  wmtest::Pump();
  EXPECT_EQ(Applied(), 160);
  // A click whose button is already up does nothing.
  pButton->OnClick(FALSE, CPoint(0, 0));
  EXPECT_EQ(Applied(), 160);
}

}  // namespace
}  // namespace ribbontest

namespace ribbontest {
namespace {

TEST_F(RibbonScrollTest, TheRepeatLoopEndsWhenItsFrameGoesAndPassesAQuitOn) {
  const HWND hFrame = pFrame->m_hWnd;
  // Captures the window handle and not pFrame, because the handle can still be tested with
  // IsWindow after the frame is gone.
  HWND ticker = Make(0, u"WmTestA", WS_POPUP, 0, 0, 1, 1, nullptr, [hFrame](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_USER) ::DestroyWindow(hFrame);
    if (m == WM_USER + 1) ::PostQuitMessage(3);
    return m == WM_USER || m == WM_USER + 1;
  });
  ScrollWatchGroup* pWatch = new ScrollWatchGroup;
  pTab->GetGroups()->InsertAt(0, pWatch);
  pWatch->InsertAt(new FixedControl(CSize(60, 60)));
  pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  CPoint pt = pRibbon->GetScrollRightButton()->GetRect().CenterPoint();
  pRibbon->ClientToScreen(&pt);
  // A quit posted while the button is held ends the loop and stays posted.
  pWatch->onOffset = [&](int) { ::PostMessage(ticker, WM_USER + 1, 0, 0); };
  platform::display::InjectMouseMove(pt.x, pt.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, pt.x, pt.y);
  wmtest::Pump();
  MSG msg;
  // Takes the quit out of the queue, so the second half begins without one pending, and its code 3
  // shows that it is the one posted by the ticker.
  ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(::GetCapture(), nullptr);
  // The button must go up before it can be pressed again; the pointer stays where it was, over the
  // right scroll button.
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, pt.x, pt.y);
  wmtest::Pump();
  // The frame, and the ribbon with it, destroyed from inside the loop.
  pWatch->onOffset = [&](int) { ::PostMessage(ticker, WM_USER, 0, 0); };
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, pt.x, pt.y);
  wmtest::Pump();
  // From here on only the handle is used: pFrame, pRibbon and pWatch went with the window.
  EXPECT_FALSE(::IsWindow(hFrame));
  EXPECT_EQ(::GetCapture(), nullptr);
  // Leaves the injected mouse button up at the end, and shows that a release arriving after the
  // ribbon has gone is harmless to pump.
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, pt.x, pt.y);
  wmtest::Pump();
}

}  // namespace
}  // namespace ribbontest
