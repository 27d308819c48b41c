// The ribbon on a frame that desktop composition draws, which the platform
// does not have: stand-in "dwmapi.dll" exports are registered before the
// toolkit's wrapper first loads the library, so this executable is one of
// its own. The system then draws the caption buttons: the ribbon makes
// none and keeps 100 pixels free at the caption's right, its caption starts
// below the composition border, and the hook extends the composition frame
// over the caption the ribbon draws.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/kernel/modules.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/themes/paint_manager.h"

namespace {

struct Margins {
  int left, right, top, bottom;
};
std::vector<Margins> g_extends;

HRESULT WINAPI StandInIsCompositionEnabled(BOOL* pEnabled) {
  *pEnabled = TRUE;
  return S_OK;
}
HRESULT WINAPI StandInExtendFrameIntoClientArea(HWND, const Margins* pMargins) {
  g_extends.push_back(*pMargins);
  return S_OK;
}
// What the system's composition hit test answers.
LRESULT g_nSystemHit = HTNOWHERE;
BOOL WINAPI StandInDefWindowProc(HWND, UINT, WPARAM, LPARAM, LRESULT* plResult) {
  *plResult = g_nSystemHit;
  return g_nSystemHit != HTNOWHERE;
}

const bool g_registered = platform::RegisterExportFn("dwmapi.dll", "DwmIsCompositionEnabled",
                                                     &StandInIsCompositionEnabled) &&
                          platform::RegisterExportFn("dwmapi.dll", "DwmExtendFrameIntoClientArea",
                                                     &StandInExtendFrameIntoClientArea) &&
                          platform::RegisterExportFn("dwmapi.dll", "DwmDefWindowProc", &StandInDefWindowProc);

class ComposedFrame : public CKTFrameWnd {
 public:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CKTFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    return InitCommandBars() ? 0 : -1;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ComposedFrame, CKTFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

class RibbonComposition : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_registered);
    app = std::make_unique<CWinApp>("合成功能区");
    pFrame = new ComposedFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "合成", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 300)));
    CRuntimeClass* pOld = CKTCommandBars::m_pMenuBarClass;
    CKTCommandBars::m_pMenuBarClass = RUNTIME_CLASS(CKTRibbonBar);
    pRibbon = KTGetRibbonBar(pFrame->GetCommandBars()->SetMenu("Ribbon", 0));
    CKTCommandBars::m_pMenuBarClass = pOld;
    ASSERT_NE(pRibbon, nullptr);
    pRibbon->AddTab("开始", 1);
    pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
  }
  void TearDown() override {
    if (pFrame && pFrame->m_hWnd) pFrame->DestroyWindow();
    CKTPaintManager::ReleaseInstance();
    app.reset();
  }

  std::unique_ptr<CWinApp> app;
  ComposedFrame* pFrame = nullptr;
  CKTRibbonBar* pRibbon = nullptr;
};

TEST_F(RibbonComposition, TheSystemsButtonsKeepAHundredPixelsAndTheRibbonMakesNone) {
  g_extends.clear();
  pRibbon->EnableFrameTheme(TRUE);
  CKTOffice2007FrameHook* pHook = pRibbon->GetFrameHook();
  ASSERT_NE(pHook, nullptr);
  ASSERT_TRUE(pHook->IsCompositionFrame());
  EXPECT_TRUE(pRibbon->IsDwmEnabled());
  pHook->UpdateFrameRegion();
  pRibbon->RecalcLayoutNow();
  EXPECT_EQ(pRibbon->GetFrameBorderTop(), pHook->GetBorderWidth());
  EXPECT_EQ(pRibbon->GetCaptionRect().top, 0);  // the border top less the border
  for (int nId : {SC_CLOSE, SC_RESTORE, SC_MAXIMIZE, SC_MINIMIZE}) EXPECT_EQ(pRibbon->FindCaptionButton(nId), nullptr);
  CRect rcClient;
  pRibbon->GetClientRect(&rcClient);
  EXPECT_EQ(pRibbon->GetHeaderRect().right, rcClient.right - 100);
  EXPECT_EQ(pRibbon->GetHeaderRect().top, pRibbon->GetFrameBorderTop());
  // The composition frame reaches over the caption the ribbon draws.
  ASSERT_FALSE(g_extends.empty());
  EXPECT_EQ(g_extends.back().top, pHook->GetCaptionHeight());
  EXPECT_EQ(pHook->GetCaptionHeight(), pRibbon->GetCaptionHeight() + pHook->GetBorderWidth());
  pRibbon->EnableFrameTheme(FALSE);
  EXPECT_FALSE(pRibbon->IsDwmEnabled());
}

// Moving the quick-access toolbar in or out of the caption rebuilds the
// composition frame at once.
TEST_F(RibbonComposition, MovingTheQuickAccessToolbarRebuildsTheFrame) {
  pRibbon->EnableFrameTheme(TRUE);
  ASSERT_TRUE(pRibbon->IsDwmEnabled());
  pRibbon->RecalcLayoutNow();
  for (BOOL bBelow : {TRUE, FALSE}) {
    g_extends.clear();
    pRibbon->ShowQuickAccessBelowRibbon(bBelow);
    ASSERT_FALSE(g_extends.empty()) << bBelow;
    EXPECT_EQ(g_extends.back().top, pRibbon->GetFrameHook()->GetCaptionHeight());
  }
  g_extends.clear();
  pRibbon->ShowQuickAccessBelowRibbon(FALSE);
  EXPECT_TRUE(g_extends.empty()) << "no change, nothing rebuilt";
  pRibbon->EnableFrameTheme(FALSE);
}

TEST_F(RibbonComposition, OverTheSystemsCaptionButtonsTheRibbonIsSeeThrough) {
  pRibbon->EnableFrameTheme(TRUE);
  pRibbon->RecalcLayoutNow();
  CRect rcRibbon;
  pRibbon->GetWindowRect(&rcRibbon);
  const LPARAM lParam = MAKELPARAM(rcRibbon.right - 20, rcRibbon.top + 10);
  for (LRESULT nHit : {HTMINBUTTON, HTMAXBUTTON, HTCLOSE, HTHELP}) {
    g_nSystemHit = nHit;
    EXPECT_EQ(pRibbon->SendMessage(WM_NCHITTEST, 0, lParam), HTTRANSPARENT) << nHit;
  }
  g_nSystemHit = HTCAPTION;
  EXPECT_NE(pRibbon->SendMessage(WM_NCHITTEST, 0, lParam), HTTRANSPARENT);
  g_nSystemHit = HTNOWHERE;
  pRibbon->EnableFrameTheme(FALSE);
}

}  // namespace
