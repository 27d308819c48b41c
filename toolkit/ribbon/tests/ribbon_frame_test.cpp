// The ribbon that paints its frame: the frame hook it makes and takes back,
// the values the hook reads from it, the caption buttons a frame's style
// asks for, the title's place, the caption's hit codes, and the caption
// actions that go to the frame.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"
#include "toolkit/themes/office2007_frame_hook.h"

namespace ribbontest {
namespace {

class FixedButton : public CKTControlButton {
 public:
  CSize GetSize(CDC*) override { return CSize(24, 20); }
};

class RibbonFrameTest : public RibbonFixture {
 protected:
  void SetUp() override {
    RibbonFixture::SetUp();
    pFrame = MakeRibbonFrame();
    ASSERT_NE(pFrame, nullptr);
    pRibbon = RibbonOf(pFrame);
    pRibbon->AddTab("开始", 1);
    pRibbon->AddTab("插入", 2);
    pRibbon->EnableFrameTheme(TRUE);
    wmtest::Pump();
    pRibbon->RecalcLayoutNow();
  }
  void TearDown() override {
    if (pRibbon) pRibbon->EnableFrameTheme(FALSE);
    RibbonFixture::TearDown();
  }
  // The ids of the caption buttons now in the bar, right to left.
  std::vector<int> CaptionButtons() const {
    std::vector<int> ids;
    for (int nId : {SC_CLOSE, SC_RESTORE, SC_MAXIMIZE, SC_MINIMIZE})
      if (pRibbon->FindCaptionButton(nId)) ids.push_back(nId);
    return ids;
  }
  void SetStyles(DWORD dwStyle, DWORD dwExStyle) {
    ::SetWindowLong(pFrame->m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle));
    ::SetWindowLong(pFrame->m_hWnd, GWL_EXSTYLE, static_cast<LONG>(dwExStyle));
    pRibbon->RecalcLayoutNow();
  }

  RibbonFrame* pFrame = nullptr;
  CKTRibbonBar* pRibbon = nullptr;
};

TEST_F(RibbonFrameTest, TheHookLeavesTheCaptionToAVisibleRibbonAndGoesWithTheSwitch) {
  CKTOffice2007FrameHook* pHook = pRibbon->GetFrameHook();
  ASSERT_NE(pHook, nullptr);
  EXPECT_TRUE(pRibbon->IsFrameThemeEnabled());
  EXPECT_FALSE(pRibbon->IsDwmEnabled());
  EXPECT_EQ(pRibbon->GetFrameBorderTop(), 0);
  EXPECT_FALSE(pHook->IsFrameDrawingCaption());
  EXPECT_EQ(pHook->GetCaptionHeight(), pRibbon->GetCaptionHeight() + pHook->GetBorderWidth());

  pRibbon->SetVisible(FALSE);
  EXPECT_TRUE(pHook->IsFrameDrawingCaption());
  pRibbon->SetVisible(TRUE);
  EXPECT_FALSE(pHook->IsFrameDrawingCaption());

  pRibbon->EnableFrameTheme(TRUE);  // once only
  EXPECT_EQ(pRibbon->GetFrameHook(), pHook);
  EXPECT_FALSE(CaptionButtons().empty());
  pRibbon->EnableFrameTheme(FALSE);
  EXPECT_EQ(pRibbon->GetFrameHook(), nullptr);
  EXPECT_TRUE(CaptionButtons().empty());
  EXPECT_TRUE(pRibbon->GetCaptionTextRect().IsRectEmpty());
}

TEST_F(RibbonFrameTest, TheFramesStyleDecidesTheCaptionButtons) {
  const DWORD dwNormal = pFrame->GetStyle();
  const DWORD dwNormalEx = pFrame->GetExStyle();
  struct Row {
    const char* pszCase;
    DWORD dwAdd, dwRemove, dwExAdd;
    std::vector<int> ids;
  } rows[] = {
      {"overlapped", 0, 0, 0, {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE}},
      {"maximised", WS_MAXIMIZE, 0, 0, {SC_CLOSE, SC_RESTORE, SC_MINIMIZE}},
      {"tool window with a system menu", 0, 0, WS_EX_TOOLWINDOW, {SC_CLOSE}},
      {"no system menu", 0, WS_SYSMENU, 0, {}},
      {"maximised child", WS_CHILD | WS_MAXIMIZE, 0, 0, {}},
  };
  for (const Row& row : rows) {
    SetStyles((dwNormal | row.dwAdd) & ~row.dwRemove, dwNormalEx | row.dwExAdd);
    EXPECT_EQ(CaptionButtons(), row.ids) << row.pszCase;
  }
  SetStyles(dwNormal, dwNormalEx);

  // Squares from the right of the caption, each as high as the header.
  const CRect rcHeader = pRibbon->GetHeaderRect();
  CKTControl* pClose = pRibbon->FindCaptionButton(SC_CLOSE);
  CKTControl* pMaximize = pRibbon->FindCaptionButton(SC_MAXIMIZE);
  ASSERT_TRUE(pClose && pMaximize);
  CRect rcClient;
  pRibbon->GetClientRect(&rcClient);
  EXPECT_EQ(pClose->GetRect().right, rcClient.right);
  EXPECT_EQ(pClose->GetRect().Width(), rcHeader.Height());
  EXPECT_EQ(pMaximize->GetRect().right, pClose->GetRect().left);
  EXPECT_EQ(pClose->GetFlags(), 0x1Au);
  EXPECT_TRUE(pClose->IsTemporary());
  EXPECT_FALSE(pClose->IsCustomizeMovable());
}

TEST_F(RibbonFrameTest, RemovingTheRibbonGivesTheFrameItsCaptionBack) {
  CKTCommandBars* pBars = pFrame->GetCommandBars();
  pBars->Remove(pRibbon);
  pRibbon = nullptr;
  wmtest::Pump();
  // The frame is no longer hooked: its own procedure answers the hit test.
  EXPECT_EQ(::SendMessage(pFrame->m_hWnd, CKTOffice2007FrameHook::GetFrameHookMessage(), 0, 0), 0);
  pFrame->SetWindowPos(nullptr, 0, 0, 500, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
  wmtest::Pump();
}

TEST_F(RibbonFrameTest, ACaptionButtonPostsItsSystemCommandToTheFrame) {
  CKTControl* pMinimize = pRibbon->FindCaptionButton(SC_MINIMIZE);
  ASSERT_NE(pMinimize, nullptr);
  pMinimize->OnExecute();
  MSG msg;
  ASSERT_TRUE(::PeekMessage(&msg, pFrame->m_hWnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(SC_MINIMIZE));
  EXPECT_EQ(msg.lParam, 0);
}

TEST_F(RibbonFrameTest, TheTitleIsCentredOverTheHeaderWhenItWouldMeetTheQuickAccess) {
  for (int i = 0; i < 6; ++i) pRibbon->GetQuickAccessControls()->Append(new FixedButton)->SetID(100 + i);
  pFrame->SetWindowText("T");
  pRibbon->RecalcLayoutNow();
  CRect rcTitle = pRibbon->GetCaptionTextRect();
  const CRect rcHeader = pRibbon->GetHeaderRect();
  EXPECT_FALSE(rcTitle.IsRectEmpty());
  EXPECT_GE(rcTitle.left, rcHeader.left);
  EXPECT_LE(rcTitle.right, rcHeader.right);
  const int nShortCentre = rcTitle.CenterPoint().x;

  // A long title centred like the short one would reach into the quick
  // access: it is centred over the header instead.
  pFrame->SetWindowText("一个很长很长很长很长很长很长很长很长的标题");
  pRibbon->RecalcLayoutNow();
  rcTitle = pRibbon->GetCaptionTextRect();
  EXPECT_NEAR(rcTitle.CenterPoint().x, pRibbon->GetHeaderRect().CenterPoint().x, 1);
  EXPECT_NE(rcTitle.CenterPoint().x, nShortCentre);
  EXPECT_GE(rcTitle.left, pRibbon->GetHeaderRect().left);
}

TEST_F(RibbonFrameTest, CaptionHitCodes) {
  const CRect rcCaption = pRibbon->GetCaptionRect();
  const int xFree = pRibbon->GetHeaderRect().CenterPoint().x;
  const int yTop = rcCaption.top + 2, yMiddle = rcCaption.top + 10;
  EXPECT_EQ(pRibbon->HitTestCaption(CPoint(xFree, yTop)), HTTOP);
  EXPECT_EQ(pRibbon->HitTestCaption(CPoint(xFree, yMiddle)), HTCAPTION);
  // Without a round system button the caption's left end is the system menu.
  const int xIcon = ::GetSystemMetrics(SM_CXSMICON) + 6;
  EXPECT_EQ(pRibbon->HitTestCaption(CPoint(xIcon, yMiddle)), HTSYSMENU);
  EXPECT_EQ(pRibbon->HitTestCaption(CPoint(xIcon + 1, yMiddle)) == HTSYSMENU, FALSE);
  // On a caption button, below the caption: nothing.
  EXPECT_EQ(pRibbon->HitTestCaption(pRibbon->FindCaptionButton(SC_CLOSE)->GetRect().CenterPoint()), HTNOWHERE);
  EXPECT_EQ(pRibbon->HitTestCaption(CPoint(xFree, rcCaption.bottom + 5)), HTNOWHERE);
  // A maximised frame is not sized from its caption.
  const DWORD dwStyle = pFrame->GetStyle();
  ::SetWindowLong(pFrame->m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle | WS_MAXIMIZE));
  EXPECT_EQ(pRibbon->HitTestCaption(CPoint(xFree, yTop)), HTCAPTION);
  ::SetWindowLong(pFrame->m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle));
  // Customise mode: nothing.
  pFrame->GetCommandBars()->SetCustomizeMode(TRUE);
  EXPECT_EQ(pRibbon->HitTestCaption(CPoint(xFree, yMiddle)), HTNOWHERE);
  pFrame->GetCommandBars()->SetCustomizeMode(FALSE);
}

TEST_F(RibbonFrameTest, ADoubleClickOnTheCaptionMaximisesTheFrame) {
  ASSERT_FALSE(pFrame->IsZoomed());
  const CPoint pt(pRibbon->GetHeaderRect().CenterPoint().x, pRibbon->GetCaptionRect().top + 10);
  pRibbon->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  wmtest::Pump();
  EXPECT_TRUE(pFrame->IsZoomed());
}

}  // namespace
}  // namespace ribbontest
