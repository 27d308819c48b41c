// The ribbon theme's drawing on a ribbon whose caption desktop composition
// draws (the stand-in "dwmapi.dll" exports are in the other file of this
// executable): an idle quick-access control in that glass caption takes
// white text on a maximised frame and black otherwise; below the ribbon it
// keeps the ribbon text. Parts drawn on the glass keep their colour key as
// alpha, and an edit there is made opaque.
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/themes/paint_manager.h"
#include "toolkit/themes/ribbon_theme.h"

namespace {

class GlassFrame : public CKTFrameWnd {
 public:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CKTFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    return InitCommandBars() ? 0 : -1;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(GlassFrame, CKTFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

class RibbonThemeGlass : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<CWinApp>("玻璃标题");
    pFrame = new GlassFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "玻璃", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 300)));
    CKTCommandBars* pBars = pFrame->GetCommandBars();
    theme = static_cast<CKTRibbonTheme*>(CKTPaintManager::CreateTheme(ktThemeRibbon));
    ASSERT_TRUE(theme->IsKindOf(RUNTIME_CLASS(CKTRibbonTheme)));
    pBars->SetPaintManager(theme);
    CRuntimeClass* pOld = CKTCommandBars::m_pMenuBarClass;
    CKTCommandBars::m_pMenuBarClass = RUNTIME_CLASS(CKTRibbonBar);
    pRibbon = KTGetRibbonBar(pBars->SetMenu("Ribbon", 0));
    CKTCommandBars::m_pMenuBarClass = pOld;
    ASSERT_NE(pRibbon, nullptr);
    pRibbon->AddTab("开始", 1);
    CKTControl* pSave = pRibbon->GetQuickAccessControls()->AddByType(ktControlButton, 101);
    ASSERT_NE(pSave, nullptr);
    pSave->SetCaption("保存");
    pRibbon->EnableFrameTheme(TRUE);
    ASSERT_TRUE(pRibbon->IsDwmEnabled());
    pBars->RecalcFrameLayout(FALSE);
    pRibbon->RecalcLayoutNow();
    quick = pRibbon->GetQuickAccessControls()->GetAt(0);
  }
  void TearDown() override {
    if (pFrame && pFrame->m_hWnd) pFrame->DestroyWindow();
    CKTPaintManager::ReleaseInstance();
    app.reset();
  }

  std::unique_ptr<CWinApp> app;
  GlassFrame* pFrame = nullptr;
  CKTRibbonBar* pRibbon = nullptr;
  CKTRibbonTheme* theme = nullptr;
  CKTControl* quick = nullptr;
};

// A 32-bit top-down canvas cleared to transparent black.
class AlphaCanvas {
 public:
  AlphaCanvas(int cx, int cy) : m_cx(cx) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pv = nullptr;
    m_hbm = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pv, nullptr, 0);
    m_bits = static_cast<DWORD*>(pv);
    m_dc.CreateCompatibleDC(nullptr);
    m_hOld = ::SelectObject(m_dc.GetSafeHdc(), m_hbm);
    for (int i = 0; i < cx * cy; ++i) m_bits[i] = 0;
  }
  ~AlphaCanvas() {
    ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
    ::DeleteObject(m_hbm);
  }
  BYTE Alpha(int x, int y) {
    ::GdiFlush();
    return static_cast<BYTE>(m_bits[y * m_cx + x] >> 24);
  }
  CDC* DC() { return &m_dc; }

 private:
  int m_cx;
  HBITMAP m_hbm = nullptr;
  DWORD* m_bits = nullptr;
  HGDIOBJ m_hOld = nullptr;
  CDC m_dc;
};

TEST_F(RibbonThemeGlass, AnIdleQuickAccessControlInTheGlassCaptionIsWhiteOnlyWhenMaximised) {
  ASSERT_NE(quick, nullptr);
  ASSERT_TRUE(quick->IsVisible());
  ASSERT_TRUE(quick->IsInRibbonCaption()) << quick->GetRect().top;
  // Black as a palette-relative value: a plain zero would read as the
  // first palette colour.
  EXPECT_EQ(theme->GetControlTextColor(quick), PALETTERGB(0, 0, 0));
  pFrame->ShowWindow(SW_MAXIMIZE);
  ASSERT_TRUE(pFrame->IsZoomed());
  EXPECT_EQ(theme->GetControlTextColor(quick), RGB(255, 255, 255));
  // Hot, the paint manager's rule again; disabled, the ribbon's gray text.
  quick->SetSelected(ktSelectedHot);
  EXPECT_NE(theme->GetControlTextColor(quick), RGB(255, 255, 255));
  quick->SetSelected(0);
  quick->SetEnabled(FALSE);
  EXPECT_EQ(theme->GetControlTextColor(quick), theme->m_clrRibbonGrayText);
  quick->SetEnabled(TRUE);
  // Below the ribbon the quick access leaves the caption: the ribbon text.
  pRibbon->ShowQuickAccessBelowRibbon(TRUE);
  pRibbon->RecalcLayoutNow();
  ASSERT_FALSE(quick->IsInRibbonCaption());
  EXPECT_EQ(theme->GetControlTextColor(quick), theme->m_clrRibbonText);
  pFrame->ShowWindow(SW_RESTORE);
}

TEST_F(RibbonThemeGlass, WithoutCompositionTheCaptionIsNoGlass) {
  ASSERT_NE(quick, nullptr);
  pRibbon->EnableFrameTheme(FALSE);
  pRibbon->RecalcLayoutNow();
  EXPECT_FALSE(quick->IsInRibbonCaption());
  pFrame->ShowWindow(SW_MAXIMIZE);
  EXPECT_EQ(theme->GetControlTextColor(quick), theme->m_clrRibbonText);
  pFrame->ShowWindow(SW_RESTORE);
}

TEST_F(RibbonThemeGlass, AnEditInTheGlassCaptionIsMadeOpaque) {
  CKTControlEdit* pEdit =
      static_cast<CKTControlEdit*>(pRibbon->GetControls()->AddByType(ktControlEdit, 301));
  ASSERT_NE(pEdit, nullptr);
  const CRect rcCaption = pRibbon->GetCaptionRect();
  pEdit->SetRect(CRect(rcCaption.left + 200, rcCaption.top + 2, rcCaption.left + 260, rcCaption.top + 20));
  ASSERT_TRUE(pEdit->IsInRibbonCaption());
  AlphaCanvas canvas(400, 100);
  theme->DrawControlEdit(canvas.DC(), pEdit, TRUE);
  const CRect rc = pEdit->GetRect();
  EXPECT_EQ(canvas.Alpha(rc.left, rc.top), 0xFF);
  EXPECT_EQ(canvas.Alpha(rc.right - 1, rc.bottom - 1), 0xFF);
  EXPECT_EQ(canvas.Alpha(rc.right + 1, rc.top), 0);

  // Out of the caption, the drawing leaves the alpha alone.
  pEdit->SetRect(rc + CPoint(0, 300));
  ASSERT_FALSE(pEdit->IsInRibbonCaption());
  AlphaCanvas plain(400, 400);
  theme->DrawControlEdit(plain.DC(), pEdit, TRUE);
  EXPECT_EQ(plain.Alpha(rc.left + 30, rc.top + 300 + 1), 0);
}

}  // namespace
