// The two looks of the ribbon demonstration, built here on a shown frame and
// read back from the composed screen: the ribbon in the default theme drawn
// by the markup system theme (orb, quick access, tabs, groups too many for
// the width, so the scroll button shows), and theme 6 around the ribbon
// (the frame it draws, the quick-access customise menu open, and a status
// bar with panes and switches). Two pixels of each pin them; with
// TAMS_SCREENSHOT_DIR set the screens are written there to be looked at.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/status_bar_panes.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"
#include "toolkit/ribbon/tests/ribbon_picture_fixture.h"
#include "toolkit/ribbon/tests/ribbon_theme_canvas.h"
#include "toolkit/themes/ribbon_theme.h"

namespace ribbontest {
namespace {

uint32_t ScreenAt(int x, int y) {
  auto s = platform::ScreenSurface();
  return Px(s->ToColor(s->Get(x, y)));
}

void ComposeAndSave(const char* pszName) {
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  EXPECT_TRUE(platform::SaveScreenForInspection(pszName));
}

// A screen point of a rectangle in a window's client.
CPoint OnScreen(CWnd* pWnd, CPoint pt) {
  pWnd->ClientToScreen(&pt);
  return pt;
}

class RibbonThemeScreens : public RibbonFixture {
 protected:
  // The demo's tabs and forty groups of three buttons on the first, a
  // system button and three quick-access commands.
  CKTRibbonBar* FillRibbon(RibbonFrame* pFrame) {
    CKTRibbonBar* pRibbon = RibbonOf(pFrame);
    CKTRibbonTab* pHome = pRibbon->AddTab("开始", 1);
    for (const char* pszTab : {"插入", "视图", "审阅"}) pRibbon->AddTab(pszTab, 2);
    char szName[16];
    for (int i = 0; i < 40; ++i) {
      std::snprintf(szName, sizeof(szName), "组 %d", i + 1);
      CKTRibbonGroup* pGroup = pHome->AddGroup(szName);
      for (int j = 0; j < 3; ++j) pGroup->Add(ktControlButton, 41001 + j);
    }
    pRibbon->AddSystemButton();
    for (int j = 0; j < 3; ++j) {
      CKTControl* pCopy = new CKTControlButton;
      pCopy->SetID(41001 + j);
      pRibbon->GetQuickAccessControls()->Append(pCopy);
    }
    pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
    pRibbon->RecalcLayoutNow();
    return pRibbon;
  }
  void Redraw(CWnd* pFrame) {
    pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
    wmtest::Pump();
  }
};

TEST_F(RibbonThemeScreens, TheDefaultThemeShowsTheMarkupRibbonWithItsScrollButton) {
  RibbonFrame* pFrame = MakeRibbonFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = FillRibbon(pFrame);
  ASSERT_TRUE(
      KTGetRibbonPaintManager(pRibbon->GetPaintManager())->IsKindOf(RUNTIME_CLASS(CKTRibbonSystemTheme)));
  CKTControl* pScroll = pRibbon->GetScrollRightButton();
  ASSERT_NE(pScroll, nullptr);
  ASSERT_TRUE(pScroll->IsVisible());
  Redraw(pFrame);
  ComposeAndSave("ribbon_system_theme_screen.png");

  const CRect rcOrb = pRibbon->GetSystemButton()->GetRect(), rcScroll = pScroll->GetRect();
  const CPoint ptOrb = OnScreen(pRibbon, CPoint(rcOrb.CenterPoint().x, rcOrb.top + 8));
  const CPoint ptScroll = OnScreen(pRibbon, rcScroll.CenterPoint());
  EXPECT_EQ(ScreenAt(ptOrb.x, ptOrb.y), 0xEFEFEFu) << "orb, upper half";
  EXPECT_EQ(ScreenAt(ptScroll.x, ptScroll.y), 0u) << "scroll button, its glyph";
}

class RibbonThemeSixScreens : public RibbonThemeScreens {
 protected:
  void SetUp() override {
    RibbonThemeScreens::SetUp();
    GetResourceImages()->SetHandle(::AfxGetInstanceHandle(), kPackageIni, FALSE);
    ASSERT_TRUE(GetResourceImages()->IsValid());
  }
  void TearDown() override {
    RibbonThemeScreens::TearDown();
    GetResourceImages()->SetHandle(static_cast<HMODULE>(nullptr), nullptr, FALSE);
  }
  static CKTPaintManager* MakeThemeSix() {
    CKTPaintManager* pTheme = CKTPaintManager::CreateTheme(ktThemeRibbon);
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfCharSet = ANSI_CHARSET;
    std::strcpy(lf.lfFaceName, "TamsTest");
    pTheme->SetCommandBarsFont(&lf, FALSE);
    pTheme->RefreshMetrics();
    return pTheme;
  }
};

TEST_F(RibbonThemeSixScreens, ThemeSixDrawsTheFrameTheCustomiseMenuAndTheStatusBar) {
  RibbonFrame* pFrame = MakeRibbonFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTCommandBars* pBars = pFrame->GetCommandBars();
  pBars->SetPaintManager(MakeThemeSix());
  CKTRibbonBar* pRibbon = FillRibbon(pFrame);
  pRibbon->EnableFrameTheme(TRUE);

  // The demo's status bar: message, page, words, three switches, language;
  // the first two panes light.
  CKTStatusBar* pStatus = new CKTStatusBar;
  ASSERT_TRUE(pStatus->Create(pFrame));
  pStatus->m_bAutoDelete = TRUE;
  pStatus->SetCommandBars(pBars);
  pStatus->AddIndicator(0)->SetText("就绪");
  pStatus->AddIndicator(7680)->SetText("第 1 页");
  pStatus->AddIndicator(7681)->SetText("字数: 128");
  auto* pSwitches = static_cast<CKTStatusBarSwitchPane*>(pStatus->AddIndicator(new CKTStatusBarSwitchPane, 7682));
  for (UINT nId : {41001u, 41002u, 41003u}) pSwitches->AddSwitch(nId, "视图");
  pSwitches->SetChecked(41001);
  pStatus->AddIndicator(7683)->SetText("中文");
  pStatus->SetLastLightPane(1);
  pStatus->RecalcLayout();
  pFrame->RecalcLayout();
  pBars->RecalcFrameLayout(FALSE);
  pRibbon->RecalcLayoutNow();

  CKTControl* pCustomise = pRibbon->GetQuickAccessPopup();
  ASSERT_TRUE(pRibbon->SetPopupControl(pCustomise->GetIndex(), FALSE));
  CKTCommandBar* pMenu = pCustomise->GetCommandBar();
  ASSERT_TRUE(pMenu && pMenu->GetSafeHwnd() && pMenu->IsWindowVisible());
  Redraw(pFrame);
  pMenu->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  wmtest::Pump();
  ComposeAndSave("ribbon_theme_six_screen.png");

  // The status bar: light at its left end, dark under its last pane.
  CRect rcStatus;
  pStatus->GetWindowRect(&rcStatus);
  const CRect rcLast = pStatus->GetPane(pStatus->GetPaneCount() - 1)->GetRect();
  EXPECT_EQ(ScreenAt(rcStatus.left + 3, rcStatus.top + rcStatus.Height() / 2), 0xC4DAF3u) << "light part";
  const CPoint ptDark = OnScreen(pStatus, CPoint(rcLast.right - 2, rcLast.top + rcLast.Height() / 2));
  EXPECT_EQ(ScreenAt(ptDark.x, ptDark.y), 0x8AAAD6u) << "dark part";

  // The customise menu: its face beside the rows and its border.
  CRect rcMenu;
  pMenu->GetWindowRect(&rcMenu);
  EXPECT_EQ(ScreenAt(rcMenu.right - 4, rcMenu.bottom - 4), 0xEAEFF6u) << "menu face";
  EXPECT_EQ(ScreenAt(rcMenu.left, rcMenu.top + rcMenu.Height() / 2), 0xA3A7ACu) << "menu border";

  // The frame: its left border below the caption.
  CRect rcFrame;
  pFrame->GetWindowRect(&rcFrame);
  EXPECT_EQ(ScreenAt(rcFrame.left + 1, rcFrame.top + rcFrame.Height() / 2), 0xC0D3EBu) << "frame border";
  CKTCommandBars::ClosePopups(pBars);
}

}  // namespace
}  // namespace ribbontest
