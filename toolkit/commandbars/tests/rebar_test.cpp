// The toolkit's rebar: a frame's toolbars go into its bands (out of their
// dock bar, without dock flags and gripper, the band id the bar id), a band
// that cannot be added gives the toolbar back, the saved text, restored
// order, widths and hidden bands, damaged saved lines, and the band sizes
// the layout gives.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/rebar.h"
#include "toolkit/commandbars/tests/persist_fixture.h"

namespace cbtest {
namespace {

// A rebar whose band insertion fails while asked to.
class FailingReBar : public CKTReBar {
 public:
  bool m_bFail = false;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (m_bFail && (message == RB_INSERTBANDA || message == RB_INSERTBANDW)) return 0;
    return CKTReBar::DefWindowProc(message, wParam, lParam);
  }
};

class ReBarTest : public PersistFixture {
 protected:
  void TearDown() override {
    if (rebar.GetSafeHwnd()) rebar.DestroyWindow();
    PersistFixture::TearDown();
  }
  // A frame, the test theme, and a toolbar of three buttons docked at the
  // top before the rebar exists.
  CKTToolBar* MakeDockedToolBar(UINT nBarID = 300) {
    if (!frame && !(frame = MakeFrame())) return nullptr;
    UseTestTheme(frame->GetCommandBars());
    CKTToolBar* pToolBar = frame->GetCommandBars()->Add("工具", nBarID);
    if (!pToolBar) return nullptr;
    for (int i = 0; i < 3; ++i) pToolBar->GetControls()->AddByType(ktControlButton, 1000 + i);
    frame->GetCommandBars()->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    return pToolBar;
  }
  bool MakeReBar() { return rebar.Create(frame) != FALSE; }
  REBARBANDINFO Band(int i, UINT nMask) {
    REBARBANDINFO info = {};
    info.cbSize = REBARBANDINFO_V6_SIZE;
    info.fMask = nMask;
    rebar.GetReBarCtrl().GetBandInfo(static_cast<UINT>(i), &info);
    return info;
  }

  TestFrame* frame = nullptr;
  FailingReBar rebar;
};

TEST_F(ReBarTest, AToolBarLeavesItsDockBarForABandWithItsId) {
  CKTToolBar* pToolBar = MakeDockedToolBar();
  ASSERT_NE(pToolBar, nullptr);
  ASSERT_NE(pToolBar->GetDockBar(), nullptr);
  pToolBar->SetFlags(0x1F);
  ASSERT_TRUE(pToolBar->IsGripperVisible());
  ASSERT_TRUE(MakeReBar());
  EXPECT_EQ(frame->GetCommandBars()->GetReBar(), &rebar);
  ASSERT_TRUE(rebar.AddToolBar(pToolBar, RBBS_BREAK | RBBS_GRIPPERALWAYS));
  EXPECT_EQ(pToolBar->GetDockBar(), nullptr);
  EXPECT_EQ(pToolBar->GetFlags() & 0x1F, 0u);
  EXPECT_FALSE(pToolBar->IsGripperVisible());
  ASSERT_EQ(rebar.GetReBarCtrl().GetBandCount(), 1u);
  EXPECT_EQ(Band(0, RBBIM_ID).wID, 300u);
  EXPECT_EQ(rebar.GetToolBar(0), pToolBar);
  EXPECT_EQ(rebar.FindBand(pToolBar), 0);

  // A toolbar added to the frame afterwards goes into the rebar at once;
  // removing it deletes its band.
  CKTToolBar* pSecond = MakeDockedToolBar(400);
  ASSERT_NE(pSecond, nullptr);
  EXPECT_EQ(rebar.FindBand(pSecond), 1);
  EXPECT_EQ(pSecond->GetDockBar(), nullptr);
  frame->GetCommandBars()->Remove(pSecond);
  EXPECT_EQ(rebar.GetReBarCtrl().GetBandCount(), 1u);
  EXPECT_EQ(rebar.DeleteToolBar(pSecond), -1);
}

TEST_F(ReBarTest, ABandThatCannotBeAddedGivesTheToolBarBack) {
  CKTToolBar* pToolBar = MakeDockedToolBar();
  ASSERT_NE(pToolBar, nullptr);
  pToolBar->SetFlags(0x1F);
  CKTDockBar* pDock = pToolBar->GetDockBar();
  ASSERT_NE(pDock, nullptr);
  CRect rcBefore;
  pToolBar->GetWindowRect(&rcBefore);
  const DWORD dwFlags = pToolBar->GetFlags();
  ASSERT_TRUE(MakeReBar());
  rebar.m_bFail = true;
  EXPECT_FALSE(rebar.AddToolBar(pToolBar, RBBS_BREAK | RBBS_GRIPPERALWAYS));
  EXPECT_EQ(rebar.GetReBarCtrl().GetBandCount(), 0u);
  EXPECT_EQ(pToolBar->GetDockBar(), pDock);
  EXPECT_GE(pDock->FindBar(pToolBar), 1);
  EXPECT_EQ(pToolBar->GetFlags(), dwFlags);
  EXPECT_TRUE(pToolBar->IsGripperVisible());
  EXPECT_EQ(pToolBar->GetParent(), pDock);
  CRect rcAfter;
  pToolBar->GetWindowRect(&rcAfter);
  EXPECT_EQ(rcAfter, rcBefore);
}

TEST_F(ReBarTest, TheSavedStateRestoresOrderWidthsAndHiddenBands) {
  UseProfile(true);
  CKTToolBar* pFirst = MakeDockedToolBar(300);
  CKTToolBar* pSecond = MakeDockedToolBar(400);
  ASSERT_TRUE(pFirst && pSecond);
  ASSERT_TRUE(MakeReBar());
  // No bands: an empty text is written.
  rebar.SaveState("Bars");
  EXPECT_EQ(Section(true, "Bars")["RebarStateInfo"], "");
  ASSERT_TRUE(rebar.AddToolBar(pFirst, RBBS_BREAK | RBBS_GRIPPERALWAYS));
  ASSERT_TRUE(rebar.AddToolBar(pSecond, RBBS_BREAK | RBBS_GRIPPERALWAYS));
  rebar.SaveState("Bars");
  char want[200];
  snprintf(want, sizeof want, "wID=012C, cx=%u, fStyle=00000081\nwID=0190, cx=%u, fStyle=00000081",
           Band(0, RBBIM_SIZE).cx, Band(1, RBBIM_SIZE).cx);
  EXPECT_EQ(Section(true, "Bars")["RebarStateInfo"], want);

  // One row: the first band keeps its saved width (the last of a row
  // fills it).
  app->WriteProfileString("Bars", "RebarStateInfo",
                          "wID=0190, cx=120, fStyle=00000000\nwID=012C, cx=150, fStyle=00000000");
  rebar.LoadState("Bars");
  EXPECT_EQ(Band(0, RBBIM_ID).wID, 400u);
  EXPECT_EQ(Band(1, RBBIM_ID).wID, 300u);
  EXPECT_EQ(Band(0, RBBIM_SIZE).cx, 120u);
  EXPECT_EQ(Band(0, RBBIM_STYLE).fStyle & RBBS_BREAK, 0u);
  EXPECT_TRUE(pSecond->IsVisible());

  app->WriteProfileString("Bars", "RebarStateInfo",
                          "wID=0190, cx=120, fStyle=00000008\nwID=012C, cx=150, fStyle=00000000");
  rebar.LoadState("Bars");
  EXPECT_NE(Band(0, RBBIM_STYLE).fStyle & RBBS_HIDDEN, 0u);
  EXPECT_EQ(Band(1, RBBIM_STYLE).fStyle & (RBBS_HIDDEN | RBBS_BREAK), 0u);
  EXPECT_FALSE(pSecond->IsVisible());
  EXPECT_TRUE(pFirst->IsVisible());
}

TEST_F(ReBarTest, DamagedSavedLinesAreSkipped) {
  UseProfile(true);
  CKTToolBar* pFirst = MakeDockedToolBar(300);
  CKTToolBar* pSecond = MakeDockedToolBar(400);
  ASSERT_TRUE(pFirst && pSecond);
  ASSERT_TRUE(MakeReBar());
  ASSERT_TRUE(rebar.AddToolBar(pFirst, RBBS_BREAK));
  ASSERT_TRUE(rebar.AddToolBar(pSecond, RBBS_BREAK));
  const UINT cx0 = Band(0, RBBIM_SIZE).cx, cx1 = Band(1, RBBIM_SIZE).cx;
  const char* const damaged[] = {
      "garbage\nwID=0190, cx=77, fStyle=00000008 and more",  // nothing scans whole
      "wID=0999, cx=77, fStyle=00000008\nwID=0998, cx=66, fStyle=00000008",  // ids without a band
      "wID=0190, cx=77",                                      // a short line
      "\n",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    app->WriteProfileString("Bars", "RebarStateInfo", text);
    rebar.LoadState("Bars");
    EXPECT_EQ(Band(0, RBBIM_ID).wID, 300u);
    EXPECT_EQ(Band(1, RBBIM_ID).wID, 400u);
    EXPECT_EQ(Band(0, RBBIM_SIZE).cx, cx0);
    EXPECT_EQ(Band(1, RBBIM_SIZE).cx, cx1);
    EXPECT_TRUE(pFirst->IsVisible());
    EXPECT_TRUE(pSecond->IsVisible());
  }
}

TEST_F(ReBarTest, TheLayoutSizesEachBandFromItsToolBar) {
  CKTToolBar* pToolBar = MakeDockedToolBar();
  ASSERT_NE(pToolBar, nullptr);
  ASSERT_TRUE(MakeReBar());
  ASSERT_TRUE(rebar.AddToolBar(pToolBar, RBBS_BREAK | RBBS_GRIPPERALWAYS));
  rebar.CalcFixedLayout(FALSE, TRUE);
  const CSize szMin = pToolBar->CalcDockingLayout(32000, LM_HORZDOCK | LM_HORZ);
  const REBARBANDINFO info = Band(0, RBBIM_CHILDSIZE | RBBIM_IDEALSIZE);
  EXPECT_EQ(static_cast<int>(info.cxMinChild), szMin.cx);
  EXPECT_GT(info.cyMinChild, 0u);
  EXPECT_GE(static_cast<int>(info.cxIdeal), szMin.cx);
}

}  // namespace
}  // namespace cbtest
