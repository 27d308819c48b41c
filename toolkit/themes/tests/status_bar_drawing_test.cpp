// The status bar's and the message bar's drawing by pixels: the base fill,
// pane frames, separators, the classic gripper's lines, the message bar's
// buttons; the Office frame and separator; the Office 2003 frame and
// gripper; the Visual Studio 2010 fill; and the "STATUS"
// visual style's parts through the fake provider.
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/commandbars/message_bar.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/themes/office2003_theme.h"
#include "toolkit/themes/tests/fake_visual_styles.h"
#include "toolkit/themes/tests/themes_fixture.h"

namespace themetest {
namespace {

class StatusDrawing : public ThemeFixture {
 protected:
  void TearDown() override {
    statusBar.reset();
    ThemeFixture::TearDown();
  }
  // A status bar of 300 by 24 on the parent, with a bordered pane 100.
  CKTStatusBarPane* MakeStatusBar() {
    statusBar = std::make_unique<CKTStatusBar>();
    if (!statusBar->Create(CWnd::FromHandle(parent))) return nullptr;
    statusBar->MoveWindow(0, 0, 300, 24);
    CKTStatusBarPane* pPane = statusBar->AddIndicator(100);
    pPane->SetWidth(40);
    return pPane;
  }
  std::unique_ptr<CKTStatusBar> statusBar;
};

TEST_F(StatusDrawing, TheBaseFillFramesSeparatorAndGripper) {
  CKTStatusBarPane* pPane = MakeStatusBar();
  ASSERT_NE(pPane, nullptr);
  theme->FillStatusBar(&dc, statusBar.get());
  EXPECT_EQ(At(150, 10), Palette(15));
  const CRect rc(10, 2, 60, 22);
  theme->DrawStatusBarPaneBorder(&dc, rc, pPane, FALSE);
  EXPECT_EQ(At(10, 10), Palette(16));
  EXPECT_EQ(At(30, 2), Palette(16));
  EXPECT_EQ(At(59, 10), Palette(20));
  EXPECT_EQ(At(30, 21), Palette(20));
  // A button pane gets no frame.
  Clear();
  pPane->SetButton();
  theme->DrawStatusBarPaneBorder(&dc, rc, pPane, FALSE);
  EXPECT_EQ(At(10, 10), RGB(255, 255, 255));
  theme->DrawStatusBarPaneSeparator(&dc, rc, pPane);
  EXPECT_EQ(At(8, 10), Palette(16));
  EXPECT_EQ(At(9, 10), Palette(20));

  // The gripper in a 300 by 24 client: for k = 0, 4, 8 two dark lines and
  // one light one from the bottom row up to the right column.
  Clear();
  theme->DrawStatusBarGripper(&dc, CRect(0, 0, 300, 24));
  for (int k : {0, 4, 8}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(At(300 - k - 3, 22), Palette(16));
    EXPECT_EQ(At(300 - k - 4, 22), Palette(16));
    EXPECT_EQ(At(300 - k - 5, 22), Palette(20));
    EXPECT_EQ(At(298, 24 - k - 3), Palette(16));  // the end point is left out
  }
  EXPECT_EQ(At(300 - 14, 22), RGB(255, 255, 255));
}

TEST_F(StatusDrawing, TheBaseMessageBarButtons) {
  CKTMessageBarButton close;
  close.m_nID = SC_CLOSE;
  close.m_rc = CRect(100, 10, 118, 28);
  theme->DrawMessageBarButton(&dc, &close);
  const int cx = 109, cy = 19;
  EXPECT_EQ(At(cx - 4, cy - 3), RGB(0, 0, 0));
  EXPECT_EQ(At(cx + 2, cy + 3), RGB(0, 0, 0));
  EXPECT_EQ(At(cx - 4, cy + 3), RGB(0, 0, 0));
  EXPECT_EQ(At(100, 10), RGB(255, 255, 255));  // no face at rest
  CKTMessageBarButton button;
  button.m_nID = 7;
  button.m_rc = CRect(10, 10, 99, 33);
  theme->DrawMessageBarButton(&dc, &button);
  EXPECT_EQ(At(10, 20), Palette(16));
  EXPECT_EQ(At(50, 20), Palette(15));
}

TEST_F(StatusDrawing, TheOfficeFrameAndSeparator) {
  SetTheme(MakeTheme(ktThemeOffice));
  CKTStatusBarPane* pPane = MakeStatusBar();
  ASSERT_NE(pPane, nullptr);
  const CRect rc(10, 2, 60, 22);
  theme->DrawStatusBarPaneBorder(&dc, rc, pPane, FALSE);
  EXPECT_EQ(At(10, 10), Palette(16));
  EXPECT_EQ(At(59, 10), Palette(16));
  EXPECT_EQ(At(30, 21), Palette(16));
  theme->DrawStatusBarPaneSeparator(&dc, rc, pPane);
  EXPECT_EQ(At(8, 10), Palette(39));
  EXPECT_EQ(At(9, 10), RGB(255, 255, 255));
}

TEST_F(StatusDrawing, TheOffice2003FrameAndGripper) {
  SetTheme(MakeTheme(ktThemeOffice2003));
  auto* pTheme = static_cast<CKTOffice2003Theme*>(theme);
  CKTStatusBarPane* pPane = MakeStatusBar();
  ASSERT_NE(pPane, nullptr);
  const CRect rc(10, 2, 60, 22);
  theme->DrawStatusBarPaneBorder(&dc, rc, pPane, FALSE);
  EXPECT_EQ(At(10, 10), static_cast<COLORREF>(pTheme->m_paneBorderColor));
  EXPECT_EQ(At(59, 10), static_cast<COLORREF>(pTheme->m_paneBorderColor));
  Clear();
  theme->DrawStatusBarGripper(&dc, CRect(0, 0, 300, 24));
  // d = 0: dark pixels at the corner, the light line three to the left.
  EXPECT_EQ(At(299, 23), Palette(16));
  EXPECT_EQ(At(298, 23), Palette(16));
  EXPECT_EQ(At(297, 23), Palette(20));
  EXPECT_EQ(At(299, 21), Palette(20));
  // d = 5 starts five further left.
  EXPECT_EQ(At(294, 23), Palette(16));
  EXPECT_EQ(At(292, 23), Palette(20));
}

TEST_F(StatusDrawing, TheVisualStudio2010Fill) {
  SetTheme(MakeTheme(ktThemeVisualStudio2010));
  ASSERT_NE(MakeStatusBar(), nullptr);
  theme->FillStatusBar(&dc, statusBar.get());
  EXPECT_EQ(At(0, 0), RGB(41, 57, 85));
  EXPECT_EQ(At(299, 23), RGB(41, 57, 85));
  EXPECT_EQ(At(300, 10), RGB(255, 255, 255));
}

TEST_F(StatusDrawing, TheStatusVisualStyleDrawsItsParts) {
  FakeVisualStyles styles;
  theme->m_bStatusBarVisualStyles = TRUE;
  theme->RefreshMetrics();
  CKTStatusBarPane* pPane = MakeStatusBar();
  ASSERT_NE(pPane, nullptr);
  styles.draws.clear();
  theme->FillStatusBar(&dc, statusBar.get());
  theme->DrawStatusBarPaneBorder(&dc, CRect(10, 2, 60, 22), pPane, FALSE);
  theme->DrawStatusBarPaneBorder(&dc, CRect(70, 2, 90, 22), pPane, TRUE);
  theme->DrawStatusBarGripper(&dc, CRect(0, 0, 300, 24));
  ASSERT_EQ(styles.draws.size(), 4u);
  struct {
    int part;
    CRect rc;
  } const want[] = {{0, CRect(0, 0, 300, 24)}, {1, CRect(10, 2, 60, 22)}, {2, CRect(70, 2, 90, 22)},
                    {3, CRect(282, 0, 300, 24)}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(styles.draws[i].cls, "STATUS");
    EXPECT_EQ(styles.draws[i].part, want[i].part);
    EXPECT_EQ(styles.draws[i].state, 0);
    EXPECT_EQ(styles.draws[i].rc, want[i].rc);
  }
  theme->m_bStatusBarVisualStyles = FALSE;
  theme->RefreshMetrics();
}

}  // namespace
}  // namespace themetest
