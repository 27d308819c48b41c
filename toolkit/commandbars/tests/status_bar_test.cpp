// The status bar's panes and layout: stretch panes and group gaps in a bar
// of known width, panes cut off for lack of room and brought back, best
// widths, what a new text causes, indicators from string resources, the
// bar's height, window text on the message pane, and indices outside the
// panes.
#include <gtest/gtest.h>

#include "toolkit/commandbars/tests/status_bar_fixture.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace cbtest {
namespace {

class StatusBarLayout : public StatusBarFixture {
 protected:
  // A pane of a fixed width with borders.
  CKTStatusBarPane* AddFixed(UINT nID, int cx, UINT nStyle = 0) {
    CKTStatusBarPane* pPane = bar->AddIndicator(nID);
    if (!pPane) return nullptr;
    pPane->SetStyle(nStyle);
    pPane->SetWidth(cx);
    return pPane;
  }
  CRect RectOf(int nIndex) {
    CRect rc;
    bar->GetItemRect(nIndex, &rc);
    return rc;
  }
};

TEST_F(StatusBarLayout, AStretchPaneTakesWhatThePanesBordersAndGapsLeave) {
  ASSERT_TRUE(MakeBar(300));
  ASSERT_TRUE(bar->AddIndicator(0));
  const UINT ids[] = {0, 100, 200, 300};
  for (int i = 1; i < 4; ++i) {
    ASSERT_TRUE(bar->AddIndicator(ids[i]));
    bar->SetPaneInfo(i, ids[i], 0, 50);
  }
  // 300 - 1 (the stretch pane's width) - 3 x (50 + 2 borders) - 3 gaps of 2.
  const int nRest = 300 - 1 - 3 * 52 - 3 * 2;
  EXPECT_EQ(RectOf(0).left, 0);
  EXPECT_EQ(RectOf(0).right, 1 + nRest);
  struct {
    int left, right;
  } const want[] = {{140, 192}, {194, 246}, {248, 300}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(RectOf(i + 1).left, want[i].left) << i;
    EXPECT_EQ(RectOf(i + 1).right, want[i].right) << i;
    // The top border of 2 is inside the bar's rectangle.
    EXPECT_EQ(RectOf(i + 1).top, 2) << i;
  }
}

TEST_F(StatusBarLayout, TwoStretchPanesShareTheRestTheFirstTakingTheSmallerHalf) {
  ASSERT_TRUE(MakeBar(300));
  AddFixed(1, 10, SBPS_STRETCH | SBPS_NOBORDERS);
  AddFixed(2, 11, SBPS_STRETCH | SBPS_NOBORDERS);
  // 300 - 10 - 11 - one gap of 2 = 277: 138 to the first, 139 to the second.
  EXPECT_EQ(RectOf(0), CRect(0, 2, 148, RectOf(0).bottom));
  EXPECT_EQ(RectOf(1).left, 150);
  EXPECT_EQ(RectOf(1).right, 300);
}

TEST_F(StatusBarLayout, PanesThatDoNotFitHideWithEveryPaneAfterThemAndComeBackWhenWider) {
  ASSERT_TRUE(MakeBar(250));
  AddFixed(1, 100);
  AddFixed(2, 150);
  AddFixed(3, 20);  // would fit on its own
  EXPECT_TRUE(bar->GetPane(0)->IsVisible());
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(bar->GetPane(i)->GetHideFlags(), static_cast<UINT>(ktPaneHiddenNoRoom)) << i;
    EXPECT_TRUE(RectOf(i).IsRectEmpty()) << i;
  }
  EXPECT_EQ(bar->GetVisiblePaneCount(), 1);
  bar->MoveWindow(0, 0, 400, 22);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(bar->GetPane(i)->IsVisible()) << i;
  EXPECT_EQ(RectOf(2), CRect(258, 2, 280, RectOf(2).bottom));
}

TEST_F(StatusBarLayout, BestWidthIsPaddingTextAndIconWithTheirGap) {
  ASSERT_TRUE(MakeBar());
  AddTestIcon(bar->GetImageManager(), 7001);
  CKTStatusBarPane* pPane = bar->AddIndicator(1);
  pPane->SetText("ABC");
  const int nText = TextWidth("ABC");
  ASSERT_GT(nText, 0);
  EXPECT_EQ(pPane->CalcBestWidth(), 3 + nText + 3);
  pPane->SetIconIndex(7001);
  EXPECT_EQ(pPane->CalcBestWidth(), 3 + nText + 16 + 2 + 3);
  pPane->SetText("");
  EXPECT_EQ(pPane->CalcBestWidth(), 3 + 16 + 3);
  EXPECT_EQ(pPane->GetWidth(), 3 + 16 + 3);
}

TEST_F(StatusBarLayout, ANewTextRedrawsOrLaysOutOnlyWhenItMust) {
  ASSERT_TRUE(MakeBar());
  CKTStatusBarPane* pAuto = bar->AddIndicator(1);
  CKTStatusBarPane* pFixed = AddFixed(2, 60);
  pAuto->SetText("AB");
  pFixed->SetText("AB");
  wmtest::Pump();
  auto dirty = [&] {
    CRect rc;
    return ::GetUpdateRect(bar->GetSafeHwnd(), &rc, FALSE) != FALSE;
  };
  ASSERT_FALSE(dirty());
  const int nLayouts = bar->m_nLayouts;

  pAuto->SetText("AB");  // the same bytes: nothing
  EXPECT_FALSE(dirty());
  EXPECT_EQ(bar->m_nLayouts, nLayouts);

  pFixed->SetText("A much longer text");  // a fixed width only redraws
  EXPECT_TRUE(dirty());
  EXPECT_EQ(bar->m_nLayouts, nLayouts);
  wmtest::Pump();

  pAuto->SetText("BA");  // the same best width: a redraw
  EXPECT_TRUE(dirty());
  EXPECT_EQ(bar->m_nLayouts, nLayouts);
  wmtest::Pump();

  pAuto->SetText("ABCDEF");  // a wider text lays the bar out
  EXPECT_EQ(bar->m_nLayouts, nLayouts + 1);
  EXPECT_EQ(pAuto->GetLastWidth(), pAuto->CalcBestWidth());
}

TEST_F(StatusBarLayout, IndicatorsTakeTheirStringsAndStopAtAMissingOne) {
  ASSERT_TRUE(MakeBar());
  const UINT ids[] = {0, kFrameResource, 777, kFrameResource};
  EXPECT_FALSE(bar->SetIndicators(ids, 4));
  ASSERT_EQ(bar->GetPaneCount(), 3);
  EXPECT_EQ(bar->GetPaneStyle(0), static_cast<UINT>(SBPS_STRETCH | SBPS_NOBORDERS));
  EXPECT_EQ(bar->GetPane(0)->GetWidth(), 1);
  EXPECT_EQ(bar->GetPaneText(1), CString("命令栏测试"));
  EXPECT_EQ(bar->GetItemID(2), 777u);
  EXPECT_TRUE(bar->GetPaneText(2).IsEmpty());

  const UINT good[] = {0, kFrameResource};
  EXPECT_TRUE(bar->SetIndicators(good, 2));
  EXPECT_EQ(bar->GetPaneCount(), 2);
  // A duplicate id is refused; id 0 at index 0 becomes the stretch pane.
  EXPECT_EQ(bar->AddIndicator(kFrameResource), nullptr);
  bar->RemoveIndicator(0);
  CKTStatusBarPane* pFirst = bar->AddIndicator(0, 0);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->GetStyle(), static_cast<UINT>(SBPS_STRETCH | SBPS_NOBORDERS));
  EXPECT_EQ(bar->CommandToIndex(0), 0);
}

TEST_F(StatusBarLayout, HeightIsTheTextWithBordersAtLeastTheMinimums) {
  ASSERT_TRUE(MakeBar());
  CKTPaintManager* pPaintManager = bar->GetPaintManager();
  // "X" of 12 + 2 x 1 + top border 2 = 16: the minimum of 20 wins.
  EXPECT_EQ(bar->CalcFixedLayout(TRUE, TRUE), CSize(32767, 20));
  bar->SendMessage(SB_SETMINHEIGHT, 30);
  EXPECT_EQ(bar->CalcFixedLayout(TRUE, TRUE).cy, 30);
  bar->SendMessage(SB_SETMINHEIGHT, 0);
  pPaintManager->m_nStatusBarMinimumHeight = 25;
  EXPECT_EQ(bar->CalcFixedLayout(TRUE, TRUE).cy, 25);
  pPaintManager->m_rcStatusBarMargins = CRect(0, 4, 0, 3);
  UseTestFont(bar.get(), 24);
  EXPECT_EQ(bar->CalcFixedLayout(TRUE, TRUE).cy, 24 + 2 + 4 + 3 + 2);
}

TEST_F(StatusBarLayout, WindowTextAnswersTheCharactersCopied) {
  ASSERT_TRUE(MakeBar());
  bar->AddIndicator(0);
  bar->SetPaneText(0, "Hello");
  char buffer[16];
  struct {
    WPARAM nBuffer;
    LRESULT nAnswer;
    const char* text;
  } const cases[] = {
      {0, 0, nullptr},
      {1, 0, ""},
      {5, 4, "Hell"},  // exactly the text's length: one character less, terminated
      {6, 5, "Hello"},
      {16, 5, "Hello"},
  };
  for (const auto& c : cases) {
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(bar->SendMessage(WM_GETTEXT, c.nBuffer, reinterpret_cast<LPARAM>(buffer)), c.nAnswer) << c.nBuffer;
    if (c.text) {
      EXPECT_STREQ(buffer, c.text) << c.nBuffer;
    }
  }
  EXPECT_EQ(bar->SendMessage(WM_GETTEXTLENGTH), 5);
  CString strText;
  bar->GetWindowText(strText);
  EXPECT_EQ(strText, CString("Hello"));
  EXPECT_EQ(bar->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Ready")), 0);
  EXPECT_EQ(bar->GetPaneText(0), CString("Ready"));
  bar->RemoveAll();
  EXPECT_EQ(bar->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Lost")), -1);
  EXPECT_EQ(bar->SendMessage(WM_GETTEXT, 16, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(StatusBarLayout, IndicesOutsideThePanesReadZerosAndChangeNothing) {
  ASSERT_TRUE(MakeBar());
  AddFixed(5, 40);
  for (int nIndex : {-1, 1, 1000}) {
    UINT nID = 99, nStyle = 99;
    int cx = 99;
    bar->GetPaneInfo(nIndex, nID, nStyle, cx);
    EXPECT_EQ(nID, 0u) << nIndex;
    EXPECT_EQ(nStyle, 0u) << nIndex;
    EXPECT_EQ(cx, 0) << nIndex;
    bar->SetPaneInfo(nIndex, 8, SBPS_STRETCH, 70);
    EXPECT_EQ(bar->GetPane(nIndex), nullptr);
    EXPECT_FALSE(bar->SetPaneText(nIndex, "x"));
  }
  UINT nID = 0, nStyle = 0;
  int cx = 0;
  bar->GetPaneInfo(0, nID, nStyle, cx);
  EXPECT_EQ(nID, 5u);
  EXPECT_EQ(cx, 40);
  EXPECT_EQ(bar->GetPaneCount(), 1);
}

}  // namespace
}  // namespace cbtest
